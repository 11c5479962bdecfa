#!/usr/bin/env bash
# End to end: the trading window's compact lists, which nothing feeds. Logs in to frontsim.exe as 000003 (who holds
# nothing), drags the window's bottom edge down until the strip of the compact lists of positions, orders and fills
# shows below the panels, then from the order entry places a buy of cu2702 far below the book, which rests, and a buy
# at the ask, which fills; once the session has the front's answers of orders, trades and positions, the lists' rows
# are as they were before the orders, empty. A double-click where the resting order's row would be asks nothing and
# cancels nothing.
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_compact_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_compact
source "$(dirname "$0")/road.sh"
account=000003
password=888888

# Where the skin DTradeCTP.xml puts the controls at 100 %, in the trading window.
code_box=(100 57)
price_edit=(118 95)
volume_edit=(118 133)
buy_button=(54 187)
# The compact lists below the panels, once the window is taller than its 305 pixels: three columns 392 wide from
# x 1, 394 and 787; the first row of each list at y 350 to 374 (the strip starts at 304, its captions and column
# headers take 22 and 24).
orders_list=394
first_row=350
at() { # control; clicks it in the trading window
    local -n control="$1"
    geometry "$trading"
    click $((X + control[0])) $((Y + control[1]))
}

# The pixels of the lists' first rows (all three, 24 high from y 350) in a fresh capture, as a digest.
rows_digest() {
    capture
    convert "$sandbox/window.png" -crop "1180x24+0+$first_row" +repage rgb:- | md5sum | cut -d' ' -f1
}
# How many colours the strip's captions and column headers show: more than its background once they are drawn.
header_colours() {
    capture
    convert "$sandbox/window.png" -crop "1180x46+0+304" +repage -format %k info:
}
more_than() { # count name: the trace holds more than count blocks of the name
    [ "$(trace_lines "$2" | wc -l)" -gt "$1" ]
}
# After an order's return the session asks for positions, orders, trades and funds, one a second: the road waits for
# a <name> block that opens after the last <after> one, so that the session holds what a fed list would show.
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

[ "$(header_colours)" -gt 2 ] || fail "the strip of the compact lists does not show"
empty_rows="$(rows_digest)"

# Far below the book's bid: the front keeps it working.
echo "$road: buying 1 cu2702 at 85000, below the book"
buy 85000 1 resting
wait_until 15 has_block OnRtnOrder $'\tOrderStatus [3]' || fail "the resting order $order_ref did not come back working"
echo "$road: buying 2 cu2702 at the ask"
buy 86010 2 filled
wait_until 15 has_block OnRtnTrade $'\tOrderRef ['"$order_ref"']' || fail "no OnRtnTrade of order $order_ref"
wait_answer OnRspQryOrder OnRtnTrade
wait_answer OnRspQryTrade OnRtnTrade
wait_answer OnRspQryInvestorPosition OnRtnTrade
# A refresh of the window after the answers.
sleep 2
shot after_orders "$trading"
[ "$(rows_digest)" = "$empty_rows" ] || fail "the compact lists changed: something fed them"
echo "$road: the compact lists stay empty after a working order, a fill and a position"

geometry "$trading"
xdotool mousemove --sync $((X + orders_list + 40)) $((Y + first_row + 12)) click --repeat 2 --delay 80 1
sleep 3
[ -z "$(visible '提示')" ] || fail "a double-click on the empty orders list asked something"
[ "$(trace_lines ReqOrderAction | wc -l)" -eq 0 ] || fail "an order action went out"
shot double_click "$trading"
echo "$road: a double-click on the empty orders list asks and cancels nothing"
echo "$road: passed"
