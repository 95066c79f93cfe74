#pragma once

#include <memory>
#include <vector>

class QWidget;

namespace plat {

class ViewController;

// A widget that screens are shown in, with its root screen: a window (Window.h). A screen finds
// the host it lies in to present another screen over it. Hosts are listed in the order they
// were made. Main thread.
class ScreenHost {
public:
    virtual QWidget* hostWidget() = 0;
    virtual std::shared_ptr<ViewController> rootViewController() const = 0;

    // The host among the view's ancestors, else the first host made (null when there is none).
    static ScreenHost* containing(QWidget* view);
    static std::vector<ScreenHost*> all();
    // Tests: forget every host made so far.
    static void forgetAll();

protected:
    ScreenHost();
    ~ScreenHost();
    ScreenHost(const ScreenHost&) = delete;
    ScreenHost& operator=(const ScreenHost&) = delete;
};

} // namespace plat
