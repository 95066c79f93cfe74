#include "platform/ui/device/DeviceWindow.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/KeyboardView.h"
#include "platform/ui/device/Banner.h"
#include "platform/ui/device/HomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace plat::device {

namespace {

constexpr int kHomeButtonSize = 44;

// The device's round Home button, drawn: a style sheet would do it at the cost of Qt's
// style-sheet style for a button that is always the same.
class HomeButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x6d, 0x6d, 0x72), 2));
        painter.setBrush(isDown() ? QColor(0x2c, 0x2c, 0x2e) : QColor(0x0c, 0x0c, 0x0d));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

bool isKeyEvent(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride || type == QEvent::InputMethod;
}

} // namespace

DeviceWindow::DeviceWindow(Application& application, QWidget* parent)
    : QMainWindow(parent), m_application(application) {
    setObjectName(QStringLiteral("device"));
    setWindowTitle(Bundle::mainBundle().displayName());
    setWindowIcon(QIcon(applicationIcon(57)));

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("deviceFrame"));
    // Colours by palette, not style sheet: a sheet on the frame would put every widget of the
    // application under Qt's style-sheet style, a slower polish and paint for each.
    frame->setAutoFillBackground(true);
    QPalette dark = frame->palette();
    dark.setColor(QPalette::Window, QColor(0x1b, 0x1b, 0x1d));
    frame->setPalette(dark);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);

    m_screen = new QWidget(frame);
    m_screen->setObjectName(QStringLiteral("deviceScreen"));
    m_screen->setFixedSize(kScreenWidth, kScreenHeight);
    m_screen->setAutoFillBackground(true);
    QPalette black = m_screen->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_screen->setPalette(black);

    m_keyboard = new KeyboardView(m_screen);
    m_keyboard->setGeometry(Keyboard::frame());
    m_keyboard->hide();

    m_homeButton = new HomeButton(frame);
    m_homeButton->setObjectName(QStringLiteral("homeButton"));
    m_homeButton->setToolTip(localized("Home"));
    m_homeButton->setFixedSize(kHomeButtonSize, kHomeButtonSize);
    m_homeButton->setFocusPolicy(Qt::NoFocus);
    connect(m_homeButton, &QPushButton::clicked, this, &DeviceWindow::pressHome);

    layout->addWidget(m_screen, 0, Qt::AlignHCenter);
    layout->addWidget(m_homeButton, 0, Qt::AlignHCenter);
    setCentralWidget(frame);

    QMenu* menu = menuBar()->addMenu(localized("&Device"));
    m_homeAction = menu->addAction(localized("&Home"), this, &DeviceWindow::pressHome);
    m_homeAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+H")));
    m_memoryAction = menu->addAction(localized("Simulate &Memory Warning"), this,
                                     &DeviceWindow::simulateMemoryWarning);
    m_memoryAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    menu->addSeparator();
    m_quitAction = menu->addAction(localized("&Quit"), this, &DeviceWindow::quitRequested);
    m_quitAction->setShortcut(QKeySequence::Quit);
    for (QAction* action : {m_homeAction, m_memoryAction, m_quitAction})
        action->setShortcutContext(Qt::ApplicationShortcut);

    connect(&application, &Application::stateChanged, this, &DeviceWindow::followState);
    connect(&application, &Application::notificationPresented, this,
            [this](const LocalNotification& n) {
                if (m_home)
                    m_home->addNotification(n);
                banner()->present(n);
            });
    connect(&Keyboard::shared(), &Keyboard::shownChanged, this, &DeviceWindow::updateKeyboard);

    qApp->installEventFilter(this);
    followState(application.applicationState());
}

DeviceWindow::~DeviceWindow() {
    qApp->removeEventFilter(this);
}

