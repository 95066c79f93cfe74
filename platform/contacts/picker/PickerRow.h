#pragma once

#include <QAbstractButton>
#include <QString>

class QPainter;

namespace plat {

// How a row of the people picker's lists looks, 44 points high: a person's name, or a value
// with its label on the left ("mobile   +1 555 0100"), each cut with "…" where it is too long;
// highlighted (white on blue) while a finger is on it. Drawn by the rows of both screens.
inline constexpr int kPickerRowHeight = 44;
void drawPickerRow(QPainter& painter, const QRect& area, const QFont& font, const QString& label,
                   const QString& text, bool highlighted);

// One row of a person's screen. A tap (press and release inside) clicks it.
class PickerRow : public QAbstractButton {
    Q_OBJECT
public:
    PickerRow(const QString& label, const QString& text, QWidget* parent = nullptr);
    QString label() const { return m_label; }
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QString m_text;
};

} // namespace plat
