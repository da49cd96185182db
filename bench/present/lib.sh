# Shared by run.sh and run_wayland.sh: the settings file, the readings from
# /proc and the shared counters, and the summary of the runs.

# write_settings FILE KEY=VALUE...: the INI file of the show's settings.
write_settings() {
    local file=$1 s; shift
    {
        echo "[Option]"
        for s in "$@"; do echo "$s"; done
    } >"$file"
}

# Processor time of a process, user and system, in clock ticks.
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# counter FILE [OFFSET]: the 64-bit count at that byte of a counter file.
counter() { od -An -t u8 -j "${2:-0}" -N 8 "$1" | tr -d ' '; }

# summarize FORMAT: from the runs' lines on stdin, a "median" and a "min"
# line of each column, printed with the printf FORMAT (its first field the
# row's name).
summarize() {
    awk -v fmt="$1" '
        { for (i = 1; i <= NF; i++) v[i, NR] = $i; if (NF > m) m = NF }
        END {
            n = NR
            for (i = 1; i <= m; i++) {
                for (a = 1; a <= n; a++) s[a] = v[i, a]
                for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) if (s[b] < s[a]) { t = s[a]; s[a] = s[b]; s[b] = t }
                med[i] = n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
                lo[i] = s[1]
            }
            printf fmt, "median", med[1], med[2], med[3], med[4], med[5]
            printf fmt, "min", lo[1], lo[2], lo[3], lo[4], lo[5]
        }'
}
