/*
 * Checks how property lists are printed as XML, written to files and read back from XML and binary
 * bytes. List values are built with small helpers such as record(), then go through PropertyList,
 * and the result is compared with literal text, with the value that went in, or with what Python's
 * plistlib makes of the same file. Input that a normal writer would not produce is assembled by
 * hand: binaryPlist() and arrayOf() lay out binary objects, nestedXml() repeats tags. Refused
 * input must give an empty result, and several tests also check that the old file survives and
 * that the log has something to say. Where Python is needed and does not run, a test skips, so the
 * checks placed before that point still count.
 */
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

#include "tests/support/Fixtures.h"
#include "tests/support/Python.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ValuePrinter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plat;

namespace {

const double kSendTime = 1806226200.0; // 2027-03-28T09:30:00Z

// The order is fixed: date, number, name, text. Tests pick the fields out by position, so element
// 0 is compared as a date and elements 1 to 3 as strings.
Value record(double when, const QString& number, const QString& name, const QString& text) {
    return Value(
        Array{Value(Date::fromUnixSeconds(when)), Value(number), Value(name), Value(text)});
}

// A file that cannot be opened gives empty bytes, the same answer as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns nothing because ASSERT_TRUE needs a void function. A failed open ends this helper alone,
// not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Texts a user may well type: the XML escapes, line ends, scripts beyond Latin, emoji.
const QStringList& awkwardTexts() {
    // Two tests pair text i with text size - 1 - i, so with nine texts the empty one at 5 meets
    // the one at 3 and the emoji at 4 meet themselves. Adding a text shifts the pairs but needs no
    // other change, since the tests take the size from here.
    static const QStringList texts = {
        "Tom & Jerry <3 >",
        "line one\nline two\n",
        "carriage\r\nreturn\r",
        QString::fromUtf8("Grüße, Ωμέγα, 日本語"),
        QString::fromUtf8("emoji 😀👍🏽"),
        "",
        "  spaces  around  ",
        "tab\there",
        "]]> &amp; \"quoted\" 'single'",
    };
    return texts;
}

// The send times above and beyond what a 32-bit count of seconds from 2001 holds.
const std::vector<double>& sendTimes() {
    // Counted from 2001, which is 978307200 in UNIX seconds, 2100 is 3124137600 and 1900 is
    // -3187296000, both past the limit of about 2147483648 either way. The first two times fit, so
    // ordinary and far dates are both covered.
    static const std::vector<double> times = {kSendTime, 0.0, 4102444800.0 /* 2100-01-01 */,
                                              -2208988800.0 /* 1900-01-01 */};
    return times;
}

// Python's reading of a list file: dates as whole UNIX seconds, data as hex.
const char* const kPythonReader = R"(
import calendar, datetime, json, plistlib, sys
with open(sys.argv[1], 'rb') as f:
    value = plistlib.load(f)
def plain(x):
    if isinstance(x, datetime.datetime):
        return {'date': calendar.timegm(x.utctimetuple()), 'micro': x.microsecond}
    if isinstance(x, bytes):
        return {'data': x.hex()}
    if isinstance(x, list):
        return [plain(i) for i in x]
    if isinstance(x, dict):
        return {k: plain(v) for k, v in x.items()}
    return x
print(json.dumps(plain(value)))
)";

class PropertyListTest : public testing_support::FreshContainer {};

TEST_F(PropertyListTest, WritesTheListFormatExactly) {
    // The extra 0.75 second must not show in the date. The record also has an empty name, which is
    // printed as an open and close tag, while the empty array after it takes the short form.
    const Array list{record(kSendTime + 0.75, "5551234", "", "Tom & Jerry <3 >"), Value(Array{})};
    EXPECT_EQ(PropertyList::toXml(Value(list)),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<array>\n"
              "\t<array>\n"
              "\t\t<date>2027-03-28T09:30:00Z</date>\n"
              "\t\t<string>5551234</string>\n"
              "\t\t<string></string>\n"
              "\t\t<string>Tom &amp; Jerry &lt;3 &gt;</string>\n"
              "\t</array>\n"
              "\t<array/>\n"
              "</array>\n"
              "</plist>\n");
    // The root itself may be empty: it takes the same short form, at the margin, without a
    // separate closing tag.
    EXPECT_TRUE(
        PropertyList::toXml(Value(Array{})).contains("<plist version=\"1.0\">\n<array/>\n"));
}

