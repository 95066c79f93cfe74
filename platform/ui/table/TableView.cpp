#include "platform/ui/table/TableView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/table/TableDecorations.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
const QColor kSeparator(224, 224, 224);
// How far a finger travels before a press becomes a scroll or a swipe.
constexpr int kScrollSlop = 8;
constexpr int kSwipeDistance = 20;
} // namespace

double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&) {
    return tableView.rowHeight();
}

TableView::TableView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(p);
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    m_dataSource = std::move(dataSource);
    m_loaded = false;
    if (isVisible())
        ensureLoaded();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    m_delegate = std::move(delegate);
    m_loaded = false;
    if (isVisible())
        ensureLoaded();
}

void TableView::setRowHeight(double height) {
    if (!(height > 0)) {
        logError(QStringLiteral("table view: a row height of %1 was refused").arg(height));
        return;
    }
    m_rowHeight = height;
    m_loaded = false;
    if (isVisible())
        ensureLoaded();
}

void TableView::ensureLoaded() {
    if (!m_loaded)
        reloadData();
}

void TableView::reloadData() {
    m_loaded = true;
    hideDeleteConfirmation();
    if (m_selected) {
        if (auto* cell = cellForRowAtIndexPath(*m_selected))
            cell->setSelected(false);
        m_selected.reset();
    }
    // Every cell shown goes back for reuse: the data source fills them anew.
    while (!m_visible.empty())
        recycle(m_visible.begin()->first);
    load();
    updateScrollBar();
    layoutCells();
    viewport()->update();
}

void TableView::load() {
    m_sectionStarts.clear();
    m_sectionCounts.clear();
    m_rows.clear();
    m_contentHeight = 0;
    auto source = dataSource();
    if (!source)
        return;
    const int sections = std::max(0, source->numberOfSectionsInTableView(*this));
    auto delegateNow = delegate();
    for (int s = 0; s < sections; ++s) {
        int rows = source->numberOfRowsInSection(*this, s);
        if (rows < 0) {
            logError(
                QStringLiteral("table view: section %1 has %2 rows; none shown").arg(s).arg(rows));
            rows = 0;
        }
        m_sectionStarts.push_back(int(m_rows.size()));
        m_sectionCounts.push_back(rows);
        for (int r = 0; r < rows; ++r) {
            const IndexPath ip{s, r};
            double h = delegateNow ? delegateNow->heightForRowAtIndexPath(*this, ip) : m_rowHeight;
            if (!(h >= 0) || !std::isfinite(h))
                h = m_rowHeight;
            const int height = int(std::lround(h));
            m_rows.push_back({m_contentHeight, height});
            m_contentHeight += height;
        }
    }
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    auto it = m_reuse.find(identifier);
    if (it == m_reuse.end())
        return nullptr;
    auto& pool = it->second;
    while (!pool.empty()) {
        QPointer<TableViewCell> cell = pool.back();
        pool.pop_back();
        if (cell)
            return cell;
    }
    return nullptr;
}

int TableView::numberOfSections() const {
    return int(m_sectionCounts.size());
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= int(m_sectionCounts.size()))
        return 0;
    return m_sectionCounts[std::size_t(section)];
}

int TableView::totalNumberOfRows() const {
    return int(m_rows.size());
}

int TableView::flatIndex(const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= int(m_sectionCounts.size()))
        return -1;
    if (ip.row < 0 || ip.row >= m_sectionCounts[std::size_t(ip.section)])
        return -1;
    return m_sectionStarts[std::size_t(ip.section)] + ip.row;
}

IndexPath TableView::indexPathForFlat(int flat) const {
    auto it = std::upper_bound(m_sectionStarts.begin(), m_sectionStarts.end(), flat);
    int section = int(it - m_sectionStarts.begin()) - 1;
    // Empty sections share their start with the next one: take the last section that has the row.
    while (section > 0 && m_sectionCounts[std::size_t(section)] == 0)
        --section;
    return IndexPath{section, flat - m_sectionStarts[std::size_t(section)]};
}

int TableView::flatAt(int contentY) const {
    if (m_rows.empty() || contentY < 0 || contentY >= m_contentHeight)
        return -1;
    auto it = std::upper_bound(m_rows.begin(), m_rows.end(), contentY,
                               [](int y, const Row& row) { return y < row.top; });
    return int(it - m_rows.begin()) - 1;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& ip) const {
    const int flat = flatIndex(ip);
    auto it = m_visible.find(flat);
    return it == m_visible.end() ? nullptr : it->second.data();
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    std::vector<TableViewCell*> cells;
    for (const auto& [flat, cell] : m_visible)
        if (cell)
            cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (const auto& [flat, cell] : m_visible)
        if (cell)
            paths.push_back(indexPathForFlat(flat));
    return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (const auto& [flat, c] : m_visible)
        if (c == cell)
            return indexPathForFlat(flat);
    return std::nullopt;
}

