#!/usr/bin/env bash
# The browser build compiles the same sources with a C++ library that lacks a few parts of C++20
# the desktop compiler has. The desktop build would take them silently and only the browser build
# (late in ./test) would fail, so this check names them at once. Prints each use it finds.
#   - std::ranges algorithms and <ranges>: write the loop or the std:: algorithm on iterators;
#   - <coroutine>: include "platform/engine/Coroutine.h", which brings the names into std;
#   - std::bit_cast: copy the bytes with std::memcpy;
#   - floating-point std::from_chars: use fast_float::from_chars (integers are fine).
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/../.." && pwd)/src}"

bad=0
report() {
    echo "$1: $2"
    bad=1
}
while IFS= read -r line; do report "std::ranges" "$line"; done < <(
    grep -rnE 'std::ranges::|#include <ranges>' "$src" --include='*.h' --include='*.cpp' || true)
while IFS= read -r line; do report "<coroutine>" "$line"; done < <(
    grep -rn '#include <coroutine>' "$src" --include='*.h' --include='*.cpp' |
        grep -v '^[^:]*platform/engine/Coroutine.h:' || true)
while IFS= read -r line; do report "std::bit_cast" "$line"; done < <(
    grep -rn 'std::bit_cast' "$src" --include='*.h' --include='*.cpp' || true)
# A std::from_chars whose target was declared float or double a few lines above.
while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    lineno="${rest%%:*}"
    target=$(sed -n "${lineno}p" "$file" | sed -E 's/.*from_chars\([^,]*,[^,]*,[[:space:]]*([A-Za-z_][A-Za-z0-9_.>-]*).*/\1/')
    from=$((lineno > 12 ? lineno - 12 : 1))
    if sed -n "${from},${lineno}p" "$file" | grep -qE "\b(float|double)[[:space:]&]+${target}\b"; then
        report "float from_chars" "$hit"
    fi
done < <(grep -rn 'std::from_chars' "$src" --include='*.h' --include='*.cpp' || true)
exit $bad
