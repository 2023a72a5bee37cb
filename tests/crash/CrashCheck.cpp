/*
 * Runs a save once under a recorder, has CrashStateGenerator turn the recorded operations into
 * folder images a crash could leave, and runs the loader on each of them. The loader's results on
 * the folders from before and after the save are the two answers a state is measured against, so
 * Run gets them first. Resume writes an image to disk, calls the loader and captures what it
 * leaves, and Fault turns any mismatch into a message. Both working folders lie under scratch_, so
 * two runs must not share a scratch path at the same time.
 */
#include "CrashCheck.h"

#include <algorithm>

#include "FileOpRecorder.h"

namespace gw::crashtest {

namespace fs = std::filesystem;

namespace {

// The save case works inside this subfolder while images are captured from its parent, so image
// paths begin with "data/".
constexpr const char* kData = "data";

// For file "a.json", "data/a.json.bad-12" matches, while "data/a.json.bad-" and
// "data/a.json.bad-1x" do not. The size test is needed because all_of is true for an empty range.
bool IsSetAsideName(const std::string& path, const std::string& file) {
    const std::string prefix = std::string(kData) + "/" + file + ".bad-";
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(path.begin() + static_cast<std::ptrdiff_t>(prefix.size()), path.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

/// Whether the bytes are kept aside under one of file's set-aside names in the image.
bool KeptAside(const FolderImage& image, const std::string& file, const std::vector<uint8_t>& bytes) {
    for (const auto& [path, content] : image.files())
        if (IsSetAsideName(path, file) && content == bytes) return true;
    return false;
}

} // namespace

std::string CrashReport::Summary(const std::string& name) const {
    return name + ": " + std::to_string(operations) + " file-system operations, " + std::to_string(checked) +
           " distinct crash states checked (" + std::to_string(enumerated) + " generated), " +
           std::to_string(lost) + " lost";
}

CrashCheck::CrashCheck(fs::path scratch) : scratch_(std::move(scratch)) {}

CrashReport CrashCheck::Run(const SaveCase& c) const {
    const fs::path root = scratch_ / "record";
    fs::remove_all(root);
    fs::create_directories(root);
    c.prepare(root / kData);
    // Captured before recording starts, so what prepare wrote counts as already on disk and not as
    // part of the save.
    const FolderImage before = FolderImage::Capture(root);
    CrashReport report;
    std::vector<RecordedOp> ops;
    {
        // The recorder lives only in this block, so ops must be copied out before it ends, ahead
        // of the loader runs below.
        FileOpRecorder recorder(root);
        c.save(root / kData);
        ops = recorder.ops();
        report.outside = recorder.outside();
    }
    const FolderImage saved = FolderImage::Capture(root);
    FolderImage left;
    report.before = Resume(c, before, left);
    report.after = Resume(c, saved, left);
    report.operations = ops.size();

    CrashStateGenerator generator(before, ops);
    const std::vector<CrashState> states = generator.Generate();
    report.enumerated = generator.enumerated();
    for (const CrashState& state : states) {
        const std::string loaded = Resume(c, state.image, left);
        ++report.checked;
        std::string fault = Fault(c, before, state, loaded, left, report);
        if (fault.empty()) continue;
        // Failures past kFailuresShown are still counted but not described, which keeps the report
        // short when many states fail.
        if (++report.lost <= kFailuresShown)
            report.failures.push_back(fault + "\nthe crash state:\n" + state.image.Describe() +
                                      "what the loader left:\n" + left.Describe() + "the save:\n" +
                                      Trace(ops, state.issued));
    }
    return report;
}

std::string CrashCheck::Resume(const SaveCase& c, const FolderImage& image, FolderImage& after) const {
    const fs::path root = scratch_ / "state";
    image.Materialize(root);
    std::string loaded = c.resume(root / kData);
    after = FolderImage::Capture(root);
    return loaded;
}

std::string CrashCheck::Fault(const SaveCase& c, const FolderImage& before, const CrashState& state,
                              const std::string& loaded, const FolderImage& left, const CrashReport& report) const {
    // Once the save has returned, the old contents are no longer an acceptable result.
    if (state.returned && loaded != report.after)
        return "the save had returned, yet the loader got " + loaded + " instead of " + report.after;
    if (loaded != report.before && loaded != report.after)
        return "the loader got " + loaded + ", neither the old " + report.before + " nor the new " + report.after;
    for (const std::string& file : c.files) {
        const std::string path = std::string(kData) + "/" + file;
        const std::vector<uint8_t>* old = before.File(path);
        const std::vector<uint8_t>* bytes = state.image.File(path);
        // Looks at the crash state itself, before the loader ran: an unreadable original must
        // still be in place or under a set-aside name. A readable original is exempt, since the
        // save may replace it.
        if (old && !c.readable(*old) && !(bytes && *bytes == *old) && !KeptAside(state.image, file, *old))
            return "the save lost the unreadable " + file + " it started from";
        // This one looks at the folder after the loader ran, because setting the file aside is the
        // loader's job.
        if (bytes && !c.readable(*bytes) && !KeptAside(left, file, *bytes))
            return "the unreadable " + file + " (" + std::to_string(bytes->size()) + " bytes) was not kept aside";
        for (const auto& [aside, content] : state.image.files()) {
            const std::vector<uint8_t>* now = left.File(aside);
            if (IsSetAsideName(aside, file) && (!now || *now != content))
                return "the file set aside earlier as " + aside + " was changed or removed";
        }
    }
    return {};
}

std::string CrashCheck::Trace(const std::vector<RecordedOp>& ops, size_t issued) {
    std::string out;
    for (size_t i = 0; i < ops.size(); ++i) {
        const RecordedOp& op = ops[i];
        // Operations at index issued and above had not started at the crash; with issued = 2, the
        // first two are listed as done.
        out += (i < issued ? "  " : "  (not issued) ") + std::string(FileOpRecorder::KindName(op.kind)) + " " + op.path;
        if (op.kind == OpKind::Rename) out += " -> " + op.to;
        if (op.kind == OpKind::Write)
            out += " @" + std::to_string(op.offset) + " " + std::to_string(op.bytes.size()) + " bytes";
        out += "\n";
    }
    return out;
}

} // namespace gw::crashtest
