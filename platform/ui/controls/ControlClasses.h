#pragma once

namespace plat {

// Registers the controls with the interface-file class registry: "Label", "Button",
// "TextField", "TextView", "DatePicker", "ImageView", and the controls' automation verbs. Safe
// to call more than once.
void registerControlClasses();

// type, clear, return, focus, expect-text, expect-hidden, expect-shown, pick-date, and the
// animations' busy test (ControlVerbs.cpp).
void registerControlVerbs();

} // namespace plat
