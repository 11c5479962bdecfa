#!/usr/bin/env bash
# End to end: starts frontsim.exe and CtpTrade.exe in a program directory of its own, logs in as login_road.sh does,
# then types "ht" into the trading window's code box, waits for the suggestion popup under the box, checks that
# Escape takes it away and that typing brings it back, presses Enter
# and checks that the popup's first row, the main copper contract cu2702, was loaded: the quote panel asks for its
# openable volume and the market-data subscription of it is in the trace. Argument: the build's program folder.
# Screenshots go to $CTP_TEST_ARTIFACTS as e2e_search_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_search
source "$(dirname "$0")/road.sh"
# An account without positions, so the subscription of the contract comes from its load alone.
account=000003
password=888888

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

# The InstrumentID lines of the trace's <name> blocks from that line on that name cu2702; false without any.
cu2702_after() { # line name
    tail -n "+$1" "$sandbox/syslog.txt" | tr -d '\r' |
        awk -v first="<$2>" '$0 == first { on = 1 } on && /InstrumentID/ { print; on = 0 }' | grep -F '[cu2702]'
}

popup_shown() { # sets popup to the suggestion popup's id
    popup="$(sized_window 282 242 || true)"
    [ -n "$popup" ]
}
popup_gone() {
    [ -z "$(sized_window 282 242 || true)" ]
}

start_front
start_program
log_in
sleep 1
shot trading_window "$trading"

# The code box at 100 %: below the 32-pixel title bar, after the label "合约" of the order panel, from x 47 to
# 153 and y 42 to 72; the popup starts one pixel left of it at its bottom edge.
geometry "$trading"
frame_x=$X
frame_y=$Y
mark=$(($(wc -l <"$sandbox/syslog.txt") + 1))
echo "$road: typing ht into the code box"
click $((frame_x + 100)) $((frame_y + 57))
sleep 0.3
xdotool type --delay 80 "ht"
wait_until 10 popup_shown || fail "no suggestion popup after typing ht"
geometry "$popup"
echo "$road: the popup at $X,$Y ($WIDTH x $HEIGHT), the frame at $frame_x,$frame_y"
[ "$X" -eq $((frame_x + 46)) ] && [ "$Y" -eq $((frame_y + 72)) ] || fail "the popup is not under the code box"
sleep 0.3
shot popup "$popup"
shot typed

echo "$road: Escape takes the popup away; typing again brings it back"
xdotool key Escape
wait_until 10 popup_gone || fail "the popup is still shown after Escape"
shot escaped "$trading"
xdotool key BackSpace
xdotool type --delay 80 "t"
wait_until 10 popup_shown || fail "no suggestion popup after typing again"
sleep 0.3

echo "$road: Enter picks the first row"
xdotool key Return
wait_until 10 cu2702_after "$mark" OnRspSubMarketData >/dev/null ||
    fail "no subscription of cu2702 after Enter: $(tail -n "+$mark" "$sandbox/syslog.txt" | tr -d '\r' | head -n 40)"
subscribed="$(cu2702_after "$mark" OnRspSubMarketData)"
# Once its first quote is in, the panel takes the contract up and asks how many lots can be opened.
wait_until 10 cu2702_after "$mark" ReqQryMaxOrderVolume >/dev/null || fail "the quote panel did not take cu2702 up"
sleep 0.5
shot loaded "$trading"
popup_gone || fail "the popup is still shown after the pick"
echo "$road: cu2702 was loaded and subscribed:$subscribed"
echo "$road: passed"