void DeviceWindow::embed(Window* window) {
    if (!window || window == m_window)
        return;
    m_window = window;
    const bool wasShown = window->isVisible() || window->isKeyWindow();
    window->setParent(m_screen);
    window->setGeometry(0, 0, kScreenWidth, kScreenHeight);
    if (wasShown)
        window->show();
    layoutScreen();
}

Banner* DeviceWindow::banner() {
    if (!m_banner) {
        m_banner = new Banner(m_screen);
        connect(m_banner, &Banner::tapped, this, [this] {
            if (m_application.applicationState() == ApplicationState::Background)
                openApplication();
        });
        m_banner->raise();
    }
    return m_banner;
}

HomeScreen* DeviceWindow::homeScreen() {
    if (!m_home) {
        m_home = new HomeScreen(m_screen);
        m_home->setGeometry(0, 0, kScreenWidth, kScreenHeight);
        m_home->hide();
        m_home->setNotifications(m_application.presentedNotifications());
        connect(m_home, &HomeScreen::iconTapped, this, &DeviceWindow::openApplication);
        layoutScreen();
    }
    return m_home;
}

void DeviceWindow::layoutScreen() {
    const bool home = m_application.applicationState() == ApplicationState::Background;
    if (home)
        homeScreen();
    if (m_home)
        m_home->setVisible(home);
    updateKeyboard();
    if (m_window)
        m_window->lower();
    m_keyboard->raise();
    if (m_home)
        m_home->raise();
    if (m_banner)
        m_banner->raise();
    // Focus stays where it was: the input that was editing still is when the application comes
    // back; the event filter keeps keys from it meanwhile.
}

void DeviceWindow::updateKeyboard() {
    const bool foreground = m_application.applicationState() != ApplicationState::Background;
    m_keyboard->setVisible(foreground && Keyboard::shared().isShown());
}

QWidget* DeviceWindow::keyboardArea() const {
    return m_keyboard;
}

bool DeviceWindow::showsHomeScreen() const {
    return m_home && m_home->isVisibleTo(m_screen);
}

void DeviceWindow::followState(ApplicationState state) {
    // Back in the application, whose notifications the home screen has just listed: a banner
    // left over from the background would only lie over its navigation bar.
    if (state == ApplicationState::Active && m_banner)
        m_banner->dismiss();
    layoutScreen();
}

void DeviceWindow::pressHome() {
    const ApplicationState state = m_application.applicationState();
    if (state == ApplicationState::Active || state == ApplicationState::Inactive)
        m_application.enterBackground();
}

bool DeviceWindow::openApplication() {
    if (m_application.applicationState() != ApplicationState::Background)
        return false;
    m_application.enterForeground();
    return true;
}

void DeviceWindow::simulateMemoryWarning() {
    m_application.didReceiveMemoryWarning();
}

void DeviceWindow::bringToForeground() {
    if (isMinimized())
        showNormal(); // restoring brings the application back (changeEvent)
    show();
    raise();
    activateWindow();
    openApplication();
}

QImage DeviceWindow::screenshot() {
    return m_screen->grab().toImage();
}

void DeviceWindow::closeEvent(QCloseEvent* event) {
    // Closing the device is pressing Home: the application lives on in the background, where
    // it sends what is due. Quit ends it.
    event->ignore();
    pressHome();
}

void DeviceWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (isMinimized())
            pressHome();
        else if (old & Qt::WindowMinimized)
            openApplication();
    }
    QMainWindow::changeEvent(event);
}

bool DeviceWindow::isInsideApplicationWindow(QObject* object) const {
    if (!m_window)
        return false;
    for (QObject* o = object; o; o = o->parent())
        if (o == m_window)
            return true;
    return false;
}

bool DeviceWindow::eventFilter(QObject* watched, QEvent* event) {
    // While the home screen shows, the application's inputs take no keys: a text field that
    // was editing when Home was pressed would otherwise still get the typing.
    if (isKeyEvent(event->type()) &&
        m_application.applicationState() == ApplicationState::Background &&
        isInsideApplicationWindow(watched))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

} // namespace plat::device
