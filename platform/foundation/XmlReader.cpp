#include "platform/foundation/XmlReader.h"

#include "platform/foundation/CivilTime.h"
#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/XmlListFormat.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

// Character references and line ends are read here, with the checks pugixml does not make; CDATA
// sections are kept apart from the text around them. White space that is an element's whole
// text is kept (a string of spaces is a string); the white space between elements, half the
// nodes of a list file and much of its memory, is not.
constexpr unsigned kParseOptions =
    pugi::parse_cdata | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
// Where a comment, a CDATA section or a processing instruction may stand inside a text, the
// white space beside it is part of the text too, and every piece of white space is kept.
constexpr unsigned kParseOptionsKeepingAllSpace =
    pugi::parse_cdata | pugi::parse_ws_pcdata | pugi::parse_embed_pcdata;

// Whether a comment, a CDATA section or a processing instruction may follow the declaration:
// every '!' and '?' of the bytes found by memchr, at memory speed, and the one before it looked
// at. The files the application writes hold none.
bool mayHoldMixedText(const QByteArray& bytes) {
    const char* const data = bytes.constData();
    const char* const end = data + bytes.size();
    const char* from = data;
    if (bytes.startsWith("<?xml") || bytes.startsWith("\xEF\xBB\xBF<?xml")) {
        const qsizetype close = bytes.indexOf("?>");
        if (close < 0)
            return false; // pugixml refuses it
        from = data + close + 2;
    }
    for (const char* p = from; (p = static_cast<const char*>(std::memchr(p, '!', end - p))); ++p)
        if (p > data && p[-1] == '<' && p + 1 < end && (p[1] == '-' || p[1] == '['))
            return true;
    for (const char* p = from; (p = static_cast<const char*>(std::memchr(p, '?', end - p))); ++p)
        if (p > from && p[-1] == '<')
            return true;
    return false;
}

// Whether markup other than elements stands in the text: a comment, CDATA, a doctype, a
// declaration or a processing instruction.
bool holdsMarkup(std::string_view text) {
    for (const char mark : {'!', '?'})
        for (std::size_t at = text.find(mark); at != std::string_view::npos;
             at = text.find(mark, at + 1))
            if (at > 0 && text[at - 1] == '<')
                return true;
    return false;
}

enum class Kind { Plist, Array, Dict, Key, String, Date, Data, Integer, Real, True, False, Other };

// Whether the element's name is the one given; read up to the first byte that differs, so that
// no name is measured first.
bool named(const char* name, std::string_view expected) {
    for (const char c : expected)
        if (*name++ != c)
            return false;
    return *name == '\0';
}