TEST_F(PropertyListTest, WhatWeWritePythonReadsWithEqualValues) {
    Array list;
    for (int i = 0; i < awkwardTexts().size(); ++i) {
        // The four times are cycled over the texts. The half second makes the direction of
        // rounding visible: for 1900 the value is -2208988799.5, which must become -2208988800,
        // whereas cutting towards zero would give a second later.
        const double when = sendTimes()[std::size_t(i) % sendTimes().size()] + 0.5;
        list.push_back(record(when, "+49 (170) 555-" + QString::number(i), awkwardTexts()[i],
                              awkwardTexts()[awkwardTexts().size() - 1 - i]));
    }
    const QString path = documents() + "/toBeSent.plist";
    ASSERT_TRUE(PropertyList::writeFile(Value(list), path));
    const std::optional<QByteArray> out = testing_support::runPython(kPythonReader, {path});
    if (!out)
        GTEST_SKIP() << "python3 with plistlib is not available";
    const QJsonArray read = QJsonDocument::fromJson(*out).array();
    ASSERT_EQ(read.size(), qsizetype(list.size()));
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QJsonArray r = read[i].toArray();
        const Array& expected = list[std::size_t(i)].toArray();
        // The fields are read by index below, so a record of another size has to stop the test
        // here.
        ASSERT_EQ(r.size(), 4);
        const double whole = std::floor(expected[0].toDate().unixSeconds());
        EXPECT_EQ(r[0].toObject()["date"].toDouble(), whole) << i; // the fraction is dropped
        EXPECT_EQ(r[0].toObject()["micro"].toInt(), 0) << i;
        // Starts at 1 because the date was compared above. The text with carriage returns is the
        // demanding one: an XML reader turns a bare carriage return into a line feed, so equality
        // holds only if the writer puts it in the file in a form that survives parsing.
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(r[k].toString(), expected[std::size_t(k)].toString()) << i << "," << k;
    }
}

