#pragma once

#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace controls_test {

// Writes every callback it hears as "kind:objectName", in order.
class Recorder : public plat::TextFieldDelegate, public plat::TextViewDelegate {
public:
    QStringList log;
    bool returnAnswer = true;

    void textFieldDidBeginEditing(plat::TextField& f) override { add("begin", f); }
    void textFieldDidEndEditing(plat::TextField& f) override { add("end", f); }
    bool textFieldShouldReturn(plat::TextField& f) override {
        add("return", f);
        return returnAnswer;
    }
    void textViewDidBeginEditing(plat::TextView& v) override { add("begin", v); }
    void textViewDidChange(plat::TextView& v) override { add("change", v); }
    void textViewDidEndEditing(plat::TextView& v) override { add("end", v); }

private:
    void add(const char* kind, const QWidget& w) {
        log << QString::fromUtf8(kind) + QLatin1Char(':') + w.objectName();
    }
};

// A shown 320 x 480 window to put controls in; it stays until the test ends.
std::unique_ptr<QWidget> makeWindow();

} // namespace controls_test
