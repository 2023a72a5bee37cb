/*
 * Registers by name the fields of the asset UiSystem::font() loads.
 */
#include "platform/ui/FontFiles.h"

namespace gw {

GW_REGISTER(FontFiles) { type.Field("files", &FontFiles::files).Field("face", &FontFiles::face); }

} // namespace gw
