#include "MessagesTestSupport.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <thread>

using namespace messages;
using namespace messages_test;

namespace {

class ListFilesTest : public MessagesTest {};

TEST_F(ListFilesTest, TheTwoListFilesLieInDocuments) {
    EXPECT_EQ(pending(), documents() + "/toBeSent.plist");
    EXPECT_EQ(history(), documents() + "/historySent.plist");
    EXPECT_NE(pending(), history());
    // As an owner computes it: the first Documents directory and the name as a path component.
    EXPECT_EQ(
        plat::stringByAppendingPathComponent(plat::documentDirectoryPath(), kPendingListFileName),
        pending());
}

TEST_F(ListFilesTest, LoadsGiveTheThreeOutcomes) {
    const plat::Array list{recordDue(60, "1", "one"), recordDue(-60, "2", "two")};
    struct Case {
        const char* what;
        std::optional<QByteArray> bytes; // none: no file
        LoadOutcome outcome;
        std::optional<plat::Array> changeable;
    };
    const std::vector<Case> cases = {
        {"no file", std::nullopt, LoadOutcome::NoFile, plat::Array{}},
        {"a list", plat::PropertyList::toXml(plat::Value(list)), LoadOutcome::Loaded, list},
        {"an empty list", plat::PropertyList::toXml(plat::Value(plat::Array{})),
         LoadOutcome::Loaded, plat::Array{}},
        {"a dictionary",
         plat::PropertyList::toXml(plat::Value(plat::Dictionary{{"a", plat::Value(1)}})),
         LoadOutcome::Unreadable, std::nullopt},
        {"garbage", QByteArray("\x00\x01garbage", 9), LoadOutcome::Unreadable, std::nullopt},
        {"an empty file", QByteArray(), LoadOutcome::Unreadable, std::nullopt},
    };
    const plat::Value kept = recordDue(0, "kept", "already shown");
    for (const auto& c : cases) {
        QFile::remove(pending());
        if (c.bytes)
            writeBytes(pending(), *c.bytes);
        LoadOutcome outcome{};
        EXPECT_EQ(ListFiles::loadChangeable(pending(), &outcome), c.changeable) << c.what;
        EXPECT_EQ(outcome, c.outcome) << c.what;

        plat::Array shown{kept};
        EXPECT_EQ(ListFiles::loadReadOnly(pending(), shown), c.outcome) << c.what;
        plat::Array expected{kept};
        for (const auto& r : c.changeable.value_or(plat::Array{}))
            expected.push_back(r);
        EXPECT_EQ(shown, expected) << c.what;
        if (c.bytes) {
            EXPECT_EQ(fileBytes(pending()), *c.bytes) << c.what; // loading never touches the file
        }
    }
}

TEST_F(ListFilesTest, RewritesKeepRecordsWholeAndEmptyListsAsFiles) {
    ASSERT_FALSE(QFile::exists(pending()));
    const plat::Value first = makeRecord(kNow, "+49 170 555", QString(), QString());
    ASSERT_TRUE(ListFiles::rewrite(pending(), {first}));
    const plat::Array read = readList(pending());
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].toArray().size(), 4u); // empty name and text stay elements
    EXPECT_EQ(read[0], makeRecord(kNow, "+49 170 555", "", ""));
    EXPECT_TRUE(read[0].toArray()[kName].isString());

    ASSERT_TRUE(ListFiles::rewrite(pending(), {}));
    EXPECT_TRUE(QFile::exists(pending()));
    EXPECT_TRUE(fileBytes(pending()).contains("<array/>"));
    EXPECT_EQ(ListFiles::loadChangeable(pending()), plat::Array{});
}

TEST(MessageRecord, ReadsOnlyRecordsOfTheFourTypedElements) {
    const plat::Value date{kNow};
    struct Case {
        const char* what;
        plat::Value record;
        bool wellFormed;
    };
    const std::vector<Case> cases = {
        {"whole", plat::Value(plat::Array{date, "1", "Ann", "hi"}), true},
        {"one more element", plat::Value(plat::Array{date, "1", "Ann", "hi", 5}), true},
        {"three elements", plat::Value(plat::Array{date, "1", "Ann"}), false},
        {"empty", plat::Value(plat::Array{}), false},
        {"number as integer", plat::Value(plat::Array{date, 5551234, "Ann", "hi"}), false},
        {"time as string", plat::Value(plat::Array{"2027-03-28", "1", "Ann", "hi"}), false},
        {"text as data", plat::Value(plat::Array{date, "1", "Ann", QByteArray("hi")}), false},
        {"not an array", plat::Value("record"), false},
    };
    for (const auto& c : cases) {
        const std::optional<MessageRecord> r = MessageRecord::read(c.record);
        EXPECT_EQ(r.has_value(), c.wellFormed) << c.what;
        if (r) {
            EXPECT_EQ(r->sendTime, kNow);
            EXPECT_EQ(r->number, "1");
            EXPECT_EQ(r->name, "Ann");
            EXPECT_EQ(r->text, "hi");
        }
    }
    // The safe element readers never fail, whatever the shape.
    const plat::Value odd(plat::Array{"not a date", 42});
    EXPECT_FALSE(recordSendTime(odd));
    EXPECT_EQ(recordString(odd, kNumber), "");
    EXPECT_EQ(recordString(odd, kText), "");
    EXPECT_TRUE(recordElement(plat::Value("x"), kSendTime).isNone());
    EXPECT_EQ((MessageRecord{kNow, "1", "", "t"}.toValue()), makeRecord(kNow, "1", "", "t"));
}

