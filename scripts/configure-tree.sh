#!/usr/bin/env bash
# Configures the build tree of a preset (build/PRESET) only when it needs
# it: when it was never configured, when its configuration did not finish,
# when it was configured from another source folder, or when the presets
# changed since. A configured tree regenerates itself at build time when a
# CMakeLists.txt or another file its configuration read has changed, so a
# later build needs no configure step of its own.
#
#   bash scripts/configure-tree.sh PRESET
#
# QD_CONFIGURE=1 in the environment configures in any case.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:?usage: configure-tree.sh PRESET}
tree=$root/build/$preset
cache=$tree/CMakeCache.txt

# needed: the reason the tree needs configuring, or nothing.
needed() {
  if [ "${QD_CONFIGURE:-0}" = 1 ]; then
    echo "QD_CONFIGURE is set"; return
  fi
  if [ ! -f "$cache" ] || [ ! -f "$tree/build.ninja" ]; then
    echo "not configured"; return
  fi
  local home
  home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  if [ "$home" != "$root" ]; then
    echo "configured from another folder ($home)"; return
  fi
  local presets
  for presets in "$root/CMakePresets.json" "$root/CMakeUserPresets.json"; do
    if [ -f "$presets" ] && [ "$presets" -nt "$cache" ]; then
      echo "$(basename "$presets") changed"; return
    fi
  done
}

why=$(needed)
if [ -n "$why" ]; then
  echo "configuring build/$preset: $why"
  cd "$root"
  cmake --preset "$preset"
fi
