#!/usr/bin/env bash
# The factories cross the library boundary under the names the Microsoft compiler gives them, as in the broker's own
# CTP 6.6.8 (20220712) x64 libraries: both libraries export exactly those names, and every program linked against
# them imports those names, so that the broker's libraries drop in without a rebuild.
# Usage: export_names.sh OBJDUMP TRADER_DLL MD_DLL PROGRAM...
set -euo pipefail
objdump=$1 trader=$2 md=$3
shift 3

trader_create='?CreateFtdcTraderApi@CThostFtdcTraderApi@@SAPEAV1@PEBD@Z'
trader_version='?GetApiVersion@CThostFtdcTraderApi@@SAPEBDXZ'
md_create='?CreateFtdcMdApi@CThostFtdcMdApi@@SAPEAV1@PEBD_N1@Z'
md_version='?GetApiVersion@CThostFtdcMdApi@@SAPEBDXZ'
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The names in a library's export table, one a line, in the table's order.
export_table() {
    "$objdump" -p "$1" | awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && /^\t\[/ {print $3; next} {on = 0}'
}

exports() {
    export_table "$1" | LC_ALL=C sort
}

# The names a program imports from one library, one a line, sorted.
imports() {
    "$objdump" -p "$1" | awk -v dll="$2" '
        /^\tDLL Name: / {on = (tolower($3) == tolower(dll)); next}
        on && /^\t[0-9a-f]+\t/ {print $3; next}
        on && /^$/ {on = 0}' | LC_ALL=C sort
}

check_exports() {
    local library=$1 expected
    expected=$(printf '%s\n' "${@:2}" | LC_ALL=C sort)
    local found
    found=$(exports "$library")
    [ "$found" = "$expected" ] || fail "$(basename "$library") exports [$(echo $found)], expected [$(echo $expected)]"
    # The loader looks names up by binary search: a table out of order hides names that are there.
    [ "$(export_table "$library")" = "$found" ] || fail "$(basename "$library"): export names out of order"
}

check_exports "$trader" "$trader_create" "$trader_version"
check_exports "$md" "$md_create" "$md_version"

# Each program given makes trader and market-data objects; whatever else it imports from the libraries must be there
# in the broker's libraries too.
for program in "$@"; do
    name=$(basename "$program")
    for pair in "$trader:$trader_create" "$md:$md_create"; do
        library=${pair%%:*} create=${pair#*:}
        dll=$(basename "$library")
        allowed=$(exports "$library")
        found=$(imports "$program" "$dll")
        grep -qxF -- "$create" <<<"$found" || fail "$name does not import $create from $dll"
        for symbol in $found; do
            grep -qxF -- "$symbol" <<<"$allowed" || fail "$name imports $symbol from $dll, which the broker's library lacks"
        done
    done
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "export and import names: $(($# + 2)) files checked"
