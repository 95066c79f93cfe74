#include "platform/foundation/Utf8Text.h"

#include <QString>

#include <algorithm>

namespace plat {

void Utf8Buffer::grow(qsizetype needed) {
    m_bytes.resize(std::max({needed, 2 * m_room, qsizetype(256)}));
    m_data = m_bytes.data();
    m_room = m_bytes.size();
}

void Utf8Buffer::utf16(QStringView text) {
    if (text.isEmpty())
        return;
    const char16_t last = text.back().unicode();
    if (m_used == m_afterLoneHigh && utf8::isLowSurrogate(text.front().unicode())) {
        // The '?' written for the high surrogate becomes the pair's character.
        --m_used;
        commit(utf8::writePair(m_loneHigh, text.front().unicode(), room(4)));
        text = text.sliced(1);
    }
    // In pieces, so that a long text does not ask for three times its size at once.
    constexpr qsizetype kPiece = 64 * 1024;
    while (!text.isEmpty()) {
        qsizetype n = std::min(text.size(), kPiece);
        if (n < text.size() && utf8::isHighSurrogate(text[n - 1].unicode()))
            --n; // a pair stays in one piece
        commit(writeUtf8(text.first(n), room(maxUtf8Size(n))));
        text = text.sliced(n);
    }
    if (utf8::isHighSurrogate(last)) {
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

} // namespace plat
