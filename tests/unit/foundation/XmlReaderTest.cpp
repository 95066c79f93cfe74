// The XML forms of a property list that readers of the format take: comments, references, CDATA,
// white space and line ends of any kind, every number and date form, nesting, empty elements;
// and what is no property list, refused whole.
#include "platform/foundation/XmlReader.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/XmlListFormat.h"

#include "tests/support/Fixtures.h"
#include "tests/support/Python.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ValuePrinter.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plat;

namespace {

// Ends before the plist element, so each user adds its own; kXmlListHeader, by contrast, is
// followed by the array at once.
const QByteArray kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The elements given, as the items of a list.
std::optional<Value> readItems(const QByteArray& items) {
    // The items stand right against the array's tags, with no white space added, so a case such as
    // "hello<string/>" puts its text directly in the list. The bytes go through
    // PropertyList::fromData, while the printer's form below is given to XmlReader::read itself.
    return PropertyList::fromData(kHeader + "<plist version=\"1.0\"><array>" + items +
                                  "</array></plist>\n");
}

// One row of a table: the name traced on failure, the raw XML between the array's tags, and the
// values it must give in order. An expected Array{} and no expected list are different demands:
// the first wants a list without items, the second wants the reading to give nothing.
struct Case {
    const char* what;
    QByteArray items;
    std::optional<Array> expected; // none: the bytes are no list
};

// The elements given as the items of a list in the printer's form, which is read in pieces: an
// item's line on each side of them, so that pieces end around them too.
QByteArray inPrintersForm(const QByteArray& items) {
    // The sizes are passed with the data, so the copy does not rest on a terminating zero. A line
    // that starts with exactly one tab is an item's line of the outer list, which is why the two
    // added booleans and the items each begin with one.
    return QByteArray(kXmlListHeader.data(), qsizetype(kXmlListHeader.size())) +
           "<array>\n\t<true/>\n\t" + items + "\n\t<false/>\n</array>\n" +
           QByteArray(kXmlListTrailer.data(), qsizetype(kXmlListTrailer.size()));
}

// A failed ASSERT_TRUE returns from this function alone, so the caller still goes on to its next
// case or piece size. The bytes serve only as the message of a failure.
void expectRead(const std::optional<Value>& read, const std::optional<Array>& expected,
                const QByteArray& bytes) {
    // Where no list is expected, any value at all is a failure: a reader that gave back the items
    // before the broken one would be caught here.
    if (!expected) {
        EXPECT_FALSE(read) << bytes.toStdString();
        return;
    }
    ASSERT_TRUE(read) << bytes.toStdString();
    EXPECT_EQ(*read, Value(*expected));
}

// Each case as items of a list, and in the printer's form read whole and in pieces as small as
// they come: the pieces must read as the whole document does.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRead(readItems(c.items), c.expected, c.items);
        // The printer's form adds an item on each side, so the expected list gets the same ones:
        // Array{"ab"} becomes {true, "ab", false}. A case that expects none stays that way, since
        // good items around a bad one must not save the document.
        std::optional<Array> framed = c.expected;
        if (framed) {
            framed->insert(framed->begin(), Value(true));
            framed->push_back(Value(false));
        }
        const QByteArray printed = inPrintersForm(c.items);
        // The same bytes are read at both sizes against the same expectation, so a result that
        // depends on where the pieces end shows up under the traced size.
        for (const std::size_t pieceBytes : {std::size_t(0), std::size_t(1)}) {
            SCOPED_TRACE(pieceBytes);
            expectRead(XmlReader::read(printed, pieceBytes), framed, printed);
        }
    }
}

Value bytes(const char* data, qsizetype size) {
    // The size is given apart from the data because the bytes hold zeros: taken as a
    // zero-terminated string, "\0\1" would be empty.
    return Value(QByteArray(data, size));
}

