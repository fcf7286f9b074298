#!/bin/sh
# The README's install commands configure the layer alone: the preset they name makes no test,
# benchmark or star-field target, and its install holds the library and its CMake package.
# Usage: layer_preset.sh REPOSITORY SCRATCH_DIR PRESET
set -eu
repo=$1
scratch=$2
preset=$3
rm -rf "$scratch"
cd "$repo"
cmake --preset "$preset" -B "$scratch" >/dev/null
targets=$(cmake --build "$scratch" --target help)
echo "$targets" | grep -q '\.\.\. gamelayer$' || { echo "no gamelayer target" >&2; exit 1; }
for target in starfield gamelayer_tests conformance_ddraw_tests platform_ddraw_tests frame_bench conformance_probe; do
  if echo "$targets" | grep -q "\.\.\. $target\$"; then
    echo "the $preset preset builds $target" >&2
    exit 1
  fi
done
[ ! -e "$scratch/tests" ] || { echo "the $preset preset configured the tests" >&2; exit 1; }
echo "layer_preset.sh: $preset configures the layer alone"
