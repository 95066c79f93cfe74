/*
 * Turns calls into mouse and key events. Touches are placed in window coordinates and enter
 * through Qt's window-level handler, so Qt picks the view that receives them. Keys skip the window
 * and go straight to the first responder's widget, which is looked up anew for each key, so typing
 * follows an input that hands editing on halfway through a text.
 */
#include "platform/ui/controls/SyntheticInput.h"

#include "platform/ui/controls/Responder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

// The function is in no public Qt header, so it is declared here; the macros keep its name
// matching in a Qt built inside a namespace.
QT_BEGIN_NAMESPACE
// Qt's own entry for a mouse event from the window system (what a real click goes through).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace plat::input {

namespace {

// Far apart, so that two taps are never taken for a double click.
int nextTimestamp(int step) {
    // One clock shared by taps and drags, so time only moves forward between gestures. A first tap
    // presses at 1001000 and releases at 1001020; the next presses at 1002020, a full second
    // later.
    static int timestamp = 1000000;
    timestamp += step;
    return timestamp;
}

struct WindowPoint {
    QWindow* window = nullptr;
    QPointF local;
    QPointF global;
};

// Gives nothing when the target is null, hidden or in a window that has no native handle yet, and
// the callers then return false without sending an event.
std::optional<WindowPoint> locate(QWidget* target, QPoint point) {
    if (!target || !target->isVisible())
        return std::nullopt;
    QWidget* top = target->window();
    QWindow* handle = top ? top->windowHandle() : nullptr;
    if (!handle)
        return std::nullopt;
    if (point == QPoint(-1, -1))
        point = target->rect().center();
    const QPoint inTop = target->mapTo(top, point);
    return WindowPoint{handle, QPointF(inTop), QPointF(top->mapToGlobal(inTop))};
}

// The buttons are those held after the event: the left one for a press or a move, none for a
// release.
void mouse(const WindowPoint& at, QEvent::Type type, Qt::MouseButtons buttons, int step) {
    qt_handleMouseEvent(at.window, at.local, at.global, buttons, Qt::LeftButton, type,
                        Qt::NoModifier, nextTimestamp(step));
}

// A key event carries a text beside its key code. Keys not listed here get an empty one, so
// pressKey with a letter key sends the code alone.
QString keyText(Qt::Key key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    default:
        return QString();
    }
}

bool sendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // Handling the press may destroy the input. The guarded pointer then turns null and the
    // release is skipped.
    QPointer<QWidget> target = Responder::firstResponderWidget();
    if (!target)
        return false;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }
    return true;
}

} // namespace

bool tap(QWidget* target, QPoint point) {
    const auto at = locate(target, point);
    if (!at)
        return false;
    mouse(*at, QEvent::MouseButtonPress, Qt::LeftButton, 1000);
    mouse(*at, QEvent::MouseButtonRelease, Qt::NoButton, 20);
    return true;
}

bool drag(QWidget* target, QPoint from, QPoint to, int steps) {
    const auto start = locate(target, from);
    if (!start)
        return false;
    const QPointF delta = QPointF(to - from);
    mouse(*start, QEvent::MouseButtonPress, Qt::LeftButton, 1000);
    WindowPoint at = *start;
    // At least one move is sent, even for 0 or negative steps, so the release happens at the end
    // point.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Each position is measured from the start, so rounding does not add up and the last step
        // lands on the end: 80 points in 8 steps gives 10, 20 and so on to 80.
        at.local = start->local + delta * (double(i) / steps);
        at.global = start->global + delta * (double(i) / steps);
        mouse(at, QEvent::MouseMove, Qt::LeftButton, 16);
    }
    mouse(at, QEvent::MouseButtonRelease, Qt::NoButton, 16);
    return true;
}

bool typeText(const QString& text) {
    // Checked before the loop so that an empty text also gives false when no input is editing.
    if (!Responder::firstResponderWidget())
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        // The finder answers -1 when it has no further boundary; the rest of the text is then
        // taken as one character, and the loop ends.
        if (end < 0)
            end = text.size();
        const QString character = text.mid(start, end - start);
        start = end;
        // A carriage return with its line feed is one grapheme, so it makes one return key press,
        // not two.
        if (character == QLatin1String("\n") || character == QLatin1String("\r\n")) {
            if (!sendKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")))
                return false;
            continue;
        }
        // The character travels only in the event's text. If editing stops midway this gives
        // false, and the characters before it have already been delivered.
        if (!sendKey(Qt::Key_unknown, Qt::NoModifier, character))
            return false;
    }
    return true;
}

bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // With Control held the text stays empty, so the key reads as a shortcut and not as typed
    // text.
    return sendKey(key, modifiers, modifiers & Qt::ControlModifier ? QString() : keyText(key));
}

} // namespace plat::input
