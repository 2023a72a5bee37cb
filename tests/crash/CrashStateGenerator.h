#pragma once
#include <cstddef>
#include <vector>

#include "FileOpRecorder.h"
#include "FolderImage.h"

namespace gw::crashtest {

/// One folder a power loss could leave.
struct CrashState {
    FolderImage image;
    size_t issued = 0;      ///< operations issued before the crash
    bool returned = false;  ///< every recorded operation had returned: the save reported success
};

/// Every crash state of one recorded save: for each prefix of its operations (none issued to
/// all of them), every image CrashFsModel allows at that point. Identical images are checked
/// once; an image that can also occur after the save returned is kept as that, stricter, case.
class CrashStateGenerator {
public:
    CrashStateGenerator(FolderImage before, std::vector<RecordedOp> ops);

    std::vector<CrashState> Generate();
    /// Images produced before identical ones were merged.
    size_t enumerated() const { return enumerated_; }

private:
    FolderImage before_;
    std::vector<RecordedOp> ops_;
    size_t enumerated_ = 0;
};

} // namespace gw::crashtest
