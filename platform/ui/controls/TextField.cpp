#include "platform/ui/controls/TextField.h"

#include "platform/ui/controls/UserInteraction.h"

#include <QKeyEvent>

namespace plat {

TextField::TextField(QWidget* parent) : TextInput(parent) {
    setFrame(true);
}

TextField::~TextField() {
    responderTearDown();
}

void TextField::setUserInteractionEnabled(bool enabled) {
    plat::setUserInteractionEnabled(this, enabled);
}

void TextField::didBeginEditing() {
    if (auto d = delegate())
        d->textFieldDidBeginEditing(*this);
}

void TextField::didEndEditing() {
    if (auto d = delegate())
        d->textFieldDidEndEditing(*this);
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        TextInput::keyPressEvent(event);
        return;
    }
    if (!takesUserAction(event))
        return;
    event->accept();
    if (auto d = delegate())
        d->textFieldShouldReturn(*this);
}

} // namespace plat
