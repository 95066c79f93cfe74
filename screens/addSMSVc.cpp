#include "screens/addSMSVc.h"

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/controls/Color.h"
#include "screens/RecordTexts.h"
#include "screens/addSMSVcValues.h"

#include <cmath>

namespace addSMSVcValues {
std::shared_ptr<const plat::Date> presetDate;
QString numberString;
QString nameString;
QPointer<plat::Button> disKeyBtn;
} // namespace addSMSVcValues

using namespace addSMSVcValues;

namespace {

const char* const kPlaceholder = QT_TRANSLATE_NOOP("Velloro", "Enter Your SMS content Here");
const char* const kSaveFailed = QT_TRANSLATE_NOOP("Velloro", "The message could not be saved.");
const char* const kNoLongerPending =
    QT_TRANSLATE_NOOP("Velloro", "This message is no longer waiting to be sent.");
const char* const kNoRecipient =
    QT_TRANSLATE_NOOP("Velloro", "No recipient: enter a number or pick a contact.");

void setHidden(QWidget* view, bool hidden) {
    if (view)
        view->setHidden(hidden);
}

// The index that a float row number stands for, or none for a negative or not-a-number row.
std::optional<std::size_t> indexOfRow(float row) {
    if (!(row >= 0.0f) || !std::isfinite(row))
        return std::nullopt;
    return std::size_t(row);
}

} // namespace

addSMSVc::addSMSVc() : plat::ViewController(QString()) {
    presetDate = std::make_shared<const plat::Date>(plat::Date::now());
    nameString = QStringLiteral("");
    numberString = QStringLiteral("");
    contents = QStringLiteral("");
    numbers = QStringLiteral("");
    datefields = QStringLiteral("");
    timefields = QStringLiteral("");
    countlbs = QStringLiteral("");
    plat::NSLog("init add sms");
}

addSMSVc::~addSMSVc() = default;

std::shared_ptr<addSMSVc> addSMSVc::init() {
    return std::make_shared<addSMSVc>();
}

void addSMSVc::setShownRecord(const plat::Value& record, bool inSentHistory) {
    m_shownRecord = record;
    m_shownFromHistory = inSentHistory;
}

QString addSMSVc::dataFilePath() const {
    return messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
}

void addSMSVc::declareBindings(plat::InterfaceBindings& b) {
    b.outlet("content", content);
    b.outlet("numberField", numberField);
    b.outlet("notesField", notesField);
    b.outlet("dateField", dateField);
    b.outlet("timeField", timeField);
    b.outlet("countlb", countlb);
    b.outlet("indiSetTimelb", indiSetTimelb);
    b.outlet("indiPhoneNumberlb", indiPhoneNumberlb);
    b.outlet("saveButton", saveButton);
    b.outlet("setTimeButton", setTimeButton);
    b.outlet("addContactButton", addContactButton);
    b.outlet("saveErrorlb", saveErrorlb);
    b.action("saveSms", this, &addSMSVc::saveSms);
    b.action("editTime", this, &addSMSVc::editTime);
    b.action("addNumber", this, &addSMSVc::addNumber);
    std::weak_ptr<addSMSVc> self = plat::weakly(this);
    b.delegate<plat::TextView>([self](plat::TextView& view) {
        view.setDelegate(std::weak_ptr<plat::TextViewDelegate>(self));
    });
    b.delegate<plat::TextField>([self](plat::TextField& field) {
        field.setDelegate(std::weak_ptr<plat::TextFieldDelegate>(self));
    });
}

void addSMSVc::viewDidLoad() {
    plat::ViewController::viewDidLoad();
    showPlaceholder();
    if (content)
        content->setContentInset(plat::UIEdgeInsetsZero);
    setHidden(saveErrorlb, true);

    if (!ifCanEdit) {
        setHidden(indiSetTimelb, true);
        setHidden(indiPhoneNumberlb, true);
        if (content) {
            content->setText(contents);
            m_placeholderShown = false;
        }
        if (numberField)
            numberField->setText(numbers);
        if (countlb)
            countlb->setText(countlbs);
        if (dateField)
            dateField->setText(datefields);
        if (timeField)
            timeField->setText(timefields);
        // Until the user changes it, the field stands for the stored recipient.
        if (!m_recipientChosen)
            m_recipientShown = numbers;
        // A sent message is no longer pending: a save could only be refused.
        if (!canBeSaved())
            setHidden(saveButton, true);
        navigationItem().setTitle(plat::localized("SMS Details"));
        return;
    }

    if (content)
        content->setUserInteractionEnabled(true);
    if (numberField)
        numberField->setUserInteractionEnabled(true);
    if (notesField)
        notesField->setUserInteractionEnabled(false);
    if (setTimeButton)
        setTimeButton->setUserInteractionEnabled(true);
    if (addContactButton)
        addContactButton->setUserInteractionEnabled(true);
    setHidden(saveButton, true);
    setHidden(indiPhoneNumberlb, true);
    setHidden(indiSetTimelb, false);
    navigationItem().setTitle(plat::localized("Add SMS"));
}

void addSMSVc::showPlaceholder() {
    if (!content)
        return;
    content->setTextColor(plat::Color::lightGrayColor());
    content->setText(plat::localized(kPlaceholder));
    m_placeholderShown = true;
}

