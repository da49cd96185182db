#include "shells/posix/frame_counter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace orv {

namespace {

std::atomic<uint64_t>* FrameCounter() {
    static std::atomic<uint64_t>* counter = []() -> std::atomic<uint64_t>* {
        const char* path = std::getenv("ORVANDEL_FRAME_COUNT_FILE");
        const int fd = path ? open(path, O_RDWR | O_CLOEXEC) : -1;
        if (fd < 0) return nullptr;
        void* p = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return p == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(p);
    }();
    return counter;
}

}  // namespace

void CountPresentedFrame() {
    if (std::atomic<uint64_t>* counter = FrameCounter()) counter->fetch_add(1, std::memory_order_relaxed);
}

}  // namespace orv
