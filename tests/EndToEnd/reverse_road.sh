#!/usr/bin/env bash
# End to end: close and reverse from the positions list ("反手", "反手确认"), one row per outcome, against the front's
# frozen book. Logs in to frontsim.exe as login_road.sh does with the demo account's holdings (cu2702 long 2 of earlier
# days on SHFE, m2705 short 5 on DCE); each row reverses what the row before left:
#   1 m2705 short 5: close and open filled at once; nothing is said.
#   2 m2705 long 5: the exchange refuses the close (reject-orders): told so, nothing opened.
#   3 m2705 long 5: the close trades 2 against a bid of 2 lots and rests; told it is under way; the trader cancels
#     the rest from the working-orders pane: told that 2 of 5 closed and nothing opened.
#   4 m2705 long 3: the market falls while the confirmation is up, so the close rests; told it is under way; the
#     market rises through it: the open sells at the bid of then, not at the price of the request; told it is done.
#   5 m2705 short 3: the close rests, then trades, and the exchange refuses the open: told so with the exchange's
#     reason; flat.
#   6 cu2702 long 2: the close rests, the front drops the session, the book trades the close while the trader is
#     logged out; the open goes out only after the trader has logged in again, at the bid of then; told it is done.
#   7 cu2702 short 2: every return of the front comes 12 s late (delay): told it is under way, never that it failed;
#     told it is done once the open's returns are in.
# Each row checks what the front holds afterwards (one side or flat, never both), what the trader was told (the
# message boxes read with tesseract) and the orders that went out (the trace's ReqOrderInsert blocks).
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_reverse_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_reverse
source "$(dirname "$0")/road.sh"
source "$(dirname "$0")/position_steps.sh"

if ! command -v tesseract >/dev/null; then
    echo "$road: needs tesseract to read the working orders and the messages; skipped"
    exit 77
fi

