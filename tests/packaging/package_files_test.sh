#!/usr/bin/env bash
# The files the package installs for the screen-saver hosts, checked without
# installing them: the XScreenSaver settings file against the host's format
# (the schema must also pass every settings file the host ships) and against
# the program's own command line; the desktop entries; the AppStream metadata;
# the manual page.
set -euo pipefail
ORVANDEL=${ORVANDEL:?path to the orvandel program}
SAVER_XML=${SAVER_XML:?path to orvandel.xml}
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE=$(cd "$HERE/../.." && pwd)
SCHEMA=$HERE/xscreensaver-config.xsd
MANPAGE=$SOURCE/packaging/orvandel.6
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "-- the schema takes every settings file XScreenSaver ships"
host_files=(/usr/share/xscreensaver/config/*.xml)
[ -e "${host_files[0]}" ] || fail "no XScreenSaver settings files in /usr/share/xscreensaver/config"
xmllint --noout --schema "$SCHEMA" "${host_files[@]}" 2>&1 | grep -v ' validates$' && fail "the schema refuses a host file"

echo "-- orvandel.xml passes it"
xmllint --noout --schema "$SCHEMA" "$SAVER_XML" 2>&1 | grep -v ' validates$' && fail "orvandel.xml does not validate"

# xml_values XPATH: one value per line.
xml_values() { xmllint --xpath "$1" "$SAVER_XML" | sed 's/^ *[a-z_-]*="\(.*\)"$/\1/'; }

echo "-- the host starts it as a hosted saver"
[ "$(xml_values 'string(/screensaver/@name)')" = orvandel ] || fail "the saver's name is not orvandel"
commands=$(xml_values '/screensaver/command/@arg' | xargs)
[ "$commands" = "--root --no-stored-settings" ] || fail "the command is '$commands', not --root --no-stored-settings"

echo "-- every slider's range and default are what the program takes"
# status_of ARG...: the status of a command line that only parses (--help ends before any window).
status_of() { local s=0; "$ORVANDEL" --help "$@" >/dev/null 2>&1 || s=$?; echo "$s"; }
[ "$(status_of $commands)" = 0 ] || fail "the program refuses $commands"
count=$(xml_values 'count(/screensaver/number)')
[ "$count" -eq 3 ] || fail "$count sliders, not 3"
for i in $(seq 1 "$count"); do
    n="/screensaver/number[$i]"
    option=$(xml_values "string($n/@arg)"); option=${option% %}
    low=$(xml_values "string($n/@low)"); high=$(xml_values "string($n/@high)")
    default=$(xml_values "string($n/@default)")
    [ "$(xml_values "string($n/@type)")" = slider ] || fail "$option is not a slider"
    for v in "$low" "$high" "$default"; do
        [ "$(status_of "$option" "$v")" = 0 ] || fail "the program refuses $option $v"
    done
    for v in $((low - 1)) $((high + 1)); do
        [ "$(status_of "$option" "$v")" = 2 ] || fail "the program takes $option $v, outside the slider"
    done
    "$ORVANDEL" --help | grep -q -- "^  $option N" || fail "--help does not list $option"
    # The manual page names the option with its range and default.
    text=$(awk -v o="$(sed 's/-/\\\\-/g' <<<"$option")" '
        $0 == ".TP" { on = 0 } index($0, ".BI " o) == 1 { on = 1 } on' "$MANPAGE")
    for v in "from $low" "to $high" "default is $default"; do
        tr '\n' ' ' <<<"$text" | grep -q "$v" || fail "the manual page's $option does not say '$v'"
    done
done

echo "-- every check box is an option the program takes, on by default"
count=$(xml_values 'count(/screensaver/boolean)')
[ "$count" -eq 4 ] || fail "$count check boxes, not 4"
for i in $(seq 1 "$count"); do
    b="/screensaver/boolean[$i]"
    set_arg=$(xml_values "string($b/@arg-set)"); unset_arg=$(xml_values "string($b/@arg-unset)")
    [ -n "$set_arg$unset_arg" ] && [ -z "$set_arg" -o -z "$unset_arg" ] || fail "check box $i: arg-set '$set_arg', arg-unset '$unset_arg'"
    [ "$(status_of $set_arg $unset_arg)" = 0 ] || fail "the program refuses $set_arg$unset_arg"
    "$ORVANDEL" --help | grep -q -- "$set_arg$unset_arg" || fail "--help does not list $set_arg$unset_arg"
    grep -q -- "$(sed 's/-/\\\\-/g' <<<"$set_arg$unset_arg")" "$MANPAGE" || fail "the manual page lacks $set_arg$unset_arg"
done
[ "$(xml_values 'string(/screensaver/boolean[@arg-set="--fps"]/@id)')" = showfps ] || fail "no frame rate check box"

echo "-- desktop entries"
desktop-file-validate "$SOURCE/packaging/orvandel-screensaver.desktop" "$SOURCE/assets/orvandel.desktop" |
    grep -v ': hint: ' && fail "a desktop entry does not validate"
grep -qx 'Exec=orvandel --root' "$SOURCE/packaging/orvandel-screensaver.desktop" || fail "the saver entry does not run orvandel --root"
grep -qx 'Categories=Screensaver;' "$SOURCE/packaging/orvandel-screensaver.desktop" || fail "the saver entry is not in Screensaver"
grep -qx 'Exec=orvandel /c' "$SOURCE/assets/orvandel.desktop" || fail "the menu entry does not open the options dialog"

echo "-- AppStream metadata"
appstreamcli validate --no-net "$SOURCE"/packaging/*.metainfo.xml || fail "appstreamcli refuses the metadata"

echo "-- the manual page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$MANPAGE" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
for o in $("$ORVANDEL" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$(sed 's/-/\\\\-/g' <<<"$o")" "$MANPAGE" || fail "the manual page lacks $o"
done
echo "PASS"
