#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace plat {

enum TableViewCellEditingStyle {
    UITableViewCellEditingStyleNone = 0,
    UITableViewCellEditingStyleDelete = 1,
    UITableViewCellEditingStyleInsert = 2,
};

enum TableViewCellSelectionStyle {
    UITableViewCellSelectionStyleNone = 0,
    UITableViewCellSelectionStyleBlue = 1,
    UITableViewCellSelectionStyleGray = 2,
};

// A row's view. Its content is its child views (usually from an interface file, found by tag
// with viewWithTag). While selected it shows its selected-background view beneath the content,
// or, when it has none, the colour of its selection style. In editing mode the content moves
// right to make room for the delete control. The table owns the cells it shows and keeps the
// ones that scrolled away for reuse under their reuse identifier.
// In an interface file: the properties reuseIdentifier and selectionStyle.
class TableViewCell : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString reuseIdentifier READ reuseIdentifier WRITE setReuseIdentifier)
    Q_PROPERTY(int selectionStyle READ selectionStyleValue WRITE setSelectionStyleValue)
public:
    explicit TableViewCell(QWidget* parent = nullptr);
    explicit TableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }

    // The cell takes ownership of view (none removes the one it had).
    void setSelectedBackgroundView(QWidget* view);
    QWidget* selectedBackgroundView() const { return m_selectedBackground; }

    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    bool isEditing() const { return m_editing; }
    // Room on the left for the delete control (editing mode).
    void setEditing(bool editing);
    static constexpr int editingIndent = 38;

    // The table's own views on the cell (delete control, Delete button), for automation and
    // tests: none while not shown.
    QWidget* deleteControl() const { return m_deleteControl; }
    QWidget* deleteConfirmationButton() const { return m_deleteButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TableView;
    int selectionStyleValue() const { return m_selectionStyle; }
    void setSelectionStyleValue(int value);
    void applyIndent(int indent);
    void layoutDecorations();

    QString m_reuseIdentifier;
    QPointer<QWidget> m_selectedBackground;
    TableViewCellSelectionStyle m_selectionStyle = UITableViewCellSelectionStyleBlue;
    bool m_selected = false;
    bool m_editing = false;
    int m_indent = 0;
    QPointer<QWidget> m_deleteControl;
    QPointer<QWidget> m_deleteButton;
};

} // namespace plat
