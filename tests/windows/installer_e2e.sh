#!/usr/bin/env bash
# The installer under Wine, silently: orvandel.scr in the system folder, the
# uninstaller listed, Orvandel the current screen saver; then the uninstaller,
# silently, takes it all away again. Both with the saver in use: a preview that
# they end first, and a program not ours that holds the file, which they leave
# to the next restart, saying so with status 3010.
#   installer_e2e.sh orvandel-setup.exe orvandel.scr preview_parent.exe file_holder.exe
set -euo pipefail
setup=$1
scr=$2
preview_parent=$3
file_holder=$4
wine_run=$(cd "$(dirname "$0")/../.." && pwd)/scripts/lib/wine-run
# The preview needs the display the stage shares (scripts/test-windows).
[ -z "${ORVANDEL_DISPLAY:-}" ] || export DISPLAY=$ORVANDEL_DISPLAY
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
query() { "$wine_run" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v {$1 = $2 = ""; sub(/^  */, ""); print}'; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvandel'
session_key='HKLM\System\CurrentControlSet\Control\Session Manager'
# Wine hands on only the low byte of a Windows exit status.
restart_needed=$((3010 % 256))

sysdir=$("$wine_run" winepath -u 'C:\windows\system32' | tr -d '\r')
installed=$sysdir/orvandel.scr
installed_win='C:\windows\system32\orvandel.scr'
[ ! -e "$installed" ] || fail "orvandel.scr is there before the installer ran"

# An older orvandel.scr in its place: the one built with a byte more, which runs the same.
put_old() { cp "$scr" "$installed"; printf '\0' >>"$installed"; }
# hold_preview: a preview running from the installed file, as the Screen Saver settings keep one.
hold_preview() {
    "$wine_run" "$preview_parent" "$installed_win" --hold >"$work/preview.log" 2>&1 &
    pids+=($!)
    HOLDER=$!
    for _ in $(seq 100); do grep -q '^holding' "$work/preview.log" && return 0; sleep 0.1; done
    fail "no preview: $(cat "$work/preview.log")"
}
# hold_file: a program not ours keeps the installed file open.
hold_file() {
    "$wine_run" "$file_holder" "$installed_win" >"$work/holder.log" 2>&1 &
    pids+=($!)
    HOLDER=$!
    for _ in $(seq 100); do grep -q '^holding' "$work/holder.log" && return 0; sleep 0.1; done
    fail "the file is not held: $(cat "$work/holder.log")"
}
# The preview the installer ended has ended by itself, with status 0.
preview_ended() {
    for _ in $(seq 50); do kill -0 "$HOLDER" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$HOLDER" 2>/dev/null && fail "the preview still runs"
    wait "$HOLDER" || fail "the preview ended with status $?"
}
pending() { query "$session_key" PendingFileRenameOperations; }
restart() {
    kill "$HOLDER"
    wait "$HOLDER" 2>/dev/null || true
    "$wine_run" wineboot -r >/dev/null 2>&1 || fail "Wine did not restart"
    [ -z "$(pending)" ] || fail "the restart left work: $(pending)"
}
# The uninstaller hands over to a copy of itself and ends at once; its status
# is seen only when a copy of it is run in place, as NSIS describes. "_?="
# takes no quotes, so the folder goes by its short name.
uninstall_in_place() {
    local status=0 folder
    folder=$("$wine_run" winepath -s 'C:\Program Files\Orvandel' | tr -d '\r')
    cp "$("$wine_run" winepath -u "$folder\uninstall.exe" | tr -d '\r')" "$work/uninstall.exe"
    "$wine_run" "$work/uninstall.exe" /S "_?=$folder" || status=$?
    echo "$status"
}
installed_as_built() { cmp -s "$installed" "$scr" || fail "$1: the installed orvandel.scr is not the one built"; }

echo "-- install, silently"
"$wine_run" "$setup" /S || fail "the installer ended with status $?"
[ -f "$installed" ] || fail "no $installed"
installed_as_built "install"
[ "$(query "$uninstall_key" DisplayName)" = "Orvandel screen saver" ] || fail "not listed among the programs"
uninstaller=$(query "$uninstall_key" QuietUninstallString)
[ -n "$uninstaller" ] || fail "no uninstall command"
[ "$(query 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" = "$installed_win" ] ||
    fail "Orvandel is not the current screen saver: $(query 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)"
# It runs from there: a preview without a window ends at once.
"$wine_run" "$installed_win" /p || fail "the installed saver does not run"

echo "-- install over an older copy that a preview runs from: the preview is ended, the file replaced"
put_old
hold_preview
"$wine_run" "$setup" /S || fail "the installer ended with status $?"
preview_ended
installed_as_built "install over a preview"
[ ! -e "$installed.new" ] || fail "the new file was left beside the old"

echo "-- install over an older copy that a program not ours holds: replaced at the restart, status 3010"
put_old
hold_file
status=0
"$wine_run" "$setup" /S || status=$?
[ "$status" -eq "$restart_needed" ] || fail "the installer ended with status $status, not 3010"
cmp -s "$installed" "$scr" && fail "the held file was replaced while held"
pending | grep -qi 'orvandel.scr.new' || fail "no replacement waits for the restart: $(pending)"
restart
installed_as_built "after the restart"
[ ! -e "$installed.new" ] || fail "the new file is still beside the installed one"

echo "-- uninstall, silently, with a preview running"
hold_preview
uninstall_exe=$(echo "$uninstaller" | sed 's/^"\([^"]*\)".*/\1/')
"$wine_run" "$uninstall_exe" /S || fail "the uninstaller ended with status $?"
# The uninstaller runs on from a copy of itself, so its work ends a little later.
for _ in $(seq 100); do [ -e "$installed" ] || break; sleep 0.2; done
[ ! -e "$installed" ] || fail "orvandel.scr is still there"
preview_ended
for _ in $(seq 50); do [ -z "$(query "$uninstall_key" DisplayName)" ] && break; sleep 0.2; done
[ -z "$(query "$uninstall_key" DisplayName)" ] || fail "still listed among the programs"
[ -z "$(query 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" ] || fail "still the current screen saver"

echo "-- uninstall while a program not ours holds the file: removed at the restart, status 3010"
"$wine_run" "$setup" /S || fail "the installer ended with status $?"
hold_file
status=$(uninstall_in_place)
[ "$status" -eq "$restart_needed" ] || fail "the uninstaller ended with status $status, not 3010"
[ -e "$installed" ] || fail "the held file went while held"
pending | grep -qi 'orvandel.scr' || fail "no removal waits for the restart: $(pending)"
[ -z "$(query "$uninstall_key" DisplayName)" ] || fail "still listed among the programs"
restart
[ ! -e "$installed" ] || fail "orvandel.scr is still there after the restart"
[ ! -e "$sysdir/../../Program Files/Orvandel" ] || fail "the program's folder is still there"
echo "PASS"
