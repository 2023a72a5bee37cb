/*
 * Replays the recorded operations one by one into a CrashFsModel and collects the distinct crash
 * images, in the order they first appear.
 */
#include "CrashStateGenerator.h"

#include <map>

#include "CrashFsModel.h"

namespace gw::crashtest {

CrashStateGenerator::CrashStateGenerator(FolderImage before, std::vector<RecordedOp> ops)
    : before_(std::move(before)), ops_(std::move(ops)) {}

std::vector<CrashState> CrashStateGenerator::Generate() {
    CrashFsModel model(before_);
    std::vector<CrashState> states;
    std::map<FolderImage, size_t> seen;
    enumerated_ = 0;
    for (size_t issued = 0; issued <= ops_.size(); ++issued) {
        if (issued > 0) model.Apply(ops_[issued - 1]);
        // With no operations at all, the single pass at issued 0 already counts as returned.
        const bool returned = issued == ops_.size();
        enumerated_ += model.ForEachCrashImage([&](const FolderImage& image) {
            // The map holds each image's index in states, so a repeat replaces its entry in place.
            auto [it, added] = seen.emplace(image, states.size());
            if (added) states.push_back({image, issued, returned});
            else if (returned) states[it->second] = {image, issued, true};
        });
    }
    return states;
}

} // namespace gw::crashtest