Kind kindOf(const char* name) {
    switch (name[0]) {
    case 'a':
        return named(name, "array") ? Kind::Array : Kind::Other;
    case 'd':
        return named(name, "dict")   ? Kind::Dict
               : named(name, "date") ? Kind::Date
               : named(name, "data") ? Kind::Data
                                     : Kind::Other;
    case 'f':
        return named(name, "false") ? Kind::False : Kind::Other;
    case 'i':
        return named(name, "integer") ? Kind::Integer : Kind::Other;
    case 'k':
        return named(name, "key") ? Kind::Key : Kind::Other;
    case 'p':
        return named(name, "plist") ? Kind::Plist : Kind::Other;
    case 'r':
        return named(name, "real") ? Kind::Real : Kind::Other;
    case 's':
        return named(name, "string") ? Kind::String : Kind::Other;
    case 't':
        return named(name, "true") ? Kind::True : Kind::Other;
    default:
        return Kind::Other;
    }
}

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool allSpace(std::string_view text) {
    for (char c : text)
        if (!isXmlSpace(c))
            return false;
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isXmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isXmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The text of UTF-8 bytes; none when they are not UTF-8 (a file in another encoding than it
// says), which would come back as U+FFFD and be written so at the list's next rewrite.
std::optional<QString> utf8Text(std::string_view bytes) {
    QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (text.contains(QChar::ReplacementCharacter) &&
        text.toUtf8() != QByteArrayView(bytes.data(), qsizetype(bytes.size())))
        return std::nullopt;
    return text;
}

// What one pass over a text in the parsed buffer tells: its length, whether it holds a
// reference or a carriage return (and so must be read before it is used), and whether it is
// ASCII alone. Sixteen bytes at a time while they lie before the buffer's end; the rest, and
// texts outside the buffer, byte by byte.
struct TextScan {
    std::size_t size = 0;
    bool needsReading = false;
    bool ascii = true;
};

TextScan scanText(const char* text, const char* bufferBegin, const char* bufferEnd) {
    const char* p = text;
    unsigned marks = 0, high = 0;
#if defined(__SSE2__)
    if (std::less_equal<>()(bufferBegin, text) && std::less<>()(text, bufferEnd)) {
        const __m128i ampersand = _mm_set1_epi8('&'), carriageReturn = _mm_set1_epi8('\r');
        for (; bufferEnd - p >= 16; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned marked = unsigned(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(v, ampersand), _mm_cmpeq_epi8(v, carriageReturn))));
            const unsigned highBit = unsigned(_mm_movemask_epi8(v));
            const unsigned ends =
                unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
            if (ends) { // the text ends in these bytes: those after its end do not count
                const unsigned size = unsigned(__builtin_ctz(ends)), before = (1u << size) - 1;
                marks |= marked & before;
                high |= highBit & before;
                return {std::size_t(p - text) + size, marks != 0, high == 0};
            }
            marks |= marked;
            high |= highBit;
        }
    }
#else
    (void)bufferBegin;
    (void)bufferEnd;
#endif
    for (; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        marks |= c == '&' || c == '\r';
        high |= c & 0x80;
    }
    return {std::size_t(p - text), marks != 0, high == 0};
}

// The character an entity or character reference names ("amp", "#38", "#x26"); none for one
// XML does not define or a character it cannot hold.
std::optional<char32_t> referenced(std::string_view name) {
    if (name == "amp")
        return U'&';
    if (name == "lt")
        return U'<';
    if (name == "gt")
        return U'>';
    if (name == "quot")
        return U'"';
    if (name == "apos")
        return U'\'';
    if (name.size() < 2 || name[0] != '#')
        return std::nullopt;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !isXmlChar(code))
        return std::nullopt;
    return char32_t(code);
}

// Appends character data: line ends as line feeds, and in parsed text (not CDATA) the
// references read. False for a reference that names nothing, or a bare ampersand.
bool appendCharacterData(std::string& out, std::string_view raw, bool parsed) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
        } else if (c == '&' && parsed) {
            const std::size_t semicolon = raw.find(';', i + 1);
            if (semicolon == std::string_view::npos)
                return false;
            const std::optional<char32_t> ch = referenced(raw.substr(i + 1, semicolon - i - 1));
            if (!ch)
                return false;
            appendUtf8(out, *ch);
            i = semicolon;
        } else {
            out += c;
        }
    }
    return true;
}

std::optional<std::int64_t> integerOf(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (negative) {
        if (magnitude > std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1)
            return std::nullopt;
        return std::int64_t(0 - magnitude);
    }
    // Up to 2^64 - 1, as libplist reads and writes an unsigned 64-bit number: the value keeps
    // the 64 bits, so that it is written back as it was read.
    return static_cast<std::int64_t>(magnitude);
}

std::optional<double> realOf(std::string_view text) {
    text = trimmed(text);
    // from_chars takes "inf", "infinity" and "nan" in any case, and a minus sign, not a plus.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) // too small or too large for a double: 0 or inf
        return std::strtod(std::string(text).c_str(), nullptr);
    if (error != std::errc())
        return std::nullopt;
    return value;
}

