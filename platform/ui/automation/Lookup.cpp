/*
 * Finds widgets on the application's screen by name and taps them as a user would. The lookups
 * start from topScreen(), which walks from the first window's root controller to the screen in
 * front, so in the background they find nothing. findTappable tries the controls first and the
 * navigation bar second. tap() then decides whether the widget found can really be reached, and
 * gives a reason if not.
 */
#include "platform/ui/automation/Lookup.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/SyntheticInput.h"

#include <QAbstractButton>

namespace plat::automation {

namespace {

Window* applicationWindow() {
    const auto windows = Application::sharedApplication().windows();
    return windows.empty() ? nullptr : windows.front();
}

// The screen on top: down the modal presentations and navigation stacks from the root.
ViewController* topScreen() {
    Window* window = applicationWindow();
    if (!window ||
        Application::sharedApplication().applicationState() == ApplicationState::Background)
        return nullptr;
    ViewController* screen = window->rootViewController().get();
    while (screen) {
        // A modal screen covers the stack beneath it, so it is followed before the navigation
        // stack at every level. The loop ends at a screen that has neither a modal nor a stack
        // with something on it.
        if (auto modal = screen->modalViewController()) {
            screen = modal.get();
            continue;
        }
        auto* navigation = dynamic_cast<NavigationController*>(screen);
        if (!navigation || !navigation->topViewController())
            break;
        screen = navigation->topViewController().get();
    }
    return screen;
}

} // namespace

NavigationBar* navigationBarShown() {
    ViewController* top = topScreen();
    if (!top)
        return nullptr;
    // The top screen is itself a navigation controller when its stack is empty; otherwise the bar
    // belongs to the controller that holds the screen.
    auto* navigation = dynamic_cast<NavigationController*>(top);
    if (!navigation)
        navigation = top->navigationController();
    if (!navigation || !navigation->isViewLoaded())
        return nullptr;
    NavigationBar* bar = navigation->navigationBar();
    return bar && bar->isVisible() ? bar : nullptr;
}

namespace {

// Looks at the parent and not the widget, so a control that is itself hidden on a visible screen
// still counts and tap() can report it as hidden.
bool parentShown(const QWidget* w) {
    return !w->parentWidget() || w->parentWidget()->isVisible();
}

// A widget counts as within itself, which findControl needs when the name is that of the screen's
// own view.
bool within(const QWidget* w, const QWidget* ancestor) {
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

QWidget* screenShown() {
    ViewController* top = topScreen();
    if (!top)
        return nullptr;
    if (top->isViewLoaded())
        return top->view();
    return applicationWindow();
}

QWidget* findControl(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    QWidget* screen = screenShown();
    Window* window = applicationWindow();
    if (!screen || !window)
        return nullptr;
    // findChildren searches the whole window, including screens that are covered, so the loop
    // below has to sort the matches by where they lie.
    QList<QWidget*> candidates = window->findChildren<QWidget*>(name);
    if (screen->objectName() == name)
        candidates.prepend(screen);
    // The screen shown first; then what lies straight on the window above every screen (a
    // view added to the window); a control of a covered screen, whose parent is not shown,
    // never.
    QWidget* onScreenHidden = nullptr;
    QWidget* elsewhereShown = nullptr;
    for (QWidget* w : candidates) {
        if (within(w, screen)) {
            if (parentShown(w))
                return w;
            if (!onScreenHidden)
                onScreenHidden = w;
        } else if (parentShown(w) && !elsewhereShown) {
            elsewhereShown = w;
        }
    }
    // Order of choice: a match on the screen with its parent shown, which has already returned;
    // one outside the screen with its parent shown; last, one on the screen inside a hidden
    // parent.
    return elsewhereShown ? elsewhereShown : onScreenHidden;
}

QWidget* findBarButton(const QString& name) {
    NavigationBar* bar = navigationBarShown();
    if (!bar || name.isEmpty())
        return nullptr;
    // Null and hidden buttons are left out here, so the searches below can use the entries without
    // further checks. Equal names or titles resolve in the order back, left, right.
    QList<QAbstractButton*> shown;
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(bar->backButton()),
                               static_cast<QAbstractButton*>(bar->leftButton()),
                               static_cast<QAbstractButton*>(bar->rightButton())})
        if (b && b->isVisibleTo(bar))
            shown << b;
    // The name its owner gave it, then its place, then its title.
    for (QAbstractButton* b : shown)
        if (b->objectName() == name)
            return b;
    if (name == u"left" && bar->leftButton() && shown.contains(bar->leftButton()))
        return bar->leftButton();
    if (name == u"right" && bar->rightButton() && shown.contains(bar->rightButton()))
        return bar->rightButton();
    // A place wins over a title: "back" gives the back button even when the left button's text is
    // "back".
    if (name == u"back" && shown.contains(bar->backButton()))
        return bar->backButton();
    for (QAbstractButton* b : shown)
        if (b->text() == name)
            return b;
    return nullptr;
}

QWidget* findTappable(const QString& name) {
    if (QWidget* control = findControl(name))
        return control;
    return findBarButton(name);
}

bool tap(QWidget* widget, QString* why) {
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!widget)
        return fail(QStringLiteral("nothing to tap"));
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromLatin1(widget->metaObject()->className())
                             : widget->objectName();
    if (!widget->isVisible())
        return fail(name + QStringLiteral(" is hidden"));
    // A tap lands on whatever lies on top at that point (the notification banner, say): say so
    // rather than let the step pass having tapped something else.
    if (QWidget* top = widget->window()) {
        // childAt() gives the innermost visible child at the widget's centre, or null when there
        // is none; with null, nothing is reported as covering and input::tap decides.
        const QWidget* hit = top->childAt(widget->mapTo(top, widget->rect().center()));
        // A hit on one of its own parents is a widget that lets touches through: not covered.
        if (hit && !within(hit, widget) && !within(widget, hit)) {
            // Climbs from the widget hit to the nearest ancestor with a name, so the message says
            // which named thing is in the way and not some inner label. It stops below the window,
            // whose name would say nothing.
            const QWidget* cover = hit;
            while (cover->objectName().isEmpty() && cover->parentWidget() &&
                   cover->parentWidget() != top)
                cover = cover->parentWidget();
            return fail(name + QStringLiteral(" is covered by ") +
                        (cover->objectName().isEmpty()
                             ? QString::fromLatin1(cover->metaObject()->className())
                             : cover->objectName()));
        }
    }
    // Comes last, so that the hidden and covered cases have already given their more precise
    // reasons.
    if (!input::tap(widget))
        return fail(name + QStringLiteral(" is not on the screen"));
    return true;
}

} // namespace plat::automation
