/*
 * Holds the one process-wide observer in an atomic pointer, which Install swaps and Notify reads
 * for each reported operation.
 */
#include "platform/io/FileOpObserver.h"

#include <atomic>

namespace gw {

namespace {
std::atomic<FileOpObserver*> installed{nullptr};
} // namespace

FileOpObserver* FileOpObserver::Install(FileOpObserver* observer) {
    return installed.exchange(observer);
}

void FileOpObserver::Notify(const FileOp& op) {
    if (FileOpObserver* o = installed.load(std::memory_order_relaxed)) o->OnFileOp(op);
}

} // namespace gw
