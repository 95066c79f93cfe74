/*
 * These tests pin down how the program's arguments become options and how the display is chosen
 * from arguments and environment. parseCommandLine reports through exitStatus: -1 means carry on
 * with the options, 0 means print the message and end well, and 2 means a bad command line
 * explained in one line. chooseDisplay takes its environment as a function, so the display cases
 * run without touching the variables of the process. Both tables name their cases through an
 * overload of describe.
 */
#include "platform/ui/device/LaunchOptions.h"

#include <QDir>

#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace plat::device;

// Gives the absolute, normalised form expected of file options. With /work as the current
// directory, "run/../s.scenario" becomes "/work/s.scenario".
QString abs(const char* path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromUtf8(path)));
}

TEST(CommandLineTest, ReadsTheOptionsInBothForms) {
    // Container and automation take their value from the next argument, contacts from behind the
    // equals sign. The ".." in the last path shows that the result is normalised as well as made
    // absolute.
    const auto line =
        parseCommandLine({"velloro-sms", "--container", "/tmp/c", "--contacts=people.vcf",
                          "--automation", "run/../s.scenario"});
    EXPECT_EQ(line.exitStatus, -1);
    EXPECT_EQ(line.options.container, "/tmp/c");
    EXPECT_EQ(line.options.contacts, abs("people.vcf"));
    EXPECT_EQ(line.options.automation, abs("s.scenario"));
}

TEST(CommandLineTest, LeavesQtsOptionsToQt) {
    // "offscreen" is the value of -platform and must not be taken for a stray argument, which
    // would end with status 2 as "Documents" does in the table of bad lines.
    const auto line =
        parseCommandLine({"velloro-sms", "-platform", "offscreen", "--style=Fusion", "-reverse"});
    EXPECT_EQ(line.exitStatus, -1) << line.message.toStdString();
    EXPECT_TRUE(line.options.automation.isEmpty());
}

struct BadLine {
    // The program name comes first, as in a real argument list.
    QStringList arguments;
    // Only a part of the expected message, so the rest of the wording may change freely.
    const char* mentions;
};

std::string describe(const BadLine& line) {
    return line.arguments.join(u' ').toStdString();
}

void PrintTo(const BadLine& line, std::ostream* os) {
    *os << ::testing::PrintToString(describe(line));
}

class BadCommandLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLineTest, EndsWithStatusTwoAndSaysWhy) {
    const auto line = parseCommandLine(GetParam().arguments);
    EXPECT_EQ(line.exitStatus, 2);
    EXPECT_TRUE(line.message.contains(QString::fromUtf8(GetParam().mentions)))
        << line.message.toStdString();
    // The reason has to fit on one line, whatever was wrong.
    EXPECT_FALSE(line.message.contains(u'\n'));
}

// A value counts as missing when it is empty, when the line ends, or when the next argument starts
// with a dash. So in "--container --contacts people.vcf" the complaint is about --container, and
// --contacts is not swallowed as its value. A flag such as --background is the reverse case and
// refuses a value.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadCommandLineTest,
    ::testing::Values(BadLine{{"velloro-sms", "--frobnicate"}, "--frobnicate"},
                      BadLine{{"velloro-sms", "--container"}, "--container needs a value"},
                      BadLine{{"velloro-sms", "--automation="}, "--automation needs a value"},
                      BadLine{{"velloro-sms", "--contacts", ""}, "--contacts needs a value"},
                      BadLine{{"velloro-sms", "--container", "--contacts", "people.vcf"},
                              "--container needs a value"},
                      BadLine{{"velloro-sms", "--automation", "-platform", "offscreen"},
                              "--automation needs a value"},
                      BadLine{{"velloro-sms", "-platform"}, "-platform needs a value"},
                      BadLine{{"velloro-sms", "Documents"}, "unexpected argument \"Documents\""},
                      BadLine{{"velloro-sms", "--container", "/c", "extra"}, "\"extra\""},
                      BadLine{{"velloro-sms", "-x"}, "unknown option -x"},
                      BadLine{{"velloro-sms", "--telephony", "sim"}, "modem or outbox"},
                      BadLine{{"velloro-sms", "--telephony"}, "--telephony needs a value"},
                      BadLine{{"velloro-sms", "--background=yes"}, "takes no value"}),
    [](const ::testing::TestParamInfo<BadLine>& tested) {
        return testing_support::caseName(tested.index, describe(tested.param));
    });

