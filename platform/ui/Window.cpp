#include "platform/ui/Window.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/MinuteTimer.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QTimeZone>

namespace plat {

namespace {

QPointer<Window> g_keyWindow;
bool g_inBackground = false;

// The status bar: the device's time, centred, on black. It shows hours and minutes, so it
// changes at each whole minute; in the background the home screen covers it, and it waits.
class StatusBar : public QLabel {
public:
    explicit StatusBar(QWidget* parent) : QLabel(parent) {
        setObjectName(QStringLiteral("statusBar"));
        setAlignment(Qt::AlignCenter);
        // By palette and font, not by style sheet: a sheet costs the launch a style of its own.
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::black);
        colours.setColor(QPalette::WindowText, Qt::white);
        setPalette(colours);
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(12);
        setFont(bold);
        m_timer = new MinuteTimer(this);
        connect(m_timer, &MinuteTimer::minute, this, &StatusBar::refresh);
        follow(g_inBackground);
        refresh();
    }
    void follow(bool inBackground) {
        if (inBackground) {
            m_timer->stop();
        } else if (!m_timer->isActive()) {
            refresh();
            m_timer->start();
        }
    }
    // In the locale's short time style, as the rest of the device shows times ("9:41 AM" in
    // the US, "09:41" in Germany). Qt's own locale data, not ICU's formatter: this bar shows
    // at launch, and ICU's formatter would cost some 3 MiB before the first frame.
    void refresh() {
        const auto when = QDateTime::fromMSecsSinceEpoch(
            qint64(Clock::now().unixSeconds() * 1000.0), QTimeZone::systemTimeZone());
        const QLocale locale(Locale::currentLocale().identifier());
        setText(locale.toString(when.time(), QLocale::ShortFormat));
    }

private:
    MinuteTimer* m_timer;
};

} // namespace

Window::Window(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("window"));
    setFixedSize(kScreenWidth, kScreenHeight);
    setWindowTitle(Bundle::mainBundle().displayName());
    // The screens take the platform's colours, not those of the frame the device puts the
    // window in (its dark surround would show through every screen's background).
    QPalette own = palette();
    own.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(own);
    m_statusBar = new StatusBar(this);
    m_statusBar->setGeometry(0, 0, kScreenWidth, kStatusBarHeight);
}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == m_root)
        return;
    if (m_root) {
        const bool shown = m_root->isOnScreen();
        if (shown)
            m_root->beginDisappearance(false);
        if (m_root->isViewLoaded()) {
            QWidget* old = m_root->view();
            old->hide();
            old->setParent(nullptr);
        }
        if (shown)
            m_root->endDisappearance(false);
    }
    m_root = std::move(controller);
    if (isVisible())
        installRootView();
}

void Window::makeKeyAndVisible() {
    g_keyWindow = this;
    show();
    installRootView();
}

bool Window::isKeyWindow() const {
    return g_keyWindow == this;
}

std::vector<Window*> Window::windows() {
    std::vector<Window*> out;
    for (ScreenHost* host : ScreenHost::all())
        if (auto* window = dynamic_cast<Window*>(host))
            out.push_back(window);
    return out;
}

Window* Window::keyWindow() {
    return g_keyWindow.data();
}

void Window::setApplicationInBackground(bool background) {
    g_inBackground = background;
    for (Window* window : windows())
        static_cast<StatusBar*>(window->m_statusBar)->follow(background);
}

void Window::forgetAll() {
    ScreenHost::forgetAll();
    g_keyWindow.clear();
}

void Window::addSubview(QWidget* view) {
    if (!view)
        return;
    view->setParent(this);
    view->show();
    view->raise();
}

void Window::installRootView() {
    if (!m_root)
        return;
    if (m_root->isViewLoaded() && m_root->view()->parentWidget() == this && m_root->isOnScreen())
        return;
    m_root->beginAppearance(false); // loads the view: the root screen's viewDidLoad runs here
    QWidget* view = m_root->view();
    view->setParent(this);
    view->setGeometry(applicationFrame());
    view->show();
    view->lower(); // views added to the window stay above the screens
    m_root->endAppearance(false);
}

void Window::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

} // namespace plat
