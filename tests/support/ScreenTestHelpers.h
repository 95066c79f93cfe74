#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <stdexcept>

// What the screen tests (list screen, editor, faults) share.
namespace testing_support {

// An instant from ISO 8601 text, to the millisecond ("2027-03-28T09:30:20Z"; without a zone:
// the device's).
plat::Date at(const char* iso);

// A message record as the lists hold it.
plat::Value record(const char* iso, const QString& number, const QString& name,
                   const QString& text);

// Counts the posts of "sms list changed" while it lives.
class ListChangedCounter : public plat::Object {
public:
    static std::shared_ptr<ListChangedCounter> make();
    int posts = 0;
    void heard() { ++posts; }
};

// An outlet that must be filled, as a reference (a test fails, rather than crashes, without it).
template <class W> W& filled(const QPointer<W>& outlet) {
    W* widget = outlet.data();
    if (!widget)
        throw std::runtime_error("an outlet the test needs is not filled");
    return *widget;
}

} // namespace testing_support