// Comments, CDATA sections and processing instructions split a string's text without ending it:
// "x", " <y> " and "z" join to "x <y> z". White space inside a string is content, so two spaces on
// each side of a comment give four.
TEST(XmlReader, TextAsXmlReadersReadIt) {
    // Raw line ends are normalised, so "a\r\nb\rc\n" reads as "a\nb\nc\n", but a carriage return
    // written as &#13; stays one. In the raw NUL case the length of 20 counts the NUL itself: 8
    // bytes of start tag, 3 for a, NUL and b, and 9 of closing tag. Without that length the text
    // would end at the NUL and the case would test an unclosed element instead.
    expectCases({
        {"comments anywhere",
         "<!-- a --><string>a<!-- in -->b</string><!-- <string>no</string> -->", Array{"ab"}},
        {"the five entities and character references",
         "<string>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#xe9;&#x1F600;&#13;</string>",
         Array{Value(QString::fromUtf8("&<>\"'ABé😀\r"))}},
        {"CDATA, raw", "<string><![CDATA[a<b&amp;]]></string>", Array{"a<b&amp;"}},
        {"CDATA between text", "<string>x<![CDATA[ <y> ]]>z</string>", Array{"x <y> z"}},
        {"spaces alone", "<string>  </string><string>\n\t</string>", Array{"  ", "\n\t"}},
        {"spaces around a comment and CDATA",
         "<string>  <!-- c -->  </string><string> <![CDATA[x]]> </string>", Array{"    ", " x "}},
        {"spaces around a processing instruction", "<string> <?note x?> </string>", Array{"  "}},
        {"line ends read as line feeds", "<string>a\r\nb\rc\n</string>", Array{"a\nb\nc\n"}},
        {"empty forms", "<string/><string></string>", Array{"", ""}},
        {"attributes are no content", "<string id=\"1\">x</string>", Array{"x"}},
        {"a NUL reference", "<string>a&#0;b</string>", std::nullopt},
        {"a surrogate reference", "<string>&#xD800;</string>", std::nullopt},
        {"a reference beyond Unicode", "<string>&#x110000;</string>", std::nullopt},
        {"an entity XML does not define", "<string>&nbsp;</string>", std::nullopt},
        {"a bare ampersand", "<string>Tom & Jerry</string>", std::nullopt},
        {"an element in a string", "<string>x<b/>y</string>", std::nullopt},
        {"a raw NUL byte", QByteArray("<string>a\0b</string>", 20), std::nullopt},
    });
}

