/*
 * Turns one value element of an interface file into a QVariant. readInterfaceValue picks a reader
 * by the element's tag name; the small parsers return nullopt for text they cannot read, and the
 * readers turn that into a sentence in problem, so the caller gets either a value or a reason.
 * Enumerated values go through Qt's meta-object data, because the file holds key names and not
 * numbers. readInterfaceFlags does such a lookup for an enumerator given by name and reports no
 * reason. Nothing is kept between calls.
 */
#include "platform/ui/InterfaceValue.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QRect>
#include <QSize>
#include <QSizePolicy>

#include <array>
#include <cstring>

namespace plat {

namespace {

// The whole trimmed text must be a decimal number that fits an int: " 12 " gives 12, while "",
// "1.5" and "12px" give nullopt. Callers can thus tell a real 0 from a failed read.
std::optional<int> toInt(const char* text) {
    bool ok = false;
    const int value = QByteArray(text).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Exact, lower-case words only: "True" or "1" gives nullopt, not false.
std::optional<bool> toBool(const char* text) {
    const QByteArray t = QByteArray(text).trimmed();
    if (t == "true")
        return true;
    if (t == "false")
        return false;
    return std::nullopt;
}

// The whole numbers an element's children hold (a rect's x, y, width and height); nullopt,
// with why, when one is missing or not a number.
template <std::size_t N>
std::optional<std::array<int, N>> childNumbers(pugi::xml_node node, const char* const (&names)[N],
                                               QString& problem) {
    std::array<int, N> values{};
    // The order of names, not the order in the file, decides the order of the result: with
    // {"width", "height"}, a height of 24 written before a width of 80 still gives {80, 24}. The
    // first bad child ends the read, so problem names that one.
    for (std::size_t i = 0; i < N; ++i) {
        const pugi::xml_node child = node.child(names[i]);
        const std::optional<int> v = child ? toInt(child.child_value()) : std::nullopt;
        if (!v) {
            problem = QStringLiteral("<%1> wants a whole number in <%2>")
                          .arg(QString::fromUtf8(node.name()), QString::fromLatin1(names[i]));
            return std::nullopt;
        }
        values[i] = *v;
    }
    return values;
}

// Cannot fail: an element without text reads as an empty string. The source text doubles as the
// translation key, so a text without a translation comes back unchanged.
QString readString(pugi::xml_node value, const char* context) {
    const char* text = value.child_value();
    const QByteArray notr = QByteArray(value.attribute("notr").value());
    if (notr == "true" || notr == "yes")
        return QString::fromUtf8(text);
    // Without the attribute the disambiguation is null, which is how Qt marks a text that has
    // none.
    const pugi::xml_attribute comment = value.attribute("comment");
    return QCoreApplication::translate(context, text, comment ? comment.value() : nullptr);
}

std::optional<QVariant> readColor(pugi::xml_node value, QString& problem) {
    static const char* const channels[] = {"red", "green", "blue"};
    const auto rgb = childNumbers(value, channels, problem);
    if (!rgb)
        return std::nullopt;
    const pugi::xml_attribute alphaAttribute = value.attribute("alpha");
    // A missing alpha means opaque, 255; one that is present but unreadable fails the whole color
    // instead of falling back to that.
    const std::optional<int> alpha = alphaAttribute ? toInt(alphaAttribute.value()) : 255;
    if (!alpha) {
        problem = QStringLiteral("<color> wants a whole number in alpha");
        return std::nullopt;
    }
    return QColor((*rgb)[0], (*rgb)[1], (*rgb)[2], *alpha);
}

// Starts from the default QFont and changes just the parts the element names, so the rest keeps
// the application's default. One bad or unknown part rejects the whole font; a half-read one is
// not returned.
std::optional<QVariant> readFont(pugi::xml_node value, QString& problem) {
    QFont font;
    for (pugi::xml_node part : value.children()) {
        if (part.type() != pugi::node_element)
            continue;
        const char* name = part.name();
        if (std::strcmp(name, "family") == 0) {
            font.setFamily(QString::fromUtf8(part.child_value()));
            continue;
        }
        if (std::strcmp(name, "pointsize") == 0) {
            const std::optional<int> size = toInt(part.child_value());
            // QFont takes only point sizes above zero, so 0 and negative numbers are refused here
            // with a reason.
            if (!size || *size <= 0) {
                problem = QStringLiteral("<font> wants a point size above 0");
                return std::nullopt;
            }
            font.setPointSize(*size);
            continue;
        }
        // Each on/off part is paired with its QFont setter, so a further one needs just a row
        // here.
        static const struct {
            const char* name;
            void (QFont::*set)(bool);
        } switches[] = {{"bold", &QFont::setBold},
                        {"italic", &QFont::setItalic},
                        {"underline", &QFont::setUnderline},
                        {"strikeout", &QFont::setStrikeOut},
                        {"kerning", &QFont::setKerning}};
        bool known = false;
        for (const auto& s : switches) {
            if (std::strcmp(name, s.name) != 0)
                continue;
            const std::optional<bool> on = toBool(part.child_value());
            if (!on) {
                problem = QStringLiteral("<font> wants true or false in <%1>")
                              .arg(QString::fromLatin1(name));
                return std::nullopt;
            }
            (font.*s.set)(*on);
            known = true;
        }
        if (!known) {
            problem = QStringLiteral("<font> part <%1> is not read").arg(QString::fromUtf8(name));
            return std::nullopt;
        }
    }
    return font;
}

// The two policies are attributes holding key names such as "Expanding"; the two stretches are
// child elements holding numbers. All four must be present, even a stretch of 0: a missing
// attribute reads as "", which is no key.
std::optional<QVariant> readSizePolicy(pugi::xml_node value, QString& problem) {
    const QMetaEnum policies = QMetaEnum::fromType<QSizePolicy::Policy>();
    int policy[2] = {};
    const char* const attributes[] = {"hsizetype", "vsizetype"};
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        policy[i] = policies.keyToValue(value.attribute(attributes[i]).value(), &ok);
        if (!ok) {
            problem = QStringLiteral("<sizepolicy> has no size type %1 \"%2\"")
                          .arg(QString::fromLatin1(attributes[i]),
                               QString::fromUtf8(value.attribute(attributes[i]).value()));
            return std::nullopt;
        }
    }
    static const char* const stretches[] = {"horstretch", "verstretch"};
    const auto stretch = childNumbers(value, stretches, problem);
    if (!stretch)
        return std::nullopt;
    QSizePolicy sizePolicy{QSizePolicy::Policy(policy[0]), QSizePolicy::Policy(policy[1])};
    sizePolicy.setHorizontalStretch((*stretch)[0]);
    sizePolicy.setVerticalStretch((*stretch)[1]);
    return QVariant::fromValue(sizePolicy);
}

// An <enum> or a <set>: through the enumerator of the property it is for.
std::optional<QVariant> readEnumerated(pugi::xml_node value, const QMetaObject* meta,
                                       const char* name, bool isSet, QString& problem) {
    // An unknown property gives index -1 and so an invalid enumerator, which ends in the same
    // refusal as a property that is not an enumeration. The isFlag test also refuses a <set> for a
    // plain enumeration and an <enum> for flags.
    const int index = meta->indexOfProperty(name);
    const QMetaEnum enumerator = index >= 0 ? meta->property(index).enumerator() : QMetaEnum();
    if (!enumerator.isValid() || enumerator.isFlag() != isSet) {
        problem = QStringLiteral("%1 is not a property of %2 with %3")
                      .arg(QString::fromUtf8(name), QString::fromLatin1(meta->className()),
                           isSet ? QStringLiteral("flags") : QStringLiteral("named values"));
        return std::nullopt;
    }
    bool ok = false;
    const QByteArray keys = QByteArray(value.child_value()).trimmed();
    // keysToValue joins the keys between "|" with a bitwise or: "Qt::AlignRight|Qt::AlignVCenter"
    // is 0x02 | 0x80 = 0x82. One unknown key fails the whole set.
    const int v = isSet ? enumerator.keysToValue(keys.constData(), &ok)
                        : enumerator.keyToValue(keys.constData(), &ok);
    if (!ok) {
        problem = QStringLiteral("%1 has no value \"%2\"")
                      .arg(QString::fromLatin1(enumerator.name()), QString::fromUtf8(keys));
        return std::nullopt;
    }
    // Goes out as a plain int, which QMetaProperty converts to the enumeration when the property
    // is written.
    return v;
}

} // namespace

std::optional<QVariant> readInterfaceValue(pugi::xml_node value, const QMetaObject* meta,
                                           const char* name, const char* translationContext,
                                           QString& problem) {
    const char* kind = value.name();
    if (std::strcmp(kind, "string") == 0)
        return readString(value, translationContext);
    if (std::strcmp(kind, "number") == 0) {
        if (const std::optional<int> n = toInt(value.child_value()))
            return *n;
        problem =
            QStringLiteral("<number> holds \"%1\"").arg(QString::fromUtf8(value.child_value()));
        return std::nullopt;
    }
    if (std::strcmp(kind, "double") == 0) {
        bool ok = false;
        // QByteArray parses in the C locale, so the decimal separator is a point whatever the
        // user's language.
        const double d = QByteArray(value.child_value()).trimmed().toDouble(&ok);
        if (ok)
            return d;
        problem =
            QStringLiteral("<double> holds \"%1\"").arg(QString::fromUtf8(value.child_value()));
        return std::nullopt;
    }
    if (std::strcmp(kind, "bool") == 0) {
        if (const std::optional<bool> b = toBool(value.child_value()))
            return *b;
        problem = QStringLiteral("<bool> holds \"%1\"").arg(QString::fromUtf8(value.child_value()));
        return std::nullopt;
    }
    if (std::strcmp(kind, "rect") == 0) {
        // Must stay in the order of QRect's constructor arguments, since the numbers are passed on
        // by position.
        static const char* const parts[] = {"x", "y", "width", "height"};
        if (const auto r = childNumbers(value, parts, problem))
            return QRect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
        return std::nullopt;
    }
    if (std::strcmp(kind, "size") == 0) {
        static const char* const parts[] = {"width", "height"};
        if (const auto s = childNumbers(value, parts, problem))
            return QSize((*s)[0], (*s)[1]);
        return std::nullopt;
    }
    if (std::strcmp(kind, "color") == 0)
        return readColor(value, problem);
    if (std::strcmp(kind, "font") == 0)
        return readFont(value, problem);
    if (std::strcmp(kind, "sizepolicy") == 0)
        return readSizePolicy(value, problem);
    // Only "enum" and "set" get past this test, so the first letter is enough to tell them apart.
    if (std::strcmp(kind, "enum") == 0 || std::strcmp(kind, "set") == 0)
        return readEnumerated(value, meta, name, kind[0] == 's', problem);
    // A null node has an empty name in pugixml, so a property without a value element ends up here
    // and gets its own message.
    problem = *kind
                  ? QStringLiteral("values of kind <%1> are not read").arg(QString::fromUtf8(kind))
                  : QStringLiteral("it has no value");
    return std::nullopt;
}

std::optional<int> readInterfaceFlags(const QMetaObject& meta, const char* enumName,
                                      const char* keys) {
    const int index = meta.indexOfEnumerator(enumName);
    if (index < 0)
        return std::nullopt;
    bool ok = false;
    // The trimmed copy is a temporary that lives until the end of this statement, long enough for
    // the pointer handed to keysToValue.
    const int value =
        meta.enumerator(index).keysToValue(QByteArray(keys).trimmed().constData(), &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace plat
