#pragma once

namespace plat {

// The automation verbs of each area of the platform, registered by registerPlatformClasses().

// type, clear, return, focus, expect-text, expect-hidden, expect-shown, pick-date
// (ControlVerbs.cpp).
void registerControlVerbs();

// select-row ROW, swipe-delete ROW, expect-rows N (TableVerbs.cpp).
void registerTableVerbs();

// pick-contact PERSON NUMBER, cancel-picker (PickerVerbs.cpp).
void registerPickerVerbs();

} // namespace plat
