/*
 * Builds the values in memory, the same on each call, with no clock or outside input. Small
 * helpers wrap dates, four-part records and patterned bytes, and goldenLists() joins them into
 * named lists. The name picks the file to compare with, so changing a value or the order within a
 * list means changing that file too.
 */
#pragma once

// Property lists whose XML encoding is kept under golden/, as the application wrote them
// through libplist: each printed by the writer must give those bytes exactly.

#include "platform/foundation/Value.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace golden {

struct GoldenList {
    const char* name; // golden/<name>.plist
    plat::Value value;
};

inline plat::Value date(double unixSeconds) {
    return plat::Value(plat::Date::fromUnixSeconds(unixSeconds));
}

// The order of the four elements is fixed: date, number, name, text.
inline plat::Value record(double when, const char* number, const QString& name,
                          const QString& text) {
    return plat::Value(
        plat::Array{date(when), plat::Value(number), plat::Value(name), plat::Value(text)});
}

// Bytes 0, 1, 2, ... as data of the given length.
inline plat::Value data(int length) {
    // Byte i is i * 7 + 3 cut to eight bits: data(3) holds 3, 10 and 17, and at i = 37 the 262 is
    // stored as 6.
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(char(i * 7 + 3));
    return plat::Value(bytes);
}

inline std::vector<GoldenList> goldenLists() {
    using plat::Array;
    using plat::Dictionary;
    using plat::Value;
    std::vector<GoldenList> lists;
    lists.push_back({"empty", Value(Array{})});

    const double sendTime = 1806226200.0; // 2027-03-28T09:30:00Z
    // Text that looks escaped already, such as &amp;, is plain data, so its ampersand needs
    // escaping like any other.
    lists.push_back(
        {"records",
         Value(Array{
             record(sendTime, "5551234", "", "Hello"),
             record(sendTime + 0.75, "+49 (170) 555-0", "Ann & Bob", "Tom & Jerry <3 > \"q\" 'a'"),
             record(sendTime + 60, "", "", ""),
             record(sendTime + 120, "1", QString::fromUtf8("Grüße, Ωμέγα, 日本語"),
                    QString::fromUtf8("emoji 😀👍🏽 ]]> &amp; &#13;")),
             record(sendTime + 180, "2", "line one\nline two\n", "carriage\r\nreturn\r"),
             record(sendTime + 240, "3", "\ttab\t", "  spaces  around  "),
         })});

    // Each side of what a 32-bit count of seconds from 2001 holds, and the years 1 and 9999.
    const double first2001 = 978307200.0;
    // Kept as doubles, so one step past a limit cannot overflow: the upper limit lands on
    // 978307200 + 2147483647 = 3125790847 seconds from 1970.
    const double int32Max = 2147483647.0, int32Min = -2147483648.0;
    lists.push_back(
        {"dates", Value(Array{
                      date(-62135596800.0), // 0001-01-01T00:00:00Z
                      date(-2208988800.0),  // 1900-01-01
                      date(first2001 + int32Min - 1), date(first2001 + int32Min),
                      date(first2001 + int32Min + 1), date(-0.5), date(0.0), date(first2001),
                      date(2147483648.0), // 2038-01-19T03:14:08Z
                      date(first2001 + int32Max - 1), date(first2001 + int32Max),
                      date(first2001 + int32Max + 1),
                      date(4102444740.0),   // 2099-12-31T23:59:00Z
                      date(253402300799.9), // 9999-12-31T23:59:59Z
                  })});

    Array reals;
    // 1e15 and 1e16 lie on either side of 2^53, beyond which not every whole number has a double
    // of its own. 5e-324 is the smallest positive double, and -0.0 carries a sign that 0.0 lacks.
    for (double d :
         {0.5, 1.0, -2.25, 1e100, 1e-300, 0.1, 0.0, -0.0, 3.14159265358979, 1e15, 1e16, 1e17,
          2.5e-5, 123456789.123, 5e-324, 1.7976931348623157e308,
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        reals.push_back(Value(d));
    Array integers;
    for (std::int64_t i :
         {std::int64_t(0), std::int64_t(-5), std::int64_t(123456789012),
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()})
        integers.push_back(Value(i));
    Array datas;
    // Lengths 1, 2 and 3 end in two, one and no padding signs in base64, and 51 bytes fill 68
    // characters exactly.
    for (int length : {0, 1, 2, 3, 4, 50, 51, 52, 53, 200})
        datas.push_back(data(length));
    // Data nested ever deeper: its lines grow shorter with the indentation, down to a floor.
    Value nested = data(90);
    // Each pass puts the earlier value beside new data one level further out, so the 90 bytes end
    // up eleven arrays deep and data(40) is in the outermost.
    for (int depth = 0; depth < 11; ++depth)
        nested = Value(Array{data(30 + depth), nested});
    lists.push_back(
        {"types",
         Value(Array{
             Value(true),
             Value(false),
             Value(reals),
             Value(integers),
             Value(datas),
             nested,
             Value(Dictionary{}),
             Value(Array{Value(Array{Value(Array{})})}),
             Value(Dictionary{{"Tom & Jerry <3 >", Value(1)},
                              {"", Value("")},
                              {"nested", Value(Dictionary{{"list", Value(Array{date(0.0)})},
                                                          {"data", data(60)}})}}),
         })});

    // Characters XML cannot hold are written as U+FFFD.
    QString unheld = QString("bell") + QChar(7) + "nul" + QChar(0) + "ffff" + QChar(0xFFFF);
    // A high surrogate followed by a letter, not by a low surrogate, is no character.
    unheld += QString("lone") + QChar(0xD800) + "end";
    // Used both as a string and as a key, since each becomes XML text.
    lists.push_back(
        {"replaced", Value(Array{Value(unheld), Value(Dictionary{{unheld, Value(1)}})})});
    return lists;
}

} // namespace golden