TEST_F(PropertyListTest, WhatPythonWritesWeRead) {
    const QString xmlPath = documents() + "/from-python.xml.plist";
    const QString binaryPath = documents() + "/from-python.binary.plist";
    const char* const writer = R"(
import datetime, json, plistlib, sys
texts = json.loads(sys.argv[3])
utc = datetime.timezone.utc
records = [[datetime.datetime(2027, 3, 28, 9, 30, 0), '555' + str(i), t, texts[-1 - i]]
           for i, t in enumerate(texts)]
value = records + [[], {'key': 1, 'flag': True, 'ratio': 0.5, 'blob': b'\x00\x01'},
                   [datetime.datetime(2100, 1, 1), datetime.datetime(1900, 1, 1)]]
with open(sys.argv[1], 'wb') as f:
    plistlib.dump(value, f, fmt=plistlib.FMT_XML, sort_keys=False)
with open(sys.argv[2], 'wb') as f:
    plistlib.dump(value, f, fmt=plistlib.FMT_BINARY, sort_keys=False)
)";
    // The texts travel to the script as one JSON argument, so line ends, quotes and the empty text
    // arrive unchanged and both sides work from the same list.
    QJsonArray texts;
    for (const QString& t : awkwardTexts())
        texts.append(t);
    // Python's XML writer turns a carriage return into a line feed, as XML readers do anyway.
    QStringList expectedXmlTexts;
    // The pair must be replaced before the single carriage return, or one line end would become
    // two line feeds: "carriage\r\nreturn\r" has to give "carriage\nreturn\n". The loop takes a
    // copy because replace() changes the string in place.
    for (QString t : awkwardTexts())
        expectedXmlTexts.append(t.replace("\r\n", "\n").replace('\r', '\n'));
    if (!testing_support::runPython(
            writer, {xmlPath, binaryPath, QString::fromUtf8(QJsonDocument(texts).toJson())}))
        GTEST_SKIP() << "python3 with plistlib is not available";

    // Both files hold the same value and go through the same checks. They differ in the expected
    // texts alone, since the binary form stores carriage returns as they are.
    for (const auto& [path, expectedTexts] :
         {std::pair{xmlPath, expectedXmlTexts}, std::pair{binaryPath, awkwardTexts()}}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<Array> list = PropertyList::readArrayFile(path);
        ASSERT_TRUE(list);
        const qsizetype n = expectedTexts.size();
        // The three entries after the records are the empty array at n, the dictionary at n + 1
        // and the pair of far dates at n + 2. The script and these indexes have to change
        // together.
        ASSERT_EQ(qsizetype(list->size()), n + 3);
        for (qsizetype i = 0; i < n; ++i) {
            const Array& r = (*list)[std::size_t(i)].toArray();
            ASSERT_EQ(r.size(), 4u);
            EXPECT_EQ(r[0].toDate().unixSeconds(), kSendTime);
            EXPECT_EQ(r[1].toString(), "555" + QString::number(i));
            // The kind is checked apart from the text because one of the texts is empty, and an
            // empty element must still come back as a string.
            EXPECT_TRUE(r[2].isString());
            EXPECT_EQ(r[2].toString(), expectedTexts[i]);
            EXPECT_EQ(r[3].toString(), expectedTexts[n - 1 - i]);
        }
        EXPECT_EQ((*list)[std::size_t(n)], Value(Array{}));
        const Value& dictionary = (*list)[std::size_t(n + 1)];
        // The blob begins with a zero byte, so its length is given: without the 2 the constructor
        // would stop at once and make an empty array.
        EXPECT_EQ(dictionary, Value(Dictionary{{"key", Value(1)},
                                               {"flag", Value(true)},
                                               {"ratio", Value(0.5)},
                                               {"blob", Value(QByteArray("\x00\x01", 2))}}));
        const Array& far = (*list)[std::size_t(n + 2)].toArray();
        ASSERT_EQ(far.size(), 2u);
        EXPECT_EQ(far[0].toDate().unixSeconds(), 4102444800.0);
        EXPECT_EQ(far[1].toDate().unixSeconds(), -2208988800.0);

        // Every type read comes back out as it went in.
        const QString again = documents() + "/again.plist";
        ASSERT_TRUE(PropertyList::writeFile(Value(*list), again));
        // Compares two optionals, so a failed read counts as a difference. Whole values can be
        // compared here because no date in this list has a fraction to lose.
        EXPECT_EQ(PropertyList::readArrayFile(again), list);
    }
}

TEST_F(PropertyListTest, OurOwnRoundTripKeepsEveryCharacterAndDropsFractions) {
    Array list;
    // Each text is tried with each time and in all three string fields, which makes 9 times 4, or
    // 36 records.
    for (const QString& text : awkwardTexts())
        for (double when : sendTimes())
            list.push_back(record(when + 0.999, text, text, text));
    const QString path = documents() + "/toBeSent.plist";
    ASSERT_TRUE(PropertyList::writeFile(Value(list), path));
    const std::optional<Array> read = PropertyList::readArrayFile(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Array& want = list[i].toArray();
        const Array& got = (*read)[i].toArray();
        // The fraction of .999 is dropped, not rounded up, and dropped downwards for the times
        // before 1970 too, which is why the expected value uses floor.
        EXPECT_EQ(got[0].toDate().unixSeconds(), std::floor(want[0].toDate().unixSeconds()));
        for (std::size_t k = 1; k < 4; ++k)
            EXPECT_EQ(got[k].toString(), want[k].toString()) << i;
    }
}

TEST_F(PropertyListTest, CharactersXmlCannotHoldAreReplacedSoTheFileStaysReadable) {
    LogCapture log;
    // Joined from pieces because a zero character inside the literal would end the string there
    // and lose the rest.
    const QString text = QString("bell") + QChar(7) + "nul" + QChar(0) + "end";
    const QString path = documents() + "/toBeSent.plist";
    ASSERT_TRUE(PropertyList::writeFile(Value(Array{record(kSendTime, "1", "", text)}), path));
    // Two characters are replaced but one line is expected, so the replacement is not logged for
    // each character. The count is taken before the reads below can add to the log.
    EXPECT_EQ(log.lines().size(), 1);
    const QString replaced = QString("bell") + QChar(0xFFFD) + "nul" + QChar(0xFFFD) + "end";
    const std::optional<Array> read = PropertyList::readArrayFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[0].toArray()[3].toString(), replaced);
    const std::optional<QByteArray> out = testing_support::runPython(kPythonReader, {path});
    if (!out)
        GTEST_SKIP() << "python3 with plistlib is not available";
    EXPECT_EQ(QJsonDocument::fromJson(*out).array()[0].toArray()[3].toString(), replaced);
}

