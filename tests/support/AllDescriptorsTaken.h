#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "platform/io/Log.h"

namespace gw::test {

/// Opens files until the process has no descriptor left (the EMFILE of a busy process), and
/// closes them again when it goes out of scope.
class AllDescriptorsTaken {
public:
    AllDescriptorsTaken() {
        // Logged while a descriptor is still free: the sanitizers' first type check of the
        // log's stream needs one (a pipe to probe memory) and would report a false error.
        Log::Info("test: taking every file descriptor");
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fds_.push_back(fd);
    }
    ~AllDescriptorsTaken() {
        for (int fd : fds_) ::close(fd);
    }
    AllDescriptorsTaken(const AllDescriptorsTaken&) = delete;
    AllDescriptorsTaken& operator=(const AllDescriptorsTaken&) = delete;

private:
    std::vector<int> fds_;
};

} // namespace gw::test
