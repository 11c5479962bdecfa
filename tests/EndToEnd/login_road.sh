#!/usr/bin/env bash
# End to end: starts frontsim.exe and CtpTrade.exe in a program directory of its own, logs in as a user does (the
# account and the password typed into the login dialog, the risk agreement and the settlement statement answered
# with their buttons), waits for the trading window, and then checks that the trace shows the authentication code
# and the password only as "******" and that the typed password is in no file the program wrote.
# Argument: the build's program folder. Screenshots of every step go to $CTP_TEST_ARTIFACTS as e2e_*.png.
set -euo pipefail

bin="$(cd "$1" && pwd)"
road=e2e
source "$(dirname "$0")/road.sh"

start_front
start_program
log_in
sleep 0.5
shot trading_window "$trading"
status="$(front_command status)"
echo "e2e: front $status"
grep -q "logged_in=$account" <<<"$status" || fail "the front has no session of $account"

authenticate="$(trace_block ReqAuthenticate)"
login="$(trace_block ReqUserLogin)"
[ -n "$authenticate" ] || fail "no ReqAuthenticate block in syslog.txt"
[ -n "$login" ] || fail "no ReqUserLogin block in syslog.txt"
grep -qxF $'\tAuthCode [******]' <<<"$authenticate" || fail "AuthCode is not masked: $authenticate"
grep -qxF $'\tUserID ['"$account"']' <<<"$login" || fail "ReqUserLogin is not the account's: $login"
grep -qxF $'\tPassword [******]' <<<"$login" || fail "Password is not masked: $login"
echo "e2e: ReqAuthenticate and ReqUserLogin show AuthCode and Password as ******"

# Everything the program wrote: the trace, its standard output, settings, logs, flow files.
written="$(cd "$sandbox" && find . -type f ! -name '*.exe' ! -name '*.dll' ! -name 'frontsim.*' \
    ! -path './data/*' ! -path './resource/*' ! -path './js/*' ! -path './res/*' | sort)"
leaks="$(cd "$sandbox" && xargs -d '\n' grep -a -l -F "$password" <<<"$written" || true)"
[ -z "$leaks" ] || fail "the typed password is in $leaks"
echo "e2e: the password is in none of:" $written
echo "e2e: passed"