QRect TableView::rectForRowAtIndexPath(const IndexPath& ip) const {
    const int flat = flatIndex(ip);
    if (flat < 0)
        return QRect();
    const Row& row = m_rows[std::size_t(flat)];
    return QRect(0, row.top, viewport()->width(), row.height);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(QPoint viewportPoint) const {
    const int flat = flatAt(viewportPoint.y() + contentOffset());
    if (flat < 0)
        return std::nullopt;
    return indexPathForFlat(flat);
}

int TableView::contentOffset() const {
    return verticalScrollBar()->value();
}

void TableView::setContentOffset(int y) {
    verticalScrollBar()->setValue(y);
}

int TableView::contentHeight() const {
    return m_contentHeight;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& ip) {
    const QRect r = rectForRowAtIndexPath(ip);
    if (r.isNull())
        return;
    if (r.top() < contentOffset())
        setContentOffset(r.top());
    else if (r.bottom() >= contentOffset() + viewport()->height())
        setContentOffset(r.bottom() + 1 - viewport()->height());
}

int TableView::cellCount() const {
    int count = 0;
    for (const auto& [flat, cell] : m_visible)
        count += cell ? 1 : 0;
    for (const auto& [id, pool] : m_reuse)
        for (const auto& cell : pool)
            count += cell ? 1 : 0;
    return count;
}

void TableView::updateScrollBar() {
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(std::max(1, page));
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - page));
}

void TableView::recycle(int flat) {
    auto it = m_visible.find(flat);
    if (it == m_visible.end())
        return;
    TableViewCell* cell = it->second.data();
    m_visible.erase(it);
    if (!cell)
        return;
    cell->hide();
    cell->setSelected(false);
    if (QWidget* button = cell->m_deleteButton.data())
        button->hide();
    const QString identifier = cell->reuseIdentifier();
    if (identifier.isEmpty()) {
        cell->deleteLater(); // cannot be handed out again
        return;
    }
    m_reuse[identifier].push_back(QPointer<TableViewCell>(cell));
}

void TableView::adopt(TableViewCell* cell) {
    if (cell->parentWidget() != viewport()) {
        cell->setParent(viewport());
        ++m_adopted;
    }
    // A cell handed back from the pool is no longer kept there.
    auto& pool = m_reuse[cell->reuseIdentifier()];
    std::erase_if(pool, [cell](const QPointer<TableViewCell>& c) { return !c || c == cell; });
}

void TableView::layoutCells() {
    if (m_inLayout)
        return;
    m_inLayout = true;
    const int top = contentOffset();
    const int bottom = top + viewport()->height();
    int first = flatAt(top);
    int last = first < 0 ? -1 : flatAt(std::min(bottom, m_contentHeight) - 1);
    if (first >= 0 && last < 0)
        last = int(m_rows.size()) - 1;

    std::vector<int> gone;
    for (const auto& [flat, cell] : m_visible)
        if (!cell || flat < first || flat > last)
            gone.push_back(flat);
    for (int flat : gone)
        recycle(flat);

    auto source = dataSource();
    const int width = viewport()->width();
    for (int flat = first; source && flat >= 0 && flat <= last; ++flat) {
        const Row& row = m_rows[std::size_t(flat)];
        QPointer<TableViewCell> cell;
        if (auto it = m_visible.find(flat); it != m_visible.end()) {
            cell = it->second;
        } else {
            const IndexPath ip = indexPathForFlat(flat);
            cell = source->cellForRowAtIndexPath(*this, ip);
            if (!cell) {
                logError(QStringLiteral("table view: the data source gave no cell for row %1 "
                                        "of section %2")
                             .arg(ip.row)
                             .arg(ip.section));
                continue;
            }
            adopt(cell);
            m_visible[flat] = cell;
        }
        cell->setGeometry(0, row.top - top, width, row.height);
        decorate(cell, indexPathForFlat(flat));
        cell->show();
    }
    m_inLayout = false;
}

bool TableView::canEdit(const IndexPath& ip) {
    auto source = dataSource();
    return source && source->canEditRowAtIndexPath(*this, ip);
}

void TableView::decorate(TableViewCell* cell, const IndexPath& ip) {
    const bool editable = canEdit(ip);
    const bool editingRow = m_editing && editable;
    const bool confirming = m_confirming && *m_confirming == ip;
    cell->setSelected(m_selected && *m_selected == ip);
    cell->setEditing(editingRow);
    if (editingRow && !cell->m_deleteControl) {
        auto* control = new DeleteControl(cell);
        QPointer<TableViewCell> owner = cell;
        connect(control, &QAbstractButton::clicked, this, [this, owner] {
            if (owner)
                deleteControlTapped(owner);
        });
        cell->m_deleteControl = control;
    }
    if (auto* control = static_cast<DeleteControl*>(cell->m_deleteControl.data())) {
        control->setVisible(editingRow);
        control->setOpen(confirming);
        control->raise();
    }
    if (confirming && !cell->m_deleteButton) {
        auto* button = new DeleteConfirmationButton(cell);
        QPointer<TableViewCell> owner = cell;
        connect(button, &QAbstractButton::clicked, this, [this, owner] {
            if (owner)
                deleteButtonTapped(owner);
        });
        cell->m_deleteButton = button;
    }
    if (QWidget* button = cell->m_deleteButton.data()) {
        button->setVisible(confirming);
        button->raise();
    }
    cell->layoutDecorations();
}

