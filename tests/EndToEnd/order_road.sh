#!/usr/bin/env bash
# End to end: an order as a user sends it. Logs in to frontsim.exe as login_road.sh does, types cu2702 into the
# trading window's code box, gives the front's book a known top, sets the volume, clicks 买多 and confirms
# "下单确认"; then checks that the trace holds the order at the book's ask with that volume, followed by its
# OnRtnOrder and OnRtnTrade, and that the account header shows the available funds of the front's next account
# answer (read off the screen with tesseract); then 501 lots, which go out as typed and which the front refuses in a
# box, and an order the exchange refuses (the front's reject-orders), shown on screen as "委托失败"; then signs out
# through the exit confirmation and checks that the program ends with 0.
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_order_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_order
source "$(dirname "$0")/road.sh"

# Where the skin DTradeCTP.xml puts the controls at 100 %, in the trading window (the frame's whole client area).
code_box=(100 57)
volume_edit=(118 133)
buy_button=(54 187)
sign_out=(1078 16)
at() { # control; clicks it in the trading window
    local -n control="$1"
    geometry "$trading"
    click $((X + control[0])) $((Y + control[1]))
}

# The order's figures: a still book, so that the counterparty price is the ask set here.
ask=86010
volume=2

start_front
start_program
log_in
sleep 1
shot trading_window "$trading"

[ "$(front_command freeze)" = ok ] || fail "the front did not freeze its quotes"
at code_box
xdotool type --delay 60 cu2702
answer="$(front_command "book cu2702 86000 10 $ask 10")"
[ "$answer" = ok ] || fail "book: $answer"
# The panel takes the contract on its next refresh with a quote: it resets the volume then and asks the front for the
# openable volume.
for _ in $(seq 50); do
    [ -n "$(trace_block ReqQryMaxOrderVolume $'\tInstrumentID [cu2702]')" ] && break
    sleep 0.2
done
[ -n "$(trace_block ReqQryMaxOrderVolume $'\tInstrumentID [cu2702]')" ] || fail "the panel did not take cu2702"
at volume_edit
xdotool key --delay 40 End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 "$volume"
sleep 0.5
shot order_entered "$trading"

echo "$road: buying $volume cu2702 at the counterparty price"
at buy_button
confirmation="$(wait_window '下单确认' 20)" || fail "no order confirmation"
sleep 0.5
shot order_confirmation "$confirmation"
click_ok "$confirmation"
wait_window_gone '下单确认' 10 || fail "the order confirmation stayed"

insert=""
trade=""
for _ in $(seq 75); do
    insert="$(trace_block ReqOrderInsert $'\tInstrumentID [cu2702]')"
    if [ -n "$insert" ]; then
        order_ref="$(field_of "$insert" OrderRef)"
        trade="$(trace_block OnRtnTrade $'\tOrderRef ['"$order_ref"']')"
        [ -n "$trade" ] && break
    fi
    sleep 0.2
done
[ -n "$insert" ] || fail "no ReqOrderInsert of cu2702 in syslog.txt"
echo "$road: the trace's order:"
echo "$insert"
grep -qxF $'\tLimitPrice ['"$ask"'.00000000]' <<<"$insert" || fail "the order is not at the ask $ask"
grep -qxF $'\tVolumeTotalOriginal ['"$volume"']' <<<"$insert" || fail "the order's volume is not $volume"
grep -qxF $'\tDirection [0]' <<<"$insert" || fail "the order is not a buy"
grep -qxF $'\tCombOffsetFlag [0]' <<<"$insert" || fail "the order does not open"
[ -n "$(trace_block OnRtnOrder $'\tOrderRef ['"$order_ref"']')" ] || fail "no OnRtnOrder of order $order_ref"
[ -n "$trade" ] || fail "no OnRtnTrade of order $order_ref"
grep -qxF $'\tVolume ['"$volume"']' <<<"$trade" || fail "the trade is not of $volume lots: $trade"
grep -qxF $'\tPrice ['"$ask"'.00000000]' <<<"$trade" || fail "the trade is not at $ask: $trade"
# The order's returns come after the order itself, its fill after its first return.
[ "$(first_line ReqOrderInsert)" -lt "$(first_line OnRtnOrder)" ] || fail "OnRtnOrder before the order"
[ "$(first_line OnRtnOrder)" -lt "$(first_line OnRtnTrade)" ] || fail "OnRtnTrade before OnRtnOrder"
echo "$road: ReqOrderInsert at $ask for $volume lots, then OnRtnOrder and OnRtnTrade of order $order_ref"