// The first second of 2027-03-28 is 1806192000, and 09:30 adds 34200 to give 1806226200. A leap
// second counts on into the next day: 23:59:60 gives 1806192000 + 86400 = 1806278400, the same
// value as 2027-03-29T00:00:00Z. A fraction of a second is dropped, so 09:30:00.5 equals 09:30:00.
// The bad times follow a good date of the same day so that the shorter way of reading a date is
// tried with them too.
TEST(XmlReader, NumbersDatesDataAndBooleansInEveryForm) {
    // Reals and integers differ when they are too large: 1e400 lies beyond the greatest double and
    // reads as infinity, while an integer of 2^64 refuses the whole document.
    const double inf = std::numeric_limits<double>::infinity();
    // Numbers may have white space around them, but nothing else may follow: " -5 " reads as -5
    // and "12abc" is refused. The unsigned 18446744073709551615 has all 64 bits set, which as a
    // signed value is -1. Base64 may lack its padding, so "AAE" gives the same two bytes as
    // "AAE=", but a lone "A" carries only six bits, less than a byte, and is refused.
    expectCases({
        {"integers",
         "<integer>5</integer><integer> -5 </integer><integer>+7</integer>"
         "<integer>0x1F</integer><integer>9223372036854775807</integer>"
         "<integer>-9223372036854775808</integer>",
         Array{5, -5, 7, 31, std::numeric_limits<std::int64_t>::max(),
               std::numeric_limits<std::int64_t>::min()}},
        // Up to 2^64 - 1, kept in 64 bits as libplist keeps them: written back as they were read.
        {"unsigned 64 bits", "<integer>18446744073709551615</integer>", Array{-1}},
        {"an integer beyond 64 bits", "<integer>18446744073709551616</integer>", std::nullopt},
        {"an integer with more after it", "<integer>12abc</integer>", std::nullopt},
        {"an integer with a fraction", "<integer>1.5</integer>", std::nullopt},
        {"an empty integer", "<integer/>", std::nullopt},
        {"reals",
         "<real>0.5</real><real>1e3</real><real>.5</real><real> -2.25 </real><real>3</real>"
         "<real>1e+300</real><real>1e400</real>",
         Array{0.5, 1000.0, 0.5, -2.25, 3.0, 1e300, inf}},
        {"infinities as libplist and Python write them",
         "<real>+infinity</real><real>-infinity</real><real>inf</real><real>-inf</real>",
         Array{inf, -inf, inf, -inf}},
        {"a real with a comma", "<real>1,5</real>", std::nullopt},
        {"a real of letters", "<real>abc</real>", std::nullopt},
        {"an empty real", "<real></real>", std::nullopt},
        {"a date in CDATA and beside a comment",
         "<date><![CDATA[2027-03-28T09:30:00Z]]></date><date>2027-03-28T09:30:00Z<!--c--></date>",
         Array{Date::fromUnixSeconds(1806226200.0), Date::fromUnixSeconds(1806226200.0)}},
        // Read after a date of the same day, whose day is then not read again: the time still is.
        {"dates of one day and the next",
         "<date>2027-03-28T09:30:00Z</date><date>2027-03-28T00:00:00Z</date>"
         "<date>2027-03-28T23:59:60Z</date><date>2027-03-28T09:30:00.5Z</date>"
         "<date>2027-03-29T00:00:00Z</date><date>2027-03-28T09:30:00Z</date>",
         Array{Date::fromUnixSeconds(1806226200.0), Date::fromUnixSeconds(1806192000.0),
               Date::fromUnixSeconds(1806278400.0), Date::fromUnixSeconds(1806226200.0),
               Date::fromUnixSeconds(1806278400.0), Date::fromUnixSeconds(1806226200.0)}},
        {"an hour past the day after a date of that day",
         "<date>2027-03-28T09:30:00Z</date><date>2027-03-28T24:00:00Z</date>", std::nullopt},
        {"a minute past the hour after a date of that day",
         "<date>2027-03-28T09:30:00Z</date><date>2027-03-28T09:60:00Z</date>", std::nullopt},
        {"a second past a leap second after a date of that day",
         "<date>2027-03-28T09:30:00Z</date><date>2027-03-28T09:30:61Z</date>", std::nullopt},
        {"a letter in the time after a date of that day",
         "<date>2027-03-28T09:30:00Z</date><date>2027-03-28T09:3a:00Z</date>", std::nullopt},
        {"a dash in the time after a date of that day",
         "<date>2027-03-28T09:30:00Z</date><date>2027-03-28T09-30:00Z</date>", std::nullopt},
        // 23:59:60 of the last day of 9999 is a second of the year 10000, which no list holds:
        // the printer could not write it back.
        {"the last second of the last year", "<date>9999-12-31T23:59:59Z</date>",
         Array{Date::fromUnixSeconds(253402300799.0)}},
        {"a leap second at the end of the last year", "<date>9999-12-31T23:59:60Z</date>",
         std::nullopt},
        {"a leap second at the end of the last year, written otherwise",
         "<date> 9999-12-31T23:59:60.5Z </date>", std::nullopt},
        {"a leap second at the end of the last year after a date of that day",
         "<date>9999-12-31T00:00:00Z</date><date>9999-12-31T23:59:60Z</date>", std::nullopt},
        {"data in lines, unpadded, empty",
         "<data>AAE=</data><data>\n\tAAEC\n\tAw==\n\t</data><data>AAE</data><data/><data>\n</data>",
         Array{bytes("\0\1", 2), bytes("\0\1\2\3", 4), bytes("\0\1", 2), QByteArray(),
               QByteArray()}},
        {"data not base64", "<data>!!!!</data>", std::nullopt},
        {"data of six bits", "<data>A</data>", std::nullopt},
        {"data after its padding", "<data>AA==AA</data>", std::nullopt},
        {"booleans", "<true/><false/><true></true><false> </false>",
         Array{true, false, true, false}},
        {"a boolean with text", "<true>yes</true>", std::nullopt},
    });
}

