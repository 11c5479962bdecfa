#!/usr/bin/env bash
# End to end: starts frontsim.exe and CtpTrade.exe in a program directory of its own, logs in as login_road.sh does,
# then types "ht" into the trading window's code box, waits for the suggestion popup under the box, presses Enter
# and checks that the popup's first row, the main copper contract cu2702, was loaded: the quote panel asks for its
# openable volume and the market-data subscription of it is in the trace. Argument: the build's program folder. Screenshots go to
# $CTP_TEST_ARTIFACTS as e2e_search_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
CTP_SOURCE_DIR="${CTP_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
artifacts="${CTP_TEST_ARTIFACTS:-$bin/../artifacts}"
# An account without positions, so the subscription of the contract comes from its load alone.
account=000003
password=888888

if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
    echo "e2e: needs DISPLAY (scripts/test starts an Xvfb), xdotool and ImageMagick's import; skipped"
    exit 77
fi
source "$CTP_SOURCE_DIR/scripts/wine-env"

mkdir -p "$artifacts"
sandbox="$artifacts/e2e_search/program"
rm -rf "$sandbox"
mkdir -p "$sandbox"
cp -l "$bin/CtpTrade.exe" "$bin"/*.dll "$sandbox/" 2>/dev/null || cp "$bin/CtpTrade.exe" "$bin"/*.dll "$sandbox/"
for folder in data resource js res; do
    cp -rl "$bin/$folder" "$sandbox/" 2>/dev/null || cp -r "$bin/$folder" "$sandbox/"
done
cp -r "$CTP_SOURCE_DIR/config" "$sandbox/"
rm -f "$artifacts"/e2e_search_*.png

front=""
control=""
app=""
app_pid=""
stop() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$control" ] && front_command quit >/dev/null 2>&1
    [ -n "$front" ] && kill "$front" 2>/dev/null
    wait 2>/dev/null
    return 0
}
trap stop EXIT

shot() { # name [window id]; the whole screen without a window
    local file="$artifacts/e2e_search_$1.png"
    if [ -n "${2:-}" ]; then import -window "$2" "$file"; else import -window root "$file"; fi
    echo "e2e: screenshot $file"
}

fail() {
    echo "e2e: FAILED: $*"
    shot failure || true
    exit 1
}

wait_window() { # title patience: the id of the visible window with exactly this title
    local title="$1" patience="$2" id
    for _ in $(seq $((patience * 5))); do
        id="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1 || true)"
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.2
    done
    return 1
}

geometry() { # sets X Y WIDTH HEIGHT of a window
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

click() { # x y
    xdotool mousemove --sync "$1" "$2" click 1
}

front_command() { # one line of the front's control protocol
    local answer
    exec 3<>"/dev/tcp/127.0.0.1/$control"
    printf '%s\n' "$1" >&3
    IFS= read -r -t 5 answer <&3 || true
    exec 3<&- 3>&-
    printf '%s\n' "${answer%$'\r'}"
}

# The program's visible window of this size, other than the frame: the suggestion popup has no title.
sized_window() { # width height
    local id
    for id in $(xdotool search --onlyvisible --pid "$app_pid" '' 2>/dev/null || true); do
        geometry "$id"
        if [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

trace_after() { # line: the trace from that line on
    tail -n "+$1" "$sandbox/syslog.txt" | tr -d '\r'
}

echo "e2e: starting frontsim.exe on free ports"
(cd "$sandbox" && exec "$CTP_WINE_LOADER" "$bin/frontsim.exe" --trade-ports 0 --md-ports 0 --control-port 0 \
    --no-stdin --state "$sandbox/frontsim.state" >frontsim.out 2>&1) &
front=$!
ready=""
for _ in $(seq 100); do
    ready="$(grep -a -m1 '^frontsim ready ' "$sandbox/frontsim.out" 2>/dev/null || true)"
    [ -n "$ready" ] && break
    sleep 0.2
done
[ -n "$ready" ] || fail "frontsim.exe did not get ready: $(cat "$sandbox/frontsim.out")"
trade_port="$(sed -E 's/.* trade=([0-9]+).*/\1/' <<<"$ready")"
md_port="$(sed -E 's/.* md=([0-9]+).*/\1/' <<<"$ready")"
control="$(sed -E 's/.* control=([0-9]+).*/\1/' <<<"$ready")"
servers="$sandbox/config/TradeServers.ini"
awk '/^\[/ { skip = ($0 ~ /^\[(Trade|Market)\]/) } !skip' "$CTP_SOURCE_DIR/config/TradeServers.ini" >"$servers"
for pair in "Trade $trade_port" "Market $md_port"; do
    printf '[%s]\nCount=1\nName0=本机模拟\nHost0=127.0.0.1\nPort0=%s\n\n' $pair >>"$servers"
