#!/usr/bin/env bash
# End to end: the trading window's compact lists as a user walks them. Logs in to frontsim.exe as 000003 (who holds
# nothing), drags the window's bottom edge down until the compact lists of positions, orders and fills show below
# the panels, then from the order entry places a buy of cu2702 far below the book, which rests, and checks that the
# orders list shows it; then buys at the ask, which fills, and checks that the fills and positions lists show the
# fill and the position (the rows read off the screen with tesseract). Then double-clicks the resting order's row,
# answers the question with OK and checks that syslog.txt holds the ReqOrderAction of that order, named by its own
# FrontID, SessionID and OrderRef, and that the front cancelled it.
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_compact_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_compact
source "$(dirname "$0")/road.sh"
account=000003
password=888888

if ! command -v tesseract >/dev/null; then
    echo "$road: needs tesseract to read the lists off the screen; skipped"
    exit 77
fi

# Where the skin DTradeCTP.xml puts the controls at 100 %, in the trading window.
code_box=(100 57)
price_edit=(118 95)
volume_edit=(118 133)
buy_button=(54 187)
# The compact lists below the panels, once the window is taller than its 305 pixels: three columns 392 wide from
# x 1, 394 and 787; the first row of each list at y 350 to 374 (the strip starts at 304, its captions and column
# headers take 22 and 24).
positions_list=1
orders_list=394
fills_list=787
first_row=350
at() { # control; clicks it in the trading window
    local -n control="$1"
    geometry "$trading"
    click $((X + control[0])) $((Y + control[1]))
}

# One cell of a list's first row in the last capture as tesseract reads it: the cell at x from the list's left with
# its width, read as one line of the characters allowed.
cell_text() { # list x width language allowed
    read_line "$sandbox/window.png" $(($1 + $2)) "$first_row" "$3" 24 "$4" "$5"
}
code_of() { cell_text "$1" "$2" 80 eng abcdefghijklmnopqrstuvwxyz0123456789; }
time_of() { cell_text "$1" 0 80 eng 0123456789:; }
order_state() { cell_text "$orders_list" 240 60 chi_sim 未成交全部分撤单废; }
# The first rows as the lists show them, for the log.
orders_row() { capture && echo "$(time_of "$orders_list") $(code_of "$orders_list" 160) $(order_state)"; }
fills_row() { capture && echo "$(time_of "$fills_list") $(code_of "$fills_list" 160)"; }
positions_row() {
    capture && echo "$(code_of "$positions_list" 80) $(cell_text "$positions_list" 160 60 chi_sim 多空)" \
        "$(cell_text "$positions_list" 220 60 eng 0123456789)"
}
# Whether one cell of a fresh capture reads as the text: cheaper to wait on than a whole row. A whole row is polled
# again until it is right: on a busy machine the rest of a row may not be painted yet when its first cell shows, and
# one reading of a small cell may go wrong.
cell_shows() { # text function...
    local want="$1"
    shift
    capture && [ "$("$@")" = "$want" ]
}
shows() { # text function...: the function's text is the text
    local want="$1"
    shift
    [ "$("$@")" = "$want" ]
}
more_than() { # count name: the trace holds more than count blocks of the name
    [ "$(trace_lines "$2" | wc -l)" -gt "$1" ]
}
# The lists show what the session's queries answer: after an order's return it asks for positions, orders, trades and
# funds, one a second. Reading the screen before the answer only costs tesseract runs, so the road first waits for a
# <name> block that opens after the last <after> one.
wait_answer() { # name after
    wait_until 30 after_line "$1" "$(trace_lines "$2" | tail -n1)" || fail "no $1 in syslog.txt after the last $2"
}

# Replaces the text of an edit of the order entry.
retype() { # control text
    at "$1"
    xdotool key --delay 40 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    xdotool type --delay 60 "$2"
}

# Buys at the price for the volume through the order confirmation; sets order_ref to the order's OrderRef.
buy() { # price volume name
    retype price_edit "$1"
    retype volume_edit "$2"
    sleep 0.5
    shot "$3_entered" "$trading"
    local inserts
    inserts="$(trace_lines ReqOrderInsert | wc -l)"
    at buy_button
    confirmation="$(wait_window '下单确认' 20)" || fail "no order confirmation for the $3 order"
    sleep 0.5
    shot "$3_confirmation" "$confirmation"
    click_ok "$confirmation"
    wait_window_gone '下单确认' 10 || fail "the order confirmation stayed"
    wait_until 15 more_than "$inserts" ReqOrderInsert || fail "no ReqOrderInsert of the $3 order"
    local insert
    insert="$(trace_block ReqOrderInsert '' last)"
    grep -qxF $'\tLimitPrice ['"$1"'.00000000]' <<<"$insert" || fail "the $3 order is not at $1: $insert"
    order_ref="$(field_of "$insert" OrderRef)"
}

start_front
start_program
log_in
sleep 1
shot trading_window "$trading"

