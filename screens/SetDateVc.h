#pragma once

#include "platform/foundation/Date.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/Label.h"
#include "screens/setdatedelegate.h"

#include <QPointer>

#include <memory>

// The send-time picker: the user turns a date-and-time picker to the minute; each change is
// reported to the delegate as that minute (seconds zero), then the labels show it. Its view
// comes from the interface file "SetDateVc".
class SetDateVc : public plat::ViewController {
public:
    SetDateVc();
    static std::shared_ptr<SetDateVc> init();

    // Outlets.
    QPointer<plat::DatePicker> dtPicker;
    QPointer<plat::Label> timelb;
    QPointer<plat::Label> datelb;
    QPointer<plat::Label> todaylb;

    // Held without ownership: the screen beneath it on the stack, which outlives the picker.
    std::weak_ptr<setdatedelegate> delegate;
    // The moment the picker opens at; no date (NaN): now.
    plat::Date preDate;

    void setDelegate(std::weak_ptr<setdatedelegate> d) { delegate = std::move(d); }
    void setPreDate(const plat::Date& date) { preDate = date; }

    // The picker's value changed.
    void dateChanged();

    void declareBindings(plat::InterfaceBindings& b) override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) override;

    // The picked moment with its seconds and any fraction set to zero.
    static plat::Date minuteOf(const plat::Date& date);
};
