#pragma once

#include <QByteArray>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

// How writeUtf8 and writeEscapedUtf8 do it, inline: a description calls them for each text.
namespace utf8 {

// The letter after the backslash that stands for an ASCII character in a quoted text; 0 for
// the characters that stand as they are.
inline constexpr auto kEscape = [] {
    std::array<char, 128> escape{};
    escape['"'] = '"';
    escape['\\'] = '\\';
    escape['\n'] = 'n';
    escape['\r'] = 'r';
    escape['\t'] = 't';
    return escape;
}();

inline bool isHighSurrogate(char16_t u) {
    return u >= 0xd800 && u < 0xdc00;
}

inline bool isLowSurrogate(char16_t u) {
    return u >= 0xdc00 && u < 0xe000;
}

inline char* writePair(char16_t high, char16_t low, char* p) {
    const char32_t c = 0x10000 + ((char32_t(high) - 0xd800) << 10) + (char32_t(low) - 0xdc00);
    *p++ = char(0xf0 | (c >> 18));
    *p++ = char(0x80 | ((c >> 12) & 0x3f));
    *p++ = char(0x80 | ((c >> 6) & 0x3f));
    *p++ = char(0x80 | (c & 0x3f));
    return p;
}

// One character from u (two units for a surrogate pair), u moved past it.
template <bool kEscapes> char* writeOne(const char16_t*& u, const char16_t* end, char* p) {
    const char16_t c = *u++;
    if (c < 0x80) {
        if (kEscapes && kEscape[c]) {
            *p++ = '\\';
            *p++ = kEscape[c];
        } else {
            *p++ = char(c);
        }
    } else if (c < 0x800) {
        *p++ = char(0xc0 | (c >> 6));
        *p++ = char(0x80 | (c & 0x3f));
    } else if (isHighSurrogate(c) && u != end && isLowSurrogate(*u)) {
        p = writePair(c, *u++, p);
    } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
        *p++ = '?';
    } else {
        *p++ = char(0xe0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3f));
        *p++ = char(0x80 | (c & 0x3f));
    }
    return p;
}

#if defined(__SSE2__)
// The units of v that cannot go as one byte each, as bits of a byte mask (two a unit): from 0x80
// on, and with escapes the quote, the backslash and every control character (of which only
// some are escaped; the others go the slow way all the same).
template <bool kEscapes> unsigned stopMask(__m128i v) {
    __m128i stop = _mm_adds_epu16(v, _mm_set1_epi16(0x7f80)); // sets the top bit from 0x80 on
    if constexpr (kEscapes) {
        stop = _mm_or_si128(stop, _mm_cmpeq_epi16(v, _mm_set1_epi16('"')));
        stop = _mm_or_si128(stop, _mm_cmpeq_epi16(v, _mm_set1_epi16('\\')));
        stop = _mm_or_si128(stop, _mm_cmplt_epi16(v, _mm_set1_epi16(0x20)));
    }
    return unsigned(_mm_movemask_epi8(stop)) & 0xaaaau;
}
#endif

template <bool kEscapes> char* write(QStringView text, char* p) {
    const auto* u = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = u + text.size();
#if defined(__SSE2__)
    // Eight units at a time while they go as one byte each: narrowed in one store. Where one
    // does not, the units before it are kept of that store and it goes alone.
    while (end - u >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
        const unsigned mask = stopMask<kEscapes>(v);
        if (mask == 0) {
            u += 8;
            p += 8;
            continue;
        }
        const int before = __builtin_ctz(mask) / 2;
        u += before;
        p += before;
        p = writeOne<kEscapes>(u, end, p);
    }
    // The rest, fewer than eight, as the last eight of the text when those all go as one byte
    // each: the ones already written are written again as they stand.
    if (u != end && text.size() >= 8) {
        const char16_t* const last8 = end - 8;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last8));
        if (stopMask<kEscapes>(v) == 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p - (u - last8)), _mm_packus_epi16(v, v));
            return p + (end - u);
        }
    }
#endif
    while (u != end)
        p = writeOne<kEscapes>(u, end, p);
    return p;
}

} // namespace utf8

// The most bytes writeUtf8 or writeEscapedUtf8 write for a text of `units` UTF-16 units.
constexpr qsizetype maxUtf8Size(qsizetype units) {
    return 3 * units;
}

// Writes the text at out as UTF-8, byte for byte as QString::toUtf8 gives it (a surrogate
// without its other half as '?'), and returns the end. ASCII goes eight units at a time.
inline char* writeUtf8(QStringView text, char* out) {
    return utf8::write<false>(text, out);
}
// The same with '"', '\\', LF, CR and TAB written as the two characters of their backslash
// escape: the inside of a quoted text in a description.
inline char* writeEscapedUtf8(QStringView text, char* out) {
    return utf8::write<true>(text, out);
}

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
