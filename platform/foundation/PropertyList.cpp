#include "platform/foundation/PropertyList.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

#include <QFile>

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace plat {
namespace {

// libplist counts dates from 2001-01-01T00:00:00Z.
constexpr double kEpochOffset = 978307200.0;

// Nesting deeper than this is no list the application wrote; refusing it keeps the
// conversion's recursion bounded whatever a file holds.
constexpr int kMaxDepth = 256;

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, PlistFree>;

// ---- dates as ISO 8601 text, for the instants libplist's 32-bit interface cannot carry ----

std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// Dates are written and read in the years 1 to 9999, the years ISO 8601 writes in four digits
// and every reader of the format takes; libplist itself misreads other years.
constexpr std::int64_t kFirstYear = 1, kLastYear = 9999;

std::optional<QByteArray> isoText(double unixSeconds) {
    if (!(std::abs(unixSeconds) < 1e15))
        return std::nullopt;
    const auto whole = static_cast<std::int64_t>(std::floor(unixSeconds));
    std::int64_t days = whole / 86400;
    std::int64_t rest = whole % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(days, year, month, day);
    if (year < kFirstYear || year > kLastYear)
        return std::nullopt;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(year), month, day, static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest % 3600 / 60), static_cast<long long>(rest % 60));
    return QByteArray(buffer);
}

// "YYYY-MM-DDTHH:MM:SS[.fff]Z" (the year in one to four digits, as libplist writes it):
// whole seconds; a fraction is dropped. None outside the years written.
std::optional<double> parseIsoText(const QByteArray& text) {
    const QByteArray t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && t[i] == '-') {
        negative = true;
        ++i;
    }
    auto number = [&](int minDigits, int maxDigits, std::int64_t& out) {
        int digits = 0;
        out = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && digits < maxDigits) {
            out = out * 10 + (t[i] - '0');
            ++i;
            ++digits;
        }
        return digits >= minDigits;
    };
    auto expect = [&](char c) {
        if (i < t.size() && t[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    std::int64_t year, month, day, hour, minute, second;
    if (!number(1, 4, year) || !expect('-') || !number(2, 2, month) || !expect('-') ||
        !number(2, 2, day) || !expect('T') || !number(2, 2, hour) || !expect(':') ||
        !number(2, 2, minute) || !expect(':') || !number(2, 2, second))
        return std::nullopt;
    if (expect('.')) {
        std::int64_t ignored;
        if (!number(1, 18, ignored))
            return std::nullopt;
    }
    if (!expect('Z') || i != t.size())
        return std::nullopt;
    if (negative || year < kFirstYear || year > kLastYear)
        return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 ||
        day > kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0) || hour > 23 || minute > 59 ||
        second > 60)
        return std::nullopt;
    const std::int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return static_cast<double>(days) * 86400.0 +
           static_cast<double>(hour * 3600 + minute * 60 + second);
}

// libplist takes any text in a date element for some instant, never for an error: "yesterday"
// or an empty element for 1970-01-01, "10000-01-01T00:00:00Z" for the year 999, a time-zone
// offset it drops. So an XML file is read only when every date element holds a date text read
// here too; a file with another is no list, rather than a list with a wrong send time in it.
bool xmlDateTextsReadable(const QByteArray& bytes) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = bytes.indexOf("<date", from);
        if (open < 0)
            return true;
        const qsizetype afterName = open + 5;
        from = afterName;
        if (afterName >= bytes.size())
            return false;
        const char next = bytes[afterName];
        if (next != '>' && next != '/' && next != ' ' && next != '\t' && next != '\n' &&
            next != '\r')
            continue; // another element whose name begins so
        const qsizetype tagEnd = bytes.indexOf('>', afterName);
        if (tagEnd < 0 || bytes[tagEnd - 1] == '/')
            return false; // cut short, or an empty date
        const qsizetype textEnd = bytes.indexOf('<', tagEnd + 1);
        if (textEnd < 0 || !parseIsoText(bytes.mid(tagEnd + 1, textEnd - tagEnd - 1)))
            return false;
        from = textEnd;
    }
}

