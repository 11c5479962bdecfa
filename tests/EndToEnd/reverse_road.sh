#!/usr/bin/env bash
# End to end: a close and reverse whose close trades only in part. Logs in to frontsim.exe as login_road.sh does with
# the demo account's cu2702 long 2, freezes the front's book with one lot bid at 86000, chooses cu2702, presses 反手
# and confirms "反手确认": the close sells 2 lots at 86000, one trades and the other works; nothing opens while it
# does. The trader cancels the rest from the working-orders pane: the reverse opens a sell of the one lot that traded,
# and the message says "反手未全部完成：平仓成交1手（共2手），反向开仓1手". Once the book takes the open, the front
# holds cu2702 long 1 and short 1 and no order works.
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_reverse_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_reverse
source "$(dirname "$0")/road.sh"
source "$(dirname "$0")/position_steps.sh"

if ! command -v tesseract >/dev/null; then
    echo "$road: needs tesseract to read the message; skipped"
    exit 77
fi

part_traded() { has_block OnRtnOrder $'\tOrderStatus [1]'; }
cancelled() { has_block OnRtnOrder $'\tOrderStatus [5]'; }
gone() { # window id; no longer shown
    ! visible '提示' | grep -qxF "$1"
}
# A box titled 提示 other than the one given, once it shows.
other_box() { # window id
    local id
    id="$(visible '提示')"
    [ -n "$id" ] && [ "$id" != "$1" ] && echo "$id"
}
holds() { # long short; the front's last position answer has cu2702 long and short of these volumes
    [ "$(held cu2702 2)" = "$1" ] && [ "$(held cu2702 3)" = "$2" ]
}

start_front
start_program
log_in
[ "$(front_command freeze)" = ok ] || fail "the front did not freeze its quotes"
answer="$(front_command "book cu2702 86000 1 86010 100")"
[ "$answer" = ok ] || fail "book: $answer"
sleep 2
choose cu2702 || fail "no row of the list chose cu2702"
shot chosen "$trading"

echo "$road: reversing cu2702 long 2 against a bid of one lot"
before="$(inserts_of cu2702)"
at backhand_button
confirmation="$(wait_window '反手确认' 20)" || fail "no confirmation of the reverse"
sleep 0.5
shot confirmation "$confirmation"
click_ok "$confirmation"
wait_window_gone '反手确认' 10 || fail "the reverse's confirmation stayed"
wait_until 20 part_traded || fail "the close did not trade in part"
close="$(nth_insert cu2702 $((before + 1)))"
echo "$close"
grep -qxF $'\tDirection [1]' <<<"$close" || fail "the reverse's close is not a sell"
grep -qE $'^\tCombOffsetFlag \\[[134]\\]$' <<<"$close" || fail "the reverse's first order does not close"
grep -qxF $'\tVolumeTotalOriginal [2]' <<<"$close" || fail "the reverse's close is not of 2 lots"
grep -qxF $'\tLimitPrice [86000.00000000]' <<<"$close" || fail "the reverse's close is not at the bid of 86000"
wait_until 20 holds 1 0 || fail "the front holds cu2702 long $(held cu2702 2), short $(held cu2702 3), not long 1"
# The service looks at the close five times a second: a reverse that opened on the part would have by now.
sleep 1
[ "$(inserts_of cu2702)" = $((before + 1)) ] || fail "the reverse opened while its close was still working"
shot part_traded "$trading"
echo "$road: one lot of the close traded, the other works, nothing opened"

echo "$road: cancelling the rest of the close from the working-orders pane"
at working_row 2
question="$(wait_window '提示' 20)" || fail "no cancel question"
sleep 0.5
shot cancel_question "$question"
click_ok "$question"
wait_until 10 gone "$question" || fail "the cancel question stayed"
wait_until 20 cancelled || fail "the rest of the close was not cancelled"
box=""
for _ in $(seq 100); do
    box="$(other_box "$question")" && break
    sleep 0.2
done
[ -n "$box" ] || fail "the part-filled reverse was not told"
sleep 0.5
shot reverse_told "$box"
told="$(read_box "$box")"
echo "$road: the message reads: $told"
for part in '反手未全部完成' '平仓成交1手' '共2手' '反向开仓1手'; do
    grep -qF "$part" <<<"$told" || fail "the message has no \"$part\": $told"
done
click_box_ok "$box"
wait_until 10 gone "$box" || fail "the message stayed"

[ "$(inserts_of cu2702)" = $((before + 2)) ] || fail "the reverse sent $(($(inserts_of cu2702) - before)) orders, not a close and one open"
open="$(nth_insert cu2702 $((before + 2)))"
echo "$open"
grep -qxF $'\tDirection [1]' <<<"$open" || fail "the reverse's open is not a sell"
grep -qxF $'\tCombOffsetFlag [0]' <<<"$open" || fail "the reverse's second order does not open"
grep -qxF $'\tVolumeTotalOriginal [1]' <<<"$open" || fail "the reverse's open is not of the 1 lot that closed"
answer="$(front_command "book cu2702 86000 100 86010 100")"
[ "$answer" = ok ] || fail "book: $answer"
wait_until 20 holds 1 1 || fail "the front holds cu2702 long $(held cu2702 2), short $(held cu2702 3), not 1 and 1"
sleep 1
[ "$(inserts_of cu2702)" = $((before + 2)) ] || fail "the reverse sent more orders after its open"
shot reversed "$trading"
echo "$road: the front holds cu2702 long 1 and short 1: the open was of the lot that closed, nothing more"
echo "$road: passed"
