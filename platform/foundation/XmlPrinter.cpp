/*
 * Prints a property-list value as an XML document, into memory or, given a descriptor, out to it
 * in chunks. Each print call makes one printer, lets it walk the value and then has it finish,
 * which adds the trailer, writes out the rest and builds the result. Nested lists are walked with
 * an explicit stack of open containers instead of recursion. All output goes through one buffer,
 * whose space is asked for before bytes are stored. The first failure is kept, ends the walk and
 * is returned in place of the bytes.
 */
#include "platform/foundation/XmlPrinter.h"

#include "platform/foundation/CivilTime.h"
#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/WriteAll.h"
#include "platform/foundation/XmlListFormat.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace plat {
namespace {

// What a streaming printer holds before it writes it out.
constexpr qsizetype kStreamChunk = qsizetype(1) << 20;

// The ASCII characters a string element holds as they are.
constexpr auto kAsciiAsItIs = [] {
    // Characters left false are either escaped by text (the ampersand, the angle brackets, CR) or,
    // like the other control characters, replaced.
    std::array<bool, 128> plain{};
    for (int c = 0x20; c < 0x7F; ++c)
        plain[std::size_t(c)] = c != '&' && c != '<' && c != '>';
    plain[0x7F] = plain['\t'] = plain['\n'] = true;
    return plain;
}();

// Data lines hold 76 characters less 8 for each tab before them, and no more than 8 tabs.
constexpr int kDataLineWidth = 76, kTabWidth = 8, kMaxDataIndent = 8;

// Good for one document: call document once, then finish once, which moves the buffer out.
class Printer {
public:
    // Into a buffer that grows to the document's size, or, with a descriptor, into one of
    // kStreamChunk written to it whenever it fills.
    explicit Printer(int fd = -1) : m_fd(fd) { m_buffer.resize(fd >= 0 ? kStreamChunk : 4096); }

    // The message doubles as the flag, so fail must be given a text that is not empty.
    bool failed() const { return !m_failure.isEmpty(); }

    void fail(const QString& why) {
        if (!failed())
            m_failure = why;
    }

    XmlPrinter::Result finish() {
        // The trailer may itself cause a flush that fails, so the state is asked again after each
        // step. When streaming, a failure can leave part of the document already written to the
        // descriptor.
        if (!failed())
            literal(kXmlListTrailer);
        if (!failed() && m_fd >= 0)
            flush();
        if (failed())
            return {QByteArray(), m_failure, m_replaced, m_writeError};
        if (m_fd >= 0)
            return {QByteArray(), QString(), m_replaced, 0};
        // The buffer is usually larger than the text; without the cut the result would carry
        // unused bytes at its end.
        m_buffer.resize(m_used);
        return {std::move(m_buffer), QString(), m_replaced, 0};
    }

    void literal(std::string_view text) {
        char* p = room(text.size());
        std::memcpy(p, text.data(), text.size());
        m_used += qsizetype(text.size());
    }

    // The value and everything in it, each element on a line of its own at its depth.
    void document(const Value* value, const Array* rootArray) {
        literal(kXmlListHeader);
        // Just one of the two pointers is set by the print calls.
        if (rootArray)
            openArray(*rootArray, 0);
        else
            element(*value, 0);
        // Each turn prints one child of the innermost open container or closes that container. For
        // [[1], 2] the inner array is opened and pushed, 1 is printed, the inner one is closed,
        // and the outer one goes on with 2.
        while (!m_open.empty() && !failed()) {
            Open& top = m_open.back();
            const int depth = top.depth;
            if (top.array) {
                if (top.next == top.array->size()) {
                    close("</array>\n", depth);
                    continue;
                }
                // The index moves on before the child is printed, because a child that is a
                // container is pushed on top and this entry is only resumed after it closes.
                const Value& item = (*top.array)[top.next++];
                element(item, depth + 1); // may grow m_open: top is not used after it
            } else {
                if (top.next == top.dictionary->size()) {
                    close("</dict>\n", depth);
                    continue;
                }
                const auto& [key, item] = (*top.dictionary)[top.next++];
                indent(depth + 1);
                literal("<key>");
                text(key);
                literal("</key>\n");
                element(item, depth + 1);
            }
        }
    }

private:
    // A container whose start tag is printed and whose end tag is still due. The pointers borrow
    // from the value being printed, which must stay unchanged until the walk ends.
    struct Open {
        const Array* array;           // or
        const Dictionary* dictionary; // one of the two
        std::size_t next;
        int depth;
    };

    // Space for n more bytes at the end; the buffer doubles, so a long list grows it a few times.
    // A streaming printer first writes out what the buffer holds.
    char* room(std::size_t n) {
        // Flushing sets m_used to 0 and growing may move the buffer, so a pointer from an earlier
        // call must not be used after this one. The caller advances m_used itself.
        if (m_fd >= 0 && m_used + qsizetype(n) > m_buffer.size())
            flush();
        // One request larger than the chunk still grows a streaming buffer: 1,500,000 bytes asked
        // of an empty buffer of 1,048,576 make it 2,097,152.
        const qsizetype need = m_used + qsizetype(n);
        if (need > m_buffer.size())
            m_buffer.resize(std::max(need, m_buffer.size() * 2));
        return m_buffer.data() + m_used;
    }

