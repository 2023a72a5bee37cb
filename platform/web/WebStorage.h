#pragma once
#include "platform/io/FileOpObserver.h"

namespace gw {

/// The data folder in the browser's persistent storage. The page mounts an IndexedDB file
/// system (emscripten's IDBFS) at kDataDir and loads it before the game starts; the game
/// writes there as on the desktop (AtomicFile: a temporary file renamed over the old one),
/// in memory. After each finished replacement this observer asks the page to copy the
/// folder to IndexedDB (Module.gwPersist), which does it in one IndexedDB transaction: the
/// stored folder is the one before or the one after, never half of each, so a tab closed
/// during a save keeps every save finished before it. Copies never overlap: one asked for
/// while another runs starts when it ends.
class WebStorage : public FileOpObserver {
public:
    static constexpr const char* kDataDir = "/data";

    void OnFileOp(const FileOp& op) override;
};

} // namespace gw
