#include "platform/ui/device/Banner.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/device/HomeScreen.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace plat::device {

Banner::Banner(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("notificationBanner"));
    setStyleSheet(QStringLiteral(
        "#notificationBanner { background: rgba(20,20,24,235); border-radius: 10px; }"
        "QLabel { color: white; background: transparent; }"));
    auto* icon = new QLabel(this);
    icon->setPixmap(applicationIcon(29));
    m_title = new QLabel(Bundle::mainBundle().displayName(), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_body = new QLabel(this);
    m_body->setObjectName(QStringLiteral("bannerBody"));
    m_body->setWordWrap(true);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_title, 0, 1);
    layout->addWidget(m_body, 1, 1);
    layout->setColumnStretch(1, 1);

    m_timer.setSingleShot(true);
    m_timer.setInterval(kShownMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &Banner::dismiss);
    hide();
}

void Banner::present(const LocalNotification& notification) {
    m_body->setText(notification.alertBody);
    if (parentWidget())
        setGeometry(6, 4, parentWidget()->width() - 12, kHeight);
    show();
    raise();
    m_timer.start();
}

void Banner::dismiss() {
    m_timer.stop();
    hide();
}

QString Banner::body() const {
    return m_body->text();
}

void Banner::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void Banner::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        dismiss();
        emit tapped();
    }
}

} // namespace plat::device