// Base64 with white space anywhere; the padding may be left out.
std::optional<QByteArray> dataOf(std::string_view text) {
    QByteArray out;
    out.reserve(qsizetype(text.size() / 4 * 3 + 3));
    std::uint32_t bits = 0;
    int count = 0; // sextets held in bits
    bool padded = false;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (isXmlSpace(c))
            continue;
        else if (c == '=') {
            padded = true;
            continue;
        } else
            return std::nullopt;
        if (padded)
            return std::nullopt; // text after the padding
        bits = bits << 6 | std::uint32_t(v);
        if (++count == 4) {
            out += char(bits >> 16);
            out += char(bits >> 8);
            out += char(bits);
            bits = 0;
            count = 0;
        }
    }
    if (count == 1)
        return std::nullopt; // six bits make no byte
    if (count == 2)
        out += char(bits >> 4);
    else if (count == 3) {
        out += char(bits >> 10);
        out += char(bits >> 2);
    }
    return out;
}

// One document, or a list read piece by piece, turned into a value by a walk with a stack of
// its own.
class Converter {
public:
    // The bytes pugixml parsed, in which the texts of its nodes stand.
    void setBuffer(const char* begin, const char* end) {
        m_bufferBegin = begin;
        m_bufferEnd = end;
    }

    std::optional<Value> convert(const pugi::xml_document& document) {
        pugi::xml_node root;
        for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
            if (node.type() != pugi::node_element)
                continue;
            if (root)
                return std::nullopt; // two documents in one
            root = node;
        }
        if (!root)
            return std::nullopt;
        if (kindOf(root.name()) == Kind::Plist) {
            pugi::xml_node only;
            if (!allSpace(root.value()))
                return std::nullopt;
            for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
                if (!spaceOrElement(node))
                    return std::nullopt;
                if (node.type() != pugi::node_element)
                    continue;
                if (only)
                    return std::nullopt; // a property list holds one value
                only = node;
            }
            if (!only)
                return std::nullopt;
            root = only;
        }
        if (!begin(root, 0) || !walk(true))
            return std::nullopt;
        return std::move(m_scalar);
    }

    // A list whose items are read from the nodes of one parsed piece after another.
    void openList() { m_open.push_back(Open{false, 0, {}, {}, {}, {}}); }
    // The items from the node given and its following siblings; false when one is no item.
    bool readItems(pugi::xml_node first) {
        m_open.front().next = first;
        return walk(false);
    }
    Array takeList() { return std::move(m_open.front().array); }

