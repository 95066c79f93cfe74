#include "platform/ui/controls/DatePicker.h"

#include "platform/foundation/Log.h"
#include "platform/ui/controls/UserInteraction.h"

#include <QDateTimeEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace plat {

namespace {

// The seconds (and fractions) of a date past the start of its minute. Time zones offset by whole
// minutes, so this is the same in every zone.
double secondsIntoMinute(const Date& date) {
    const double s = date.unixSeconds();
    return s - std::floor(s / 60.0) * 60.0;
}

QDateTime localMinute(const Date& date) {
    const auto minuteStart = qint64(std::floor(date.unixSeconds() / 60.0)) * 60;
    return QDateTime::fromSecsSinceEpoch(minuteStart, Qt::LocalTime);
}

QString displayFormat(DatePickerMode mode) {
    const QLocale locale;
    QString time = locale.timeFormat(QLocale::ShortFormat);
    if (!time.contains(QLatin1Char('m')))
        time = QStringLiteral("HH:mm");
    switch (mode) {
    case UIDatePickerModeTime:
        return time;
    case UIDatePickerModeDate:
        return locale.dateFormat(QLocale::ShortFormat);
    case UIDatePickerModeDateAndTime:
        break;
    }
    return QStringLiteral("ddd MMM d yyyy  ") + time;
}

} // namespace

DatePicker::DatePicker(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit = new QDateTimeEdit(this);
    m_edit->setTimeSpec(Qt::LocalTime);
    m_edit->setCalendarPopup(false);
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_edit->setMinimumDateTime(QDateTime(QDate(1, 1, 1), QTime(0, 0)));
    m_edit->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59)));
    QFont f = m_edit->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_edit->setFont(f);
    m_edit->setMinimumHeight(44);
    layout->addWidget(m_edit);
    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, [this] { userChanged(); });
    setDatePickerMode(UIDatePickerModeDateAndTime);
    m_date = Date::now();
    showDate();
}

DatePicker::~DatePicker() = default;

void DatePicker::setDate(const Date& date) {
    if (!date.isValid()) {
        logError(QStringLiteral("date picker: a date that is not a number was refused"));
        return;
    }
    m_date = date;
    showDate();
}

void DatePicker::pickDate(const Date& date) {
    if (!date.isValid()) {
        logError(QStringLiteral("date picker: a date that is not a number was refused"));
        return;
    }
    // The wheels turn to the date's minute; the seconds they cannot show stay the picker's.
    const double kept = secondsIntoMinute(m_date);
    m_date = Date::fromUnixSeconds(std::floor(date.unixSeconds() / 60.0) * 60.0 + kept);
    showDate();
    sendActionsForControlEvents(UIControlEventValueChanged);
    emit valueChanged();
}

void DatePicker::showDate() {
    m_showing = true;
    m_edit->setDateTime(localMinute(m_date));
    m_showing = false;
}

void DatePicker::userChanged() {
    if (m_showing)
        return;
    const QDateTime shown = m_edit->dateTime();
    const double kept = secondsIntoMinute(m_date);
    const Date next = Date::fromUnixSeconds(double(shown.toSecsSinceEpoch()) + kept);
    if (next == m_date)
        return;
    m_date = next;
    sendActionsForControlEvents(UIControlEventValueChanged);
    emit valueChanged();
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    m_mode = mode;
    m_showing = true;
    m_edit->setDisplayFormat(displayFormat(mode));
    m_showing = false;
    if (m_date.isValid())
        showDate();
}

void DatePicker::setDatePickerModeValue(int value) {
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
    plat::setUserInteractionEnabled(m_edit, enabled);
}

} // namespace plat
