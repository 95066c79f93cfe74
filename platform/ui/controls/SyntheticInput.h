#pragma once

#include <QPoint>
#include <QString>

#include <Qt>

class QWidget;

namespace plat {

// A user's touches and key presses, made as events (automation and tests). A touch lands where
// the user's finger would: at a point of the target's window, on whichever view takes touches
// there, so a view that takes no touches, or one covered by another, does not get it.
namespace input {

// Press and release at point (target's coordinates; its centre by default). False when the
// target is not shown.
bool tap(QWidget* target, QPoint point = QPoint(-1, -1));
// Press at from, move in steps to to, release (target's coordinates).
bool drag(QWidget* target, QPoint from, QPoint to, int steps = 8);

// One key press and release per character as the user sees it (an emoji, even one made of
// several code points, is one key), sent to the first responder; "\n" is the return key.
// False when no input is editing.
bool typeText(const QString& text);
// One key press and release of key to the first responder. False when no input is editing.
bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace input
} // namespace plat
