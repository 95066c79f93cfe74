/*
 * Keeps a stack of screens and shows the top one under a bar with its title and buttons. Each
 * change edits m_stack and the parent links first; if the controller is on screen and the top
 * screen changes, it then hands the old and new top to transition(), and at the end updateBar()
 * refreshes the bar. The view is built at first use, so the stack can be filled before there is a
 * bar or a content area. Appearance calls to the controller itself go on to the top screen.
 */
#include "platform/ui/NavigationController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <utility>

namespace plat {

NavigationController::NavigationController() = default;

std::shared_ptr<NavigationController>
NavigationController::initWithRootViewController(std::shared_ptr<ViewController> root) {
    // The stack is filled once a shared_ptr owns the controller, because each screen takes a weak
    // reference to it as its parent; a constructor would be too early. A null root gives an empty
    // stack.
    auto nav = std::make_shared<NavigationController>();
    if (root)
        nav->setViewControllers({std::move(root)});
    return nav;
}

void NavigationController::loadView() {
    auto* container = new View();
    container->resize(applicationFrame().size());
    m_bar = new NavigationBar(container);
    m_bar->setGeometry(0, 0, kScreenWidth, kNavigationBarHeight);
    m_content = new QWidget(container);
    m_content->setObjectName(QStringLiteral("navigationContent"));
    m_content->setGeometry(0, kNavigationBarHeight, kScreenWidth,
                           applicationFrame().height() - kNavigationBarHeight);
    // Held weakly, so the connection neither keeps the controller alive nor calls one that is
    // gone.
    std::weak_ptr<NavigationController> self = weakly(this);
    QObject::connect(m_bar, &NavigationBar::backTapped, m_bar, [self] {
        if (auto nav = self.lock())
            nav->popViewControllerAnimated(true);
    });
    setView(container);
    updateBar();
}

QWidget* NavigationController::content() {
    view();
    return m_content;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return m_stack.empty() ? nullptr : m_stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    while (top && top->modalViewController())
        top = top->modalViewController();
    return top;
}

void NavigationController::pushViewControllerAnimated(std::shared_ptr<ViewController> controller,
                                                      bool animated) {
    if (!controller) {
        logError(QStringLiteral("navigation: no screen to push"));
        return;
    }
    // The search finds a screen already in this stack, the parent check one held by another
    // container.
    if (std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end() ||
        controller->parentViewController()) {
        logError(
            QStringLiteral("navigation: %1 is on a stack already").arg(controller->className()));
        return;
    }
    auto from = topViewController();
    m_stack.push_back(controller);
    controller->setParentViewController(this);
    // Off screen only the stack changes; viewWillAppear() puts the top screen in place later.
    if (isOnScreen())
        transition(from, controller, animated, true);
    updateBar();
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    if (m_stack.size() <= 1)
        return nullptr; // the root stays
    auto popped = m_stack.back();
    m_stack.pop_back();
    popped->setParentViewController(nullptr);
    if (isOnScreen())
        transition(popped, topViewController(), animated, false);
    updateBar();
    return popped;
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToRootViewControllerAnimated(bool animated) {
    std::vector<std::shared_ptr<ViewController>> popped;
    if (m_stack.size() <= 1)
        return popped;
    auto from = topViewController();
    // With A, B, C on the stack this returns B and C in stack order and leaves A; only C and A get
    // appearance calls, as B was covered.
    popped.assign(m_stack.begin() + 1, m_stack.end());
    m_stack.resize(1);
    for (auto& c : popped)
        c->setParentViewController(nullptr);
    if (isOnScreen())
        transition(from, topViewController(), animated, false);
    updateBar();
    return popped;
}

void NavigationController::takeInterfaceChildren(const QString& file, const QString& name,
                                                 const std::vector<NestedObject>& children) {
    std::vector<std::shared_ptr<ViewController>> stack;
    for (const NestedObject& child : children) {
        if (auto vc = std::dynamic_pointer_cast<ViewController>(child.object))
            stack.push_back(vc);
        else
            logError(QStringLiteral("interface %1: %2 in navigation controller %3 is not a view "
                                    "controller")
                         .arg(file, child.name, name));
    }
    if (!stack.empty())
        setViewControllers(std::move(stack));
}

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr),
                      controllers.end());
    auto from = topViewController();
    for (auto& c : m_stack)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end())
            c->setParentViewController(nullptr);
    m_stack = std::move(controllers);
    for (auto& c : m_stack)
        c->setParentViewController(this);
    auto to = topViewController();
    // Going from A, B to C, B keeps B on show without a slide; only the back title changes, in
    // updateBar().
    if (isOnScreen() && from != to)
        transition(from, to, animated, true);
    updateBar();
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated,
                                      bool forward) {
    // Lands earlier slides first, so that their detach step runs before this change places its
    // views.
    finishTransitions();
    QWidget* area = content();
    const int width = kScreenWidth;
    if (from)
        from->beginDisappearance(animated);
    if (to) {
        to->beginAppearance(animated); // loads its view again if it was unloaded
        QWidget* v = to->view();
        // setParent() with a new parent hides the widget, hence the show() after it.
        v->setParent(area);
        v->resize(area->size());
        v->show();
        v->raise();
    }
    if (from)
        from->endDisappearance(animated);
    if (to)
        to->endAppearance(animated);

    QWidget* leaving = from ? from->isViewLoaded() ? from->view() : nullptr : nullptr;
    // Runs after endDisappearance() has cleared the on-screen flag; the counted capture keeps a
    // popped screen alive until its slide ends.
    auto detach = [from] {
        // A screen off the stack or covered keeps its view, detached, until it shows again
        // (or a memory warning unloads it).
        if (from && from->isViewLoaded() && !from->isOnScreen()) {
            QWidget* v = from->view();
            v->hide();
            v->setParent(nullptr);
        }
    };
    // At a width of 320 a push brings the new view from x 320 to 0 while the old one goes to -106;
    // a pop brings the new one from -106 to 0 and sends the old one to 320.
    if (to)
        slide(to->view(), QPoint(forward ? width : -width / 3, 0), QPoint(0, 0), animated, {});
    if (leaving)
        slide(leaving, QPoint(0, 0), QPoint(forward ? -width / 3 : width, 0), animated, detach);
    else
        detach();
}

void NavigationController::updateBar() {
    if (!m_bar)
        return;
    auto top = topViewController();
    QString back;
    if (top && m_stack.size() > 1) {
        // With three screens this is index 1, the one just covered. An empty title must be
        // replaced, since the bar takes an empty back title as no back button.
        back = m_stack[m_stack.size() - 2]->navigationItem().title();
        if (back.isEmpty())
            back = localized("Back");
    }
    m_bar->showItem(top ? &top->navigationItem() : nullptr, back);
}

void NavigationController::viewWillAppear(bool animated) {
    auto top = topViewController();
    if (!top)
        return;
    QWidget* area = content();
    top->beginAppearance(animated);
    QWidget* v = top->view();
    if (v->parentWidget() != area) {
        v->setParent(area);
        v->resize(area->size());
    }
    // The view may still lie where a slide left it: a push moves the covered view to x -106, and a
    // pop made off screen does not move it back.
    v->move(0, 0);
    v->show();
    updateBar();
}

void NavigationController::viewDidAppear(bool animated) {
    if (auto top = topViewController())
        top->endAppearance(animated);
}

void NavigationController::viewWillDisappear(bool animated) {
    if (auto top = topViewController())
        top->beginDisappearance(animated);
}

void NavigationController::viewDidDisappear(bool animated) {
    if (auto top = topViewController())
        top->endDisappearance(animated);
}

} // namespace plat
