#!/usr/bin/env bash
# The layout check passes at shapes between the named ones as well: phones from 9:16 to 9:21
# and with system insets, tablets, square and wide windows, in both languages.
# Usage: LayoutSweepTest.sh CUBEWELL_BINARY
set -uo pipefail
game="$1"
shapes=(
    "400x900" "360x800" "480x1040" "720x1280" "1080x2400 --safe-area 100,60,0,0"
    "768x1024 --safe-area 20,20,0,0" "1000x1000" "1024x768" "2340x1080 --safe-area 0,40,90,90"
    "2560x1080"
)
bad=0
for shape in "${shapes[@]}"; do
    for lang in en ru; do
        # shellcheck disable=SC2086  # the shape carries its --safe-area
        if ! out=$("$game" --check-layout --window $shape --lang "$lang" 2>&1); then
            echo "$out"
            bad=1
        fi
    done
done
exit $bad