// libplist's parsers and its freeing of a tree recurse once per level, and its binary parser
// copies a shared object at every reference to it: a file nested some ten thousand levels deep
// overflows the stack, and a binary file of a few dozen bytes whose arrays each name the next
// one twice unfolds into billions of nodes. Such bytes are refused before libplist sees them.
constexpr std::uint32_t kMaxUnfoldedNodes = std::uint32_t(1) << 20;

// XML: elements nested no deeper than a list we would read (the <plist> element around it).
// Comments, CDATA sections, declarations and processing instructions hold no elements.
bool xmlNestingBounded(const QByteArray& bytes) {
    int depth = 0;
    qsizetype i = 0;
    while ((i = bytes.indexOf('<', i)) >= 0) {
        auto skipPast = [&](const char* end) {
            const qsizetype at = bytes.indexOf(end, i);
            i = at < 0 ? bytes.size() : at + qsizetype(std::strlen(end));
        };
        const QByteArrayView rest = QByteArrayView(bytes).sliced(i);
        if (rest.startsWith("<!--")) {
            skipPast("-->");
        } else if (rest.startsWith("<![CDATA[")) {
            skipPast("]]>");
        } else if (rest.startsWith("<!") || rest.startsWith("<?")) {
            skipPast(">");
        } else if (rest.startsWith("</")) {
            --depth;
            skipPast(">");
        } else {
            const qsizetype end = bytes.indexOf('>', i);
            if (end < 0)
                return true; // cut short: libplist refuses it
            if (bytes[end - 1] != '/' && ++depth > kMaxDepth + 2)
                return false;
            i = end + 1;
        }
    }
    return true;
}

// Binary: the object graph from the top object, as libplist unfolds it, no deeper than a list we
// would read and of a bounded number of nodes. A reference cycle, and tables that do not hold
// together, are refused too (libplist refuses them as well).
bool binaryShapeBounded(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::uint64_t size = std::uint64_t(bytes.size());
    auto number = [&](std::uint64_t at, unsigned width, std::uint64_t& out) {
        if (width == 0 || width > 8 || at > size || width > size - at)
            return false;
        out = 0;
        for (unsigned k = 0; k < width; ++k)
            out = out << 8 | data[at + k];
        return true;
    };
    if (size < 8 + 32)
        return true; // too short to be read at all
    const std::uint64_t trailer = size - 32;
    const unsigned offsetWidth = data[trailer + 6], refWidth = data[trailer + 7];
    std::uint64_t count = 0, top = 0, table = 0;
    if (!number(trailer + 8, 8, count) || !number(trailer + 16, 8, top) ||
        !number(trailer + 24, 8, table) || offsetWidth == 0 || offsetWidth > 8 || refWidth == 0 ||
        refWidth > 8 || count == 0 || count > size || top >= count || table > trailer ||
        count > (trailer - table) / offsetWidth)
        return false;

    // The references an object holds: where they begin and how many there are.
    auto references = [&](std::uint64_t object, std::uint64_t& first, std::uint64_t& n) {
        std::uint64_t at = 0;
        n = 0;
        if (!number(table + object * offsetWidth, offsetWidth, at) || at >= size)
            return false;
        const unsigned marker = data[at] >> 4;
        if (marker != 0xA && marker != 0xB && marker != 0xC && marker != 0xD)
            return true;
        n = data[at] & 0xF;
        first = at + 1;
        if (n == 0xF) {
            if (first >= size || (data[first] >> 4) != 0x1)
                return false;
            const unsigned width = 1u << (data[first] & 0xF);
            if (!number(first + 1, width, n))
                return false;
            first += 1 + width;
        }
        if (marker == 0xD)
            n = n > (std::numeric_limits<std::uint64_t>::max() >> 1) ? n : n * 2;
        return first <= size && n <= (size - first) / refWidth;
    };

    enum : unsigned char { Unseen, Open, Done };
    std::vector<unsigned char> state(count, Unseen);
    std::vector<std::uint32_t> height(count, 0);
    std::vector<std::uint32_t> nodes(count, 0);
    struct Frame {
        std::uint64_t object, first, n, next;
    };
    std::vector<Frame> stack;
    auto open = [&](std::uint64_t object) {
        Frame frame{object, 0, 0, 0};
        if (!references(object, frame.first, frame.n))
            return false;
        state[object] = Open;
        height[object] = 1;
        nodes[object] = 1;
        stack.push_back(frame);
        return true;
    };
    if (!open(top))
        return false;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.n) {
            const std::uint64_t done = frame.object;
            state[done] = Done;
            stack.pop_back();
            if (!stack.empty()) {
                const std::uint64_t parent = stack.back().object;
                height[parent] = std::max(height[parent], height[done] + 1);
                nodes[parent] = std::min(nodes[parent] + nodes[done], kMaxUnfoldedNodes + 1);
            }
            if (height[done] > std::uint32_t(kMaxDepth) + 1 || nodes[done] > kMaxUnfoldedNodes)
                return false;
            continue;
        }
        std::uint64_t child = 0;
        if (!number(frame.first + frame.next * refWidth, refWidth, child) || child >= count)
            return false;
        ++frame.next;
        if (state[child] == Open)
            return false; // a cycle
        if (state[child] == Done) {
            const std::uint64_t parent = frame.object;
            height[parent] = std::max(height[parent], height[child] + 1);
            nodes[parent] = std::min(nodes[parent] + nodes[child], kMaxUnfoldedNodes + 1);
            if (height[parent] > std::uint32_t(kMaxDepth) + 1 || nodes[parent] > kMaxUnfoldedNodes)
                return false;
            continue;
        }
        if (!open(child))
            return false;
    }
    return true;
}

