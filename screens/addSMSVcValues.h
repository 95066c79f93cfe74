#pragma once

#include "platform/foundation/Date.h"
#include "platform/ui/controls/Button.h"

#include <QPointer>
#include <QString>

#include <memory>

// The editor's file-scope values, shared by the editor's source files and by no one else. They
// hold nothing when the program starts; each editor's creation sets the first three afresh.
namespace addSMSVcValues {

// The send time: a counted reference, so whoever holds it keeps it valid.
extern std::shared_ptr<const plat::Date> presetDate;
// The recipient number and name that the save stores.
extern QString numberString;
extern QString nameString;
// The newest keyboard-dismiss button; the window owns it.
extern QPointer<plat::Button> disKeyBtn;

} // namespace addSMSVcValues
