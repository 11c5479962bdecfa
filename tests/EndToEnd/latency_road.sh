#!/usr/bin/env bash
# End to end: the server latency test as a user walks it. frontsim.exe serves two trade fronts and the server list
# names a third one on which nothing listens; in the login dialog a click on the server line opens the test, which
# lists the three fronts with their times and the dead one as unreachable; the dead one cannot be confirmed, the
# second live one is; the login then goes to that front, as the RegisterFront before ReqUserLogin in syslog.txt shows.
# Argument: the build's program folder. Screenshots go to $CTP_TEST_ARTIFACTS as e2e_latency_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
CTP_SOURCE_DIR="${CTP_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
artifacts="${CTP_TEST_ARTIFACTS:-$bin/../artifacts}"

if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
    echo "e2e: needs DISPLAY (scripts/test starts an Xvfb), xdotool and ImageMagick's import; skipped"
    exit 77
fi
source "$CTP_SOURCE_DIR/scripts/wine-env"

mkdir -p "$artifacts"
sandbox="$artifacts/e2e_latency/program"
rm -rf "$sandbox"
mkdir -p "$sandbox"
cp -l "$bin/CtpTrade.exe" "$bin"/*.dll "$sandbox/" 2>/dev/null || cp "$bin/CtpTrade.exe" "$bin"/*.dll "$sandbox/"
for folder in data resource js res; do
    cp -rl "$bin/$folder" "$sandbox/" 2>/dev/null || cp -r "$bin/$folder" "$sandbox/"
done
cp -r "$CTP_SOURCE_DIR/config" "$sandbox/"
rm -f "$artifacts"/e2e_latency_*.png

front=""
app=""
app_pid=""
stop() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$front" ] && kill "$front" 2>/dev/null
    wait 2>/dev/null
    return 0
}
trap stop EXIT

shot() { # name window
    import -window "$2" "$artifacts/e2e_latency_$1.png"
    echo "e2e: screenshot $artifacts/e2e_latency_$1.png"
}
fail() {
    echo "e2e: FAILED: $*"
    import -window root "$artifacts/e2e_latency_failure.png" || true
    exit 1
}
visible() { # the id of the visible window with exactly this title, or nothing
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
}
wait_window() { # title patience(seconds)
    local id
    for _ in $(seq $(($2 * 5))); do
        id="$(visible "$1")"
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.2
    done
    return 1
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
click() { xdotool mousemove --sync "$1" "$2" click 1; }

echo "e2e: starting frontsim.exe with two trade fronts on free ports"
(cd "$sandbox" && exec "$CTP_WINE_LOADER" "$bin/frontsim.exe" --trade-ports 0,0 --md-ports 0,0 --control-port -1 \
    --no-stdin --state "$sandbox/frontsim.state" >frontsim.out 2>&1) &
front=$!
ready=""
for _ in $(seq 100); do
    ready="$(grep -a -m1 '^frontsim ready ' "$sandbox/frontsim.out" 2>/dev/null || true)"
    [ -n "$ready" ] && break
    sleep 0.2
done
[ -n "$ready" ] || fail "frontsim.exe did not get ready: $(cat "$sandbox/frontsim.out")"
IFS=, read -r trade1 trade2 <<<"$(sed -E 's/.* trade=([0-9,]+).*/\1/' <<<"$ready")"
IFS=, read -r md1 md2 <<<"$(sed -E 's/.* md=([0-9,]+).*/\1/' <<<"$ready")"
echo "e2e: $ready"

# Nothing listens on port 1 of the loopback: the third pair is dead.
servers="$sandbox/config/TradeServers.ini"
awk '/^\[/ { skip = ($0 ~ /^\[(Trade|Market)\]/) } !skip' "$CTP_SOURCE_DIR/config/TradeServers.ini" >"$servers"
printf '[Trade]\nCount=3\nName0=本机前置一\nHost0=127.0.0.1\nPort0=%s\nName1=本机前置二\nHost1=127.0.0.1\nPort1=%s\n' \
    "$trade1" "$trade2" >>"$servers"
