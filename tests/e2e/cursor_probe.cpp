// Prints "hidden" when the X server's current cursor image has no visible
// pixel, "shown" otherwise; status 1 when it cannot ask.
#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

int main() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cursor_probe: no display\n");
        return 1;
    }
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    xcb_xfixes_get_cursor_image_reply_t* image =
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr);
    if (!image) {
        std::fprintf(stderr, "cursor_probe: no cursor image\n");
        return 1;
    }
    const uint32_t* argb = xcb_xfixes_get_cursor_image_cursor_image(image);
    const int n = xcb_xfixes_get_cursor_image_cursor_image_length(image);
    bool visible = false;
    for (int i = 0; i < n; ++i) visible = visible || (argb[i] >> 24) != 0;
    std::puts(visible ? "shown" : "hidden");
    std::free(image);
    xcb_disconnect(c);
    return 0;
}