TEST_F(PropertyListTest, WhatCannotBeEncodedIsNotWrittenAndTheOldFileStays) {
    const QString path = documents() + "/toBeSent.plist";
    ASSERT_TRUE(PropertyList::writeFile(Value(Array{record(kSendTime, "1", "", "")}), path));
    // Kept from a good write, so that the comparison at the end shows the refused writes neither
    // emptied nor altered the file.
    const QByteArray before = fileBytes(path);
    LogCapture log;
    // Three values with no form in the file: a date built without a time, an empty value, and a
    // time far outside the years a date text can hold.
    for (const Value& bad : {Value(Array{Value(Date())}), Value(Array{Value()}),
                             Value(Array{Value(Date::fromUnixSeconds(1e300))})}) {
        EXPECT_TRUE(PropertyList::toXml(bad).isEmpty());
        EXPECT_FALSE(PropertyList::writeFile(bad, path));
    }
    EXPECT_EQ(fileBytes(path), before);
    // Needed before the loop, which would pass without checking anything if nothing had been
    // logged.
    EXPECT_FALSE(log.lines().isEmpty());
    for (const QString& line : log.lines())
        EXPECT_TRUE(line.startsWith("error: ")) << line.toStdString();
}

// The first and last instants of the years 1 to 9999, and the seconds just beyond them.
constexpr double kFirstInstant = -62135596800.0; // 0001-01-01T00:00:00Z
constexpr double kLastInstant = 253402300799.0;  // 9999-12-31T23:59:59Z

TEST_F(PropertyListTest, DatesAreWrittenInTheYearsOneTo9999AndPythonReadsThem) {
    struct Case {
        double when;
        const char* text;
    };
    // The second case shows why fractions go downwards: the time is -62135510400.5, whose floor is
    // the last second of the first day, while cutting towards zero would print midnight of the
    // next day. Years below 1000 must keep their leading zeros to fill four digits.
    const std::vector<Case> cases = {
        {kFirstInstant, "0001-01-01T00:00:00Z"},
        {kFirstInstant + 86399.5, "0001-01-01T23:59:59Z"},
        {-30610224000.0, "1000-01-01T00:00:00Z"},
        {kLastInstant, "9999-12-31T23:59:59Z"},
    };
    Array list;
    for (const Case& c : cases)
        list.push_back(Value(Date::fromUnixSeconds(c.when)));
    const QString path = documents() + "/toBeSent.plist";
    ASSERT_TRUE(PropertyList::writeFile(Value(list), path));
    const QByteArray xml = fileBytes(path);
    for (const Case& c : cases)
        EXPECT_TRUE(xml.contains(QByteArray("<date>") + c.text + "</date>")) << c.text;

    const std::optional<Array> read = PropertyList::readArrayFile(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), cases.size());
    // The expected value is the floor of what was written, which matters for the second case, the
    // one with a half second.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ((*read)[i].toDate().unixSeconds(), std::floor(cases[i].when)) << cases[i].text;

    const std::optional<QByteArray> out = testing_support::runPython(kPythonReader, {path});
    if (!out)
        GTEST_SKIP() << "python3 with plistlib is not available";
    const QJsonArray python = QJsonDocument::fromJson(*out).array();
    ASSERT_EQ(python.size(), qsizetype(cases.size()));
    for (qsizetype i = 0; i < python.size(); ++i)
        EXPECT_EQ(python[i].toObject()["date"].toDouble(), std::floor(cases[std::size_t(i)].when))
            << cases[std::size_t(i)].text;
}

