/*
 * Checks how text is formatted, how values are described and how log lines are written. The format
 * table goes through run(), which hands each row's arguments to stringWithFormat; lists, dates and
 * data are compared with the whole text expected. The log tests read back what reached stderr from
 * several threads, or what live captures collected, so a capture has to be made before the lines
 * it should see.
 */
#include "platform/foundation/Log.h"

#include <QRegularExpression>

#include "tests/support/QtPrinters.h"
#include "tests/support/StderrToFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace plat;

namespace {

struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    QString expected;
};

// The arguments go over as a braced list, whose length is fixed where it is written, so each count
// needs its own call. A row with more than three arguments would lose the rest.
QString run(const FormatCase& c) {
    switch (c.args.size()) {
    case 0:
        return stringWithFormat(c.format);
    case 1:
        return stringWithFormat(c.format, {c.args[0]});
    case 2:
        return stringWithFormat(c.format, {c.args[0], c.args[1]});
    default:
        return stringWithFormat(c.format, {c.args[0], c.args[1], c.args[2]});
    }
}

TEST(StringWithFormat, ConversionsTheApplicationUses) {
    const double nan = std::nan("");
    // %% takes no argument, so in the row "%%d %d%%" the 3 goes to the single %d. A double given
    // to %d is cut toward zero, 2.9 to 2, and NaN gives 0. An unknown conversion or a lone % at
    // the end is copied as it stands.
    const std::vector<FormatCase> cases = {
        {"%@ %@", {"A SMS is sent to:", "+49 170 1234567"}, "A SMS is sent to: +49 170 1234567"},
        {"%@", {""}, ""},
        {"%d", {42}, "42"},
        {"%i", {-7}, "-7"},
        {"%u", {7u}, "7"},
        {"ifbgdstor=%d", {true}, "ifbgdstor=1"},
        {"%f", {1.5}, "1.500000"},
        {"date set = %f", {1806226200.0}, "date set = 1806226200.000000"},
        {"%f", {nan}, "nan"},
        {"%f", {-0.25}, "-0.250000"},
        {"%%d %d%%", {3}, "%d 3%"},
        {"%ld and %lu", {5L, 6UL}, "5 and 6"},
        {"[%3d|%-3d]", {1, 2}, "[  1|2  ]"},
        {"%.2f", {3.14159}, "3.14"},
        {"%d", {2.9}, "2"},
        {"%d", {nan}, "0"},
        {"%@ and %@", {"one"}, "one and (null)"}, // a missing argument, not a crash
        {"%k stays", {}, "%k stays"},
        {"trailing %", {}, "trailing %"},
        {"ümlaut %@ ✓", {"ß"}, "ümlaut ß ✓"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c), c.expected) << "format: " << c.format;
}

TEST(StringWithFormat, DescribesListsForTheAtConversion) {
    const Array record{Value(Date::fromUnixSeconds(1806226200.0)), Value("5551234"), Value(""),
                       Value("Hello, you & me")};
    const Array list{Value(record), Value(Array{})};
    // Each level indents by four spaces, a comma follows each element but the last, and an empty
    // list stays on one line.
    EXPECT_EQ(format("savearray=%@", list), "savearray=(\n"
                                            "    (\n"
                                            "        \"2027-03-28 09:30:00 +0000\",\n"
                                            "        5551234,\n"
                                            "        \"\",\n"
                                            "        \"Hello, you & me\"\n"
                                            "    ),\n"
                                            "    ()\n"
                                            ")");
    EXPECT_EQ(format("%@", Array{Value(0), Value(1)}), "(\n    0,\n    1\n)");
    EXPECT_EQ(format("%@", Value()), "(null)"); // a list that could not be loaded
}

