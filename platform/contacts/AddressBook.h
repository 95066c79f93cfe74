#pragma once

#include "platform/contacts/Person.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace plat {

// The people of the device, read from a vCard file: --contacts FILE, else
// <container>/Contacts/contacts.vcf. A missing file is an empty book; a file that cannot be
// read, and every card or line that cannot be understood, is logged as an error and skipped,
// the rest of the file still read.
class AddressBook {
public:
    // The file to read (the launch passes --contacts down here); empty: the default,
    // <container>/Contacts/contacts.vcf.
    static void setContactsFile(const QString& path);
    // The file the next load reads.
    static QString contactsFile();

    // A book read from the contacts file now (each call reads it afresh).
    static std::shared_ptr<AddressBook> load();
    static std::shared_ptr<AddressBook> fromFile(const QString& path);
    // source names the bytes in error lines.
    static std::shared_ptr<AddressBook> fromData(const QByteArray& bytes,
                                                 const QString& source = QStringLiteral("vCard"));

    // In the file's order. Record identifiers count from 1 in that order; phone and mail
    // identifiers are unique in the whole book (so never a value's position in its list).
    const std::vector<ABRecordRef>& people() const { return m_people; }
    int count() const { return int(m_people.size()); }
    ABRecordRef personWithRecordID(ABRecordID id) const;
    // The people whose composite name is exactly name.
    std::vector<ABRecordRef> peopleWithName(const QString& name) const;

private:
    AddressBook() = default;
    std::vector<ABRecordRef> m_people;
};

} // namespace plat
