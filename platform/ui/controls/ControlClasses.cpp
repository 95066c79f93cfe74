/*
 * Puts six control types into the one shared class registry, each under the name an interface file
 * uses for it.
 */
#include "platform/ui/controls/ControlClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"

namespace plat {

void registerControlClasses() {
    auto& registry = ClassRegistry::shared();
    // The string is the name interface files are written with, so it has to stay as it is even if
    // the C++ class is renamed.
    registry.registerWidgetClass<Label>(QStringLiteral("Label"));
    registry.registerWidgetClass<Button>(QStringLiteral("Button"));
    registry.registerWidgetClass<TextField>(QStringLiteral("TextField"));
    registry.registerWidgetClass<TextView>(QStringLiteral("TextView"));
    registry.registerWidgetClass<DatePicker>(QStringLiteral("DatePicker"));
    registry.registerWidgetClass<ImageView>(QStringLiteral("ImageView"));
}

} // namespace plat
