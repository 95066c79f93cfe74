#pragma once

class QWidget;

namespace plat {

// "Takes touches": while off, the view ignores the mouse (clicks go to the view beneath) and
// never takes keyboard focus, but keeps its look. Works on any widget; the platform's controls
// also offer it as the property userInteractionEnabled (settable from an interface file).
void setUserInteractionEnabled(QWidget* view, bool enabled);
bool isUserInteractionEnabled(const QWidget* view);

} // namespace plat
