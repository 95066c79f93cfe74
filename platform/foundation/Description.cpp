#include "platform/foundation/Description.h"

#include "platform/foundation/CivilTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

bool isAsciiAlnum(char16_t u) {
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The most bytes writeQuoted writes for a text of n units.
qsizetype maxQuotedSize(qsizetype n) {
    return maxUtf8Size(n) + 2;
}

#if defined(__SSE2__)
// Bits (two a unit) of the units of v that are not ASCII letters or digits.
unsigned notAlnumMask(__m128i v) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i letter =
        _mm_sub_epi16(_mm_or_si128(v, _mm_set1_epi16(0x20)), _mm_set1_epi16('a'));
    const __m128i digit = _mm_sub_epi16(v, _mm_set1_epi16('0'));
    const __m128i isLetter = _mm_cmpeq_epi16(_mm_subs_epu16(letter, _mm_set1_epi16(25)), zero);
    const __m128i isDigit = _mm_cmpeq_epi16(_mm_subs_epu16(digit, _mm_set1_epi16(9)), zero);
    return ~unsigned(_mm_movemask_epi8(_mm_or_si128(isLetter, isDigit))) & 0xffffu;
}
#endif

// Whether the text stands bare: not empty, and ASCII letters and digits alone.
bool isBare(QStringView text) {
    const auto* u = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    if (n == 0 || !isAsciiAlnum(u[0])) // where most quoted texts tell
        return false;
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8)
        if (notAlnumMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i))))
            return false;
    if (i < n && n >= 8) // the rest as the last eight
        return notAlnumMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + n - 8))) == 0;
#endif
    for (; i < n; ++i)
        if (!isAsciiAlnum(u[i]))
            return false;
    return true;
}

// Letters and digits of ASCII stand bare; anything else is quoted, so that spaces, punctuation
// and empty strings stay visible, with quotes, backslashes and the line-end characters escaped.
char* writeQuoted(QStringView text, char* p) {
    if (isBare(text))
        return writeUtf8(text, p);
    *p++ = '"';
    p = writeEscapedUtf8(text, p);
    *p++ = '"';
    return p;
}

// "2027-03-28 09:30:00 +0000", quoted as a string holding spaces is.
constexpr std::string_view kZone = " +0000\"";
constexpr qsizetype kDateSize = 1 + kIsoDateLength + qsizetype(kZone.size()) - 1;

