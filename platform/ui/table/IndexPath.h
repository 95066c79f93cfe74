#pragma once

namespace plat {

// A row of a table: its section and its row within the section, both from 0.
struct IndexPath {
    int section = 0;
    int row = 0;
    friend bool operator==(const IndexPath&, const IndexPath&) = default;
};

} // namespace plat
