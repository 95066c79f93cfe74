/*
 * Turns the bytes of a vCard file into Person records in one pass. Content lines arrive one at a
 * time; BEGIN and END mark the card borders, and the lines between them go to a CardBuilder, which
 * decodes and collects them. Labels are settled only when a card closes, since a group's X-ABLabel
 * may come after the value it names. One running value identifier passes from card to card.
 * Problems are added to errors and reading goes on.
 */
#include "platform/contacts/VCardReader.h"

#include "platform/contacts/VCardLine.h"
#include "platform/contacts/VCardValue.h"

#include <map>
#include <set>

namespace plat {
namespace {

using vcard::ContentLine;

// Apple's built-in labels in X-ABLabel ("_$!<Mobile>!$_"), as the address book names them.
QString labelFromAbLabel(const QString& raw) {
    static const std::map<QString, QString> builtIn = {
        {"mobile", kABPersonPhoneMobileLabel},
        {"main", kABPersonPhoneMainLabel},
        {"homefax", kABPersonPhoneHomeFAXLabel},
        {"workfax", kABPersonPhoneWorkFAXLabel},
        {"otherfax", kABPersonPhoneOtherFAXLabel},
        {"pager", kABPersonPhonePagerLabel},
        {"home", kABHomeLabel},
        {"work", kABWorkLabel},
        {"other", kABOtherLabel},
    };
    QString text = raw.trimmed();
    if (text.startsWith("_$!<") && text.endsWith(">!$_")) {
        // The wrapper is four characters at each end, hence size - 8: "_$!<HomeFAX>!$_" has 15
        // characters, mid(4, 7) gives "HomeFAX" and the key is "homefax". A wrapped label that is
        // not in the table keeps its inner text, case and spaces included.
        const QString key = text.mid(4, text.size() - 8).toLower().remove(u' ');
        auto it = builtIn.find(key);
        return it != builtIn.end() ? it->second : text.mid(4, text.size() - 8);
    }
    return text;
}

// The order of the tests decides when a number has several types. FAX comes first, so HOME with
// FAX is a home fax and not a home phone; CELL comes before HOME, so a number marked with both is
// mobile. The types must be upper case, as parameterValues gives them.
QString phoneLabel(const std::set<QByteArray>& types) {
    const bool fax = types.count("FAX");
    if (fax && types.count("HOME"))
        return kABPersonPhoneHomeFAXLabel;
    if (fax && types.count("WORK"))
        return kABPersonPhoneWorkFAXLabel;
    if (fax)
        return kABPersonPhoneOtherFAXLabel;
    if (types.count("PAGER"))
        return kABPersonPhonePagerLabel;
    if (types.count("CELL") || types.count("MOBILE") || types.count("IPHONE"))
        return kABPersonPhoneMobileLabel;
    if (types.count("MAIN") || types.count("X-MAIN"))
        return kABPersonPhoneMainLabel;
    if (types.count("HOME"))
        return kABHomeLabel;
    if (types.count("WORK"))
        return kABWorkLabel;
    return kABOtherLabel;
}

QString mailLabel(const std::set<QByteArray>& types) {
    if (types.count("HOME"))
        return kABHomeLabel;
    if (types.count("WORK"))
        return kABWorkLabel;
    return kABOtherLabel;
}

// The components of a structured value, each with its comma list joined by spaces.
QStringList components(const QString& text) {
    QStringList out;
    for (const QString& part : vcard::splitValue(text, u';')) {
        // A backslash sends the part down the slow path too, since an escaped comma must not split
        // the list and the escapes still have to be resolved.
        if (!part.contains(u',') && !part.contains(u'\\')) {
            out << part.trimmed(); // one word, nothing escaped: the usual part
            continue;
        }
        // Splitting comes before unescaping, or an escaped comma would look like a separator.
        // "Ann,Mary" becomes "Ann Mary", and empty items leave no double space.
        QStringList words;
        for (const QString& word : vcard::splitValue(part, u',')) {
            const QString w = vcard::unescape(word).trimmed();
            if (!w.isEmpty())
                words << w;
        }
        out << words.join(u' ');
    }
    return out;
}

QString firstListItem(const QString& text) {
    return vcard::unescape(vcard::splitValue(text, u',').value(0)).trimmed();
}

// A tel: URI (4.0) gives its number; the characters of the number stay as written.
QString phoneNumber(const QString& value) {
    QString number = vcard::unescape(value).trimmed();
    if (number.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive))
        number = number.mid(4);
    return number;
}

struct PendingValue {
    QByteArray group;
    QString value;
    // The label derived from the TYPE parameters, used when the group has no label of its own.
    QString label;
};

// One card being read.
class CardBuilder {
public:
    explicit CardBuilder(int beginLine) : m_beginLine(beginLine) {}
    int beginLine() const { return m_beginLine; }