// ---- libplist to Value ----

std::optional<Date> readDate(plist_t node) {
    int32_t sec = 0, usec = 0;
    plist_get_date_val(node, &sec, &usec);
    if (sec != std::numeric_limits<int32_t>::min() && sec != std::numeric_limits<int32_t>::max()) {
        double seconds = kEpochOffset + sec;
        // The fraction comes without a sign; it only means something away from the epoch.
        if (sec > 0)
            seconds += usec / 1e6;
        else if (sec < 0)
            seconds -= usec / 1e6;
        return Date::fromUnixSeconds(seconds);
    }
    // Beyond what fits in 32 bits of seconds: libplist still holds the instant, and writes it.
    Node copy(plist_copy(node));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(copy.get()), &xml, &length);
    if (!xml)
        return std::nullopt;
    const QByteArray text(xml, length);
    plist_to_xml_free(xml);
    const qsizetype open = text.indexOf("<date>");
    const qsizetype close = text.indexOf("</date>");
    if (open < 0 || close < open)
        return std::nullopt;
    const std::optional<double> seconds = parseIsoText(text.mid(open + 6, close - open - 6));
    if (!seconds)
        return std::nullopt;
    return Date::fromUnixSeconds(*seconds);
}

// The key of a dictionary's item, whole. libplist's key getters abort on a key that holds a NUL
// byte, which the UTF-16 text of a binary file can hold, so the key is taken from libplist's own
// XML writing of it, which writes every byte.
std::optional<QString> keyText(plist_t item) {
    plist_t key = plist_dict_item_get_key(item);
    if (!key)
        return std::nullopt;
    // The node itself, not a copy: libplist copies a key only up to its first NUL byte.
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(key, &xml, &length);
    if (!xml)
        return std::nullopt;
    const QByteArray text(xml, length);
    plist_to_xml_free(xml);
    const qsizetype open = text.indexOf("<key>");
    const qsizetype close = text.lastIndexOf("</key>");
    if (open < 0 || close < open + 5)
        return std::nullopt;
    QByteArray raw = text.mid(open + 5, close - open - 5);
    // The writer escapes these three alone; the ampersand last, so "&amp;lt;" stays "&lt;".
    raw.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    return QString::fromUtf8(raw);
}

