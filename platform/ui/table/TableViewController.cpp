#include "platform/ui/table/TableViewController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/InterfaceLoader.h"

namespace plat {

TableViewController::TableViewController() = default;

TableViewController::TableViewController(const QString& nibName) : ViewController(nibName) {}

TableViewController::~TableViewController() = default;

TableView* TableViewController::tableView() {
    view();
    return m_tableView;
}

void TableViewController::loadView() {
    ViewController::loadView();
    TableView* table = nullptr;
    if (QWidget* loaded = isViewLoaded() ? view() : nullptr) {
        table = qobject_cast<TableView*>(loaded);
        if (!table)
            table = loaded->findChild<TableView*>();
        if (!table)
            logError(QStringLiteral("%1: the interface file %2 holds no table view")
                         .arg(className(), nibName()));
    } else {
        table = new TableView();
        table->resize(applicationFrame().size());
        setView(table);
    }
    m_tableView = table;
    if (!table)
        return;
    // The controller answers for its table unless the interface file connected others.
    auto self = std::static_pointer_cast<TableViewController>(weak_from_this().lock());
    if (!self) {
        logError(QStringLiteral("%1: a table view controller must be held by a shared_ptr to "
                                "be its table's data source")
                     .arg(className()));
        return;
    }
    if (!table->dataSource())
        table->setDataSource(std::weak_ptr<TableViewDataSource>(self));
    if (!table->delegate())
        table->setDelegate(std::weak_ptr<TableViewDelegate>(self));
}

void TableViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    TableView* table = m_tableView.data();
    if (!table)
        return;
    if (const auto selected = table->indexPathForSelectedRow())
        table->deselectRowAtIndexPath(*selected, animated);
}

int TableViewController::numberOfRowsInSection(TableView&, int) {
    return 0;
}

TableViewCell* TableViewController::cellForRowAtIndexPath(TableView&, const IndexPath&) {
    return new TableViewCell(); // the table adopts it
}

} // namespace plat
