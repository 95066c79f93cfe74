#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/MinuteTimer.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QToolButton;

namespace plat::device {

// What the device shows while the application is in the background: the time of the device
// clock, the application's icon (a tap brings the application back) and the notifications
// presented so far, newest first.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit HomeScreen(QWidget* parent = nullptr);

    void addNotification(const LocalNotification& notification);
    void setNotifications(const std::vector<LocalNotification>& notifications);
    // The bodies in the order shown, newest first (tests, automation).
    QStringList notificationBodies() const;

    QToolButton* iconButton() const { return m_icon; }
    QString timeText() const;
    // Shows the device clock's time now (a timer does it at each whole minute while shown).
    void refreshTime();

signals:
    void iconTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_time;
    QLabel* m_date;
    QToolButton* m_icon;
    // The notifications: cards in a column that scrolls up and down, never sideways.
    QScrollArea* m_list;
    QVBoxLayout* m_cards;
    QStringList m_bodies; // newest first
    MinuteTimer m_clock;
};

// The application's icon from the bundle (images/icon.png), or a drawn one when it is missing.
QPixmap applicationIcon(int size);

} // namespace plat::device
