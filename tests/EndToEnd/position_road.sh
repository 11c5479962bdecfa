#!/usr/bin/env bash
# End to end: closing and reversing from the positions list. Logs in to frontsim.exe as login_road.sh does with the
# demo account's holdings (cu2702 long 2 on SHFE, m2705 short 5 on DCE), chooses m2705 in the positions list,
# presses 平仓 and confirms "下单确认": the trace holds the buy that closes all 5 lots, and the list no longer shows
# m2705. Then a reverse of cu2702 whose close the exchange refuses (the front's reject-orders): the refusal is told,
# only the close went out and the front still holds cu2702 long 2 alone. Then chooses cu2702, presses 反手 and confirms
# "反手确认": the trace holds the sell that closes the 2 lots
# and then the sell that opens 2, and the front's next position answer has cu2702 short, as the list then shows.
# Last, from the close popup under 平仓: half of the 2 lots (one buy of 1), a third of the 1 lot left (the message
# "平仓手数不能为0！" and no order) and all of it, after which the front holds nothing and the list shows its
# placeholder.
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_position_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_position
source "$(dirname "$0")/road.sh"
source "$(dirname "$0")/position_steps.sh"

# The instruments and directions of the last complete position answer of the front, one "code:direction" a line.
front_positions() {
    awk '{ sub(/\r$/, "") }
        $0 == "<OnRspQryInvestorPosition>" { on = 1; id = ""; dir = ""; vol = "" }
        on && /^\tInstrumentID \[/ { id = $0; sub(/.*\[/, "", id); sub(/\].*/, "", id) }
        on && /^\tPosiDirection \[/ { dir = $0; sub(/.*\[/, "", dir); sub(/\].*/, "", dir) }
        on && /^\tPosition \[/ { vol = $0; sub(/.*\[/, "", vol); sub(/\].*/, "", vol) }
        on && /^\tbIsLast \[1\]/ { last = 1 }
        $0 == "</OnRspQryInvestorPosition>" {
            on = 0
            if (id != "" && vol + 0 > 0) answer = answer id ":" dir "\n"
            if (last) { final = answer; answer = ""; last = 0 }
        }
        END { printf "%s", final }' "$sandbox/syslog.txt" | sort -u
}
list_text() {
    geometry "$trading"
    import -window "$trading" -crop 630x120+545+85 +repage -colorspace Gray -resize 300% "$sandbox/list.png"
    tesseract "$sandbox/list.png" - --psm 6 2>/dev/null | tr -d ' '
}

start_front
start_program
log_in
# A still book with room for every close and open of the road, so that each counterparty price trades at once: the
# walk would otherwise move the book off the price between the confirmation and the front.
[ "$(front_command freeze)" = ok ] || fail "the front did not freeze its quotes"
for top in "m2705 2940 100 2941 100" "cu2702 86000 100 86010 100"; do
    answer="$(front_command "book $top")"
    [ "$answer" = ok ] || fail "book $top: $answer"
done
sleep 2
shot trading_window "$trading"

echo "$road: closing m2705 from the list"
choose m2705 || fail "no row of the list chose m2705"
shot m2705_chosen "$trading"
at close_button
confirmation="$(wait_window '下单确认' 20)" || fail "no order confirmation of the close"
sleep 0.5
shot close_confirmation "$confirmation"
click_ok "$confirmation"
wait_window_gone '下单确认' 10 || fail "the order confirmation stayed"
for _ in $(seq 50); do
    [ "$(inserts_of m2705)" -ge 1 ] && break
    sleep 0.2
done
insert="$(nth_insert m2705 1)"
[ -n "$insert" ] || fail "no ReqOrderInsert of m2705 in syslog.txt"
echo "$insert"
grep -qxF $'\tDirection [0]' <<<"$insert" || fail "the close of the short is not a buy"
grep -qxF $'\tCombOffsetFlag [1]' <<<"$insert" || fail "the order does not close"
grep -qxF $'\tVolumeTotalOriginal [5]' <<<"$insert" || fail "the order does not close all 5 lots"
listed=""
for _ in $(seq 50); do
    if ! grep -q "m2705" <<<"$(front_positions)"; then
        listed="$(list_text)"
        grep -qi "m2705" <<<"$listed" || break
    fi
    sleep 0.3
done
shot m2705_closed "$trading"
grep -q "m2705" <<<"$(front_positions)" && fail "the front still holds m2705"
grep -qi "m2705" <<<"$listed" && fail "the list still shows m2705: $listed"
grep -qi "cu2702" <<<"$listed" || fail "the list does not show cu2702: $listed"
echo "$road: m2705 closed with one buy of 5 lots, gone from the front and from the list"

echo "$road: a reverse of cu2702 whose close the exchange refuses opens nothing"
choose cu2702 || fail "no row of the list chose cu2702"
[ "$(front_command "reject-orders 1")" = ok ] || fail "the front did not take reject-orders"
before="$(inserts_of cu2702)"
at backhand_button
confirmation="$(wait_window '反手确认' 20)" || fail "no confirmation of the reverse to be refused"
click_ok "$confirmation"
wait_window_gone '反手确认' 10 || fail "the reverse's confirmation stayed"
box="$(wait_window '提示' 30)" || fail "the reverse's refused close was not told"
sleep 0.5
shot reverse_refused_screen
click_box_ok "$box"
wait_window_gone '提示' 10 || fail "the reverse's refusal stayed"
sleep 1
[ "$(inserts_of cu2702)" = $((before + 1)) ] || fail "the refused reverse sent $(($(inserts_of cu2702) - before)) orders, not its close alone"
[ "$(held cu2702 2)" = 2 ] && [ "$(held cu2702 3)" = 0 ] || fail "the front holds cu2702 long $(held cu2702 2), short $(held cu2702 3)"
echo "$road: the refused close was told, nothing opened, the front holds cu2702 long 2 alone"

echo "$road: reversing cu2702"
before="$(inserts_of cu2702)"
at backhand_button
confirmation="$(wait_window '反手确认' 20)" || fail "no confirmation of the reverse"
sleep 0.5
shot backhand_confirmation "$confirmation"
click_ok "$confirmation"
wait_window_gone '反手确认' 10 || fail "the reverse's confirmation stayed"
for _ in $(seq 50); do
    [ "$(inserts_of cu2702)" -ge $((before + 2)) ] && break
    sleep 0.2
done
close="$(nth_insert cu2702 $((before + 1)))"
open="$(nth_insert cu2702 $((before + 2)))"
[ -n "$open" ] || fail "the reverse did not send two orders of cu2702"
echo "$close"
echo "$open"
grep -qxF $'\tDirection [1]' <<<"$close" || fail "the reverse's close is not a sell"
grep -qE $'^\tCombOffsetFlag \\[[134]\\]$' <<<"$close" || fail "the reverse's first order does not close"
grep -qxF $'\tVolumeTotalOriginal [2]' <<<"$close" || fail "the reverse's close is not of 2 lots"
grep -qxF $'\tDirection [1]' <<<"$open" || fail "the reverse's open is not a sell"
grep -qxF $'\tCombOffsetFlag [0]' <<<"$open" || fail "the reverse's second order does not open"
grep -qxF $'\tVolumeTotalOriginal [2]' <<<"$open" || fail "the reverse's open is not of 2 lots"
for _ in $(seq 50); do
    [ "$(front_positions)" = "cu2702:3" ] && break
    sleep 0.3
done
sleep 1.5
shot reversed "$trading"
[ "$(front_positions)" = "cu2702:3" ] || fail "the front's positions are not cu2702 short: $(front_positions)"
listed="$(list_text)"
grep -qi "cu2702" <<<"$listed" || fail "the list does not show cu2702: $listed"
grep -q "空" <<<"$listed" || echo "$road: (the reading of the list has no 空; see the screenshot) $listed"
echo "$road: cu2702 reversed: a sell that closes and a sell that opens, the front holds cu2702 short"

# The close popup under 平仓: a third, a half, all of the chosen position.
popup_entry() { # index 0 .. 2
    geometry "$trading"
    xdotool mousemove $((X + close_button[0] - 6)) $((Y + close_button[1]))
    sleep 0.3
    xdotool mousemove $((X + close_button[0])) $((Y + close_button[1]))
    local popup
    popup="$(wait_window '平仓' 10)" || fail "no close popup under 平仓"
    geometry "$popup"
    click $((X + 40)) $((Y + 16 + 28 * $1))
}
close_part() { # entry expected_lots remaining
    local before
    before="$(inserts_of cu2702)"
    at first_row
    sleep 1
    popup_entry "$1"
    confirmation="$(wait_window '下单确认' 20)" || fail "no order confirmation of the close"
    click_ok "$confirmation"
    wait_window_gone '下单确认' 10 || fail "the order confirmation stayed"
    for _ in $(seq 50); do
        [ "$(inserts_of cu2702)" -gt "$before" ] && [ "$(held cu2702 3)" = "$3" ] && break
        sleep 0.3
    done
    local insert
    insert="$(nth_insert cu2702 $((before + 1)))"
    grep -qxF $'\tDirection [0]' <<<"$insert" || fail "the close of the short is not a buy"
    grep -qxF $'\tVolumeTotalOriginal ['"$2"']' <<<"$insert" || fail "the close is not of $2 lots: $insert"
    [ "$(held cu2702 3)" = "$3" ] || fail "the front holds $(held cu2702 3) lots of cu2702 short, not $3"
}

echo "$road: closing half of the 2 lots of cu2702 from the close popup"
close_part 1 1 1
sleep 1.5
shot half_closed "$trading"
listed="$(list_text)"
grep -qi "cu2702" <<<"$listed" || fail "the list does not show cu2702 after the half: $listed"
echo "$road: a third of the 1 lot left: no order"
before="$(inserts_of cu2702)"
at first_row
sleep 1
popup_entry 0
box="$(wait_window '提示' 10)" || fail "no message for a third of 1 lot"
shot third_refused "$box"
click_box_ok "$box"
wait_window_gone '提示' 10 || fail "the message stayed"
[ "$(inserts_of cu2702)" = "$before" ] || fail "a third of 1 lot sent an order"
echo "$road: closing all of cu2702 from the close popup"
close_part 2 1 0
sleep 1.5
shot all_closed "$trading"
listed="$(list_text)"
grep -qi "cu2702" <<<"$listed" && fail "the list still shows cu2702: $listed"
echo "$road: the half, the refused third and the rest closed; the front and the list hold no position"
echo "$road: passed"