// Keys and values must alternate in a dictionary, beginning with a key; the refused cases break
// this with a key at the end, a value at the start and two keys in a row. White space between
// elements is ignored, so "<array> </array>" is an empty list, while any other text there refuses
// the document.
TEST(XmlReader, NestingAndTheShapeOfDictionaries) {
    // A repeated key overwrites the value and adds no entry: a=1, b=2, a=3 ends as a=3, b=2. Keys
    // are read as text like strings are, so "Tom &amp; Jerry" becomes the key "Tom & Jerry".
    expectCases({
        {"nested lists and dictionaries, empty and not",
         "<dict><key>a</key><array><dict/><array><dict><key>b</key><true/></dict></array>"
         "<array></array><dict></dict><array> </array></array></dict>",
         Array{Value(Dictionary{
             {"a",
              Value(Array{Value(Dictionary{}), Value(Array{Value(Dictionary{{"b", Value(true)}})}),
                          Value(Array{}), Value(Dictionary{}), Value(Array{})})}})}},
        {"keys with references", "<dict><key>Tom &amp; Jerry</key><string/></dict>",
         Array{Value(Dictionary{{"Tom & Jerry", Value("")}})}},
        {"a key given twice keeps its place and its last value",
         "<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer>"
         "<key>a</key><integer>3</integer></dict>",
         Array{Value(Dictionary{{"a", Value(3)}, {"b", Value(2)}})}},
        {"a key without a value", "<dict><key>a</key></dict>", std::nullopt},
        {"a value without a key", "<dict><string>b</string></dict>", std::nullopt},
        {"two keys in a row", "<dict><key>a</key><key>b</key><string/></dict>", std::nullopt},
        {"a key in a list", "<key>x</key>", std::nullopt},
        {"an element of no property list", "<foo/>", std::nullopt},
        {"text in a list", "hello<string/>", std::nullopt},
        {"text in a dictionary", "<dict>x<key>a</key><string/></dict>", std::nullopt},
        {"a plist in a list", "<plist><array/></plist>", std::nullopt},
    });
}