TEST(CommandLineTest, HelpPrintsUsageAndEndsWell) {
    // The valid option ahead of --help does not keep the help from winning.
    const auto line = parseCommandLine({"velloro-sms", "--container", "/x", "--help"});
    EXPECT_EQ(line.exitStatus, 0);
    EXPECT_TRUE(line.message.contains("--automation FILE"));
    EXPECT_TRUE(line.message.contains("--telephony modem|outbox"));
}

TEST(CommandLineTest, VersionPrintsTheProgramAndItsVersion) {
    const auto line = parseCommandLine({"velloro-sms", "--version"});
    EXPECT_EQ(line.exitStatus, 0);
    // Only the major version is fixed here, so a step to 2 needs a change in this line.
    EXPECT_TRUE(line.message.startsWith("velloro-sms 1.")) << line.message.toStdString();
    EXPECT_FALSE(line.message.contains(u'\n'));
}

TEST(CommandLineTest, ReadsTheTelephonyAndTheBackgroundStart) {
    for (const char* which : {"modem", "outbox"}) {
        const auto line = parseCommandLine({"velloro-sms", "--telephony", which, "--background"});
        EXPECT_EQ(line.exitStatus, -1) << line.message.toStdString();
        EXPECT_EQ(line.options.telephony, which);
        EXPECT_TRUE(line.options.background);
    }
    // The equals form works for --telephony too, and background stays false unless it is asked
    // for.
    const auto plain = parseCommandLine({"velloro-sms", "--telephony=outbox"});
    EXPECT_EQ(plain.options.telephony, "outbox");
    EXPECT_FALSE(plain.options.background);
}

struct DisplayCase {
    // A variable that is not listed counts as unset, while one listed with "" is set but empty.
    std::map<std::string, QString> environment;
    // Without the program name, which the test body puts in front.
    QStringList arguments;
    bool automation;
    DisplayChoice expected;
};

std::string describe(const DisplayCase& c) {
    QStringList parts;
    for (const auto& [name, value] : c.environment)
        parts.append(QString::fromStdString(name) + "=" + value);
    parts += c.arguments;
    // The first two cases have neither variables nor arguments, so only this word tells their
    // descriptions apart.
    parts.append(c.automation ? "automation" : "interactive");
    return parts.join(u' ').toStdString();
}

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << describe(c);
}

class DisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTest, ChoosesTheDisplay) {
    const DisplayCase& c = GetParam();
    // Stands in for the environment lookup. An unset variable gives a null QString and an empty
    // one an empty QString, and both must count as no display.
    const auto env = [&c](const char* name) {
        auto it = c.environment.find(name);
        return it == c.environment.end() ? QString() : it->second;
    };
    EXPECT_EQ(chooseDisplay(QStringList{"velloro-sms"} + c.arguments, c.automation, env),
              c.expected);
}

// With nothing set, an interactive start has no display, while an automation run falls back to
// offscreen. A non-empty DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, or a -platform argument,
// leaves the choice as configured. DISPLAY=:99 does so even for automation, so the fallback never
// overrides a display that is there.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayTest,
    ::testing::Values(
        DisplayCase{{}, {}, false, DisplayChoice::Missing},
        DisplayCase{{}, {}, true, DisplayChoice::Offscreen},
        DisplayCase{{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, false, DisplayChoice::Missing},
        DisplayCase{{{"DISPLAY", ":99"}}, {}, false, DisplayChoice::AsConfigured},
        DisplayCase{{{"DISPLAY", ":99"}}, {}, true, DisplayChoice::AsConfigured},
        DisplayCase{{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false, DisplayChoice::AsConfigured},
        DisplayCase{{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false, DisplayChoice::AsConfigured},
        DisplayCase{{}, {"-platform", "offscreen"}, false, DisplayChoice::AsConfigured}),
    [](const ::testing::TestParamInfo<DisplayCase>& tested) {
        return testing_support::caseName(tested.index, describe(tested.param));
    });

// The parameterised cases are registered as Environments/DisplayTest, so this plain test forms a
// suite of its own and does not use the fixture class.
TEST(DisplayTest, TheMessageIsOneLineThatSaysHowToRunIt) {
    const QString message = noDisplayMessage();
    EXPECT_FALSE(message.contains(u'\n'));
    EXPECT_TRUE(message.contains("xvfb-run -a bash scripts/run.sh"));
}

} // namespace
