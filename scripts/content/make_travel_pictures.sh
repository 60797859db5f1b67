#!/usr/bin/env bash
# Makes the home guides' pictures, the housekeeper's portrait and the transport station's fill mask
# with ImageMagick into content/Assets/PackResources/Texture/. No words in pictures: the captions
# come from the language table.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
out=content/Assets/PackResources/Texture
mkdir -p "$out/Guide" "$out/Home"
im() { convert "$@"; }

# A home scene seen from above and behind, as the camera shows it: grass, the cream path, sky band.
home() { # file, then drawing arguments
  local f=$1; shift
  im -size 720x900 xc:'#fffaf0' -fill '#ffffff' -stroke '#adb5bd' -strokewidth 8 \
     -draw "roundrectangle 40,40 680,860 50,50" -stroke none \
     -fill '#bfe8ff' -draw "roundrectangle 60,60 660,240 36,36" \
     -fill '#9be08f' -draw "rectangle 60,200 660,840" -draw "roundrectangle 60,700 660,840 36,36" \
     -fill '#f3e3c3' -draw "polygon 300,840 420,840 390,200 330,200" "$@" "$f"
}
char() { # x y: the character, a yellow capsule with a head
  echo "-fill '#ffd166' -draw \"roundrectangle $(( $1 - 26 )),$(( $2 - 40 )) $(( $1 + 26 )),$(( $2 + 40 )) 24,24\" -draw \"circle $1,$(( $2 - 62 )) $1,$(( $2 - 34 ))\""
}
coin() { # x y r
  echo "-fill '#d49b00' -draw \"circle $1,$(( $2 + 4 )) $(( $1 + $3 )),$(( $2 + 4 ))\" -fill '#ffc300' -draw \"circle $1,$2 $(( $1 + $3 )),$2\""
}
house() { # x y w h wall roof
  echo "-fill '$5' -draw \"rectangle $1,$2 $(( $1 + $3 )),$(( $2 + $4 ))\" -fill '$6' -draw \"polygon $(( $1 - 14 )),$2 $(( $1 + $3 + 14 )),$2 $(( $1 + $3 / 2 )),$(( $2 - $4 / 2 ))\" -fill '#8d5524' -draw \"rectangle $(( $1 + $3 / 2 - 16 )),$(( $2 + $4 - 44 )) $(( $1 + $3 / 2 + 16 )),$(( $2 + $4 ))\""
}
arrow() { # x1 y1 x2 y2: an orange arrow
  echo "-stroke '#ff9f1c' -strokewidth 16 -draw \"line $1,$2 $3,$4\" -stroke none"
}
curve() { # colour width x1 y1 cx cy x2 y2: an open quadratic curve
  local segs
  segs=$(awk -v a="$3" -v b="$4" -v c="$5" -v d="$6" -v e="$7" -v f="$8" 'BEGIN {
    px = a; py = b
    for (i = 1; i <= 24; i++) { t = i / 24; u = 1 - t
      x = u*u*a + 2*u*t*c + t*t*e; y = u*u*b + 2*u*t*d + t*t*f
      printf "-draw \"line %d,%d %d,%d\" ", px, py, x, y; px = x; py = y } }')
  echo "-stroke '$1' -strokewidth $2 $segs -stroke none"
}
draw() { eval "home $1 $2"; }

# 1: welcome, your town: houses on both sides of the path, the character at the front.
draw "$out/Guide/guide_home_1.png" "$(house 90 320 150 130 '#ffafcc' '#ff5a5f') $(house 470 300 160 140 '#bde0fe' '#3a86ff') \
  $(house 110 520 140 120 '#fff3c4' '#ff9f1c') $(house 480 520 150 120 '#caffbf' '#2ec4b6') $(char 360 720)"
# 2: the machine turns popcorn into coins.
draw "$out/Guide/guide_home_2.png" "-fill '#ff5a5f' -draw 'roundrectangle 420,330 600,560 24,24' -fill '#e6f7ff' -draw 'rectangle 445,360 575,460' \
  -fill '#fff3c4' -draw 'circle 480,410 480,390' -draw 'circle 515,395 515,375' -draw 'circle 545,420 545,400' \
  -fill '#fff3c4' -draw 'circle 150,420 150,395' -draw 'circle 190,400 190,372' -draw 'circle 225,430 225,402' -fill '#ffd166' -draw 'circle 190,450 190,424' \
  $(arrow 260 420 400 420) -fill '#ff9f1c' -draw 'polygon 400,396 440,420 400,444' \
  $(coin 470 640 34) $(coin 540 650 34) $(coin 505 600 34) $(char 300 720)"
