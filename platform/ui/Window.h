#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/ScreenHost.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace plat {

// The application's window: the 320 x 480 point screen, a status bar of 20 points at the top,
// and under it the root view controller's view (applicationFrame()). Made by the main
// interface file; each window joins the window list when it is made (the first is the
// application's). Other views may be added straight onto the window (addSubview), above
// every screen. The device may embed the window in its own frame.
class Window : public QWidget, public ScreenHost {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // The window holds a counted reference to its root view controller and shows its view.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    std::shared_ptr<ViewController> rootViewController() const override { return m_root; }
    QWidget* hostWidget() override { return this; }

    // Makes this the key window and shows it.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // Every window, in the order they were made, and the key window (the application's
    // windows() and keyWindow()).
    static std::vector<Window*> windows();
    static Window* keyWindow();
    // The application went to the background or came back: the status bars' clocks wait
    // there (the application tells the windows). Windows made later start from the last word.
    static void setApplicationInBackground(bool background);
    // Tests: forget every window and the key window.
    static void forgetAll();

    // Adds a view on top of everything in the window (window coordinates).
    void addSubview(QWidget* view);

    // The 20-point strip at the top that shows the device's time.
    QWidget* statusBar() const { return m_statusBar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void installRootView();
    std::shared_ptr<ViewController> m_root;
    QWidget* m_statusBar;
};

} // namespace plat
