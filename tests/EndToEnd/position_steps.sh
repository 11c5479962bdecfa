# Sourced after road.sh by the roads through the positions list: where the skin puts its rows and buttons in the
# trading window, choosing a position, and what the trace says of its orders and of the front's positions.

# Where the skin puts the controls at 100 %, in the trading window: the positions list's rows, the function bar.
first_row=(600 97)
second_row=(600 119)
close_button=(1152 47)
backhand_button=(1057 47)
at() { # control [click count]; clicks it in the trading window
    local -n control="$1"
    geometry "$trading"
    xdotool mousemove --sync $((X + control[0])) $((Y + control[1])) click --repeat "${2:-1}" --delay 80 1
}
# The count of <name> blocks of the trace that name the instrument.
blocks_of() { # name instrument
    awk -v want=$'\tInstrumentID ['"$2"']' -v first="<$1>" -v last="</$1>" '{ sub(/\r$/, "") }
        $0 == first { on = 1; hit = 0 } on && $0 == want { hit = 1 } $0 == last { on = 0; n += hit }
        END { print n + 0 }' "$sandbox/syslog.txt"
}
# Clicks the list's rows until the order panel takes the instrument: it asks the front for its openable volume
# once a quote of the chosen position is in. A row whose instrument is asked for instead is not the one.
choose() { # instrument
    local row before all step
    for row in first_row second_row; do
        before="$(blocks_of ReqQryMaxOrderVolume "$1")"
        all="$(trace_lines ReqQryMaxOrderVolume | wc -l)"
        at "$row"
        for ((step = 0; step < 30; step++)); do
            [ "$(blocks_of ReqQryMaxOrderVolume "$1")" -gt "$before" ] && return 0
            [ "$(trace_lines ReqQryMaxOrderVolume | wc -l)" -gt "$all" ] && break
            sleep 0.2
        done
    done
    return 1
}
held() { # instrument direction; the front's volume of the position in its last position answer, 0 when none
    awk -v want="$1" -v side="$2" '{ sub(/\r$/, "") }
        $0 == "<OnRspQryInvestorPosition>" { on = 1; id = ""; dir = ""; vol = 0 }
        on && /^\tInstrumentID \[/ { id = $0; sub(/.*\[/, "", id); sub(/\].*/, "", id) }
        on && /^\tPosiDirection \[/ { dir = $0; sub(/.*\[/, "", dir); sub(/\].*/, "", dir) }
        on && /^\tPosition \[/ { vol = $0; sub(/.*\[/, "", vol); sub(/\].*/, "", vol) }
        on && /^\tbIsLast \[1\]/ { last = 1 }
        $0 == "</OnRspQryInvestorPosition>" {
            on = 0
            if (id == want && dir == side) sum += vol
            if (last) { final = sum; sum = 0; last = 0 }
        }
        END { print final + 0 }' "$sandbox/syslog.txt"
}
inserts_of() { # instrument
    blocks_of ReqOrderInsert "$1"
}
nth_insert() { # instrument n
    awk -v want=$'\tInstrumentID ['"$1"']' -v n="$2" '{ sub(/\r$/, "") }
        $0 == "<ReqOrderInsert>" { on = 1; hit = 0; text = "" } on { text = text $0 "\n"; if ($0 == want) hit = 1 }
        $0 == "</ReqOrderInsert>" { on = 0; if (hit && ++k == n) { printf "%s", text; exit } }' "$sandbox/syslog.txt"
}
