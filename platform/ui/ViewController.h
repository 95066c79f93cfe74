#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceBindings.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OwnedWidget.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace plat {

class NavigationController;

// A screen. View controllers are held by std::shared_ptr: by the navigation stack, by the
// controller that presents one modally, by a window as its root, by closures.
//
// The view is made the first time view() is asked for: loadView() loads the interface file
// <nibName>.ui from the bundle's interface/ folder (the nib name defaults to the class name)
// with this controller as the file's owner, binding what declareBindings() lists; with no such
// file the view is a plain View. viewDidLoad() follows at once. The view belongs to the
// controller until a container shows it, then to its Qt parent; either way it lives no longer
// than the controller.
//
// A memory warning (didReceiveMemoryWarning) unloads the view of a screen that is not on
// screen: the view is deleted, every outlet into it turns null, and viewDidUnload() is sent.
// The next view() loads it again (and sends viewDidLoad again).
class ViewController : public Object, public InterfaceOwner {
public:
    ViewController();                                // nib named like the class
    explicit ViewController(const QString& nibName); // initWithNibName:bundle: (empty = class)
    ~ViewController() override;

    // The class's own name, as interface files and logs name it. Taken from the dynamic type;
    // a class may override it.
    virtual QString className() const;
    QString nibName() const;
    void setNibName(const QString& name); // before the view loads

    QWidget* view();
    bool isViewLoaded() const { return bool(m_view); }
    // Gives the controller a view of its own (loadView overrides may call this).
    void setView(QWidget* view);

    virtual void loadView();
    // "nibName" and "title" from its placeholder in an interface file.
    void takeInterfaceProperties(const QObject& placeholder) override;
    virtual void viewDidLoad() {}
    virtual void viewDidUnload() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // Base: unloads the view when the screen is not on screen (see above).
    virtual void didReceiveMemoryWarning();
    // Base: portrait alone.
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation);

    // True between the screen's appearance and its disappearance.
    bool isOnScreen() const { return m_onScreen; }

    QString title() const { return m_title; }
    void setTitle(const QString& title); // also the navigation item's title

    NavigationItem& navigationItem() { return *m_navigationItem; }
    const NavigationItem& navigationItem() const { return *m_navigationItem; }

    // The navigation controller whose stack holds this screen (null when none); a screen
    // presented modally answers its presenter's.
    NavigationController* navigationController() const;
    // This screen as a navigation controller (null: it is none).
    virtual NavigationController* asNavigationController() { return nullptr; }

    // Shows the screen modally over this one, holding it while it is shown. A screen that
    // already presents one ignores a second (with an error in the log).
    void presentModalViewController(std::shared_ptr<ViewController> screen, bool animated);
    // Closes the screen this one presented; sent to the presented screen, it closes itself.
    void dismissModalViewControllerAnimated(bool animated);
    std::shared_ptr<ViewController> modalViewController() const { return m_modal; }
    ViewController* presentingViewController() const;
    ViewController* parentViewController() const;

    // The screens this one contains (a navigation controller's stack), for memory warnings and
    // appearance; plain screens have none.
    virtual std::vector<std::shared_ptr<ViewController>> childViewControllers() const { return {}; }

    // Delivers a memory warning to this screen, then to its children, then to the screen it
    // presents (the application calls this for every window's root).
    void deliverMemoryWarning();

    // Appearance, sent by the containers (window, navigation controller, modal presentation).
    void beginAppearance(bool animated);
    void endAppearance(bool animated);
    void beginDisappearance(bool animated);
    void endDisappearance(bool animated);

    // Containers set this (null: none). The parent is held without ownership.
    void setParentViewController(ViewController* parent);

protected:
    // Unloads the view now (used by didReceiveMemoryWarning).
    void unloadView();

private:
    QString m_nibName;
    QString m_title;
    OwnedWidget m_view;
    bool m_onScreen = false;
    bool m_loading = false;
    std::unique_ptr<NavigationItem> m_navigationItem;
    std::weak_ptr<ViewController> m_parent;
    std::weak_ptr<ViewController> m_presenting;
    std::shared_ptr<ViewController> m_modal;
};

} // namespace plat
