// List files that the application never writes: hand-edited records of every wrong shape, huge
// texts, and a hundred thousand records.
#include "FaultsSupport.h"
#include "ScreenHarness.h"

#include "messages/SenderPass.h"
#include "screens/RecordCell.h"
#include "screens/Velloro_SMSViewController.h"
#include "screens/addSMSVc.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"

#include <QFileInfo>

using namespace faults_test;

namespace {

// Records as a person editing the file by hand might leave them. Two are well formed and due
// (111, 777), one is well formed and waits (888); "555" has one element more than a record and
// is due all the same.
const char kHandEdited[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array>
  <array><date>2027-03-28T09:00:00Z</date><string>111</string><string></string><string>due A</string></array>
  <array><string>2027-03-28T09:00:00Z</string><string>222</string><string></string><string>date as text</string></array>
  <array><date>2027-03-28T09:00:00Z</date><integer>333</integer><string></string><string>number as integer</string></array>
  <array><date>2027-03-28T09:00:00Z</date><string>444</string></array>
  <array/>
  <string>just a string</string>
  <dict><key>date</key><date>2027-03-28T09:00:00Z</date><key>number</key><string>999</string></dict>
  <array><array><array><dict><key>x</key><array><integer>1</integer><real>2.5</real><true/><data>AAEC</data></array></dict></array></array><string>999</string></array>
  <array><date>2027-03-28T09:00:00Z</date><string>555</string><string></string><string>five</string><string>extra</string></array>
  <array><date>2027-03-28T09:00:00Z</date><string>666</string><string></string><integer>6</integer></array>
  <array><date>2027-03-28T09:00:00Z</date><string>777</string><string>Name</string><string>due B</string></array>
  <array><date>2030-01-01T00:00:00Z</date><string>888</string><string></string><string>not yet</string></array>
</array>
</plist>
)";

// The fixture adds nothing to its base, whose clock stands still at 2027-03-28T09:31:00Z. The
// hand-edited records dated 09:00 that day are therefore 31 minutes overdue, and the one from 2030
// waits.
class HandEditedListTest : public FaultsTest {};

// Positions in the parsed list matter from here on: 0, 8 and 10 are the records that go out (111,
// 555, 777), 11 is the well-formed one that waits, and the other eight are malformed.
TEST_F(HandEditedListTest, TheSenderSendsWhatItCanAndKeepsEveryMalformedRecordAsItWas) {
    writeBytes(pending(), kHandEdited);
    const std::optional<plat::Array> loaded = readList(pending());
    ASSERT_TRUE(loaded);
    // The malformed elements must survive parsing as well, the empty array included, or the
    // indexes used below would point at other records.
    ASSERT_EQ(loaded->size(), 12u);

    // Nothing is checked until three passes have run, so a record sent again by a later pass, or a
    // malformed one dropped or altered on a second reading, fails the test too.
    for (int pass = 0; pass < 3; ++pass)
        messages::SenderPass::run(pending(), history());

    EXPECT_EQ(sends(), (QStringList{"111:due A", "555:five", "777:due B"}));
    plat::Array kept = *loaded;
    // The highest index goes first: erasing 0 before 8 would move 555 down to 7 and take out the
    // wrong record.
    for (std::size_t sent : {10u, 8u, 0u})
        kept.erase(kept.begin() + long(sent));
    // Nine records remain, in their old order and with their old types; the integer 333, for one,
    // must not come back as a string.
    EXPECT_EQ(readList(pending()), kept);
    // The history takes the whole record, so 555 is expected there with its fifth element,
    // "extra".
    EXPECT_EQ(readList(history()), (plat::Array{(*loaded)[0], (*loaded)[8], (*loaded)[10]}));
}

// Every row can be made, tapped and deleted; a delete keeps the other malformed records whole.
TEST_F(HandEditedListTest, TheListScreenShowsEveryRowAndStaysUsable) {
    writeBytes(pending(), kHandEdited);
    const std::optional<plat::Array> loaded = readList(pending());
    ASSERT_TRUE(loaded);
    auto screen = std::make_shared<Velloro_SMSViewController>();
    ScreenHarness ui(screen);
    plat::TableView* table = ui.table();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfRowsInSection(0), 12);
    for (int row = 0; row < 12; ++row) {
        // Each row is scrolled into view before its cell is asked for, because the table makes
        // cells only for rows in view.
        table->scrollToRowAtIndexPath({0, row});
        ui.settle();
        EXPECT_TRUE(table->cellForRowAtIndexPath({0, row})) << "row " << row;
    }
    // The loop ended on row 11, so its cell is still in view. Its text shows that the malformed
    // rows above have not shifted the rows against the records.
    auto* last =
        plat::viewWithTag<plat::Label>(table->cellForRowAtIndexPath({0, 11}), RecordCell::kTextTag);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text(), "not yet");

    // A malformed row opens the editor like any other, and back leaves the file alone.
    const QByteArray before = fileBytes(pending());
    // Row 7 is the record with nested arrays where the date belongs and no text element at all.
    ASSERT_TRUE(ui.tapRow(7));
    EXPECT_TRUE(std::dynamic_pointer_cast<addSMSVc>(ui.top()));
    ui.nav->popViewControllerAnimated(true);
    ui.settle();
    EXPECT_EQ(ui.top(), screen);
    // Bytes are compared, not parsed lists: merely writing the same records back in another layout
    // would count as a change.
    EXPECT_EQ(fileBytes(pending()), before);

    // Row 5 is the bare string, which is not even an array. Rows follow the order of the file, so
    // the same index is erased from the expected list.
    ASSERT_TRUE(ui.swipeDelete(5));
    plat::Array expected = *loaded;
    expected.erase(expected.begin() + 5);
    EXPECT_EQ(readList(pending()), expected);
    EXPECT_EQ(ui.table()->numberOfRowsInSection(0), 11);
}

