#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/table/TableViewController.h"

#include <QString>

// A screen of the sent history alone, with an edit button that puts the table into and out of
// editing mode; each delete rewrites the sent history file. Nothing in the application makes
// one: only an interface file that names the class does. Its shown list lives in its source
// file's global, shared by every History screen.
class History : public plat::TableViewController {
public:
    History() = default;

    QString className() const override { return QStringLiteral("History"); }

    void viewDidLoad() override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) override;

    // Fills the shown list anew from the sent history file and reloads the table ("sms list
    // changed" sends it).
    void reloadData();
    // The edit button: the table into editing mode and out of it.
    void toggleEdit();

    // The sent history file, computed anew on each call.
    QString dataFilePathInvelloroctler() const;

    // The table's data source and delegate.
    int numberOfSectionsInTableView(plat::TableView& tableView) override;
    int numberOfRowsInSection(plat::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(plat::TableView& tableView,
                                   const plat::IndexPath& indexPath) override;
    plat::TableViewCell* cellForRowAtIndexPath(plat::TableView& tableView,
                                               const plat::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(plat::TableView& tableView,
                               const plat::IndexPath& indexPath) override;
    bool canMoveRowAtIndexPath(plat::TableView& tableView,
                               const plat::IndexPath& indexPath) override;
    void commitEditingStyle(plat::TableView& tableView, plat::TableViewCellEditingStyle style,
                            const plat::IndexPath& indexPath) override;

    // What the source file's global holds (tests): the shown list, null while no History view
    // is loaded.
    static const plat::Array* shownList();
};

// Makes the class known to interface files by the name "History", the only way one is made.
void registerHistoryClass();
