#include "platform/contacts/VCardReader.h"
#include "tests/unit/contacts/Printers.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using namespace plat;

struct Phone {
    QString number;
    QString label;
};

struct Expected {
    QString composite;
    QString first;
    QString last;
    QString organization;
    std::vector<Phone> phones;
};

struct Case {
    const char* name;
    QByteArray bytes;
    std::vector<Expected> people;
    int errors = 0;
};

QByteArray utf16le(const QString& text) {
    QByteArray out("\xff\xfe", 2);
    for (QChar c : text) {
        out += char(c.unicode() & 0xff);
        out += char(c.unicode() >> 8);
    }
    return out;
}

std::vector<Case> cases() {
    return {
        {"2.1 with QUOTED-PRINTABLE UTF-8, soft line breaks and bare TYPE parameters",
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=89lo=C3=AFse;Ren=C3=A9;;;\r\n"
         "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ren=C3=A9 =\r\n=C3=89lo=C3=AFse\r\n"
         "TEL;CELL;PREF:+33 6 12 34 56 78\r\n"
         "TEL;WORK;VOICE:(01) 23-45\r\n"
         "NOTE;ENCODING=QUOTED-PRINTABLE:line one=0D=0A=\r\nline two\r\n"
         "END:VCARD\r\n",
         {{"René Éloïse",
           "René",
           "Éloïse",
           "",
           {{"+33 6 12 34 56 78", "mobile"}, {"(01) 23-45", "work"}}}}},
        {"2.1 QUOTED-PRINTABLE soft line breaks followed by folded lines",
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=89lo=C3=AF=\r\n se;Ren=C3=A9;;;\r\n"
         "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ren=C3=A9 =\r\n =C3=89lo=C3=AFse\r\n"
         "ORG;ENCODING=QUOTED-PRINTABLE:Caf=\r\n\t=C3=A9 =\r\n=\r\n Co\r\n"
         "TEL;CELL:+33 6\r\nEND:VCARD\r\n",
         {{"René Éloïse", "René", "Éloïse", "Café Co", {{"+33 6", "mobile"}}}}},
        {"2.1 in Latin-1 with a bare QUOTED-PRINTABLE parameter",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:M=FCller;J=FCrgen\r\n"
         "TEL;HOME:555\r\nEND:VCARD\r\n",
         {{"Jürgen Müller", "Jürgen", "Müller", "", {{"555", "home"}}}}},
        {"2.1 with raw Windows-1252 bytes and no CHARSET",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Gar\xe7on;Fran\xe7ois\r\nORG:Caf\xe9 \x80 Co\r\n"
         "TEL;FAX;WORK:01 44\r\nEND:VCARD\r\n",
         {{"François Garçon", "François", "Garçon", "Café € Co", {{"01 44", "work fax"}}}}},
        {"2.1 in Shift_JIS, QUOTED-PRINTABLE",
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=8E=52=93=63;=91=BE=98=59\r\n"
         "TEL;CELL:090-1234-5678\r\nEND:VCARD\r\n",
         {{"太郎 山田", "太郎", "山田", "", {{"090-1234-5678", "mobile"}}}}},
        {"3.0 with folded lines, escapes, TYPE lists and grouped labels",
         "BEGIN:VCARD\r\nVERSION:3.0\r\n"
         "N:Doe;John;Q.;Dr.;\r\n"
         "FN:Dr. John Q.\r\n  Doe\r\n"
         "ORG:Acme\\, Inc.;Sales\r\n"
         "item1.TEL;type=pref:+1 (555) 010-9999\r\n"
         "item1.X-ABLabel:Boat\r\n"
         "item2.TEL:555 0102\r\n"
         "TEL;TYPE=CELL,VOICE:+1 555 0100\r\n"
         "TEL;TYPE=HOME;TYPE=FAX:555 0101\r\n"
         "TEL;TYPE=WORK:+1 555\r\n  0103\r\n"
         "item2.X-ABLabel:_$!<Mobile>!$_\r\n"
         "NOTE:folded\r\n\tover a tab\\; and more\r\n"
         "END:VCARD\r\n",
         {{"Dr. John Q. Doe",
           "John",
           "Doe",
           "Acme, Inc.",
           {{"+1 (555) 010-9999", "Boat"},
            {"555 0102", "mobile"},
            {"+1 555 0100", "mobile"},
            {"555 0101", "home fax"},
            {"+1 555 0103", "work"}}}}},
        {"3.0 with escaped semicolons and commas inside names",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:O\\;Brien;Pat,Sam;;;\r\nFN:Pat O\\;Brien\\, Jr.\r\n"
         "TEL:1\r\nEND:VCARD\r\n",
         {{"Pat O;Brien, Jr.", "Pat Sam", "O;Brien", "", {{"1", "other"}}}}},
        {"4.0 in UTF-8 with LF line ends, a tel URI and FN only",
         "BEGIN:VCARD\nVERSION:4.0\nFN:Zoë Ørsted 😀\n"
         "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+45-1234-5678\n"
         "TEL;TYPE=work;PREF=1:+45 8765 4321\nEND:VCARD\n",
         {{"Zoë Ørsted 😀", "", "", "", {{"+45-1234-5678", "mobile"}, {"+45 8765 4321", "work"}}}}},
        {"4.0 parameter values with ^-escapes and a quoted colon",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Quoted\r\n"
         "item9.TEL;TYPE=\"cell\";X-NOTE=\"a:b ^'c^'\":+7 1\r\nEND:VCARD\r\n",
         {{"Quoted", "", "", "", {{"+7 1", "mobile"}}}}},
        {"ORG only, with empty N and FN",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:\r\nORG:Pizza Palace\r\nTEL:0800 123\r\n"
         "END:VCARD\r\n",
         {{"Pizza Palace", "", "", "Pizza Palace", {{"0800 123", "other"}}}}},
        {"N with missing parts: last only, first only",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith\r\nTEL:1\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Ana\r\nTEL:2\r\nEND:VCARD\r\n",
         {{"Smith", "", "Smith", "", {{"1", "other"}}}, {"Ana", "Ana", "", "", {{"2", "other"}}}}},
        {"lower-case names, a UTF-8 byte-order mark and old Mac CR line ends",
         "\xef\xbb\xbf"
         "begin:vcard\rversion:3.0\rfn:Mac User\rtel;type=iphone:+1 408\rend:vcard\r",
         {{"Mac User", "", "", "", {{"+1 408", "mobile"}}}}},
        {"UTF-16 with a byte-order mark, as one mail program exports",
         utf16le("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Åberg;Sven\r\nTEL;TYPE=PAGER:12\r\n"
                 "END:VCARD\r\n"),
         {{"Sven Åberg", "Sven", "Åberg", "", {{"12", "pager"}}}}},
        {"a 2.1 AGENT holding a card of its own is not a person of the book",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Boss;Big\r\nAGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N:Helper;Little\r\nTEL:9\r\nEND:VCARD\r\nTEL:1\r\nEND:VCARD\r\n",
         {{"Big Boss", "Big", "Boss", "", {{"1", "other"}}}}},
        {"garbage around and inside cards is reported and skipped",
         "hello\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Good\r\nTEL:1\r\n:::;;;\r\nno colon here\r\n"
         "END:VCARD\r\n\r\n\r\nBEGIN:VCARD\r\nFN:After\r\nEND:VCARD\r\n",
         {{"Good", "", "", "", {{"1", "other"}}}, {"After", "", "", "", {}}},
         3},
        {"a card without END is kept, and so is the one after it",
         "BEGIN:VCARD\r\nFN:First\r\nTEL:1\r\nBEGIN:VCARD\r\nFN:Second\r\nTEL:2\r\n",
         {{"First", "", "", "", {{"1", "other"}}}, {"Second", "", "", "", {{"2", "other"}}}},
         2},
        {"a card with nothing to show is skipped",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:just a note\r\nTEL:\r\nEND:VCARD\r\n",
         {},
         1},
        {"an unknown CHARSET is reported and read as UTF-8",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=X-NO-SUCH:Dupont;Léa\r\nEND:VCARD\r\n",
         {{"Léa Dupont", "Léa", "Dupont", "", {}}},
         1},
        {"an empty file", "", {}, 0},
    };
}

