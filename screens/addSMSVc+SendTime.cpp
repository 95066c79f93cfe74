// The editor's send time: opening the picker, taking the picked minute, and the send-time test.
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/controls/Color.h"
#include "screens/RecordTexts.h"
#include "screens/SetDateVc.h"
#include "screens/addSMSVc.h"
#include "screens/addSMSVcValues.h"

using namespace addSMSVcValues;

void addSMSVc::editTime() {
    std::shared_ptr<SetDateVc> picker = SetDateVc::init();
    picker->setDelegate(std::weak_ptr<setdatedelegate>(plat::retained(this)));
    picker->setPreDate(presetDate ? *presetDate : plat::Date());
    auto* nav = navigationController();
    if (!nav) {
        plat::logError(QStringLiteral("editor: no navigation controller to open the picker in"));
        return;
    }
    nav->pushViewControllerAnimated(std::move(picker), true);
}

void addSMSVc::dateChanged(const plat::Date& date) {
    presetDate = std::make_shared<const plat::Date>(date);
    m_timeChosen = true;
    if (dateField)
        dateField->setText(RecordTexts::dateText(date));
    if (timeField)
        timeField->setText(RecordTexts::timeText(date));
    if (dateField)
        dateField->setTextColor(plat::Color::grayColor());
    if (timeField)
        timeField->setTextColor(plat::Color::grayColor());
    plat::NSLog("date set = %f", date.timeIntervalSinceDate(plat::Date::now()));
    if (!sendTimeTest())
        return;
    if (dateField)
        dateField->setTextColor(plat::Color::blackColor());
    if (timeField)
        timeField->setTextColor(plat::Color::blackColor());
}

// A send time later than now is valid: the indicators and the save button then follow whether
// a recipient is given. Otherwise they keep their state. True when the send time is valid.
bool addSMSVc::sendTimeTest() {
    const double ahead = presetDate ? presetDate->timeIntervalSinceDate(plat::Date::now())
                                    : plat::Date().unixSeconds();
    if (!(ahead > 0))
        return false;
    if (indiSetTimelb)
        indiSetTimelb->setHidden(true);
    const bool noRecipient = !numberField || numberField->text().length() == 0;
    if (indiPhoneNumberlb)
        indiPhoneNumberlb->setHidden(!noRecipient);
    if (saveButton)
        saveButton->setHidden(noRecipient || !canBeSaved());
    return true;
}