std::optional<Value> toValue(plist_t node, int depth) {
    if (!node || depth > kMaxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return Value(static_cast<std::int64_t>(u));
    }
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        return Value(static_cast<std::int64_t>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value(d);
    }
    case PLIST_STRING: {
        // Through the pointer and its length: libplist's copying getter aborts on a string that
        // holds a NUL byte, and a file may well hold one.
        uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        if (!s || length > uint64_t(std::numeric_limits<qsizetype>::max()))
            return Value(QString(""));
        return Value(QString::fromUtf8(s, static_cast<qsizetype>(length)));
    }
    case PLIST_DATE: {
        std::optional<Date> date = readDate(node);
        if (!date)
            return std::nullopt;
        return Value(*date);
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        return Value(p ? QByteArray(p, static_cast<qsizetype>(length)) : QByteArray());
    }
    case PLIST_ARRAY: {
        Array array;
        const uint32_t count = plist_array_get_size(node);
        array.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            std::optional<Value> item = toValue(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            array.push_back(std::move(*item));
        }
        return Value(std::move(array));
    }
    case PLIST_DICT: {
        Dictionary dictionary;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it)
            return Value(std::move(dictionary));
        for (;;) {
            plist_t item = nullptr;
            plist_dict_next_item(node, it, nullptr, &item); // no key copy: see keyText
            if (!item)
                break;
            std::optional<QString> name = keyText(item);
            if (!name) {
                std::free(it);
                return std::nullopt;
            }
            std::optional<Value> value = toValue(item, depth + 1);
            if (!value) {
                std::free(it);
                return std::nullopt;
            }
            dictionary.emplace_back(std::move(*name), std::move(*value));
        }
        std::free(it);
        return Value(std::move(dictionary));
    }
    default:
        return std::nullopt;
    }
}

// ---- Value to libplist ----

// What libplist cannot be trusted to write as XML 1.0 (and Python's reader refuses) is
// settled here: characters XML cannot hold become U+FFFD; instants outside libplist's 32-bit
// date interface travel as marked strings that toXml turns into <date> elements afterwards.
struct Encoder {
    std::vector<QByteArray> farDates;
    bool replacedCharacters = false;
    QString failure;

    static bool xmlAllows(char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
               (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    }

    QByteArray utf8(const QString& text) {
        // Nearly every text is held by XML as it is, which its UTF-16 units alone show; only one
        // with a control character, a surrogate, U+FFFE or U+FFFF is looked at by character.
        bool plain = true;
        for (const QChar unit : text) {
            const char16_t u = unit.unicode();
            if (u < 0x20 ? u != 0x9 && u != 0xA && u != 0xD
                         : (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE) {
                plain = false;
                break;
            }
        }
        if (plain)
            return text.toUtf8();
        bool clean = true;
        for (char32_t c : text.toUcs4())
            if (!xmlAllows(c)) {
                clean = false;
                break;
            }
        if (clean)
            return text.toUtf8();
        replacedCharacters = true;
        std::u32string out;
        for (char32_t c : text.toUcs4())
            out.push_back(xmlAllows(c) ? c : U'\uFFFD');
        return QString::fromUcs4(out.data(), static_cast<qsizetype>(out.size())).toUtf8();
    }

    plist_t date(const Date& date) {
        if (!date.isValid()) {
            failure = QStringLiteral("a date that is not a number cannot be written");
            return nullptr;
        }
        const double whole = std::floor(date.unixSeconds()); // fractions are dropped
        // libplist's 32-bit seconds reach from December 1932 to January 2069, years all written.
        const double sinceEpoch = whole - kEpochOffset;
        if (sinceEpoch > std::numeric_limits<int32_t>::min() &&
            sinceEpoch < std::numeric_limits<int32_t>::max())
            return plist_new_date(static_cast<int32_t>(sinceEpoch), 0);
        const std::optional<QByteArray> text = isoText(whole);
        if (!text) {
            failure = QStringLiteral("a date outside the years 1 to 9999 cannot be written");
            return nullptr;
        }
        farDates.push_back(*text);
        const QByteArray marker = "\x01" + QByteArray::number(farDates.size() - 1) + "\x01";
        return plist_new_string(marker.constData());
    }

    plist_t array(const Array& items, int depth) {
        Node out(plist_new_array());
        for (const Value& item : items) {
            plist_t child = node(item, depth + 1);
            if (!child)
                return nullptr;
            plist_array_append_item(static_cast<plist_t>(out.get()), child);
        }
        return static_cast<plist_t>(out.release());
    }

    plist_t node(const Value& value, int depth) {
        if (depth > kMaxDepth) {
            failure = QStringLiteral("a list nested too deeply to be written");
            return nullptr;
        }
        const auto& v = value.storage();
        if (const bool* b = std::get_if<bool>(&v))
            return plist_new_bool(*b ? 1 : 0);
        if (const std::int64_t* i = std::get_if<std::int64_t>(&v))
            return plist_new_uint(static_cast<uint64_t>(*i));
        if (const double* d = std::get_if<double>(&v))
            return plist_new_real(*d);
        if (const QString* s = std::get_if<QString>(&v))
            return plist_new_string(utf8(*s).constData());
        if (const Date* d = std::get_if<Date>(&v))
            return date(*d);
        if (const QByteArray* data = std::get_if<QByteArray>(&v))
            return plist_new_data(data->constData(), static_cast<uint64_t>(data->size()));
        if (const Array* items = std::get_if<Array>(&v))
            return array(*items, depth);
        if (const Dictionary* dictionary = std::get_if<Dictionary>(&v)) {
            Node out(plist_new_dict());
            for (const auto& [key, item] : *dictionary) {
                plist_t child = node(item, depth + 1);
                if (!child)
                    return nullptr;
                plist_dict_set_item(static_cast<plist_t>(out.get()), utf8(key).constData(), child);
            }
            return static_cast<plist_t>(out.release());
        }
        failure = QStringLiteral("an empty value cannot be written");
        return nullptr;
    }
};

// The marks an Encoder left, and carriage returns, which an XML reader would turn into line
// feeds unless they are written as references.
QByteArray finishXml(QByteArray xml, const std::vector<QByteArray>& farDates) {
    if (xml.contains('\r')) // a scan for one byte; the replace searches much slower
        xml.replace("\r", "&#13;");
    for (std::size_t i = 0; i < farDates.size(); ++i) {
        const QByteArray marker =
            "<string>\x01" + QByteArray::number(static_cast<qulonglong>(i)) + "\x01</string>";
        xml.replace(marker, "<date>" + farDates[i] + "</date>");
    }
    return xml;
}

// The XML of the tree that build makes with an encoder; empty, with the reason in the log, when
// it cannot be made.
template <typename Build> QByteArray encodeXml(Build build) {
    Encoder encoder;
    Node node(build(encoder));
    if (!node) {
        logError(QStringLiteral("cannot encode a property list: %1").arg(encoder.failure));
        return QByteArray();
    }
    if (encoder.replacedCharacters)
        logError(QStringLiteral("a property list held characters XML cannot hold; they were "
                                "written as U+FFFD"));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(node.get()), &xml, &length);
    if (!xml) {
        logError(QStringLiteral("cannot encode a property list"));
        return QByteArray();
    }
    QByteArray bytes(xml, static_cast<qsizetype>(length));
    plist_to_xml_free(xml);
    return finishXml(std::move(bytes), encoder.farDates);
}

bool writeXml(const QByteArray& xml, const QString& path) {
    if (xml.isEmpty()) {
        logError(QStringLiteral("cannot write %1: the list cannot be encoded").arg(path));
        return false;
    }
    return FileManager::writeAtomically(path, xml);
}

} // namespace

