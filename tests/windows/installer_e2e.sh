#!/usr/bin/env bash
# The installer under Wine, silently: orvandel.scr in the system folder, the
# uninstaller listed, Orvandel the current screen saver; then the uninstaller,
# silently, takes it all away again.
#   installer_e2e.sh orvandel-setup.exe orvandel.scr
set -euo pipefail
setup=$1
scr=$2
wine_run=$(cd "$(dirname "$0")/../.." && pwd)/scripts/lib/wine-run
fail() { echo "FAIL: $*" >&2; exit 1; }
query() { "$wine_run" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v {$1 = $2 = ""; sub(/^  */, ""); print}'; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvandel'

sysdir=$("$wine_run" winepath -u 'C:\windows\system32' | tr -d '\r')
installed=$sysdir/orvandel.scr
[ ! -e "$installed" ] || fail "orvandel.scr is there before the installer ran"

echo "-- install, silently"
"$wine_run" "$setup" /S || fail "the installer ended with status $?"
[ -f "$installed" ] || fail "no $installed"
cmp -s "$installed" "$scr" || fail "the installed orvandel.scr is not the one built"
[ "$(query "$uninstall_key" DisplayName)" = "Orvandel screen saver" ] || fail "not listed among the programs"
uninstaller=$(query "$uninstall_key" QuietUninstallString)
[ -n "$uninstaller" ] || fail "no uninstall command"
[ "$(query 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" = 'C:\windows\system32\orvandel.scr' ] ||
    fail "Orvandel is not the current screen saver: $(query 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)"
# It runs from there: a preview without a window ends at once.
"$wine_run" 'C:\windows\system32\orvandel.scr' /p || fail "the installed saver does not run"

echo "-- uninstall, silently"
uninstall_exe=$(echo "$uninstaller" | sed 's/^"\([^"]*\)".*/\1/')
"$wine_run" "$uninstall_exe" /S || fail "the uninstaller ended with status $?"
# The uninstaller runs on from a copy of itself, so its work ends a little later.
for _ in $(seq 100); do [ -e "$installed" ] || break; sleep 0.2; done
[ ! -e "$installed" ] || fail "orvandel.scr is still there"
for _ in $(seq 50); do [ -z "$(query "$uninstall_key" DisplayName)" ] && break; sleep 0.2; done
[ -z "$(query "$uninstall_key" DisplayName)" ] || fail "still listed among the programs"
[ -z "$(query 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" ] || fail "still the current screen saver"
echo "PASS"
