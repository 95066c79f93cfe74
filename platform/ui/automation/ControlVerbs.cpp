/*
 * Script steps that act on one named control, or check it, as a user at the device would. Each
 * handler takes a Step whose args[0] is the control's name, looks the widget up with findControl()
 * and answers with a StepResult that is ok or carries a message for the script's reader. The
 * typing steps first go through editInput(), since the key presses they send name no widget and
 * rely on the field already editing. The expectations only read the widget and leave its state
 * alone.
 */
#include "platform/ui/automation/AreaVerbs.h"

#include "platform/ui/automation/Lookup.h"
#include "platform/ui/automation/VerbRegistry.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/Responder.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace plat {

namespace {

using namespace plat::automation;

StepResult noControl(const QString& name) {
    return StepResult::fail(QStringLiteral("no control named %1 on the screen").arg(quoted(name)));
}

// The text input NAME, editing: tapped into first, as the user would, when it is not.
StepResult editInput(const QString& name, QWidget** input) {
    QWidget* w = findControl(name);
    if (!w)
        return noControl(name);
    auto* responder = dynamic_cast<Responder*>(w);
    if (!responder)
        return StepResult::fail(QStringLiteral("%1 takes no text").arg(quoted(name)));
    // A field already editing is not tapped again, so a "type" followed by "return" on the same
    // name taps at most once if the field keeps editing between them.
    if (!responder->isFirstResponder()) {
        QString why;
        if (!automation::tap(w, &why))
            return StepResult::fail(why);
        // A delivered tap does not prove that editing began, so the state is read again; otherwise
        // the keys that follow could go elsewhere.
        if (!responder->isFirstResponder())
            return StepResult::fail(
                QStringLiteral("%1 did not begin editing when tapped").arg(quoted(name)));
    }
    *input = w;
    return StepResult::ok();
}

StepResult typeInto(const Step& step) {
    QWidget* input = nullptr;
    if (StepResult r = editInput(step.args[0], &input); !r.held())
        return r;
    if (!input::typeText(step.args[1]))
        return StepResult::fail(
            QStringLiteral("%1 stopped editing while typing").arg(quoted(step.args[0])));
    return StepResult::ok();
}

// The order matters: without the selection, Backspace would take away at most a character or so.
// If the first press fails, the second is not sent.
StepResult clearInput(const Step& step) {
    QWidget* input = nullptr;
    if (StepResult r = editInput(step.args[0], &input); !r.held())
        return r;
    // Select everything, then one press of the delete key.
    if (!input::pressKey(Qt::Key_A, Qt::ControlModifier) || !input::pressKey(Qt::Key_Backspace))
        return StepResult::fail(QStringLiteral("%1 stopped editing").arg(quoted(step.args[0])));
    return StepResult::ok();
}

StepResult pressReturn(const Step& step) {
    QWidget* input = nullptr;
    if (StepResult r = editInput(step.args[0], &input); !r.held())
        return r;
    // Only the key press is checked. What the field does on Return, such as ending its editing, is
    // left to later steps.
    if (!input::pressKey(Qt::Key_Return))
        return StepResult::fail(QStringLiteral("%1 stopped editing").arg(quoted(step.args[0])));
    return StepResult::ok();
}

StepResult focus(const Step& step) {
    QWidget* input = nullptr;
    return editInput(step.args[0], &input);
}

// What a control shows as its text.
std::optional<QString> shownText(QWidget* w) {
    if (auto* view = qobject_cast<TextView*>(w))
        return view->text();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    // Asked before QAbstractButton, so that a Button answers with its current title even where
    // both casts would succeed.
    if (auto* button = qobject_cast<Button*>(w))
        return button->currentTitle();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    // Other widgets can still answer through a Qt property called "text". An invalid variant means
    // there is none, which differs from an empty text.
    const QVariant text = w->property("text");
    if (text.isValid())
        return text.toString();
    return std::nullopt;
}

StepResult expectText(const Step& step) {
    QWidget* w = findControl(step.args[0]);
    if (!w)
        return noControl(step.args[0]);
    const auto text = shownText(w);
    if (!text)
        return StepResult::fail(QStringLiteral("%1 shows no text").arg(quoted(step.args[0])));
    // The match is exact, with case and spaces: "Save" does not match "save".
    if (*text != step.args[1])
        return StepResult::fail(
            QStringLiteral("%1 shows %2, not %3")
                .arg(quoted(step.args[0]), quoted(*text), quoted(step.args[1])));
    return StepResult::ok();
}

// Hidden: the control itself, or a view it lies in, is hidden.
bool isHiddenOnScreen(QWidget* w) {
    // Judged against the control's own window: a label in a hidden panel is hidden though never
    // hidden itself, while one merely covered by another view counts as shown.
    return !w->isVisibleTo(w->window()) || w->isHidden();
}

// An unknown name fails here too, so a misspelt one cannot pass as hidden.
StepResult expectHidden(const Step& step) {
    QWidget* w = findControl(step.args[0]);
    if (!w)
        return noControl(step.args[0]);
    if (!isHiddenOnScreen(w))
        return StepResult::fail(QStringLiteral("%1 is shown").arg(quoted(step.args[0])));
    return StepResult::ok();
}

StepResult expectShown(const Step& step) {
    QWidget* w = findControl(step.args[0]);
    if (!w)
        return noControl(step.args[0]);
    if (isHiddenOnScreen(w))
        return StepResult::fail(QStringLiteral("%1 is hidden").arg(quoted(step.args[0])));
    return StepResult::ok();
}

StepResult pickDate(const Step& step) {
    QWidget* w = findControl(step.args[0]);
    if (!w)
        return noControl(step.args[0]);
    auto* picker = qobject_cast<DatePicker*>(w);
    if (!picker)
        return StepResult::fail(QStringLiteral("%1 is no date picker").arg(quoted(step.args[0])));
    const auto time = parseTime(step.args[1]);
    if (!time)
        return StepResult::fail(QStringLiteral("%1 is not a time").arg(quoted(step.args[1])));
    // Stricter than isHiddenOnScreen(): isVisible() also needs the window itself to be shown.
    if (!picker->isVisible())
        return StepResult::fail(QStringLiteral("%1 is hidden").arg(quoted(step.args[0])));
    if (!picker->isEnabled() || !picker->isUserInteractionEnabled())
        return StepResult::fail(QStringLiteral("%1 takes no touches").arg(quoted(step.args[0])));
    // The date goes straight to the picker with no tap, so the checks above stand in for what
    // would stop a user's touch.
    picker->pickDate(*time);
    return StepResult::ok();
}

} // namespace

// Each usage string must agree with its handler: typeInto() reads args[0] and args[1], hence NAME
// TEXT.
void registerControlVerbs() {
    registerVerb(QStringLiteral("type"), QStringLiteral("NAME TEXT"), typeInto);
    registerVerb(QStringLiteral("clear"), QStringLiteral("NAME"), clearInput);
    registerVerb(QStringLiteral("return"), QStringLiteral("NAME"), pressReturn);
    registerVerb(QStringLiteral("focus"), QStringLiteral("NAME"), focus);
    registerVerb(QStringLiteral("expect-text"), QStringLiteral("NAME TEXT"), expectText);
    registerVerb(QStringLiteral("expect-hidden"), QStringLiteral("NAME"), expectHidden);
    registerVerb(QStringLiteral("expect-shown"), QStringLiteral("NAME"), expectShown);
    registerVerb(QStringLiteral("pick-date"), QStringLiteral("NAME TIME"), pickDate);
}

} // namespace plat
