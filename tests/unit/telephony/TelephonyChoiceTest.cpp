/*
 * Checks the rule that picks the telephony back end: a forced value wins, then automation means
 * the outbox, and only then does it matter whether ModemManager is there. The bus query is passed
 * in as a function, so no bus is needed and the calls to it can be counted. The log line made from
 * a choice is checked as well.
 */
#include "platform/telephony/TelephonyChoice.h"

#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

namespace {

using plat::TelephonyBackEnd;

struct Case {
    const char* name;
    QString forced;
    bool automation;
    bool modemManager;
    TelephonyBackEnd expected;
    // A fragment of the reason, not its full text.
    const char* why;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class TelephonyChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(TelephonyChoiceTest, FollowsTheRule) {
    const Case& c = GetParam();
    int asked = 0;
    const plat::TelephonyChoice choice = plat::chooseTelephony(c.forced, c.automation, [&] {
        ++asked;
        return c.modemManager;
    });
    EXPECT_EQ(choice.backEnd, c.expected);
    EXPECT_TRUE(choice.why.contains(QString::fromUtf8(c.why))) << choice.why.toStdString();
    // The bus is asked only when nothing else decided.
    EXPECT_EQ(asked, c.forced.isEmpty() && !c.automation ? 1 : 0);
}

constexpr auto Modem = TelephonyBackEnd::Modem;
constexpr auto Outbox = TelephonyBackEnd::Outbox;

// The forced rows contradict what the bus would answer, modem with no ModemManager and outbox with
// one, so only the forced value can explain their results.
INSTANTIATE_TEST_SUITE_P(
    Rule, TelephonyChoiceTest,
    ::testing::Values(Case{"ModemManagerThere", "", false, true, Modem, "on the system bus"},
                      Case{"NoModemManager", "", false, false, Outbox, "no ModemManager"},
                      Case{"AutomationKeepsToTheOutbox", "", true, true, Outbox, "automation"},
                      Case{"ForcedModem", "modem", false, false, Modem, "--telephony modem"},
                      Case{"ForcedModemInAutomation", "modem", true, false, Modem,
                           "--telephony modem"},
                      Case{"ForcedOutbox", "outbox", false, true, Outbox, "--telephony outbox"}),
    [](const ::testing::TestParamInfo<Case>& tested) {
        return testing_support::caseName(tested.index, tested.param.name);
    });

TEST(TelephonyChoiceTest, TheLogLineSaysWhereMessagesGoAndWhy) {
    // The choice comes from the real rule, so its reason and the description are tested together.
    const QString modem = plat::describeTelephony(
        plat::chooseTelephony("", false, [] { return true; }), "/c/Telephony/outbox.jsonl");
    EXPECT_TRUE(modem.startsWith("telephony: messages go out through a modem"))
        << modem.toStdString();
    EXPECT_TRUE(modem.contains("/c/Telephony/outbox.jsonl"));
    const QString outbox = plat::describeTelephony(
        plat::chooseTelephony("", false, [] { return false; }), "/c/Telephony/outbox.jsonl");
    EXPECT_TRUE(outbox.contains("not to a phone network")) << outbox.toStdString();
    EXPECT_TRUE(outbox.contains("no ModemManager on the system bus"));
}

} // namespace
