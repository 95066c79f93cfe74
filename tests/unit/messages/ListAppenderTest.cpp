#include "MessagesTestSupport.h"

#include "messages/ListAppender.h"

using namespace messages;
using namespace messages_test;

namespace {

class ListAppenderTest : public MessagesTest {};

// After every append, and after taking one back, the file holds exactly the bytes a rewrite of
// that list writes.
TEST_F(ListAppenderTest, AppendsLeaveTheBytesOfARewriteOfTheLongerList) {
    const std::vector<plat::Value> records = {
        recordDue(60, "1", "plain"),
        recordDue(30, "+49 170", "Tom & <Jerry>\nline two 😀", "Ann"),
        recordDue(1, "", ""),
    };
    for (const bool startEmpty : {true, false}) {
        SCOPED_TRACE(startEmpty ? "from an empty list" : "from a list of one");
        plat::Array list;
        if (!startEmpty)
            list.push_back(recordDue(86400, "0", "yesterday"));
        const QByteArray start = ListFiles::encode(list);
        writeBytes(history(), start);
        const std::optional<ListLayout> layout = ListLayout::of(start);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->opens(), startEmpty);

        ListAppender appender(history(), *layout, start.size());
        QString why;
        for (const plat::Value& r : records) {
            ASSERT_TRUE(appender.append(ListLayout::recordBytes(r), &why)) << why.toStdString();
            list.push_back(r);
            ASSERT_EQ(fileBytes(history()), ListFiles::encode(list));
        }
        ASSERT_TRUE(appender.flush(&why));
        while (!list.empty() && appender.appended() > 0) {
            ASSERT_TRUE(appender.takeBackLast(&why)) << why.toStdString();
            list.pop_back();
            ASSERT_EQ(fileBytes(history()), ListFiles::encode(list));
        }
        EXPECT_EQ(fileBytes(history()), start);
        EXPECT_EQ(ListLayout::assemble(start.left(layout->insertAt()), layout->opens(),
                                       {ListLayout::recordBytes(records[0])}),
                  ListFiles::encode(startEmpty ? plat::Array{records[0]}
                                               : plat::Array{list[0], records[0]}));
    }
    for (const plat::Value& r : records)
        EXPECT_EQ(ListLayout::recordFrom(ListLayout::recordBytes(r)), r);
}

// Bytes another writer laid out are not appended to in place (the sender rewrites them once).
TEST_F(ListAppenderTest, OnlyTheWritersOwnLayoutIsAppendedTo) {
    const QByteArray own = ListFiles::encode({recordDue(60, "1", "one")});
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" + own},
        {"no line feed at the end", own.chopped(1)},
        {"on one line", QByteArray(own).replace("\n", "").replace("\t", "")},
        {"empty", QByteArray()},
        {"cut short", own.left(own.size() / 2)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ListLayout::of(c.bytes)) << c.what;
    EXPECT_TRUE(ListLayout::of(own));
}

// A file changed since it was read is not appended to.
TEST_F(ListAppenderTest, AFileChangedSinceItWasReadIsLeftAlone) {
    const QByteArray start = ListFiles::encode({recordDue(60, "1", "one")});
    writeBytes(history(), start);
    ListAppender appender(history(), *ListLayout::of(start), start.size());
    const QByteArray changed = ListFiles::encode({recordDue(60, "2", "two, longer")});
    writeBytes(history(), changed);
    QString why;
    EXPECT_FALSE(appender.append(ListLayout::recordBytes(recordDue(1, "3", "three")), &why));
    EXPECT_EQ(fileBytes(history()), changed);
}

} // namespace
