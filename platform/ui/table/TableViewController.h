#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/table/TableView.h"

#include <QPointer>

namespace plat {

// A screen whose view is a table. Its view is the interface file named like the class when
// there is one (the file's root is the table, or holds it), else a new TableView; the
// controller is then the table's data source and delegate (held without ownership) unless
// the file gave it others. Each time the screen is about to appear it deselects the selected
// row (subclasses that override viewWillAppear call this one first). Of its own answers: no
// rows, and a blank cell.
class TableViewController : public ViewController,
                            public TableViewDataSource,
                            public TableViewDelegate {
public:
    TableViewController();
    explicit TableViewController(const QString& nibName);
    ~TableViewController() override;

    // The table, loading the view first if need be; null only when the interface file holds
    // no table (an error in the log).
    TableView* tableView();


    void loadView() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

private:
    QPointer<TableView> m_tableView;
};

} // namespace plat