TEST_F(PropertyListTest, ADateOutsideTheYearsOneTo9999FailsTheWriteAndLeavesTheFileWhole) {
    const QString path = documents() + "/toBeSent.plist";
    ASSERT_TRUE(PropertyList::writeFile(Value(Array{record(kSendTime, "1", "", "kept")}), path));
    const QByteArray before = fileBytes(path);
    // Hidden files are listed too, so a temporary file left behind by a failed write is noticed
    // even if its name starts with a dot.
    const QStringList filesBefore = QDir(documents()).entryList(QDir::Files | QDir::Hidden);
    // The first two miss the allowed range by a single second. The others are far outside or
    // infinite, where converting to an integer date without a range check could go wrong.
    const std::vector<double> outside = {kFirstInstant - 1,
                                         kLastInstant + 1,
                                         -1e13,
                                         1e13,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity()};
    for (double when : outside) {
        SCOPED_TRACE(when);
        // The bad date sits after a good record: nothing of the list may reach the file.
        const Value list(Array{record(kSendTime, "2", "", "new"), record(when, "3", "", "far")});
        // Made anew for each time, so a message from an earlier round cannot satisfy the checks of
        // this one.
        LogCapture log;
        EXPECT_TRUE(PropertyList::toXml(list).isEmpty());
        EXPECT_FALSE(PropertyList::writeFile(list, path));
        ASSERT_FALSE(log.lines().isEmpty());
        EXPECT_TRUE(log.lines().join('\n').contains("outside the years 1 to 9999"))
            << log.lines().join('\n').toStdString();
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }
}

// libplist takes any text in a date element for some instant (1970 for "yesterday", the year 999
// for 10000): only the date texts read exactly make a list.
TEST_F(PropertyListTest, ADateTextIsReadExactlyOrTheFileIsNoList) {
    const QString path = documents() + "/toBeSent.plist";
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    struct Case {
        QByteArray element;
        std::optional<double> when; // none: the file is no list
    };
    // Surrounding white space is accepted and a fraction is dropped. The day must exist: 29
    // February is good in 2028, where 1835395200 is 59 days after the start of the year, and
    // refused in 2027. A missing zone, an offset instead of Z, a sign, or a year without exactly
    // four digits makes the file no list.
    const std::vector<Case> cases = {
        {"<date>2027-03-28T09:30:00Z</date>", kSendTime},
        {"<date>\n\t2027-03-28T09:30:00Z\n</date>", kSendTime},
        {"<date>2027-03-28T09:30:00.75Z</date>", kSendTime},
        {"<date>2028-02-29T00:00:00Z</date>", 1835395200.0},
        {"<date>0001-01-01T00:00:00Z</date>", kFirstInstant},
        {"<date>9999-12-31T23:59:59Z</date>", kLastInstant},
        {"<date>yesterday</date>", std::nullopt},
        {"<date></date>", std::nullopt},
        {"<date/>", std::nullopt},
        {"<date>2027-03-28</date>", std::nullopt},
        {"<date>2027-03-28T09:30:00</date>", std::nullopt},
        {"<date>2027-03-28T09:30:00+01:00</date>", std::nullopt},
        {"<date>2027-13-45T99:99:99Z</date>", std::nullopt},
        {"<date>2027-02-29T09:30:00Z</date>", std::nullopt},
        {"<date>02027-03-28T09:30:00Z</date>", std::nullopt},
        {"<date>+2027-03-28T09:30:00Z</date>", std::nullopt},
        {"<date>10000-01-01T00:00:00Z</date>", std::nullopt},
        {"<date>99999-01-01T00:00:00Z</date>", std::nullopt},
        {"<date>0000-12-31T23:59:59Z</date>", std::nullopt},
        {"<date>-0001-01-01T00:00:00Z</date>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.toStdString());
        // A good string stands before the date, so a refusal shows that one bad date rejects the
        // whole list and that no shortened list is returned.
        writeBytes(path, header + "<array><string>x</string>" + c.element + "</array></plist>");
        LogCapture log;
        const std::optional<Array> list = PropertyList::readArrayFile(path);
        if (!c.when) {
            EXPECT_FALSE(list);
            // One bad date gives one line in the log, not a line for each layer the failure passes
            // through.
            EXPECT_EQ(log.lines().size(), 1);
            continue;
        }
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 2u);
        EXPECT_EQ((*list)[1], Value(Date::fromUnixSeconds(*c.when)));
    }
}

