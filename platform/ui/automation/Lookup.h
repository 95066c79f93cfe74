#pragma once

#include "platform/foundation/Date.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace plat {
class NavigationBar;
}

// What verb handlers share: finding things on the device's screen and acting on them as the
// user would.
namespace plat::automation {

// The screen shown: the view of the topmost screen in the application's first window (a
// modal screen over the navigation stack, else the navigation stack's top screen), or the
// window itself when it has no screen; null while the application is in the background.
QWidget* screenShown();

// A control on the screen shown by its outlet name (the widget's object name). Where several
// widgets bear the name, the one whose parent is shown wins, so a hidden control on the screen
// shown is found and a control of a covered screen is not. Null when there is none.
QWidget* findControl(const QString& name);

// The widget on screen that stands for a bar button of the navigation bar shown: by the name
// its owner gave it (the field or global that holds it, `left` / `right`), by its place
// (`left`, `right`, `back`), or by its visible title. Null when there is none.
QWidget* findBarButton(const QString& name);

// The navigation bar over the screen shown, or null (no navigation stack, or background).
NavigationBar* navigationBarShown();

// A control by outlet name, else a bar button: what `tap NAME` reaches.
QWidget* findTappable(const QString& name);

// Taps a widget as the user would: a press and a release at its centre (mouse events through
// the window system layer, so enabled/hidden/covered states count as they do for a user).
// False, with the reason, when the widget cannot take a tap (hidden, disabled, or covered by
// another widget at its centre, such as the notification banner).
bool tap(QWidget* widget, QString* why = nullptr);

// An ISO 8601 time: "2027-03-28T09:30" or "2027-03-28T09:30:00" (optionally with fractions
// of a second) is the device's local time (TZ); with "Z" or an offset ("+02:00", "+0200",
// "+02") it is that instant. None when the text is not such a time or names a local time that
// does not exist (a gap of a daylight-saving change).
std::optional<Date> parseTime(const QString& text);

// A quoted form of a text for messages: "..." with \" and \\ as the scripts write them.
QString quoted(const QString& text);

} // namespace plat::automation
