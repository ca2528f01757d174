# Shared by run.sh and test.sh: install what is missing, then configure and build.
# Usage: source scripts/common.sh; corvane_build <build-dir> [extra cmake args...]
set -euo pipefail
CORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

corvane_build() {
  local dir=$1; shift
  bash "$CORVANE_ROOT/scripts/install-deps.sh"
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/corvane-ccache}
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
  # Clones in other folders (CI checks out a fresh one each run) still share the cache.
  export CCACHE_BASEDIR=$CORVANE_ROOT CCACHE_NOHASHDIR=true
  cmake -S "$CORVANE_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -- -j"$(nproc)"
}
