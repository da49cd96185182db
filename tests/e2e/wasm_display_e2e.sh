#!/usr/bin/env bash
# The display's unit tests compiled to WebAssembly, as the web page's module
# is (128-bit SIMD under the SSE2 loops), run under node: the SSE2 paths must
# draw what the plain ones draw there too. A page has no threads, so the tests
# that start drawing threads, or choose them for a machine of several
# processors, are left out.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/install-deps" web >/dev/null
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build=$root/build/wasm-test
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANDEL_QT=OFF -DBUILD_TESTING=ON \
    -DORVANDEL_WERROR=ON >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target display_test >/dev/null
cd "$build/tests/display"
# This emscripten's loader fetches the .wasm through node's fetch when it has one, which takes no file path.
node --no-experimental-fetch display_test.js --gtest_brief=1 \
    --gtest_filter='-BandPool.*:ThreadsForWork.*:BandedCopy.*:BandedDraw.*:BatchedDraw.*:CopyAndFadeLitTiles.MakesWhatTheTwoPassesMake:CopyAndFadeRun.*:ScreenPages.TheBackSurfaceGetsNoPageWhereItCouldNotGoUpItself:ScreenPages.PagesLentToTheScreenGoToTheBackSurfaceOnceItMayShow'