    void indent(int depth) {
        char* p = room(std::size_t(depth));
        std::memset(p, '\t', std::size_t(depth));
        m_used += depth;
    }

    void close(std::string_view tag, int depth) {
        m_open.pop_back();
        indent(depth);
        literal(tag);
    }

    void openArray(const Array& items, int depth) {
        indent(depth);
        // An empty array is complete in one tag, so it is not pushed and gets no end tag later.
        if (items.empty()) {
            literal("<array/>\n");
            return;
        }
        literal("<array>\n");
        m_open.push_back({&items, nullptr, 0, depth});
    }

    // Prints a simple value whole, but of a container that has children only the start tag; the
    // loop in document prints the rest. Call depth therefore does not grow with nesting.
    void element(const Value& value, int depth) {
        // The root is at depth 0, so an element at depth 256 is still printed and one at 257 fails
        // the whole document.
        if (depth > kMaxPropertyListDepth) {
            fail(QStringLiteral("a list nested too deeply to be written"));
            return;
        }
        const Value::Storage& v = value.storage();
        switch (v.index()) {
        case Value::kString:
            indent(depth);
            literal("<string>");
            text(std::get<QString>(v));
            literal("</string>\n");
            return;
        case Value::kDate:
            indent(depth);
            date(std::get<Date>(v));
            return;
        case Value::kArray:
            openArray(std::get<Array>(v), depth);
            return;
        case Value::kDictionary: {
            const Dictionary& entries = std::get<Dictionary>(v);
            indent(depth);
            if (entries.empty()) {
                literal("<dict/>\n");
                return;
            }
            literal("<dict>\n");
            m_open.push_back({nullptr, &entries, 0, depth});
            return;
        }
        case Value::kBool:
            indent(depth);
            literal(std::get<bool>(v) ? "<true/>\n" : "<false/>\n");
            return;
        case Value::kInteger: {
            indent(depth);
            literal("<integer>");
            // The longest 64-bit integer, -9223372036854775808, takes 20 characters.
            char* p = room(24);
            m_used += std::to_chars(p, p + 24, std::get<std::int64_t>(v)).ptr - p;
            literal("</integer>\n");
            return;
        }
        case Value::kReal:
            indent(depth);
            literal("<real>");
            real(std::get<double>(v));
            literal("</real>\n");
            return;
        case Value::kData:
            indent(depth);
            data(std::get<QByteArray>(v), depth);
            return;
        // Reached by a value that holds nothing; one such entry anywhere makes the whole print
        // fail.
        default:
            fail(QStringLiteral("an empty value cannot be written"));
        }
    }

    void date(const Date& date) {
        if (!date.isValid()) {
            fail(QStringLiteral("a date that is not a number cannot be written"));
            return;
        }
        const std::optional<CivilTime> t = m_calendar.civilTime(date.unixSeconds());
        // Checked before the start tag is printed; a time the calendar cannot convert counts as
        // out of range too.
        if (!t || t->year < kFirstListYear || t->year > kLastListYear) {
            fail(QStringLiteral("a date outside the years 1 to 9999 cannot be written"));
            return;
        }
        literal("<date>");
        writeIsoDate(*t, room(kIsoDateLength));
        m_used += kIsoDateLength;
        literal("</date>\n");
    }

    void real(double r) {
        if (std::isnan(r)) {
            literal("nan");
        } else if (std::isinf(r)) {
            literal(r > 0 ? "+infinity" : "-infinity");
        } else if (r == 0) {
            // Negative zero compares equal to 0 and takes this branch as well, so its sign is not
            // kept.
            literal("0.0");
        } else {
            // Seventeen significant digits let any double be read back exactly, at the price of
            // 0.1 printing as 0.10000000000000001. The longest result, with sign, point and an
            // exponent such as e-308, has 24 characters.
            char* p = room(32);
            m_used += std::to_chars(p, p + 32, r, std::chars_format::general, 17).ptr - p;
        }
    }

