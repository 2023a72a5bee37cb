#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "CrashStateGenerator.h"
#include "SaveCase.h"

namespace gw::crashtest {

/// The result of checking one SaveCase in every crash state of its save.
struct CrashReport {
    std::string before;     ///< what the loader gets from the folder as it was before the save
    std::string after;      ///< ... and from the folder after the save
    size_t operations = 0;  ///< file-system changes the save made
    size_t enumerated = 0;  ///< crash states generated
    size_t checked = 0;     ///< distinct crash states the loader ran on
    size_t lost = 0;        ///< states that failed a check
    std::vector<std::string> failures;  ///< the first few, each with its state and the operations
    std::vector<std::string> outside;   ///< changes made outside the recorded folder

    std::string Summary(const std::string& name) const;
};

/// Records a SaveCase's save in a scratch folder, then runs its loader on every crash state and
/// checks that it
/// - loads the old or the new contents (only the new once the save has returned),
/// - sets every unreadable file of the state aside, byte for byte, as "<name>.bad-<n>",
/// - finds every unreadable file the save started from in place or set aside,
/// - leaves every file set aside earlier as it was,
/// even after the loader's own save that follows.
class CrashCheck {
public:
    static constexpr size_t kFailuresShown = 3;

    explicit CrashCheck(std::filesystem::path scratch);
    CrashReport Run(const SaveCase& c) const;

private:
    /// The loader's result on the image; the folder it leaves is returned in after.
    std::string Resume(const SaveCase& c, const FolderImage& image, FolderImage& after) const;
    /// Why the state fails, or empty.
    std::string Fault(const SaveCase& c, const FolderImage& before, const CrashState& state,
                      const std::string& loaded, const FolderImage& left, const CrashReport& report) const;
    static std::string Trace(const std::vector<RecordedOp>& ops, size_t issued);

    std::filesystem::path scratch_;
};

} // namespace gw::crashtest
