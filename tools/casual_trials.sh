#!/usr/bin/env bash
# Plays every level of the campaign TRIES times with the bot playing as a casual player
# (`--autoplay-casual SEED`, one seed per try), each level as the campaign reaches it (the
# level before it just completed, which sets the clock), and prints per level how many tries
# were won, and the health left and the seconds played on average over the tries won; then per
# mission.
# This is how the enemies' tuning is checked: a reasonable player should win every level on
# the first or second try, and keep less health from mission to mission.
#
#   tools/casual_trials.sh [TRIES] [KOLVARAN] [-- EXTRA OPTIONS]
#       default: 12 tries of build/release/kolvaran; e.g. `-- --pref TankSelected=2` plays
#       with the third gun.
set -euo pipefail
cd "$(dirname "$0")/.."
positional=()
while (($#)) && [[ $1 != -- ]]; do positional+=("$1"); shift; done
(($#)) && shift # the --
extra=("$@")
tries=${positional[0]:-12}
exe=${positional[1]:-build/release/kolvaran}
[[ $tries =~ ^[1-9][0-9]*$ ]] || { echo "casual_trials: TRIES must be a whole number above 0" >&2; exit 2; }
[[ -x $exe ]] || { echo "casual_trials: no game at $exe (build the release preset first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

try() { # LEVEL SEED
    "$exe" --headless --autoplay-casual "$2" --dt 0.02 --frames 9000 --set LevelSelect="$1" \
        --set levelNo=$(($1 - 1)) --data-dir "$work/data.$1.$2" "${extra[@]}" 2>/dev/null |
        grep '^level' >"$work/$1.$2" || true
    rm -rf "$work/data.$1.$2"
}
export -f try
export exe work
export extra_line="${extra[*]:-}"
jobs=$(nproc)
for level in $(seq 1 20); do for seed in $(seq 1 "$tries"); do echo "$level $seed"; done; done |
    xargs -P "$jobs" -n 2 bash -c 'extra=($extra_line); try "$0" "$1"'

# Lines read "level N: won, S s, health H, shots K".
for level in $(seq 1 20); do cat "$work/$level".*; done | awk -v tries="$tries" '
    { sub(/^level /, ""); sub(/:/, ""); gsub(/,/, "")
      level = $1; mission = int((level - 1) / 5) + 1
      if ($2 == "won") { won[level]++; health[level] += $6; seconds[level] += $3
                         mwon[mission]++; mhealth[mission] += $6 } }
    END {
      printf "%-6s %-8s %-12s %s\n", "level", "won", "health left", "seconds"
      for (l = 1; l <= 20; l++)
          printf "%-6d %2d of %-3d %-12.1f %.1f\n", l, won[l], tries,
                 won[l] ? health[l] / won[l] : 0, won[l] ? seconds[l] / won[l] : 0
      for (m = 1; m <= 4; m++)
          printf "mission %d: won %d of %d tries, %.1f health left on average\n", m, mwon[m],
                 5 * tries, mwon[m] ? mhealth[m] / mwon[m] : 0
    }'
