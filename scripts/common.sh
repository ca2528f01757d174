# Shared by run.sh and test.sh: install what is missing, then configure and build.
# Usage: source scripts/common.sh; corvane_build <build-dir> [extra cmake args...] [-- <targets...>]
set -euo pipefail
CORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs what is missing, then configures and builds <build-dir> (only <targets> when given). The compiler
# cache is shared by every checkout on the machine; each build's cache counters go to
# <build-dir>/ccache-stats.log, and what the configuration and the build printed to <build-dir>/build.log
# (corvane_build_warnings reads it).
corvane_build() {
  local dir=$1; shift
  local cmake_args=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_args+=("$1"); shift; done
  [ $# -gt 0 ] && shift && targets=("$@")
  bash "$CORVANE_ROOT/scripts/install-deps.sh"
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/corvane-ccache}
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
  mkdir -p "$dir"
  : > "$dir/ccache-stats.log"
  local configured=0
  cmake -S "$CORVANE_ROOT" -B "$dir" -G Ninja "${cmake_args[@]}" >/dev/null 2>"$dir/build.log" || configured=$?
  cat "$dir/build.log" >&2
  [ "$configured" -eq 0 ] || return "$configured"
  CCACHE_STATSLOG="$dir/ccache-stats.log" cmake --build "$dir" -- -j"$(nproc)" "${targets[@]}" 2>&1 |
    tee -a "$dir/build.log"
}

# The warnings the last corvane_build of <build-dir> printed (the compiler's and linker's, and CMake's own), one a
# line; nothing when it printed none. A file the compiler cache answers prints its warnings again, so a build
# in a new folder lists every warning of the targets it built; a folder built before lists only those of what
# was compiled again.
corvane_build_warnings() {
  grep -E '(^|[^[:alnum:]_])([Ww]arning|WARNING):|^CMake Warning' "$1/build.log" | grep -v '^ninja: ' || true
}

# CPU seconds (user + system) of every finished child, compilers included, of the shell with process id
# <pid> (default: this script's shell; a subshell passes its $BASHPID).
corvane_children_cpu() {
  local ticks
  ticks=$(awk '{ sub(/^.*\) /, ""); print $14 + $15 }' "/proc/${1:-$$}/stat")
  echo $((ticks / $(getconf CLK_TCK)))
}

# <seconds> as minutes with one decimal.
corvane_minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }

# "<hits> of <calls> compiles from the cache" for the last corvane_build of <build-dir>.
corvane_cache_summary() {
  local stats hits calls
  stats=$(CCACHE_STATSLOG="$1/ccache-stats.log" ccache --show-log-stats 2>/dev/null || true)
  hits=$(sed -n 's|^ *Hits: *\([0-9]*\) */.*|\1|p' <<<"$stats" | head -1)
  calls=$(sed -n 's|^Cacheable calls: *[0-9]* */ *\([0-9]*\).*|\1|p' <<<"$stats" | head -1)
  echo "${hits:-0} of ${calls:-0} compiles from the cache"
}
