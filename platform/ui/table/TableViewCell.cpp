#include "platform/ui/table/TableViewCell.h"

#include "platform/ui/table/TableDecorations.h"

#include <QLayout>
#include <QPainter>

namespace plat {

namespace {
const QColor kSeparator(224, 224, 224);
const QColor kSelectedBlue(4, 124, 232);
const QColor kSelectedGray(200, 200, 200);
} // namespace

TableViewCell::TableViewCell(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TableViewCell::TableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(parent) {
    m_reuseIdentifier = reuseIdentifier;
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::setSelectedBackgroundView(QWidget* view) {
    if (m_selectedBackground == view)
        return;
    if (QWidget* old = m_selectedBackground.data())
        old->deleteLater();
    m_selectedBackground = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->setGeometry(rect().adjusted(0, 0, 0, -1));
        view->lower();
        view->setVisible(m_selected);
    }
    update();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    m_selectionStyle = style;
    update();
}

void TableViewCell::setSelectionStyleValue(int value) {
    if (value >= UITableViewCellSelectionStyleNone && value <= UITableViewCellSelectionStyleGray)
        setSelectionStyle(TableViewCellSelectionStyle(value));
}

void TableViewCell::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    if (QWidget* background = m_selectedBackground.data())
        background->setVisible(selected);
    update();
}

void TableViewCell::setEditing(bool editing) {
    m_editing = editing;
    applyIndent(editing ? editingIndent : 0);
}

void TableViewCell::applyIndent(int indent) {
    const int delta = indent - m_indent;
    if (delta == 0)
        return;
    m_indent = indent;
    if (QLayout* l = layout()) {
        QMargins m = l->contentsMargins();
        m.setLeft(m.left() + delta);
        l->setContentsMargins(m);
        return;
    }
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == m_selectedBackground || w == m_deleteControl || w == m_deleteButton)
            continue;
        w->move(w->x() + delta, w->y());
    }
}

void TableViewCell::layoutDecorations() {
    if (QWidget* background = m_selectedBackground.data())
        background->setGeometry(rect().adjusted(0, 0, 0, -1));
    if (QWidget* control = m_deleteControl.data()) {
        const int s = DeleteControl::size;
        control->setGeometry(4, (height() - s) / 2, s, s);
    }
    if (QWidget* button = m_deleteButton.data()) {
        const int h = std::max(20, std::min(height() - 16, 32));
        button->setGeometry(width() - DeleteConfirmationButton::width - 8, (height() - h) / 2,
                            DeleteConfirmationButton::width, h);
    }
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutDecorations();
}

void TableViewCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor fill = Qt::white;
    if (m_selected && !m_selectedBackground) {
        if (m_selectionStyle == UITableViewCellSelectionStyleBlue)
            fill = kSelectedBlue;
        else if (m_selectionStyle == UITableViewCellSelectionStyleGray)
            fill = kSelectedGray;
    }
    painter.fillRect(rect(), fill);
    painter.setPen(kSeparator);
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace plat
