#pragma once

namespace plat {

// Nesting deeper than this is no list the application wrote: the readers refuse it and the
// writer does not write it, which keeps every walk over a value (and its destruction) bounded
// whatever a file holds.
constexpr int kMaxPropertyListDepth = 256;

} // namespace plat
