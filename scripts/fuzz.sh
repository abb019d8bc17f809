#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UBSan on) and runs
# each for a while, seeded from the test fixtures. Not part of .ci/run.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Findings (crash-*, leak-*, timeout-*) land in fuzz-out/<target>/; keep each as a test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-fuzz"
out="$here/fuzz-out"
seconds="${1:-180}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(regedit ini prefs registrydat opera profile value language account cmdline version)

# clang brings libFuzzer with its runtime (libclang-rt-dev on newer Debian releases).
packages=(clang)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWENDARO_BUILD_FUZZ=ON -DWENDARO_SANITIZE=ON -DWENDARO_BUILD_GUI=OFF \
    -DWENDARO_BUILD_TESTS=OFF -DWENDARO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target $(printf 'fuzz_%s ' "${targets[@]}")

# Seeds: the fixtures of the tests and the machine templates, by the kind of file, each
# under a name of its own, and the hand-made seeds of fuzz/seeds/<target>.
copy_seeds() {
    local dir="$1"
    shift
    local f
    for f in "$@"; do
        [ -f "$f" ] && cp "$f" "$dir/$(printf '%s' "$f" | md5sum | cut -c1-12)"
    done
    return 0
}
seed() {
    local dir="$out/$1/corpus"
    mkdir -p "$dir"
    case "$1" in
        regedit) mapfile -t files < <(find "$here/winsys/templates" -name '*.reg') ;;
        ini|opera|profile|value|language)
            mapfile -t files < <(find "$here/winsys/templates" "$here/tests" \
                \( -iname '*.ini' -o -iname '*.wdo' -o -iname '*.wlf' \) | head -200) ;;
        *) files=() ;;
    esac
    copy_seeds "$dir" "${files[@]}"
    if [ -d "$here/fuzz/seeds/$1" ]; then
        copy_seeds "$dir" "$here/fuzz/seeds/$1"/*
    fi
}

# ASan keeps freed memory unusable in a quarantine (256 MB by default) so that a use after
# free is caught. A smaller one is reused while still warm: the targets that free a lot per
# input run up to 1.7 times as fast with 128 MB. A use after free within one input is still
# caught as long as the quarantine exceeds what one input frees: typical inputs free well
# under 1 MB, the worst input of -max_len bytes measured about 42 MB (opera and ini, 64 KB
# of empty lines: the parse of each line copied several times). Raise it with -max_len.
quarantine_mb=128

# Runs target $1 with the rest as its arguments, in its findings folder, where it writes
# what it finds.
fuzz() {
    local t="$1"
    shift
    (cd "$out/$t/findings" &&
        ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=$quarantine_mb "$build/fuzz/fuzz_$t" \
            -max_len=65536 -timeout=10 -rss_limit_mb=2048 "$@")
}

# Each run keeps the inputs it found new, and starts by running its whole corpus again. Over
# many runs the corpus fills with inputs that no longer add anything (the profile target's
# had grown to 4,000 inputs, 600 of them adding coverage, and spent a third of a 15-second
# run on them). Merged first into the smallest set with the same coverage, a run spends its
# time on new inputs. A merge that fails leaves the corpus as it was.
minimize() {
    local t="$1"
    local corpus="$out/$t/corpus" merged="$out/$t/corpus.merged"
    rm -rf "$merged"
    mkdir -p "$merged"
    if fuzz "$t" -merge=1 "$merged" "$corpus" >"$out/$t/merge.txt" 2>&1 &&
        [ -n "$(ls -A "$merged")" ]; then
        rm -rf "$corpus"
        mv "$merged" "$corpus"
    else
        rm -rf "$merged"
    fi
}

pids=()
for t in "${targets[@]}"; do
    seed "$t"
    mkdir -p "$out/$t/findings"
    (minimize "$t" &&
        fuzz "$t" -max_total_time="$seconds" -print_final_stats=1 "$out/$t/corpus" \
            >"$out/$t/log.txt" 2>&1 || true) &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
for t in "${targets[@]}"; do
    echo "== $t: $(grep -E '^stat::number_of_executed_units' "$out/$t/log.txt" | awk '{print $2}') runs, findings: $(ls "$out/$t/findings" | tr '\n' ' ')"
done
