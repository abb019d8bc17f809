#!/usr/bin/env bash
# Sets up, builds, and runs the main job on the default machine (made from the XP
# Professional template when it is missing):
#   with a display:    starts Wdo, the main window;
#   without a display: loads the example profile examples/office.wdo into a hidden Wdo run
#                      that applies it (Wdo /Load FILE /Apply /Hidden), and shows what
#                      changed on the machine (the new journal lines and the registry values
#                      that changed).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build"
tool="$here/build/winsys/tool/wdo-machine"
wdo="$here/build/app/Wdo"
machine="${WENDARO_MACHINE:-${XDG_DATA_HOME:-$HOME/.local/share}/wendaro/machine}"
export WENDARO_MACHINE="$machine"
if [ ! -f "$machine/machine.ini" ]; then
    mkdir -p "$(dirname "$machine")"
    "$tool" create "$machine" --os xp
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$wdo"
fi

# One line per registry value: "[key] name=data", continuation lines joined.
flatten() {
    tr -d '\r' < "$1" | awk '
        /^\[/ { key = $0; next }
        /^$/ || /^REGEDIT/ { next }
        { line = $0
          while (line ~ /\\$/ && (getline more) > 0) { sub(/\\$/, "", line); sub(/^ +/, "", more); line = line more }
          print key " " line }'

}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" reg export "$machine" > "$work/before.reg"
journal_lines=$("$tool" journal "$machine" | wc -l)

echo "== Wdo /Load examples/office.wdo /Apply /Hidden (machine: $machine)"
status=0
"$wdo" /Load "$here/examples/office.wdo" /Apply /Hidden 2> "$work/stderr" || status=$?
grep -v -e '^QStandardPaths:' -e 'propagateSizeHints' "$work/stderr" || true
echo "== Wdo ended with $status"

"$tool" reg export "$machine" > "$work/after.reg"
echo
echo "== Journal: what Wendaro asked of Windows"
"$tool" journal "$machine" | tail -n +"$((journal_lines + 1))"
echo
echo "== Registry values that changed (- before, + after)"
flatten "$work/before.reg" | sort > "$work/before.txt"
flatten "$work/after.reg" | sort > "$work/after.txt"
diff "$work/before.txt" "$work/after.txt" > "$work/changes" || true
if [ -s "$work/changes" ]; then
    grep -E '^[<>]' "$work/changes" | sed -e 's/^</-/' -e 's/^>/+/'
else
    echo "(none: the machine already had these settings)"
fi
exit "$status"
