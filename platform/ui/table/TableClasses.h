#pragma once

namespace plat {

// Registers "TableView", "TableViewCell" and "TableViewController" with the interface-file
// class registry, and the tables' automation verbs. Safe to call more than once.
void registerTableClasses();

// select-row ROW, swipe-delete ROW, expect-rows N (TableVerbs.cpp).
void registerTableVerbs();

} // namespace plat
