/*
 * Builds and paints the screen that stands in for the application while it is in the background.
 * The constructor lays out the clock, the icon and a scrolling column of cards, and a click on the
 * icon leaves as iconTapped(). New notifications enter at the top of the column, and their bodies
 * go into a string list that is kept in the same order. The time labels stay blank until the
 * widget is shown; from then until it is hidden, the minute timer refreshes them.
 */
#include "platform/ui/device/HomeScreen.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/device/NotificationCard.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace plat::device {

namespace {

QString clockText(DateFormatterStyle dateStyle, DateFormatterStyle timeStyle) {
    return DateFormatter::localizedStringFromDate(Date::now(), dateStyle, timeStyle);
}

// Uses the moment of presentation, not the present time, so the heading stays right however late
// the card is made.
QString headingText(const LocalNotification& n) {
    const QString when = DateFormatter::localizedStringFromDate(
        n.presentedAt, DateFormatterStyle::None, DateFormatterStyle::Short);
    return QStringLiteral("Velloro SMS  %1").arg(when);
}

} // namespace

QPixmap applicationIcon(int size) {
    const QString path =
        Bundle::mainBundle().pathForResource(QStringLiteral("images/icon"), QStringLiteral("png"));
    // A missing path and a file that cannot be read both give a null image and fall through to the
    // drawn icon. The aspect ratio is kept, so an image that is not square comes out shorter than
    // size on one side.
    if (const QImage image = path.isEmpty() ? QImage() : Image::readFile(path); !image.isNull())
        return QPixmap::fromImage(
            image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QPixmap icon(size, size);
    // A new pixmap's contents are undefined; without this the corners outside the rounded
    // rectangle would show garbage.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    // Radius and lettering scale with size: at 57 the corners have a radius of 11.4 and the
    // letters are 19 pixels high.
    rounded.addRoundedRect(QRectF(0, 0, size, size), size * 0.2, size * 0.2);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, QColor(0x6c, 0xd4, 0x6a));
    fill.setColorAt(1, QColor(0x1f, 0x9e, 0x3c));
    p.fillPath(rounded, fill);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size / 3);
    p.setFont(font);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("SMS"));
    return icon;
}

HomeScreen::HomeScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 72, 12, 12); // under the banner
    layout->setSpacing(6);

    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("homeTime"));
    m_time->setAlignment(Qt::AlignCenter);
    QFont big = m_time->font();
    big.setPixelSize(44);
    big.setWeight(QFont::Light);
    m_time->setFont(big);
    m_date = new QLabel(this);
    m_date->setAlignment(Qt::AlignCenter);
    for (QLabel* label : {m_time, m_date})
        label->setStyleSheet(QStringLiteral("color: white;"));

    m_icon = new QToolButton(this);
    m_icon->setObjectName(QStringLiteral("applicationIcon"));
    m_icon->setIcon(QIcon(applicationIcon(57)));
    m_icon->setIconSize(QSize(57, 57));
    m_icon->setText(Bundle::mainBundle().displayName());
    m_icon->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_icon->setAutoRaise(true);
    m_icon->setCursor(Qt::PointingHandCursor);
    m_icon->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; }"));
    connect(m_icon, &QToolButton::clicked, this, &HomeScreen::iconTapped);

    m_list = new QScrollArea(this);
    m_list->setObjectName(QStringLiteral("homeNotifications"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    auto* column = new QWidget;
    m_cards = new QVBoxLayout(column);
    m_cards->setContentsMargins(0, 3, 0, 3);
    m_cards->setSpacing(6);
    // The stretch keeps a few cards at the top of the column. It must remain the last item,
    // because setNotifications() stops removing when one item is left.
    m_cards->addStretch(1);
    m_list->setWidget(column);
    column->setAutoFillBackground(false); // setWidget turns it on: the wallpaper shows through

    layout->addWidget(m_time);
    layout->addWidget(m_date);
    layout->addSpacing(8);
    layout->addWidget(m_icon, 0, Qt::AlignLeft);
    // The only stretch factor in this layout, so the list takes the height that the rows above
    // leave.
    layout->addWidget(m_list, 1);

    // The time is set as the screen shows (showEvent). Set here, it would start the date
    // formatter, some 3 MiB of ICU, at every launch, for a screen hidden until Home.
    connect(&m_clock, &MinuteTimer::minute, this, &HomeScreen::refreshTime);
}

void HomeScreen::addNotification(const LocalNotification& notification) {
    // Both containers grow at the front together, so the body at index i belongs to card i. The
    // layout gives the card to the column as its parent, which then owns it.
    m_cards->insertWidget(0,
                          new NotificationCard(headingText(notification), notification.alertBody));
    m_bodies.prepend(notification.alertBody);
}

void HomeScreen::setNotifications(const std::vector<LocalNotification>& notifications) {
    // Removing a layout item does not delete its widget, so each card is taken into a pointer of
    // its own and destroyed along with its item.
    while (m_cards->count() > 1) { // the stretch below the cards stays
        std::unique_ptr<QLayoutItem> item(m_cards->takeAt(0));
        std::unique_ptr<QWidget> card(item->widget());
    }
    m_bodies.clear();
    // Each call puts its card on top, so the vector must run from oldest to newest: A, B, C is
    // shown as C, B, A.
    for (const LocalNotification& n : notifications)
        addNotification(n);
}

QStringList HomeScreen::notificationBodies() const {
    return m_bodies;
}

QString HomeScreen::timeText() const {
    return m_time->text();
}

void HomeScreen::refreshTime() {
    m_time->setText(clockText(DateFormatterStyle::None, DateFormatterStyle::Short));
    m_date->setText(clockText(DateFormatterStyle::Full, DateFormatterStyle::None));
}

void HomeScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient wallpaper(0, 0, 0, height());
    wallpaper.setColorAt(0, QColor(0x1d, 0x2b, 0x53));
    wallpaper.setColorAt(1, QColor(0x4a, 0x6f, 0xa5));
    p.fillRect(rect(), wallpaper);
}

void HomeScreen::showEvent(QShowEvent*) {
    // The timer first fires at the next whole minute. Shown at 10:15:20, the labels would
    // otherwise stay blank or old until 10:16:00.
    refreshTime();
    m_clock.start();
}

void HomeScreen::hideEvent(QHideEvent*) {
    m_clock.stop();
}

} // namespace plat::device