# The header shows the front's account as its latest answer after the fill says: read off the screen.
grouped() { # amount; "%.2f" of the double, with the thousands grouped as the header shows them
    local text integer
    text="$(awk -v amount="$1" 'BEGIN { printf "%.2f", amount + 0 }')"
    integer="$(sed -E ':a; s/^(-?[0-9]+)([0-9]{3})/\1,\2/; ta' <<<"${text%.*}")"
    echo "$integer.${text#*.}"
}
header_text() {
    import -window "$trading" -crop 460x22+250+5 +repage -colorspace Gray -negate -resize 400% \
        "$sandbox/header.png"
    tesseract "$sandbox/header.png" - -l chi_sim --psm 7 2>/dev/null | tr -d ' '
}
# The amounts of a text as bare digits, one a word: the reading of commas and points is the least sure part.
amount_digits() {
    sed -E 's/[^0-9.,]+/ /g; s/[.,]//g' <<<"$1"
}
available=""
header=""
for _ in $(seq 40); do
    if after_line OnRspQryTradingAccount "$(first_line OnRtnTrade)"; then
        available="$(grouped "$(field_of "$(trace_block OnRspQryTradingAccount '' last)" Available)")"
        header="$(header_text)"
        grep -qw "$(amount_digits "$available")" <<<"$(amount_digits "$header")" && break
    fi
    sleep 0.5
done
[ -n "$available" ] || fail "no account answer after the fill in syslog.txt"
shot traded "$trading"
grep -qw "$(amount_digits "$available")" <<<"$(amount_digits "$header")" || fail "the header reads \"$header\", not the front's available $available"
echo "$road: the header shows the front's available funds after the fill, $available"

# The window sends the lots typed: 501 lots, beyond cu's largest limit order of 500, reach the confirmation and go
# out, and the front's refusal comes back in a box.
inserts="$(trace_lines ReqOrderInsert | wc -l)"
at volume_edit
xdotool key --delay 40 End BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 501
at buy_button
confirmation="$(wait_window '下单确认' 20)" || fail "501 lots did not reach the confirmation"
click_ok "$confirmation"
wait_window_gone '下单确认' 10 || fail "the order confirmation of 501 lots stayed"
box="$(wait_window '提示' 20)" || fail "no box with the front's refusal of 501 lots"
sleep 0.5
shot volume_refused "$box"
click_box_ok "$box"
wait_window_gone '提示' 10 || fail "the refusal stayed"
[ "$(trace_lines ReqOrderInsert | wc -l)" = $((inserts + 1)) ] || fail "the order of 501 lots is not in the trace"
grep -qxF $'\tVolumeTotalOriginal [501]' <<<"$(trace_block ReqOrderInsert '' last)" ||
    fail "the order did not go out with 501 lots: $(trace_block ReqOrderInsert '' last)"
grep -qxF $'\tErrorID [15]' <<<"$(trace_block OnRspOrderInsert '' last)" ||
    fail "the front did not refuse the fields: $(trace_block OnRspOrderInsert '' last)"
echo "$road: 501 lots went out as typed and the front's refusal was shown"

# An order the exchange refuses is told on screen, without a box to answer.
[ "$(front_command "reject-orders 1")" = ok ] || fail "the front did not take reject-orders"
at volume_edit
xdotool key --delay 40 End BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 1
at buy_button
confirmation="$(wait_window '下单确认' 20)" || fail "no order confirmation of the order to be refused"
click_ok "$confirmation"
wait_window_gone '下单确认' 10 || fail "the order confirmation stayed"
notice="$(wait_window '委托失败' 20)" || fail "no notice of the refused order on screen"
sleep 0.5
shot order_refused "$notice"
shot order_refused_screen
refused="$(trace_block OnRtnOrder $'\tOrderStatus [5]' last)"
grep -qxF $'\tOrderSubmitStatus [4]' <<<"$refused" || fail "no refused order's return in the trace: $refused"
echo "$road: the exchange's refusal is shown as 委托失败 with its reason"

echo "$road: signing out"
at sign_out
question="$(wait_window '退出交易' 20)" || fail "no exit confirmation"
sleep 0.5
shot exit_confirmation "$question"
click_ok "$question"
exit_code=""
for _ in $(seq 100); do
    if ! kill -0 "$app" 2>/dev/null; then
        exit_code=0
        wait "$app" || exit_code=$?
        break
    fi
    sleep 0.2
done
[ -n "$exit_code" ] || fail "the program still runs after the exit confirmation"
app=""
app_pid=""
[ "$exit_code" -eq 0 ] || fail "the program ended with $exit_code"
[ -n "$(trace_block ReqUserLogout)" ] || fail "no ReqUserLogout in syslog.txt"
echo "$road: logged out, the program ended with 0"
echo "$road: passed"