// A binary file: [{"é\0b": "é\0b"}], a key and a string that each hold a NUL byte, in UTF-16 as
// every writer stores text beyond ASCII.
QByteArray binaryListWithNulBytes() {
    // The length is needed because the bytes include zeros: one leading byte and three units of
    // two bytes make 7. The last character is written as \x62 because a plain b after \x00 would
    // be read as another hex digit.
    const QByteArray text("\x63\x00\xE9\x00\x00\x00\x62", 7); // three UTF-16 units
    QByteArray b("bplist00");
    b += QByteArray("\xA1\x01", 2);         // 8: array of object 1
    b += QByteArray("\xD1\x02\x03", 3);     // 10: dictionary, key object 2, value object 3
    b += text;                              // 13
    b += text;                              // 20
    // Each offset is the one before plus the length of that object: 8 + 2 = 10, 10 + 3 = 13, 13 +
    // 7 = 20, and 20 + 7 = 27 is where this table starts. Changing an object's length means
    // changing the later offsets and the last byte of the file.
    b += QByteArray("\x08\x0A\x0D\x14", 4); // 27: the offsets
    // The closing block has a fixed size of 32 bytes: 6 + 2 here, then three numbers of 8. The
    // zeros come from a sized QByteArray because a literal would end at its first zero.
    b += QByteArray(6, '\0') + "\x01\x01";  // offsets and references one byte each
    b += QByteArray(7, '\0') + "\x04";      // four objects
    b += QByteArray(8, '\0');               // the root is object 0
    b += QByteArray(7, '\0') + "\x1B";      // the offsets begin at 27
    return b;
}

TEST_F(PropertyListTest, AKeyOrStringHoldingANulByteReadsWhole) {
    const QString nul = QString::fromUtf8("é") + QChar(0) + "b";
    std::vector<QString> paths;
    paths.push_back(documents() + "/nul.binary.plist");
    writeBytes(paths.back(), binaryListWithNulBytes());
    const QString pythonPath = documents() + "/nul.python.plist";
    // The file made by Python is an extra: without Python the test still runs on the bytes built
    // by hand and is not skipped.
    if (testing_support::runPython(R"(
import plistlib, sys
with open(sys.argv[1], 'wb') as f:
    plistlib.dump([{'\u00e9\x00b': '\u00e9\x00b'}], f, fmt=plistlib.FMT_BINARY)
)",
                                   {pythonPath}))
        paths.push_back(pythonPath);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<Array> list = PropertyList::readArrayFile(path);
        ASSERT_TRUE(list);
        EXPECT_EQ(Value(*list), Value(Array{Value(Dictionary{{nul, Value(nul)}})}));

        // Written back, each NUL becomes U+FFFD, as every character XML cannot hold.
        LogCapture log;
        const QString again = documents() + "/again.plist";
        ASSERT_TRUE(PropertyList::writeFile(Value(*list), again));
        // Works on a copy, since replace() changes the string it is called on and nul is const.
        const QString replaced = QString(nul).replace(QChar(0), QChar(0xFFFD));
        EXPECT_EQ(PropertyList::readArrayFile(again),
                  Array{Value(Dictionary{{replaced, Value(replaced)}})});
    }
}

TEST_F(PropertyListTest, KeysKeepTheCharactersTheXmlEscapes) {
    // The second key already looks escaped. It must be unescaped exactly once on reading: a second
    // pass would turn it into "&lt;" and the dictionaries would differ.
    const Value dictionary(Dictionary{{"Tom & Jerry <3 >", Value(1)}, {"&amp;lt;", Value(2)}});
    EXPECT_EQ(PropertyList::fromData(PropertyList::toXml(dictionary)), dictionary);
}

// A binary property list of the objects given, object 0 the root; references four bytes wide.
QByteArray binaryPlist(const std::vector<QByteArray>& objects) {
    // Writes the highest byte first, as the binary format requires: 258 in four bytes gives 0, 0,
    // 1, 2.
    auto big = [](std::uint64_t v, int width) {
        QByteArray out;
        for (int k = width - 1; k >= 0; --k)
            out += char((v >> (8 * k)) & 0xFF);
        return out;
    };
    QByteArray b("bplist00");
    QByteArray offsets;
    for (const QByteArray& o : objects) {
        // Taken before the object is appended, so it is the position where the object starts. The
        // first is 8, just after the header.
        offsets += big(std::uint64_t(b.size()), 4);
        b += o;
    }
    const std::uint64_t table = std::uint64_t(b.size());
    // The closing 32 bytes: six zeros, the widths of offsets and references, the number of
    // objects, the root and the start of the offset table. Four bytes per reference must match
    // what arrayOf() writes, and are needed because 200000 objects do not fit in two.
    b += offsets + QByteArray(6, '\0') + "\x04\x04" + big(objects.size(), 8) + big(0, 8) +
         big(table, 8);
    return b;
}