TEST(XmlReader, TheDocumentAroundTheList) {
    // Only whether the bytes are taken is recorded here, not the value they give, because these
    // cases vary what stands around the list and not its items.
    struct DocumentCase {
        const char* what;
        QByteArray bytes;
        bool isList;
    };
    // The declaration, the doctype and even the plist element may be missing, but there must be
    // exactly one value: a plist of none or of two is refused, and so is a second document after
    // the first. Comments may stand before, inside and after the plist element.
    const std::vector<DocumentCase> cases = {
        {"no declaration, no doctype", "<plist version=\"1.0\"><array/></plist>", true},
        {"a byte order mark", "\xEF\xBB\xBF" + kHeader + "<plist version=\"1.0\"><array/></plist>",
         true},
        {"line ends of Windows, indentation of spaces",
         kHeader + "<plist version=\"1.0\">\r\n  <array>\r\n    <string>a</string>\r\n  </array>"
                   "\r\n</plist>\r\n",
         true},
        {"comments before and after", "<!-- a --><plist><array/><!-- b --></plist><!-- c -->",
         true},
        {"a list without its plist element", "<array><string>x</string></array>", true},
        {"a plist of two values", "<plist><array/><array/></plist>", false},
        {"an empty plist", "<plist/>", false},
        {"text beside the list", "<plist>junk<array/></plist>", false},
        {"two documents", "<plist><array/></plist><plist><array/></plist>", false},
        {"tags that do not match", "<plist><array></dict></plist>", false},
        {"an unclosed element", "<plist><array><string>x</string>", false},
        {"a broken declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"\n<plist/>", false},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Value> read = PropertyList::fromData(c.bytes);
        EXPECT_EQ(read.has_value(), c.isList);
        // A wrong outcome is already reported by the line above, so the value is looked at only
        // where there is one.
        if (read) {
            EXPECT_TRUE(read->isArray());
        }
    }
}

// An item of lists nested `levels` deep, on a line of its own.
QByteArray nestedArrays(int levels) {
    // All the tags share one line, so only the outermost array begins an item's line: two levels
    // give "\t<array><array></array></array>\n".
    return "\t" + QByteArray("<array>").repeated(levels) + QByteArray("</array>").repeated(levels) +
           "\n";
}

// The list holding lists as deep as any may nest.
Array deepList() {
    // The empty array is already the first level, which is why the loop starts at 1. Were the
    // greatest depth 3, two rounds would make [[[]]].
    Value inner{Array{}};
    for (int level = 1; level < kMaxPropertyListDepth; ++level)
        inner = Value(Array{inner});
    // This last array stands for the document's own outer array, which holds the nested item and
    // is not among the levels that nestedArrays counts.
    return Array{inner};
}

// A list in the printer's form is parsed piece by piece, each piece ending before an item's line;
// whatever the pieces' size, it reads as the whole document does, also where a piece cannot be
// read alone.
TEST(XmlReader, PiecesReadAsTheWholeDocument) {
    // The items carry their own tabs and line ends, because a line that starts with one tab is
    // where a piece may end. Several cases put such a line where no item begins: in an open array,
    // a dictionary, a tag or an attribute's quotes. In the scanning cases "0123456789abcde" is
    // fifteen bytes, so the two bytes of the next character are the sixteenth and seventeenth,
    // while "0123456789abcdefghij" is twenty and puts what follows past the first sixteen. The NUL
    // case's 43 bytes are two lines of 20 and the three of tab, NUL and line feed.
    const std::vector<Case> cases = {
        {"items of every type",
         "\t<array>\n\t\t<date>2027-03-28T09:30:00Z</date>\n\t\t<string>+1555</string>\n\t</array>"
         "\n\t<dict>\n\t\t<key>k</key>\n\t\t<integer>1</integer>\n\t</dict>\n\t<data>\n\tAAEC\n\t"
         "</data>\n\t<string>a &amp; b&#13;</string>\n\t<real>0.5</real>\n",
         Array{Value(Array{Date::fromUnixSeconds(1806226200.0), "+1555"}),
               Value(Dictionary{{"k", Value(1)}}), bytes("\0\1\2", 3), "a & b\r", 0.5}},
        {"no items", "", Array{}},
        {"an item's line inside an item",
         "\t<array>\n\t<string>a</string>\n\t<array>\n\t</array>\n\t</array>\n\t<string>b</"
         "string>\n",
         Array{Value(Array{"a", Value(Array{})}), "b"}},
        {"a comment between items", "\t<string>a</string>\n\t<!-- c -->\n\t<string>b</string>\n",
         Array{"a", "b"}},
        {"CDATA in an item", "\t<string><![CDATA[<a>]]></string>\n\t<string>b</string>\n",
         Array{"<a>", "b"}},
        {"a NUL byte between items",
         QByteArray("\t<string>a</string>\n\t\0\n\t<string>b</string>\n", 43), std::nullopt},
        {"the list closed and another begun",
         "\t<string>a</string>\n</array>\n</plist>\n<plist>\n<array>\n\t<string>b</string>\n",
         std::nullopt},
        {"a byte order mark before the first item", "\xEF\xBB\xBF\t<string>a</string>\n",
         std::nullopt},
        {"text after the last item", "\t<string>a</string>\n,", std::nullopt},
        {"text between items", "\t<string>a</string>\n\tx\n\t<string>b</string>\n", std::nullopt},
        {"an item left open", "\t<array>\n\t<string>a</string>\n", std::nullopt},
        {"a closing tag alone", "\t<string>a</string>\n\t</string>\n", std::nullopt},
        {"a bad date in the last piece",
         "\t<string>a</string>\n\t<date>2027-13-01T00:00:00Z</date>\n", std::nullopt},
        // Texts are scanned sixteen bytes at a time up to a piece's last sixteen, then byte by
        // byte: what lies in the first sixteen of a long text, in its last bytes, or across
        // them, counts.
        {"characters of several bytes at a piece's end and across sixteen bytes",
         "\t<string>\xC3\xA9</string>\n\t<string>0123456789abcde\xC3\xA9</string>\n"
         "\t<string>0123456789abcdefghij\xE6\x97\xA5</string>\n"
         "\t<string>\xE6\x97\xA5"
         "0123456789abcdefghij</string>\n",
         Array{Value(QString::fromUtf8("\xC3\xA9")),
               Value(QString::fromUtf8("0123456789abcde\xC3\xA9")),
               Value(QString::fromUtf8("0123456789abcdefghij\xE6\x97\xA5")),
               Value(QString::fromUtf8("\xE6\x97\xA5"
                                       "0123456789abcdefghij"))}},
        {"a character cut short at a piece's end",
         "\t<string>a</string>\n\t<string>abc\xC3</string>\n", std::nullopt},
        {"a character cut short after sixteen bytes",
         "\t<string>0123456789abcdefghij\xE6\x97</string>\n\t<string>b</string>\n", std::nullopt},
        {"a character cut short in the first sixteen bytes of a long text",
         "\t<string>\xE6\x97"
         "0123456789abcdefghij</string>\n",
         std::nullopt},
        {"references and carriage returns before and after sixteen bytes",
         "\t<string>0123456789abcdefghij&amp;&#xE9;</string>\n"
         "\t<string>0123456789abcdefghij\r\n</string>\n"
         "\t<string>&lt;0123456789abcdefghij</string>\n"
         "\t<string>\r0123456789abcdefghij</string>\n",
         Array{Value(QString::fromUtf8("0123456789abcdefghij&\xC3\xA9")), "0123456789abcdefghij\n",
               "<0123456789abcdefghij", "\n0123456789abcdefghij"}},
        {"a bare ampersand after sixteen bytes", "\t<string>0123456789abcdefghij&</string>\n",
         std::nullopt},
        {"a bare ampersand in the first sixteen bytes of a long text",
         "\t<string>&0123456789abcdefghij</string>\n", std::nullopt},
        {"items on lines that end in CR LF", "\t<string>a</string>\r\n\t<string>b\r\n</string>\r\n",
         Array{"a", "b\n"}},
        {"an item's line inside a dictionary",
         "\t<dict>\n\t<key>k</key>\n\t<string>v</string>\n\t</dict>\n\t<string>b</string>\n",
         Array{Value(Dictionary{{"k", Value("v")}}), "b"}},
        {"an item's line inside a start tag", "\t<string\n\t<string>b</string>\n", std::nullopt},
        {"an item's line inside a closing tag", "\t<string>a</string\n\t<string>b</string>\n",
         std::nullopt},
        {"an item's line inside an attribute", "\t<string id=\"\n\t<b>\">x</string>\n\t<true/>\n",
         Array{"x", true}},
        {"an item's line inside an unclosed attribute", "\t<string id=\"\n\t<string>b</string>\n",
         std::nullopt},
        {"lists as deep as a list may be", nestedArrays(kMaxPropertyListDepth), deepList()},
        {"lists one level deeper", nestedArrays(kMaxPropertyListDepth + 1), std::nullopt},
    };
    const QByteArray header(kXmlListHeader.data(), qsizetype(kXmlListHeader.size()));
    const QByteArray trailer(kXmlListTrailer.data(), qsizetype(kXmlListTrailer.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing is added around the items, unlike in inPrintersForm, so each case decides what
        // the first and the last piece hold. With no items the closing tag follows the opening one
        // on the next line and the list must read as empty.
        const QByteArray document = header + "<array>\n" + c.items + "</array>\n" + trailer;
        // The sizes put the ends of pieces in different places: 0 and 1 are shorter than any
        // item's line, and 30 falls inside the second of two lines like "\t<string>a</string>\n",
        // which have 20 bytes each. The last is the size the reader names as its own.
        for (const std::size_t pieceBytes :
             {std::size_t(0), std::size_t(1), std::size_t(30), XmlReader::kPieceBytes}) {
            SCOPED_TRACE(pieceBytes);
            expectRead(XmlReader::read(document, pieceBytes), c.expected, document);
        }
    }
}

// A printed list of many pieces at the size the reader takes them, its records of every type
// and texts of every kind, reads back as the list, whatever the size of the pieces.
TEST(XmlReader, APrintedListOfManyPiecesReadsBackAsPrinted) {
    // The literal is cut before the e because a hex escape takes in every hex digit that follows:
    // "\x9Fe" would be read as one escape. The text has characters of two and three bytes, two
    // that XML must escape, and a carriage return, which has to come back as one although a raw
    // one would be read as a line feed.
    const QString text = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                           "e & <\xE6\x97\xA5> \r\n") +
                         QString(40, u'x');
    // Kept apart from the text because it takes two QChars: mid() below could cut between them and
    // leave half a character, which has no UTF-8 form.
    const QString outsideTheBmp = QString::fromUtf8("\xF0\x9F\x98\x80");
    Array list;
    for (int i = 0; i < 4000; ++i) {
        // Dates step by 997 seconds, so about 87 records share a day before the next one begins:
        // dates that repeat the day before them and dates that change it both occur.
        Dictionary record{{"when", Value(Date::fromUnixSeconds(1806226200.0 + 997.0 * i))},
                          {"text", Value(text.mid(i % 29, i % 53) + outsideTheBmp)},
                          {"count", Value(i - 2000)}};
        // Every fifth record has one more entry, so the records differ in shape as well as in
        // length. Its data runs from 0 to 6 bytes, which covers each padding base64 can end with,
        // and 0.125 * i is exact in binary, so the comparison meets no rounding.
        if (i % 5 == 0)
            record.emplace_back("extra", Value(Array{Value(QByteArray(i % 7, char(i))),
                                                     Value(0.125 * i), Value(i % 2 == 0)}));
        list.push_back(Value(std::move(record)));
    }
    const QByteArray printed = PropertyList::toXml(Value(list));
    // Guards the test's own premise: if the piece size grew or the records shrank until few pieces
    // were left, the test would still pass but prove little.
    ASSERT_GT(std::size_t(printed.size()), 8 * XmlReader::kPieceBytes);
    for (const std::size_t pieceBytes :
         {XmlReader::kPieceBytes, std::size_t(0), std::size_t(4099)}) {
        SCOPED_TRACE(pieceBytes);
        const std::optional<Value> read = XmlReader::read(printed, pieceBytes);
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == Value(list)); // not printed: megabytes
    }
}

