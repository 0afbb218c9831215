#!/usr/bin/env bash
# Runs a Windows test program under Wine in a throw-away prefix of its own,
# made for this run and removed after it: nothing the program writes reaches
# a real user profile. Usage: run-under-wine.sh program.exe [arguments...]
set -uo pipefail

prefix="$(mktemp -d "${TMPDIR:-/tmp}/velmora-wine-XXXXXX")"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null; rm -rf "$prefix"' EXIT

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No prompts to install Wine's .NET and browser engines: nothing here uses them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Tells the tests that the user profile is theirs to empty.
export VELMORA_DISPOSABLE_PROFILE=1

if ! wine wineboot --init > "$prefix/wineboot.log" 2>&1; then
    cat "$prefix/wineboot.log" >&2
    exit 1
fi
# Xvfb runs no window manager: Wine would wait two seconds for one to take
# each window it hides.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
wine "$@"
status=$?
wineserver --wait
exit "$status"
