/*
 * Builds address books from vCard bytes and finds people in them. The loading calls form a chain:
 * load() picks the file, fromFile() reads it, and fromData() parses the bytes and numbers the
 * people. Failures on the way end in a logged error and a book, possibly empty, so callers get no
 * null pointer. The path set by the launch is the only shared state and has its own mutex.
 */
#include "platform/contacts/AddressBook.h"

#include "platform/contacts/VCardReader.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace plat {
namespace {

// A file of garbage should not flood the log: the first errors tell what is wrong.
constexpr int kErrorsLogged = 20;

struct Settings {
    std::mutex mutex;
    QString file;
};

Settings& settings() {
    static Settings s;
    return s;
}

} // namespace

void AddressBook::setContactsFile(const QString& path) {
    std::lock_guard lock(settings().mutex);
    settings().file = path;
}

// The lock covers only the look at the setting; the default path is worked out after it is let go.
QString AddressBook::contactsFile() {
    {
        std::lock_guard lock(settings().mutex);
        if (!settings().file.isEmpty())
            return settings().file;
    }
    return stringByAppendingPathComponent(Container::subdirectory(QStringLiteral("Contacts")),
                                          QStringLiteral("contacts.vcf"));
}

std::shared_ptr<AddressBook> AddressBook::load() {
    return fromFile(contactsFile());
}

std::shared_ptr<AddressBook> AddressBook::fromFile(const QString& path) {
    const QFileInfo info(path);
    // A missing file is passed on as no bytes and logs nothing, unlike one that is there but
    // cannot be read.
    if (!info.exists())
        return fromData(QByteArray(), path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("address book: cannot read %1: %2")
                     .arg(path, info.isFile() ? file.errorString() : QStringLiteral("not a file")));
        return fromData(QByteArray(), path);
    }
    return fromData(file.readAll(), path);
}

std::shared_ptr<AddressBook> AddressBook::fromData(const QByteArray& bytes, const QString& source) {
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<AddressBook> book(new AddressBook());
    if (bytes.isEmpty())
        return book;
    VCardReader::Result read = VCardReader::read(bytes);
    for (int i = 0; i < read.errors.size() && i < kErrorsLogged; ++i)
        logError(QStringLiteral("address book: %1, %2").arg(source, read.errors[i]));
    // With 25 errors, 20 are logged one by one and this line reports 5 more.
    if (read.errors.size() > kErrorsLogged)
        logError(QStringLiteral("address book: %1, %2 more errors")
                     .arg(source)
                     .arg(read.errors.size() - kErrorsLogged));
    // Numbers follow the order of this read, so an edited file can give the same person another
    // identifier at the next load.
    ABRecordID next = 1;
    for (Person& person : read.people) {
        person.recordID = next++;
        book->m_people.push_back(std::make_shared<const Person>(std::move(person)));
    }
    return book;
}

// The result shares ownership of the record, so it stays valid after the book is gone.
ABRecordRef AddressBook::personWithRecordID(ABRecordID id) const {
    for (const ABRecordRef& p : m_people)
        if (p->recordID == id)
            return p;
    return nullptr;
}

std::vector<ABRecordRef> AddressBook::peopleWithName(const QString& name) const {
    std::vector<ABRecordRef> found;
    for (const ABRecordRef& p : m_people)
        if (p->compositeName() == name)
            found.push_back(p);
    return found;
}

} // namespace plat
