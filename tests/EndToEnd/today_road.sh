#!/usr/bin/env bash
# End to end: the lower half's today's orders, today's trades and funds tabs after an order. Logs in to frontsim.exe
# as login_road.sh does, drags the window's right edge out so that the lists' number columns show, buys 2 cu2702 at
# the ask of a frozen book and confirms; then clicks 当日委托 and reads the order's row off the screen (tesseract):
# "全成" and its volume; clicks 当日成交 and reads the trade's price and volume; clicks 资金, scrolls the panel to its
# end and reads 可用资金, which must be the Available of the last OnRspQryTradingAccount of syslog.txt, grouped by
# three with two decimals.
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_today_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_today
source "$(dirname "$0")/road.sh"

if ! command -v tesseract >/dev/null; then
    echo "$road: needs tesseract to read the lists off the screen; skipped"
    exit 77
fi

# Where the skins put the controls at 100 %, in the trading window: the order entry, the tabs of the lower half
# and, from the lower half's left edge (x 543), the first row of a list (the header is 23 high from y 63).
code_box=(100 57)
price_edit=(118 95)
volume_edit=(118 133)
buy_button=(54 187)
orders_tab=(620 46)
trades_tab=(680 46)
funds_tab=(798 46)
pages_left=543
first_row=87
at() { # control; clicks it in the trading window
    local -n control="$1"
    geometry "$trading"
    xdotool mousemove --sync $((X + control[0])) $((Y + control[1])) click 1
}
# A strip of the last capture as tesseract reads it: x and width from the pages' left, y and height in the window,
# the characters allowed.
read_strip() { # x width y height language allowed
    read_line "$sandbox/window.png" $((pages_left + $1)) "$3" "$2" "$4" "$5" "$6"
}
# One cell of a list's first row, by the column's left edge and width (the widths of the column tables at 100 %).
cell() { # x width language allowed
    read_strip "$1" "$2" "$first_row" 22 "$3" "$4"
}
order_status() { capture && cell 365 70 chi_sim 未成交全部分撤单废; }
order_volume() { cell 600 65 eng 0123456789; }
trade_price() { capture && cell 505 80 eng 0123456789.; }
trade_volume() { cell 585 65 eng 0123456789; }
shows() { # text function...: the function's text is the text; seen keeps the text for the checks below
    local want="$1"
    shift
    seen="$("$@")"
    [ "$seen" = "$want" ]
}

ask=86010
volume=2

start_front
start_program
log_in
sleep 1

# The right edge dragged out, as a user makes the window wider.
geometry "$trading"
width_before=$WIDTH
edge_x=$((X + WIDTH - 2))
edge_y=$((Y + HEIGHT / 2))
xdotool mousemove --sync "$edge_x" "$edge_y"
sleep 0.3
xdotool mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((edge_x + step * 50)) "$edge_y"
    sleep 0.15
done
xdotool mouseup 1
wider() {
    geometry "$trading"
    [ "$WIDTH" -ge $((width_before + 300)) ]
}
wait_until 10 wider || fail "the window did not grow: $WIDTH x $HEIGHT"
sleep 1
shot wider "$trading"

[ "$(front_command freeze)" = ok ] || fail "the front did not freeze its quotes"
answer="$(front_command "book cu2702 86000 10 $ask 10")"
[ "$answer" = ok ] || fail "book: $answer"
at code_box
xdotool type --delay 60 cu2702
wait_until 10 has_block ReqQryMaxOrderVolume $'\tInstrumentID [cu2702]' || fail "the panel did not take cu2702"
sleep 1
at price_edit
xdotool key --delay 40 ctrl+a BackSpace
xdotool type --delay 60 "$ask"
at volume_edit
xdotool key --delay 40 End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 "$volume"
sleep 0.5
shot order_entered "$trading"
at buy_button
confirmation="$(wait_window '下单确认' 20)" || fail "no order confirmation"
click_ok "$confirmation"
wait_window_gone '下单确认' 10 || fail "the order confirmation stayed"
traded() {
    local insert
    insert="$(trace_block ReqOrderInsert $'\tInstrumentID [cu2702]')"
    [ -n "$insert" ] && has_block OnRtnTrade $'\tOrderRef ['"$(field_of "$insert" OrderRef)"']'
}
wait_until 20 traded || fail "no fill of the cu2702 order in syslog.txt"
echo "$road: the order of $volume cu2702 at $ask was filled"

at orders_tab
poll 20 shows 全成 order_status || true
shot orders "$trading"
status="$seen"
[ "$status" = 全成 ] || fail "the first row of 当日委托 reads \"$status\", not 全成"
shown_volume="$(order_volume)"
[ "$shown_volume" = "$volume" ] || fail "the order's volume reads \"$shown_volume\", not $volume"
echo "$road: 当日委托 shows the order as $status of $shown_volume lots"

at trades_tab
poll 20 shows "$ask" trade_price || true
shot trades "$trading"
price="$seen"
[ "$price" = "$ask" ] || fail "the first row of 当日成交 reads the price \"$price\", not $ask"
shown_volume="$(trade_volume)"
[ "$shown_volume" = "$volume" ] || fail "the trade's volume reads \"$shown_volume\", not $volume"
echo "$road: 当日成交 shows the trade at $price for $shown_volume lots"

# The funds of the last account answer after the fill, as the panel must show them: grouped by three, two decimals.
grouped() { # amount
    local text integer
    text="$(awk -v amount="$1" 'BEGIN { printf "%.2f", amount + 0 }')"
    integer="$(sed -E ':a; s/^(-?[0-9]+)([0-9]{3})/\1,\2/; ta' <<<"${text%.*}")"
    echo "$integer.${text#*.}"
}
first_trade="$(first_line OnRtnTrade)"
wait_until 20 after_line OnRspQryTradingAccount "$first_trade" || fail "no account answer after the fill in syslog.txt"
at funds_tab
sleep 1
# The page is lower than its content: the wheel scrolls it to its end, where 可用资金 is the first of the last row.
geometry "$trading"
xdotool mousemove --sync $((X + pages_left + 300)) $((Y + 120))
for _ in $(seq 12); do
    xdotool click 5
    sleep 0.05
done
sleep 0.5
# 可用资金 is the last row's first cell: at the panel's end its value ends 16 + 275 pixels from the pages' left.
funds_value() { capture && read_strip 120 175 "$funds_row" 22 eng 0123456789.,; }
funds_caption() { read_strip 10 110 "$funds_row" 22 chi_sim 可用资金交易日保证金; }
funds_row=156
# Whether the panel reads the amount: the same characters, a point or a comma where the text has one of them.
reads_as() { # expected read
    [ "${#1}" -eq "${#2}" ] || return 1
    local i a b
    for ((i = 0; i < ${#1}; i++)); do
        a="${1:i:1}"
        b="${2:i:1}"
        if [[ "$a" == [.,] ]]; then
            [[ "$b" == [.,] ]] || return 1
        else
            [ "$a" = "$b" ] || return 1
        fi
    done
}
funds_shown() {
    available="$(grouped "$(field_of "$(trace_block OnRspQryTradingAccount '' last)" Available)")"
    value="$(funds_value)"
    reads_as "$available" "$value"
}
available=""
value=""
poll 20 funds_shown || true
shot funds "$trading"
caption="$(funds_caption)"
[ "$caption" = 可用资金 ] || fail "the row read is \"$caption\", not 可用资金"
reads_as "$available" "$value" || fail "可用资金 reads \"$value\", not the front's available $available"
echo "$road: 资金 shows 可用资金 $value, the front's available $available"
echo "$road: passed"
