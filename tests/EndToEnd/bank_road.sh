#!/usr/bin/env bash
# End to end: a bank-to-futures transfer as a user makes it. Logs in to frontsim.exe as login_road.sh does, opens the
# transfer window with the trading window's "银期转账", types the bank password, the fund password and 1000 into the
# bank-to-futures side of 工商银行 (the first signed account of 000001), confirms the question and reads "转账成功"
# (off the screen, with tesseract); then sees the transfer in today's list and, after a balance query, the bank's
# balance less the 1000. Checks that syslog.txt holds the ReqFromBankToFutureByFuture block with both passwords as
# "******" and the front's return without an error, and that neither typed password is in any file the program wrote.
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_bank_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_bank
source "$(dirname "$0")/road.sh"
bank_password=111111
fund_password=123456
amount=1000
# 工商银行's balance of 000001 at the front, before the transfer.
bank_before=500000

if ! command -v tesseract >/dev/null; then
    echo "$road: needs tesseract to read the window; skipped"
    exit 77
fi

# Where the skins put the controls at 100 %: DTradeCTP.xml in the trading window, DBankTransferCTP.xml in the
# transfer window.
transfer_button=(1013 16)
bank_password_edit=(198 151)
fund_password_edit=(165 189)
amount_edit=(187 227)
balance_query=(278 265)
send_button=(198 304)
close_button=(852 20)
# The transfer window's first row of today's list, and its bank balance, as x y width height.
first_row=(347 121 510 24)
balance_edit=(86 252 152 26)

in_window() { # window control; clicks the control in the window
    local -n control="$2"
    geometry "$1"
    click $((X + control[0])) $((Y + control[1]))
}

type_into() { # control text; clicks the edit of the transfer window and types the text
    in_window "$transfer" "$1"
    sleep 0.3
    xdotool type --delay 60 "$2"
}

# The text of a part of a window as tesseract reads it, the spaces dropped.
read_part() { # window x y width height
    import -window "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -negate -resize 400% "$sandbox/part.png"
    tesseract "$sandbox/part.png" - -l chi_sim --psm 7 2>/dev/null | tr -d ' \n'
}

# Sets box to the id of the box with this title once it shows.
wait_box() { # title
    box="$(wait_window "$1" 20)" || fail "no \"$1\" box"
    sleep 0.5
}

start_front
start_program
log_in
# The transfer window starts from the trading account, which the session asks for right after the login.
account_answered() { [ -n "$(trace_lines OnRspQryTradingAccount)" ]; }
wait_until 20 account_answered || fail "no account answer in syslog.txt"
sleep 1
shot trading_window "$trading"

echo "$road: opening the transfer window"
in_window "$trading" transfer_button
transfer="$(wait_window '银期转账' 20)" || fail "no transfer window"
# The signed accounts arrive with the window's first queries.
sleep 2
shot transfer_window "$transfer"

type_into bank_password_edit "$bank_password"
type_into fund_password_edit "$fund_password"
type_into amount_edit "$amount"
sleep 0.3
shot typed "$transfer"
in_window "$transfer" send_button

wait_box '系统提示'
shot question "$box"
question="$(read_box "$box")"
echo "$road: the question reads \"$question\""
grep -qF '1000.00' <<<"$question" || fail "the question does not show 1000.00: $question"
click_ok "$box"

wait_box '提示'
shot reply "$box"
reply="$(read_box "$box")"
echo "$road: the reply reads \"$reply\""
grep -qF '转账成功' <<<"$reply" || fail "the reply is not 转账成功: $reply"
xdotool key Return
wait_window_gone '提示' 10 || fail "the reply box stayed"

# Today's list follows the transfer records that the session asks for after the front's return; the window shows
# them on its next refresh.
returned="$(first_line OnRtnFromBankToFutureByFuture)"
[ -n "$returned" ] || fail "no OnRtnFromBankToFutureByFuture in syslog.txt"
wait_until 20 after_line OnRspQryTransferSerial "$returned" || fail "no transfer records asked for after the return"
sleep 1
row="$(read_part "$transfer" "${first_row[@]}")"
shot today_list "$transfer"
echo "$road: today's first row reads \"$row\""
grep -qF '1000.00' <<<"$row" || fail "today's list does not show the transfer: $row"
grep -qF '转账成功' <<<"$row" || fail "today's row is not 转账成功: $row"

# The reply cleared the passwords; the balance query asks for them again.
type_into bank_password_edit "$bank_password"
type_into fund_password_edit "$fund_password"
asked="$(wc -l <"$sandbox/syslog.txt")"
in_window "$transfer" balance_query
wait_until 20 after_line OnRtnQueryBankBalanceByFuture "$asked" || fail "no bank balance in syslog.txt"
sleep 1
expected="$(awk -v a="$bank_before" -v b="$amount" 'BEGIN { printf "%.2f", a - b }')"
balance="$(read_part "$transfer" "${balance_edit[@]}" | tr -cd '0-9.')"
shot bank_balance "$transfer"
echo "$road: the bank balance reads \"$balance\""
[ "$balance" = "$expected" ] || fail "the bank balance reads \"$balance\", not $expected"

request="$(trace_block ReqFromBankToFutureByFuture)"
[ -n "$request" ] || fail "no ReqFromBankToFutureByFuture block in syslog.txt"
echo "$road: the trace's request:"
echo "$request"
grep -qxF $'\tBankPassWord [******]' <<<"$request" || fail "BankPassWord is not masked: $request"
grep -qxF $'\tPassword [******]' <<<"$request" || fail "Password is not masked: $request"
grep -qxF $'\tTradeCode [202001]' <<<"$request" || fail "the request is not bank to futures: $request"
grep -qxF $'\tBankID [1]' <<<"$request" || fail "the request is not 工商银行's: $request"
grep -qxF $'\tTradeAmount [1000.00000000]' <<<"$request" || fail "the request is not of $amount: $request"
result="$(trace_block OnRtnFromBankToFutureByFuture)"
grep -qxF $'\tErrorID [0]' <<<"$result" || fail "the front's return is not a success: $result"

in_window "$transfer" close_button
wait_window_gone '银期转账' 10 || fail "the transfer window stayed"

# Everything the program wrote: the trace, its standard output, settings, logs, flow files.
written="$(cd "$sandbox" && find . -type f ! -name '*.exe' ! -name '*.dll' ! -name 'frontsim.*' ! -name '*.png' \
    ! -path './data/*' ! -path './resource/*' ! -path './js/*' ! -path './res/*' | sort)"
for secret in "$bank_password" "$fund_password"; do
    leaks="$(cd "$sandbox" && xargs -d '\n' grep -a -l -F "$secret" <<<"$written" || true)"
    [ -z "$leaks" ] || fail "a typed password is in $leaks"
done
echo "$road: neither password is in any of:" $written
echo "$road: passed"
