#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/InterfaceBindings.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

#include <QString>

// The row of a message record, as both list screens show it: a cell from the row interface
// file, reused under one identifier, with three labels found by tag.
namespace RecordCell {

inline const QString kInterfaceFile = QStringLiteral("tobesentlistcell");
inline const QString kReuseIdentifier = QStringLiteral("cell");
inline constexpr int kNameOrNumberTag = 1;
inline constexpr int kDateTimeTag = 2;
inline constexpr int kTextTag = 3;
inline constexpr double kRowHeight = 60.0;

// A cell the table kept for reuse under kReuseIdentifier, else the first top-level object of the
// row interface file loaded with owner, its selected-background view then set to none; filled
// from the record either way. Null, with an error in the log, when the file gives no cell.
plat::TableViewCell* cellForRecord(plat::TableView& tableView, plat::InterfaceOwner* owner,
                                   const plat::Value& record);

// Sets the three labels: tag 1 the name or number, tag 2 the row date and time, tag 3 the
// message text. A record of another shape gives empty texts.
void fill(plat::TableViewCell& cell, const plat::Value& record);

} // namespace RecordCell
