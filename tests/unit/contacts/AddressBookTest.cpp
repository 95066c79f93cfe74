/*
 * Checks how vCard text becomes an address book and how its records and phone lists are then read
 * through the ABRecord, ABPerson and ABMultiValue functions. Tests on the AddressBookTest fixture
 * write a contacts file into a fresh container and call AddressBook::load, which reads the path
 * that AddressBook::contactsFile reports. The other tests leave the disk out: they pass bytes to
 * AddressBook::fromData or build a Person or MultiValue directly. The path given to
 * setContactsFile is static state that outlives a test, so the fixture clears it afterwards.
 */
#include "platform/contacts/AddressBook.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/automation/DeviceSession.h"
#include "platform/ui/device/LaunchOptions.h"
#include "tests/support/Fixtures.h"
#include "tests/unit/contacts/Printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace plat;

// Three cards of 7, 5 and 4 lines, 16 in all: a full name with three labelled numbers, an
// organisation with one unlabelled number, and a family name with no number. A line added here
// shifts the line number expected by the test that logs errors, and a card added changes the
// counts.
const QByteArray kThreePeople = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane\r\n"
                                "TEL;TYPE=HOME:+44 20 7946 0000\r\nTEL;TYPE=CELL:07700 900123\r\n"
                                "TEL;TYPE=WORK:(020) 7946-0999\r\nEND:VCARD\r\n"
                                "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Pizza Palace\r\nTEL:0800 123\r\n"
                                "END:VCARD\r\n"
                                "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Solo;\r\nEND:VCARD\r\n";