# The window's bottom edge dragged down, as a user makes it taller.
geometry "$trading"
edge_x=$((X + WIDTH / 2))
edge_y=$((Y + HEIGHT - 2))
xdotool mousemove --sync "$edge_x" "$edge_y"
sleep 0.3
xdotool mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6; do
    xdotool mousemove --sync "$edge_x" $((edge_y + step * 40))
    sleep 0.15
done
xdotool mouseup 1
taller() {
    geometry "$trading"
    [ "$HEIGHT" -ge 500 ]
}
wait_until 10 taller || fail "the window did not grow: $WIDTH x $HEIGHT"
sleep 1
shot compact_lists "$trading"

[ "$(front_command freeze)" = ok ] || fail "the front did not freeze its quotes"
at code_box
xdotool type --delay 60 cu2702
answer="$(front_command "book cu2702 86000 10 86010 10")"
[ "$answer" = ok ] || fail "book: $answer"
wait_until 10 has_block ReqQryMaxOrderVolume $'\tInstrumentID [cu2702]' || fail "the panel did not take cu2702"

# Far below the book's bid: the front keeps it working.
echo "$road: buying 1 cu2702 at 85000, below the book"
buy 85000 1 resting
resting_ref="$order_ref"
wait_until 15 has_block OnRtnOrder $'\tOrderStatus [3]' || fail "the resting order $resting_ref did not come back working"
working="$(trace_block OnRtnOrder $'\tOrderStatus [3]')"
[ "$(field_of "$working" OrderRef)" = "$resting_ref" ] || fail "the working order is not $resting_ref: $working"
front_id="$(field_of "$working" FrontID)"
session_id="$(field_of "$working" SessionID)"
insert_time="$(field_of "$working" InsertTime)"
wait_answer OnRspQryOrder OnRtnOrder
poll 120 cell_shows 未成交 order_state &&
    poll 30 cell_shows "$insert_time cu2702 未成交" orders_row ||
    fail "the orders list does not show the working order of $insert_time: \"$(orders_row)\""
shot working_order "$trading"
echo "$road: the orders list shows the working order $resting_ref: $insert_time cu2702 未成交"

echo "$road: buying 2 cu2702 at the ask"
buy 86010 2 filled
filled_ref="$order_ref"
wait_until 15 has_block OnRtnTrade $'\tOrderRef ['"$filled_ref"']' || fail "no OnRtnTrade of order $filled_ref"
trade_time="$(field_of "$(trace_block OnRtnTrade $'\tOrderRef ['"$filled_ref"']')" TradeTime)"
wait_answer OnRspQryTrade OnRtnTrade
poll 120 cell_shows cu2702 code_of "$fills_list" 160 &&
    poll 30 cell_shows "$trade_time cu2702" fills_row || fail "the fills list does not show the fill: \"$(fills_row)\""
poll 120 cell_shows cu2702 code_of "$positions_list" 80 &&
    poll 30 cell_shows "cu2702 多 2" positions_row ||
    fail "the positions list does not show the position: \"$(positions_row)\""
shot filled "$trading"
echo "$road: the fills list shows $trade_time cu2702; the positions list shows cu2702 多 2"

# The resting order is the first row of the orders list: the double-click asks to cancel it.
shows "$insert_time cu2702 未成交" orders_row || fail "the first order row is not the resting order: \"$(orders_row)\""
geometry "$trading"
xdotool mousemove --sync $((X + orders_list + 40)) $((Y + first_row + 12)) click --repeat 2 --delay 80 1
question="$(wait_window '提示' 20)" || fail "no question after the double-click"
sleep 0.5
shot cancel_question "$question"
actions="$(trace_lines ReqOrderAction | wc -l)"
[ "$actions" -eq 0 ] || fail "an order action went out before the answer"
click_ok "$question"
wait_until 15 has_block ReqOrderAction || fail "no ReqOrderAction in syslog.txt"
action="$(trace_block ReqOrderAction)"
echo "$road: the trace's order action:"
echo "$action"
[ "$(field_of "$action" OrderRef)" = "$resting_ref" ] || fail "the action does not name order $resting_ref"
[ "$(field_of "$action" FrontID)" = "$front_id" ] || fail "the action's FrontID is not $front_id"
[ "$(field_of "$action" SessionID)" = "$session_id" ] || fail "the action's SessionID is not $session_id"
[ "$(trace_lines ReqOrderAction | wc -l)" -eq 1 ] || fail "more than one order action went out"
cancelled() {
    local block
    block="$(trace_block OnRtnOrder $'\tOrderStatus [5]' last)"
    [ -n "$block" ] && [ "$(field_of "$block" OrderRef)" = "$resting_ref" ]
}
wait_until 15 cancelled || fail "the front did not cancel order $resting_ref"
wait_answer OnRspQryOrder OnRtnOrder
poll 120 cell_shows 撤单 order_state &&
    shows "$insert_time cu2702 撤单" orders_row || fail "the orders list does not show the cancel: \"$(orders_row)\""
shot cancelled "$trading"
echo "$road: order $resting_ref (FrontID $front_id, SessionID $session_id) cancelled from the orders list"
echo "$road: passed"
