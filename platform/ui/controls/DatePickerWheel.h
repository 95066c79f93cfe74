#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

namespace plat {

// One wheel of the date picker: its value in the band in the middle, the values a few steps
// back above it and a few steps on below it, each row 44 points high (a finger's target).
// The user turns it as on the phone: a tap on a row above or below brings that row to the
// middle, a drag up or down turns it by the rows dragged over (the rows follow the finger), and
// the mouse wheel turns it a step a notch (down: on, up: back). It asks its owner for the text
// of each row and reports each turn; it changes no value itself.
class DatePickerWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kVisibleRows = 5;

    // textAt(offset): the text of the value offset steps from the one in the middle (negative:
    // back); empty where there is no such value (past the picker's range).
    using TextAt = std::function<QString(int offset)>;
    DatePickerWheel(const QString& name, TextAt textAt, QWidget* parent = nullptr);

    // The row texts changed: asks them again.
    void refresh();
    QString textAt(int offset) const;
    // Rows shown above and below the middle one at the wheel's height.
    int rowsAside() const;
    // The middle of the row offset steps from the middle one, in the wheel's coordinates.
    QPoint rowCenter(int offset) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user turned the wheel by steps (positive: on, to later values).
    void turned(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int rowHeight() const;
    int middleTop() const;

    TextAt m_textAt;
    mutable std::map<int, QString> m_texts; // offset -> text, asked once per refresh
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    int m_dragOffset = 0; // how far the rows follow the finger, in pixels
    int m_wheelAngle = 0; // mouse-wheel turn not yet a whole step
};

} // namespace plat
