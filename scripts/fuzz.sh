#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with Debian's clang (the whole core with the address
# and undefined-behaviour sanitizers) and runs each target for SECONDS (default 30) on the
# corpus kept in fuzz/corpus. New inputs go to a scratch folder, never into the kept corpus;
# an input that crashes a target is kept in ARTIFACTS (default build-fuzz/artifacts) and the
# script fails.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(profile_file macro_area key_map hid_descriptor ini state_file picture_cache)

"$root/scripts/setup-deps.sh" clang libclang-rt-14-dev
build=${BUILD_DIR:-$root/build-fuzz}
artifacts=${ARTIFACTS:-$build/artifacts}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQELVAR_GUI=OFF -DQELVAR_TESTS=OFF -DQELVAR_BENCH=OFF -DQELVAR_FUZZ=ON -DQELVAR_WERROR=ON \
    -DQELVAR_SANITIZE=address,undefined,fuzzer-no-link ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target "${targets[@]/#/fuzz_}"
mkdir -p "$artifacts"

# Inputs as large as the formats need: a profile file with a few macros, a full macro area.
max_len() {
    case "$1" in
    profile_file) echo 140000 ;;
    macro_area) echo 33000 ;;
    ini | state_file) echo 65536 ;;
    *) echo 0 ;; # as long as the longest seed
    esac
}

failed=()
for t in "${targets[@]}"; do
    scratch=$(mktemp -d)
    echo "fuzz: $t for $seconds s"
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$t-" "$scratch" "$root/fuzz/corpus/$t" \
        >"$artifacts/$t.log" 2>&1; then
        failed+=("$t")
        tail -n 40 "$artifacts/$t.log"
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$artifacts/$t.log" |
        sed "s/^/fuzz: $t: /" || true
    rm -rf "$scratch"
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: crashes in ${failed[*]}; inputs kept in $artifacts" >&2
    exit 1
fi
echo "fuzz: ${#targets[@]} targets ran without a crash"