printf 'Name2=失效前置\nHost2=127.0.0.1\nPort2=1\n\n' >>"$servers"
printf '[Market]\nCount=3\nName0=本机前置一\nHost0=127.0.0.1\nPort0=%s\nName1=本机前置二\nHost1=127.0.0.1\nPort1=%s\n' \
    "$md1" "$md2" >>"$servers"
printf 'Name2=失效前置\nHost2=127.0.0.1\nPort2=1\n' >>"$servers"

echo "e2e: starting CtpTrade.exe"
(cd "$sandbox" && exec "$CTP_WINE_LOADER" ./CtpTrade.exe >CtpTrade.out 2>&1) &
app=$!
logon="$(wait_window 'CTP交易登录' 60)" || fail "no login dialog"
app_pid="$(xdotool getwindowpid "$logon" 2>/dev/null || true)"
sleep 0.5
geometry "$logon"
logon_x=$X
logon_y=$Y
shot 1_login "$logon"

# The server name on its line at y 144..175.
echo "e2e: opening the latency test from the server line"
click $((logon_x + 300)) $((logon_y + 160))
test_window="$(wait_window 'DUIWnd' 20)" || fail "the server line opened no latency test"
for _ in $(seq 50); do
    [ "$(grep -a -c -E '^Requesting 127\.0\.0\.1:' "$sandbox/CtpTrade.out" || true)" -ge 3 ] && break
    sleep 0.2
done
grep -a -q "^Requesting 127.0.0.1:1/tcp - : Connection refused (10061)" "$sandbox/CtpTrade.out" ||
    fail "the dead front was not found refused: $(grep -a '^Requesting' "$sandbox/CtpTrade.out")"
for port in "$trade1" "$trade2"; do
    grep -a -q "^Requesting 127.0.0.1:$port/tcp: Port is open - time=" "$sandbox/CtpTrade.out" ||
        fail "front $port was not measured"
done
# The list is redrawn every 500 ms.
sleep 1.2
shot 2_latency "$test_window"
geometry "$test_window"
# At 100 %: rows of 34 below the title (40), the hint (36) and the header (34); the buttons in the bottom strip.
row() { echo $((Y + 110 + 34 * $1 + 17)); }
confirm() { click $((X + 413)) $((Y + HEIGHT - 32)); }

echo "e2e: the dead front cannot be confirmed"
click $((X + 100)) "$(row 2)"
confirm
sleep 1
[ -n "$(visible DUIWnd)" ] || fail "the latency test ended on the dead front"

echo "e2e: confirming 本机前置二"
click $((X + 100)) "$(row 1)"
sleep 0.3
shot 3_chosen "$test_window"
confirm
for _ in $(seq 50); do
    [ -z "$(visible DUIWnd)" ] && break
    sleep 0.2
done
[ -z "$(visible DUIWnd)" ] || fail "confirming a live front did not end the latency test"
sleep 0.5
shot 4_switched "$logon"

echo "e2e: logging in"
click $((logon_x + 300)) $((logon_y + 200))
xdotool type --delay 40 000001
click $((logon_x + 300)) $((logon_y + 243))
xdotool type --delay 40 123456
click $((logon_x + 328)) $((logon_y + 403))
settlement=""
for _ in $(seq 150); do
    agreement="$(visible '电子交易风险揭示书')"
    if [ -n "$agreement" ]; then
        sleep 0.3
        geometry "$agreement"
        click $((X + WIDTH - 140)) $((Y + HEIGHT - 26))
    fi
    settlement="$(visible '交易结算单确认')"
    [ -n "$settlement" ] && break
    sleep 0.2
done
[ -n "$settlement" ] || fail "no settlement page after the login"
sleep 0.5
shot 5_logged_in "$settlement"

trace="$(tr -d '\r' <"$sandbox/syslog.txt")"
# The front the session last registered before its login.
front_of_login="$(awk '/^<RegisterFront>$/ { on = 1; next } on && /pszFrontAddress/ { front = $0; on = 0 }
    /^<ReqUserLogin>$/ { print front; exit }' <<<"$trace")"
grep -qxF $'\tpszFrontAddress [tcp://127.0.0.1:'"$trade2"']' <<<"$front_of_login" ||
    fail "the login did not go to the confirmed front $trade2: $front_of_login"
echo "e2e: the login went to the confirmed front: ${front_of_login#*pszFrontAddress }"
echo "e2e: passed"
