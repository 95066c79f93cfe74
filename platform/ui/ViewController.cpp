/*
 * Runs the basic life of a screen: its view, its appearance state and the screen presented over
 * it. view() loads on first use through loadView(), then calls viewDidLoad(). Containers and the
 * modal code drive the begin and end methods, which keep m_onScreen and call the viewWill and
 * viewDid hooks. Links to parent and presenter are weak while the presented screen is held
 * counted, so these links form no ownership cycle.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/ScreenHost.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace plat {

namespace {

// "plat::View" becomes "View"; a name that cannot be demangled is used as it stands. The demangled
// text comes from malloc, hence std::free.
QString demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    QString full = QString::fromUtf8(status == 0 && text ? text.get() : name);
    const int colons = full.lastIndexOf(QStringLiteral("::"));
    return colons >= 0 ? full.mid(colons + 2) : full;
}

} // namespace

ViewController::ViewController() : ViewController(QString()) {}

ViewController::ViewController(const QString& nibName)
    : m_nibName(nibName), m_navigationItem(std::make_unique<NavigationItem>()) {}

ViewController::~ViewController() = default;

// typeid on *this gives the most derived class, but inside a constructor only the class under
// construction.
QString ViewController::className() const {
    return demangled(typeid(*this).name());
}

QString ViewController::nibName() const {
    return m_nibName.isEmpty() ? className() : m_nibName;
}

void ViewController::setNibName(const QString& name) {
    if (isViewLoaded())
        logError(QStringLiteral("%1: nib name set after its view loaded").arg(className()));
    m_nibName = name;
}

QWidget* ViewController::view() {
    // While loadView() runs, a nested call gets the view set so far, possibly null, instead of
    // loading again. m_loading is cleared before viewDidLoad(), which can use view() as usual.
    if (m_view || m_loading)
        return m_view.get();
    m_loading = true;
    loadView();
    if (!m_view) {
        auto* plain = new View();
        plain->resize(applicationFrame().size());
        setView(plain);
    }
    m_loading = false;
    viewDidLoad();
    return m_view.get();
}

void ViewController::setView(QWidget* view) {
    if (view == m_view.get())
        return;
    if (QWidget* old = m_view.release())
        delete old; // the controller's view goes with its controller's say
    m_view.reset(view);
}

void ViewController::loadView() {
    const QString name = nibName();
    if (!InterfaceLoader::exists(name))
        return; // a plain view
    if (QWidget* loaded = InterfaceLoader::loadView(name, this))
        setView(loaded);
}

void ViewController::takeInterfaceProperties(const QObject& placeholder) {
    const QString nib = placeholder.property("nibName").toString();
    if (!nib.isEmpty())
        setNibName(nib);
    const QVariant title = placeholder.property("title");
    // An empty title counts as set, while an empty nibName above leaves the name alone.
    if (title.isValid())
        setTitle(title.toString());
}

void ViewController::unloadView() {
    if (!m_view)
        return;
    QWidget* view = m_view.release();
    delete view; // also when a container holds it: the outlets into it turn null
    viewDidUnload();
}

void ViewController::didReceiveMemoryWarning() {
    if (isViewLoaded() && !m_onScreen)
        unloadView();
}

bool ViewController::shouldAutorotateToInterfaceOrientation(int orientation) {
    return orientation == UIInterfaceOrientationPortrait;
}

void ViewController::setTitle(const QString& title) {
    m_title = title;
    m_navigationItem->setTitle(title);
}

NavigationController* ViewController::navigationController() const {
    // The nearest navigation controller above wins; without one the search goes on from the
    // presenter. If B in stack N presents C, C has no parent, so the result is found through B and
    // is N.
    for (auto parent = m_parent.lock(); parent; parent = parent->m_parent.lock())
        if (auto* nav = parent->asNavigationController())
            return nav;
    if (auto presenter = m_presenting.lock()) {
        if (auto* nav = presenter->asNavigationController())
            return nav;
        return presenter->navigationController();
    }
    return nullptr;
}

ViewController* ViewController::presentingViewController() const {
    // The pointer is not counted, so it is good only while another owner keeps the presenter.
    return m_presenting.lock().get();
}

ViewController* ViewController::parentViewController() const {
    return m_parent.lock().get();
}

void ViewController::setParentViewController(ViewController* parent) {
    if (parent)
        m_parent = weakly(parent);
    else
        m_parent.reset();
}

void ViewController::deliverMemoryWarning() {
    auto keep = weak_from_this().lock(); // a handler may drop the last other reference
    didReceiveMemoryWarning();
    // childViewControllers() returns a copy, so a handler may change the stack during the loop.
    for (const auto& child : childViewControllers())
        if (child)
            child->deliverMemoryWarning();
    if (auto modal = m_modal)
        modal->deliverMemoryWarning();
}

void ViewController::beginAppearance(bool animated) {
    view();
    // Set before the hook runs; only endDisappearance() clears it, so a screen still counts as on
    // show during viewWillDisappear().
    m_onScreen = true;
    viewWillAppear(animated);
}

void ViewController::endAppearance(bool animated) {
    m_onScreen = true;
    viewDidAppear(animated);
}

void ViewController::beginDisappearance(bool animated) {
    viewWillDisappear(animated);
}

void ViewController::endDisappearance(bool animated) {
    m_onScreen = false;
    viewDidDisappear(animated);
}

// ---- modal presentation ----

void ViewController::presentModalViewController(std::shared_ptr<ViewController> screen,
                                                bool animated) {
    if (!screen) {
        logError(QStringLiteral("%1: no screen to present").arg(className()));
        return;
    }
    if (m_modal) {
        logError(QStringLiteral("%1 presents %2 already; %3 is not shown")
                     .arg(className(), m_modal->className(), screen->className()));
        return;
    }
    if (screen->m_presenting.lock() || screen->m_parent.lock()) {
        logError(QStringLiteral("%1 is shown already").arg(screen->className()));
        return;
    }
    finishTransitions();
    ScreenHost* window = ScreenHost::containing(m_view.get());
    // The screen on show that the new one covers: this one's chain up to its window's root.
    ViewController* covered = this;
    // For a screen that is not itself presented, the window's root is what gets covered: if that
    // is a navigation controller, it receives the disappearance calls and passes them to its top
    // screen. A presented screen is covered itself.
    if (window && window->rootViewController() && !m_presenting.lock())
        covered = window->rootViewController().get();

    // Both links are set before the appearance calls, so the hooks already see the new screen as
    // presented.
    m_modal = screen;
    screen->m_presenting = weakly(this);

    const bool shown = covered->isOnScreen();
    if (shown)
        covered->beginDisappearance(animated);
    screen->beginAppearance(animated);
    QWidget* view = screen->view();
    if (window) {
        view->setParent(window->hostWidget());
        view->resize(applicationFrame().size());
        view->show();
        view->raise();
    }
    if (shown)
        covered->endDisappearance(animated);
    screen->endAppearance(animated);

    const QRect frame = applicationFrame();
    QPointer<QWidget> coveredView(covered->m_view.get());
    std::weak_ptr<ViewController> presented = screen;
    std::weak_ptr<ViewController> self = weakly(this);
    // Without a window the view has no host to move in, so it lands at once.
    slide(view, QPoint(0, kScreenHeight), frame.topLeft(), animated && window,
          [coveredView, presented, self] {
              auto me = self.lock();
              auto still = presented.lock();
              // Hidden once covered, so that only the screen on top takes input.
              if (coveredView && me && still && me->m_modal == still)
                  coveredView->hide();
          });
}

void ViewController::dismissModalViewControllerAnimated(bool animated) {
    // A presented screen may dismiss itself: the call goes on to its presenter.
    if (!m_modal) {
        if (auto presenter = m_presenting.lock()) {
            presenter->dismissModalViewControllerAnimated(animated);
            return;
        }
        logError(QStringLiteral("%1 presents no screen to dismiss").arg(className()));
        return;
    }
    // Done while m_modal is still set: landing an unfinished presentation hides the covered view,
    // and the show() below brings it back.
    finishTransitions();
    std::shared_ptr<ViewController> screen = m_modal;
    // If A presents B and B presents C, C goes first without a slide. That puts B back on screen,
    // so B then gets its own disappearance calls.
    if (screen->m_modal)
        screen->dismissModalViewControllerAnimated(false);

    QWidget* view = screen->m_view.get();
    ScreenHost* window = ScreenHost::containing(view);
    ViewController* uncovered = this;
    if (window && window->rootViewController() && !m_presenting.lock())
        uncovered = window->rootViewController().get();

    m_modal.reset();
    screen->m_presenting.reset();

    if (QWidget* under = uncovered->m_view.get())
        under->show();
    // A screen that was not on show gets no appearance calls, and neither does the one under it.
    const bool wasShown = screen->isOnScreen();
    if (wasShown)
        screen->beginDisappearance(animated);
    if (wasShown)
        uncovered->beginAppearance(animated);
    if (wasShown) {
        screen->endDisappearance(animated);
        uncovered->endAppearance(animated);
    }
    if (!view)
        return;
    // The slide keeps the screen (and so its view) until it has left.
    slide(view, view->pos(), QPoint(0, kScreenHeight), animated && window, [screen] {
        if (QWidget* v = screen->m_view.get()) {
            v->hide();
            v->setParent(nullptr);
        }
    });
}

} // namespace plat
