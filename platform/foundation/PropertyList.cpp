#include "platform/foundation/PropertyList.h"

#include "platform/foundation/CivilTime.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/XmlPrinter.h"
#include "platform/foundation/XmlReader.h"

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

constexpr int kMaxDepth = kMaxPropertyListDepth;

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, PlistFree>;

std::optional<double> parseIsoText(const QByteArray& text) {
    return parseIsoDate(text.constData(), text.constData() + text.size());
}

// libplist's parser and its freeing of a tree recurse once per level, and its binary parser
// copies a shared object at every reference to it: a file nested some ten thousand levels deep
// overflows the stack, and a binary file of a few dozen bytes whose arrays each name the next
// one twice unfolds into billions of nodes. Such bytes are refused before libplist sees them.
constexpr std::uint32_t kMaxUnfoldedNodes = std::uint32_t(1) << 20;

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
        keepLastOfRepeatedKeys(dictionary); // libplist keeps every one a binary file gives
        return Value(std::move(dictionary));
    }
    default:
        return std::nullopt;
    }
}

// The XML of the value as the printer makes it; empty, with the reason in the log, when it
// cannot be made.
QByteArray logged(XmlPrinter::Result result) {
    if (!result.failure.isEmpty()) {
        logError(QStringLiteral("cannot encode a property list: %1").arg(result.failure));
        return QByteArray();
    }
    if (result.replacedCharacters)
        logError(QStringLiteral("a property list held characters XML cannot hold; they were "
                                "written as U+FFFD"));
    return std::move(result.xml);
}

// The value printed straight into the file's temporary, which is thrown away unless the whole
// value printed and was written.
template <typename Root> bool streamXml(const Root& root, const QString& path) {
    XmlPrinter::Result result;
    const bool written = FileManager::writeAtomically(path, [&](int fd) {
        result = XmlPrinter::print(root, fd);
        return result.writeError ? result.writeError : result.failure.isEmpty() ? 0 : -1;
    });
    if (result.writeError)
        return false; // the file manager said why
    const bool encoded = result.failure.isEmpty();
    (void)logged(std::move(result));
    if (!encoded)
        logError(QStringLiteral("cannot write %1: the list cannot be encoded").arg(path));
    return written;
}

} // namespace

QByteArray PropertyList::toXml(const Value& root) {
    return logged(XmlPrinter::print(root));
}

std::optional<Value> PropertyList::fromData(QByteArray bytes) {
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    if (!plist_is_binary(bytes.constData(), static_cast<uint32_t>(bytes.size())))
        return XmlReader::read(std::move(bytes));
    if (!binaryShapeBounded(bytes))
        return std::nullopt;
    plist_t raw = nullptr;
    plist_from_bin(bytes.constData(), static_cast<uint32_t>(bytes.size()), &raw);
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
    std::optional<Value> value = fromData(file.readAll());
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
    return streamXml(root, path);
}

bool PropertyList::writeFile(const Array& root, const QString& path) {
    return streamXml(root, path);
}

} // namespace plat
