#pragma once

#include "platform/foundation/Date.h"

namespace plat {

// When the keep-alive handler runs next: the first whole minute plus one second of the device
// clock that lies after now, unless the handler's timeout after its last run (or after it
// was installed) comes first. NaN when an argument is not a number or the timeout is not
// positive.
Date nextKeepAliveRun(const Date& now, const Date& lastRun, TimeInterval timeout);

// The first instant of the form whole minute + one second strictly after now.
Date nextMinutePlusOneSecond(const Date& now);

} // namespace plat