    void data(const QByteArray& bytes, int depth) {
        static constexpr char kAlphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        literal("<data>\n");
        const int lineIndent = std::min(depth, kMaxDataIndent);
        // At depth 3 a line has 76 - 24 = 52 characters, 13 groups or 39 bytes. From depth 8 on it
        // stays at 12 characters, 9 bytes, so the width never reaches zero.
        const int width = kDataLineWidth - kTabWidth * lineIndent; // a multiple of 4
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
        const qsizetype n = bytes.size();
        const qsizetype groupsPerLine = width / 4;
        for (qsizetype at = 0; at < n;) {
            indent(lineIndent);
            // Covers a full line and its line feed, so the group loop can store through p without
            // asking again.
            char* p = room(std::size_t(width) + 1);
            for (qsizetype g = 0; g < groupsPerLine && at < n; ++g, at += 3) {
                // Three bytes become four characters. Bytes past the end count as zero and their
                // characters become '=': the single byte 0x4D gives TQ==.
                const unsigned b0 = in[at];
                const unsigned b1 = at + 1 < n ? in[at + 1] : 0;
                const unsigned b2 = at + 2 < n ? in[at + 2] : 0;
                *p++ = kAlphabet[b0 >> 2];
                *p++ = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
                *p++ = at + 1 < n ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
                *p++ = at + 2 < n ? kAlphabet[b2 & 63] : '=';
            }
            *p++ = '\n';
            m_used = p - m_buffer.data();
        }
        indent(depth);
        literal("</data>\n");
    }

    // The text in UTF-8 with the escapes the format needs; a character XML cannot hold (a
    // control character, a lone surrogate, U+FFFE, U+FFFF) becomes U+FFFD.
    void text(const QString& s) {
        const auto* u = reinterpret_cast<const char16_t*>(s.utf16());
        const qsizetype n = s.size();
        // One request covers the whole text, so the loop stores without further checks. Nothing
        // inside the loop may call room, which could leave p pointing into an old buffer.
        char* p = room(std::size_t(n) * 5); // "&amp;" is the longest any one unit becomes
        auto replacement = [&] {
            *p++ = char(0xEF);
            *p++ = char(0xBF);
            *p++ = char(0xBD);
            // A replacement is not a failure; the result only reports that the text was changed.
            m_replaced = true;
        };
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = u[i];
            if (c < 0x80) {
                if (kAsciiAsItIs[c]) {
                    *p++ = char(c);
                } else if (c == '&') {
                    std::memcpy(p, "&amp;", 5);
                    p += 5;
                } else if (c == '<') {
                    std::memcpy(p, "&lt;", 4);
                    p += 4;
                } else if (c == '>') {
                    std::memcpy(p, "&gt;", 4);
                    p += 4;
                } else if (c == '\r') { // an XML reader would take a bare one for a line feed
                    std::memcpy(p, "&#13;", 5);
                    p += 5;
                } else {
                    replacement();
                }
            } else if (c < 0x800) {
                *p++ = char(0xC0 | (c >> 6));
                *p++ = char(0x80 | (c & 0x3F));
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                if (c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
                    // For D83D DE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600, stored as F0 9F
                    // 98 80.
                    const char32_t cp =
                        0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00);
                    // Steps over the low half, which would otherwise come up next as a lone
                    // surrogate and be replaced.
                    ++i;
                    *p++ = char(0xF0 | (cp >> 18));
                    *p++ = char(0x80 | ((cp >> 12) & 0x3F));
                    *p++ = char(0x80 | ((cp >> 6) & 0x3F));
                    *p++ = char(0x80 | (cp & 0x3F));
                } else {
                    // Only this unit is used up, so whatever follows a lone high surrogate is
                    // judged on its own.
                    replacement();
                }
            } else if (c >= 0xFFFE) {
                replacement();
            } else {
                *p++ = char(0xE0 | (c >> 12));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
            }
        }
        m_used = p - m_buffer.data();
    }

    void flush() {
        if (m_used > 0 && !failed() && !writeAll(m_fd, m_buffer.constData(), std::size_t(m_used))) {
            // Taken before anything else runs that could change errno.
            m_writeError = errno;
            fail(QStringLiteral("the file could not be written"));
        }
        // Also reset after a failure: the bytes are dropped, and later flushes write nothing.
        m_used = 0;
    }

    // Negative when printing into memory.
    int m_fd;
    // Stays 0 when the value itself could not be printed, which tells that case from a failed
    // write.
    int m_writeError = 0;
    QByteArray m_buffer; // its size is the room; m_used of it is printed
    qsizetype m_used = 0;
    std::vector<Open> m_open;
    QString m_failure;
    bool m_replaced = false;
    CivilCalendar m_calendar;
};

} // namespace

XmlPrinter::Result XmlPrinter::print(const Value& root) {
    Printer printer;
    printer.document(&root, nullptr);
    return printer.finish();
}

XmlPrinter::Result XmlPrinter::print(const Array& root) {
    Printer printer;
    printer.document(nullptr, &root);
    return printer.finish();
}

// Writes from the descriptor's current offset and leaves it open; the bytes in the result stay
// empty.
XmlPrinter::Result XmlPrinter::print(const Value& root, int fd) {
    Printer printer(fd);
    printer.document(&root, nullptr);
    return printer.finish();
}

XmlPrinter::Result XmlPrinter::print(const Array& root, int fd) {
    Printer printer(fd);
    printer.document(nullptr, &root);
    return printer.finish();
}

} // namespace plat