QByteArray PropertyList::toXml(const Value& root) {
    return encodeXml([&root](Encoder& encoder) { return encoder.node(root, 0); });
}

std::optional<Value> PropertyList::fromData(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    if (plist_is_binary(bytes.constData(), static_cast<uint32_t>(bytes.size()))) {
        if (!binaryShapeBounded(bytes))
            return std::nullopt;
    } else if (!xmlNestingBounded(bytes) || !xmlDateTextsReadable(bytes)) {
        return std::nullopt;
    }
    plist_t raw = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &raw);
    Node root(raw);
    if (!root)
        return std::nullopt;
    return toValue(static_cast<plist_t>(root.get()), 0);
}

std::optional<Value> PropertyList::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    std::optional<Value> value = fromData(bytes);
    if (!value)
        logError(QStringLiteral("cannot read %1: not a property list").arg(path));
    return value;
}

std::optional<Array> PropertyList::readArrayFile(const QString& path) {
    std::optional<Value> value = readFile(path);
    if (!value)
        return std::nullopt;
    if (!value->isArray()) {
        logError(QStringLiteral("cannot read %1 as a list: its root is not an array").arg(path));
        return std::nullopt;
    }
    return std::move(*value).takeArray();
}

bool PropertyList::writeFile(const Value& root, const QString& path) {
    return writeXml(toXml(root), path);
}

bool PropertyList::writeFile(const Array& root, const QString& path) {
    return writeXml(encodeXml([&root](Encoder& encoder) { return encoder.array(root, 0); }), path);
}

} // namespace plat
