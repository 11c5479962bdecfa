# Sourced by the end-to-end roads: frontsim.exe and CtpTrade.exe under Wine in a program directory of the road's own,
# driven with xdotool on the display that scripts/test starts, and the steps a user takes up to the trading window.
# Before sourcing: bin (the build's program folder) and road (the road's name: its folder and its screenshots'
# prefix). Screenshots go to $CTP_TEST_ARTIFACTS as ${road}_<step>_*.png, the steps numbered as they are taken.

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
shots=0
# The loader may hand a program over to a process of its own, so the ids that Wine reports are the ones to end:
# the program's from its window, the front by its quit command.
# Under errexit a kill of a process that has ended already would fail a road that passed: each may be gone.
stop() {
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    [ -z "$control" ] || { front_command quit || true; } >/dev/null 2>&1
    [ -z "$front" ] || kill "$front" 2>/dev/null || true
    wait 2>/dev/null || true
    return 0
}
trap stop EXIT

# The roads wait in many short steps, and on a busy machine a process start costs more than such a step: sleep is a
# read that times out on a pipe of the road's own that nobody writes to.
mkfifo "$sandbox/.nap"
exec {nap}<>"$sandbox/.nap"
rm -f "$sandbox/.nap"
sleep() { # seconds
    read -r -t "$1" -u "$nap" _ || true
}

shot() { # name [window id]; the whole screen without a window
    shots=$((shots + 1))
    local file="$artifacts/${road}_${shots}_$1.png"
    if [ -n "${2:-}" ]; then import -window "$2" "$file"; else import -window root "$file"; fi
    echo "$road: screenshot $file"
}

# The next run of the road removes its folder: the log keeps what the trace last held.
fail() {
    echo "$road: FAILED: $*"
    import -window root "$artifacts/${road}_failure.png" || true
    if [ -f "$sandbox/syslog.txt" ]; then
        echo "$road: the last blocks of syslog.txt ($(wc -l <"$sandbox/syslog.txt") lines):"
        grep -a -n '^<[A-Za-z]' "$sandbox/syslog.txt" | tr -d '\r' | tail -n 20
    fi
    exit 1
}

visible() { # title: the id of a visible window with exactly this title, or nothing
    xdotool search --onlyvisible --limit 1 --name "^$1\$" 2>/dev/null || true
}