    void take(const ContentLine& line, QStringList& errors) {
        const QByteArray& name = line.name;
        if (name == "FN") {
            // The first FN that is not empty wins; an empty one leaves room for a later line.
            if (m_person.formattedName.isEmpty())
                m_person.formattedName = vcard::unescape(vcard::decodeText(line, errors)).trimmed();
        } else if (name == "N") {
            if (m_haveN)
                return;
            // Set before the value is looked at, so even an empty first N blocks later ones,
            // unlike FN, ORG and NICKNAME.
            m_haveN = true;
            const QStringList n = components(vcard::decodeText(line, errors));
            // The order is fixed: last, first, middle, prefix, suffix. value() gives an empty
            // string past the end, so "Smith;Ann" sets the first two and leaves the other three
            // empty.
            m_person.lastName = n.value(0);
            m_person.firstName = n.value(1);
            m_person.middleName = n.value(2);
            m_person.prefix = n.value(3);
            m_person.suffix = n.value(4);
        } else if (name == "ORG") {
            // Only the first component is kept; the units that follow it after semicolons are
            // dropped.
            if (m_person.organization.isEmpty())
                m_person.organization = components(vcard::decodeText(line, errors)).value(0);
        } else if (name == "NICKNAME") {
            if (m_person.nickname.isEmpty())
                m_person.nickname = firstListItem(vcard::decodeText(line, errors));
        } else if (name == "TEL" || name == "EMAIL") {
            const QString text = name == "TEL"
                                     ? phoneNumber(vcard::decodeText(line, errors))
                                     : vcard::unescape(vcard::decodeText(line, errors)).trimmed();
            if (text.isEmpty())
                return;
            std::set<QByteArray> types;
            for (const QByteArray& t : line.parameterValues("TYPE"))
                types.insert(t);
            auto& list = name == "TEL" ? m_phones : m_mails;
            list.push_back(
                {line.group, text, name == "TEL" ? phoneLabel(types) : mailLabel(types)});
        } else if (name == "X-ABLABEL" && !line.group.isEmpty()) {
            // The group is put in upper case here and again in build(), so "item1" and "ITEM1"
            // meet. Lines without a group never get here, or one label would have no value to
            // belong to. A repeated label for a group replaces the earlier one.
            m_groupLabels[line.group.toUpper()] =
                labelFromAbLabel(vcard::unescape(vcard::decodeText(line, errors)));
        }
    }

    // Middle name, prefix and suffix do not count: a card with nothing else is reported and
    // skipped.
    bool hasSomethingToShow() const {
        const Person& p = m_person;
        return !p.formattedName.isEmpty() || !p.firstName.isEmpty() || !p.lastName.isEmpty() ||
               !p.organization.isEmpty() || !p.nickname.isEmpty() || !m_phones.empty() ||
               !m_mails.empty();
    }

