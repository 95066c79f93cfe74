/*
 * The tests cover the script syntax at three levels: a single line, a whole text and a file. The
 * line table separates three outcomes, namely a step, nothing to do, and an error. The script
 * tests then check that line numbers survive skipped lines and that an error does not end the
 * parsing.
 */
#include "platform/ui/automation/ScriptParser.h"

#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using plat::automation::parseLine;
using plat::automation::parseScript;

struct LineCase {
    const char* line;
    // With null here, the error flag tells a broken line from a blank or a comment.
    const char* verb; // null: no step (blank, comment or error)
    QStringList args;
    bool error = false;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.line));
}

class ParseLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseLineTest, ReadsVerbAndArguments) {
    const LineCase& c = GetParam();
    // The 7 is arbitrary and only has to come back unchanged in the step.
    const auto parsed = parseLine(QString::fromUtf8(c.line), 7);
    EXPECT_EQ(!parsed.error.isEmpty(), c.error) << parsed.error.toStdString();
    EXPECT_EQ(parsed.isStep, c.verb != nullptr);
    // Without a step there are no fields worth comparing.
    if (!c.verb)
        return;
    EXPECT_EQ(parsed.step.verb, QString::fromUtf8(c.verb));
    EXPECT_EQ(parsed.step.args, c.args);
    EXPECT_EQ(parsed.step.line, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLineTest,
    ::testing::Values(
        LineCase{"home", "home", {}}, LineCase{"  tap   saveButton  ", "tap", {"saveButton"}},
        LineCase{"\ttype\tnumberField\t5551234", "type", {"numberField", "5551234"}},
        LineCase{"type smsText \"Hello there, Bob\"", "type", {"smsText", "Hello there, Bob"}},
        LineCase{"expect-text label \"\"", "expect-text", {"label", ""}},
        LineCase{R"(type t "say \"hi\" now")", "type", {"t", "say \"hi\" now"}},
        LineCase{R"(type t "back\\slash")", "type", {"t", "back\\slash"}},
        LineCase{R"(type t "ends with \\")", "type", {"t", "ends with \\"}},
        LineCase{"type t \"a # is no comment\"", "type", {"t", "a # is no comment"}},
        LineCase{"tap saveButton # then the list", "tap", {"saveButton"}},
        LineCase{"tap save#1", "tap", {"save#1"}},
        LineCase{"type t C:\\path", "type", {"t", "C:\\path"}},
        LineCase{"expect-title \"Sending List\"\r", "expect-title", {"Sending List"}},
        LineCase{"type t \"Grüße 😀\"", "type", {"t", "Grüße 😀"}}, LineCase{"", nullptr, {}},
        LineCase{"   \t ", nullptr, {}}, LineCase{"# a comment", nullptr, {}},
        LineCase{"   # indented comment", nullptr, {}},
        LineCase{"type t \"never closed", nullptr, {}, true},
        LineCase{R"(type t "escape at end\)", nullptr, {}, true},
        LineCase{R"(type t "bad \n escape")", nullptr, {}, true},
        LineCase{"type t \"glued\"on", nullptr, {}, true},
        LineCase{"type t in\"side", nullptr, {}, true}),
    [](const ::testing::TestParamInfo<LineCase>& tested) {
        return testing_support::caseName(tested.index, tested.param.line);
    });

TEST(ParseScriptTest, KeepsLineNumbersAndSkipsCommentsAndBlankLines) {
    const auto script =
        parseScript(QStringLiteral("# setup\n\nhome\n  \nclock 2027-03-28T09:30 # local\n"
                                   "type t \"x\n"
                                   "open\n"),
                    QStringLiteral("/scripts"));
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].verb, "home");
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[1].line, 5);
    // The text of a step leaves out the comment behind it.
    EXPECT_EQ(script.steps[1].text, "clock 2027-03-28T09:30");
    EXPECT_EQ(script.steps[1].scriptDir, "/scripts");
    EXPECT_EQ(script.steps[2].line, 7);
    ASSERT_EQ(script.errors.size(), 1);
    EXPECT_TRUE(script.errors[0].startsWith("line 6: ")) << script.errors[0].toStdString();
}

TEST(ParseScriptTest, AnUnreadableFileIsOneError) {
    const auto script = plat::automation::readScript(QStringLiteral("/nonexistent/never.scenario"));
    // A file that cannot be read gives no steps and an error that names its path.
    EXPECT_TRUE(script.steps.empty());
    ASSERT_EQ(script.errors.size(), 1);
    EXPECT_TRUE(script.errors[0].contains("/nonexistent/never.scenario"));
}

} // namespace