# Guide 2: walk onto the coins: coins fly from the stack to the character's back.
draw "$out/Guide/guide_pickmoney.png" "$(coin 430 470 34) $(coin 500 470 34) $(coin 465 430 34) $(coin 465 510 34) \
  $(curve '#ffc300' 8 430 420 380 300 340 470) $(curve '#ffc300' 8 500 420 420 260 350 490) \
  $(coin 360 360 24) $(char 330 640) -fill '#ffc300' -draw 'roundrectangle 296,520 364,560 10,10'"
# Guide 3: stand on the glowing pad to pay; the scaffold becomes a shop.
draw "$out/Guide/guide_unlock.png" "-fill '#ced4da' -draw 'rectangle 400,300 600,470' -fill '#b08968' -draw 'rectangle 405,300 420,470' -draw 'rectangle 580,300 595,470' -draw 'rectangle 400,300 600,316' \
  -fill '#3d405b' -draw 'roundrectangle 150,520 400,660 20,20' -fill '#ffc300' -draw 'roundrectangle 150,520 300,660 20,20' \
  $(coin 275 440 26) $(coin 330 400 26) $(char 270 600)"
# Guide 4: upgrade pads, an arrow up over each.
draw "$out/Guide/guide_ability_1.png" "-fill '#3d405b' -draw 'roundrectangle 110,560 290,680 20,20' -draw 'roundrectangle 430,560 610,680 20,20' \
  -fill '#2ec4b6' -draw 'polygon 200,330 260,420 225,420 225,520 175,520 175,420 140,420' -draw 'polygon 520,330 580,420 545,420 545,520 495,520 495,420 460,420' \
  $(char 360 720)"
# Carry more, walk faster, more popcorn: a heap of coins, speed lines, a popcorn heap.
draw "$out/Guide/guide_ability_2.png" "$(coin 140 440 30) $(coin 200 440 30) $(coin 170 400 30) $(coin 170 360 30) \
  -stroke '#ffffff' -strokewidth 10 -draw 'line 280,380 340,380' -draw 'line 260,420 340,420' -draw 'line 280,460 340,460' -stroke none $(char 400 470) \
  -fill '#ffd166' -draw 'circle 560,460 560,420' -fill '#fff3c4' -draw 'circle 530,420 530,394' -draw 'circle 590,420 590,394' -draw 'circle 560,392 560,364' \
  $(arrow 170 300 170 250) $(arrow 400 330 400 280) $(arrow 560 330 560 280)"
# Guide 5: two stations and a jump between them.
draw "$out/Guide/guide_transport.png" "-fill '#2ec4b6' -draw 'ellipse 220,640 110,44 0,360' -draw 'ellipse 500,330 90,36 0,360' \
  -fill '#e6fffb' -draw 'ellipse 220,640 80,30 0,360' -draw 'ellipse 500,330 64,24 0,360' \
  $(curve '#ff9f1c' 12 220 560 330 150 500 280) \
  -fill '#ff9f1c' -draw 'polygon 478,270 520,300 510,250' $(char 220 600)"

# The housekeeper: a round portrait, a kind face under a chef's hat.
im -size 256x256 xc:none -fill '#ff9f1c' -draw "circle 128,128 128,4" -fill '#fff3c4' -draw "circle 128,140 128,60" \
   -fill '#ffffff' -draw "ellipse 128,62 60,34 0,360" -draw "rectangle 88,62 168,92" \
   -fill '#3d405b' -draw "circle 104,132 104,122" -draw "circle 152,132 152,122" \
   -stroke '#3d405b' -strokewidth 6 -fill none -draw "arc 100,150 156,186 20,160" -stroke none \
   -fill '#ffafcc' -draw "circle 90,160 90,150" -draw "circle 166,160 166,150" "$out/Guide/housekeeper.png"

# The station's fill: alpha from opaque at the centre to almost clear at the rim, nothing outside,
# so a rising fill grows from the middle of the pad outward.
im -size 256x256 radial-gradient:white-black \( +clone -fill black -colorize 100 -fill white -draw "circle 128,128 128,2" \) \
   -compose multiply -composite -level 0,100%,1.0 -fx "u>0 ? 0.03+0.97*u : 0" \
   \( -size 256x256 xc:white \) +swap -compose copy_opacity -composite "$out/Home/station_mask.png"
ls -1 "$out/Guide" "$out/Home"
