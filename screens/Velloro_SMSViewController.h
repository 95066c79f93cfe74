#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/table/TableViewController.h"

#include <QString>

#include <memory>

// The list screen: the root of the navigation stack. A table of message records in one of two
// modes, the pending list or the sent history, switched by the toggle button on the left; the
// add button on the right opens the editor for a new message (pending mode only), a tap on a
// row opens it on that row's record, and a swipe deletes a row from the mode's file. Its state
// lives in its source file's globals: the shown list, the mode and the two bar buttons.
class Velloro_SMSViewController : public plat::TableViewController {
public:
    Velloro_SMSViewController() = default;

    QString className() const override { return QStringLiteral("Velloro_SMSViewController"); }

    void viewDidLoad() override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) override;

    // Fills the shown list anew from the current mode's file and reloads the table ("sms list
    // changed" and the toggle button send it). Does nothing while the view is unloaded: the
    // next view load fills the list.
    void reloadData();
    // The toggle button: pending mode to history mode and back.
    void changeHistory();
    // The add button: the editor in add mode.
    void addNewSmsRecord();

    // The list files, computed anew on each call.
    QString dataFilePathInvelloroctler() const;
    QString dataHistory() const;
    // This screen's pass of the due-message sender over the two list files.
    void backgroundHandlerInfsc();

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
    void didSelectRowAtIndexPath(plat::TableView& tableView,
                                 const plat::IndexPath& indexPath) override;

    // What the source file's globals hold (tests, automation): the mode, the shown list (null
    // while the view is unloaded) and the two bar buttons (null while the view is unloaded).
    static bool isHistoryMode();
    static const plat::Array* shownList();
    static std::shared_ptr<plat::BarButtonItem> toggleButton();
    static std::shared_ptr<plat::BarButtonItem> addButton();
};
