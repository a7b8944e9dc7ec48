#!/usr/bin/env bash
# Voices the mission stories of assets/story/lines.tsv with espeak-ng and sox (installed by
# tools/setup.sh) into assets/sounds/story<mission>_<picture>_<line>.wav: mono 22050 Hz 16-bit
# WAV like the other sounds. Each line is normalised and followed by a short pause, so the
# story (which moves on when a clip ends) breathes between lines. Running it again gives the
# same files.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
lines="$root/assets/story/lines.tsv"
out="$root/assets/sounds"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A calm, low narrator: the English voice with a male variant, a little slower than default.
voice=(-v en-us+m3 -s 150 -p 38)

while IFS=$'\t' read -r mission picture line text; do
  case "$mission" in '#'* | '') continue ;; esac
  name="story${mission}_${picture}_${line}"
  espeak-ng "${voice[@]}" -w "$work/$name.wav" -- "$text"
  # A touch of radio band-pass, as if heard over the police channel, then 0.1 s before and
  # 0.45 s after the words.
  sox -R -V1 "$work/$name.wav" -r 22050 -c 1 -b 16 "$out/$name.wav" \
    highpass 180 lowpass 5500 gain -n -3 pad 0.1 0.45
  echo "$name: $text"
done <"$lines"
