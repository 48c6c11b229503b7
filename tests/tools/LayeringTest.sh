#!/usr/bin/env bash
# Every include under src/ runs down the floors of ARCHITECTURE.md: a folder includes itself and
# the floors below it, never one beside or above it. Prints each include that breaks this.
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/../.." && pwd)/src}"

declare -A floor=(
    [platform]=0 [core]=1 [lang]=2 [persistence]=2 [ui]=3 [audio]=4 [services]=4
    [session]=5 [shops]=6 [scenery]=6 [diagnostics]=6 [input]=7 [bot]=7 [scenes]=8
    [layoutcheck]=9 [app]=10
)

bad=0
while IFS= read -r line; do
    file="${line%%:*}"
    target="${line#*#include \"}"
    target="${target%%/*}"
    from="${file#"$src"/}"
    from="${from%%/*}"
    [[ -v "floor[$target]" ]] || continue  # a library header or a file beside it
    if [[ ! -v "floor[$from]" ]]; then
        echo "unknown folder: $file (add it to ARCHITECTURE.md and to this table)"
        bad=1
    elif [[ "$from" != "$target" && ${floor[$target]} -ge ${floor[$from]} ]]; then
        echo "runs up: $line"
        bad=1
    fi
done < <(grep -rn '^#include "' "$src" --include='*.h' --include='*.cpp')
exit $bad
