#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>

namespace controls_test {

// A screen built from an interface file with one control of each class, as the editor and the
// picker screens use them; it writes down what its controls tell it.
class ComposeScreen : public plat::ViewController,
                      public plat::TextFieldDelegate,
                      public plat::TextViewDelegate {
public:
    void declareBindings(plat::InterfaceBindings& b) override;

    void textFieldDidBeginEditing(plat::TextField& f) override;
    void textFieldDidEndEditing(plat::TextField& f) override;
    bool textFieldShouldReturn(plat::TextField& f) override;
    void textViewDidBeginEditing(plat::TextView& v) override;
    void textViewDidChange(plat::TextView& v) override;
    void textViewDidEndEditing(plat::TextView& v) override;

    void saveSms() { note("saveSms"); }
    void dateChanged() { note("dateChanged"); }

    QPointer<plat::TextField> numberField;
    QPointer<plat::TextField> notesField;
    QPointer<plat::TextView> content;
    QPointer<plat::Label> countlb;
    QPointer<plat::Label> indiPhoneNumberlb;
    QPointer<plat::Button> saveButton;
    QPointer<plat::DatePicker> dtPicker;
    QStringList log;
    // Also writes there, when given (to hear a screen the test does not hold).
    QStringList* journal = nullptr;

private:
    void note(const QString& line);
};

// The interface file "ComposeScreen".
extern const QByteArray kComposeScreenUi;

} // namespace controls_test
