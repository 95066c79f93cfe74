#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace plat {

// The most bytes writeUtf8 or writeEscapedUtf8 write for a text of `units` UTF-16 units.
constexpr qsizetype maxUtf8Size(qsizetype units) {
    return 3 * units;
}

// Writes the text at out as UTF-8, byte for byte as QString::toUtf8 gives it (a surrogate
// without its other half as '?'), and returns the end. ASCII goes eight units at a time.
char* writeUtf8(QStringView text, char* out);
// The same with '"', '\\', LF, CR and TAB written as the two characters of their backslash
// escape: the inside of a quoted text in a description.
char* writeEscapedUtf8(QStringView text, char* out);

// UTF-8 text that grows at its end, doubling its room as it fills: a log line or a description
// written piece by piece without a copy of any piece.
class Utf8Buffer {
public:
    // Room for n more bytes at the end; write them, then commit the end written.
    char* room(qsizetype n) {
        if (m_used + n > m_room)
            grow(m_used + n);
        return m_data + m_used;
    }
    void commit(char* end) { m_used = end - m_data; }

    void ascii(std::string_view text) {
        std::memcpy(room(qsizetype(text.size())), text.data(), text.size());
        m_used += qsizetype(text.size());
    }
    void spaces(qsizetype n) {
        std::memset(room(n), ' ', std::size_t(n));
        m_used += n;
    }
    // Text converted as writeUtf8 does; a surrogate pair split between two calls in a row
    // still makes one character, as it would in one text.
    void utf16(QStringView text);
    // Bytes from a format string, which the application writes in UTF-8: as they stand, unless
    // they are not UTF-8, which is then converted as QString::fromUtf8 reads it.
    void utf8(std::string_view text);

    qsizetype size() const { return m_used; }
    const char* data() const { return m_data; }
    QByteArray take();

private:
    void grow(qsizetype needed);

    QByteArray m_bytes; // its size is the room; m_used of it is written
    char* m_data = nullptr;
    qsizetype m_room = 0;
    qsizetype m_used = 0;
    // Where the '?' of a high surrogate that ended the last text ends, and that surrogate.
    qsizetype m_afterLoneHigh = -1;
    char16_t m_loneHigh = 0;
};

} // namespace plat
