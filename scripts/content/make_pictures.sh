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
  im -size 540x960 gradient:"$top-$bottom" \
     -fill "$accent" -draw "circle 420,170 420,235" \
     -fill '#ffffff' -draw "ellipse 120,230 70,26 0,360" -draw "ellipse 170,215 55,30 0,360" \
     -draw "ellipse 330,120 60,20 0,360" \
     -fill "$h2" -draw "ellipse 120,760 330,190 180,360" -draw "rectangle 0,760 540,960" \
     -fill "$h1" -draw "ellipse 470,820 360,170 180,360" -draw "rectangle 0,820 540,960" \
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

# Interface pieces: rounded panels and buttons are drawn by the renderer; these are the icons.
im -size 128x128 xc:none -fill '#d49b00' -draw "circle 64,68 64,8" -fill '#ffc300' -draw "circle 64,62 64,6" \
   -fill '#d49b00' -draw "circle 64,62 64,30" -fill '#ffdd55' -draw "circle 64,62 64,36" "$out/UI/coin.png"
im -size 128x128 xc:none -fill '#ffd166' -draw "circle 64,84 64,44" \
   -fill '#fff3c4' -draw "circle 40,60 40,30" -draw "circle 88,60 88,30" -draw "circle 64,42 64,12" \
   "$out/UI/popcorn.png"
im -size 160x160 xc:none -fill '#ffffff' -stroke '#3d405b' -strokewidth 6 \
   -draw "roundrectangle 58,50 102,150 20,20" -draw "circle 80,40 80,16" "$out/UI/finger.png"
im -size 96x160 xc:none -fill '#ff9f1c' -stroke '#b86a00' -strokewidth 4 \
   -draw "polygon 48,4 92,70 64,70 64,156 32,156 32,70 4,70" "$out/UI/arrow.png"
im -size 1080x80 gradient:'#2ec4b6-#9be08f' "$out/UI/progress_fill.png"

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