private:
    struct Open {
        bool isDictionary;
        int depth;
        pugi::xml_node next; // the child to read next
        Array array;
        Dictionary dictionary;
        std::optional<QString> key; // read, its value not yet
    };

    static bool spaceOrElement(pugi::xml_node node) {
        return node.type() == pugi::node_element ||
               (node.type() == pugi::node_pcdata && allSpace(node.value()));
    }

    struct Text {
        std::string_view bytes;
        bool ascii; // then every byte is the character it stands for
    };

    // The element's text: its character data and CDATA sections in order. A view of the bytes
    // themselves when they need no reading, else of m_text; none when an element stands in it or
    // a reference names nothing.
    std::optional<Text> text(pugi::xml_node element) {
        const char* const embedded = element.value();
        const pugi::xml_node first = element.first_child();
        const TextScan scan = scanText(embedded, m_bufferBegin, m_bufferEnd);
        if (!first && !scan.needsReading)
            return Text{std::string_view(embedded, scan.size), scan.ascii};
        m_text.clear();
        if (!appendCharacterData(m_text, std::string_view(embedded, scan.size), true))
            return std::nullopt;
        for (pugi::xml_node node = first; node; node = node.next_sibling()) {
            if (node.type() != pugi::node_pcdata && node.type() != pugi::node_cdata)
                return std::nullopt;
            if (!appendCharacterData(m_text, node.value(), node.type() == pugi::node_pcdata))
                return std::nullopt;
        }
        return Text{std::string_view(m_text), false};
    }

    static std::optional<QString> string(const Text& text) {
        if (text.ascii)
            return QString::fromLatin1(text.bytes.data(), qsizetype(text.bytes.size()));
        return utf8Text(text.bytes);
    }

    // Starts the value of an element: a container is opened, a scalar put in its place.
    bool begin(pugi::xml_node element, int depth) {
        if (depth > kMaxPropertyListDepth)
            return false;
        const Kind kind = kindOf(element.name());
        if (kind == Kind::Array || kind == Kind::Dict) {
            if (!allSpace(element.value()))
                return false;
            // Its items counted first: a list of 100,000 records, and each record, is then made
            // in one piece rather than grown (and moved) several times.
            std::size_t items = 0;
            for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling())
                items += node.type() == pugi::node_element;
            Open open{kind == Kind::Dict, depth, element.first_child(), {}, {}, {}};
            if (open.isDictionary)
                open.dictionary.reserve(items / 2);
            else
                open.array.reserve(items);
            m_open.push_back(std::move(open));
            return true;
        }
        const std::optional<Text> content = text(element);
        if (!content)
            return false;
        const std::string_view t = content->bytes;
        switch (kind) {
        case Kind::String: {
            std::optional<QString> read = string(*content);
            if (!read)
                return false;
            put(std::move(*read));
            return true;
        }
        case Kind::Date: {
            const std::optional<double> seconds = m_dates.read(t.data(), t.data() + t.size());
            if (!seconds)
                return false;
            put(Date::fromUnixSeconds(*seconds));
            return true;
        }
        case Kind::Integer: {
            const std::optional<std::int64_t> integer = integerOf(t);
            if (!integer)
                return false;
            put(*integer);
            return true;
        }
        case Kind::Real: {
            const std::optional<double> real = realOf(t);
            if (!real)
                return false;
            put(*real);
            return true;
        }
        case Kind::Data: {
            std::optional<QByteArray> bytes = dataOf(t);
            if (!bytes)
                return false;
            put(std::move(*bytes));
            return true;
        }
        case Kind::True:
        case Kind::False:
            if (!allSpace(t))
                return false;
            put(kind == Kind::True);
            return true;
        default:
            return false; // a key outside a dictionary, a plist inside one, or no such element
        }
    }

    // Gives the value just read to the container it stands in, made in its place there; a
    // document that is a single value keeps it in m_scalar.
    template <class T> void put(T&& value) {
        if (m_open.empty()) {
            m_scalar = Value(std::forward<T>(value));
            return;
        }
        Open& into = m_open.back();
        if (into.isDictionary) {
            into.dictionary.emplace_back(std::move(*into.key), Value(std::forward<T>(value)));
            into.key.reset();
        } else {
            into.array.emplace_back(std::forward<T>(value));
        }
    }

    // Reads on until every container is closed, or (not closeAll) until the list at the bottom
    // of the stack has no more nodes; false at the first node that is no part of a value.
    bool walk(bool closeAll) {
        while (!m_open.empty()) {
            Open& top = m_open.back();
            const pugi::xml_node node = top.next;
            if (!node) {
                if (!closeAll && m_open.size() == 1)
                    return true;
                if (top.key)
                    return false; // a key without a value
                if (top.isDictionary)
                    keepLastOfRepeatedKeys(top.dictionary);
                Open done = std::move(top);
                m_open.pop_back();
                if (done.isDictionary)
                    put(std::move(done.dictionary));
                else
                    put(std::move(done.array));
                continue;
            }
            top.next = node.next_sibling();
            if (node.type() != pugi::node_element) {
                if (!spaceOrElement(node))
                    return false; // text in a list or a dictionary
                continue;
            }
            if (top.isDictionary && !top.key) {
                if (kindOf(node.name()) != Kind::Key)
                    return false;
                const std::optional<Text> key = text(node);
                if (!key)
                    return false;
                top.key = string(*key);
                if (!top.key)
                    return false;
                continue;
            }
            if (!begin(node, top.depth + 1)) // may open a container: top is not used after it
                return false;
        }
        return true;
    }

    const char* m_bufferBegin = nullptr;
    const char* m_bufferEnd = nullptr;
    std::vector<Open> m_open;
    IsoDateReader m_dates;
    Value m_scalar;
    std::string m_text;
};

