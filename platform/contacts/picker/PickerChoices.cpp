/*
 * Turns a person record into one line of text for a list, falling from one field to the next.
 */
#include "platform/contacts/picker/PickerChoices.h"

#include "platform/contacts/MultiValue.h"
#include "platform/foundation/Bundle.h"

namespace plat {

QString PickerChoices::listedName(const ABRecordRef& person) {
    // A null record gives an empty string, while "No Name" stands for a person without usable
    // fields.
    if (!person)
        return QString();
    if (QString name = person->compositeName(); !name.isEmpty())
        return name;
    if (!person->nickname.isEmpty())
        return person->nickname;
    if (person->emails && !person->emails->isEmpty())
        return person->emails->valueAtIndex(0);
    if (person->phones && !person->phones->isEmpty())
        return person->phones->valueAtIndex(0);
    return localized("No Name");
}

} // namespace plat