TEST(Describe, QuotesAndEscapesWhatIsNotPlainLettersAndDigits) {
    EXPECT_EQ(describe(Value("abc123")), "abc123");
    EXPECT_EQ(describe(Value("two words")), "\"two words\"");
    EXPECT_EQ(describe(Value("say \"hi\"\nback\\slash")), "\"say \\\"hi\\\"\\nback\\\\slash\"");
    // A default Date is quoted, unlike the bare (null) of an empty Value.
    EXPECT_EQ(describe(Value(Date())), "\"(null)\"");
    // Half a second before 1970 rounds down to the earlier second, not toward zero.
    EXPECT_EQ(describe(Value(Date::fromUnixSeconds(-0.5))), "\"1969-12-31 23:59:59 +0000\"");
    // Data prints in hexadecimal with a space between groups of four bytes, so five bytes make two
    // groups.
    EXPECT_EQ(describe(Value(QByteArray("abcde"))), "<61626364 65>");
    EXPECT_EQ(describe(Value(Dictionary{{"key", Value(true)}})), "{\n    key = 1;\n}");
}

// Dates print as the UTC calendar shows them, in any year, and one after another in a list on
// days and years apart as they do alone.
TEST(Describe, DatesOfAnyYearInUtc) {
    struct Case {
        double when;
        const char* text;
    };
    // Fractions are dropped, so 59.999 seconds print as 59. The first and last second of the years
    // 1 to 9999 print as dates, and one second beyond either end prints as a number; the negative
    // one is quoted because of its minus sign.
    const std::vector<Case> cases = {
        {1806226200.0, "\"2027-03-28 09:30:00 +0000\""},
        {1806226259.999, "\"2027-03-28 09:30:59 +0000\""},
        {1835395200.0, "\"2028-02-29 00:00:00 +0000\""},
        {4102444799.0, "\"2099-12-31 23:59:59 +0000\""},  // beyond 32 bits of seconds from 2001
        {-2208988801.0, "\"1899-12-31 23:59:59 +0000\""}, // before 1901
        {-61000000000.0, "\"0036-12-26 11:33:20 +0000\""},
        {-62135596800.0, "\"0001-01-01 00:00:00 +0000\""},
        {253402300799.0, "\"9999-12-31 23:59:59 +0000\""},
        {-62135596801.0, "\"-62135596801\""}, // no year of four digits: the seconds
        {253402300800.0, "253402300800"},
    };
    Array dates;
    QString expected = "(\n";
    for (const Case& c : cases) {
        EXPECT_EQ(describe(Value(Date::fromUnixSeconds(c.when))), c.text) << c.when;
        dates.emplace_back(Date::fromUnixSeconds(c.when));
        expected += QString("    ") + c.text + (&c == &cases.back() ? "\n" : ",\n");
    }
    EXPECT_EQ(describe(dates), expected + ")");
}

TEST(Log, WritesOneWholeLinePerCallWithTimeProgramAndPid) {
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    StderrToFile capture;
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i)
                    NSLog("thread %d line %d of a text long enough to be torn", t, i);
            });
        for (auto& th : threads)
            th.join();
    }
    // Read only after the threads are joined. Splitting leaves an empty piece after the final
    // newline, which would spoil the count of 8 * 200 = 1600 lines.
    const QStringList lines =
        QString::fromUtf8(capture.contents()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kThreads * kLines);
    // Anchored at both ends, so lines run together or cut short fail to match. The thread number
    // is a single digit here, which limits kThreads to ten.
    const QRegularExpression shape(
        QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} test_foundation\\[%1\\] "
            "thread \\d line \\d+ of a text long enough to be torn$")
            .arg(::getpid()));
    for (const QString& line : lines)
        ASSERT_TRUE(shape.match(line).hasMatch()) << line.toStdString();
}

TEST(Log, CapturesSeeTextsWhileTheyLiveAndErrorsArePrefixed) {
    std::optional<LogCapture> outer(std::in_place);
    {
        LogCapture inner;
        NSLog("%f", 12.0);
        logError("cannot write x");
        EXPECT_EQ(inner.lines(), QStringList({"12.000000", "error: cannot write x"}));
        EXPECT_TRUE(inner.contains("error: cannot write x"));
        // Empties the inner capture alone; the outer one still has both lines below.
        inner.clear();
        EXPECT_TRUE(inner.lines().isEmpty());
    }
    NSLog("after");
    EXPECT_EQ(outer->lines(), QStringList({"12.000000", "error: cannot write x", "after"}));
    outer.reset();
    NSLog("nobody listens"); // a destroyed capture is never written to
}

} // namespace
