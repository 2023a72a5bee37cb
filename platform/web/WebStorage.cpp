#include "platform/web/WebStorage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, gw_web_persist, (), {
    if (Module.gwPersist) Module.gwPersist();
});
// clang-format on

namespace gw {

void WebStorage::OnFileOp(const FileOp& op) {
    // A replacement ends with the folder's sync, a set-aside too; a removal is one step.
    if (op.kind == FileOp::Kind::SyncFolder || op.kind == FileOp::Kind::Unlink) gw_web_persist();
}

} // namespace gw
