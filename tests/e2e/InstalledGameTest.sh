#!/usr/bin/env bash
# Installs the built game into a temporary prefix, moves the prefix, and checks that the moved
# copy plays a headless game with the source tree's data out of reach, keeps the player's data
# in the XDG data folder, and ships a valid desktop entry with its icons.
#   InstalledGameTest.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake="$1" build="$2" source="$3"

work="$(mktemp -d "${TMPDIR:-/tmp}/cubewell-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "InstalledGameTest: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
# The whole prefix moves: the game must find its data relative to itself, not where it was put.
mv "$work/prefix" "$work/moved"
prefix="$work/moved"

game="$prefix/bin/cubewell"
[ -x "$game" ] || fail "no binary at $game"
[ -f "$prefix/share/cubewell/data/LangFile.xml" ] || fail "data not installed"
[ -d "$prefix/share/cubewell/data/levels" ] || fail "levels not installed"
for size in 16 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/cubewell.png"
    [ -s "$icon" ] || fail "no ${size}x${size} icon"
    # The PNG header's width field (bytes 16-19, big-endian) is the size it is filed under.
    width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    [ "$width" = "$size" ] || fail "the ${size}x${size} icon is $width pixels wide"
done
entry="$prefix/share/applications/cubewell.desktop"
[ -f "$entry" ] || fail "no desktop entry"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
else
    fail "desktop-file-validate is missing (scripts/install-deps installs desktop-file-utils)"
fi
grep -qx 'Icon=cubewell' "$entry" || fail "the entry does not name the cubewell icon"
grep -qx 'Exec=cubewell' "$entry" || fail "the entry does not start cubewell"

# The player's data goes to $XDG_DATA_HOME/cubewell; nothing is written anywhere else in HOME.
export HOME="$work/home" XDG_DATA_HOME="$work/xdg"
mkdir -p "$HOME"
play=("$game" --headless --autoplay --games 1 --seed 7)

# Hide the source tree's data: an empty folder is mounted over it in a private mount namespace
# (as root, or as a user where user namespaces are allowed). Without one, the log still shows
# that the installed data was chosen over the source tree's.
hide=()
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    hide=(unshare -m)
elif unshare -rm true 2>/dev/null; then
    hide=(unshare -rm)
fi
if [ ${#hide[@]} -gt 0 ]; then
    # shellcheck disable=SC2016
    "${hide[@]}" sh -c 'mount -t tmpfs none "$1" && shift && exec "$@"' sh \
        "$source/data" "${play[@]}" >"$work/game.out" 2>&1 ||
        { tail -20 "$work/game.out" >&2; fail "the installed game failed with the source data hidden"; }
else
    echo "InstalledGameTest: no mount namespace here; checking the chosen folder only" >&2
    "${play[@]}" >"$work/game.out" 2>&1 ||
        { tail -20 "$work/game.out" >&2; fail "the installed game failed"; }
fi
grep -q '"end":' "$work/game.out" || { tail -20 "$work/game.out" >&2; fail "no game was finished"; }
grep -qF "Authored data: $prefix/share/cubewell/data (installed with the binary)" \
    "$work/game.out" || { grep -i 'authored' "$work/game.out" >&2; fail "the installed data was not used"; }
[ -f "$XDG_DATA_HOME/cubewell/cubewell.log" ] || fail "no log in the XDG data folder"
[ ! -e "$HOME/.local/share/cubewell" ] || fail "player data written outside XDG_DATA_HOME"

# A binary without its data names every place it searched.
mkdir -p "$work/lonely"
cp "$game" "$work/lonely/cubewell"
if [ ${#hide[@]} -gt 0 ]; then
    status=0
    "${hide[@]}" sh -c 'mount -t tmpfs none "$1" && shift && exec "$@"' sh \
        "$source/data" "$work/lonely/cubewell" --headless --frames 1 >"$work/lonely.out" 2>&1 ||
        status=$?
    [ "$status" = 1 ] || fail "a binary without data exited with $status"
    grep -qF "$work/lonely/data (next to the binary)" "$work/lonely.out" &&
        grep -qF "$source/data (the source tree)" "$work/lonely.out" ||
        { cat "$work/lonely.out" >&2; fail "the error does not name the places searched"; }
fi
echo "InstalledGameTest: passed"
