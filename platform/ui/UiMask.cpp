#include "platform/ui/UiMask.h"

namespace gw {

GW_REGISTER(UiMask) {}

} // namespace gw
