#include "shells/posix/frame_counter.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// With ORVANDEL_FRAME_COUNT_FILE naming a file of at least 8 bytes, its first
// 8 count the frames presented, for measuring the show from outside.
std::atomic<uint64_t>* FrameCounter() {
    static std::atomic<uint64_t>* counter = []() -> std::atomic<uint64_t>* {
        const char* path = std::getenv("ORVANDEL_FRAME_COUNT_FILE");
        if (!path || !*path) return nullptr;
        const int fd = open(path, O_RDWR | O_CLOEXEC | O_NONBLOCK);
        // Memory past the end of the file faults on the first count.
        struct stat st{};
        const bool usable = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                            st.st_size >= static_cast<off_t>(sizeof(uint64_t));
        void* p = usable ? mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
        if (fd >= 0) close(fd);
        if (p == MAP_FAILED) {
            std::fprintf(stderr,
                         "orvandel: ORVANDEL_FRAME_COUNT_FILE '%s' is not a file of 8 bytes or more; no count\n", path);
            return nullptr;
        }
        return static_cast<std::atomic<uint64_t>*>(p);
    }();
    return counter;
}

}  // namespace

void CountPresentedFrame() {
    if (std::atomic<uint64_t>* counter = FrameCounter()) counter->fetch_add(1, std::memory_order_relaxed);
}

}  // namespace orv
