// Fuzz target: the loader of the list files, over any bytes a file may hold.
//
// Whatever the bytes, loading never crashes; a list it gives is one the writer can write,
// reading that back gives a list of the same length, and writing it again gives the same bytes;
// the record readers and the due test accept every element; and a list read in pieces, of any
// size, reads as the whole document read at once.

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/XmlReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "list loader: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::setLogEchoesToStandardError(false); // bad input is logged on every run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<plat::Value> whole = plat::XmlReader::read(bytes, 0);
    const std::optional<plat::Value> pieces = plat::XmlReader::read(bytes, 1 + size % 61);
    if (whole.has_value() != pieces.has_value() ||
        (whole && plat::PropertyList::toXml(*whole) != plat::PropertyList::toXml(*pieces)))
        fail("a list read in pieces differs from the document read whole");

    const std::optional<plat::Array> list = messages::ListFiles::listFromBytes(bytes);
    if (!list)
        return 0;

    const plat::Date now = plat::Date::fromUnixSeconds(1806226260.0);
    for (const plat::Value& record : *list) {
        const std::optional<messages::MessageRecord> r = messages::MessageRecord::read(record);
        if (messages::isDue(record, now) && !r)
            fail("a record of another shape was found due");
        (void)messages::recordString(record, messages::kNumber);
        (void)messages::recordSendTime(record);
        (void)plat::describe(record);
    }

    // Whatever loads can be written back: a pass that loaded a list must be able to rewrite it.
    const QByteArray written = plat::PropertyList::toXml(plat::Value(*list));
    if (written.isEmpty())
        fail("a list that loads cannot be written");
    const std::optional<plat::Array> again = messages::ListFiles::listFromBytes(written);
    if (!again)
        fail("what the writer wrote does not load");
    if (again->size() != list->size())
        fail("a list written and read back has another length");
    if (plat::PropertyList::toXml(plat::Value(*again)) != written)
        fail("a list written, read back and written again changed");
    return 0;
}
