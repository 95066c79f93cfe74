#pragma once

#include "platform/foundation/Date.h"

// What the send-time picker reports to the screen that opened it.
class setdatedelegate {
public:
    virtual ~setdatedelegate() = default;
    // The minute the user turned the picker to: the picked moment with its seconds set to zero.
    virtual void dateChanged(const plat::Date& date) = 0;
};
