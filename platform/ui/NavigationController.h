#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <vector>

class QVariantAnimation;

namespace plat {

// A stack of screens under a navigation bar (44 points: back button on the left when a screen
// is covered, else the top screen's left bar button; the top screen's title in the middle; its
// right bar button on the right). The stack holds counted references to its screens.
//
// Push and pop change the stack at once and send the appearance calls at once; "animated" only
// slides the views (0.3 s), so code and tests may read the new state right after the call.
class NavigationController : public ViewController {
public:
    NavigationController();
    // initWithRootViewController:
    static std::shared_ptr<NavigationController>
    initWithRootViewController(std::shared_ptr<ViewController> root);

    QString className() const override { return QStringLiteral("NavigationController"); }

    void pushViewControllerAnimated(std::shared_ptr<ViewController> controller, bool animated);
    // Pops the top screen unless it is the root; returns it (null when nothing was popped).
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                            bool animated = false);
    // Its stack from the view controllers nested in its placeholder in an interface file.
    NavigationController* asNavigationController() override { return this; }
    void takeInterfaceChildren(const QString& file, const QString& name,
                               const std::vector<NestedObject>& children) override;

    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or the screen it presents modally.
    std::shared_ptr<ViewController> visibleViewController() const;
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }

    NavigationBar* navigationBar() const { return m_bar; }

    std::vector<std::shared_ptr<ViewController>> childViewControllers() const override {
        return m_stack;
    }
    // A navigation controller keeps its own view (it holds the screen on show).
    void didReceiveMemoryWarning() override {}
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;


private:
    void transition(const std::shared_ptr<ViewController>& from,
                    const std::shared_ptr<ViewController>& to, bool animated, bool forward);
    void updateBar();
    QWidget* content();
    std::vector<std::shared_ptr<ViewController>> m_stack;
    QPointer<NavigationBar> m_bar;
    QPointer<QWidget> m_content;
    QPointer<QVariantAnimation> m_animation;
    std::weak_ptr<ViewController> m_leaving; // the view that slides out
};

} // namespace plat
