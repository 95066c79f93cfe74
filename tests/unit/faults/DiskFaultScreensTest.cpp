// The screens that write the list files, on a full disk and on a read-only Documents folder.
#include "DiskFault.h"
#include "ScreenHarness.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/Label.h"
#include "screens/SetDateVc.h"
#include "screens/Velloro_SMSViewController.h"
#include "screens/addSMSVc.h"

using namespace faults_test;

namespace {

class DiskFaultScreensTest : public DiskFaultTest {
protected:
    plat::LogCapture log;
};

// The editor's save that cannot be written keeps the editor open with what the user typed,
// says so, and posts nothing; the same save goes through once Documents takes writes again.
TEST_P(DiskFaultScreensTest, TheEditorsFailedSaveIsNotReportedAsSaved) {
    const plat::Value stored = recordDue(-3600, "111", "already waiting");
    writeList(pending(), {stored});
    const QByteArray before = fileBytes(pending());
    auto changes = ListChangedCounter::make();
    auto root = std::make_shared<plat::ViewController>();
    ScreenHarness ui(root);

    auto editor = addSMSVc::init();
    editor->setIfCanEdit(true);
    ui.push(editor);
    ASSERT_TRUE(ui.typeInto(editor->content, "keep me"));
    ASSERT_TRUE(ui.typeInto(editor->numberField, "555"));
    editor->dismiskeybd();
    ui.settle();
    ASSERT_TRUE(ui.tap(editor->setTimeButton));
    auto picker = std::dynamic_pointer_cast<SetDateVc>(ui.top());
    ASSERT_TRUE(picker && picker->dtPicker);
    const plat::Date sendTime = kNow.addingTimeInterval(3600 - 60); // a whole minute ahead
    filled(picker->dtPicker).pickDate(sendTime);
    ui.nav->popViewControllerAnimated(true);
    ui.settle();
    ASSERT_FALSE(filled(editor->saveButton).isHidden());

    ASSERT_TRUE(fault->apply(0));
    log.clear();
    ASSERT_TRUE(ui.tap(editor->saveButton));

    EXPECT_EQ(ui.top(), editor) << "the editor closed as if the message were saved";
    EXPECT_EQ(changes->posts, 0);
    EXPECT_EQ(fileBytes(pending()), before);
    EXPECT_FALSE(filled(editor->saveErrorlb).isHidden());
    EXPECT_EQ(filled(editor->saveErrorlb).text(), "The message could not be saved.");
    EXPECT_FALSE(log.lines().filter("error: editor:").isEmpty())
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(filled(editor->content).text(), "keep me");
    EXPECT_EQ(filled(editor->numberField).text(), "555");

    fault->lift();
    ASSERT_TRUE(ui.tap(editor->saveButton));
    EXPECT_EQ(ui.top(), root);
    EXPECT_EQ(changes->posts, 1);
    EXPECT_EQ(readList(pending()),
              (plat::Array{stored, messages::makeRecord(sendTime, "555", "", "keep me")}));
}

// A delete that cannot be written leaves the file whole; the row comes back at the next reload,
// and a delete once Documents takes writes again removes it from the file.
TEST_P(DiskFaultScreensTest, TheListScreensFailedDeleteLeavesTheFileIntact) {
    const plat::Array list = {recordDue(-60, "111", "one"), recordDue(-120, "222", "two"),
                              recordDue(-180, "333", "three")};
    writeList(pending(), list);
    const QByteArray before = fileBytes(pending());
    auto screen = std::make_shared<Velloro_SMSViewController>();
    ScreenHarness ui(screen);
    ASSERT_TRUE(ui.table());
    ASSERT_EQ(ui.table()->numberOfRowsInSection(0), 3);

    ASSERT_TRUE(fault->apply(0));
    log.clear();
    ASSERT_TRUE(ui.swipeDelete(1));
    EXPECT_EQ(fileBytes(pending()), before);
    EXPECT_FALSE(log.lines().filter("error: ").isEmpty()) << log.lines().join('\n').toStdString();
    EXPECT_EQ(ui.table()->numberOfRowsInSection(0), 2);

    plat::NotificationCenter::defaultCenter().postNotificationName(messages::kSmsListChanged);
    ui.settle();
    EXPECT_EQ(ui.table()->numberOfRowsInSection(0), 3) << "the reload shows the file again";

    fault->lift();
    ASSERT_TRUE(ui.swipeDelete(1));
    EXPECT_EQ(readList(pending()), (plat::Array{list[0], list[2]}));
    EXPECT_EQ(ui.table()->numberOfRowsInSection(0), 2);
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaultScreensTest,
                         ::testing::Values(DiskFaultKind::FullDisk, DiskFaultKind::ReadOnly),
                         faultName);

} // namespace
