#include "platform/ui/controls/ViewAnimation.h"

#include "platform/ui/controls/AnimationDriver.h"

namespace plat {

void ViewAnimation::beginAnimations(const QString&) {
    AnimationDriver::shared().begin();
}
void ViewAnimation::setAnimationDuration(TimeInterval seconds) {
    AnimationDriver::shared().setDuration(seconds);
}
void ViewAnimation::commitAnimations() {
    AnimationDriver::shared().commit();
}
bool ViewAnimation::isInsideAnimationBlock() {
    return AnimationDriver::shared().insideBlock();
}
bool ViewAnimation::isSettled() {
    return AnimationDriver::shared().running() == 0;
}
int ViewAnimation::runningCount() {
    return AnimationDriver::shared().running();
}
void ViewAnimation::finishAll() {
    AnimationDriver::shared().finishAll();
}
void ViewAnimation::setManualTiming(bool manual) {
    AnimationDriver::shared().setManual(manual);
}
void ViewAnimation::advance(TimeInterval seconds) {
    AnimationDriver::shared().advance(seconds);
}

} // namespace plat
