/*
 * Shows one date as a row of wheels and turns the user's wheel movements into changes of that
 * date. The date is held once, in m_date: the wheels store no value and work out each row's text
 * from it through turnedDate, so a change of date is an assignment followed by showDate. A turn
 * runs from the wheel's signal through turn, which may refuse it, to userChanged, which tells the
 * listeners. The same turnedDate gives the row texts and the turns, so the row brought to the
 * middle is the date the picker takes.
 */
#include "platform/ui/controls/DatePicker.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/DatePickerWheel.h"
#include "platform/ui/controls/UserInteraction.h"

#include <QFontMetrics>
#include <QHBoxLayout>

#include <cmath>

namespace plat {

namespace {

// Room beside a wheel's widest text, and the narrowest a wheel is: a finger's width.
constexpr int kWheelPadding = 24;
constexpr int kNarrowestWheel = 52;

// The locale's short time pattern, which the time wheels follow.
QString shortTimePattern() {
    DateFormatter format;
    format.setTimeStyle(DateFormatterStyle::Short);
    return format.dateFormat();
}

// The widest text a time wheel can show, so it keeps its width whatever it shows.
int widestTimeText(const DateFormatter& format, const QFontMetrics& metrics) {
    // Each hour and each minute of one day, in the device's zone, is every text there is.
    const double dayStart = std::floor(Date::now().unixSeconds() / 86400.0) * 86400.0;
    // The first loop samples the day every 7 minutes, which is shorter than an hour, so no hour
    // and neither half of the day is stepped over. The second covers 60 minutes in a row for the
    // minute texts. That is 206 + 60 measurements instead of 1440.
    int widest = 0;
    for (int minute = 0; minute < 24 * 60; minute += 7)
        widest = std::max(widest, metrics.horizontalAdvance(format.stringFromDate(
                                      Date::fromUnixSeconds(dayStart + minute * 60.0))));
    for (int minute = 0; minute < 60; ++minute)
        widest = std::max(widest, metrics.horizontalAdvance(format.stringFromDate(
                                      Date::fromUnixSeconds(dayStart + minute * 60.0))));
    return widest;
}

} // namespace

DatePicker::DatePicker(QWidget* parent) : QWidget(parent) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // A plain child widget paints no background by itself; with auto fill on, Qt fills it from the
    // palette's Window colour, set to white below.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_date = Date::now();
    buildWheels();
}

// Defined here because destroying the wheels' unique_ptr needs the whole DateFormatter type, which
// the header only declares.
DatePicker::~DatePicker() = default;

// Replaces all wheels by those of the current mode. Each view's text function holds a bare pointer
// to the formatter its Wheel entry owns, so the views are deleted before the entries are cleared.
// The formatters live on the heap, so their addresses hold when m_wheels grows.
void DatePicker::buildWheels() {
    for (Wheel& w : m_wheels)
        delete w.view;
    m_wheels.clear();
    // The wheels are drawn in a larger font than the picker's own.
    QFont wheelFont = font();
    // The same 1.25 and bold that the wheel paints its chosen row with; if one changes without the
    // other, the measured widths no longer fit the text.
    wheelFont.setPointSizeF(wheelFont.pointSizeF() * 1.25);
    wheelFont.setBold(true);
    const QFontMetrics metrics(wheelFont);
    for (const DatePickerColumn& column : datePickerColumns(m_mode, shortTimePattern())) {
        auto format = std::make_unique<DateFormatter>();
        format->setDateFormat(column.pattern);
        const DateFormatter* formatter = format.get();
        const DatePickerColumnKind kind = column.kind;
        auto* view = new DatePickerWheel(
            QString(),
            [this, formatter, kind](int offset) {
                // m_date is read at the time of the call, not captured, so a refresh is enough
                // after a change. Past the range there is no date, and the empty text leaves that
                // row blank.
                const auto at = turnedDate(m_date, kind, offset);
                return at ? formatter->stringFromDate(*at) : QString();
            },
            this);
        switch (kind) {
        case DatePickerColumnKind::Day:
            view->setObjectName(QStringLiteral("dayWheel"));
            // The day wheel stretches over whatever width the fixed time wheels leave.
            m_layout->addWidget(view, 1);
            break;
        case DatePickerColumnKind::Hour:
        case DatePickerColumnKind::Minute:
        case DatePickerColumnKind::HalfDay:
            view->setObjectName(kind == DatePickerColumnKind::Hour ? QStringLiteral("hourWheel")
                                : kind == DatePickerColumnKind::Minute
                                    ? QStringLiteral("minuteWheel")
                                    : QStringLiteral("halfDayWheel"));
            view->setFixedWidth(
                std::max(kNarrowestWheel, widestTimeText(*formatter, metrics) + kWheelPadding));
            m_layout->addWidget(view, 0);
            break;
        }
        // A change of mode makes new widgets, so they have to be given the picker's present
        // setting again.
        plat::setUserInteractionEnabled(view, isUserInteractionEnabled());
        connect(view, &DatePickerWheel::turned, this,
                [this, kind](int steps) { turn(kind, steps); });
        m_wheels.push_back({column, view, std::move(format)});
    }
}

