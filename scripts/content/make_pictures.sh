#!/usr/bin/env bash
# Makes the game's pictures with ImageMagick into content/Assets/PackResources/Texture/.
# No words in pictures: every visible word comes from the language table; numbers only where the
# picture is the number (the settlement's multiplier badges).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
out=content/Assets/PackResources/Texture
mkdir -p "$out/UI" "$out/Guide"
font=DejaVu-Sans-Bold
im() { convert "$@"; }

# Multiplier badges, named as the settlement loads them: 250 -> "2.5", 300 -> "3".
for m in 1 1.2 1.5 2 2.5 3 4 5; do
  im -size 320x200 xc:none \
     -fill '#d49b00' -draw "roundrectangle 6,14 314,196 60,60" \
     -fill '#ffc300' -draw "roundrectangle 6,4 314,186 60,60" \
     -font "$font" -pointsize 100 -fill white -stroke '#9a5b00' -strokewidth 6 -gravity center \
     -annotate +0-6 "x$m" -stroke none -annotate +0-6 "x$m" \
     "$out/$m.png"
done

# Soft scenery for the transition and loading windows: sky gradient, hills, a sun, popcorn puffs.
scene() { # file sky-top sky-bottom hill1 hill2 accent
  local f=$1 top=$2 bottom=$3 h1=$4 h2=$5 accent=$6
  # The sky's gradient is dithered from 16 bits, so its few colour steps show no bands; the front hill
  # runs past both edges, so no corner of the back one shows.
  im -size 540x960 gradient:"$top-$bottom" -ordered-dither o8x8,256 \
     -fill "$accent" -draw "circle 420,170 420,235" \
     -fill '#ffffff' -draw "ellipse 120,230 70,26 0,360" -draw "ellipse 170,215 55,30 0,360" \
     -draw "ellipse 330,120 60,20 0,360" \
     -fill "$h2" -draw "ellipse 120,760 330,190 180,360" -draw "rectangle 0,760 540,960" \
     -fill "$h1" -draw "ellipse 400,820 520,170 180,360" -draw "rectangle 0,820 540,960" \
     -fill '#f3e3c3' -draw "polygon 230,960 310,960 285,700 262,700" \
     -fill '#fff3c4' -draw "circle 150,880 150,896" -draw "circle 176,872 176,890" -draw "circle 162,858 162,872" \
     -fill '#ffd166' -draw "circle 392,900 392,914" -draw "circle 372,890 372,906" \
     "$f"
}
scene "$out/UI/trans_battle_1.png" '#8fd3ff' '#e6f7ff' '#9be08f' '#5fbf7a' '#ffd166'
scene "$out/UI/trans_battle_2.png" '#7cc6f5' '#dff3ff' '#7fd19b' '#3aa57a' '#ff9f1c'
scene "$out/UI/trans_battle_3.png" '#9ad8ff' '#f0faff' '#a8e6a1' '#2ec4b6' '#ffc300'
scene "$out/UI/trans_home_1.png" '#ffd8a8' '#fff4e0' '#9be08f' '#6cc58a' '#ff9f1c'
scene "$out/UI/trans_home_2.png" '#ffc9d6' '#fff0f4' '#b5e8a0' '#7cc98a' '#ffd166'
scene "$out/UI/trans_home_3.png" '#c9b8ff' '#f1ecff' '#9be08f' '#4fb58c' '#ffc300'
scene "$out/UI/loading_bg.png" '#8fd3ff' '#e6f7ff' '#9be08f' '#5fbf7a' '#ffd166'

# Interface pieces. Panels and buttons are white rounded rectangles the windows tint and draw
# nine-sliced (border 40 px each side), so the corners stay round at every size; a button has a
# darker lip below that reads as its thickness.
im -size 128x128 xc:none -fill white -draw "roundrectangle 2,2 125,125 38,38" "$out/UI/round_panel.png"
im -size 128x128 xc:none -fill '#c8c8c8' -draw "roundrectangle 2,10 125,125 38,38" \
   -fill white -draw "roundrectangle 2,2 125,116 38,38" "$out/UI/round_button.png"
