#include "platform/ui/controls/TextField.h"

#include "platform/ui/controls/UserInteraction.h"

#include <QKeyEvent>

namespace plat {

TextField::TextField(QWidget* parent) : TextInput(parent) {
    setFrame(true);
    // A field that is not editing shows the start of its text, as the phone's does; Qt would
    // keep the end of a long one in view (a long name put in by code, or left after typing).
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!isFirstResponder())
            setCursorPosition(0);
    });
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
    setCursorPosition(0);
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
