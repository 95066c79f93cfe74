/*
 * A multi-line input that tells its delegate about the user's edits but not about text set by
 * code. The editor's change signal fires for both, so a flag raised during setText and a copy of
 * the last text sort them out.
 */
#include "platform/ui/controls/TextView.h"

#include "platform/ui/controls/UserInteraction.h"

#include <cmath>

namespace plat {

TextView::TextView(QWidget* parent) : TextInput(parent) {
    setTabChangesFocus(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { contentsChanged(); });
}

TextView::~TextView() {
    responderTearDown();
}

QString TextView::text() const {
    return toPlainText();
}

void TextView::setText(const QString& text) {
    // The signal fires inside setPlainText, so the flag has to be up around that call.
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
    m_lastText = text;
}

void TextView::contentsChanged() {
    if (m_settingText)
        return;
    // A change of formatting alone is no change of the text.
    const QString now = toPlainText();
    // After setText("ab"), typing c gives "abc" and the delegate hears of it; a formatting change
    // then compares "abc" with "abc" and stops here.
    if (now == m_lastText)
        return;
    m_lastText = now;
    if (auto d = delegate())
        d->textViewDidChange(*this);
}

void TextView::setContentInset(const EdgeInsets& inset) {
    m_inset = inset;
    // Margins are whole pixels, so an inset of 7.5 becomes 8.
    setViewportMargins(int(std::lround(inset.left)), int(std::lround(inset.top)),
                       int(std::lround(inset.right)), int(std::lround(inset.bottom)));
}

void TextView::setUserInteractionEnabled(bool enabled) {
    plat::setUserInteractionEnabled(this, enabled);
    // The text area is a child widget that gets the mouse first, so it must let touches through as
    // well.
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void TextView::didBeginEditing() {
    if (auto d = delegate())
        d->textViewDidBeginEditing(*this);
}

void TextView::didEndEditing() {
    if (auto d = delegate())
        d->textViewDidEndEditing(*this);
}

} // namespace plat
