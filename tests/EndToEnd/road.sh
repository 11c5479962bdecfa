# Sourced by the end-to-end roads: frontsim.exe and CtpTrade.exe under Wine in a program directory of the road's own,
# driven with xdotool on the display that scripts/test starts, and the steps a user takes up to the trading window.
# Before sourcing: bin (the build's program folder) and road (the road's name: its folder and its screenshots'
# prefix). Screenshots go to $CTP_TEST_ARTIFACTS as ${road}_*.png.

CTP_SOURCE_DIR="${CTP_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
artifacts="${CTP_TEST_ARTIFACTS:-$bin/../artifacts}"
account=000001
password=123456

if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
    echo "$road: needs DISPLAY (scripts/test starts an Xvfb), xdotool and ImageMagick's import; skipped"
    exit 77
fi
source "$CTP_SOURCE_DIR/scripts/wine-env"

mkdir -p "$artifacts"
sandbox="$artifacts/$road/program"
rm -rf "$sandbox"
mkdir -p "$sandbox"
# Binaries and read-only files are linked, settings copied: nothing the program writes reaches the build.
cp -l "$bin/CtpTrade.exe" "$bin"/*.dll "$sandbox/" 2>/dev/null || cp "$bin/CtpTrade.exe" "$bin"/*.dll "$sandbox/"
for folder in data resource js res; do
    cp -rl "$bin/$folder" "$sandbox/" 2>/dev/null || cp -r "$bin/$folder" "$sandbox/"
done
# The settings as shipped: tests of the dialogs leave theirs in the build's program folder.
cp -r "$CTP_SOURCE_DIR/config" "$sandbox/"
rm -f "$artifacts/${road}"_[0-9]*.png "$artifacts/${road}_failure.png"

front=""
control=""
app=""
app_pid=""
# The loader may hand a program over to a process of its own, so the ids that Wine reports are the ones to end:
# the program's from its window, the front by its quit command.
stop() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$control" ] && front_command quit >/dev/null 2>&1
    [ -n "$front" ] && kill "$front" 2>/dev/null
    wait 2>/dev/null
    return 0
}
trap stop EXIT

shot() { # name [window id]; the whole screen without a window
    local file="$artifacts/${road}_$1.png"
    if [ -n "${2:-}" ]; then import -window "$2" "$file"; else import -window root "$file"; fi
    echo "$road: screenshot $file"
}

fail() {
    echo "$road: FAILED: $*"
    shot failure || true
    exit 1
}

# The id of the visible window with exactly this title, once it shows; empty after the patience (seconds).
wait_window() {
    local title="$1" patience="$2" id
    for _ in $(seq $((patience * 5))); do
        id="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1 || true)"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# Waits until no visible window has this title; false after the patience (seconds).
wait_window_gone() {
    local title="$1" patience="$2"
    for _ in $(seq $((patience * 5))); do
        [ -z "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null || true)" ] && return 0
        sleep 0.2
    done
    return 1
}

geometry() { # sets X Y WIDTH HEIGHT of a window
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

click() { # x y
    xdotool mousemove --sync "$1" "$2" click 1
}

# The OK button of the terminal's popups that also have a Cancel button (risk agreement, order and exit
# confirmations): 76 x 28 at the bar's right end, left of Cancel.
click_ok() { # window id
    geometry "$1"
    click $((X + WIDTH - 140)) $((Y + HEIGHT - 26))
}

front_command() { # one line of the front's control protocol
    local answer
    exec 3<>"/dev/tcp/127.0.0.1/$control"
    printf '%s\n' "$1" >&3
    IFS= read -r -t 5 answer <&3 || true
    exec 3<&- 3>&-
    printf '%s\n' "${answer%$'\r'}"
}

# frontsim.exe on free ports, and the shipped server list with one pair on its ports in place of the default ones.
start_front() {
    # An absolute state file: frontsim.exe takes a relative one beside itself, in the build.
    echo "$road: starting frontsim.exe on free ports"
    (cd "$sandbox" && exec "$CTP_WINE_LOADER" "$bin/frontsim.exe" --trade-ports 0 --md-ports 0 --control-port 0 \
        --no-stdin --state "$sandbox/frontsim.state" >frontsim.out 2>&1) &
    front=$!
    local ready=""
    for _ in $(seq 100); do
        ready="$(grep -a -m1 '^frontsim ready ' "$sandbox/frontsim.out" 2>/dev/null || true)"
        [ -n "$ready" ] && break
        sleep 0.2
    done
    [ -n "$ready" ] || fail "frontsim.exe did not get ready: $(cat "$sandbox/frontsim.out")"
    local trade_port md_port servers="$sandbox/config/TradeServers.ini"
    trade_port="$(sed -E 's/.* trade=([0-9]+).*/\1/' <<<"$ready")"
    md_port="$(sed -E 's/.* md=([0-9]+).*/\1/' <<<"$ready")"
    control="$(sed -E 's/.* control=([0-9]+).*/\1/' <<<"$ready")"
    echo "$road: $ready"
    awk '/^\[/ { skip = ($0 ~ /^\[(Trade|Market)\]/) } !skip' "$CTP_SOURCE_DIR/config/TradeServers.ini" >"$servers"
    for pair in "Trade $trade_port" "Market $md_port"; do
        printf '[%s]\nCount=1\nName0=本机模拟\nHost0=127.0.0.1\nPort0=%s\n\n' $pair >>"$servers"
    done
}