// An array holding the references given.
QByteArray arrayOf(const std::vector<std::uint32_t>& references) {
    // Up to 14 the count sits in the low half of the first byte. From 15 on that half is all ones
    // and the count follows separately, so 999 becomes 0, 0, 3, 0xE7. The references are not
    // checked, which lets tests name an object that does not exist or the array itself.
    QByteArray o;
    if (references.size() < 15) {
        o += char(0xA0 | references.size());
    } else {
        o += "\xAF\x12"; // the count follows, four bytes wide
        for (int k = 3; k >= 0; --k)
            o += char((references.size() >> (8 * k)) & 0xFF);
    }
    for (std::uint32_t r : references)
        for (int k = 3; k >= 0; --k)
            o += char((r >> (8 * k)) & 0xFF);
    return o;
}

// Arrays nested `levels` deep, each the only element of the one around it.
QByteArray nestedBinary(int levels) {
    // For three levels the objects are an array naming 1, an array naming 2, and an empty array.
    // The empty one counts as a level, so one level is a lone empty array.
    std::vector<QByteArray> objects;
    for (int i = 0; i + 1 < levels; ++i)
        objects.push_back(arrayOf({std::uint32_t(i + 1)}));
    objects.push_back(arrayOf({}));
    return binaryPlist(objects);
}

// The whole opening text is repeated before any closing one, so a key or a comment given with the
// tag appears at each level.
QByteArray nestedXml(int levels, const QByteArray& open, const QByteArray& close) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" +
           open.repeated(levels) + close.repeated(levels) + "</plist>";
}