# Whether the trace has an order return of the instrument with that status (1 traded in part and working, 3 resting,
# 5 cancelled).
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
holds() { # instrument long short; the front's last position answer has these volumes of the instrument
    [ "$(held "$1" 2)" = "$2" ] && [ "$(held "$1" 3)" = "$3" ]
}
holding() { # instrument
    echo "long $(held "$1" 2), short $(held "$1" 3)"
}
one_side() { # instrument; fails the road when the front's last answer holds both sides of it
    [ "$(held "$1" 2)" = 0 ] || [ "$(held "$1" 3)" = 0 ] || fail "the front holds $1 $(holding "$1"): both sides"
}
book() { # instrument bid bid-volume ask ask-volume
    local answer
    answer="$(front_command "book $*")"
    [ "$answer" = ok ] || fail "book $*: $answer"
}
# Whether the program's last quote of the instrument has this bid and ask.
quoted() { # instrument bid ask
    awk -v id=$'\tInstrumentID ['"$1"']' -v bid=$'\tBidPrice1 ['"$2"'.00000000]' \
        -v ask=$'\tAskPrice1 ['"$3"'.00000000]' '{ sub(/\r$/, "") }
        index($0, "<OnRtnDepthMarketData>") { on = 1; named = 0; b = 0; a = 0 }
        on && index($0, id) == 1 { named = 1 } on && $0 == bid { b = 1 } on && $0 == ask { a = 1 }
        $0 == "</OnRtnDepthMarketData>" { on = 0; if (named) last = b && a }
        END { exit !last }' "$sandbox/syslog.txt"
}
# The book set, and its quote in the program: a front's delay holds back its quotes too.
book_quoted() { # instrument bid bid-volume ask ask-volume
    book "$@"
    wait_until 30 quoted "$1" "$2" "$4" || fail "the program did not get the quote of book $*"
}
# Sets told to the text of the next message box ("提示") as tesseract reads it, once the box is answered with OK.
told=""
tell() { # patience (seconds) step name
    local box="" step
    for ((step = 0; step < $1 * 5; step++)); do
        box="$(boxes | head -n1)"
        [ -n "$box" ] && break
        sleep 0.2
    done
    [ -n "$box" ] || return 1
    sleep 0.5
    shot "$2" "$box"
    told="$(read_box "$box")"
    echo "$road: told: $told"
    click_box_ok "$box"
    wait_until 10 gone "$box" || fail "the message \"$told\" stayed"
}
says() { # part...; the last message read holds every part
    local part
    for part in "$@"; do
        grep -qF "$part" <<<"$told" || fail "the message has no \"$part\": $told"
    done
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
# The reverse of the chosen position asked for and confirmed; the command given runs while the confirmation is up.
# Sets sent to the instrument's count of orders before it.
reverse() { # instrument [command while confirming...]
    local instrument="$1" confirmation
    shift
    sent="$(inserts_of "$instrument")"
    at backhand_button
    confirmation="$(wait_window '反手确认' 20)" || fail "no confirmation of the reverse of $instrument"
    sleep 0.5
    shot "confirmation_$instrument" "$confirmation"
    [ $# -eq 0 ] || "$@"
    click_ok "$confirmation"
    wait_window_gone '反手确认' 10 || fail "the reverse's confirmation stayed"
}
# The reverse of the chosen position while the market moves away from the price during the confirmation: its close
# rests at that price, and after a while the trader is told the reverse is under way.
reverse_resting() { # instrument close-direction offset-pattern lots price away-bid away-ask step
    reverse "$1" book_quoted "$1" "$6" 100 "$7" 100
    wait_until 20 has_return "$1" 3 || fail "the close of $1 did not rest"
    order_is "$1" 1 "$2" "$3" "$4" "$5"
    tell 20 "${8}_under_way" || fail "the resting close of $1 was not told"
    says 反手进行中 "全部平仓后将反向开仓$4手"
    sent_count_is "$1" 1
}
# Checks the n-th order of the reverse (1 its close, 2 its open).
order_is() { # instrument n direction offset-pattern lots price
    local order
    order="$(nth_insert "$1" $((sent + $2)))"
    [ -n "$order" ] || fail "the reverse of $1 sent no order $2"
    grep -qxF $'\tDirection ['"$3"']' <<<"$order" || fail "order $2 of the reverse of $1 is not of direction $3"
    grep -qE $'^\tCombOffsetFlag \\['"$4"$'\\]$' <<<"$order" || fail "order $2 of the reverse of $1: offset not $4"
    grep -qxF $'\tVolumeTotalOriginal ['"$5"']' <<<"$order" || fail "order $2 of the reverse of $1 is not of $5 lots"
    grep -qE $'^\tLimitPrice \\['"$6"$'\\.00000000\\]$' <<<"$order" || fail "order $2 of the reverse of $1 not at $6"
}
sent_count_is() { # instrument orders; the reverse sent this many orders
    [ "$(($(inserts_of "$1") - sent))" = "$2" ] || fail "the reverse of $1 sent $(($(inserts_of "$1") - sent)) orders, not $2"
}
opened() { # instrument; the reverse's open has gone out
    [ "$(inserts_of "$1")" -gt "$((sent + 1))" ]
}
# The front's position answer came after its last order return: the program holds the lots as they now are, none
# of them still frozen by a close that has ended.
answered_since_returns() {
    [ "$(trace_lines OnRspQryInvestorPosition | tail -n1)" -gt "$(trace_lines OnRtnOrder | tail -n1)" ]
}
settled() { # instrument long short
    wait_until 30 answered_since_returns || fail "no position answer since the last order return"
    holds "$@" || fail "the front holds $1 $(holding "$1"), not long $2 and short $3"
    one_side "$1"
}
trade_connects() { # how often the program's trader session has connected
    grep -a -c '^ThreadID: ' "$sandbox/CtpTrade.out" || true
}
no_box_for() { # seconds; nothing is told meanwhile
    sleep "$1"
    [ -z "$(boxes)" ] || { tell 1 unexpected && fail "the trader was told: $told"; }
}

start_front
start_program
log_in
[ "$(front_command freeze)" = ok ] || fail "the front did not freeze its quotes"
book_quoted cu2702 86000 100 86010 100
book_quoted m2705 2940 100 2941 100

echo "$road: 1 close and open filled: m2705 short 5"
choose m2705 || fail "no row of the list chose m2705"
reverse m2705
settled m2705 5 0
order_is m2705 1 0 1 5 2941
order_is m2705 2 0 0 5 2941
no_box_for 2
sent_count_is m2705 2
shot 1_reversed "$trading"

echo "$road: 2 the exchange refuses the close: m2705 long 5"
choose m2705 || fail "no row of the list chose m2705"
[ "$(front_command "reject-orders 1")" = ok ] || fail "the front did not take reject-orders"
reverse m2705
tell 20 2_refused || fail "the refused close was not told"
says 反手失败 未开新仓 交易所拒绝报单
order_is m2705 1 1 1 5 2940
sleep 1
sent_count_is m2705 1
settled m2705 5 0

echo "$road: 3 the close trades 2 of 5 and the trader cancels the rest: m2705 long 5"
book_quoted m2705 2940 2 2941 100
choose m2705 || fail "no row of the list chose m2705"
reverse m2705
wait_until 20 has_return m2705 1 || fail "the close of m2705 did not trade in part"
order_is m2705 1 1 1 5 2940
tell 20 3_under_way || fail "the resting close was not told"
says 反手进行中 全部平仓后将反向开仓5手
sent_count_is m2705 1
row=""
for y in "${working_rows[@]}"; do
    grep -q "2705" <<<"$(working_row_text "$y")" && row=$y && break
done
[ -n "$row" ] || fail "no row of the working-orders pane reads m2705"
rest_row=("$working_x" "$row")
at rest_row 2
question="$(wait_window '提示' 20)" || fail "no cancel question"
sleep 0.5
shot 3_cancel_question "$question"
click_ok "$question"
wait_until 10 gone "$question" || fail "the cancel question stayed"
wait_until 20 has_return m2705 5 || fail "the rest of the close was not cancelled"
tell 20 3_part_closed || fail "the part-filled reverse was not told"
says 反手未完成 平仓成交2手 共5手 未开新仓
sent_count_is m2705 1
settled m2705 3 0

echo "$road: 4 the close rests while the market falls, then trades as it rises: m2705 long 3"
book_quoted m2705 2945 100 2946 100
choose m2705 || fail "no row of the list chose m2705"
reverse_resting m2705 1 1 3 2945 2935 2936 4
book m2705 2947 100 2948 100
wait_until 20 opened m2705 || fail "the reverse of m2705 did not open once its close had traded"
# The fill and the quote of the same move leave the front on two connections: the open may have found the quote
# before the move's or that of it, never the request's 2945.
order_is m2705 2 1 0 3 '(2935|2947)'
tell 20 4_done || fail "the reverse told to be under way was not told done"
says 反手完成 反向开仓3手
sent_count_is m2705 2
settled m2705 0 3

echo "$road: 5 the exchange refuses the open: m2705 short 3"
book_quoted m2705 2945 100 2946 100
choose m2705 || fail "no row of the list chose m2705"
reverse_resting m2705 0 1 3 2946 2955 2956 5
[ "$(front_command "reject-orders 1")" = ok ] || fail "the front did not take reject-orders"
book m2705 2940 100 2941 100
tell 20 5_open_refused || fail "the refused open was not told"
says 反手失败 平仓已成交3手 反向开仓委托 拒绝DCE
sent_count_is m2705 2
# As in row 4: the ask before the move or that of it.
order_is m2705 2 0 0 3 '(2956|2941)'
settled m2705 0 0

echo "$road: 6 the front drops the session between close and open: cu2702 long 2"
choose cu2702 || fail "no row of the list chose cu2702"
# Lots of earlier days on SHFE: closed as yesterday's.
reverse_resting cu2702 1 '[14]' 2 86000 85900 85910 6
connects="$(trade_connects)"
[[ "$(front_command 'drop trade')" == ok* ]] || fail "the front did not drop the session"
logon="$(wait_window 'CTP交易登录' 20)" || fail "the login dialog did not come back"
book_quoted cu2702 86020 100 86030 100
shot 6_logged_out "$logon"
sent_count_is cu2702 1
logins="$(trace_lines OnRspUserLogin | wc -l)"
# The front takes the connection before the program's library has done its handshake: a login clicked in between
# finds no front.
reconnected() { [ "$(trade_connects)" -gt "$connects" ]; }
wait_until 30 reconnected || fail "the program did not connect to the front again"
geometry "$logon"
click $((X + 328)) $((Y + 403))
tell 60 6_done || fail "the reverse was not told done after the login"
says 反手完成 反向开仓2手
[ "$(trace_lines OnRspUserLogin | wc -l)" -gt "$logins" ] || fail "the trader was not logged in again"
# At the bid of the moment it went out: the trade front was lost and the market-data front was not.
order_is cu2702 2 1 0 2 86020
[ "$(trace_lines ReqOrderInsert | tail -n1)" -gt "$(trace_lines OnRspUserLogin | tail -n1)" ] ||
    fail "the open went out before the login"
sent_count_is cu2702 2
settled cu2702 0 2
shot 6_reversed "$trading"

# Last: the front's delay holds back its quotes too, for long after it ends.
echo "$road: 7 every return of the front comes 12 s late: cu2702 short 2"
choose cu2702 || fail "no row of the list chose cu2702"
[ "$(front_command "delay 12000")" = ok ] || fail "the front did not take the delay"
reverse cu2702
# Lots of today on SHFE: closed as today's.
order_is cu2702 1 0 3 2 86030
tell 20 7_under_way || fail "the late close was not told to be under way"
says 反手进行中 全部平仓后将反向开仓2手
# The close traded at once at the front: its return comes after 12 s, and nothing is told until the open's.
for _ in $(seq 150); do
    opened cu2702 && break
    [ -z "$(boxes)" ] || { tell 1 7_early && fail "the trader was told before the close's return: $told"; }
    sleep 0.2
done
opened cu2702 || fail "the reverse of cu2702 did not open once its late close return came"
order_is cu2702 2 0 0 2 86030
tell 40 7_done || fail "the late reverse was not told done"
says 反手完成 反向开仓2手
[ "$(front_command "delay 0")" = ok ] || fail "the front did not end the delay"
sent_count_is cu2702 2
settled cu2702 2 0
shot 7_reversed "$trading"
echo "$road: passed"
