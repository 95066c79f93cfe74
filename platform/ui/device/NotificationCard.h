#pragma once

#include <QString>
#include <QTextDocument>
#include <QWidget>

namespace plat::device {

// One notification on the home screen: a white card with the application's name and the time
// it came, and its text under them. The text wraps to the card's width, between words where it
// can and inside a word (a long number) where it must, so a card is never wider than the list.
class NotificationCard : public QWidget {
    Q_OBJECT
public:
    NotificationCard(const QString& heading, const QString& body, QWidget* parent = nullptr);

    QString body() const { return m_body; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut(int width) const;
    QString m_body;
    mutable QTextDocument m_text;
};

} // namespace plat::device
