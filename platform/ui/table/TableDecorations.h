#pragma once

#include "platform/ui/controls/Button.h"

namespace plat {

// The table's own controls on a row: the red Delete button that confirms a delete, and the
// round delete control that editing mode shows on the left of each editable row.
class DeleteConfirmationButton : public Button {
    Q_OBJECT
public:
    explicit DeleteConfirmationButton(QWidget* parent = nullptr);
    static constexpr int width = 64;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class DeleteControl : public Button {
    Q_OBJECT
public:
    explicit DeleteControl(QWidget* parent = nullptr);
    static constexpr int size = 30;
    // Turned while the row's Delete button shows.
    void setOpen(bool open);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_open = false;
};

} // namespace plat
