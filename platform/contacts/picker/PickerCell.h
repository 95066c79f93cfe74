#pragma once

#include "platform/ui/table/TableViewCell.h"

#include <QString>

namespace plat {

// A row of the people picker's list of people, as a table cell: the table keeps the cells that
// scroll away and hands them out again, so a book of any size has a screenful of them.
class PickerCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("person");
    explicit PickerCell(QWidget* parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace plat
