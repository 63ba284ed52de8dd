#!/usr/bin/env bash
# build.sh release|asan|clang [targets...]: configures and builds one of the builds.
set -euo pipefail
cd "$(dirname "$0")/../.."

kind=${1:-release}
shift || true
jobs=${JOBS:-$(nproc)}
case "$kind" in
  release) options=(-DCMAKE_BUILD_TYPE=Release) ;;
  # Line tables (-g1) are all a sanitizer's report needs to name file and
  # line, at a third less compile time than full debug information.
  asan) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DQUENDRILL_SANITIZE=ON -DQUENDRILL_BENCH=OFF) ;;
  # The fuzz configuration's compiler and flags (README, "Builds") without
  # the benchmarks; test.sh builds the game's precompiled header in it.
  clang) options=(-DQUENDRILL_BENCH=OFF); export CC=clang CXX=clang++ ;;
  *) echo "usage: build.sh release|asan|clang [targets...]" >&2; exit 2 ;;
esac

# A compiler cache speeds up rebuilds when one is installed; it is never
# required. Paths under the checkout are hashed relative to it, so another
# clone of the same sources on this machine hits the same entries.
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  # The game library's precompiled header is cached too, and the units that
  # use it hash the checksum written beside it (see game/CMakeLists.txt).
  # The check of headers changed while a unit compiles stays on: without it
  # a header edited during a build (a merge, another clone's work) stores
  # what was compiled from the old text under the new text's key, and every
  # later build takes it: a test that is not there, a header that is not
  # the one its units read.
  export CCACHE_SLOPPINESS=pch_defines,time_macros
  export CCACHE_PCH_EXTSUM=1
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
fi

# The sanitizer build packs the content with the optimised build's compiler
# when there is one (the sanitized compiler would take minutes for the same
# bytes); it is brought up to date first.
if [[ $kind == asan && -f build/release/build.ninja ]]; then
  cmake --build build/release -j "$jobs" --target contentc
  options+=(-DQUENDRILL_CONTENT_COMPILER="$PWD/build/release/tools/contentc")
fi

directory=build/$kind
if [[ ! -f $directory/build.ninja ]]; then
  cmake -S . -B "$directory" -G Ninja "${options[@]}"
else
  cmake "$directory" "${options[@]}" >/dev/null
fi
if (($#)); then
  cmake --build "$directory" -j "$jobs" --target "$@"
else
  cmake --build "$directory" -j "$jobs"
fi
