#!/usr/bin/env bash
# Plays the headless campaign several times back to back, each from a fresh data folder, and
# reports the resident memory of the game after every level and the campaign's speed against
# real time. Fails when a campaign is lost or memory after level 20 is more than 10 % above
# memory after level 1.
#
#   tools/soak.sh [RUNS] [KOLVARAN]     (default: 3 runs of build/release/kolvaran)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
exe=${2:-build/release/kolvaran}
[[ -x $exe ]] || { echo "soak: no game at $exe (build the release preset first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for run in $(seq 1 "$runs"); do
    start=$(date +%s.%N)
    # A set number of frames keeps the game on the last dialog after the campaign (about 76 000
    # frames), so that the memory after level 20 is read before the game shuts down.
    coproc GAME { exec "$exe" --headless --autoplay-campaign --dt 0.02 --frames 85000 \
        --data-dir "$work/data$run" 2>/dev/null; }
    pid=$GAME_PID
    exec {out}<&"${GAME[0]}" # bash drops GAME once the game ends
    first="" last="" played="" wall=""
    # The bot writes each level's line as the level ends; the memory is read there and then.
    while IFS= read -r line <&"$out"; do
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
        case $line in
        level*) echo "run $run: $line, rss ${rss:-?} kB"
                first=${first:-$rss}; last=$rss ;;
        campaign*) echo "run $run: $line"
                   wall=$(echo "$(date +%s.%N) - $start" | bc -l)
                   played=$(sed -E 's/.*levels, ([0-9.]+) s.*/\1/' <<<"$line") ;;
        esac
    done
    rc=0
    wait "$pid" || rc=$?
    exec {out}<&-
    [[ $rc -eq 0 ]] || { echo "run $run: the campaign was not won (exit $rc)"; status=1; }
    if [[ -n $first && -n $last ]]; then
        growth=$(echo "($last - $first) * 100 / $first" | bc -l)
        printf 'run %d: rss after level 1 %d kB, after the last %d kB (%+.1f %%)\n' \
            "$run" "$first" "$last" "$growth"
        if (( $(echo "$growth > 10" | bc -l) )); then
            echo "run $run: memory grew by more than 10 %"
            status=1
        fi
    fi
    if [[ -n $played ]]; then
        printf 'run %d: %.1f s of play in %.1f s: %.0f x real time\n' \
            "$run" "$played" "$wall" "$(echo "$played / $wall" | bc -l)"
    fi
done
exit $status