void TableView::setEditing(bool editing, bool /*animated*/) {
    m_confirming.reset();
    m_editing = editing;
    for (const auto& [flat, cell] : m_visible)
        if (cell)
            decorate(cell, indexPathForFlat(flat));
}

void TableView::selectRowAtIndexPath(const IndexPath& ip) {
    if (flatIndex(ip) < 0)
        return;
    if (m_selected)
        if (auto* old = cellForRowAtIndexPath(*m_selected))
            old->setSelected(false);
    m_selected = ip;
    if (auto* cell = cellForRowAtIndexPath(ip))
        cell->setSelected(true);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool /*animated*/) {
    if (!m_selected || *m_selected != ip)
        return;
    if (auto* cell = cellForRowAtIndexPath(ip))
        cell->setSelected(false);
    m_selected.reset();
}

void TableView::showDeleteConfirmation(const IndexPath& ip) {
    const auto previous = m_confirming;
    m_confirming = ip;
    if (previous)
        if (auto* cell = cellForRowAtIndexPath(*previous))
            decorate(cell, *previous);
    if (auto* cell = cellForRowAtIndexPath(ip))
        decorate(cell, ip);
}

void TableView::hideDeleteConfirmation() {
    const auto previous = m_confirming;
    m_confirming.reset();
    if (previous)
        if (auto* cell = cellForRowAtIndexPath(*previous))
            decorate(cell, *previous);
}

void TableView::deleteControlTapped(TableViewCell* cell) {
    const auto ip = indexPathForCell(cell);
    if (!ip || !m_editing)
        return;
    if (m_confirming && *m_confirming == *ip)
        hideDeleteConfirmation();
    else
        showDeleteConfirmation(*ip);
}

void TableView::deleteButtonTapped(TableViewCell* cell) {
    const auto ip = indexPathForCell(cell);
    if (!ip || !m_confirming || *m_confirming != *ip)
        return;
    commitDelete(*ip);
}

void TableView::commitDelete(const IndexPath& ip) {
    hideDeleteConfirmation();
    if (auto source = dataSource())
        source->commitEditingStyle(*this, UITableViewCellEditingStyleDelete, ip);
}

void TableView::tapped(const std::optional<IndexPath>& row) {
    // A tap while a Delete button shows only puts it away.
    if (m_confirming) {
        hideDeleteConfirmation();
        return;
    }
    if (!row || m_editing)
        return;
    selectRowAtIndexPath(*row);
    if (auto d = delegate())
        d->didSelectRowAtIndexPath(*this, *row);
}

void TableView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_gesture = Gesture::Pending;
    m_pressPos = event->position().toPoint();
    m_pressOffset = contentOffset();
    m_pressRow = indexPathForRowAtPoint(m_pressPos);
    event->accept();
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
    if (m_gesture == Gesture::None)
        return;
    const QPoint delta = event->position().toPoint() - m_pressPos;
    if (m_gesture == Gesture::Pending) {
        if (delta.x() <= -kSwipeDistance && std::abs(delta.x()) > std::abs(delta.y()) &&
            !m_editing && m_pressRow && canEdit(*m_pressRow)) {
            m_gesture = Gesture::Swipe;
            showDeleteConfirmation(*m_pressRow);
        } else if (std::abs(delta.y()) > kScrollSlop) {
            m_gesture = Gesture::Scroll;
        } else if (std::abs(delta.x()) > kSwipeDistance) {
            m_gesture = Gesture::Scroll; // sideways, but no delete here
        }
    }
    if (m_gesture == Gesture::Scroll)
        setContentOffset(m_pressOffset - delta.y());
    event->accept();
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::None;
    if (gesture == Gesture::Pending)
        tapped(m_pressRow);
    m_pressRow.reset();
    event->accept();
}

void TableView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (!m_loaded) {
        ensureLoaded();
        return;
    }
    updateScrollBar();
    layoutCells();
}

void TableView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    ensureLoaded();
}

void TableView::scrollContentsBy(int, int) {
    layoutCells();
}

void TableView::paintEvent(QPaintEvent*) {
    // Below the last row the table goes on with empty rows' separators, as the phone draws it.
    QPainter painter(viewport());
    const int start = m_contentHeight - contentOffset();
    const int step = int(std::lround(m_rowHeight));
    painter.setPen(kSeparator);
    for (int y = start + step - 1; y < viewport()->height(); y += step)
        painter.drawLine(0, y, viewport()->width(), y);
}

} // namespace plat
