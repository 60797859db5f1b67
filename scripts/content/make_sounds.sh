#!/usr/bin/env bash
# Makes every sound the game plays, with sox, into content/Assets/PackResources/Audio/.
# Gains rise and sparkle, losses are low and muted, the home loop is a cheerful major arpeggio.
# Every file is normalised to the same peak (-3 dBFS) so none is louder than another.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
out=content/Assets/PackResources/Audio
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rate=(-r 44100 -c 1)

tone() { # name seconds synth-args... (one synth voice with a soft fade)
  local name=$1 len=$2; shift 2
  sox -n "${rate[@]}" "$tmp/$name.wav" synth "$len" "$@" fade q 0.005 "$len" 0.04
}
seq_of() { # name file... : join pieces one after another
  local name=$1; shift
  sox "$@" "$tmp/$name.wav"
}
finish() { # name: normalise, a touch of reverb-free low-pass for softness, encode
  sox "$tmp/$1.wav" -C 4 "$out/$1.ogg" lowpass 9000 norm -3
}

# Gains: short rising blips.
tone a 0.07 sine 880 ; tone b 0.09 sine 1320
seq_of sfx_corn_increase "$tmp/a.wav" "$tmp/b.wav"; finish sfx_corn_increase
# Losses: a short falling low tone, muted.
tone sfx_corn_decrease 0.22 triangle 330-180 ; sox "$tmp/sfx_corn_decrease.wav" "$tmp/x.wav" vol 0.6; mv "$tmp/x.wav" "$tmp/sfx_corn_decrease.wav"; finish sfx_corn_decrease
# Button: a soft click.
tone sfx_button_press 0.05 sine 1200-900 ; finish sfx_button_press
# Window opening: a quick upward swish.
tone sfx_ui_open 0.16 sine 500-1100 ; finish sfx_ui_open
# Coins: metallic pings.
tone c1 0.06 square 1568 ; tone c2 0.10 sine 2093
seq_of sfx_coin_get "$tmp/c1.wav" "$tmp/c2.wav"; finish sfx_coin_get
tone sfx_coin_collecting 0.08 sine 1760 ; finish sfx_coin_collecting
tone sfx_coin_putting 0.08 sine 1318-1046 ; finish sfx_coin_putting
# Popcorn machine: a pop burst of filtered noise.
sox -n "${rate[@]}" "$tmp/sfx_convertcorn.wav" synth 0.25 pinknoise band 1800 600 fade q 0.005 0.25 0.15; finish sfx_convertcorn
# Unlocks and level-ups: rising major arpeggios.
tone u1 0.09 sine 523 ; tone u2 0.09 sine 659 ; tone u3 0.09 sine 784 ; tone u4 0.22 sine 1046
seq_of sfx_area_unlock "$tmp/u1.wav" "$tmp/u2.wav" "$tmp/u3.wav" "$tmp/u4.wav"; finish sfx_area_unlock
tone l1 0.08 triangle 659 ; tone l2 0.08 triangle 784 ; tone l3 0.2 triangle 988
seq_of sfx_character_lvlup "$tmp/l1.wav" "$tmp/l2.wav" "$tmp/l3.wav"; finish sfx_character_lvlup
tone s1 0.1 sine 784 ; tone s2 0.25 sine 1175
seq_of sfx_skin "$tmp/s1.wav" "$tmp/s2.wav"; finish sfx_skin
# Win: a fanfare; fail: a descending sigh.
tone v1 0.12 square 523 ; tone v2 0.12 square 659 ; tone v3 0.12 square 784 ; tone v4 0.45 square 1046
seq_of sfx_victory "$tmp/v1.wav" "$tmp/v2.wav" "$tmp/v3.wav" "$tmp/v4.wav"; finish sfx_victory
tone f1 0.18 triangle 392 ; tone f2 0.18 triangle 330 ; tone f3 0.4 triangle 262-220
seq_of sfx_fail "$tmp/f1.wav" "$tmp/f2.wav" "$tmp/f3.wav"; finish sfx_fail
# Cheer: a crowd-like swell of shaped noise.
sox -n "${rate[@]}" "$tmp/sfx_cheer.wav" synth 1.0 brownnoise band 1200 900 tremolo 9 40 fade q 0.15 1.0 0.4; finish sfx_cheer
# Wheel spin: a ticking ratchet.
tone t 0.03 square 1400 ; sox -n "${rate[@]}" "$tmp/gap.wav" trim 0 0.05
seq_of sfx_wheel_spin "$tmp/t.wav" "$tmp/gap.wav" "$tmp/t.wav" "$tmp/gap.wav" "$tmp/t.wav" "$tmp/gap.wav" "$tmp/t.wav" "$tmp/gap.wav"; finish sfx_wheel_spin
# Home music: a gentle 8-second loop of two chords with a soft pulse.
for n in C:261.63 E:329.63 G:392.00 A:440.00 F:349.23; do
  k=${n%%:*}; f=${n##*:}
  sox -n "${rate[@]}" "$tmp/n$k.wav" synth 0.5 sine "$f" sine "$(echo "$f*2" | bc -l)" remix - fade q 0.02 0.5 0.2
done
bar1=("$tmp/nC.wav" "$tmp/nE.wav" "$tmp/nG.wav" "$tmp/nE.wav")
bar2=("$tmp/nF.wav" "$tmp/nA.wav" "$tmp/nC.wav" "$tmp/nA.wav")
seq_of carefree_loop "${bar1[@]}" "${bar2[@]}" "${bar1[@]}" "${bar2[@]}"; finish carefree_loop
ls -1 "$out"
