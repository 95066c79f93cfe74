#pragma once

#include "platform/foundation/Date.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/DatePickerColumns.h"

#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;

namespace plat {

class DateFormatter;
class DatePickerWheel;

enum DatePickerMode {
    UIDatePickerModeTime = 0,
    UIDatePickerModeDate = 1,
    UIDatePickerModeDateAndTime = 2,
};

// A date picker in the device's time zone, to the minute, as on the phone: wheels side by side
// (the day, then the hour, the minute and, where the locale's clock has one, AM/PM), each with
// its value in the band across the middle. A wheel turns by a tap on a row above or below the
// band, a drag, or the mouse wheel (see DatePickerWheel); every step moves the date the way it
// points, carrying into the wheels beside it (see turnedDate): the hour wheel turned on from
// 23:00 goes to the next day, the day wheel from Dec 31 to Jan 1. The wheels' texts read as the
// editor's date and time texts do: the day as "EEE MMM d", the time in the locale's short time
// style, in its language.
//
// setDate keeps the date exactly (seconds and fractions included) and sends nothing; each change
// the user makes moves the wheels, keeps the seconds of the date below the minute, and sends
// UIControlEventValueChanged. A new picker shows the current moment. Its range is the years 1
// to 9999; a turn past it does nothing.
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

    // The wheels, left to right, and the one that turns a kind of value (null when the mode
    // has none): tests and automation turn them as a user would.
    std::vector<DatePickerWheel*> wheels() const;
    DatePickerWheel* wheel(DatePickerColumnKind kind) const;

    QSize sizeHint() const override;

signals:
    // Each change the user makes (after the control's own actions have run).
    void valueChanged();

private:
    struct Wheel {
        DatePickerColumn column;
        DatePickerWheel* view;
        std::unique_ptr<DateFormatter> format;
    };
    int datePickerModeValue() const { return m_mode; }
    void setDatePickerModeValue(int value);
    void buildWheels();
    void showDate();
    void turn(DatePickerColumnKind kind, int steps);
    void userChanged(const Date& next);

    QHBoxLayout* m_layout = nullptr;
    std::vector<Wheel> m_wheels;
    Date m_date;
    DatePickerMode m_mode = UIDatePickerModeDateAndTime;
};

} // namespace plat
