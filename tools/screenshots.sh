#!/usr/bin/env bash
# Takes the pictures of every screen in docs/screenshots/ (or the folder given), each drawn
# twice, on OpenGL 3.3 and on OpenGL ES 3.0, with a fixed step and the "high" preset, so the
# two can be compared: a pair that differs in more than 1 % of its pixels fails the run.
#   tools/screenshots.sh [OUT_DIR] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
shift || true
exe=build/release/kolvaran
[[ -x $exe ]] || { cmake --preset release >/dev/null && cmake --build --preset release --target kolvaran; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# name | frames | arguments | script lines (";" between them)
shots=(
  "main-menu|90|--scene main|"
  "robot-shop|60|--scene PlayerSelection|"
  "gun-shop|60|--scene GunSelection|"
  "missions|60|--scene levelSelection --pref MissionOpen=2|"
  "levels|60|--scene LevelSelection --pref LevelOpen=7 --pref MissionOpen=2 --set MissionSelect=2|"
  "story|240|--scene story1|"
  "briefing|240|--scene brief1|"
  "in-level|150|--scene levels|at 5 click btn_Play;at 40 joystick LeftJoyStick 0.2 1"
  "in-level-bike|420|--scene levels|at 5 click btn_Play;at 20 click Transformation_bike;at 330 joystick LeftJoyStick 0 1"
  "in-level-car|420|--scene levels|at 5 click btn_Play;at 20 click Transformation_car;at 330 joystick LeftJoyStick 0 1"
  "in-level-heli|420|--scene levels|at 5 click btn_Play;at 20 click Transformation_heli;at 330 joystick LeftJoyStick 0 1"
  "day-mission|150|--scene levels --set LevelSelect=2|at 5 click btn_Play;at 40 joystick LeftJoyStick 0.2 1"
  "dusk-mission|150|--scene levels --set LevelSelect=7 --set MissionSelect=2|at 5 click btn_Play;at 40 joystick LeftJoyStick 0.2 1"
  "night-mission|150|--scene levels --set LevelSelect=12 --set MissionSelect=3|at 5 click btn_Play;at 40 joystick LeftJoyStick 0.2 1"
  "dawn-mission|150|--scene levels --set LevelSelect=17 --set MissionSelect=4|at 5 click btn_Play;at 40 joystick LeftJoyStick 0.2 1"
  "in-level-hit|900|--scene levels --autoplay|"
  "pause|60|--scene levels|at 5 click btn_Play;at 40 click Pause"
)

status=0
for shot in "${shots[@]}"; do
  IFS='|' read -r name frames args lines <<<"$shot"
  if (($# > 0)) && [[ " $* " != *" $name "* ]]; then
    continue
  fi
  tr ';' '\n' <<<"$lines" >"$work/$name.txt"
  for context in gl gles; do
    flag=$([[ $context == gles ]] && echo --gles || true)
    # shellcheck disable=SC2086 # the arguments are words on purpose
    xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --data-dir "$work/data-$name-$context" \
      --pref Graphics=3 --width 1280 --height 720 --dt 0.0166667 --frames "$frames" \
      --script "$work/$name.txt" $args $flag --screenshot "$work/$name-$context.png" >/dev/null 2>&1 ||
      { echo "$name ($context): the run failed"; status=1; continue 2; }
  done
  cp "$work/$name-gl.png" "$out/$name.png"
  if ! result=$(python3 tools/png_diff.py --threshold 24 --allowed 0.01 "$work/$name-gl.png" "$work/$name-gles.png"); then
    status=1
    result="$result: OpenGL ES differs"
  fi
  echo "$name: $result"
done
exit $status
