#pragma once

#include "platform/ui/Application.h"

#include <QFrame>
#include <QTimer>

class QLabel;

namespace plat::device {

// The strip at the top of the device's screen that shows a notification as it is presented,
// for a few seconds, above whatever is on screen; a newer one takes its place. A tap on it
// brings the application back when it is in the background.
class Banner : public QFrame {
    Q_OBJECT
public:
    static constexpr int kShownMilliseconds = 5000;
    static constexpr int kHeight = 64;

    explicit Banner(QWidget* parent = nullptr);

    void present(const LocalNotification& notification);
    void dismiss();
    bool isShowing() const { return isVisibleTo(parentWidget()); }
    QString body() const;

signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_body;
    QTimer m_timer;
};

} // namespace plat::device
