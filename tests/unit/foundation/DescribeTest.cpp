#include "platform/foundation/Log.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/StderrToFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace plat;

namespace {

QString units(std::initializer_list<char16_t> u) {
    return QString(reinterpret_cast<const QChar*>(u.begin()), qsizetype(u.size()));
}

Value dateAt(double seconds) {
    return Value(Date::fromUnixSeconds(seconds));
}

struct DescribeCase {
    const char* what;
    Value value;
    std::string expected; // the description's UTF-8 bytes, as the log writes them
};

// Every kind of value, and the texts whose bytes take another road: escapes, each length of
// UTF-8 sequence, surrogates alone, and escapes or wide characters on each side of eight units.
std::vector<DescribeCase> describeCases() {
    const double inf = std::numeric_limits<double>::infinity();
    const QString run32 = QStringLiteral("abcdefghijklmnopqrstuvwxyz012345");
    return {
        {"letters and digits stand bare", Value("abc123"), "abc123"},
        {"empty string", Value(""), "\"\""},
        {"number with a plus", Value("+15551234567"), "\"+15551234567\""},
        {"spaces and punctuation", Value("Hello, you & me."), "\"Hello, you & me.\""},
        {"escapes", Value("say \"hi\"\nback\\slash\r\tend"),
         "\"say \\\"hi\\\"\\nback\\\\slash\\r\\tend\""},
        {"control characters that are not escaped", Value(units({u'a', 1, 0x1f, 0x7f, u'b'})),
         "\"a\x01\x1f\x7f"
         "b\""},
        {"two-byte characters", Value(QStringLiteral(u"ümlaut ß \u0080\u07ff")),
         "\"ümlaut ß \u0080\u07ff\""},
        {"three-byte characters", Value(QStringLiteral(u"✓ € \u0800\uffff")),
         "\"✓ € \u0800\uffff\""},
        {"a pair of surrogates", Value(QStringLiteral(u"smile 😀!")), "\"smile 😀!\""},
        {"a high surrogate alone, at the end", Value(units({u'a', 0xd83d})), "\"a?\""},
        {"a low surrogate alone", Value(units({u'a', 0xde00, u'b'})), "\"a?b\""},
        {"surrogates in the wrong order", Value(units({0xde00, 0xd83d, u'c'})), "\"??c\""},
        {"a long bare run", Value(run32 + run32),
         "abcdefghijklmnopqrstuvwxyz012345abcdefghijklmnopqrstuvwxyz012345"},
        {"a quote in the eighth unit", Value(QStringLiteral("abcdefg\"ijklmnopq")),
         "\"abcdefg\\\"ijklmnopq\""},
        {"a line end in the ninth unit", Value(QStringLiteral("abcdefgh\nijklmnopq")),
         "\"abcdefgh\\nijklmnopq\""},
        {"a wide character in the eighth unit", Value(QStringLiteral(u"abcdefgé ijklmnop")),
         "\"abcdefgé ijklmnop\""},
        {"a pair across the eighth unit", Value(QStringLiteral(u"abcdefg😀jklmnop")),
         "\"abcdefg😀jklmnop\""},
        {"escapes one after another", Value(QStringLiteral("\"\"\"\"\\\\\\\\\n\n\n\n\t\t")),
         "\"\\\"\\\"\\\"\\\"\\\\\\\\\\\\\\\\\\n\\n\\n\\n\\t\\t\""},
        {"none", Value(), "(null)"},
        {"true", Value(true), "1"},
        {"false", Value(false), "0"},
        {"zero", Value(0), "0"},
        {"negative integer", Value(std::int64_t(-42)), "-42"},
        {"smallest integer", Value(std::numeric_limits<std::int64_t>::min()),
         "-9223372036854775808"},
        {"largest integer", Value(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
        {"real zero", Value(0.0), "0"},
        {"real minus zero", Value(-0.0), "0"},
        {"real one and a half", Value(1.5), "1.5"},
        {"real a tenth", Value(0.1), "0.10000000000000001"},
        {"real large", Value(1e300), "1.0000000000000001e+300"},
        {"real tiny", Value(-1e-300), "-1e-300"},
        {"real whole", Value(123456789012345678.0), "1.2345678901234568e+17"},
        {"real infinity", Value(inf), "inf"},
        {"real minus infinity", Value(-inf), "-inf"},
        {"real not a number", Value(std::numeric_limits<double>::quiet_NaN()), "nan"},
        {"no date", Value(Date()), "\"(null)\""},
        {"date 2027", dateAt(1806226200.0), "\"2027-03-28 09:30:00 +0000\""},
        {"date with a fraction", dateAt(1806226259.999), "\"2027-03-28 09:30:59 +0000\""},
        {"date of the epoch", dateAt(0.0), "\"1970-01-01 00:00:00 +0000\""},
        {"date half a second before the epoch", dateAt(-0.5), "\"1969-12-31 23:59:59 +0000\""},
        {"date 1899", dateAt(-2208988801.0), "\"1899-12-31 23:59:59 +0000\""},
        {"date 2038, past 32 bits", dateAt(2147483648.0), "\"2038-01-19 03:14:08 +0000\""},
        {"date 2070", dateAt(3155760000.0), "\"2070-01-01 00:00:00 +0000\""},
        {"date 2099", dateAt(4102444799.0), "\"2099-12-31 23:59:59 +0000\""},
        {"date in a leap day", dateAt(1835395200.0), "\"2028-02-29 00:00:00 +0000\""},
        {"date of the year 1", dateAt(-62135596800.0), "\"0001-01-01 00:00:00 +0000\""},
        {"date of the year 36", dateAt(-61000000000.0), "\"0036-12-26 11:33:20 +0000\""},
        {"date of the year 9999", dateAt(253402300799.0), "\"9999-12-31 23:59:59 +0000\""},
        {"date before the year 1", dateAt(-62135596801.0), "\"-62135596801\""},
        {"date after the year 9999", dateAt(253402300800.0), "253402300800"},
        {"date far in the future", dateAt(1e300),
         "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713"
         "75080447864043704443832883878176942523235360430575644792184786706982848387200926575803737"
         "83023379478809005936895323497079994508111903896764088007465274278014249457925878882005684"
         "2838115669472196386865459400540160"},
        {"date far in the past", dateAt(-1e300),
         "\"-"
         "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713"
         "75080447864043704443832883878176942523235360430575644792184786706982848387200926575803737"
         "83023379478809005936895323497079994508111903896764088007465274278014249457925878882005684"
         "2838115669472196386865459400540160\""},
        {"date infinite", dateAt(inf), "inf"},
        {"dates a second apart across midnight, before and after 1970",
         Value(Array{dateAt(-86401.0), dateAt(-86400.0), dateAt(-1.0), dateAt(-0.5), dateAt(0.0),
                     dateAt(86399.0), dateAt(86400.0), dateAt(86399.5)}),
         "(\n"
         "    \"1969-12-30 23:59:59 +0000\",\n"
         "    \"1969-12-31 00:00:00 +0000\",\n"
         "    \"1969-12-31 23:59:59 +0000\",\n"
         "    \"1969-12-31 23:59:59 +0000\",\n"
         "    \"1970-01-01 00:00:00 +0000\",\n"
         "    \"1970-01-01 23:59:59 +0000\",\n"
         "    \"1970-01-02 00:00:00 +0000\",\n"
         "    \"1970-01-01 23:59:59 +0000\"\n"
         ")"},
        {"empty data", Value(QByteArray()), "<>"},
        {"data of one byte", Value(QByteArray("\xff", 1)), "<ff>"},
        {"data of four bytes", Value(QByteArray("abcd")), "<61626364>"},
        {"data of nine bytes", Value(QByteArray("abcdefgh\0", 9)), "<61626364 65666768 00>"},
        {"empty array", Value(Array{}), "()"},
        {"empty dictionary", Value(Dictionary{}), "{}"},
        {"array of arrays", Value(Array{Value(Array{}), Value(Array{Value(1), Value("a b")})}),
         "(\n    (),\n    (\n        1,\n        \"a b\"\n    )\n)"},
        {"dictionary",
         Value(Dictionary{
             {"key", Value(true)},
             {"two words", Value("")},
             {"", Value(Array{})},
             {QStringLiteral(u"schlüssel"), Value(Dictionary{{"inner", Value(Dictionary{})}})}}),
         "{\n"
         "    key = 1;\n"
         "    \"two words\" = \"\";\n"
         "    \"\" = ();\n"
         "    \"schlüssel\" = {\n"
         "        inner = {};\n"
         "    };\n"
         "}"},
        {"array in a dictionary in an array",
         Value(Array{Value(Dictionary{{"list", Value(Array{Value(2), Value()})}}), Value()}),
         "(\n"
         "    {\n"
         "        list = (\n"
         "            2,\n"
         "            (null)\n"
         "        );\n"
         "    },\n"
         "    (null)\n"
         ")"},
        {"message record",
         Value(Array{dateAt(1806226200.0), Value("+15551234567"), Value(QStringLiteral(u"Jörg")),
                     Value(QStringLiteral(u"Line one\nline \"two\" ✓"))}),
         "(\n"
         "    \"2027-03-28 09:30:00 +0000\",\n"
         "    \"+15551234567\",\n"
         "    \"Jörg\",\n"
         "    \"Line one\\nline \\\"two\\\" ✓\"\n"
         ")"},
    };
}

std::string literal(const QByteArray& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char hex[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02x\"\"", c);
            out += hex;
        }
    }
    return out;
}

// The text of the one line `log` writes on standard error, after its time, program and pid.
QByteArray loggedText(const std::function<void()>& log) {
    StderrToFile stderrFile;
    log();
    const QByteArray line = stderrFile.contents();
    const QByteArray program = " test_foundation[" + QByteArray::number(::getpid()) + "] ";
    constexpr qsizetype kTime = 23; // "2027-03-28 09:30:00.000"
    EXPECT_EQ(line.mid(kTime, program.size()), program);
    EXPECT_TRUE(line.endsWith('\n'));
    return line.mid(kTime + program.size()).chopped(1);
}

// One level deeper, as an element of a list: every line after the first indented once more
// (line breaks in a description come from its nesting alone; those of texts are escaped).
std::string asElement(const std::string& description) {
    std::string out = "    ";
    for (char c : description)
        out += c == '\n' ? std::string("\n    ") : std::string(1, c);
    return out;
}

TEST(Describe, EveryKindOfValue) {
    for (const DescribeCase& c : describeCases()) {
        const QByteArray got = describe(c.value).toUtf8();
        EXPECT_EQ(got.toStdString(), c.expected) << c.what << "\n  \"" << literal(got) << "\"";
    }
}

// The log describes a value given for %@ straight into its line: the bytes are those of the
// description, and a capture sees the text the line holds.
TEST(Describe, TheLogWritesTheDescriptionOfEveryKindOfValue) {
    for (const DescribeCase& c : describeCases()) {
        LogCapture capture;
        EXPECT_EQ(loggedText([&] { NSLog("%@", c.value); }).toStdString(), c.expected) << c.what;
        EXPECT_EQ(capture.lines(), QStringList{QString::fromStdString(c.expected)}) << c.what;
    }
}

// All of them in one list, as the sender logs its lists, and beside other arguments.
TEST(Describe, TheLogWritesAListOfAllOfThemAmongOtherArguments) {
    Array list;
    std::string elements;
    for (const DescribeCase& c : describeCases()) {
        list.push_back(c.value);
        elements += (elements.empty() ? "" : ",\n") + asElement(c.expected);
    }
    const std::string described = "(\n" + elements + "\n)";
    EXPECT_EQ(loggedText([&] { NSLog("savearray=%@", list); }).toStdString(),
              "savearray=" + described);
    const Value one(Array{Value("a b")});
    const Array none;
    EXPECT_EQ(loggedText([&] {
                  NSLog("comit tobe= %@, his = %@, oper = %@ %d%% %f", list, one, none, 7, 0.5);
              }).toStdString(),
              "comit tobe= " + described + ", his = (\n    \"a b\"\n), oper = () 7% 0.500000");
    EXPECT_EQ(format("savearray=%@", list).toStdString(), "savearray=" + described);

    // A load's list, or none where the file held no list: described as the list, or as none.
    const std::optional<Array> loaded = list, missing;
    EXPECT_EQ(loggedText([&] { NSLog("savearray=%@", loaded); }).toStdString(),
              "savearray=" + described);
    EXPECT_EQ(loggedText([&] {
                  NSLog("tobe= %@, his = %@|%8@|", missing, loaded, missing);
              }).toStdString(),
              "tobe= (null), his = " + described + "|  (null)|");
    EXPECT_EQ(format("%@ %@", missing, loaded).toStdString(), "(null) " + described);
}

// Texts reach the log as QString::toUtf8 converts them, also a surrogate pair split between two
// arguments in a row or left without its other half; the text a format makes is the same
// whether it is logged or kept.
TEST(Describe, TheLogWritesTextsAsTheyConvertToUtf8) {
    struct Case {
        const char* what;
        const char* format;
        std::vector<FormatArg> args;
    };
    const QString high = units({0xd83d}), low = units({0xde00});
    const Value spaced("c d");
    const QString long8 = QStringLiteral(u"ab\"d\\f\ng€ijklmnopqrstuvwxyzäöü😀") + high;
    const std::vector<Case> cases = {
        {"plain", "line %@", {QStringLiteral("of text")}},
        {"each length of character", "%@", {QStringLiteral(u"aé€😀")}},
        {"text with quotes and line ends, not escaped", "%@", {long8}},
        {"a pair split between two arguments", "%@%@", {QStringLiteral("x") + high, low}},
        {"a pair split by a text between", "%@-%@", {high, low}},
        {"a pair split by a literal", "%@ and %@", {high, low}},
        {"high surrogates in a row", "%@%@", {high + high, high + low}},
        {"a pair of %c", "%c%c", {0xd83d, 0xde00}},
        {"a surrogate alone of %c", "%c.", {0xde00}},
        {"non-ASCII in the format", "ümlaut %@ ✓", {QStringLiteral(u"ß")}},
        {"format not UTF-8", "bad \xff\xfe %@ \xc3", {QStringLiteral("x")}},
        {"a conversion not known", "%k %\xc3\xa4 %@", {QStringLiteral("x")}},
        {"missing argument and width", "%@|%5@|%-4@|", {QStringLiteral("ab"), spaced}},
        {"numbers", "%d %u %.2f %x %c", {-3, 4u, 2.345, 255, 65}},
    };
    for (const Case& c : cases) {
        auto run = [&](auto&& call) {
            switch (c.args.size()) {
            case 1:
                return call({c.args[0]});
            case 2:
                return call({c.args[0], c.args[1]});
            case 3:
                return call({c.args[0], c.args[1], c.args[2]});
            default:
                return call({c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]});
            }
        };
        const QString text = run([&](std::initializer_list<FormatArg> args) {
            return stringWithFormat(c.format, args);
        });
        const QByteArray logged = loggedText([&] {
            run([&](std::initializer_list<FormatArg> args) { logFormat(c.format, args); });
        });
        EXPECT_EQ(logged, text.toUtf8()) << c.what;
        EXPECT_EQ(loggedText([&] { logLine(text); }), text.toUtf8()) << c.what;
    }
}

} // namespace
