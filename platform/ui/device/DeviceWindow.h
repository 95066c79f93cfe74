#pragma once

#include "platform/ui/Application.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QPushButton;

namespace plat {
class Window;
class KeyboardView;
} // namespace plat

namespace plat::device {

class Banner;
class HomeScreen;

// The device: a desktop window that holds the application's 320 x 480 point screen and, under
// it, the Home button, with a Device menu (Home, Simulate Memory Warning, Quit).
//
// Home, minimising the window or closing it sends the application to the background, and the
// screen then shows the home screen; the icon there, restoring the window or another launch
// brings the application back. Presented notifications appear on a banner and on the home
// screen. Quit (and the session's SIGTERM) asks for the end through quitRequested().
class DeviceWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DeviceWindow(Application& application, QWidget* parent = nullptr);
    ~DeviceWindow() override;

    // Shows the application's window (its first) on the device's screen; the device's frame
    // then owns it.
    void embed(Window* window);
    Window* embeddedWindow() const { return m_window; }

    // The device's screen: 320 x 480 points, what a screenshot shows.
    QWidget* screen() const { return m_screen; }
    // Made on first use (the first Home, or a caller here): nobody sees it at launch.
    HomeScreen* homeScreen();
    // Made at the first notification (or a caller here).
    Banner* banner();
    QPushButton* homeButton() const { return m_homeButton; }
    // The keyboard's area, shown over the bottom of the application while an input edits.
    QWidget* keyboardArea() const;
    QAction* homeAction() const { return m_homeAction; }
    QAction* memoryWarningAction() const { return m_memoryAction; }
    QAction* quitAction() const { return m_quitAction; }
    bool showsHomeScreen() const;

    // The device's own buttons and menu entries.
    void pressHome();       // to the background, when the application is in the foreground
    bool openApplication(); // the icon: back to the foreground; false when not in the background
    void simulateMemoryWarning();
    void bringToForeground(); // another launch, or a desktop notification chosen
    QImage screenshot();

signals:
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followState(ApplicationState state);
    void layoutScreen();
    void updateKeyboard();
    bool isInsideApplicationWindow(QObject* object) const;

    Application& m_application;
    QWidget* m_screen;
    QPointer<Window> m_window;
    HomeScreen* m_home = nullptr;
    Banner* m_banner = nullptr;
    KeyboardView* m_keyboard;
    QPushButton* m_homeButton;
    QAction* m_homeAction;
    QAction* m_memoryAction;
    QAction* m_quitAction;
};

} // namespace plat::device