TEST_F(HandEditedListTest, MegabyteTextsAreSentWholeAndKeptWhole) {
    // The text is 1048568 + 7 = 1048575 characters long, and its distinct ending makes a cut at
    // the tail show up.
    const QString big = QString(1024 * 1024 - 8, QChar(u'x')) + "the end";
    const QString bigToo = QString(1024 * 1024, QChar(u'\u00e9')); // two bytes each in UTF-8
    const plat::Value due = recordDue(60, "111", big);
    // A negative number of seconds puts the send time a minute after the frozen now, so this text
    // of 2 MiB in UTF-8 is only read and written back by the pass, never sent.
    const plat::Value waits = recordDue(-60, "222", bigToo);
    writeList(pending(), {due, waits});

    messages::SenderPass::run(pending(), history());

    const auto outbox = plat::MessageCenter::readOutbox();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].text, big);
    EXPECT_EQ(readList(pending()), plat::Array{waits});
    EXPECT_EQ(readList(history()), plat::Array{due});

    auto screen = std::make_shared<Velloro_SMSViewController>();
    ScreenHarness ui(screen);
    ASSERT_TRUE(ui.table());
    EXPECT_EQ(ui.table()->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(ui.swipeDelete(0));
    // Deleting the last record must leave a readable file with an empty list; a missing or
    // unreadable file would give no list and fail the comparison.
    EXPECT_EQ(readList(pending()), plat::Array{});
}

// A hundred thousand records: the sender finds the one due among them, and the list screen
// makes only the rows in view, however far it scrolls.
TEST_F(HandEditedListTest, AHundredThousandRecords) {
    constexpr int kRecords = 100000;
    plat::Array list;
    list.reserve(kRecords);
    // Only record 50000 is due, by a minute. The others wait 60 + i seconds, from one minute for
    // record 0 to 100059 seconds for record 99999, so no two share a send time.
    for (int i = 0; i < kRecords; ++i)
        list.push_back(recordDue(i == kRecords / 2 ? 60 : -60 - i, QString::number(i),
                                 "message " + QString::number(i)));
    writeList(pending(), list);
    RecordProperty("pendingFileBytes", int(QFileInfo(pending()).size()));

    const messages::PassResult r = messages::SenderPass::run(pending(), history());
    EXPECT_EQ(r.sent, 1);
    EXPECT_EQ(sends(), QStringList{"50000:message 50000"});
    std::optional<plat::Array> after = readList(pending());
    ASSERT_TRUE(after);
    ASSERT_EQ(after->size(), std::size_t(kRecords - 1));
    // With record 50000 gone, the old record 50001 must have moved up into its place.
    EXPECT_EQ(after->at(kRecords / 2), list.at(kRecords / 2 + 1));

    auto screen = std::make_shared<Velloro_SMSViewController>();
    ScreenHarness ui(screen);
    plat::TableView* table = ui.table();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfRowsInSection(0), kRecords - 1);
    // The stops are the first row, one further down, the row where the sent record stood, and the
    // last of the 99999 rows, 99998. Texts are compared with the list read after the pass, so row
    // 50000 has to show "message 50001".
    for (int row : {0, 1000, kRecords / 2, kRecords - 2}) {
        table->scrollToRowAtIndexPath({0, row});
        ui.settle();
        auto* text = plat::viewWithTag<plat::Label>(table->cellForRowAtIndexPath({0, row}),
                                                    RecordCell::kTextTag);
        ASSERT_TRUE(text) << "row " << row;
        EXPECT_EQ(text->text(),
                  messages::recordString(after->at(std::size_t(row)), messages::kText));
    }
    RecordProperty("rowsMade", table->cellsEverAdopted());
    // Four stops with fewer than 40 cells leave less than ten for each on average, while making
    // every row passed over would take tens of thousands.
    EXPECT_LT(table->cellsEverAdopted(), 40) << "rows were made that were never in view";

    // This is the last row, so the delete is tried at the far end of the list, and the file is
    // read again because the earlier copy still holds that record.
    ASSERT_TRUE(ui.swipeDelete(kRecords - 2));
    after = readList(pending());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size(), std::size_t(kRecords - 2));
}

} // namespace