TEST(VCardReader, ReadsTheFilesPhonesAndMailProgramsExport) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const VCardReader::Result result = VCardReader::read(c.bytes);
        EXPECT_EQ(result.errors.size(), c.errors) << result.errors.join("\n").toStdString();
        ASSERT_EQ(result.people.size(), c.people.size());
        for (std::size_t i = 0; i < c.people.size(); ++i) {
            const Person& got = result.people[i];
            const Expected& want = c.people[i];
            EXPECT_EQ(got.compositeName(), want.composite);
            EXPECT_EQ(got.firstName, want.first);
            EXPECT_EQ(got.lastName, want.last);
            EXPECT_EQ(got.organization, want.organization);
            ASSERT_EQ(got.phones->count(), int(want.phones.size()));
            for (int p = 0; p < got.phones->count(); ++p) {
                EXPECT_EQ(got.phones->valueAtIndex(p), want.phones[std::size_t(p)].number);
                EXPECT_EQ(got.phones->labelAtIndex(p), want.phones[std::size_t(p)].label);
            }
        }
    }
}

TEST(VCardReader, KeepsTheOtherNamePartsAndMailAddresses) {
    const auto result = VCardReader::read(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Stevenson;John;Philip,Paul;Dr.;Jr.,M.D.\r\n"
        "NICKNAME:Jack,Johnny\r\nEMAIL;TYPE=INTERNET,HOME:jack@example.org\r\n"
        "EMAIL;TYPE=WORK:j.stevenson@example.com\r\nEND:VCARD\r\n");
    ASSERT_EQ(result.people.size(), 1u);
    const Person& p = result.people[0];
    EXPECT_EQ(p.middleName, "Philip Paul");
    EXPECT_EQ(p.prefix, "Dr.");
    EXPECT_EQ(p.suffix, "Jr. M.D.");
    EXPECT_EQ(p.nickname, "Jack");
    EXPECT_EQ(p.emails->values(), QStringList({"jack@example.org", "j.stevenson@example.com"}));
    EXPECT_EQ(p.emails->labelAtIndex(0), "home");
    EXPECT_EQ(p.emails->labelAtIndex(1), "work");
    EXPECT_EQ(p.compositeName(), "John Stevenson");
}

