#include "platform/ui/controls/UserInteraction.h"

#include <QVariant>
#include <QWidget>

namespace plat {

namespace {
constexpr const char* kDisabledKey = "_plat_interactionOff";
constexpr const char* kFocusKey = "_plat_focusPolicy";
} // namespace

void setUserInteractionEnabled(QWidget* view, bool enabled) {
    if (!view || isUserInteractionEnabled(view) == enabled)
        return;
    view->setProperty(kDisabledKey, !enabled);
    view->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    if (!enabled) {
        view->setProperty(kFocusKey, int(view->focusPolicy()));
        view->setFocusPolicy(Qt::NoFocus);
    } else {
        const QVariant policy = view->property(kFocusKey);
        if (policy.isValid())
            view->setFocusPolicy(Qt::FocusPolicy(policy.toInt()));
    }
}

bool isUserInteractionEnabled(const QWidget* view) {
    return view && !view->property(kDisabledKey).toBool();
}

} // namespace plat
