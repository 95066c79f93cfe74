// The list files keep their bytes: every list under golden/ was written by the application
// through libplist, and the writer must print the same bytes, from the value and from the file
// read back.
#include "GoldenLists.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include "tests/support/Fixtures.h"
#include "tests/support/ValuePrinter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace plat;

namespace {

QByteArray goldenBytes(const char* name) {
    QFile file(QStringLiteral(VELLORO_SOURCE_DIR "/tests/unit/foundation/golden/%1.plist")
                   .arg(QString::fromUtf8(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

class PropertyListGolden : public testing_support::FreshContainer {};

TEST_F(PropertyListGolden, TheWriterPrintsTheBytesTheListFilesHaveAlwaysHeld) {
    LogCapture log; // the list of characters XML cannot hold logs their replacement
    for (const golden::GoldenList& list : golden::goldenLists()) {
        SCOPED_TRACE(list.name);
        const QByteArray expected = goldenBytes(list.name);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(PropertyList::toXml(list.value), expected);
        if (list.value.isArray()) {
            const QString path = documents() + "/" + list.name + ".plist";
            ASSERT_TRUE(PropertyList::writeFile(list.value.toArray(), path));
            QFile written(path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), expected);
        }

        // Read back and written again: the same bytes, whatever the types and the years.
        const std::optional<Value> read = PropertyList::fromData(expected);
        ASSERT_TRUE(read);
        EXPECT_EQ(PropertyList::toXml(*read), expected);
    }
}

} // namespace
