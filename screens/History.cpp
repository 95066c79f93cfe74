#include "screens/History.h"

#include "messages/ListFiles.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Geometry.h"
#include "screens/RecordCell.h"
#include "screens/ShownList.h"

namespace {

// The shown list: the sent history as last read, less the rows deleted since.
std::shared_ptr<plat::Array> historyInhisvc;

} // namespace

void registerHistoryClass() {
    plat::ClassRegistry::shared().registerObjectClass<History>(QStringLiteral("History"));
}

void History::viewDidLoad() {
    plat::TableViewController::viewDidLoad();

    // Held without ownership: a post never reaches a History that is gone.
    plat::NotificationCenter::defaultCenter().addObserver(
        plat::retained(this), PLAT_SELECTOR(History, reloadData), messages::kSmsListChanged);

    historyInhisvc = std::make_shared<plat::Array>();
    messages::ListFiles::loadReadOnly(dataFilePathInvelloroctler(), *historyInhisvc);

    navigationItem().setRightBarButtonItem(plat::BarButtonItem::initWithBarButtonSystemItem(
        plat::UIBarButtonSystemItemEdit, this, &History::toggleEdit));
    navigationItem().setTitle(plat::localized("Sending List"));
}

void History::reloadData() {
    // While the view is unloaded there is no shown list and no table: the next view load
    // fills the list from the file.
    if (!isViewLoaded())
        return;
    if (!historyInhisvc)
        historyInhisvc = std::make_shared<plat::Array>(); // another screen's unload released it
    ShownList::refill(*historyInhisvc, dataFilePathInvelloroctler());
    if (auto* table = tableView())
        table->reloadData();
}

void History::toggleEdit() {
    if (!isViewLoaded())
        return;
    if (auto* table = tableView())
        table->setEditing(!table->isEditing(), true);
}

QString History::dataFilePathInvelloroctler() const {
    return messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
}

int History::numberOfSectionsInTableView(plat::TableView&) {
    return 1;
}

int History::numberOfRowsInSection(plat::TableView&, int) {
    return historyInhisvc ? int(historyInhisvc->size()) : 0;
}

double History::heightForRowAtIndexPath(plat::TableView&, const plat::IndexPath&) {
    return RecordCell::kRowHeight;
}

plat::TableViewCell* History::cellForRowAtIndexPath(plat::TableView& tableView,
                                                    const plat::IndexPath& indexPath) {
    const plat::Value* record = ShownList::recordAt(historyInhisvc, indexPath.row);
    return RecordCell::cellForRecord(tableView, this, record ? *record : plat::Value());
}

bool History::canEditRowAtIndexPath(plat::TableView&, const plat::IndexPath&) {
    return true;
}

bool History::canMoveRowAtIndexPath(plat::TableView&, const plat::IndexPath&) {
    return false;
}

void History::commitEditingStyle(plat::TableView&, plat::TableViewCellEditingStyle style,
                                 const plat::IndexPath& indexPath) {
    if (style == plat::UITableViewCellEditingStyleDelete && historyInhisvc)
        ShownList::deleteRow(*historyInhisvc, indexPath.row, dataFilePathInvelloroctler());
    if (isViewLoaded())
        if (auto* table = tableView())
            table->reloadData();
}

void History::viewDidUnload() {
    plat::TableViewController::viewDidUnload();
    historyInhisvc.reset();
}

void History::didReceiveMemoryWarning() {
    plat::TableViewController::didReceiveMemoryWarning();
}

bool History::shouldAutorotateToInterfaceOrientation(int orientation) {
    return orientation == plat::UIInterfaceOrientationPortrait;
}

const plat::Array* History::shownList() {
    return historyInhisvc.get();
}
