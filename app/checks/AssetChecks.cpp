// The files a scene names by path: a model or a sprite the content folder lacks is drawn as
// nothing (the renderer only logs it when it first draws the object). Sound clips are looked
// up while the scene loads, which refuses a missing one.
#include <filesystem>

#include "app/ContentChecks.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/World.h"
#include "platform/ui/UiImage.h"

namespace gw {

GW_CONTENT_CHECK(Renderer) {
    if (c.mesh != PrimitiveMesh::Model || c.model.empty()) return;
    const std::filesystem::path file = c.world().config().contentDir / c.model;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        report.Problem(c, "model", "names \"" + c.model + "\", which the content folder lacks (" + file.string() +
                                       "): the object is drawn as nothing");
}

GW_CONTENT_CHECK(UiImage) {
    if (c.sprite.empty()) return;
    const std::filesystem::path file = c.world().resources().PathOf(c.sprite);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        report.Problem(c, "sprite", "names \"" + c.sprite + "\", which the content folder lacks (" + file.string() +
                                        "): the element is drawn as a plain white box");
}

} // namespace gw
