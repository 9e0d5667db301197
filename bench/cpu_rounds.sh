# Sourced by the comparisons against qqwing: CPU seconds from the kernel (cpu_seconds.py),
# commands taken in turn round after round, and each one's median and spread.

# The CPU seconds of one run: input file, output file, command.
cpu() {
    python3 bench/cpu_seconds.py "$@"
}

# The words after the first, turned left by the first (a round's number), so that in
# each round another program goes first and none keeps a place that favours it (a cache
# still warm from the program before, a neighbour's burst at a round's start).
in_turn() {
    local turn=$1
    shift
    local words=("$@")
    turn=$((turn % ${#words[@]}))
    echo "${words[@]:turn}" "${words[@]:0:turn}"
}

# "MEDIAN SPREAD": the median of the seconds given, and their spread, the largest less the
# smallest, in percent of the median.
median_spread() {
    printf '%s\n' "$@" | sort -g | awk '{ s[NR] = $1 } END {
        m = NR % 2 ? s[(NR + 1) / 2] : (s[NR / 2] + s[NR / 2 + 1]) / 2
        printf "%.6f %.1f\n", m, (m > 0 ? 100 * (s[NR] - s[1]) / m : 0) }'
}

# What the figures were measured on, as the first lines of the report.
describe_run() {
    local rounds=$1
    echo "# $(date -u '+%Y-%m-%d %H:%M UTC'); load average $(cut -d' ' -f1-3 /proc/loadavg)" \
        "on $(nproc) CPUs ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'))"
    echo "# CPU seconds (user + system, wait4), median of $rounds rounds taken in turn;" \
        "± is the spread, largest less smallest, in % of the median"
}
