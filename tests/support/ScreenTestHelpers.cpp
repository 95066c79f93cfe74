#include "tests/support/ScreenTestHelpers.h"

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "platform/foundation/NotificationCenter.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace testing_support {

plat::Date at(const char* iso) {
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    EXPECT_TRUE(t.isValid()) << iso;
    return plat::Date::fromUnixSeconds(double(t.toMSecsSinceEpoch()) / 1000.0);
}

plat::Value record(const char* iso, const QString& number, const QString& name,
                   const QString& text) {
    return messages::makeRecord(at(iso), number, name, text);
}

std::shared_ptr<ListChangedCounter> ListChangedCounter::make() {
    auto counter = std::make_shared<ListChangedCounter>();
    plat::NotificationCenter::defaultCenter().addObserver(
        counter, PLAT_SELECTOR(ListChangedCounter, heard), messages::kSmsListChanged);
    return counter;
}

} // namespace testing_support
