/*
 * Slides views and keeps a list of the slides under way, so that they can be counted or landed
 * early. finishTransitions() moves each animation to its end, which fires the same finished
 * handler as a normal end, so done runs either way. The list holds weak pointers, and prune()
 * drops those whose animation is gone.
 */
#include "platform/ui/Transition.h"

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>
#include <vector>

namespace plat {

namespace {
std::vector<QPointer<QVariantAnimation>>& running() {
    static std::vector<QPointer<QVariantAnimation>> list;
    return list;
}
void prune() {
    auto& list = running();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const QPointer<QVariantAnimation>& a) { return a.isNull(); }),
               list.end());
}
} // namespace

void slide(QWidget* view, QPoint from, QPoint to, bool animated, std::function<void()> done) {
    if (!view || !animated) {
        if (view)
            view->move(to);
        if (done)
            done();
        return;
    }
    view->move(from);
    // A view deleted in mid-slide takes the animation with it, and done is then never called.
    auto* animation = new QVariantAnimation(view); // dies with the view at the latest
    animation->setDuration(kTransitionMilliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QWidget> target(view);
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                     [target](const QVariant& value) {
                         if (target)
                             target->move(value.toPoint());
                     });
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    QObject::connect(animation, &QVariantAnimation::finished, animation, [target, to, finish] {
        if (target)
            target->move(to);
        if (*finish) {
            // Moved out and cleared before the call, so done runs at most once and its captures
            // are freed right after it.
            auto call = std::move(*finish);
            *finish = nullptr;
            call();
        }
    });
    prune();
    running().emplace_back(animation);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

int runningTransitions() {
    prune();
    return int(running().size());
}

void finishTransitions() {
    prune();
    // A copy, because a completion may start a new slide and change the list during the loop.
    auto list = running();
    for (auto& animation : list)
        if (animation)
            animation->setCurrentTime(animation->duration()); // emits finished, then deletes
    prune();
}

} // namespace plat
