/*
 * Repeats the counter step until it is above 0 for showing or below 0 for hiding.
 */
#include "show/cursor.h"

namespace orv {

void Mouse_cu(Host& host, int16_t show) {
    int calls = 0;
    int r = 0;
    do {
        r = host.ShowCursor(show != 0);
        ++calls;
    } while (calls < 16 && ((show == -1 && r <= 0) || (show == 0 && r >= 0)));
}

}  // namespace orv
