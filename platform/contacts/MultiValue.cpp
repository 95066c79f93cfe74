/*
 * Keeps labelled values in order, each under an identifier that is separate from its position. The
 * methods check their index quietly and answer with an empty value, while the C calls below go
 * through checkIndex, which also accepts a null list and logs a bad index. Looking up an
 * identifier that is not there is an ordinary answer in both forms and logs nothing.
 */
#include "platform/contacts/MultiValue.h"

#include "platform/foundation/Log.h"

namespace plat {

MultiValue::MultiValue(ABMultiValueIdentifier firstIdentifier) : m_next(firstIdentifier) {}

// The counter only moves forward. Starting from 0, three adds give 0, 1 and 2; after
// removeAtIndex(1) the identifiers left are 0 and 2, and the next add gives 3.
ABMultiValueIdentifier MultiValue::add(const QString& value, const QString& label) {
    m_entries.push_back({m_next, value, label});
    return m_next++;
}

bool MultiValue::removeAtIndex(int index) {
    if (index < 0 || index >= count())
        return false;
    m_entries.erase(m_entries.begin() + index);
    return true;
}

QString MultiValue::valueAtIndex(int index) const {
    return index >= 0 && index < count() ? m_entries[std::size_t(index)].value : QString();
}

QString MultiValue::labelAtIndex(int index) const {
    return index >= 0 && index < count() ? m_entries[std::size_t(index)].label : QString();
}

ABMultiValueIdentifier MultiValue::identifierAtIndex(int index) const {
    return index >= 0 && index < count() ? m_entries[std::size_t(index)].identifier
                                         : kABMultiValueInvalidIdentifier;
}

// Searches the list, since removals break any fixed link between identifier and position: in a
// list holding identifiers 0 and 2, identifier 2 is at index 1.
int MultiValue::indexForIdentifier(ABMultiValueIdentifier identifier) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].identifier == identifier)
            return int(i);
    return -1;
}

QStringList MultiValue::values() const {
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.value;
    return out;
}

namespace {
// True also guarantees that the list is not null, which lets the callers dereference it. The
// call's name goes into the log line, where a null list is reported as a list of 0.
bool checkIndex(const ABMultiValueRef& list, int index, const char* call) {
    if (list && index >= 0 && index < list->count())
        return true;
    logError(QStringLiteral("%1: no value at index %2 of a list of %3")
                 .arg(QString::fromLatin1(call))
                 .arg(index)
                 .arg(list ? list->count() : 0));
    return false;
}
} // namespace

int ABMultiValueGetCount(const ABMultiValueRef& list) {
    return list ? list->count() : 0;
}

QString ABMultiValueCopyValueAtIndex(const ABMultiValueRef& list, int index) {
    return checkIndex(list, index, "ABMultiValueCopyValueAtIndex") ? list->valueAtIndex(index)
                                                                   : QString();
}

QString ABMultiValueCopyLabelAtIndex(const ABMultiValueRef& list, int index) {
    return checkIndex(list, index, "ABMultiValueCopyLabelAtIndex") ? list->labelAtIndex(index)
                                                                   : QString();
}

ABMultiValueIdentifier ABMultiValueGetIdentifierAtIndex(const ABMultiValueRef& list, int index) {
    return checkIndex(list, index, "ABMultiValueGetIdentifierAtIndex")
               ? list->identifierAtIndex(index)
               : kABMultiValueInvalidIdentifier;
}

int ABMultiValueGetIndexForIdentifier(const ABMultiValueRef& list,
                                      ABMultiValueIdentifier identifier) {
    return list ? list->indexForIdentifier(identifier) : -1;
}

} // namespace plat
