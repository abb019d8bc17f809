#!/usr/bin/env bash
# Sets up, builds, and runs the main job on the default machine: the machine is made on
# first use (from the XP Professional template) and shown.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build"
tool="$here/build/winsys/tool/wdo-machine"
machine="${WENDARO_MACHINE:-${XDG_DATA_HOME:-$HOME/.local/share}/wendaro/machine}"
"$tool" show "$machine"