class AddressBookTest : public testing_support::FreshContainer {
protected:
    // An empty QString brings back the container's default path. Without this, a path set by one
    // test would still be in force in the next, whose container is a different one.
    void TearDown() override {
        AddressBook::setContactsFile(QString());
        FreshContainer::TearDown();
    }
    // Creates the parent folders first, since QFile::open does not make them. WriteOnly truncates,
    // so a second call on the same path replaces the contents. The QFile closes when the function
    // returns, so the bytes are on disk before the caller loads them. The check is an EXPECT
    // because gtest's ASSERT macros need a function returning void.
    QString write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_F(AddressBookTest, ReadsTheContainersContactsFileByDefault) {
    EXPECT_EQ(AddressBook::contactsFile(), containerPath() + "/Contacts/contacts.vcf");
    LogCapture log;
    // Runs before anything is written, so it covers a container without a contacts file: load
    // still returns a book, one with no people.
    EXPECT_EQ(AddressBook::load()->count(), 0) << "no file yet: an empty book";
    EXPECT_TRUE(log.lines().isEmpty()) << "a missing file is no error";

    write(AddressBook::contactsFile(), kThreePeople);
    auto book = AddressBook::load();
    ASSERT_EQ(book->count(), 3);
    EXPECT_EQ(book->people()[0]->compositeName(), "Jane Doe");
    EXPECT_EQ(book->people()[1]->compositeName(), "Pizza Palace");
    EXPECT_EQ(book->people()[2]->compositeName(), "Solo");
}

TEST_F(AddressBookTest, TheContactsOptionNamesAnotherFile) {
    const QString other = write(containerPath() + "/elsewhere/people.vcf", kThreePeople);
    // The override wins over the default until it is cleared; the last check shows that an empty
    // string means "use the default", not "no file".
    AddressBook::setContactsFile(other);
    EXPECT_EQ(AddressBook::contactsFile(), other);
    EXPECT_EQ(AddressBook::load()->count(), 3);
    AddressBook::setContactsFile(QString());
    EXPECT_EQ(AddressBook::contactsFile(), containerPath() + "/Contacts/contacts.vcf");
}

TEST_F(AddressBookTest, TheCommandLinesContactsFileIsTheOneRead) {
    const QString other = write(containerPath() + "/given.vcf", kThreePeople);
    device::registerDevice();
    // The test makes no setContactsFile call of its own before this point, so the path can reach
    // the address book only through the command line handled in the BeforeQt hooks.
    EXPECT_EQ(runLaunchHooks(LaunchPhase::BeforeQt, {"velloro-sms", "--contacts", other}), -1);
    EXPECT_EQ(AddressBook::contactsFile(), other);
    EXPECT_EQ(AddressBook::load()->count(), 3);
    // Launch options and the contacts path are separate pieces of lasting state, so both are put
    // back; the check that follows covers the path.
    device::setLaunchOptions(device::LaunchOptions());
    AddressBook::setContactsFile(QString());
    EXPECT_EQ(AddressBook::contactsFile(), containerPath() + "/Contacts/contacts.vcf");
}

TEST_F(AddressBookTest, EachLoadReadsTheFileAfresh) {
    const QString path = write(AddressBook::contactsFile(), kThreePeople);
    EXPECT_EQ(AddressBook::load()->count(), 3);
    // The same path now holds one card instead of three, so a count kept from the earlier load
    // would still say 3.
    write(path, "BEGIN:VCARD\r\nFN:Only\r\nEND:VCARD\r\n");
    EXPECT_EQ(AddressBook::load()->count(), 1);
}

TEST_F(AddressBookTest, AnUnreadableFileIsAnErrorAndAnEmptyBook) {
    // Makes a folder whose name ends in .vcf. The path exists but cannot be read as a file, and
    // that is logged, unlike the missing file of the first test, which passes silently.
    QDir().mkpath(containerPath() + "/folder.vcf");
    AddressBook::setContactsFile(containerPath() + "/folder.vcf");
    LogCapture log;
    EXPECT_EQ(AddressBook::load()->count(), 0);
    EXPECT_TRUE(log.contains("error: address book: cannot read " + containerPath() +
                             "/folder.vcf: not a file"))
        << log.lines().join("\n").toStdString();
}

TEST_F(AddressBookTest, ErrorsOfAFileAreLoggedWithItsNameAndTheRestIsRead) {
    const QString path =
        write(AddressBook::contactsFile(), "junk\r\n" + kThreePeople + "more junk\r\n");
    LogCapture log;
    EXPECT_EQ(AddressBook::load()->count(), 3);
    EXPECT_EQ(
        log.lines(),
        QStringList({"error: address book: " + path + ", line 1: no colon, not a property",
                     "error: address book: " + path + ", line 18: no colon, not a property"}));
}

// Of 100 bad lines the first 20 are logged one by one and a last line counts the remaining 80,
// which makes 21 log lines. The cap keeps a wrong file from flooding the log.
TEST_F(AddressBookTest, AFileOfGarbageLogsItsFirstErrorsAndACount) {
    QByteArray junk;
    for (int i = 0; i < 100; ++i)
        junk += "nonsense\r\n";
    write(AddressBook::contactsFile(), junk);
    LogCapture log;
    EXPECT_EQ(AddressBook::load()->count(), 0);
    ASSERT_EQ(log.lines().size(), 21);
    EXPECT_TRUE(log.lines().last().endsWith(", 80 more errors"))
        << log.lines().last().toStdString();
}

TEST(AddressBook, RecordsAreFoundByIdentifierAndName) {
    // The added fourth card bears the same composite name as the first, built from FN instead of
    // N, so a search by name must be able to return two records.
    auto book = AddressBook::fromData(kThreePeople + "BEGIN:VCARD\r\nFN:Jane Doe\r\nEND:VCARD\r\n");
    ASSERT_EQ(book->count(), 4);
    for (int i = 0; i < book->count(); ++i) {
        // Record identifiers follow file order and start at 1: people()[0] has 1 and people()[3]
        // has 4. Zero therefore names nobody, as the checks after the loop confirm.
        EXPECT_EQ(ABRecordGetRecordID(book->people()[std::size_t(i)]), i + 1);
        EXPECT_EQ(book->personWithRecordID(i + 1), book->people()[std::size_t(i)]);
    }
    EXPECT_EQ(book->personWithRecordID(0), nullptr);
    EXPECT_EQ(book->personWithRecordID(99), nullptr);
    EXPECT_EQ(book->peopleWithName("Jane Doe").size(), 2u);
    EXPECT_EQ(book->peopleWithName("Pizza Palace").size(), 1u);
    EXPECT_TRUE(book->peopleWithName("Nobody").empty());
}

TEST(AddressBook, PhoneIdentifiersAreUniqueStableAndNotPositions) {
    auto book = AddressBook::fromData(kThreePeople);
    // Shared by all the people in the loop, so an identifier repeated between two persons' lists
    // fails as well as one repeated within a list.
    std::set<ABMultiValueIdentifier> seen;
    for (const auto& person : book->people()) {
        ABMultiValueRef phones = ABRecordCopyValue(person, kABPersonPhoneProperty).multiValue();
        ASSERT_TRUE(phones);
        for (int i = 0; i < ABMultiValueGetCount(phones); ++i) {
            const ABMultiValueIdentifier id = ABMultiValueGetIdentifierAtIndex(phones, i);
            EXPECT_NE(id, i) << "an identifier is not the value's position";
            EXPECT_TRUE(seen.insert(id).second) << "unique in the book";
            // The way back from identifier to position must agree with the way there.
            EXPECT_EQ(ABMultiValueGetIndexForIdentifier(phones, id), i);
        }
    }
    // Read again: the same values bear the same identifiers.
    auto again = AddressBook::fromData(kThreePeople);
    // Both books are parsed from the same bytes but are separate objects, so equal identifiers
    // must come from the contents and their order, not from a counter that runs on between books.
    ABMultiValueRef first =
        ABRecordCopyValue(book->people()[0], kABPersonPhoneProperty).multiValue();
    ABMultiValueRef second =
        ABRecordCopyValue(again->people()[0], kABPersonPhoneProperty).multiValue();
    for (int i = 0; i < first->count(); ++i)
        EXPECT_EQ(first->identifierAtIndex(i), second->identifierAtIndex(i));
}

TEST(MultiValue, AnIdentifierStaysWithItsValueWhenAnotherGoes) {
    MultiValue list(10);
    const auto home = list.add("111", kABHomeLabel);
    const auto mobile = list.add("222", kABPersonPhoneMobileLabel);
    const auto work = list.add("333", kABWorkLabel);
    // Removing index 0 moves "222" from position 1 to 0 and "333" from 2 to 1. Their identifiers
    // do not move, so a caller that kept a position would now read the wrong number, while one
    // that kept the identifier does not.
    ASSERT_TRUE(list.removeAtIndex(0));
    EXPECT_EQ(list.indexForIdentifier(home), -1);
    EXPECT_EQ(list.valueAtIndex(list.indexForIdentifier(mobile)), "222");
    EXPECT_EQ(list.valueAtIndex(list.indexForIdentifier(work)), "333");
    EXPECT_EQ(list.labelAtIndex(list.indexForIdentifier(work)), kABWorkLabel);
    // The list holds three values again after this, at positions 0 to 2, which makes 3 the first
    // index past the end in the removal below.
    const auto added = list.add("444");
    EXPECT_NE(added, home) << "identifiers are never reused";
    EXPECT_FALSE(list.removeAtIndex(3));
    EXPECT_FALSE(list.removeAtIndex(-1));
}

TEST(MultiValue, OutOfRangeAccessIsAnErrorNotACrash) {
    auto book = AddressBook::fromData(kThreePeople);
    // The organisation's card has a single number, so index 0 is the only valid one and 1 is just
    // past the end.
    ABMultiValueRef phones =
        ABRecordCopyValue(book->people()[1], kABPersonPhoneProperty).multiValue();
    LogCapture log;
    EXPECT_EQ(ABMultiValueCopyValueAtIndex(phones, 1), "");
    EXPECT_EQ(ABMultiValueCopyValueAtIndex(phones, -1), "");
    EXPECT_EQ(ABMultiValueCopyLabelAtIndex(nullptr, 0), "");
    EXPECT_EQ(ABMultiValueGetIdentifierAtIndex(phones, 5), kABMultiValueInvalidIdentifier);
    // Looking up an identifier that is not there gives -1, and a null list counts as empty;
    // neither logs anything. Only the four reads by index above add to the log, as the expected
    // lines show.
    EXPECT_EQ(ABMultiValueGetIndexForIdentifier(phones, 12345), -1);
    EXPECT_EQ(ABMultiValueGetIndexForIdentifier(nullptr, 1), -1);
    EXPECT_EQ(ABMultiValueGetCount(nullptr), 0);
    EXPECT_EQ(log.lines(),
              QStringList(
                  {"error: ABMultiValueCopyValueAtIndex: no value at index 1 of a list of 1",
                   "error: ABMultiValueCopyValueAtIndex: no value at index -1 of a list of 1",
                   "error: ABMultiValueCopyLabelAtIndex: no value at index 0 of a list of 0",
                   "error: ABMultiValueGetIdentifierAtIndex: no value at index 5 of a list of 1"}));
}

// A missing name comes back as "none", not as an empty string: the card "N:Solo;" has an empty
// given name and yields none for it. An unknown property such as 999 and a null record give none
// too. Phones differ, since the value is a list even when the person has no numbers.
TEST(Record, CopyValueGivesNamesOrNoneAndAlwaysAPhoneList) {
    auto book = AddressBook::fromData(kThreePeople);
    const ABRecordRef jane = book->people()[0];
    const ABRecordRef pizza = book->people()[1];
    const ABRecordRef solo = book->people()[2];
    struct Case {
        ABRecordRef record;
        ABPropertyID property;
        const char* string; // nullptr: none
    };
    const Case cases[] = {
        {jane, kABPersonLastNameProperty, "Doe"},
        {jane, kABPersonFirstNameProperty, "Jane"},
        {jane, kABPersonOrganizationProperty, nullptr},
        {pizza, kABPersonFirstNameProperty, nullptr},
        {pizza, kABPersonLastNameProperty, nullptr},
        {pizza, kABPersonOrganizationProperty, "Pizza Palace"},
        {solo, kABPersonLastNameProperty, "Solo"},
        {solo, kABPersonFirstNameProperty, nullptr},
        {solo, 999, nullptr},
        {nullptr, kABPersonLastNameProperty, nullptr},
    };
    for (const auto& c : cases) {
        // Adds the property's number to any failure inside the loop, where the cases share the
        // same checks.
        SCOPED_TRACE(c.property);
        const PropertyValue v = ABRecordCopyValue(c.record, c.property);
        if (c.string) {
            EXPECT_TRUE(v.isString());
            EXPECT_EQ(v.string(), c.string);
        } else {
            EXPECT_TRUE(v.isNone());
        }
    }
    const PropertyValue janePhones = ABRecordCopyValue(jane, kABPersonPhoneProperty);
    ASSERT_TRUE(janePhones.isMultiValue());
    EXPECT_EQ(janePhones.multiValue()->values(),
              QStringList({"+44 20 7946 0000", "07700 900123", "(020) 7946-0999"}));
    const PropertyValue soloPhones = ABRecordCopyValue(solo, kABPersonPhoneProperty);
    ASSERT_TRUE(soloPhones.isMultiValue()) << "a person without numbers has an empty list";
    EXPECT_EQ(soloPhones.multiValue()->count(), 0);
    EXPECT_EQ(ABPersonGetTypeOfProperty(kABPersonPhoneProperty), ABPropertyType::MultiString);
    EXPECT_EQ(ABPersonGetTypeOfProperty(kABPersonLastNameProperty), ABPropertyType::String);
    EXPECT_EQ(ABPersonGetTypeOfProperty(-5), ABPropertyType::Invalid);
}

// The table removes one source at a time. With only a first or only a last name the result has no
// stray space, and with nothing at all it is an empty string.
TEST(Record, CompositeNameIsFormattedNameElseFirstLastElseOrganisation) {
    struct Case {
        const char* fn;
        const char* first;
        const char* last;
        const char* org;
        const char* composite;
    };
    const Case cases[] = {
        {"Dr. J. Doe", "John", "Doe", "Acme", "Dr. J. Doe"},
        {"", "John", "Doe", "Acme", "John Doe"},
        {"", "John", "", "Acme", "John"},
        {"", "", "Doe", "Acme", "Doe"},
        {"", "", "", "Acme", "Acme"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        Person p;
        p.formattedName = c.fn;
        p.firstName = c.first;
        p.lastName = c.last;
        p.organization = c.org;
        EXPECT_EQ(p.compositeName(), c.composite);
        // The record function takes a shared pointer to a constant Person, so it is given a copy
        // of p and must agree with the method called directly.
        EXPECT_EQ(ABRecordCopyCompositeName(std::make_shared<const Person>(p)), c.composite);
    }
    EXPECT_EQ(ABRecordCopyCompositeName(nullptr), "");
}

} // namespace
