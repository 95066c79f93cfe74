#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

using ABMultiValueIdentifier = std::int32_t;
inline constexpr ABMultiValueIdentifier kABMultiValueInvalidIdentifier = -1;

// Labels of a person's phone numbers, as the address book gives them (a vCard's custom label is
// kept as written); the picker shows each through the strings table.
inline const QString kABPersonPhoneMobileLabel =
    QString::fromLatin1(QT_TRANSLATE_NOOP("Velloro", "mobile"));
inline const QString kABPersonPhoneMainLabel =
    QString::fromLatin1(QT_TRANSLATE_NOOP("Velloro", "main"));
inline const QString kABPersonPhoneHomeFAXLabel =
    QString::fromLatin1(QT_TRANSLATE_NOOP("Velloro", "home fax"));
inline const QString kABPersonPhoneWorkFAXLabel =
    QString::fromLatin1(QT_TRANSLATE_NOOP("Velloro", "work fax"));
inline const QString kABPersonPhoneOtherFAXLabel =
    QString::fromLatin1(QT_TRANSLATE_NOOP("Velloro", "other fax"));
inline const QString kABPersonPhonePagerLabel =
    QString::fromLatin1(QT_TRANSLATE_NOOP("Velloro", "pager"));
inline const QString kABHomeLabel = QString::fromLatin1(QT_TRANSLATE_NOOP("Velloro", "home"));
inline const QString kABWorkLabel = QString::fromLatin1(QT_TRANSLATE_NOOP("Velloro", "work"));
inline const QString kABOtherLabel = QString::fromLatin1(QT_TRANSLATE_NOOP("Velloro", "other"));

// A list of values (phone numbers, mail addresses), each with a label and an identifier. An
// identifier names its value for as long as the value is in the list: removing another value
// does not change it, and it is not the value's position.
class MultiValue {
public:
    // Identifiers are handed out from firstIdentifier upwards and never reused.
    explicit MultiValue(ABMultiValueIdentifier firstIdentifier = 0);

    // Appends a value; gives its new identifier.
    ABMultiValueIdentifier add(const QString& value, const QString& label = QString());
    // False when index is out of range.
    bool removeAtIndex(int index);

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    // Empty / kABMultiValueInvalidIdentifier when index is out of range.
    QString valueAtIndex(int index) const;
    QString labelAtIndex(int index) const;
    ABMultiValueIdentifier identifierAtIndex(int index) const;
    // -1 when no value bears the identifier.
    int indexForIdentifier(ABMultiValueIdentifier identifier) const;
    QStringList values() const;

private:
    struct Entry {
        ABMultiValueIdentifier identifier;
        QString value;
        QString label;
    };
    std::vector<Entry> m_entries;
    ABMultiValueIdentifier m_next;
};

using ABMultiValueRef = std::shared_ptr<const MultiValue>;

// The platform's C calls on a list. A null list counts as empty; an index out of range gives an
// empty value with an error in the log.
int ABMultiValueGetCount(const ABMultiValueRef& list);
QString ABMultiValueCopyValueAtIndex(const ABMultiValueRef& list, int index);
QString ABMultiValueCopyLabelAtIndex(const ABMultiValueRef& list, int index);
ABMultiValueIdentifier ABMultiValueGetIdentifierAtIndex(const ABMultiValueRef& list, int index);
// -1 when no value of the list bears the identifier.
int ABMultiValueGetIndexForIdentifier(const ABMultiValueRef& list,
                                      ABMultiValueIdentifier identifier);

} // namespace plat