// What Python's plistlib and other writers read we read too: UTF-8 after a byte-order mark, and
// UTF-16 in either byte order, with a mark or without.
TEST_F(ListFilesTest, ListsInOtherEncodingsOfXmlLoad) {
    const plat::Array list{recordDue(60, "+49 170", "Grüße & <ünïcödé> 😀", "Zoë"),
                           recordDue(-60, "2", "")};
    const QByteArray utf8 = ListFiles::encode(list);
    const QString text = QString::fromUtf8(utf8);
    const QByteArray declared16 =
        QByteArray(utf8).replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    auto utf16 = [](const QString& s, bool big, bool mark) {
        QByteArray out;
        if (mark)
            out += big ? "\xFE\xFF" : "\xFF\xFE";
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            const char hi = char(u >> 8), lo = char(u & 0xFF);
            out += big ? QByteArray{&hi, 1} + QByteArray{&lo, 1}
                       : QByteArray{&lo, 1} + QByteArray{&hi, 1};
        }
        return out;
    };
    const QString text16 = QString::fromUtf8(declared16);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-16 little-endian, marked", utf16(text16, false, true)},
        {"UTF-16 big-endian, marked", utf16(text16, true, true)},
        {"UTF-16 little-endian, unmarked", utf16(text16, false, false)},
        {"UTF-16 big-endian, unmarked", utf16(text16, true, false)},
        {"UTF-16 declared as UTF-8", utf16(text, false, true)},
    };
    for (const auto& c : cases) {
        writeBytes(pending(), c.bytes);
        LoadOutcome outcome{};
        EXPECT_EQ(ListFiles::loadChangeable(pending(), &outcome), list) << c.what;
        EXPECT_EQ(outcome, LoadOutcome::Loaded) << c.what;
        EXPECT_EQ(fileBytes(pending()), c.bytes) << c.what << ": a load changed the file";
    }

    // Latin-1 where the declaration names it, in any of its usual names.
    const plat::Array latin{recordDue(60, "+49 170", "Grüße & <Zoë>", "Jürgen Köhler")};
    const QString latinText = QString::fromUtf8(ListFiles::encode(latin));
    for (const char* name : {"ISO-8859-1", "iso-8859-1", "latin1"}) {
        const QByteArray bytes =
            QString(latinText)
                .replace("encoding=\"UTF-8\"", QString("encoding='%1'").arg(name))
                .toLatin1();
        ASSERT_NE(bytes, latinText.toUtf8());
        writeBytes(pending(), bytes);
        LoadOutcome outcome{};
        EXPECT_EQ(ListFiles::loadChangeable(pending(), &outcome), latin) << name;
        EXPECT_EQ(outcome, LoadOutcome::Loaded) << name;
    }
}

// Bytes that are not the UTF-8 their declaration says (a list saved in Latin-1 by a text editor)
// are no list: loaded, every such character would be U+FFFD and the next rewrite would write it
// so. The file stays as it is.
TEST_F(ListFilesTest, TextThatIsNotTheUtf8ItSaysIsNoList) {
    const QByteArray utf8 = ListFiles::encode({recordDue(60, "1", "Grüße", "Zoë")});
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a string in Latin-1", QByteArray(utf8).replace("Grüße", "Gr\xFC\xDF"
                                                                  "e")},
        {"a cut sequence", QByteArray(utf8).replace("Zoë", "Zo\xC3")},
        {"a surrogate encoded", QByteArray(utf8).replace("Zoë", "Zo\xED\xA0\x80")},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.bytes, utf8) << c.what;
        writeBytes(pending(), c.bytes);
        LoadOutcome outcome{};
        EXPECT_EQ(ListFiles::loadChangeable(pending(), &outcome), std::nullopt) << c.what;
        EXPECT_EQ(outcome, LoadOutcome::Unreadable) << c.what;
        EXPECT_EQ(fileBytes(pending()), c.bytes) << c.what << ": the file was changed";
    }
    // U+FFFD written as itself is a character like any other.
    const plat::Array replaced{recordDue(60, "1", "a \xEF\xBF\xBD b")};
    writeBytes(pending(), ListFiles::encode(replaced));
    EXPECT_EQ(ListFiles::loadChangeable(pending()), replaced);
}

struct Listener : plat::Object {
    void reloadData() { ++reloads; }
    int reloads = 0;
};

TEST_F(ListFilesTest, TheChangeNotificationReachesItsObservers) {
    ListFiles::postListChanged(); // nobody listening: nothing happens
    auto listener = std::make_shared<Listener>();
    plat::NotificationCenter::defaultCenter().addObserver(
        listener, PLAT_SELECTOR(Listener, reloadData), "sms list changed");
    ListFiles::postListChanged();
    EXPECT_EQ(listener->reloads, 1);
}

TEST_F(ListFilesTest, TheListLockIsRecursiveAndKeepsOtherThreadsOut) {
    std::lock_guard outer(ListFiles::lock());
    {
        std::lock_guard inner(ListFiles::lock()); // the holder may lock again, and load and write
        ASSERT_TRUE(ListFiles::rewrite(pending(), {}));
        EXPECT_TRUE(ListFiles::loadChangeable(pending()));
    }
    bool otherGotIt = true;
    std::thread([&] {
        otherGotIt = ListFiles::lock().try_lock();
        if (otherGotIt)
            ListFiles::lock().unlock();
    }).join();
    EXPECT_FALSE(otherGotIt);
}

} // namespace