done

echo "e2e: starting CtpTrade.exe and logging in"
(cd "$sandbox" && exec "$CTP_WINE_LOADER" ./CtpTrade.exe >CtpTrade.out 2>&1) &
app=$!
logon="$(wait_window 'CTP交易登录' 60)" || fail "no login dialog"
app_pid="$(xdotool getwindowpid "$logon" 2>/dev/null || true)"
sleep 0.5
geometry "$logon"
click $((X + 300)) $((Y + 200))
xdotool type --delay 40 "$account"
click $((X + 300)) $((Y + 243))
xdotool type --delay 40 "$password"
click $((X + 328)) $((Y + 403))
settlement=""
for _ in $(seq 100); do
    agreement="$(xdotool search --onlyvisible --name '^电子交易风险揭示书$' 2>/dev/null | head -n1 || true)"
    if [ -n "$agreement" ]; then
        sleep 0.3
        geometry "$agreement"
        click $((X + WIDTH - 140)) $((Y + HEIGHT - 26))
        break
    fi
    settlement="$(xdotool search --onlyvisible --name '^交易结算单确认$' 2>/dev/null | head -n1 || true)"
    [ -n "$settlement" ] && break
    sleep 0.2
done
if [ -z "$settlement" ]; then
    settlement="$(wait_window '交易结算单确认' 30)" || fail "no settlement page after the login"
fi
sleep 1
geometry "$settlement"
click $((X + WIDTH - 52)) $((Y + HEIGHT - 30))
trading=""
for _ in $(seq 150); do
    frame="$(xdotool search --onlyvisible --name '^CTP交易$' 2>/dev/null | head -n1 || true)"
    if [ -n "$frame" ] && [ -z "$(xdotool search --onlyvisible --name '^CTP交易登录$' 2>/dev/null || true)" ]; then
        geometry "$frame"
        if [ "$X" -lt 10000 ] && [ "$Y" -lt 10000 ]; then
            trading="$frame"
            break
        fi
    fi
    sleep 0.2
done
[ -n "$trading" ] || fail "the trading window did not come"
sleep 1
shot 1_trading_window "$trading"

# The code box at 100 %: below the 32-pixel title bar, after the label "合约" of the order panel, from x 47 to
# 153 and y 42 to 72; the popup starts one pixel left of it at its bottom edge.
geometry "$trading"
frame_x=$X
frame_y=$Y
mark=$(($(wc -l <"$sandbox/syslog.txt") + 1))
echo "e2e: typing ht into the code box"
click $((frame_x + 100)) $((frame_y + 57))
sleep 0.3
xdotool type --delay 80 "ht"
popup=""
for _ in $(seq 50); do
    popup="$(sized_window 282 242 || true)"
    [ -n "$popup" ] && break
    sleep 0.2
done
[ -n "$popup" ] || fail "no suggestion popup after typing ht"
geometry "$popup"
echo "e2e: the popup at $X,$Y ($WIDTH x $HEIGHT), the frame at $frame_x,$frame_y"
[ "$X" -eq $((frame_x + 46)) ] && [ "$Y" -eq $((frame_y + 72)) ] || fail "the popup is not under the code box"
sleep 0.3
shot 2_popup "$popup"
shot 3_typed

echo "e2e: Enter picks the first row"
xdotool key Return
subscribed=""
for _ in $(seq 50); do
    subscribed="$(trace_after "$mark" | awk '$0 == "<OnRspSubMarketData>" { on = 1 } on && /InstrumentID/ { print; on = 0 }' |
        grep -F '[cu2702]' || true)"
    [ -n "$subscribed" ] && break
    sleep 0.2
done
[ -n "$subscribed" ] || fail "no subscription of cu2702 after Enter: $(trace_after "$mark" | head -n 40)"
# Once its first quote is in, the panel takes the contract up and asks how many lots can be opened.
asked=""
for _ in $(seq 50); do
    asked="$(trace_after "$mark" | awk '$0 == "<ReqQryMaxOrderVolume>" { on = 1 } on && /InstrumentID/ { print; on = 0 }' |
        grep -F '[cu2702]' || true)"
    [ -n "$asked" ] && break
    sleep 0.2
done
[ -n "$asked" ] || fail "the quote panel did not take cu2702 up"
sleep 0.5
shot 4_loaded "$trading"
[ -z "$(sized_window 282 242 || true)" ] || fail "the popup is still shown after the pick"
echo "e2e: cu2702 was loaded and subscribed:$subscribed"
echo "e2e: passed"
