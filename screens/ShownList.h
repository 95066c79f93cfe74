#pragma once

#include "platform/foundation/Value.h"

#include <QString>

#include <memory>

// What the two list screens do alike with the list they show: a row's record, and the delete
// of a row that rewrites the list's file with what the screen shows.
namespace ShownList {

// The record shown in row, or null when the list is gone or does not reach the row.
const plat::Value* recordAt(const std::shared_ptr<plat::Array>& list, int row);

// Fills the list anew from the file at path (nothing when there is none, or it cannot be
// read as an array).
void refill(plat::Array& list, const QString& path);

// Removes the row's record and rewrites the file at path with the whole list as it now is,
// holding the list files' lock. False when the row is not in the list (nothing changes) or
// the file could not be written; the row is gone from the list then all the same, the error is
// in the log, and the file keeps its previous content.
bool deleteRow(plat::Array& list, int row, const QString& path);

} // namespace ShownList