// A list in the form the printer writes, its items parsed a piece of about pieceBytes at a
// time into one small document whose memory is used again, rather than all at once into nodes
// of nearly twice the file's size: what pugixml builds then stays in the processor's cache.
// None where the bytes are not of that form, or a piece is not read whole; the document is then
// read at once, which decides. So pieces are taken only where they read as the whole would:
// the header and trailer the printer writes around the list, and between them elements and
// text alone, no NUL byte (which would end a piece early), no byte order mark at a piece's start
// (which pugixml would skip), no comment, CDATA, processing instruction or declaration. Each piece
// ends before an item's line ("\n\t<"); should that line stand deeper in a file someone else
// indented, the piece is not whole and the file is read at once.
std::optional<Value> readListInPieces(const QByteArray& bytes, std::size_t pieceBytes) {
    constexpr std::string_view kListOpen = "<array>\n", kListClose = "</array>\n";
    const std::string_view all(bytes.constData(), std::size_t(bytes.size()));
    const std::size_t head = kXmlListHeader.size() + kListOpen.size();
    const std::size_t tail = kListClose.size() + kXmlListTrailer.size();
    if (all.size() < head + tail || !all.starts_with(kXmlListHeader) ||
        all.substr(kXmlListHeader.size(), kListOpen.size()) != kListOpen ||
        all.substr(all.size() - tail, kListClose.size()) != kListClose ||
        !all.ends_with(kXmlListTrailer))
        return std::nullopt;
    const std::string_view items = all.substr(head, all.size() - head - tail);
    // pugixml reads a piece but its last byte, which must then be white space between items.
    if (!items.empty() && items.back() != '\n')
        return std::nullopt;

    pugi::xml_document document;
    std::vector<char> piece;
    Converter converter;
    converter.openList();
    for (std::size_t at = 0; at < items.size();) {
        // The piece ends where the first item's line after pieceBytes begins.
        std::size_t stop = items.size();
        for (std::size_t line = items.find("\n\t<", at + pieceBytes);
             line != std::string_view::npos && line + 3 < items.size();
             line = items.find("\n\t<", line + 3))
            if (items[line + 3] != '/') {
                stop = line + 1;
                break;
            }
        const std::string_view text = items.substr(at, stop - at);
        if (text.find('\0') != std::string_view::npos || text.starts_with("\xEF\xBB\xBF") ||
            holdsMarkup(text))
            return std::nullopt;
        piece.assign(text.begin(), text.end());
        if (!document.load_buffer_inplace(piece.data(), piece.size(),
                                          kParseOptions | pugi::parse_fragment,
                                          pugi::encoding_utf8))
            return std::nullopt;
        converter.setBuffer(piece.data(), piece.data() + piece.size());
        if (!converter.readItems(document.first_child()))
            return std::nullopt;
        at = stop;
    }
    return Value(converter.takeList());
}

} // namespace

std::optional<Value> XmlReader::read(QByteArray bytes, std::size_t pieceBytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    if (pieceBytes > 0)
        if (std::optional<Value> list = readListInPieces(bytes, pieceBytes))
            return list;
    pugi::xml_document document;
    const unsigned options = mayHoldMixedText(bytes) ? kParseOptionsKeepingAllSpace : kParseOptions;
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(
        bytes.data(), std::size_t(bytes.size()), options, pugi::encoding_utf8);
    if (!parsed)
        return std::nullopt;
    Converter converter;
    converter.setBuffer(bytes.constData(), bytes.constData() + bytes.size());
    return converter.convert(document);
}

} // namespace plat
