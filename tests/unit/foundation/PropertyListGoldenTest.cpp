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

// A file is printed into it a megabyte at a time: a list of several, with texts and data that
// straddle the pieces, is written as the same bytes the printer gives in one.
TEST_F(PropertyListGolden, AListOfManyMegabytesIsWrittenAsPrintedWhole) {
    Array list;
    const QString text = QString::fromUtf8("Grüße & <日本語> 😀 ") + QString(200, u'x');
    for (int i = 0; i < 12000; ++i)
        list.push_back(i % 7 ? golden::record(1806226200.0 + 60 * i, "5551234", text.left(i % 97),
                                              text.mid(i % 13))
                             : Value(Array{golden::data(i % 300), Value(i), Value(0.25 * i)}));
    const QByteArray whole = PropertyList::toXml(Value(list));
    ASSERT_GT(whole.size(), 3 << 20);
    const QString path = documents() + "/large.plist";
    ASSERT_TRUE(PropertyList::writeFile(list, path));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll() == whole); // not printed: megabytes
}

} // namespace
