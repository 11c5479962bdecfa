#!/usr/bin/env bash
# End to end: the server latency test as a user walks it. frontsim.exe serves two trade fronts and the server list
# names a third one on which nothing listens; in the login dialog a click on the server line opens the test, which
# lists the three fronts with their times and the dead one as unreachable; the dead one cannot be confirmed, the
# second live one is; the login then goes to that front, as the RegisterFront before ReqUserLogin in syslog.txt shows.
# Argument: the build's program folder. Screenshots go to $CTP_TEST_ARTIFACTS as e2e_latency_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e_latency
source "$(dirname "$0")/road.sh"

start_front 2
trade1="${trade_ports[0]}"
trade2="${trade_ports[1]}"
# Nothing listens on port 1 of the loopback: the third pair is dead.
list_servers "本机前置一:$trade1:${md_ports[0]}" "本机前置二:$trade2:${md_ports[1]}" "失效前置:1:1"
start_program
wait_login

# The server name on its line at y 144..175.
echo "$road: opening the latency test from the server line"
geometry "$logon"
click $((X + 300)) $((Y + 160))
test_window="$(wait_window 'DUIWnd' 60)" || fail "the server line opened no latency test"
# Each probe prints its line when it has its answer; a loaded machine makes them late.
all_requested() { [ "$(grep -a -c -E '^Requesting 127\.0\.0\.1:' "$sandbox/CtpTrade.out" || true)" -ge 3 ]; }
wait_until 60 all_requested || true
grep -a -q "^Requesting 127.0.0.1:1/tcp - : Connection refused (10061)" "$sandbox/CtpTrade.out" ||
    fail "the dead front was not found refused: $(grep -a '^Requesting' "$sandbox/CtpTrade.out")"
for port in "$trade1" "$trade2"; do
    grep -a -q "^Requesting 127.0.0.1:$port/tcp: Port is open - time=" "$sandbox/CtpTrade.out" ||
        fail "front $port was not measured"
done
# The list is redrawn every 500 ms.
sleep 1.2
shot latency "$test_window"
geometry "$test_window"
# At 100 %: rows of 34 below the title (40), the hint (36) and the header (34); the buttons in the bottom strip.
row() { echo $((Y + 110 + 34 * $1 + 17)); }
confirm() { click $((X + 413)) $((Y + HEIGHT - 32)); }

echo "$road: the dead front cannot be confirmed"
click $((X + 100)) "$(row 2)"
confirm
sleep 1
[ -n "$(visible DUIWnd)" ] || fail "the latency test ended on the dead front"

echo "$road: confirming 本机前置二"
click $((X + 100)) "$(row 1)"
sleep 0.3
shot chosen "$test_window"
confirm
wait_window_gone DUIWnd 30 || fail "confirming a live front did not end the latency test"
sleep 0.5
shot switched "$logon"

echo "$road: logging in"
enter_login
wait_settlement

trace="$(tr -d '\r' <"$sandbox/syslog.txt")"
# The front the session last registered before its login.
front_of_login="$(awk '/^<RegisterFront>$/ { on = 1; next } on && /pszFrontAddress/ { front = $0; on = 0 }
    /^<ReqUserLogin>$/ { print front; exit }' <<<"$trace")"
grep -qxF $'\tpszFrontAddress [tcp://127.0.0.1:'"$trade2"']' <<<"$front_of_login" ||
    fail "the login did not go to the confirmed front $trade2: $front_of_login"
echo "$road: the login went to the confirmed front: ${front_of_login#*pszFrontAddress }"
echo "$road: passed"
