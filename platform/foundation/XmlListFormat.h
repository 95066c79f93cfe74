#pragma once

#include <string_view>

namespace plat {

// The text before and after the value in every XML property list the printer writes (and
// libplist and Python's plistlib wrote before it).
constexpr std::string_view kXmlListHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr std::string_view kXmlListTrailer = "</plist>\n";

} // namespace plat
