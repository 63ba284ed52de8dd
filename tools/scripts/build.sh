#!/usr/bin/env bash
# build.sh release|asan [targets...]: configures and builds one of the two builds.
set -euo pipefail
cd "$(dirname "$0")/../.."

kind=${1:-release}
shift || true
jobs=${JOBS:-$(nproc)}
case "$kind" in
  release) options=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DQUENDRILL_SANITIZE=ON -DQUENDRILL_BENCH=OFF) ;;
  *) echo "usage: build.sh release|asan [targets...]" >&2; exit 2 ;;
esac

# A compiler cache speeds up rebuilds when one is installed; it is never
# required. Paths under the checkout are hashed relative to it, so another
# clone of the same sources on this machine hits the same entries.
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
fi

directory=build/$kind
if [[ ! -f $directory/build.ninja ]]; then
  cmake -S . -B "$directory" -G Ninja "${options[@]}"
fi
if (($#)); then
  cmake --build "$directory" -j "$jobs" --target "$@"
else
  cmake --build "$directory" -j "$jobs"
fi
