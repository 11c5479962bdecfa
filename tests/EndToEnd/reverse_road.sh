#!/usr/bin/env bash
# End to end: closes and reverses whose closes trade only in part. Logs in to frontsim.exe as login_road.sh does with
# the demo account's holdings (cu2702 long 2, m2705 short 5), freezes the front's book with one lot bid for cu2702 at
# 86000 and two offered for m2705 at 2941, and reverses both from the positions list ("反手", "反手确认"): cu2702's
# close sells 2 and trades 1, m2705's buys 5 and trades 2; nothing opens while the rests work. The trader cancels the
# rest of cu2702's close from the working-orders pane: that reverse opens a sell of the one lot that traded and says
# "反手未全部完成：平仓成交1手（共2手），反向开仓1手". Then the book takes the rest of m2705's close: that reverse, which
# waited while the message was up, opens a buy of all 5 lots. Last, the front holds cu2702 long 1 and short 1 and
# m2705 long 5, and no order works.
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_reverse_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_reverse
source "$(dirname "$0")/road.sh"
source "$(dirname "$0")/position_steps.sh"

if ! command -v tesseract >/dev/null; then
    echo "$road: needs tesseract to read the working orders and the message; skipped"
    exit 77
fi

# Whether the trace has an order return of the instrument with that status (1 traded in part and working, 5
# cancelled).
has_return() { # instrument status
    awk -v id=$'\tInstrumentID ['"$1"']' -v status=$'\tOrderStatus ['"$2"']' '{ sub(/\r$/, "") }
        $0 == "<OnRtnOrder>" { on = 1; named = 0; in_status = 0 }
        on && $0 == id { named = 1 } on && $0 == status { in_status = 1 }
        $0 == "</OnRtnOrder>" { on = 0; n += named && in_status } END { exit n == 0 }' "$sandbox/syslog.txt"
}
boxes() { # the visible windows titled 提示, one id a line
    xdotool search --onlyvisible --name '^提示$' 2>/dev/null || true
}
gone() { # window id; no longer shown
    ! boxes | grep -qxF "$1"
}
# A box titled 提示 other than the one given, once it shows.
other_box() { # window id
    boxes | grep -vxF -m1 -e "$1" -e ''
}
holds() { # instrument long short; the front's last position answer has these volumes of the instrument
    [ "$(held "$1" 2)" = "$2" ] && [ "$(held "$1" 3)" = "$3" ]
}
holding() { # instrument
    echo "long $(held "$1" 2), short $(held "$1" 3)"
}
# The working-orders pane's first rows: the heights of their middles in the trading window, and where to click them.
working_rows=(240 262)
working_x=700
# The working-orders pane's row at that height of the trading window, as tesseract reads it.
working_row_text() { # y
    import -window "$trading" -crop "636x22+544+$(($1 - 11))" +repage -colorspace Gray -negate -resize 300% \
        "$sandbox/row.png"
    tesseract "$sandbox/row.png" - --psm 7 2>/dev/null | tr -d ' '
}
# Reverses the chosen position and waits for its close to trade in part; checks the close.
reverse() { # instrument direction lots price
    local close_at
    close_at="$(inserts_of "$1")"
    at backhand_button
    confirmation="$(wait_window '反手确认' 20)" || fail "no confirmation of the reverse of $1"
    sleep 0.5
    shot "confirmation_$1" "$confirmation"
    click_ok "$confirmation"
    wait_window_gone '反手确认' 10 || fail "the reverse's confirmation stayed"
    wait_until 20 has_return "$1" 1 || fail "the close of $1 did not trade in part"
    local close
    close="$(nth_insert "$1" $((close_at + 1)))"
    echo "$close"
    grep -qxF $'\tDirection ['"$2"']' <<<"$close" || fail "the reverse's close of $1 is not of direction $2"
    grep -qE $'^\tCombOffsetFlag \\[[134]\\]$' <<<"$close" || fail "the reverse's first order of $1 does not close"
    grep -qxF $'\tVolumeTotalOriginal ['"$3"']' <<<"$close" || fail "the reverse's close of $1 is not of $3 lots"
    grep -qxF $'\tLimitPrice ['"$4"'.00000000]' <<<"$close" || fail "the reverse's close of $1 is not at $4"
}

