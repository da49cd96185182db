// Preloaded into the show by run.sh: counts the images the process hands the
// X server (shared-memory and plain), in a counter file the script reads, so
// that any build of the show can be measured the same way from outside. The
// file's second 8 bytes count the shared-memory puts that ask for word back:
// the show asks once a frame, for its last box, so that counts frames on any
// build and either route.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>

static volatile uint64_t* counter(void) {
    static volatile uint64_t* c;  // [0] puts, [1] puts that ask for word back
    static int tried;
    if (!tried) {
        tried = 1;
        const char* path = getenv("ORV_PUT_COUNT_FILE");
        int fd = path ? open(path, O_RDWR) : -1;
        if (fd >= 0) {
            void* p = mmap(0, 2 * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) c = p;
            close(fd);
        }
    }
    return c;
}

// The toolkit's platform plugin is loaded locally, so its X libraries are not
// in the global scope that RTLD_NEXT searches.
static void* real_symbol(const char* library, const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
        if (!lib) lib = dlopen(library, RTLD_LAZY);
        if (lib) f = dlsym(lib, name);
    }
    if (!f) abort();
    return f;
}

static void count(int told) {
    volatile uint64_t* c = counter();
    if (c) __atomic_add_fetch(c, 1, __ATOMIC_RELAXED);
    if (c && told) __atomic_add_fetch(c + 1, 1, __ATOMIC_RELAXED);
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* conn, xcb_drawable_t d, xcb_gcontext_t gc, uint16_t tw,
                                    uint16_t th, uint16_t sx, uint16_t sy, uint16_t sw, uint16_t sh, int16_t dx,
                                    int16_t dy, uint8_t depth, uint8_t format, uint8_t send, xcb_shm_seg_t seg,
                                    uint32_t off) {
    static xcb_void_cookie_t (*real)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t, uint16_t,
                                     uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t,
                                     xcb_shm_seg_t, uint32_t);
    if (!real) real = real_symbol("libxcb-shm.so.0", "xcb_shm_put_image");
    count(send);
    return real(conn, d, gc, tw, th, sx, sy, sw, sh, dx, dy, depth, format, send, seg, off);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* conn, uint8_t format, xcb_drawable_t d, xcb_gcontext_t gc, uint16_t w,
                                uint16_t h, int16_t x, int16_t y, uint8_t pad, uint8_t depth, uint32_t len,
                                const uint8_t* data) {
    static xcb_void_cookie_t (*real)(xcb_connection_t*, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                     int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*);
    if (!real) real = real_symbol("libxcb.so.1", "xcb_put_image");
    count(0);
    return real(conn, format, d, gc, w, h, x, y, pad, depth, len, data);
}
