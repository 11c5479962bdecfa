#!/usr/bin/env bash
# Benchmark, not a test: the CPU that CtpTrade.exe and its wineserver take while the user leaves the trading window
# alone, logged in against frontsim.exe with its quotes moving as they do by default, and the UI thread's context
# switches. Runs on a display and a wineserver of its own (scripts/own-display); the front has another one.
#   tests/Startup/idle_bench.sh [build/bin] [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="$(cd "${1:-$root/build/bin}" && pwd)"
seconds="${2:-30}"
if [ -z "${CTP_OWN_DISPLAY:-}" ]; then
    exec "$root/scripts/own-display" bash "$here/$(basename "$0")" "$bin" "$seconds"
fi

road=idle_bench
source "$root/tests/EndToEnd/road.sh"

ticks() { # pid: user and system clock ticks so far
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

switches() { # pid: the voluntary and involuntary context switches of all its threads so far
    cat /proc/"$1"/task/*/status | awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n }'
}

thread_switches() { # pid: a line "thread-id switches name" for each of its threads
    local task
    for task in /proc/"$1"/task/*; do
        awk -v id="${task##*/}" -v name="$(cat "$task/comm")" \
            '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print id, n, name }' "$task/status"
    done
}

# The wineserver of this prefix: its working folder is the prefix's server folder, named after the prefix's device
# and inode.
wineserver_pid() {
    local folder pid
    folder="$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")"
    for pid in $(pgrep -x "wineserver(64)?"); do
        [[ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" == */"$folder" ]] && echo "$pid" && return
    done
}

# The front on a wineserver of its own, as a broker's front runs on a machine of its own: its sockets' work is not
# the program's, and the program's wineserver alone is measured.
front_prefix="$sandbox/front-prefix"
mkdir "$front_prefix"
cp -a "$WINEPREFIX"/*.reg "$WINEPREFIX"/.update-timestamp "$WINEPREFIX"/.ctp-ready-* "$WINEPREFIX/dosdevices" \
    "$front_prefix/"
cp -al "$WINEPREFIX/drive_c" "$front_prefix/"
trap 'stop; WINEPREFIX="$front_prefix" "$CTP_WINESERVER" -k >/dev/null 2>&1 || true' EXIT
WINEPREFIX="$front_prefix" start_front
start_program
log_in
server="$(wineserver_pid)"
[ -n "$server" ] || fail "no wineserver for $WINEPREFIX"
# The window settles: the first queries' answers, the first paint.
sleep 5
hz="$(getconf CLK_TCK)"
app_before="$(ticks "$app_pid")"
server_before="$(ticks "$server")"
switches_before="$(switches "$app_pid")"
threads_before="$(thread_switches "$app_pid")"
sleep "$seconds"
app_after="$(ticks "$app_pid")"
server_after="$(ticks "$server")"
switches_after="$(switches "$app_pid")"
threads_after="$(thread_switches "$app_pid")"

share() { # ticks: per cent of one core over the measured time
    awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
app_share="$(share $((app_after - app_before)))"
server_share="$(share $((server_after - server_before)))"
echo "idle at the trading window for $seconds s (load: $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  CtpTrade.exe  $app_share % of a core, $(((switches_after - switches_before) / seconds)) context switches/s"
echo "  wineserver    $server_share % of a core"
echo "  together      $(awk -v a="$app_share" -v b="$server_share" 'BEGIN { printf "%.2f", a + b }') % (goal: at most 1)"
echo "  the busiest threads of CtpTrade.exe (context switches/s):"
awk -v s="$seconds" 'NR == FNR { before[$1] = $2; next } { $2 = ($2 - before[$1]) / s; print }' \
    <(echo "$threads_before") <(echo "$threads_after") | sort -k2 -g -r | head -n 5 | sed 's/^/    /'
