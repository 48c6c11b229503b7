#!/usr/bin/env bash
# The layout check passes at shapes between the named ones as well: phones from 9:18 to 9:20,
# one with its system's insets, a tablet in both orientations, a square window and a wide phone
# held sideways, each in one of the languages (the named shapes run in both).
# Usage: LayoutSweepTest.sh CUBEWELL_BINARY
set -uo pipefail
game="$1"
shapes=(
    "400x900 --lang ru" "480x1040 --lang en" "1080x2400 --safe-area 100,60,0,0 --lang ru"
    "768x1024 --safe-area 20,20,0,0 --lang en" "1000x1000 --lang ru" "1024x768 --lang en"
    "2340x1080 --safe-area 0,40,90,90 --lang ru"
)
bad=0
for shape in "${shapes[@]}"; do
    # shellcheck disable=SC2086  # the shape carries its options
    if ! out=$("$game" --check-layout --window $shape 2>&1); then
        echo "$out"
        bad=1
    fi
done
exit $bad