void addSMSVc::saveSms() {
    // What the number field shows is what the user means: end its editing first, so that the
    // number it holds is taken in.
    if (numberField && numberField->isEditing())
        numberField->resignFirstResponder();

    plat::NSLog("datepre ret %d, number=%@", int(presetDate.use_count()), numberString);

    QString failure;
    {
        std::lock_guard guard(messages::ListFiles::lock());
        const QString path = dataFilePath();
        std::optional<plat::Array> list = messages::ListFiles::loadChangeable(path);
        if (!list) {
            plat::logError(
                QStringLiteral("editor: %1 cannot be read as a list; the message is not saved")
                    .arg(path));
            failure = plat::localized(kSaveFailed);
        } else if (storeSaved(*list, &failure)) {
            plat::NSLog("sary =%@", *list);
            if (!messages::ListFiles::rewrite(path, *list)) {
                plat::logError(
                    QStringLiteral("editor: %1 could not be written; the message is not saved")
                        .arg(path));
                failure = plat::localized(kSaveFailed);
            }
        }
    }
    if (!failure.isEmpty()) {
        showSaveFailure(failure);
        return;
    }

    messages::ListFiles::postListChanged();
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
    else
        plat::logError(QStringLiteral("editor: saved, but no navigation controller to leave"));
}

// Puts the editor's record into the list: appended in add mode, in place of the shown record
// in show mode. False with a failure message when there is nothing the save may replace.
bool addSMSVc::storeSaved(plat::Array& list, QString* failure) {
    const QString shown = content ? content->text() : QString();

    if (ifCanEdit) {
        if (!hasRecipient(numberString, failure))
            return false;
        const QString text = shown == plat::localized(kPlaceholder) ? QString() : shown;
        list.push_back(messages::makeRecord(*presetDate, numberString, nameString, text));
        return true;
    }

    // Show mode. The record was shown from the sent history: it is no pending record, and the
    // pending record at the same index is another message.
    if (m_shownFromHistory) {
        plat::logError(QStringLiteral("editor: a sent message is not saved into the pending list"));
        *failure = plat::localized(kNoLongerPending);
        return false;
    }
    // The tapped record is the one to replace; the list may have changed since it was shown.
    auto isShown = [this](const plat::Value& candidate) {
        if (m_shownRecord)
            return candidate == *m_shownRecord;
        return RecordTexts::nameOrNumber(candidate) == numbers &&
               RecordTexts::text(candidate) == contents &&
               RecordTexts::dateText(candidate) == datefields &&
               RecordTexts::timeText(candidate) == timefields;
    };
    std::optional<std::size_t> found;
    if (auto index = indexOfRow(recordNum); index && *index < list.size() && isShown(list[*index]))
        found = index;
    for (std::size_t i = 0; !found && i < list.size(); ++i)
        if (isShown(list[i]))
            found = i;
    if (!found) {
        plat::logError(QStringLiteral("editor: the shown message (row %1) is no longer in the "
                                      "pending list; nothing is replaced")
                           .arg(double(recordNum)));
        *failure = plat::localized(kNoLongerPending);
        return false;
    }

    // What the user did not change in this editor stays as it was stored.
    const plat::Value& stored = list[*found];
    const std::optional<plat::Date> storedTime = messages::recordSendTime(stored);
    const plat::Date time = m_timeChosen || !storedTime ? *presetDate : *storedTime;
    const QString number =
        m_recipientChosen ? numberString : messages::recordString(stored, messages::kNumber);
    const QString name =
        m_recipientChosen ? nameString : messages::recordString(stored, messages::kName);
    if (!hasRecipient(number, failure))
        return false;
    // The placeholder that the editor itself put back is no text of the message.
    const QString text = m_placeholderShown ? QString() : shown;
    list[*found] = messages::makeRecord(time, number, name, text);
    return true;
}

// A message goes to a number: one that is empty, or only blanks, is nobody to send to.
bool addSMSVc::hasRecipient(const QString& number, QString* failure) {
    if (!number.trimmed().isEmpty())
        return true;
    plat::logError(QStringLiteral("editor: the message has no recipient number; it is not saved"));
    *failure = plat::localized(kNoRecipient);
    return false;
}

bool addSMSVc::canBeSaved() const {
    return ifCanEdit || !m_shownFromHistory;
}

void addSMSVc::showSaveFailure(const QString& message) {
    if (!saveErrorlb) {
        plat::logError(QStringLiteral("editor: %1").arg(message));
        return;
    }
    saveErrorlb->setText(message);
    saveErrorlb->setHidden(false);
}

void addSMSVc::viewDidUnload() {
    plat::ViewController::viewDidUnload();
    // The send time, the recipient and the show-mode texts are values the editor keeps: they
    // stay valid for the save, the picker and the tests, and a new load puts the texts in again.
}

void addSMSVc::didReceiveMemoryWarning() {
    plat::ViewController::didReceiveMemoryWarning();
}

bool addSMSVc::shouldAutorotateToInterfaceOrientation(int orientation) {
    return orientation == plat::UIInterfaceOrientationPortrait;
}

plat::Date addSMSVc::presetDateValue() {
    return presetDate ? *presetDate : plat::Date();
}

QString addSMSVc::numberStringValue() {
    return numberString;
}

QString addSMSVc::nameStringValue() {
    return nameString;
}

plat::Button* addSMSVc::disKeyBtnValue() {
    return disKeyBtn.data();
}
