#pragma once

#include "platform/foundation/Date.h"
#include "platform/ui/controls/Control.h"

#include <QWidget>

class QDateTimeEdit;

namespace plat {

enum DatePickerMode {
    UIDatePickerModeTime = 0,
    UIDatePickerModeDate = 1,
    UIDatePickerModeDateAndTime = 2,
};

// A date picker in the device's time zone, to the minute. setDate keeps the date exactly
// (seconds and fractions included) and sends nothing; each change the user makes moves the
// shown fields, keeps the seconds of the date below the minute, and sends
// UIControlEventValueChanged. A new picker shows the current moment.
// In an interface file: the properties datePickerMode (0 time, 1 date, 2 date and time) and
// userInteractionEnabled; an action connection means the value change.
class DatePicker : public QWidget, public Control {
    Q_OBJECT
    Q_CLASSINFO("actionSignal", "valueChanged()")
    Q_PROPERTY(int datePickerMode READ datePickerModeValue WRITE setDatePickerModeValue)
    Q_PROPERTY(
        bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled)
public:
    explicit DatePicker(QWidget* parent = nullptr);
    ~DatePicker() override;

    Date date() const { return m_date; }
    // An invalid (NaN) date is refused with an error in the log.
    void setDate(const Date& date);
    void setDate(const Date& date, bool animated) {
        (void)animated;
        setDate(date);
    }

    // Turns the picker to the local minute of date as a user would (wheels have no seconds:
    // the picker's own seconds stay) and sends the value change.
    void pickDate(const Date& date);

    DatePickerMode datePickerMode() const { return m_mode; }
    void setDatePickerMode(DatePickerMode mode);

    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);

    // The editor that shows the fields (tests drive it as a user would).
    QDateTimeEdit* editor() const { return m_edit; }

signals:
    // Each change the user makes (after the control's own actions have run).
    void valueChanged();

private:
    int datePickerModeValue() const { return m_mode; }
    void setDatePickerModeValue(int value);
    void showDate();
    void userChanged();

    QDateTimeEdit* m_edit = nullptr;
    Date m_date;
    DatePickerMode m_mode = UIDatePickerModeDateAndTime;
    bool m_showing = false;
};

} // namespace plat