# A ribbon for a window's title (the win's "Well done!"): a white band over greyer folded tails,
# tinted by the window and nine-sliced (64 px at the tails, 24 px above and below).
im -size 256x112 xc:none \
   -fill '#b4b4b4' -draw "polygon 0,30 64,30 64,104 0,104 20,67" -draw "polygon 256,30 192,30 192,104 256,104 236,67" \
   -fill '#7a7a7a' -draw "polygon 40,88 64,88 64,104" -draw "polygon 216,88 192,88 192,104" \
   -fill white -draw "roundrectangle 40,8 216,88 10,10" "$out/UI/ribbon.png"
# A gear for the settings button: a toothed wheel with a hole, white for tinting.
tooth() { printf 'translate 64,64 rotate %d roundrectangle -12,-58 12,58 5,5' "$1"; }
im -size 128x128 xc:none -fill white -draw "translate 64,64 circle 0,0 0,44" \
   -draw "$(tooth 0)" -draw "$(tooth 45)" -draw "$(tooth 90)" -draw "$(tooth 135)" \
   \( -size 128x128 xc:none -fill white -draw "circle 64,64 64,84" \) -compose DstOut -composite \
   "$out/UI/gear.png"
# A play triangle with round corners for the buttons that go on (next level, next guide step).
im -size 128x128 xc:none -fill white -stroke white -strokewidth 18 -draw "stroke-linejoin round polygon 42,26 106,64 42,102" \
   "$out/UI/play.png"
im -size 128x128 xc:none -fill '#d49b00' -draw "circle 64,68 64,8" -fill '#ffc300' -draw "circle 64,62 64,6" \
   -fill '#d49b00' -draw "circle 64,62 64,30" -fill '#ffdd55' -draw "circle 64,62 64,36" "$out/UI/coin.png"
im -size 128x128 xc:none -fill '#ffd166' -draw "circle 64,84 64,44" \
   -fill '#fff3c4' -draw "circle 40,60 40,30" -draw "circle 88,60 88,30" -draw "circle 64,42 64,12" \
   "$out/UI/popcorn.png"
im -size 160x160 xc:none -fill '#ffffff' -stroke '#3d405b' -strokewidth 6 \
   -draw "roundrectangle 58,50 102,150 20,20" -draw "circle 80,40 80,16" "$out/UI/finger.png"
# The teaching hand: an index finger up over a fist, outlined by drawing the shapes twice.
hand='roundrectangle 48,10 76,104 14,14 roundrectangle 44,76 128,150 26,26 circle 90,86 90,73 circle 106,90 106,78 circle 120,100 120,89 ellipse 40,118 12,24 0,360'
im -size 160x160 xc:none -fill '#3d405b' -stroke '#3d405b' -strokewidth 12 -draw "$hand" -stroke none -fill '#ffffff' \
   -draw "$hand" -fill '#ffd9c2' -draw "roundrectangle 54,16 70,38 8,8" "$out/UI/hand.png"
im -size 96x160 xc:none -fill '#ff9f1c' -stroke '#b86a00' -strokewidth 4 \
   -draw "polygon 48,4 92,70 64,70 64,156 32,156 32,70 4,70" "$out/UI/arrow.png"
im -size 1080x80 gradient:'#2ec4b6-#9be08f' "$out/UI/progress_fill.png"