start_program() {
    echo "$road: starting CtpTrade.exe"
    (cd "$sandbox" && exec "$CTP_WINE_LOADER" ./CtpTrade.exe >CtpTrade.out 2>&1) &
    app=$!
}

# The user's road from the login dialog to the trading window: the account and the password typed, the risk
# agreement and the settlement statement answered with their buttons. Sets trading to the trading window's id.
log_in() {
    local logon agreement settlement="" frame
    logon="$(wait_window 'CTP交易登录' 60)" || fail "no login dialog"
    app_pid="$(xdotool getwindowpid "$logon" 2>/dev/null || true)"
    sleep 0.5
    shot 1_login "$logon"
    geometry "$logon"
    # The account line at y 182..218, the password line at 227..258, the login button at (175, 386, 306 x 35).
    click $((X + 300)) $((Y + 200))
    xdotool type --delay 40 "$account"
    click $((X + 300)) $((Y + 243))
    xdotool type --delay 40 "$password"
    sleep 0.3
    shot 2_typed "$logon"
    click $((X + 328)) $((Y + 403))

    # The broker asks for the risk agreement before the first login on this machine.
    for _ in $(seq 100); do
        agreement="$(xdotool search --onlyvisible --name '^电子交易风险揭示书$' 2>/dev/null | head -n1 || true)"
        if [ -n "$agreement" ]; then
            sleep 0.3
            shot 3_risk_agreement "$agreement"
            echo "$road: accepting the risk agreement"
            click_ok "$agreement"
            break
        fi
        settlement="$(xdotool search --onlyvisible --name '^交易结算单确认$' 2>/dev/null | head -n1 || true)"
        [ -n "$settlement" ] && break
        sleep 0.2
    done
    # The password is the account's own, so the front never asks for the verification code here.
    if [ -z "$settlement" ]; then
        settlement="$(wait_window '交易结算单确认' 30)" || fail "no settlement page after the login"
    fi
    sleep 1
    shot 4_settlement "$settlement"
    geometry "$settlement"
    echo "$road: confirming the settlement statement"
    click $((X + WIDTH - 52)) $((Y + HEIGHT - 30))

    trading=""
    for _ in $(seq 150); do
        frame="$(xdotool search --onlyvisible --name '^CTP交易$' 2>/dev/null | head -n1 || true)"
        if [ -n "$frame" ] && [ -z "$(xdotool search --onlyvisible --name '^CTP交易登录$' 2>/dev/null || true)" ]; then
            geometry "$frame"
            # Parked frames lie at 100000, which X clamps to 32767.
            if [ "$X" -lt 10000 ] && [ "$Y" -lt 10000 ]; then
                trading="$frame"
                break
            fi
        fi
        sleep 0.2
    done
    [ -n "$trading" ] || fail "the trading window did not come"
}

# The lines of the first <name> block of the trace that holds the line (any line when none is given); the last such
# block with a third argument "last".
trace_block() {
    awk -v first="<$1>" -v last="</$1>" -v want="${2:-}" -v which="${3:-first}" '
        { sub(/\r$/, "") }
        $0 == first { on = 1; text = ""; found = (want == "") }
        on { text = text $0 "\n"; if ($0 == want) found = 1 }
        $0 == last && on {
            on = 0
            if (found && which == "first") { printf "%s", text; exit }
            if (found) kept = text
        }
        END { printf "%s", kept }' "$sandbox/syslog.txt"
}

# The line numbers of the trace's <name> opening lines, one a line.
trace_lines() {
    awk -v line="<$1>" '{ sub(/\r$/, "") } $0 == line { print NR }' "$sandbox/syslog.txt"
}

# A field's value in a trace block: the text between the brackets of its line.
field_of() { # block field
    sed -nE "s/^\t$2 \[(.*)\]\$/\1/p" <<<"$1"
}