// Takes documents() from the fixture, the folder both files of the exchange are written to; the
// other tests here work in memory and need none.
class XmlReaderPython : public testing_support::FreshContainer {};

// Python writes a list of every type in every form it has; we read it, and what we write of it
// Python reads as the same value.
TEST_F(XmlReaderPython, WhatPythonWritesOfEveryFormReadsAndWritesBackTheSame) {
    const QString written = documents() + "/python.plist";
    const QString again = documents() + "/again.plist";
    const char* const value = R"(
import datetime
value = [
    [-5, 0, 2**63 - 1, -2**63],
    [0.5, -0.0, float('inf'), float('-inf'), 1e300, 5e-324, 0.1, 123456789.125],
    [b'', b'\x00', bytes(range(256)), {'deep': [[b'\x01' * 100]]}],
    [datetime.datetime(1, 1, 1), datetime.datetime(2099, 12, 31, 23, 59),
     datetime.datetime(9999, 12, 31, 23, 59, 59)],
    ['', ' ', 'Tom & Jerry <3 > "q" \'a\'', ']]>', 'line\nfeed', '\u00e9\u65e5\U0001F600'],
    {}, [], {'': '', 'k&<>': {'nested': {}}, 'list': [[], {}]},
    True, False,
]
)";
    // The path is passed as an argument and not put into the source, so no character in it needs
    // escaping for Python.
    const QString writer = QString(value) + R"(
