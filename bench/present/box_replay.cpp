// The X server's share alone: replays the changed tiles a show recorded
// (ORVANDEL_BOX_LOG, see run.sh --boxes: a line a frame, the screen's width
// and height and then left, top, right, bottom of each run) into a window of the display named
// by DISPLAY through MIT-SHM, sent as the send policy makes them, and prints
// the server's processor time per frame. Each frame waits for the server's
// word on the frame before, as the show's pages do.
//
//   box_replay LOG SERVER-PID REQUEST-PIXELS [PASSES [WRITE]]
//
// REQUEST-PIXELS is SendBoxes's; -1 sends the runs as recorded. WRITE says
// how the changed runs are written into the page before it goes up, as the
// show's copy writes them: none, cached (plain stores) or streamed (stores
// around the caches, as the show's copy makes them); two pages take turns.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/raster/pixel_copy.h"
#include "display/present/send_boxes.h"
#include "display/raster/tile_map.h"

namespace {

long CpuTicks(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) user = std::stol(field);
        if (i == 15) system = std::stol(field);
    }
    return user + system;
}

// A recorded frame's boxes cut into rows of tiles: the runs the policy is given.
std::vector<orv::Rect> Runs(const std::vector<orv::Rect>& boxes) {
    std::vector<orv::Rect> runs;
    for (const orv::Rect& b : boxes)
        for (int y = b.top; y < b.bottom;) {
            const int end = std::min(b.bottom, (y / orv::TileMap::kSize + 1) * orv::TileMap::kSize);
            runs.push_back({b.left, y, b.right, end});
            y = end;
        }
    return runs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: box_replay LOG SERVER-PID REQUEST-PIXELS [PASSES]\n");
        return 2;
    }
    std::ifstream log(argv[1]);
    const int server = std::atoi(argv[2]);
    const long long requestPixels = std::atoll(argv[3]);
    const int passes = argc > 4 ? std::atoi(argv[4]) : 3;
    const std::string write = argc > 5 ? argv[5] : "none";
    int width = 0, height = 0;
    std::vector<std::vector<orv::Rect>> frames, written;
    for (std::string line; std::getline(log, line);) {
        std::istringstream in(line);
        if (!(in >> width >> height)) continue;
        std::vector<orv::Rect> boxes;
        for (orv::Rect r; in >> r.left >> r.top >> r.right >> r.bottom;) boxes.push_back(r);
        if (boxes.empty()) continue;
        frames.push_back(requestPixels < 0 ? boxes : orv::SendBoxes(Runs(boxes), requestPixels));
        written.push_back(boxes);
    }
    if (width <= 0 || frames.empty()) {
        std::fprintf(stderr, "box_replay: no frames in %s\n", argv[1]);
        return 1;
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0,
                      nullptr);
    xcb_map_window(c, window);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    std::vector<uint32_t> back(bytes / 4);
    for (size_t i = 0; i < back.size(); ++i) back[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    uint32_t* pages[2];
    uint32_t segments[2];
    for (int p = 0; p < 2; ++p) {
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        pages[p] = static_cast<uint32_t*>(shmat(id, nullptr, 0));
        shmctl(id, IPC_RMID, nullptr);
        std::copy(back.begin(), back.end(), pages[p]);
        segments[p] = xcb_generate_id(c);
        xcb_shm_attach(c, segments[p], static_cast<uint32_t>(id), 1);
    }
    const uint8_t completion = xcb_get_extension_data(c, &xcb_shm_id)->first_event + XCB_SHM_COMPLETION;
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    long long requests = 0, sent = 0;
    const long start = CpuTicks(server);
    int inFlight = 0;
    int page = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t f = 0; f < frames.size(); ++f, page ^= 1) {
            const std::vector<orv::Rect>& boxes = frames[f];
            const uint32_t segment = segments[page];
            if (write != "none") {
                for (const orv::Rect& b : written[f])
                    for (int y = b.top; y < b.bottom; ++y) {
                        const size_t at = static_cast<size_t>(y) * width + b.left;
                        if (write == "streamed")
                            orv::StreamPixels(pages[page] + at, back.data() + at, b.right - b.left);
                        else
                            orv::CopyPixels(pages[page] + at, back.data() + at, b.right - b.left);
                    }
                orv::StreamFence();
            }
            for (size_t i = 0; i < boxes.size(); ++i) {
                const orv::Rect& b = boxes[i];
                xcb_shm_put_image(c, window, gc, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                                  static_cast<uint16_t>(b.left), static_cast<uint16_t>(b.top),
                                  static_cast<uint16_t>(b.right - b.left), static_cast<uint16_t>(b.bottom - b.top),
                                  static_cast<int16_t>(b.left), static_cast<int16_t>(b.top), 24,
                                  XCB_IMAGE_FORMAT_Z_PIXMAP, i + 1 == boxes.size(), segment, 0);
                sent += static_cast<long long>(b.right - b.left) * (b.bottom - b.top);
            }
            requests += static_cast<long long>(boxes.size());
            xcb_flush(c);
            // One frame ahead at most, as with two pages.
            for (++inFlight; inFlight > 1; --inFlight)
                while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
                    const bool done = (e->response_type & 0x7F) == completion;
                    std::free(e);
                    if (done) break;
                }
        }
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const long ticks = CpuTicks(server) - start;
    const double n = static_cast<double>(frames.size()) * passes;
    std::printf("%lld %.1f %.0f %.4f\n", requestPixels, static_cast<double>(requests) / n,
                static_cast<double>(sent) / n, static_cast<double>(ticks) * 1000.0 / sysconf(_SC_CLK_TCK) / n);
    xcb_disconnect(c);
    return 0;
}
