#!/usr/bin/env bash
# Runs every fuzzer in DIR for SECONDS, each from its seed corpus (fuzz/seeds/NAME)
# into a working corpus (fuzz/corpus-NAME, git-ignored). Findings are left as
# crash-* files in fuzz/; turn each into a regression fixture.
set -u
dir=$1 seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for fuzzer in "$dir"/*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="$root/fuzz/corpus-$name"
  mkdir -p "$corpus"
  echo "== $name ($seconds s)"
  QT_QPA_PLATFORM=offscreen "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$root/fuzz/crash-$name-" "$corpus" "$root/fuzz/seeds/$name" 2>&1 |
    grep -E 'stat::number_of_executed_units|cov:|ERROR|SUMMARY' | tail -4 || true
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
done
exit $status
