#pragma once

namespace plat {

// Registers "TableView", "TableViewCell" and "TableViewController" with the interface-file
// class registry. Safe to call more than once.
void registerTableClasses();

} // namespace plat
