#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testing_support {

// A name GoogleTest accepts, made from a case's own text: ASCII letters and digits stay, every
// other run of characters becomes one underscore, and the case's index goes first so that cases
// that read alike stay apart. Long texts are cut; the index keeps the name unique.
inline std::string caseName(std::size_t index, std::string_view text) {
    constexpr std::size_t kLongest = 48;
    std::string name = std::to_string(index);
    bool gap = true;
    for (const char c : text) {
        if (name.size() >= kLongest)
            break;
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            if (gap)
                name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

} // namespace testing_support
