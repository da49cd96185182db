#pragma once

#include "show/main_loop.h"
#include "show/memory_settings.h"
#include "show/show_state.h"
#include "show/virtual_host.h"

namespace orv::test {

// One show on a virtual clock with a small screen, display objects made as the
// show window's load makes them.
struct ShowFixture {
    explicit ShowFixture(int width = 64, int height = 48) : host(width, height), show(host, settings) {}

    void SetUp() { SetUpDisplay(show.display, host, Surface(256, 256)); }
    void SetUpAndStart() {
        SetUp();
        StartUp(show);
    }

    MemorySettings settings;
    VirtualHost host;
    ShowState show;
};

}  // namespace orv::test