import plistlib, sys
with open(sys.argv[1], 'wb') as f:
    plistlib.dump(value, f, fmt=plistlib.FMT_XML)
)";
    // Only this first run may skip the test. Once it has worked Python is known to be there, so a
    // failure of the second run counts as one.
    if (!testing_support::runPython(writer, {written}))
        GTEST_SKIP() << "python3 with plistlib is not available";
    const std::optional<Array> list = PropertyList::readArrayFile(written);
    ASSERT_TRUE(list);
    // Ten top-level values: five lists of scalars and data, an empty dictionary, an empty list, a
    // filled dictionary and two booleans.
    ASSERT_EQ(list->size(), 10u);
    // A few values are checked directly, because a mistake made in reading and undone in writing
    // would pass Python's comparison below.
    EXPECT_EQ((*list)[0], Value(Array{-5, 0, std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min()}));
    // 2099-12-31 23:59:00 is one minute before 2100 begins at 4102444800.
    EXPECT_EQ((*list)[3].toArray()[1], Value(Date::fromUnixSeconds(4102444740.0)));
    EXPECT_EQ((*list)[4].toArray()[5], Value(QString::fromUtf8("é日😀")));
    // This entry is bytes(range(256)), each byte value once, so a length of 256 shows that none
    // was lost, the zero included.
    EXPECT_EQ((*list)[2].toArray()[2].toData().size(), 256);

    ASSERT_TRUE(PropertyList::writeFile(*list, again));
    const QString checker = QString(value) + R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    print('same' if plistlib.load(f) == value else 'different')
)";
    const std::optional<QByteArray> out = testing_support::runPython(checker, {again});
    ASSERT_TRUE(out);
    // Trimmed because print ends its word with a line end.
    EXPECT_EQ(out->trimmed(), "same");
}

} // namespace