QSize DatePicker::sizeHint() const {
    return QSize(300, DatePickerWheel::kVisibleRows * DatePickerWheel::kRowHeight);
}

void DatePicker::setDate(const Date& date) {
    if (!date.isValid()) {
        logError(QStringLiteral("date picker: a date that is not a number was refused"));
        return;
    }
    // Reached only with a valid date; a refused one leaves both the date and the wheels as they
    // were.
    m_date = date;
    showDate();
}

void DatePicker::pickDate(const Date& date) {
    if (!date.isValid()) {
        logError(QStringLiteral("date picker: a date that is not a number was refused"));
        return;
    }
    // The wheels turn to the date's minute; the seconds they cannot show stay the picker's.
    const double kept = m_date.unixSeconds() - std::floor(m_date.unixSeconds() / 60.0) * 60.0;
    // With the picker at 125 s and a date of 3610 s, 5 s are kept and the result is 3605 s. The
    // change is sent even when the minute stays the same, unlike in turn.
    m_date = Date::fromUnixSeconds(std::floor(date.unixSeconds() / 60.0) * 60.0 + kept);
    showDate();
    sendActionsForControlEvents(UIControlEventValueChanged);
    emit valueChanged();
}

void DatePicker::showDate() {
    for (Wheel& w : m_wheels)
        w.view->refresh();
}

void DatePicker::turn(DatePickerColumnKind kind, int steps) {
    if (!isUserInteractionEnabled() || !isEnabled())
        return;
    // None comes back at the end of the range or for a half day that cannot turn that way; then
    // nothing changes and nothing is sent.
    const std::optional<Date> next = turnedDate(m_date, kind, steps);
    if (!next || *next == m_date)
        return;
    userChanged(*next);
}

// The date and the wheels are updated before anyone is told, so an action or slot that reads
// date() gets the new value.
void DatePicker::userChanged(const Date& next) {
    m_date = next;
    showDate();
    sendActionsForControlEvents(UIControlEventValueChanged);
    emit valueChanged();
}

std::vector<DatePickerWheel*> DatePicker::wheels() const {
    std::vector<DatePickerWheel*> views;
    for (const Wheel& w : m_wheels)
        views.push_back(w.view);
    return views;
}

DatePickerWheel* DatePicker::wheel(DatePickerColumnKind kind) const {
    for (const Wheel& w : m_wheels)
        if (w.column.kind == kind)
            return w.view;
    return nullptr;
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    // Setting the same mode again keeps the wheels. A real change deletes them, so pointers taken
    // earlier from wheels() or wheel() are no longer valid; the date is kept.
    if (mode == m_mode && !m_wheels.empty())
        return;
    m_mode = mode;
    buildWheels();
}

void DatePicker::setDatePickerModeValue(int value) {
    // The property accepts any int, so only known values are cast to the enum; others are logged
    // and the mode stays.
    switch (value) {
    case UIDatePickerModeTime:
    case UIDatePickerModeDate:
    case UIDatePickerModeDateAndTime:
        setDatePickerMode(DatePickerMode(value));
        return;
    default:
        logError(QStringLiteral("date picker: unknown mode %1").arg(value));
    }
}

bool DatePicker::isUserInteractionEnabled() const {
    return plat::isUserInteractionEnabled(this);
}

void DatePicker::setUserInteractionEnabled(bool enabled) {
    plat::setUserInteractionEnabled(this, enabled);
    // The wheels are widgets of their own and receive the mouse themselves, so each is given the
    // setting too.
    for (Wheel& w : m_wheels)
        plat::setUserInteractionEnabled(w.view, enabled);
}

} // namespace plat
