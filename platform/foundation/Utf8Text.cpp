#include "platform/foundation/Utf8Text.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

// The letter after the backslash that stands for an ASCII character in a quoted text; 0 for
// the characters that stand as they are.
constexpr auto kEscape = [] {
    std::array<char, 128> escape{};
    escape['"'] = '"';
    escape['\\'] = '\\';
    escape['\n'] = 'n';
    escape['\r'] = 'r';
    escape['\t'] = 't';
    return escape;
}();

bool isHighSurrogate(char16_t u) {
    return u >= 0xd800 && u < 0xdc00;
}

bool isLowSurrogate(char16_t u) {
    return u >= 0xdc00 && u < 0xe000;
}

char* writePair(char16_t high, char16_t low, char* p) {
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

} // namespace

char* writeUtf8(QStringView text, char* out) {
    return write<false>(text, out);
}

char* writeEscapedUtf8(QStringView text, char* out) {
    return write<true>(text, out);
}

void Utf8Buffer::grow(qsizetype needed) {
    m_bytes.resize(std::max({needed, 2 * m_room, qsizetype(256)}));
    m_data = m_bytes.data();
    m_room = m_bytes.size();
}

void Utf8Buffer::utf16(QStringView text) {
    if (text.isEmpty())
        return;
    const char16_t last = text.back().unicode();
    if (m_used == m_afterLoneHigh && isLowSurrogate(text.front().unicode())) {
        // The '?' written for the high surrogate becomes the pair's character.
        --m_used;
        commit(writePair(m_loneHigh, text.front().unicode(), room(4)));
        text = text.sliced(1);
    }
    // In pieces, so that a long text does not ask for three times its size at once.
    constexpr qsizetype kPiece = 64 * 1024;
    while (!text.isEmpty()) {
        qsizetype n = std::min(text.size(), kPiece);
        if (n < text.size() && isHighSurrogate(text[n - 1].unicode()))
            --n; // a pair stays in one piece
        commit(writeUtf8(text.first(n), room(maxUtf8Size(n))));
        text = text.sliced(n);
    }
    if (isHighSurrogate(last)) {
        m_afterLoneHigh = m_used;
        m_loneHigh = last;
    }
}

void Utf8Buffer::utf8(std::string_view text) {
    const bool ascii7 = std::all_of(text.begin(), text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii7) {
        ascii(text);
        return;
    }
    utf16(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

QByteArray Utf8Buffer::take() {
    m_bytes.resize(m_used);
    m_data = nullptr;
    m_room = m_used = 0;
    m_afterLoneHigh = -1;
    return std::move(m_bytes);
}

} // namespace plat
