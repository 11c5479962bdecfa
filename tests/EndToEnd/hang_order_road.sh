#!/usr/bin/env bash
# End to end: a resting order cancelled from the working-orders list of the trading window's lower half. Logs in to
# frontsim.exe as login_road.sh does, freezes the front's quotes, types cu2702 and a buy price under the book's ask,
# clicks 买多 and confirms; reads the order's row off the working-orders pane (tesseract), double-clicks it, confirms
# the cancel question and checks that syslog.txt holds a ReqOrderAction with the order's own FrontID, SessionID and
# OrderRef (from its OnRtnOrder), followed by its "已撤单" return, and that the pane says "您当前暂无挂单" again.
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_hang_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_hang
source "$(dirname "$0")/road.sh"

# Where the skin puts the controls at 100 %, in the trading window.
code_box=(100 57)
price_edit=(118 95)
volume_edit=(118 133)
buy_button=(54 187)
first_row=(700 240)
at() { # control [button count]; clicks it in the trading window
    local -n control="$1"
    geometry "$trading"
    xdotool mousemove --sync $((X + control[0])) $((Y + control[1])) click --repeat "${2:-1}" --delay 80 1
}
pane_text() { # the working-orders pane as tesseract reads it
    import -window "$trading" -crop 636x110+544+200 +repage -colorspace Gray -negate -resize 300% "$sandbox/pane.png"
    tesseract "$sandbox/pane.png" - -l chi_sim --psm 6 2>/dev/null | tr -d ' '
}

start_front
start_program
log_in
sleep 1
[ "$(front_command freeze)" = ok ] || fail "the front did not freeze its quotes"
answer="$(front_command "book cu2702 86000 10 86010 10")"
[ "$answer" = ok ] || fail "book: $answer"
at code_box
xdotool type --delay 60 cu2702
wait_until 10 has_block ReqQryMaxOrderVolume $'\tInstrumentID [cu2702]' ||
    fail "the panel did not take cu2702"
sleep 1
at price_edit
xdotool key --delay 40 ctrl+a BackSpace
xdotool type --delay 60 85000
at volume_edit
xdotool key --delay 40 End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 1
sleep 0.5
shot order_entered "$trading"
at buy_button
confirmation="$(wait_window '下单确认' 20)" || fail "no order confirmation"
click_ok "$confirmation"
wait_window_gone '下单确认' 10 || fail "the order confirmation stayed"

resting=""
for _ in $(seq 75); do
    resting="$(trace_block OnRtnOrder $'\tOrderStatus [3]')"
    [ -n "$resting" ] && break
    sleep 0.2
done
[ -n "$resting" ] || fail "no resting OnRtnOrder in syslog.txt"
front_id="$(field_of "$resting" FrontID)"
session_id="$(field_of "$resting" SessionID)"
order_ref="$(field_of "$resting" OrderRef)"
echo "$road: order $front_id/$session_id/$order_ref rests"
row=""
for _ in $(seq 20); do
    row="$(pane_text)"
    grep -q "2702" <<<"$row" && break
    sleep 0.5
done
shot row_shown "$trading"
grep -q "2702" <<<"$row" || fail "the working-orders pane shows no row of cu2702: $row"

echo "$road: double-clicking the order's row"
at first_row 2
question="$(wait_window '提示' 20)" || fail "no cancel question"
sleep 0.5
shot cancel_question "$question"
click_ok "$question"
wait_window_gone '提示' 10 || fail "the cancel question stayed"

action=""
for _ in $(seq 50); do
    action="$(trace_block ReqOrderAction $'\tOrderRef ['"$order_ref"']')"
    [ -n "$action" ] && break
    sleep 0.2
done
[ -n "$action" ] || fail "no ReqOrderAction of order $order_ref in syslog.txt"
echo "$road: the trace's cancel:"
echo "$action"
grep -qxF $'\tFrontID ['"$front_id"']' <<<"$action" || fail "the cancel does not name FrontID $front_id"
grep -qxF $'\tSessionID ['"$session_id"']' <<<"$action" || fail "the cancel does not name SessionID $session_id"
wait_until 10 has_block OnRtnOrder $'\tOrderStatus [5]' || fail "no cancelled return"
empty=""
for _ in $(seq 20); do
    empty="$(pane_text)"
    grep -q "暂无挂单" <<<"$empty" && break
    sleep 0.5
done
shot cancelled "$trading"
grep -q "暂无挂单" <<<"$empty" || fail "the pane does not say 您当前暂无挂单: $empty"
echo "$road: cancelled at the front, the pane says 您当前暂无挂单 again"
echo "$road: passed"