constexpr auto kTwoDigits = [] {
    std::array<char, 200> digits{};
    for (int i = 0; i < 100; ++i) {
        digits[std::size_t(2 * i)] = char('0' + i / 10);
        digits[std::size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return digits;
}();

// The dates of a list one after another: most fall on the day of the one before, whose
// "YYYY-MM-DD " is then copied and the time of day alone worked out.
class DateWriter {
public:
    // The kDateSize bytes of the date at p, and their end; null for a date of no year of four
    // digits.
    char* write(double unixSeconds, char* p) {
        if (!(std::abs(unixSeconds) < 1e15)) // also NaN
            return nullptr;
        // The whole second it falls in, towards the past (std::floor is a call without SSE4.1).
        auto whole = static_cast<std::int64_t>(unixSeconds);
        whole -= static_cast<double>(whole) > unixSeconds;
        if (whole < m_dayStart || whole - m_dayStart >= 86400) {
            const std::optional<CivilTime> t = m_calendar.civilTime(unixSeconds);
            if (!t || t->year < kFirstListYear || t->year > kLastListYear)
                return nullptr;
            char iso[kIsoDateLength];
            writeIsoDate(*t, iso);
            m_day[0] = '"';
            std::memcpy(m_day.data() + 1, iso, 10); // YYYY-MM-DD
            m_day[11] = ' ';
            m_dayStart = whole - std::int64_t(t->hour * 3600 + t->minute * 60 + t->second);
        }
        const auto second = unsigned(whole - m_dayStart);
        std::memcpy(p, m_day.data(), m_day.size());
        twoDigits(second / 3600, p + 12);
        p[14] = ':';
        twoDigits(second / 60 % 60, p + 15);
        p[17] = ':';
        twoDigits(second % 60, p + 18);
        std::memcpy(p + 20, kZone.data(), kZone.size());
        return p + kDateSize;
    }

private:
    static void twoDigits(unsigned value, char* out) {
        std::memcpy(out, kTwoDigits.data() + 2 * value, 2);
    }

    std::int64_t m_dayStart = std::numeric_limits<std::int64_t>::max(); // none yet
    std::array<char, 12> m_day{};
    CivilCalendar m_calendar;
};

// n spaces, eight at a time, the last eight maybe beyond n (room for n + 8).
char* writeSpaces(char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; i += 8)
        std::memcpy(p + i, "        ", 8);
    return p + n;
}

// What follows an element of a list: a comma unless it is the last, and the line's end.
char* writeElementEnd(char* p, bool last) {
    p[0] = last ? '\n' : ',';
    p[1] = '\n';
    return p + (last ? 1 : 2);
}

// Everything a description is made of, written into one UTF-8 text, the dates through one
// calendar: a list's description costs about what its text does.
class Describer {
public:
    explicit Describer(Utf8Buffer& out) : m_out(out) {}

    // The kinds of a list's records inline; the others, rare, out of the way.
    void value(const Value& value, int level) {
        const Value::Storage& v = value.storage();
        switch (v.index()) {
        case Value::kString: // the most of any list
            quoted(std::get<QString>(v));
            return;
        case Value::kDate:
            date(std::get<Date>(v));
            return;
        case Value::kArray:
            array(std::get<Array>(v), level);
            return;
        default:
            other(value, level);
        }
    }

    void array(const Array& items, int level) {
        if (items.empty()) {
            m_out.ascii("()");
            return;
        }
        const qsizetype indent = qsizetype(level + 1) * 4;
        if (const qsizetype bound = flatBound(items, indent); bound > 0) {
            m_out.commit(writeFlat(items, indent, m_out.room(bound)));
            return;
        }
        m_out.ascii("(\n");
        for (std::size_t i = 0; i < items.size(); ++i) {
            prefetch(items, i);
            m_out.commit(writeSpaces(m_out.room(indent + 8), indent));
            value(items[i], level + 1);
            m_out.commit(writeElementEnd(m_out.room(2), i + 1 == items.size()));
        }
        m_out.spaces(indent - 4);
        m_out.ascii(")");
    }

private:
    // A list of texts and dates alone, a record, is written with one look for room: the most
    // bytes it takes, or 0 for a list that holds other values.
    static qsizetype flatBound(const Array& items, qsizetype indent) {
        qsizetype bound = 2 + indent + 8 + 1; // "(\n" and the closing line
        for (const Value& item : items) {
            const Value::Storage& v = item.storage();
            if (const QString* text = std::get_if<QString>(&v))
                bound += maxQuotedSize(text->size());
            else if (const Date* date = std::get_if<Date>(&v); date && isNear(*date))
                bound += kNearDateBound;
            else
                return 0;
            bound += indent + 8 + 2;
        }
        return bound;
    }

    char* writeFlat(const Array& items, qsizetype indent, char* p) {
        *p++ = '(';
        *p++ = '\n';
        for (std::size_t i = 0; i < items.size(); ++i) {
            p = writeSpaces(p, indent);
            const Value::Storage& v = items[i].storage();
            if (const QString* text = std::get_if<QString>(&v))
                p = writeQuoted(*text, p);
            else
                p = writeNearDate(std::get<Date>(v), p);
            p = writeElementEnd(p, i + 1 == items.size());
        }
        p = writeSpaces(p, indent - 4);
        *p++ = ')';
        return p;
    }

    // No date, or one of less than 1e15 seconds from 1970: at most kNearDateBound bytes. A date
    // of no year of four digits is written as its seconds (bare as a text of digits is, quoted
    // with its minus sign); one further away (or infinite) has as many digits as a real.
    static bool isNear(const Date& date) { return !(std::abs(date.unixSeconds()) >= 1e15); }
    static constexpr qsizetype kNearDateBound = 64;
    char* writeNearDate(const Date& date, char* p) {
        if (!date.isValid()) {
            std::memcpy(p, "\"(null)\"", 8);
            return p + 8;
        }
        if (char* end = m_dates.write(date.unixSeconds(), p))
            return end;
        return writeQuoted(QString::number(date.unixSeconds(), 'f', 0), p);
    }

    // The elements of a list's records lie apart in memory, each text on its own: asked for two
    // records ahead (the record's elements) and one ahead (its texts), they are at hand when
    // described.
    static constexpr std::size_t kValuesPerLine = std::max<std::size_t>(64 / sizeof(Value), 1);
    static void prefetch(const Array& items, std::size_t i) {
        if (i + 4 < items.size())
            if (const Array* ahead = std::get_if<Array>(&items[i + 4].storage()))
                for (std::size_t k = 0; k < ahead->size(); k += kValuesPerLine)
                    __builtin_prefetch(ahead->data() + k);
        if (i + 2 < items.size())
            if (const Array* next = std::get_if<Array>(&items[i + 2].storage()))
                for (const Value& element : *next)
                    if (const QString* text = std::get_if<QString>(&element.storage())) {
                        __builtin_prefetch(text->constData());
                        if (text->size() > 24) // to the line after the first
                            __builtin_prefetch(text->constData() + 32);
                    }
    }

    [[gnu::noinline]] void other(const Value& value, int level) {
        const Value::Storage& v = value.storage();
        switch (v.index()) {
        case Value::kDictionary:
            dictionary(std::get<Dictionary>(v), level);
            return;
        case Value::kBool:
            m_out.ascii(std::get<bool>(v) ? "1" : "0");
            return;
        case Value::kInteger:
            m_out.ascii(QString::number(std::get<std::int64_t>(v)).toStdString());
            return;
        case Value::kReal:
            m_out.ascii(QString::number(std::get<double>(v), 'g', 17).toStdString());
            return;
        case Value::kData:
            data(std::get<QByteArray>(v));
            return;
        default:
            m_out.ascii("(null)");
        }
    }

    void quoted(QStringView text) {
        m_out.commit(writeQuoted(text, m_out.room(maxQuotedSize(text.size()))));
    }

    void date(const Date& date) {
        if (isNear(date))
            m_out.commit(writeNearDate(date, m_out.room(kNearDateBound)));
        else
            quoted(QString::number(date.unixSeconds(), 'f', 0));
    }

    void data(const QByteArray& bytes) {
        m_out.ascii("<");
        const QByteArray hex = bytes.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 8) {
            if (i > 0)
                m_out.ascii(" ");
            m_out.ascii(std::string_view(hex.constData() + i,
                                         std::size_t(std::min<qsizetype>(8, hex.size() - i))));
        }
        m_out.ascii(">");
    }

    void dictionary(const Dictionary& entries, int level) {
        if (entries.empty()) {
            m_out.ascii("{}");
            return;
        }
        m_out.ascii("{\n");
        for (const auto& [key, item] : entries) {
            m_out.spaces(qsizetype(level + 1) * 4);
            quoted(key);
            m_out.ascii(" = ");
            value(item, level + 1);
            m_out.ascii(";\n");
        }
        m_out.spaces(qsizetype(level) * 4);
        m_out.ascii("}");
    }

    Utf8Buffer& m_out;
    DateWriter m_dates;
};

} // namespace

void describeInto(Utf8Buffer& out, const Value& value) {
    Describer(out).value(value, 0);
}

void describeInto(Utf8Buffer& out, const Array& array) {
    Describer(out).array(array, 0);
}

QString describe(const Value& value) {
    Utf8Buffer out;
    describeInto(out, value);
    return QString::fromUtf8(out.data(), out.size());
}

QString describe(const Array& array) {
    Utf8Buffer out;
    describeInto(out, array);
    return QString::fromUtf8(out.data(), out.size());
}

} // namespace plat
