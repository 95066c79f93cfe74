#pragma once

namespace plat {

// The interface files' texts (a label's text, a button's title, a field's placeholder) come
// from the bundle's strings table like every other text the user reads: the loader asks Qt's
// translators, so one is installed on the application that looks each text up there, the
// English text as the key. Installed once per application object; safe to call again.
void installInterfaceTranslator();

} // namespace plat