    // Call once all lines of the card are taken, as the group labels must be complete. Phones are
    // numbered before mail addresses.
    Person finish(ABMultiValueIdentifier& nextIdentifier) {
        m_person.phones = build(m_phones, nextIdentifier);
        m_person.emails = build(m_mails, nextIdentifier);
        return m_person;
    }

private:
    std::shared_ptr<MultiValue> build(const std::vector<PendingValue>& values,
                                      ABMultiValueIdentifier& nextIdentifier) {
        auto list = std::make_shared<MultiValue>(nextIdentifier);
        for (const PendingValue& v : values) {
            // A value without a group skips the lookup and keeps its TYPE label, as does one whose
            // group label is missing or empty.
            auto it =
                v.group.isEmpty() ? m_groupLabels.end() : m_groupLabels.find(v.group.toUpper());
            list->add(v.value,
                      it != m_groupLabels.end() && !it->second.isEmpty() ? it->second : v.label);
        }
        // Moves past the identifiers of this list. With two phones and one mail address in the
        // first card, the lists start at 1 and 3, and the next card's phones start at 4.
        nextIdentifier += ABMultiValueIdentifier(values.size());
        return list;
    }

    int m_beginLine;
    Person m_person;
    bool m_haveN = false;
    std::vector<PendingValue> m_phones;
    std::vector<PendingValue> m_mails;
    std::map<QByteArray, QString> m_groupLabels;
};

bool isBegin(const ContentLine& l) {
    return l.name == "BEGIN" && l.value.trimmed().toUpper() == "VCARD";
}
bool isEnd(const ContentLine& l) {
    return l.name == "END" && l.value.trimmed().toUpper() == "VCARD";
}

} // namespace

VCardReader::Result VCardReader::read(const QByteArray& bytes) {
    Result result;
    ABMultiValueIdentifier nextIdentifier = 1;
    std::optional<CardBuilder> card;
    int agentDepth = 0; // a 2.1 AGENT property may hold a whole card: it is not a person here
    bool lastWasEmptyAgent = false;

    // Needs an open card and always leaves none open. A skipped card never reaches finish(), so it
    // uses up no identifiers.
    auto close = [&](int line) {
        if (card->hasSomethingToShow())
            result.people.push_back(card->finish(nextIdentifier));
        else
            result.errors << QStringLiteral("line %1: a card with no name, organisation, phone "
                                            "number or mail address, skipped")
                                 .arg(line);
        card.reset();
    };

    vcard::forEachContentLine(bytes, result.errors, [&](ContentLine&& line) {
        // Inside an agent's card lines are only counted, not taken. Nested BEGIN and END pairs
        // move the depth, and at 0 the outer card goes on where it stopped.
        if (agentDepth > 0) {
            if (isBegin(line))
                ++agentDepth;
            else if (isEnd(line))
                --agentDepth;
            return;
        }
        if (isBegin(line)) {
            // A BEGIN right after an empty AGENT line opens the embedded card; without this test
            // it would close the outer card as one that lacks its END.
            if (card && lastWasEmptyAgent) {
                agentDepth = 1;
                lastWasEmptyAgent = false;
                return;
            }
            if (card) {
                result.errors << QStringLiteral("line %1: the card begun on line %2 has no END")
                                     .arg(line.line)
                                     .arg(card->beginLine());
                // The unfinished card is kept if it has something to show, and it must be closed
                // before emplace() replaces it.
                close(card->beginLine());
            }
            card.emplace(line.line);
            return;
        }
        if (!card) {
            result.errors << QStringLiteral("line %1: %2 outside a card, skipped")
                                 .arg(line.line)
                                 .arg(QString::fromLatin1(line.name));
            return;
        }
        if (isEnd(line)) {
            close(card->beginLine());
            return;
        }
        lastWasEmptyAgent = line.name == "AGENT" && line.value.trimmed().isEmpty();
        card->take(line, result.errors);
    });
    if (card) {
        result.errors
            << QStringLiteral("the card begun on line %1 has no END").arg(card->beginLine());
        close(card->beginLine());
    }
    return result;
}

} // namespace plat
