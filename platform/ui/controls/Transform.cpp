#include "platform/ui/controls/Transform.h"

#include "platform/ui/controls/AnimationDriver.h"

#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace plat {

namespace {
constexpr const char* kModelX = "_plat_transformX";
constexpr const char* kModelY = "_plat_transformY";
} // namespace

void setTransform(QWidget* view, const AffineTransform& t) {
    if (!view)
        return;
    view->setProperty(kModelX, t.tx);
    view->setProperty(kModelY, t.ty);
    AnimationDriver::shared().transformChanged(view, t);
}

AffineTransform transform(const QWidget* view) {
    if (!view)
        return {};
    return AffineTransform{view->property(kModelX).toDouble(), view->property(kModelY).toDouble()};
}

QRect frame(const QWidget* view) {
    if (!view)
        return {};
    return view->geometry().translated(-AnimationDriver::presentedOffset(view));
}

QRect presentationFrame(const QWidget* view) {
    return view ? view->geometry() : QRect();
}

void removeFromSuperview(QWidget* view) {
    if (!view)
        return;
    AnimationDriver::shared().forget(view);
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

} // namespace plat
