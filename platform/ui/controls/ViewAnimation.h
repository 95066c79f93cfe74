#pragma once

#include "platform/foundation/Date.h"

#include <QString>

namespace plat {

// Class-level animation blocks:
//   ViewAnimation::beginAnimations();
//   ViewAnimation::setAnimationDuration(0.3);
//   setTransform(button, CGAffineTransformMakeTranslation(0, -250));
//   ViewAnimation::commitAnimations();
// Between begin and commit, setFrame/setTransform record their end states (a view's transform()
// reports the end state at once); commit starts one ease-in-out move per view over the duration,
// from where it is drawn now. The end state is exact. Blocks nest; the outermost commit starts
// the animations. The default duration is 0.2 s.
class ViewAnimation {
public:
    static void beginAnimations(const QString& animationID = QString());
    static void setAnimationDuration(TimeInterval seconds);
    static void commitAnimations();
    static bool isInsideAnimationBlock();

    // No animation is running (automation waits for this between steps).
    static bool isSettled();
    static int runningCount();
    // Puts every running animation at its end state.
    static void finishAll();

    // Tests: with manual timing on, animations move only through advance(); off (the default)
    // they run on the real clock, about 60 frames a second.
    static void setManualTiming(bool manual);
    static void advance(TimeInterval seconds);
};

} // namespace plat
