#pragma once

#include <QObject>
#include <QRect>

namespace plat {

// The device's on-screen keyboard: shown while a text input is editing, 216 points high at the
// bottom of the 480-point screen. Typing itself comes from the real keyboard; the device window
// shows the keyboard's area (KeyboardView) while isShown().
class Keyboard : public QObject {
    Q_OBJECT
public:
    static constexpr int screenWidth = 320;
    static constexpr int screenHeight = 480;
    static constexpr int height = 216;

    static Keyboard& shared();

    // An input is editing now.
    bool isShown() const { return m_editing; }
    // The keyboard's area in the device screen's points.
    static QRect frame() { return QRect(0, screenHeight - height, screenWidth, height); }

signals:
    // Sent once the editing inputs have settled (a move from one input to the next sends
    // nothing), from the event loop.
    void shownChanged(bool shown);

private:
    friend class Responder;
    Keyboard();
    // The first responder changed: an input edits now, or none does.
    void responderChanged(bool editing);
    bool m_editing = false;
    bool m_lastSent = false;
    bool m_pending = false;
};

} // namespace plat
