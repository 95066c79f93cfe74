#pragma once

#include "platform/ui/table/IndexPath.h"
#include "platform/ui/table/TableViewCell.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

class TableView;

// What a table asks of its data source. Of the defaults: one section, rows that can neither be
// edited nor moved, and a commit that does nothing.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    // The row's cell: one from dequeueReusableCellWithIdentifier, or a new one without a
    // parent (the table adopts it).
    virtual TableViewCell* cellForRowAtIndexPath(TableView& tableView,
                                                 const IndexPath& indexPath) = 0;
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
    virtual bool canMoveRowAtIndexPath(TableView&, const IndexPath&) { return false; }
    // The user confirmed the delete of a row (its Delete button).
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
};

// What a table tells its delegate and asks of it. The default height is the table's rowHeight.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual double heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
};

// A scrolling table of rows in sections. Row heights are asked once per row at each reload;
// only the rows in view have cells, and a cell that scrolls away is kept for reuse under its
// reuse identifier, so a table never has more cells than fit on its screen plus a few.
// Touches, as on the phone: a tap selects a row (didSelectRowAtIndexPath); a drag up or down
// scrolls; a swipe left across an editable row shows its Delete button, and tapping that button
// commits UITableViewCellEditingStyleDelete; a tap elsewhere hides it. In editing mode each
// editable row shows a delete control on its left; tapping it shows the row's Delete button.
// Data source and delegate are held without ownership. In an interface file: the property
// rowHeight.
class TableView : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(double rowHeight READ rowHeight WRITE setRowHeight)
public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);

    // Asks the data source anew for the counts, the heights and the cells in view; keeps the
    // scroll position where it still fits; drops the selection and any Delete button shown.
    void reloadData();

    // A cell kept for reuse under identifier, or none; the caller fills it.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);

    // The counts as of the last reload.
    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    int totalNumberOfRows() const;

    // The cell shown for a row, or none when the row is not in view.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // The row's rectangle in the table's content (before scrolling).
    QRect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForRowAtPoint(QPoint viewportPoint) const;

    bool isEditing() const { return m_editing; }
    // Shows or hides every editable row's delete control. The change is drawn at once.
    void setEditing(bool editing, bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const IndexPath& indexPath);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // The row whose Delete button shows, if any.
    std::optional<IndexPath> indexPathShowingDeleteConfirmation() const { return m_confirming; }

    int contentOffset() const;
    void setContentOffset(int y);
    int contentHeight() const;
    void scrollToRowAtIndexPath(const IndexPath& indexPath);

    // Cells the table holds now (in view and kept for reuse), and cells it was ever given
    // by the data source (tests of reuse).
    int cellCount() const;
    int cellsEverAdopted() const { return m_adopted; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        int top;
        int height;
    };
    void ensureLoaded();
    void load();
    int flatIndex(const IndexPath& indexPath) const;
    int flatAt(int contentY) const;
    IndexPath indexPathForFlat(int flat) const;
    void layoutCells();
    void updateScrollBar();
    void recycle(int flat);
    void adopt(TableViewCell* cell);
    void decorate(TableViewCell* cell, const IndexPath& indexPath);
    void showDeleteConfirmation(const IndexPath& indexPath);
    void hideDeleteConfirmation();
    void commitDelete(const IndexPath& indexPath);
    bool canEdit(const IndexPath& indexPath);
    void tapped(const std::optional<IndexPath>& row);
    void deleteControlTapped(TableViewCell* cell);
    void deleteButtonTapped(TableViewCell* cell);
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;

    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    double m_rowHeight = 44;
    std::vector<int> m_sectionStarts; // flat index of each section's first row
    std::vector<int> m_sectionCounts;
    std::vector<Row> m_rows; // flat
    int m_contentHeight = 0;
    std::map<int, QPointer<TableViewCell>> m_visible; // flat row -> cell
    std::map<QString, std::vector<QPointer<TableViewCell>>> m_reuse;
    int m_adopted = 0;
    bool m_editing = false;
    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_confirming;
    bool m_inLayout = false;
    bool m_loaded = false;

    // The gesture under way.
    enum class Gesture { None, Pending, Scroll, Swipe };
    Gesture m_gesture = Gesture::None;
    QPoint m_pressPos;
    int m_pressOffset = 0;
    std::optional<IndexPath> m_pressRow;
};

} // namespace plat
