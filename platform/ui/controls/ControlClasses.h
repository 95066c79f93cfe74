#pragma once

namespace plat {

// Registers the controls with the interface-file class registry: "Label", "Button",
// "TextField", "TextView", "DatePicker", "ImageView". Safe to call more than once.
void registerControlClasses();

} // namespace plat