start_front
start_program
log_in
[ "$(front_command freeze)" = ok ] || fail "the front did not freeze its quotes"
for top in "cu2702 86000 1 86010 100" "m2705 2940 100 2941 2"; do
    answer="$(front_command "book $top")"
    [ "$answer" = ok ] || fail "book $top: $answer"
done
sleep 2

echo "$road: reversing cu2702 long 2 against a bid of one lot"
choose cu2702 || fail "no row of the list chose cu2702"
reverse cu2702 1 2 86000
wait_until 20 holds cu2702 1 0 || fail "the front holds cu2702 $(holding cu2702), not long 1"
echo "$road: reversing m2705 short 5 against an offer of two lots"
choose m2705 || fail "no row of the list chose m2705"
reverse m2705 0 5 2941
wait_until 20 holds m2705 0 3 || fail "the front holds m2705 $(holding m2705), not short 3"
# The service looks at the closes five times a second: a reverse that opened on a part would have by now.
sleep 1
[ "$(inserts_of cu2702)" = 1 ] && [ "$(inserts_of m2705)" = 1 ] ||
    fail "a reverse opened while its close was still working"
shot part_traded "$trading"
echo "$road: a part of each close traded, the rests work, nothing opened"

echo "$road: cancelling the rest of cu2702's close from the working-orders pane"
row=""
for y in "${working_rows[@]}"; do
    text="$(working_row_text $y)"
    grep -q "2702" <<<"$text" && row=$y && break
done
[ -n "$row" ] || fail "no row of the working-orders pane reads cu2702"
cu_row=("$working_x" "$row")
at cu_row 2
question="$(wait_window '提示' 20)" || fail "no cancel question"
sleep 0.5
shot cancel_question "$question"
click_ok "$question"
wait_until 10 gone "$question" || fail "the cancel question stayed"
wait_until 20 has_return cu2702 5 || fail "the rest of the close was not cancelled"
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
[ "$(inserts_of cu2702)" = 2 ] || fail "the reverse of cu2702 sent $(inserts_of cu2702) orders, not a close and one open"
open="$(nth_insert cu2702 2)"
echo "$open"
grep -qxF $'\tDirection [1]' <<<"$open" || fail "the reverse's open of cu2702 is not a sell"
grep -qxF $'\tCombOffsetFlag [0]' <<<"$open" || fail "the reverse's second order of cu2702 does not open"
grep -qxF $'\tVolumeTotalOriginal [1]' <<<"$open" || fail "the reverse's open is not of the 1 lot that closed"
[ "$(inserts_of m2705)" = 1 ] || fail "the reverse of m2705 opened while its close was still working"

echo "$road: the book takes the rest of m2705's close and cu2702's open"
for top in "cu2702 86000 100 86010 100" "m2705 2940 100 2941 100"; do
    answer="$(front_command "book $top")"
    [ "$answer" = ok ] || fail "book $top: $answer"
done
opened_m2705() { [ "$(inserts_of m2705)" -ge 2 ]; }
wait_until 10 opened_m2705 || fail "the reverse of m2705 did not open once its close had traded whole"
open="$(nth_insert m2705 2)"
echo "$open"
grep -qxF $'\tDirection [0]' <<<"$open" || fail "the reverse's open of m2705 is not a buy"
grep -qxF $'\tCombOffsetFlag [0]' <<<"$open" || fail "the reverse's second order of m2705 does not open"
grep -qxF $'\tVolumeTotalOriginal [5]' <<<"$open" || fail "the reverse's open of m2705 is not of 5 lots"
settled() { holds cu2702 1 1 && holds m2705 5 0; }
wait_until 20 settled ||
    fail "the front holds cu2702 $(holding cu2702) and m2705 $(holding m2705), not 1 and 1, and long 5"
sleep 1
[ "$(inserts_of cu2702)" = 2 ] && [ "$(inserts_of m2705)" = 2 ] || fail "the reverses sent more orders"
[ -z "$(other_box "")" ] || fail "the reverse of m2705, done whole, put up a message"
shot reversed "$trading"
echo "$road: the front holds cu2702 long 1 and short 1 and m2705 long 5: each open was of the lots that closed"
echo "$road: passed"
