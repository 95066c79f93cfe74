#pragma once

#include <QString>
#include <QVariant>

#include <pugixml.hpp>

#include <optional>

struct QMetaObject;

namespace plat {

// The value element of a property in an interface file (<string>, <number>, <rect>, <font>,
// ...) as the value to set on the property named name of an object of class meta: enumerations
// and sets are read through that property's enumerator. A <string> is translated in the file's
// context (its <class>) unless it is marked notr="true", its comment attribute telling texts
// apart. Nullopt, with why in problem, for a value that cannot be read or a kind not read.
std::optional<QVariant> readInterfaceValue(pugi::xml_node value, const QMetaObject* meta,
                                           const char* name, const char* translationContext,
                                           QString& problem);

// A set of flags written as in a file ("Qt::AlignRight|Qt::AlignVCenter") through the
// enumerator named enumName of meta; nullopt for a name it does not know.
std::optional<int> readInterfaceFlags(const QMetaObject& meta, const char* enumName,
                                      const char* keys);

} // namespace plat
