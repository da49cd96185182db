# shellcheck shell=bash
# The scripts' one way to configure and build, sourced by each of them from
# the top of the tree. ORVANDEL_JOBS sets the parallel jobs for every build
# (default: every processor).
#   build_tree DIR [CMAKE-ARG...] [-- TARGET...]
# configures DIR with Ninja in Release (a later -DCMAKE_BUILD_TYPE wins) and
# builds the targets named, or everything.
#   release_build [TARGET...]   the same for build/release
# A first configure of build/release leaves the tests out while what they
# need is not installed (scripts/install-deps test): scripts/run needs only
# the program.

jobs=${ORVANDEL_JOBS:-$(nproc)}
export ORVANDEL_JOBS=$jobs

build_tree() {
    local dir=$1 args=() targets=() t
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1"); shift; done
    if [ $# -gt 0 ]; then shift; fi
    for t in "$@"; do targets+=(--target "$t"); done
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release ${args[@]+"${args[@]}"} >/dev/null
    cmake --build "$dir" -j "$jobs" ${targets[@]+"${targets[@]}"}
}

release_build() {
    local args=()
    if [ ! -f build/release/CMakeCache.txt ] && [ -n "$(scripts/install-deps --missing test)" ]; then
        args=(-DBUILD_TESTING=OFF)
    fi
    build_tree build/release ${args[@]+"${args[@]}"} -- "$@"
}
