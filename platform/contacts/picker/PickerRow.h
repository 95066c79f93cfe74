#pragma once

#include <QAbstractButton>
#include <QString>

namespace plat {

// One row of the people picker's lists, 44 points high: a person's name, or a value with its
// label on the left ("mobile   +1 555 0100"). A tap (press and release inside) clicks it.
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
