#pragma once

#include "platform/ui/controls/AffineTransform.h"

#include <QRect>

class QWidget;

namespace plat {

// A rectangle in points (one point is one pixel of the device's screen).
inline QRect CGRectMake(int x, int y, int width, int height) {
    return QRect(x, y, width, height);
}

// A view is drawn at its frame (setFrame, View.h: its rectangle in the superview) moved by its
// transform. Set the frame while the transform is the identity; a transform then moves the view
// from that frame. Inside an animation block (ViewAnimation) setTransform animates; elsewhere it
// applies at once, stopping an animation of the same view.
void setTransform(QWidget* view, const AffineTransform& transform);
// The transform last set: at once the end state of an animation under way.
AffineTransform transform(const QWidget* view);
// The view's frame, without its transform.
QRect frame(const QWidget* view);
// Where the view is drawn now, mid-animation included.
QRect presentationFrame(const QWidget* view);

// Takes the view out of its superview and destroys it once control returns to the event loop
// (it may be the sender of the action that removes it).
void removeFromSuperview(QWidget* view);

} // namespace plat
