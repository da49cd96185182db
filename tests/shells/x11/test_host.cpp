// A stand-in screen-saver host for the end-to-end tests: it makes, resizes
// and destroys top-level windows as a host does for its preview, on commands
// read from stdin, one a line:
//   window W H [DEPTH]  a mapped window at 0,0, over the ones before it;
//                       prints "window DECIMAL 0xHEX"
//   resize W H          resizes the newest window; prints "ok"
//   destroy             destroys the newest window, so that the one before
//                       it is the newest again; prints "ok"
//   masks               prints "masks 0xHEX": the events that any client
//                       selects on the newest window (all_event_masks)
//   quit
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace {

xcb_visualtype_t* VisualOfDepth(xcb_screen_t* screen, int depth) {
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != depth) continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return v.data;
    }
    return nullptr;
}

bool Checked(xcb_connection_t* c, xcb_void_cookie_t cookie) {
    if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
        std::fprintf(stderr, "test host: X error %d\n", e->error_code);
        std::free(e);
        return false;
    }
    return true;
}

}  // namespace

int main() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "test host: no display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::vector<xcb_window_t> windows;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        const xcb_window_t window = windows.empty() ? 0 : windows.back();
        if (command == "window") {
            int w = 0, h = 0, depth = screen->root_depth;
            in >> w >> h;
            if (!(in >> depth)) depth = screen->root_depth;
            xcb_visualtype_t* visual = VisualOfDepth(screen, depth);
            if (!visual) {
                std::printf("error no visual of depth %d\n", depth);
                std::fflush(stdout);
                continue;
            }
            // A visual other than the root's needs a colormap and a border of its own.
            const xcb_colormap_t colormap = xcb_generate_id(c);
            xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visual->visual_id);
            const xcb_window_t newWindow = xcb_generate_id(c);
            const uint32_t values[] = {0, 0, 1, colormap};
            const bool made = Checked(
                c, xcb_create_window_checked(
                       c, static_cast<uint8_t>(depth), newWindow, screen->root, 0, 0, static_cast<uint16_t>(w),
                       static_cast<uint16_t>(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual->visual_id,
                       XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP, values));
            if (!made) {
                std::printf("error\n");
                std::fflush(stdout);
                continue;
            }
            windows.push_back(newWindow);
            xcb_map_window(c, newWindow);
            xcb_get_input_focus_reply_t* sync = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
            std::free(sync);
            std::printf("window %u 0x%x\n", newWindow, newWindow);
        } else if (command == "resize") {
            uint32_t size[2] = {0, 0};
            in >> size[0] >> size[1];
            Checked(c,
                    xcb_configure_window_checked(c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size));
            std::printf("ok\n");
        } else if (command == "destroy") {
            Checked(c, xcb_destroy_window_checked(c, window));
            if (!windows.empty()) windows.pop_back();
            std::printf("ok\n");
        } else if (command == "masks") {
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
            std::printf("masks 0x%x\n", a ? a->all_event_masks : 0);
            std::free(a);
        } else if (command == "quit") {
            break;
        } else {
            std::printf("error unknown command\n");
        }
        std::fflush(stdout);
    }
    xcb_disconnect(c);
    return 0;
}
