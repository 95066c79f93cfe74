#include "platform/ui/controls/Keyboard.h"

#include <QTimer>

namespace plat {

Keyboard& Keyboard::shared() {
    static Keyboard* keyboard = new Keyboard; // lives for the process
    return *keyboard;
}

Keyboard::Keyboard() = default;

void Keyboard::responderChanged(bool editing) {
    m_editing = editing;
    if (m_pending)
        return;
    m_pending = true;
    // Once the move from one input to the next is over, so the keyboard does not flicker.
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        const bool shown = isShown();
        if (shown != m_lastSent) {
            m_lastSent = shown;
            emit shownChanged(shown);
        }
    });
}

} // namespace plat
