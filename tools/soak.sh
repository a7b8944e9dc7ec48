#!/usr/bin/env bash
# Plays the headless campaign several times back to back, each from a fresh data folder, and
# reports the resident memory of the game after every level and the campaign's speed against
# real time. Fails when a campaign is lost or memory after level 20 is more than 10 % away from
# memory after level 1, either way.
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
    # The game reads its own memory once each level's outcome dialog has stood for a frame, so
    # every figure is taken at the same moment of its level, however fast this script reads.
    # A set number of frames keeps the game on the last dialog after the campaign (about 76 000
    # frames) instead of shutting down.
    first="" last="" played="" wall="" level="" rc="" summary=""
    while IFS= read -r line; do
        case $line in
        level*) level=$line ;;
        "memory after level"*)
            rss=$(sed -nE 's/.*: ([0-9]+) kB resident$/\1/p' <<<"$line")
            echo "run $run: $level, rss ${rss:-?} kB"
            first=${first:-$rss}; last=$rss ;;
        campaign*) summary=$line
                   wall=$(echo "$(date +%s.%N) - $start" | bc -l)
                   played=$(sed -E 's/.*levels, ([0-9.]+) s.*/\1/' <<<"$line") ;;
        "exit "*) rc=${line#exit } ;;
        esac
    done < <("$exe" --headless --autoplay-campaign --dt 0.02 --frames 85000 --report-memory \
        --data-dir "$work/data$run" 2>/dev/null; echo "exit $?")
    [[ -z $summary ]] || echo "run $run: $summary"
    [[ $rc == 0 ]] || { echo "run $run: the campaign was not won (exit ${rc:-?})"; status=1; }
    if [[ -n $first && -n $last ]]; then
        growth=$(echo "($last - $first) * 100 / $first" | bc -l)
        printf 'run %d: rss after level 1 %d kB, after the last %d kB (%+.1f %%)\n' \
            "$run" "$first" "$last" "$growth"
        if (( $(echo "$growth > 10 || $growth < -10" | bc -l) )); then
            echo "run $run: memory after the last level is more than 10 % away from level 1's"
            status=1
        fi
    else
        echo "run $run: no memory figures"
        status=1
    fi
    if [[ -n $played ]]; then
        printf 'run %d: %.1f s of play in %.1f s: %.0f x real time\n' \
            "$run" "$played" "$wall" "$(echo "$played / $wall" | bc -l)"
    fi
done
exit $status
