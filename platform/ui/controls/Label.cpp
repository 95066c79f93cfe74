#include "platform/ui/controls/Label.h"

#include "platform/ui/controls/UserInteraction.h"

namespace plat {

Label::Label(QWidget* parent) : QLabel(parent) {
    plat::setUserInteractionEnabled(this, false);
}

QColor Label::textColor() const {
    return palette().color(QPalette::WindowText);
}

void Label::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

bool Label::isUserInteractionEnabled() const {
    return plat::isUserInteractionEnabled(this);
}

void Label::setUserInteractionEnabled(bool enabled) {
    plat::setUserInteractionEnabled(this, enabled);
}

} // namespace plat
