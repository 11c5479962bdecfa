#!/usr/bin/env bash
# Benchmark, not a test: CtpTrade.exe's login against frontsim.exe with an empty day, then with a busy day of the
# investor (100,000 orders and 100,000 trades unless told, written by frontsim_busy_state.exe): the time from the login
# click to the settlement page, from the settlement's confirmation to the trading window and to the last answer of the
# queries that fill its lists, the resident memory of the program's Wine process once they are filled, and how long
# its UI thread takes to answer a window manager's ping while the answers arrive and then under the one-second refresh,
# on the positions tab and on the today's-trades tab (whose first showing asks for the trades again); then, on that tab,
# fills of the investor 3 s apart (8 unless told, from a second session of its own, busy_day_fills.exe): the pings from
# the first fill until the program's trace is quiet again, and the resident memory after them.
# Runs on a display and a wineserver of its own (scripts/own-display).
#   tests/Startup/busy_day_bench.sh [build/bin] [orders] [trades] [seconds of pings after the lists are filled] [fills]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="$(cd "${1:-$root/build/bin}" && pwd)"
orders="${2:-100000}"
trades="${3:-$orders}"
settle="${4:-15}"
fills="${5:-8}"
if [ -z "${CTP_OWN_DISPLAY:-}" ]; then
    exec "$root/scripts/own-display" bash "$here/$(basename "$0")" "$bin" "$orders" "$trades" "$settle" "$fills"
fi

road=busy_day_bench
source "$root/tests/EndToEnd/road.sh"
cc -O2 -o "$sandbox/window_ping" "$here/window_ping.c" -lX11 || fail "window_ping.c did not build (libx11-dev)"

now_ms() {
    echo $((${EPOCHREALTIME/./} / 1000))
}

rss_mb() { # pid [field of /proc/PID/status; VmRSS unless told]
    awk -v field="${2:-VmRSS}:" '$1 == field { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# Whether the trace has grown a line matching the pattern since the last look, which then moves past that line;
# reads only what is new, since the trace of a busy day's answers runs to hundreds of megabytes.
trace_seen=0
trace_grew() { # pattern
    local size at
    size="$(stat -c %s "$sandbox/syslog.txt" 2>/dev/null || echo 0)"
    [ "$size" -gt "$trace_seen" ] || return 1
    # grep stops at the first match and ends the pipe early: its output, not the pipe's status, tells.
    at="$(tail -c +"$((trace_seen + 1))" "$sandbox/syslog.txt" | head -c "$((size - trace_seen))" |
        grep -a -b -m1 "$1" | cut -d: -f1 || true)"
    if [ -n "$at" ]; then
        trace_seen=$((trace_seen + at + 1))
        return 0
    fi
    # A line may be cut at the end of what was read: read its start again next time.
    [ "$size" -le $((trace_seen + 256)) ] || trace_seen=$((size - 256))
    return 1
}

# Whether the settlement page shows; accepts the risk agreement that the first login on this machine brings.
settlement_shown() {
    local agreement
    agreement="$(visible '电子交易风险揭示书')"
    [ -n "$agreement" ] && sleep 0.3 && click_ok "$agreement"
    [ -n "$(visible '交易结算单确认')" ]
}

# Ends the program and the front and waits for both, so that the next day starts from nothing.
end_day() {
    kill "$app_pid" 2>/dev/null || true
    while kill -0 "$app_pid" 2>/dev/null; do sleep 0.1; done
    front_command quit >/dev/null 2>&1 || true
    wait "$front" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app_pid=""
    app=""
    front=""
    control=""
}

# The login through to the lists' last answer, timed, with the UI thread pinged while the answers arrive.
log_in_to_filled_lists() { # name
    local pinger
    start_front
    start_program
    wait_login
    enter_login
    login_ms="$(now_ms)"
    wait_until 90 settlement_shown || fail "$1: no settlement page after the login"
    settlement_ms="$(now_ms)"
    wait_settlement
    confirm_ms="$(now_ms)"
    confirm_settlement
    trading_ms="$(now_ms)"
    "$sandbox/window_ping" "$trading" 600 100 >"$sandbox/loading_ping" 2>&1 &
    pinger=$!
    # The investor is the last of the queries that the confirmation queues: its answer comes after the others'.
    poll 600 trace_grew '^<OnRspQryInvestor>' || fail "$1: the queries after the confirmation were not all answered"
    filled_ms="$(now_ms)"
    kill -TERM "$pinger" 2>/dev/null || true
    wait "$pinger" 2>/dev/null || true
    loading_ping="$(cat "$sandbox/loading_ping")"
}

