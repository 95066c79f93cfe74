#pragma once

#include "platform/foundation/Utf8Text.h"
#include "platform/foundation/Value.h"

namespace plat {

// The description of a value as the log prints it for "%@" (see describe), written in UTF-8 at
// the end of out: a log line takes a list's description without a text of it in between.
void describeInto(Utf8Buffer& out, const Value& value);
void describeInto(Utf8Buffer& out, const Array& array);

} // namespace plat
