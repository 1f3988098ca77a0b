#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build for a number of seconds, each on a copy
# of its seed corpus, two at a time. Usage: run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=$(realpath "$1")
seconds=$2
source_dir=$(realpath "$(dirname "$0")/..")
status=0
run_one() {
    local target=$1
    local corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    cp -n "$source_dir/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
    (cd "$build" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=4096 \
        -print_final_stats=1 "$corpus" > "$build/fuzz_$target.log" 2>&1) \
        && echo "fuzz_$target: $(grep -E 'stat::number_of_executed_units' "$build/fuzz_$target.log" | awk '{print $2}') runs, no failure" \
        || { echo "fuzz_$target: FAILED, see $build/fuzz_$target.log"; return 1; }
}
targets=$(cd "$source_dir/fuzz/corpus" && ls)
for target in $targets; do
    run_one "$target" &
    # Two at a time: one per core on a small machine.
    if [ "$(jobs -r | wc -l)" -ge 2 ]; then
        wait -n || status=1
    fi
done
while [ "$(jobs -r | wc -l)" -gt 0 ]; do
    wait -n || status=1
done
exit $status