# The today's-trades tab at (677, 46) of the window, whose first showing asks the front for the trades again, timed
# to the last call of that answer.
show_trades_tab() { # name
    geometry "$trading"
    click $((X + 677)) $((Y + 46))
    tab_ms="$(now_ms)"
    poll 600 trace_grew '^<ReqQryTrade>' || fail "$1: the today's-trades tab asked for no trades"
    poll 600 trace_grew $'^\tbIsLast \\[1\\]' || fail "$1: the trades asked for by the tab did not all come"
    tab_ms=$(($(now_ms) - tab_ms))
}

# Whether the trace stayed as long as it was over the last seconds given.
trace_quiet() { # seconds
    local before
    before="$(stat -c %s "$sandbox/syslog.txt")"
    sleep "$1"
    [ "$(stat -c %s "$sandbox/syslog.txt")" = "$before" ]
}

# The fills, 3 s apart, at the ask of a book held still, with the UI thread pinged from the first fill until the
# queries that the returns bring are answered and the trace is quiet.
send_fills() { # name
    local pinger
    front_command freeze >/dev/null
    [ "$(front_command 'book cu2702 85990 10 86000 1000')" = ok ] || fail "$1: the front took no book for the fills"
    "$sandbox/window_ping" "$trading" 3600 100 >"$sandbox/fills_ping" 2>&1 &
    pinger=$!
    fills_ms="$(now_ms)"
    (cd "$bin" && "$CTP_WINE_LOADER" ./busy_day_fills.exe "tcp://127.0.0.1:${trade_ports[0]}" 86000 "$fills" 3000) \
        >"$sandbox/fills.out" 2>&1 || fail "$1: the fills did not all come: $(cat "$sandbox/fills.out")"
    poll 3600 trace_quiet 5 || fail "$1: the trace did not settle after the fills"
    fills_ms=$(($(now_ms) - fills_ms - 5000))
    kill -TERM "$pinger" 2>/dev/null || true
    wait "$pinger" 2>/dev/null || true
    fills_ping="$(cat "$sandbox/fills_ping")"
}

# One day's login, lists and tab; prints its figures.
run_day() { # name
    local trace_mb
    rm -f "$sandbox/syslog.txt" "$sandbox/CtpTrade.out"
    # The settings as shipped for each day: the last login's remembered account would be typed after.
    rm -rf "$sandbox/config"
    cp -r "$CTP_SOURCE_DIR/config" "$sandbox/"
    trace_seen=0
    log_in_to_filled_lists "$1"
    sleep 2
    filled_rss="$(rss_mb "$app_pid")"
    shot "$1_trading" "$trading"
    steady_ping="$("$sandbox/window_ping" "$trading" "$settle" 100 2>&1 || true)"
    show_trades_tab "$1"
    sleep 2
    asked_rss="$(rss_mb "$app_pid")"
    shot "$1_trades_tab" "$trading"
    trades_ping="$("$sandbox/window_ping" "$trading" "$settle" 100 2>&1 || true)"
    send_fills "$1"
    filled_after_rss="$(rss_mb "$app_pid")"
    peak_rss="$(rss_mb "$app_pid" VmHWM)"
    shot "$1_after_fills" "$trading"
    trace_mb="$(awk -v b="$(stat -c %s "$sandbox/syslog.txt")" 'BEGIN { printf "%.1f", b / 1048576 }')"
    echo "$1:"
    echo "  login click to the settlement page       $((settlement_ms - login_ms)) ms (with the risk agreement's click)"
    echo "  confirmation to the trading window       $((trading_ms - confirm_ms)) ms"
    echo "  confirmation to the last query's answer  $((filled_ms - confirm_ms)) ms"
    echo "  resident memory at the filled window     $filled_rss MB"
    echo "  pings while the answers arrive           $loading_ping"
    echo "  pings under the refresh, positions tab   $steady_ping"
    echo "  today's-trades tab to its answer's end   $tab_ms ms"
    echo "  pings under the refresh, trades tab      $trades_ping"
    echo "  resident memory after the trades again   $asked_rss MB"
    echo "  $fills fills 3 s apart to a quiet trace      $fills_ms ms"
    echo "  pings from the first fill to the quiet   $fills_ping"
    echo "  resident memory after the fills          $filled_after_rss MB (peak of the day $peak_rss MB)"
    echo "  trace                                    $trace_mb MB"
    end_day
}

run_day empty_day
rm -f "$sandbox/frontsim.state" "$sandbox"/frontsim.state.*
(cd "$bin" && "$CTP_WINE_LOADER" ./frontsim_busy_state.exe "$sandbox/frontsim.state" "$orders" "$trades") ||
    fail "frontsim_busy_state.exe wrote no state"
run_day busy_day
