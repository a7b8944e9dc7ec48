#!/usr/bin/env bash
# Makes the game's sounds with sox (installed by tools/setup.sh) into assets/sounds/.
# Every file is mono 22050 Hz 16-bit WAV: small to commit, and the mixer converts on load.
# -R makes the noise generators repeatable, so running this again gives the same files.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/assets/sounds"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fmt=(-r 22050 -c 1 -b 16)
sx() { sox -R -V1 "$@"; }

# A tone of one note: name, seconds, waveform, frequency, gain in dB.
note() {
  sx -n "${fmt[@]}" "$work/$1.wav" synth "$2" "$3" "$4" fade q 0.005 "$2" 0.04 gain "$5"
}

# button: a short, bright click.
sx -n "${fmt[@]}" "$out/button.wav" synth 0.045 square 1400 fade q 0.001 0.045 0.04 \
  lowpass 5000 gain -10

# levelComplete: a rising major arpeggio that lands on a held top note.
note c1 0.12 triangle 523.25 -8
note c2 0.12 triangle 659.25 -8
note c3 0.12 triangle 783.99 -8
note c4 0.45 triangle 1046.50 -7
sx "$work"/c1.wav "$work"/c2.wav "$work"/c3.wav "$work"/c4.wav "$out/levelComplete.wav"

# levelFailed: three falling tones, the last one sagging.
note f1 0.25 sawtooth 392.00 -14
note f2 0.25 sawtooth 329.63 -14
sx -n "${fmt[@]}" "$work/f3.wav" synth 0.6 sawtooth 261.63-196.00 fade q 0.005 0.6 0.3 \
  lowpass 2000 gain -12
sx "$work"/f1.wav "$work"/f2.wav "$work"/f3.wav "$out/levelFailed.wav"

# gamePlay: an 8 s loop at 120 beats a minute: an eighth-note bass line over four chords, with
# a soft pad. Every note fades in and out, so the loop joins without a click.
bass=(110.00 110.00 220.00 110.00 87.31 87.31 174.61 87.31
      130.81 130.81 261.63 130.81 98.00 98.00 196.00 98.00)
parts=()
for i in $(seq 0 31); do
  f=${bass[$((i % 16))]}
  sx -n "${fmt[@]}" "$work/b$i.wav" synth 0.25 pluck "$f" fade q 0.003 0.25 0.08 gain -6
  parts+=("$work/b$i.wav")
done
sx "${parts[@]}" "$work/bass.wav"
pads=()
for i in 0 1 2 3; do
  case $i in
    0) c="220.00 261.63 329.63" ;; # A minor
    1) c="174.61 220.00 261.63" ;; # F
    2) c="196.00 261.63 329.63" ;; # C
    3) c="196.00 246.94 293.66" ;; # G
  esac
  set -- $c
  sx -n "${fmt[@]}" "$work/p$i.wav" synth 2 sine "$1" synth 2 sine mix "$2" synth 2 sine mix "$3" \
    fade q 0.2 2 0.3 gain -22
  pads+=("$work/p$i.wav")
done
sx "${pads[@]}" "$work/pad.wav"
sx -m "$work/bass.wav" "$work/pad.wav" "$out/gamePlay.wav" gain -n -3

# shot: a sharp burst of noise.
sx -n "${fmt[@]}" "$out/shot.wav" synth 0.18 whitenoise fade q 0.001 0.18 0.17 \
  highpass 600 gain -10

# explosion: a long, low rumble.
sx -n "${fmt[@]}" "$out/explosion.wav" synth 1.4 brownnoise fade q 0.005 1.4 1.2 \
  lowpass 900 overdrive 10 gain -n -3

# hit: a short thud with a little grit.
sx -n "${fmt[@]}" "$work/thud.wav" synth 0.14 sine 160-50 fade q 0.001 0.14 0.12 gain -4
sx -n "${fmt[@]}" "$work/grit.wav" synth 0.14 pinknoise fade q 0.001 0.14 0.13 gain -16
sx -m "$work/thud.wav" "$work/grit.wav" "$out/hit.wav"

# impact: a shot that strikes a wall or the ground, duller and quieter than a hit.
sx -n "${fmt[@]}" "$out/impact.wav" synth 0.1 brownnoise fade q 0.001 0.1 0.09 \
  lowpass 1200 gain -14

# kill: two bright rising tones over a low thump, unlike any other sound of the fight.
note k1 0.08 square 880.00 -18
note k2 0.16 square 1318.51 -18
sx "$work"/k1.wav "$work"/k2.wav "$work/kTones.wav"
sx -n "${fmt[@]}" "$work/kThump.wav" synth 0.24 sine 120-40 fade q 0.001 0.24 0.2 gain -6
sx -m "$work/kTones.wav" "$work/kThump.wav" "$out/kill.wav"

# damage: the player's form is struck: a harsh low buzz that drops.
sx -n "${fmt[@]}" "$out/damage.wav" synth 0.22 sawtooth 140-70 fade q 0.002 0.22 0.15 \
  overdrive 12 lowpass 1500 gain -12

# transform: a rising mechanical whirr with a tremolo.
sx -n "${fmt[@]}" "$out/transform.wav" synth 0.8 square 180-720 tremolo 24 60 \
  fade q 0.01 0.8 0.15 lowpass 3000 gain -16

# Engine loops of one second, a whole number of cycles of every tone and tremolo, so they
# repeat without a click; each vehicle plays its own louder the faster it goes.
# bikeEngine: a buzzing single cylinder.
sx -n "${fmt[@]}" "$out/bikeEngine.wav" synth 1 sawtooth 110 synth 1 square mix 55 \
  tremolo 30 40 lowpass 1800 gain -16
# carEngine: a deeper, smoother hum.
sx -n "${fmt[@]}" "$out/carEngine.wav" synth 1 sawtooth 60 synth 1 sine mix 120 \
  tremolo 20 30 lowpass 900 gain -14
# heliEngine: the chop of the rotor blades over a turbine rumble.
sx -n "${fmt[@]}" "$out/heliEngine.wav" synth 1 brownnoise tremolo 12 85 lowpass 700 gain -8

# typing: a soft tick, one for every character a briefing types.
sx -n "${fmt[@]}" "$out/typing.wav" synth 0.025 square 2400 fade q 0.001 0.025 0.02 \
  lowpass 4000 gain -18

# denied: two short low buzzes, for a press that cannot be done (a shop item the cash does not
# cover).
note d1 0.09 square 196.00 -16
note d2 0.14 square 164.81 -16
sx -n "${fmt[@]}" "$work/gap.wav" trim 0 0.05
sx "$work"/d1.wav "$work"/gap.wav "$work"/d2.wav "$out/denied.wav" lowpass 1500

for f in "$out"/*.wav; do
  printf '%-20s %s s\n' "$(basename "$f")" "$(soxi -D "$f")"
done
