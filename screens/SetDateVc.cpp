#include "screens/SetDateVc.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "screens/RecordTexts.h"

namespace {

const char* const kParsePattern = "yyyy-MM-dd HH:mm:ss";
// The parse text up to and including the colon after the minute.
constexpr int kUpToMinute = 17;

} // namespace

SetDateVc::SetDateVc() : plat::ViewController(QString()) {}

std::shared_ptr<SetDateVc> SetDateVc::init() {
    return std::make_shared<SetDateVc>();
}

void SetDateVc::declareBindings(plat::InterfaceBindings& b) {
    b.outlet("dtPicker", dtPicker);
    b.outlet("timelb", timelb);
    b.outlet("datelb", datelb);
    b.outlet("todaylb", todaylb);
    b.action("dateChanged", this, &SetDateVc::dateChanged);
}

void SetDateVc::viewDidLoad() {
    plat::ViewController::viewDidLoad();
    navigationItem().setTitle(plat::localized("Set Date & Time"));
    plat::DatePicker* picker = dtPicker.data();
    if (!picker) {
        plat::logError(QStringLiteral("send-time picker: its interface file gave no date picker"));
        return;
    }
    picker->setDate(preDate.isValid() ? preDate : plat::Date::now());
    if (todaylb)
        todaylb->setText(RecordTexts::dateText(plat::Date::now()));
    if (datelb)
        datelb->setText(RecordTexts::dateText(picker->date()));
    if (timelb)
        timelb->setText(RecordTexts::timeText(picker->date()));
}

plat::Date SetDateVc::minuteOf(const plat::Date& date) {
    plat::DateFormatter parse;
    parse.setDateFormat(QString::fromLatin1(kParsePattern));
    parse.setTimeZone(plat::TimeZone::forSecondsFromGMT(0));
    const QString text = parse.stringFromDate(date);
    const QString minute = plat::format("%@00", text.left(kUpToMinute));
    return parse.dateFromString(minute).value_or(plat::Date());
}

void SetDateVc::dateChanged() {
    const plat::DatePicker* picker = dtPicker.data();
    if (!picker)
        return;
    const plat::Date picked = minuteOf(picker->date());
    if (!picked.isValid()) {
        plat::logError(QStringLiteral("send-time picker: the picked moment could not be read"));
        return;
    }
    if (auto d = delegate.lock())
        d->dateChanged(picked);
    if (datelb)
        datelb->setText(RecordTexts::dateText(picked));
    if (timelb)
        timelb->setText(RecordTexts::timeText(picked));
    if (todaylb)
        todaylb->setText(RecordTexts::dateText(plat::Date::now()));
}

bool SetDateVc::shouldAutorotateToInterfaceOrientation(int orientation) {
    return orientation == plat::UIInterfaceOrientationPortrait;
}