# Why a run ended, for the failed window: a heavier rival, a cliff, an empty bucket.
fig=()
figure() { # x y scale(tenths) colour: a capsule body and a round head, into fig
  local x=$1 y=$2 k=$3 c=$4
  fig=(-fill "$c" -draw "roundrectangle $((x - 22 * k / 10)),$((y - 40 * k / 10)) $((x + 22 * k / 10)),$((y + 40 * k / 10)) $((20 * k / 10)),$((20 * k / 10))"
       -draw "circle $x,$((y - 62 * k / 10)) $x,$((y - 84 * k / 10))")
}
figure 180 190 18 '#e63946'; big=("${fig[@]}")
figure 70 215 9 '#3a86ff'
im -size 280x280 xc:none -fill '#f5e6c8' -draw "ellipse 140,255 135,22 0,360" "${big[@]}" "${fig[@]}" \
   -fill '#fff3c4' -draw "circle 112,120 112,132" -draw "circle 126,96 126,106" -draw "circle 102,84 102,92" \
   "$out/UI/dead_rival.png"
figure 205 215 9 '#3a86ff'
im -size 280x280 xc:none -fill '#f5e6c8' -draw "rectangle 0,160 140,280" -fill '#e0c9a0' -draw "rectangle 128,160 140,280" \
   -fill '#3d405b' -draw "rectangle 140,160 280,280" -fill '#f2cc8f' \
   -draw "polygon 140,160 156,160 140,184" -draw "polygon 140,208 156,184 156,214 140,238" -draw "polygon 140,262 156,238 156,268 140,280" \
   "${fig[@]}" -stroke '#adb5bd' -strokewidth 6 -draw "line 190,70 190,110" -draw "line 220,64 220,104" \
   "$out/UI/dead_cliff.png"
im -size 280x280 xc:none -fill '#e63946' -draw "polygon 70,100 210,100 190,250 90,250" \
   -fill white -draw "polygon 76,140 204,140 199,176 81,176" \
   -fill '#c92a35' -draw "ellipse 140,100 70,18 0,360" -fill '#8a1c24' -draw "ellipse 140,100 60,12 0,360" \
   -fill '#ffd166' -draw "circle 60,252 60,258" -draw "circle 222,248 222,254" \
   "$out/UI/dead_empty.png"

# Guide pictures (picture tips): what to do, shown, not told.
guide() { # file: background, a phone outline, and a drawing
  local f=$1; shift
  im -size 720x900 xc:'#fffaf0' -fill '#ffffff' -stroke '#adb5bd' -strokewidth 8 \
     -draw "roundrectangle 160,40 560,860 50,50" -stroke none -fill '#8fd3ff' -draw "rectangle 180,100 540,800" \
     -fill '#f5e6c8' -draw "polygon 250,800 470,800 400,300 320,300" "$@" "$f"
}
guide "$out/Guide/guide_swipe.png" -fill '#3a86ff' -draw "circle 360,640 360,610" \
      -stroke '#ff9f1c' -strokewidth 14 -draw "line 230,720 490,720" -draw "line 230,720 262,700" -draw "line 490,720 458,700"
guide "$out/Guide/guide_jump.png" -fill '#3a86ff' -draw "circle 360,560 360,530" \
      -fill '#3d405b' -draw "rectangle 290,650 430,690" -stroke '#ff9f1c' -strokewidth 14 \
      -draw "line 360,760 360,600" -draw "line 360,600 336,630" -draw "line 360,600 384,630"
guide "$out/Guide/guide_gate.png" -fill '#2ec4b6' -draw "roundrectangle 250,380 350,470 20,20" \
      -fill '#ff5a5f' -draw "rectangle 370,380 470,470" -fill '#3a86ff' -draw "circle 300,640 300,610"
guide "$out/Guide/guide_coins.png" -fill '#ffc300' -stroke '#d49b00' -strokewidth 4 \
      -draw "circle 300,500 300,470" -draw "circle 360,500 360,470" -draw "circle 420,500 420,470" \
      -stroke none -fill '#3a86ff' -draw "circle 360,660 360,630"
ls -1 "$out" "$out/UI" "$out/Guide"

# Home pads: the progress masks' alpha runs from opaque on the left to clear on the right.
mkdir -p "$out/Home"
im -size 256x16 xc:white \( -size 16x256 gradient:white-black -rotate -90 \) \
   -compose copy_opacity -composite "$out/Home/pad_mask.png"