# The id of the visible window with exactly this title, once it shows; empty after the patience (seconds).
wait_window() {
    local title="$1" patience="$2" id step
    for ((step = 0; step < patience * 5; step++)); do
        id="$(visible "$title")"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# Answers the terminal's message box ("提示") with its one button, at its right.
click_box_ok() { # window id
    geometry "$1"
    click $((X + WIDTH - 70)) $((Y + HEIGHT - 26))
}

# The message text of a box as tesseract reads it, the spaces dropped.
read_box() { # window
    geometry "$1"
    import -window "$1" -crop "$((WIDTH - 20))x$((HEIGHT - 70))+10+30" +repage -colorspace Gray -negate -resize 300% \
        "$sandbox/box.png"
    tesseract "$sandbox/box.png" - -l chi_sim --psm 6 2>/dev/null | tr -d ' \n'
}

# Waits until no visible window has this title; false after the patience (seconds).
wait_window_gone() {
    local title="$1" patience="$2" step
    for ((step = 0; step < patience * 5; step++)); do
        [ -z "$(visible "$title")" ] && return 0
        sleep 0.2
    done
    return 1
}

# Runs the command every 0.2 s until it succeeds; false after the patience (seconds).
wait_until() { # patience command...
    local patience="$1" step
    shift
    for ((step = 0; step < patience * 5; step++)); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

# Runs the command every half second until it succeeds; false after the patience (seconds of the clock: reading the
# screen takes its own time).
poll() { # patience command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.5
    done
}

# The trading window as it is now, in $sandbox/window.png, for reading its parts.
capture() {
    import -window "$trading" "$sandbox/window.png"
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

# frontsim.exe with this many trade and market fronts (one unless told) on free ports, and the shipped server list with
# one pair on the first ones in place of the default ones. Sets trade_ports, md_ports and control.
start_front() {
    local count="${1:-1}" ports ready="" step
    ports="$(printf '0,%.0s' $(seq "$count"))"
    # An absolute state file: frontsim.exe takes a relative one beside itself, in the build.
    echo "$road: starting frontsim.exe on free ports, $count trade and $count market fronts"
    (cd "$sandbox" && exec "$CTP_WINE_LOADER" "$bin/frontsim.exe" --trade-ports "${ports%,}" --md-ports "${ports%,}" \
        --control-port 0 --no-stdin --state "$sandbox/frontsim.state" >frontsim.out 2>&1) &
    front=$!
    for ((step = 0; step < 100; step++)); do
        ready="$(grep -a -m1 '^frontsim ready ' "$sandbox/frontsim.out" 2>/dev/null || true)"
        [ -n "$ready" ] && break
        kill -0 "$front" 2>/dev/null || break
        sleep 0.2
    done
    if [ -z "$ready" ]; then
        local status=0
        kill -0 "$front" 2>/dev/null && fail "frontsim.exe is not ready after 20 s: $(cat "$sandbox/frontsim.out")"
        wait "$front" || status=$?
        fail "frontsim.exe ended with status $status before it was ready: $(cat "$sandbox/frontsim.out")"
    fi
    IFS=, read -r -a trade_ports <<<"$(sed -E 's/.* trade=([0-9,]+).*/\1/' <<<"$ready")"
    IFS=, read -r -a md_ports <<<"$(sed -E 's/.* md=([0-9,]+).*/\1/' <<<"$ready")"
    control="$(sed -E 's/.* control=([0-9]+).*/\1/' <<<"$ready")"
    echo "$road: $ready"
    list_servers "本机模拟:${trade_ports[0]}:${md_ports[0]}"
}

# The shipped server list with these fronts on the loopback in place of the default ones, in this order.
list_servers() { # name:trade_port:md_port ...
    local servers="$sandbox/config/TradeServers.ini" section column front index fields
    awk '/^\[/ { skip = ($0 ~ /^\[(Trade|Market)\]/) } !skip' "$CTP_SOURCE_DIR/config/TradeServers.ini" >"$servers"
    for section in Trade:1 Market:2; do
        column="${section#*:}"
        printf '[%s]\nCount=%s\n' "${section%:*}" $#
        index=0
        for front in "$@"; do
            IFS=: read -r -a fields <<<"$front"
            printf 'Name%s=%s\nHost%s=127.0.0.1\nPort%s=%s\n' $index "${fields[0]}" $index $index "${fields[column]}"
            index=$((index + 1))
        done
        printf '\n'
    done >>"$servers"
}

start_program() {
    echo "$road: starting CtpTrade.exe"
    (cd "$sandbox" && exec "$CTP_WINE_LOADER" ./CtpTrade.exe >CtpTrade.out 2>&1) &
    app=$!
}

# The user's road from the login dialog to the trading window in its steps. Sets trading to the trading window's id.
log_in() {
    wait_login
    enter_login
    wait_settlement
    confirm_settlement
}

# Whether the program's trader session has connected to its front: its callback says so on standard output.
has_trade_front() {
    grep -a -q '^ThreadID: ' "$sandbox/CtpTrade.out"
}

# Sets logon to the login dialog's id once it shows and the program has its trade front (a login clicked before
# that only says "连接交易服务器失败"), and app_pid to the program's process.
wait_login() {
    logon="$(wait_window 'CTP交易登录' 60)" || fail "no login dialog"
    wait_until 60 has_trade_front || fail "the program did not connect to its trade front"
    app_pid="$(xdotool getwindowpid "$logon" 2>/dev/null || true)"
    sleep 0.5
    shot login "$logon"
}

# The account and the password typed into the login dialog, and its login button clicked.
enter_login() {
    geometry "$logon"
    # The account line at y 182..218, the password line at 227..258, the login button at (175, 386, 306 x 35).
    click $((X + 300)) $((Y + 200))
    xdotool type --delay 40 "$account"
    click $((X + 300)) $((Y + 243))
    xdotool type --delay 40 "$password"
    sleep 0.3
    shot typed "$logon"
    click $((X + 328)) $((Y + 403))
}

# The risk agreement accepted on its way. Sets settlement to the settlement statement's id.
wait_settlement() {
    local agreement step
    settlement=""
    # The broker asks for the risk agreement before the first login on this machine.
    for ((step = 0; step < 100; step++)); do
        agreement="$(visible '电子交易风险揭示书')"
        if [ -n "$agreement" ]; then
            sleep 0.3
            shot risk_agreement "$agreement"
            echo "$road: accepting the risk agreement"
            click_ok "$agreement"
            break
        fi
        settlement="$(visible '交易结算单确认')"
        [ -n "$settlement" ] && break
        sleep 0.2
    done
    # The password is the account's own, so the front never asks for the verification code here.
    if [ -z "$settlement" ]; then
        settlement="$(wait_window '交易结算单确认' 90)" || fail "no settlement page after the login"
    fi
    sleep 1
    shot settlement "$settlement"
}

# The settlement statement confirmed, up to the trading window. Sets trading to its id.
confirm_settlement() {
    local frame step
    geometry "$settlement"
    echo "$road: confirming the settlement statement"
    click $((X + WIDTH - 52)) $((Y + HEIGHT - 30))

    trading=""
    for ((step = 0; step < 150; step++)); do
        frame="$(visible 'CTP交易')"
        if [ -n "$frame" ] && [ -z "$(visible 'CTP交易登录')" ]; then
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

# The line number of the trace's first <name> opening line; empty when there is none.
first_line() { # name
    trace_lines "$1" | head -n1
}

# Whether the trace holds such a block.
has_block() { # name [line [which]]
    [ -n "$(trace_block "$@")" ]
}

# Whether a <name> block of the trace opens after that line of it.
after_line() { # name line
    local last
    last="$(trace_lines "$1" | tail -n1)"
    [ -n "$last" ] && [ "$last" -gt "$2" ]
}

# A field's value in a trace block: the text between the brackets of its line.
field_of() { # block field
    sed -nE "s/^\t$2 \[(.*)\]\$/\1/p" <<<"$1"
}

# The text of one line in a part of an image as tesseract reads it, of the characters allowed, the spaces dropped. The
# brightest channel, negated: the lists' grey, red, green and blue texts all stand out of the dark rows by it. Small
# text reads differently at different scales, so 300 % and 400 % must agree, or 600 % decides; a scale that reads
# nothing has no vote ("13:11:35" once read as nothing at 400 % and 600 %). The three scalings are made by one convert
# and read by one tesseract: starting tesseract and loading its language is most of a reading.
read_line() { # image x y width height language allowed
    local base="${1%.png}_line" readings=()
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace HSB -channel 2 -separate -negate \
        \( +clone -resize 300% -write "${base}_1.png" +delete \) \
        \( +clone -resize 400% -write "${base}_2.png" +delete \) \
        -resize 600% "${base}_3.png"
    printf '%s\n' "${base}_1.png" "${base}_2.png" "${base}_3.png" >"$base.txt"
    # One thread: on a busy machine tesseract's own threads only wait for each other. A page feed ends each page.
    mapfile -t readings < <(OMP_THREAD_LIMIT=1 tesseract "$base.txt" - -l "$6" --psm 7 -c tessedit_char_whitelist="$7" \
        2>/dev/null | tr -d ' \n' | tr '\f' '\n')
    if [ "${readings[0]:-}" = "${readings[1]:-}" ] || [ "${readings[2]:-}" != "${readings[1]:-}" ] ||
        [ -z "${readings[1]:-}" ]; then
        echo "${readings[0]:-}"
    else
        echo "${readings[1]:-}"
    fi
}
