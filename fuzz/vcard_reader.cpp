// Fuzz target: the vCard reader, over any bytes an address-book file may hold.
//
// Whatever the bytes, reading never crashes and gives the same people twice over; the value
// identifiers count up through the whole file, each naming its own value.

#include "platform/contacts/Person.h"
#include "platform/contacts/VCardReader.h"

#include "platform/foundation/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborting rather than returning makes the fuzzer record the input as a crash.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "vCard reader: %s\n", what);
    std::abort();
}

// Entries must match in order as well as in content. The counts are compared first, so that each
// index of a is also within b.
bool sameValues(const plat::MultiValue& a, const plat::MultiValue& b) {
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i)
        if (a.valueAtIndex(i) != b.valueAtIndex(i) || a.labelAtIndex(i) != b.labelAtIndex(i) ||
            a.identifierAtIndex(i) != b.identifierAtIndex(i))
            return false;
    return true;
}

// The lists are compared by what they hold, not by pointer, so two separate lists with equal
// entries pass.
bool samePerson(const plat::Person& a, const plat::Person& b) {
    return a.formattedName == b.formattedName && a.firstName == b.firstName &&
           a.lastName == b.lastName && a.middleName == b.middleName && a.prefix == b.prefix &&
           a.suffix == b.suffix && a.nickname == b.nickname && a.organization == b.organization &&
           sameValues(*a.phones, *b.phones) && sameValues(*a.emails, *b.emails);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::setLogEchoesToStandardError(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The array refers to the fuzzer's buffer without copying it, so it must not outlive this
    // call.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const plat::VCardReader::Result first = plat::VCardReader::read(bytes);
    const plat::VCardReader::Result second = plat::VCardReader::read(bytes);
    // Equal sizes are needed below, where second.people is indexed by a position in first.people.
    if (first.people.size() != second.people.size() || first.errors != second.errors)
        fail("two readings of the same bytes differ");

    // Declared outside the loops so that it carries over from phones to mail addresses and on to
    // the next person. If one person has 1 and 2 as phones and 3 as a mail address, the next value
    // must have 4 or more; gaps pass, repeats do not.
    plat::ABMultiValueIdentifier last = 0;
    for (std::size_t p = 0; p < first.people.size(); ++p) {
        const plat::Person& person = first.people[p];
        // Must come before samePerson(), which dereferences both lists.
        if (!person.phones || !person.emails)
            fail("a person without a list of phones or of mail addresses");
        if (!samePerson(person, second.people[p]))
            fail("two readings of the same bytes differ");
        (void)person.compositeName();
        for (const plat::MultiValue* list : {person.phones.get(), person.emails.get()}) {
            for (int i = 0; i < list->count(); ++i) {
                const plat::ABMultiValueIdentifier id = list->identifierAtIndex(i);
                if (id <= last)
                    fail("value identifiers do not count up through the file");
                last = id;
                // The lookup must lead back to the index the identifier came from.
                if (list->indexForIdentifier(id) != i)
                    fail("an identifier names another value");
            }
            // count() is the first index past the end, which is 0 for an empty list.
            if (list->identifierAtIndex(list->count()) != plat::kABMultiValueInvalidIdentifier)
                fail("an index past the end has an identifier");
        }
    }
    return 0;
}