// libplist parses and frees a tree recursively and copies a shared binary object at each of its
// references: bytes nested too deep or unfolding too far must be refused, not crash or hang.
TEST_F(PropertyListTest, NestingTooDeepOrUnfoldingTooFarIsNoListAndNoCrash) {
    // The file itself stays tiny: 40 arrays of 9 bytes and an empty one. Its size therefore says
    // nothing about the work, which doubles at each step when shared objects are copied.
    std::vector<QByteArray> doubling; // each array names the next one twice: 2^40 nodes
    for (std::uint32_t i = 0; i < 40; ++i)
        doubling.push_back(arrayOf({i + 1, i + 1}));
    doubling.push_back(arrayOf({}));
    // Shared, but only some two thousand nodes unfolded.
    const std::vector<QByteArray> shared = {arrayOf(std::vector<std::uint32_t>(999, 1)),
                                            arrayOf({2}), arrayOf({})};
    struct Case {
        const char* what;
        QByteArray bytes;
        bool isList;
    };
    // Depth counts the root, so 257 levels pass and 258 do not. The case with comments defeats
    // plain tag counting: taking the commented closing tag as real would keep the depth at one.
    // The shared case unfolds into 1 + 999 + 999 = 1999 nodes and must pass, so sharing alone is
    // no reason to refuse.
    const std::vector<Case> cases = {
        {"XML arrays as deep as a list may be", nestedXml(257, "<array>", "</array>"), true},
        {"XML arrays one level deeper", nestedXml(258, "<array>", "</array>"), false},
        {"XML arrays 200000 deep", nestedXml(200000, "<array>", "</array>"), false},
        {"XML dictionaries 200000 deep", nestedXml(200000, "<dict><key>k</key>", "</dict>"), false},
        {"XML arrays 200000 deep behind comments",
         nestedXml(200000, "<array><!-- </array> -->", "</array>"), false},
        {"binary arrays as deep as a list may be", nestedBinary(257), true},
        {"binary arrays one level deeper", nestedBinary(258), false},
        {"binary arrays 200000 deep", nestedBinary(200000), false},
        {"binary arrays unfolding into 2^40 nodes", binaryPlist(doubling), false},
        {"binary arrays sharing one another, unfolding into few nodes", binaryPlist(shared), true},
        {"binary array holding itself", binaryPlist({arrayOf({0})}), false},
        {"binary arrays holding each other", binaryPlist({arrayOf({1}), arrayOf({0})}), false},
        {"binary array naming an object beyond the table", binaryPlist({arrayOf({7})}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        const std::optional<Value> value = PropertyList::fromData(c.bytes);
        EXPECT_EQ(value.has_value(), c.isList);
        if (value) {
            EXPECT_TRUE(value->isArray());
        }
    }
}

// A dictionary that gives a key twice reads alike in both encodings (libplist keeps both of a
// binary file's): the key where it first stands, with its last value. Written and read back, it
// stays so.
TEST_F(PropertyListTest, AKeyGivenTwiceReadsAlikeInBothEncodings) {
    auto reference = [](std::uint32_t r) {
        QByteArray o;
        for (int k = 3; k >= 0; --k)
            o += char((r >> (8 * k)) & 0xFF);
        return o;
    };
    // [{"a": 1, "b": 3, "a": 2}]
    const QByteArray dictionary = "\xD3" + reference(2) + reference(5) + reference(2) +
                                  reference(3) + reference(6) + reference(4);
    // 'Q' is 0x51, an ASCII string of one character; 0x10 an integer of one byte.
    const QByteArray binary =
        binaryPlist({arrayOf({1}), dictionary, QByteArray("Qa"), QByteArray("\x10\x01", 2),
                     QByteArray("\x10\x02", 2), QByteArray("Qb"), QByteArray("\x10\x03", 2)});
    const QByteArray xml = "<plist version=\"1.0\"><array><dict><key>a</key><integer>1</integer>"
                           "<key>b</key><integer>3</integer><key>a</key><integer>2</integer>"
                           "</dict></array></plist>";
    const Value expected(Array{Value(Dictionary{{"a", Value(2)}, {"b", Value(3)}})});
    for (const QByteArray& bytes : {binary, xml}) {
        const std::optional<Value> read = PropertyList::fromData(bytes);
        // The first eight bytes are printed because they tell the two encodings apart: "bplist00"
        // or the start of the XML tag.
        ASSERT_TRUE(read) << bytes.left(8).toStdString();
        EXPECT_EQ(*read, expected) << bytes.left(8).toStdString();
        EXPECT_EQ(PropertyList::fromData(PropertyList::toXml(*read)), expected);
    }
}

TEST_F(PropertyListTest, OnlyAnArrayRootIsAList) {
    const QString path = documents() + "/toBeSent.plist";
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    struct Case {
        const char* what;
        QByteArray bytes;
        bool isList;
    };
    // Well-formed lists with a dictionary or string at the root are refused just like damaged
    // input. The last case has the right first eight bytes but is 12 long, too short for the 32
    // bytes that end a binary list.
    const std::vector<Case> cases = {
        {"empty array", header + "<array/></plist>", true},
        {"array without declaration",
         "<plist version=\"1.0\"><array><string>x</string></array></plist>", true},
        {"dictionary root", header + "<dict><key>a</key><string>b</string></dict></plist>", false},
        {"string root", header + "<string>just text</string></plist>", false},
        {"empty file", QByteArray(), false},
        {"garbage", "this is not a property list at all", false},
        {"cut short", header + "<array><array><date>2027-03-28T09:30:00Z</date>", false},
        {"binary garbage", QByteArray("bplist00\xff\xff\xff\xff", 12), false},
    };
    for (const auto& c : cases) {
        writeBytes(path, c.bytes);
        LogCapture log;
        const std::optional<Array> list = PropertyList::readArrayFile(path);
        EXPECT_EQ(list.has_value(), c.isList) << c.what;
        if (!c.isList) {
            EXPECT_EQ(log.lines().size(), 1) << c.what; // one clear error, naming the file
        }
        EXPECT_EQ(fileBytes(path), c.bytes) << c.what; // reading never changes the file
    }
    LogCapture log;
    // A missing file gives the same answer as an unreadable one: no list and a single line in the
    // log. The capture is a new one, so lines from the cases above are not counted.
    EXPECT_FALSE(PropertyList::readArrayFile(documents() + "/no such file"));
    EXPECT_EQ(log.lines().size(), 1);
}

} // namespace
