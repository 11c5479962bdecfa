#!/usr/bin/env bash
# End to end: the login road as a new user walks it when things go wrong. With the keyboard, Esc while the account
# drop-down is open closes only the drop-down, and Tab and Space from the password edit never end the program. A
# login whose front quits part-way ends with the error line and an idle dialog; once the front is back on its ports,
# the next click logs in up to the trading window. A front that drops the session while trading brings back the
# login dialog with its error line. Argument: the build's program folder. Screenshots go to $CTP_TEST_ARTIFACTS as
# e2e_faults_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_faults
source "$(dirname "$0")/road.sh"

running() {
    [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null && [ -n "$(visible 'CTP交易登录')" ]
}

# The red of the error line (#FE302F) in the status line under the login button (175, 431, 306 x 18).
error_line_shown() {
    import -window "$logon" -crop 306x18+175+431 +repage -depth 8 txt:- 2>/dev/null |
        sed -nE 's/^[0-9]+,[0-9]+: \(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p' |
        awk '$1 > 220 && $2 < 96 && $3 < 96 { red++ } END { exit !(red > 20) }'
}

login_idle() {
    running && error_line_shown
}

# The risk agreement that the first login click meets on this machine.
accept_agreement_if_asked() {
    local agreement
    for _ in $(seq 25); do
        agreement="$(visible '电子交易风险揭示书')"
        if [ -n "$agreement" ]; then
            sleep 0.3
            click_ok "$agreement"
            wait_window_gone '电子交易风险揭示书' 10 || fail "the risk agreement stayed"
            return 0
        fi
        sleep 0.2
    done
}

# A new frontsim.exe on the ports of the one that quit, with its state.
restart_front() {
    (cd "$sandbox" && exec "$CTP_WINE_LOADER" "$bin/frontsim.exe" --trade-ports "${trade_ports[0]}" \
        --md-ports "${md_ports[0]}" --control-port 0 --no-stdin --state "$sandbox/frontsim.state" \
        >frontsim.again.out 2>&1) &
    front=$!
    local ready=""
    for _ in $(seq 100); do
        ready="$(grep -a -m1 '^frontsim ready ' "$sandbox/frontsim.again.out" 2>/dev/null || true)"
        [ -n "$ready" ] && break
        sleep 0.2
    done
    [ -n "$ready" ] || fail "frontsim.exe did not come back: $(cat "$sandbox/frontsim.again.out")"
    control="$(sed -E 's/.* control=([0-9]+).*/\1/' <<<"$ready")"
    echo "$road: back: $ready"
}

trade_connected() {
    grep -q "trade_connections=1" <<<"$(front_command status)"
}

start_front
# The account remembered from an earlier login.
printf '[Logon]\r\nLastLogonMoxHistory=%s\r\nUserNameMoxHistory=%s,\r\nHideUserName=0\r\nSaveUserName=1\r\n' \
    "$account" "$account" >"$sandbox/config/tradeusersetprofile.ini"
start_program
wait_login
geometry "$logon"

# The account box's arrow at (471, 200): the drop-down of the remembered accounts opens over the dialog.
echo "$road: Esc with the drop-down open"
click $((X + 471)) $((Y + 200))
sleep 0.5
xdotool key Escape
sleep 1
running || fail "Esc in the account box ended the program"
shot esc_kept "$logon"

echo "$road: Tab and Space from the password edit"
click $((X + 300)) $((Y + 243))
xdotool type --delay 40 "$password"
# Five times from the password edit ends in the account edit, where a space is never typed.
for _ in 1 2 3 4 5; do
    xdotool key Tab
    sleep 0.2
done
xdotool key space
sleep 1.5
running || fail "Tab and Space ended the program"
shot tab_space "$logon"

echo "$road: the front quits while the login waits for it"
[[ "$(front_command 'delay 3000')" == ok* ]] || fail "the front took no delay"
click $((X + 328)) $((Y + 403))
accept_agreement_if_asked
sleep 0.5
front_command quit >/dev/null
wait "$front" 2>/dev/null || true
wait_until 20 login_idle || fail "the login dialog did not come back idle with its error line"
shot front_quit "$logon"

restart_front
wait_until 30 trade_connected || fail "the program did not connect to the front again"
echo "$road: the next click logs in afresh"
# The agreement's answer moved the geometry on to its window.
geometry "$logon"
click $((X + 328)) $((Y + 403))
wait_settlement
confirm_settlement
shot trading_window "$trading"

echo "$road: the front drops the session while trading"
[[ "$(front_command 'drop trade')" == ok* ]] || fail "the front did not drop"
logon="$(wait_window 'CTP交易登录' 20)" || fail "the login dialog did not come back"
wait_until 20 login_idle || fail "the login dialog came back without its error line"
sleep 0.5
shot trading_lost "$logon"
echo "$road: passed"
