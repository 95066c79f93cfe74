/*
 * Runs short automation scripts against a live ComposeScreen and checks both sides: the runner's
 * exit status and printed lines, and what the screen logged or its controls hold afterwards. Each
 * test hands its script to play(), which runs it in a local event loop and returns the outcome.
 * ScreenTest gives each test a new screen with an empty log, so the logs compared here hold just
 * what the script caused.
 */
#include "ScreenFixture.h"

#include "platform/ui/automation/Runner.h"
#include "platform/ui/automation/ScriptParser.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using controls_test::need;
using controls_test::ScreenTest;

namespace {

struct Played {
    int status = -1;
    QStringList lines;
};

// Plays a script through the automation runner, as --automation does.
Played play(const QString& text) {
    Played played;
    plat::automation::Runner runner(plat::automation::parseScript(text));
    // Captured by reference: played is declared before runner, so it outlives the printer that
    // writes to it.
    runner.setPrinter([&](const QString& line) { played.lines << line; });
    EXPECT_TRUE(runner.check().isEmpty()) << runner.check().join("\n").toStdString();
    QEventLoop loop;
    QObject::connect(&runner, &plat::automation::Runner::finished, &loop, &QEventLoop::quit);
    // Bounds the wait: a script that never finishes gives up the loop after 20 seconds instead of
    // hanging the test program.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    runner.start();
    // A script can finish inside start(). Its quit() would then have come before exec(), where it
    // has no effect, and the loop would sit until the 20 second timer.
    if (!runner.isFinished())
        loop.exec();
    played.status = runner.exitStatus();
    return played;
}

using ControlVerbs = ScreenTest;

TEST_F(ControlVerbs, TypeAndClearWorkAsTheUsersKeysWould) {
    const Played p = play(R"(type content "Hi there"
expect-text content "Hi there"
expect-text countlb 8
clear content
expect-text content ""
expect-text countlb 0
)");
    EXPECT_EQ(p.status, 0) << p.lines.join("\n").toStdString();
    EXPECT_EQ(screen->log.first(), "begin:content");
    EXPECT_EQ(screen->log.count("change:content"), 9); // 8 keys, then one delete
}

TEST_F(ControlVerbs, FocusTypeAndReturnInAField) {
    const Played p = play(R"(focus content
focus numberField
type numberField 555
return numberField
expect-text numberField 555
)");
    EXPECT_EQ(p.status, 0) << p.lines.join("\n").toStdString();
    // Moving the focus ends the old input's editing before the new one begins. The three digits
    // leave no entry of their own, so the script's expect-text checks them.
    EXPECT_EQ(screen->log, (QStringList{"begin:content", "end:content", "begin:numberField",
                                        "return:numberField", "end:numberField"}));
}

TEST_F(ControlVerbs, TypingIntoAnInputThatIsNotEditingTapsIntoItFirst) {
    const Played p = play("type content x\ntype numberField 1\ntype content y\n");
    EXPECT_EQ(p.status, 0) << p.lines.join("\n").toStdString();
    // The second visit adds to the text already there: "x", then "y", gives "xy".
    EXPECT_EQ(need(screen->content)->text(), "xy");
    EXPECT_EQ(screen->log,
              (QStringList{"begin:content", "change:content", "end:content", "begin:numberField",
                           "end:numberField", "begin:content", "change:content"}));
}

TEST_F(ControlVerbs, ShownAndHiddenControls) {
    const Played p = play("expect-hidden indiPhoneNumberlb\nexpect-shown saveButton\n");
    EXPECT_EQ(p.status, 0) << p.lines.join("\n").toStdString();
}

TEST_F(ControlVerbs, PickDateTurnsThePickerAndFiresItsAction) {
    // 12 seconds past 09:30Z on 28 March. The script names a minute only, so the result is 08:15Z
    // on 1 April, 341100 seconds later, with the 12 kept. setDate() logs nothing, which leaves the
    // pick as the single "dateChanged".
    need(screen->dtPicker)->setDate(plat::Date::fromUnixSeconds(1806226200.0 + 12));
    const Played p = play("pick-date dtPicker 2027-04-01T08:15Z\n");
    EXPECT_EQ(p.status, 0) << p.lines.join("\n").toStdString();
    EXPECT_EQ(need(screen->dtPicker)->date().unixSeconds(), 1806567300.0 + 12);
    EXPECT_EQ(screen->log, QStringList{"dateChanged"});
}

TEST_F(ControlVerbs, AStepThatCannotBeDoneOrDoesNotHoldFailsWithWhatWasSeen) {
    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"expect-text countlb 7", "shows \"0\", not \"7\""},
        {"type notesField x", "did not begin editing"},
        {"expect-shown indiPhoneNumberlb", "is hidden"},
        {"expect-hidden saveButton", "is shown"},
        {"type nowhere x", "no control named"},
        {"type countlb x", "takes no text"},
        {"pick-date dtPicker tomorrow", "is not a time"},
        {"pick-date content 2027-03-28T09:30", "is no date picker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // play() also expects check() to find no fault, so even a script with an unknown control
        // must pass that check and fail only when its step runs.
        const Played p = play(QString::fromUtf8(c.script));
        EXPECT_EQ(p.status, 1);
        EXPECT_TRUE(p.lines.join("\n").contains(QString::fromUtf8(c.reason)))
            << p.lines.join("\n").toStdString();
    }
    // The refused "type notesField x" must not have left its text behind.
    EXPECT_EQ(need(screen->notesField)->text(), "");
}

} // namespace
