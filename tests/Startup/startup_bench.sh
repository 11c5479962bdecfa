#!/usr/bin/env bash
# Benchmark, not a test: CtpTrade.exe's start-up to its visible login dialog against hello_window.exe's to its window,
# in alternating blocks of the same run under the same Wine, and the resident memory of the program's Wine process at
# the login dialog and at the trading window (logged in against frontsim.exe as a user does). Runs on a display and a
# wineserver of its own (scripts/own-display), so other Wine programs on the machine neither slow nor share it.
#   tests/Startup/startup_bench.sh [build/bin] [blocks] [starts per block]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="$(cd "${1:-$root/build/bin}" && pwd)"
blocks="${2:-7}"
per_block="${3:-3}"
if [ -z "${CTP_OWN_DISPLAY:-}" ]; then
    exec "$root/scripts/own-display" bash "$here/$(basename "$0")" "$bin" "$blocks" "$per_block"
fi

road=startup_bench
source "$root/tests/EndToEnd/road.sh"
cp -l "$bin/hello_window.exe" "$sandbox/" 2>/dev/null || cp "$bin/hello_window.exe" "$sandbox/"
cc -O2 -o "$sandbox/window_wait" "$here/window_wait.c" -lX11 || fail "window_wait.c did not build (libx11-dev)"

median() { # values...
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Starts the program and sets elapsed (milliseconds until a visible window with the title shows) and started (the
# Wine process that shows it). The waiting tool hears of windows from the X server and starts no process to look.
time_start() { # title program
    local title="$1" program="$2" id="" answer
    answer="$(cd "$sandbox" && "$sandbox/window_wait" "$title" "$CTP_WINE_LOADER" "./$program")" ||
        fail "$program showed no window \"$title\""
    elapsed="${answer%% *}"
    id="$(visible "$title")"
    [ -n "$id" ] || fail "$program's window \"$title\" went"
    started="$(xdotool getwindowpid "$id")"
}

# Ends the started program and waits until its process is gone, so the next start begins from nothing.
end_start() {
    kill "$started" 2>/dev/null || true
    while kill -0 "$started" 2>/dev/null; do sleep 0.02; done
}

rss_mb() { # pid
    awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

start_front
# One start of each first: the prefix's first programs fill Wine's caches.
time_start "hello window" hello_window.exe && end_start
time_start "CTP交易登录" CtpTrade.exe && end_start

ratios=()
all_hello=()
all_program=()
for block in $(seq "$blocks"); do
    hello=()
    program=()
    for _ in $(seq "$per_block"); do
        time_start "hello window" hello_window.exe
        hello+=("$elapsed")
        end_start
        time_start "CTP交易登录" CtpTrade.exe
        program+=("$elapsed")
        end_start
    done
    h="$(median "${hello[@]}")"
    p="$(median "${program[@]}")"
    ratio="$(awk -v p="$p" -v h="$h" 'BEGIN { printf "%.2f", p / h }')"
    echo "block $block: login dialog ${p} ms, hello window ${h} ms, ratio $ratio"
    ratios+=("$ratio")
    all_hello+=("${hello[@]}")
    all_program+=("${program[@]}")
done

time_start "hello window" hello_window.exe
sleep 1
hello_rss="$(rss_mb "$started")"
end_start
start_program
wait_login
sleep 1
login_rss="$(rss_mb "$app_pid")"
enter_login
wait_settlement
confirm_settlement
sleep 2
trading_rss="$(rss_mb "$app_pid")"

echo "start-up to the visible window, $blocks blocks of $per_block starts each:"
echo "  CtpTrade.exe login dialog  median $(median "${all_program[@]}") ms"
echo "  hello_window.exe           median $(median "${all_hello[@]}") ms"
echo "  median of per-block ratios $(median "${ratios[@]}") (goal: at most 2)"
echo "resident memory of the Wine process:"
echo "  hello window               $hello_rss MB"
echo "  CtpTrade.exe login dialog  $login_rss MB"
echo "  CtpTrade.exe trading window $trading_rss MB (goal: at most 50)"
