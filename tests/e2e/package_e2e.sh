#!/usr/bin/env bash
# The Debian package from end to end: CPack builds it from this build (or
# ORVANDEL_DEB names one, as scripts/package makes it), lintian finds no
# error, dpkg installs it, the real XScreenSaver runs the installed saver on
# two monitors, its settings program shows the saver's controls and preview,
# the MATE screen saver runs it from its desktop entry, and dpkg removes it
# without a file of it left behind. Needs root; never touches an orvandel
# that was installed before.
. "$(dirname "$0")/lib.sh"
SKIP=77
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to install the package"; exit $SKIP; }
if dpkg-query -W -f='${Status}' orvandel 2>/dev/null | grep -q installed; then
    echo "SKIP: an orvandel package is installed already"; exit $SKIP
fi
SAVER=/usr/libexec/xscreensaver/orvandel
INSTALLED=

remove_package() {
    if [ -n "$INSTALLED" ]; then
        dpkg_retry -P orvandel >/dev/null 2>&1 || true
        INSTALLED=
    fi
    cleanup
}
trap remove_package EXIT

# dpkg_retry ARG...: dpkg, waiting while another package tool holds its lock.
dpkg_retry() {
    local tries=0 out
    until out=$(dpkg "$@" 2>&1); do
        grep -q "lock" <<<"$out" && [ $((tries += 1)) -lt 60 ] || { echo "$out" >&2; return 1; }
        sleep 2
    done
    echo "$out"
}

echo "-- the package"
if [ -n "${ORVANDEL_DEB:-}" ]; then
    deb=$ORVANDEL_DEB
else
    cpack -G DEB --config "${CPACK_CONFIG:?path to CPackConfig.cmake}" -B "$WORK/deb" >"$WORK/cpack.log" 2>&1 ||
        fail "cpack: $(tail -n 5 "$WORK/cpack.log")"
    deb=$(ls "$WORK"/deb/orvandel_*.deb)
fi
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = x11 ] || fail "section $(field Section)"
[ "$(field Suggests)" = "xscreensaver | xsecurelock | mate-screensaver | xfce4-screensaver" ] ||
    fail "suggests $(field Suggests)"
# What shlibdeps finds in the program, and what it loads at run time.
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxcb1 libxcb-shm0 libwayland-client0 qt6-qpa-plugins \
    qt6-wayland fonts-ipafont-gothic; do
    field Depends | tr ',' '\n' | grep -q "^ *$dep\b" || fail "no dependency on $dep: $(field Depends)"
done

echo "-- lintian finds no error"
lintian --fail-on error "$deb" >"$WORK/lintian.log" 2>&1 || fail "lintian: $(cat "$WORK/lintian.log")"

echo "-- dpkg -i"
INSTALLED=yes
dpkg_retry -i "$deb" >"$WORK/dpkg-i.log" || fail "dpkg -i: $(tail -n 5 "$WORK/dpkg-i.log")"
mapfile -t files < <(dpkg -L orvandel)
expected=(/usr/bin/orvandel "$SAVER" /usr/share/xscreensaver/config/orvandel.xml
    /usr/share/applications/screensavers/orvandel.desktop /usr/share/applications/orvandel.desktop
    /usr/share/icons/hicolor/128x128/apps/orvandel.png /usr/share/man/man6/orvandel.6.gz
    /usr/share/metainfo/org.orvandel.Orvandel.metainfo.xml /usr/share/doc/orvandel/copyright
    /usr/share/doc/orvandel/changelog.gz)
for f in "${expected[@]}"; do
    printf '%s\n' "${files[@]}" | grep -qx "$f" || fail "the package lacks $f"
    [ -e "$f" ] || fail "$f is not installed"
done
[ "$(readlink "$SAVER")" = ../../bin/orvandel ] || fail "$SAVER links to $(readlink "$SAVER")"
"$SAVER" --help | grep -q -- "--root" || fail "$SAVER --help does not list --root"
[ "$(man -w orvandel)" = /usr/share/man/man6/orvandel.6.gz ] || fail "man finds $(man -w orvandel)"
appstreamcli validate --no-net /usr/share/metainfo/org.orvandel.Orvandel.metainfo.xml >/dev/null ||
    fail "the installed metadata does not validate"

echo "-- the real XScreenSaver runs the installed saver"
ORVANDEL=$SAVER bash "$(dirname "$0")/xscreensaver_e2e.sh" >"$WORK/xscreensaver.log" 2>&1 ||
    fail "XScreenSaver with $SAVER: $(tail -n 5 "$WORK/xscreensaver.log")"
sed 's/^/   /' "$WORK/xscreensaver.log"

echo "-- XScreenSaver's settings program shows its controls and preview"
ORVANDEL=$SAVER bash "$(dirname "$0")/xscreensaver_settings_e2e.sh" >"$WORK/settings.log" 2>&1 ||
    fail "xscreensaver-settings with $SAVER: $(tail -n 5 "$WORK/settings.log")"
sed 's/^/   /' "$WORK/settings.log"

echo "-- the MATE screen saver runs it from its desktop entry"
ORVANDEL=$SAVER bash "$(dirname "$0")/mate_screensaver_e2e.sh" >"$WORK/mate.log" 2>&1 ||
    fail "mate-screensaver: $(grep -v '^dbus-daemon\|SpiRegistry' "$WORK/mate.log" | tail -n 5)"
grep -v '^dbus-daemon\|SpiRegistry' "$WORK/mate.log" | sed 's/^/   /'

echo "-- dpkg -r leaves none of its files"
dpkg_retry -r orvandel >"$WORK/dpkg-r.log" || fail "dpkg -r: $(tail -n 5 "$WORK/dpkg-r.log")"
left=()
for f in "${files[@]}"; do
    # Folders of the system's own (/usr/share/man, ...) stay; every file and link goes.
    [ -d "$f" ] && [ ! -L "$f" ] && continue
    [ -e "$f" ] || [ -L "$f" ] && left+=("$f")
done
[ ${#left[@]} -eq 0 ] || fail "left after dpkg -r: ${left[*]}"
for d in /usr/libexec/xscreensaver /usr/share/doc/orvandel; do
    [ ! -d "$d" ] || [ -n "$(ls -A "$d")" ] || fail "$d is left empty"
done
status=$(dpkg-query -W -f='${Status}' orvandel 2>/dev/null || true)
[ -z "$status" ] || [[ $status == *not-installed ]] || fail "dpkg still has orvandel as '$status'"
dpkg_retry -P orvandel >/dev/null
INSTALLED=
echo "PASS"
