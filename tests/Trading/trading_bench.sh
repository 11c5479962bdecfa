#!/usr/bin/env bash
# Benchmark, not a test: trading_bench.exe four times, its standard output (the trace's echo) a file, a pipe,
# /dev/null and a terminal (a pseudo-terminal from script(1), which Wine serves as a console), and each run's order
# figures. The order path must not depend on where standard output goes.
#   tests/Trading/trading_bench.sh [build/bin]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$(cd "${1:-$root/build/bin}" && pwd)"
run="$root/scripts/wine-run"
results="$(mktemp)"
trap 'rm -f "$results" "$bin/trading_bench.echo"' EXIT
cd "$bin"

report() { # kind
    echo "standard output $1:"
    grep -a -E "ReqAuthenticate|median|FAILED" "$results" | sed 's/^/  /'
}

"$run" ./trading_bench.exe >"$bin/trading_bench.echo" 2>"$results" || true
report "a file"
"$run" ./trading_bench.exe 2>"$results" | cat >/dev/null || true
report "a pipe"
"$run" ./trading_bench.exe >/dev/null 2>"$results" || true
report "/dev/null"
script -qfec "$(printf '%q ' "$run" ./trading_bench.exe) 2>$(printf '%q' "$results")" /dev/null >/dev/null || true
report "a terminal"
