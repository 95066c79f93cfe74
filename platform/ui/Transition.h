#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

namespace plat {

// The slides of screens (push, pop, modal presentation): 0.3 s moves of a view. The state of
// the screens changes before a slide starts; a slide only moves pixels, and its completion
// tidies up (hides or detaches the view that left).
inline constexpr int kTransitionMilliseconds = 300;

// Moves the view from one place to another (parent coordinates), then calls done; with
// animated false it lands and calls done at once.
void slide(QWidget* view, QPoint from, QPoint to, bool animated, std::function<void()> done);

// Slides still moving (automation waits for them to finish before its next step).
int runningTransitions();
// Lands every slide still moving, running its completion.
void finishTransitions();

} // namespace plat
