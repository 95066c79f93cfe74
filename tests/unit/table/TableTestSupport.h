#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace table_test {

// A list of texts as a table's data source and delegate, like the list screens: rows of 60
// points, every row editable, a delete removes the row and reloads. It counts the cells it had
// to make and writes down what the table told it.
class Rows : public plat::Object, public plat::TableViewDataSource, public plat::TableViewDelegate {
public:
    QStringList texts;
    bool editable = true;
    QString reuseIdentifier = "cell";
    int cellsMade = 0;
    int heightsAsked = 0;
    std::vector<int> selected;
    std::vector<std::pair<plat::TableViewCellEditingStyle, int>> commits;

    int numberOfRowsInSection(plat::TableView&, int) override { return int(texts.size()); }
    double heightForRowAtIndexPath(plat::TableView&, const plat::IndexPath&) override {
        ++heightsAsked;
        return 60.0;
    }
    plat::TableViewCell* cellForRowAtIndexPath(plat::TableView& table,
                                               const plat::IndexPath& ip) override;
    bool canEditRowAtIndexPath(plat::TableView&, const plat::IndexPath&) override {
        return editable;
    }
    void commitEditingStyle(plat::TableView& table, plat::TableViewCellEditingStyle style,
                            const plat::IndexPath& ip) override {
        commits.emplace_back(style, ip.row);
        if (style == plat::UITableViewCellEditingStyleDelete)
            texts.removeAt(ip.row);
        table.reloadData();
    }
    void didSelectRowAtIndexPath(plat::TableView&, const plat::IndexPath& ip) override {
        selected.push_back(ip.row);
    }

    static QStringList numbered(int count);
};

// The text a cell shows.
QString textOf(const plat::TableViewCell* cell);

} // namespace table_test