TEST(VCardReader, ErrorsNameTheLineTheyStandOn) {
    const auto result = VCardReader::read("BEGIN:VCARD\r\nFN:A\r\nnot a property\r\nEND:VCARD\r\n"
                                          "FN:Stray\r\n");
    EXPECT_EQ(result.errors, QStringList({"line 3: no colon, not a property",
                                          "line 5: FN outside a card, skipped"}));
}

TEST(VCardReader, ValueIdentifiersCountThroughTheWholeFile) {
    const auto result =
        VCardReader::read("BEGIN:VCARD\r\nFN:A\r\nTEL:1\r\nTEL:2\r\nEMAIL:a@x\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nFN:B\r\nTEL:3\r\nEND:VCARD\r\n");
    ASSERT_EQ(result.people.size(), 2u);
    const Person& a = result.people[0];
    const Person& b = result.people[1];
    EXPECT_EQ(a.phones->identifierAtIndex(0), 1);
    EXPECT_EQ(a.phones->identifierAtIndex(1), 2);
    EXPECT_EQ(a.emails->identifierAtIndex(0), 3);
    EXPECT_EQ(b.phones->identifierAtIndex(0), 4) << "not the value's position in its list";
}

// Whatever the bytes, the reader ends, and what it takes has a name or a number.
TEST(VCardReader, SurvivesRandomAndTruncatedInput) {
    std::mt19937 random(20270328);
    const QByteArray card = cases()[4].bytes;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        if (round % 3 == 0) {
            bytes = card.left(int(random() % std::uint32_t(card.size())));
        } else {
            bytes = card;
            for (int i = 0; i < 8; ++i)
                bytes[int(random() % std::uint32_t(bytes.size()))] = char(random() % 256);
            if (round % 3 == 2)
                for (int i = 0; i < 200; ++i)
                    bytes += char(random() % 256);
        }
        const auto result = VCardReader::read(bytes);
        for (const Person& p : result.people)
            EXPECT_TRUE(!p.compositeName().isEmpty() || !p.phones->isEmpty() ||
                        !p.emails->isEmpty() || !p.nickname.isEmpty());
    }
}

} // namespace
