#include "screens/Velloro_SMSViewController.h"

#include "messages/ListFiles.h"
#include "messages/SenderPass.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/NavigationController.h"
#include "screens/RecordCell.h"
#include "screens/RecordTexts.h"
#include "screens/ShownList.h"
#include "screens/addSMSVc.h"

namespace {

// The shown list: the current mode's file as last read, less the rows deleted since. Null
// while the view is unloaded.
std::shared_ptr<plat::Array> SavedArrayInvelloroctler;
// The mode: false shows the pending list, true the sent history.
bool ifHis = false;
// The toggle button and the add button; the navigation item holds them too.
std::shared_ptr<plat::BarButtonItem> left;
std::shared_ptr<plat::BarButtonItem> right;

} // namespace

void Velloro_SMSViewController::viewDidLoad() {
    plat::TableViewController::viewDidLoad();
    auto self = plat::retained(this); // held by the handler for as long as it is installed
    plat::Application::sharedApplication().setKeepAliveTimeout(
        600.0, [self] { self->backgroundHandlerInfsc(); });

    ifHis = false;

    // Held without ownership: a post never reaches a screen that is gone.
    plat::NotificationCenter::defaultCenter().addObserver(
        plat::retained(this), PLAT_SELECTOR(Velloro_SMSViewController, reloadData),
        messages::kSmsListChanged);

    SavedArrayInvelloroctler = std::make_shared<plat::Array>();
    messages::ListFiles::loadReadOnly(dataFilePathInvelloroctler(), *SavedArrayInvelloroctler);

    left = plat::BarButtonItem::initWithTitle(plat::localized("History"),
                                              plat::UIBarButtonItemStyleBordered, this,
                                              &Velloro_SMSViewController::changeHistory);
    right = plat::BarButtonItem::initWithBarButtonSystemItem(
        plat::UIBarButtonSystemItemAdd, this, &Velloro_SMSViewController::addNewSmsRecord);
    navigationItem().setLeftBarButtonItem(left);
    navigationItem().setRightBarButtonItem(right);
    navigationItem().setTitle(plat::localized("Sending List"));
}

void Velloro_SMSViewController::reloadData() {
    // While the view is unloaded there is no shown list and no table; asking for the table
    // would load the view behind the user's back.
    if (!isViewLoaded() || !SavedArrayInvelloroctler)
        return;
    ShownList::refill(*SavedArrayInvelloroctler,
                      ifHis ? dataHistory() : dataFilePathInvelloroctler());
    if (auto* table = tableView())
        table->reloadData();
}

void Velloro_SMSViewController::changeHistory() {
    ifHis = !ifHis;
    if (ifHis) {
        if (left)
            left->setTitle(QStringLiteral("To be sent"));
        navigationItem().setTitle(plat::localized("Sending History"));
        if (auto add = navigationItem().rightBarButtonItem())
            add->setEnabled(false);
    } else {
        if (left)
            left->setTitle(QStringLiteral("History"));
        navigationItem().setTitle(plat::localized("Sending List"));
        if (auto add = navigationItem().rightBarButtonItem())
            add->setEnabled(true);
    }
    reloadData();
}

void Velloro_SMSViewController::addNewSmsRecord() {
    auto editor = addSMSVc::init();
    editor->setIfCanEdit(true);
    if (auto* nav = navigationController())
        nav->pushViewControllerAnimated(editor, true);
}

QString Velloro_SMSViewController::dataFilePathInvelloroctler() const {
    return messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
}

QString Velloro_SMSViewController::dataHistory() const {
    return messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
}

void Velloro_SMSViewController::backgroundHandlerInfsc() {
    messages::SenderPass::run(dataFilePathInvelloroctler(), dataHistory());
}

int Velloro_SMSViewController::numberOfSectionsInTableView(plat::TableView&) {
    return 1;
}

int Velloro_SMSViewController::numberOfRowsInSection(plat::TableView&, int) {
    return SavedArrayInvelloroctler ? int(SavedArrayInvelloroctler->size()) : 0;
}

double Velloro_SMSViewController::heightForRowAtIndexPath(plat::TableView&,
                                                          const plat::IndexPath&) {
    return RecordCell::kRowHeight;
}

plat::TableViewCell*
Velloro_SMSViewController::cellForRowAtIndexPath(plat::TableView& tableView,
                                                 const plat::IndexPath& indexPath) {
    const plat::Value* record = ShownList::recordAt(SavedArrayInvelloroctler, indexPath.row);
    return RecordCell::cellForRecord(tableView, this, record ? *record : plat::Value());
}

bool Velloro_SMSViewController::canEditRowAtIndexPath(plat::TableView&, const plat::IndexPath&) {
    return true;
}

bool Velloro_SMSViewController::canMoveRowAtIndexPath(plat::TableView&, const plat::IndexPath&) {
    return false;
}

void Velloro_SMSViewController::commitEditingStyle(plat::TableView&,
                                                   plat::TableViewCellEditingStyle style,
                                                   const plat::IndexPath& indexPath) {
    if (style == plat::UITableViewCellEditingStyleDelete && SavedArrayInvelloroctler)
        ShownList::deleteRow(*SavedArrayInvelloroctler, indexPath.row,
                             ifHis ? dataHistory() : dataFilePathInvelloroctler());
    if (isViewLoaded())
        if (auto* table = tableView())
            table->reloadData();
}

void Velloro_SMSViewController::didSelectRowAtIndexPath(plat::TableView&,
                                                        const plat::IndexPath& indexPath) {
    if (SavedArrayInvelloroctler)
        plat::NSLog("jjfsjfowejiofjoijfoj =%@", *SavedArrayInvelloroctler);
    const plat::Value* record = ShownList::recordAt(SavedArrayInvelloroctler, indexPath.row);
    if (!record) {
        // A tap on a row the shown list no longer holds (a table not yet reloaded).
        plat::logError(QStringLiteral("a tap on row %1, which the shown list does not hold")
                           .arg(indexPath.row));
        return;
    }
    auto editor = addSMSVc::init();
    editor->setIfCanEdit(false);
    editor->setNumbers(RecordTexts::nameOrNumber(*record));
    editor->setContents(RecordTexts::text(*record));
    editor->setCountlbs(RecordTexts::characterCount(*record));
    editor->setRecordNum(float(indexPath.row));
    editor->setDatefields(RecordTexts::dateText(*record));
    editor->setTimefields(RecordTexts::timeText(*record));
    editor->setShownRecord(*record, ifHis);
    if (auto* nav = navigationController())
        nav->pushViewControllerAnimated(editor, true);
}

void Velloro_SMSViewController::viewDidUnload() {
    plat::TableViewController::viewDidUnload();
    SavedArrayInvelloroctler.reset();
    left.reset();
    right.reset();
}

void Velloro_SMSViewController::didReceiveMemoryWarning() {
    plat::TableViewController::didReceiveMemoryWarning();
}

bool Velloro_SMSViewController::shouldAutorotateToInterfaceOrientation(int orientation) {
    return orientation == plat::UIInterfaceOrientationPortrait;
}

bool Velloro_SMSViewController::isHistoryMode() {
    return ifHis;
}

const plat::Array* Velloro_SMSViewController::shownList() {
    return SavedArrayInvelloroctler.get();
}

std::shared_ptr<plat::BarButtonItem> Velloro_SMSViewController::toggleButton() {
    return left;
}

std::shared_ptr<plat::BarButtonItem> Velloro_SMSViewController::addButton() {
    return right;
}
