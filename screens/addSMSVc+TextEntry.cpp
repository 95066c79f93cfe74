// The editor's text view, number field and keyboard-dismiss button.
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/Color.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Transform.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "screens/RecordTexts.h"
#include "screens/addSMSVc.h"
#include "screens/addSMSVcValues.h"

using namespace addSMSVcValues;

namespace {

const char* const kPlaceholder = QT_TRANSLATE_NOOP("Velloro", "Enter Your SMS content Here");

void slideDismissButton(double dy) {
    plat::ViewAnimation::beginAnimations();
    plat::ViewAnimation::setAnimationDuration(addSMSVc::kDismissSeconds);
    plat::setTransform(disKeyBtn.data(), plat::CGAffineTransformMakeTranslation(0, dy));
    plat::ViewAnimation::commitAnimations();
}

} // namespace

void addSMSVc::raiseDismissButton() {
    // The button of an earlier editing spell is never used again: take it out of the window.
    if (disKeyBtn)
        plat::removeFromSuperview(disKeyBtn.data());
    disKeyBtn.clear();

    std::unique_ptr<plat::Button> button = plat::Button::buttonWithType(plat::UIButtonTypeCustom);
    // Named as the global that holds it, so a script taps it as the user does.
    button->setObjectName(QStringLiteral("disKeyBtn"));
    button->setImage(plat::Image::imageNamed(QStringLiteral("disKey.png")),
                     plat::UIControlStateNormal);
    button->addTarget(plat::retained(this), &addSMSVc::dismiskeybd,
                      plat::UIControlEventTouchUpInside, "dismiskeybd");
    plat::setFrame(button.get(),
                   plat::CGRectMake(kDismissX, kDismissY, kDismissWidth, kDismissHeight));
    const std::vector<plat::Window*> windows = plat::Application::sharedApplication().windows();
    if (windows.empty()) {
        plat::logError(QStringLiteral("editor: no window to put the keyboard-dismiss button in"));
        return;
    }
    windows.front()->addSubview(button.get());
    disKeyBtn = button.release(); // the window owns it now
    slideDismissButton(-kDismissShift);
}

void addSMSVc::lowerDismissButton() {
    if (disKeyBtn)
        slideDismissButton(kDismissShift);
}

void addSMSVc::textViewDidBeginEditing(plat::TextView& view) {
    view.setTextColor(plat::Color::blackColor());
    if (view.text() == plat::localized(kPlaceholder))
        view.setText(QStringLiteral(""));
    m_placeholderShown = false;
    raiseDismissButton();
}

void addSMSVc::textViewDidChange(plat::TextView& view) {
    if (countlb)
        countlb->setText(RecordTexts::characterCount(view.text()));
}

void addSMSVc::textViewDidEndEditing(plat::TextView& view) {
    if (view.text().length() == 0) {
        view.setTextColor(plat::Color::lightGrayColor());
        view.setText(plat::localized(kPlaceholder));
        m_placeholderShown = true;
    }
    lowerDismissButton();
}

void addSMSVc::textFieldDidBeginEditing(plat::TextField&) {
    raiseDismissButton();
}

bool addSMSVc::textFieldShouldReturn(plat::TextField&) {
    if (numberField)
        numberField->resignFirstResponder();
    return true;
}

void addSMSVc::textFieldDidEndEditing(plat::TextField& field) {
    sendTimeTest();
    lowerDismissButton();
    plat::NSLog("did endi edit");
    const QString text = field.text();
    // While the field still shows the recipient it stood for (a picked contact's name, or the
    // stored recipient in show mode), that recipient stays. Anything else the user typed is
    // the number, and a name picked before no longer belongs to it.
    if (m_recipientShown && text == *m_recipientShown)
        return;
    numberString = text;
    nameString = QStringLiteral("");
    m_recipientShown = text;
    m_recipientChosen = true;
}

void addSMSVc::dismiskeybd() {
    if (content)
        content->resignFirstResponder();
    if (numberField)
        numberField->resignFirstResponder();
}
