#!/usr/bin/env bash
# Makes the disc writer's window and button images (plain drawn frames) with
# ImageMagick. The images are kept in images/; run again only to change them.
set -euo pipefail
cd "$(dirname "$0")/images"
frame() { # name width height fill border
  convert -size "$2x$3" xc:none -fill "$4" -stroke "$5" -draw "roundrectangle 0,0,$(($2-1)),$(($3-1)),6,6" \
          -fill '#e9e9e9' -stroke none -draw "rectangle 1,1,$(($2-2)),38" "$1"
}
frame FrmDlgT.png 120 160 white '#9a9a9a'
frame FrmDlg.png 120 160 white '#9a9a9a'
convert -size 40x40 xc:'#f7f7f7' -fill none -stroke '#d4d4d4' -draw "rectangle 0,0,39,39" FrmDlgInner.png
button() { # name top bottom text-border
  convert -size 60x36 gradient:"$2"-"$3" -fill none -stroke "$4" -draw "roundrectangle 0,0,59,35,4,4" "$1"
}
button BtnNormal.png '#fdfdfd' '#e3e3e3' '#a8a8a8'
button BtnOver.png '#ffffff' '#d9ecfb' '#5a9bd5'
button BtnPressed.png '#4d8fcc' '#2f6ea8' '#2a5f90'
button BtnSelected.png '#f2f8fe' '#d3e6f8' '#5a9bd5'
button BtnDisable.png '#f4f4f4' '#f4f4f4' '#cfcfcf'
close() { # name colour
  convert -size 44x23 xc:none -stroke "$2" -strokewidth 2 -draw "line 17,6 27,16" -draw "line 27,6 17,16" "$1"
}
close BtnDlgCloseNormal.png '#8c8c8c'
close BtnDlgCloseOver.png '#d9534f'
close BtnDlgClosePressed.png '#a94442'
close BtnDlgCloseSelected.png '#5a9bd5'
close BtnDlgCloseDisable.png '#d0d0d0'
icon() { # name colour glyph
  convert -size 64x64 xc:none -fill "$2" -draw "circle 32,32 32,2" -fill white -font DejaVu-Sans-Bold \
          -pointsize 40 -gravity center -annotate +0+0 "$3" "$1"
}
icon Warning.png '#f0ad4e' '!'
icon Info.png '#5bc0de' 'i'
icon Question.png '#5a9bd5' '?'
icon Alert.png '#d9534f' '!'
convert -size 64x64 xc:none -fill '#d8d8d8' -stroke '#7a7a7a' -draw "circle 32,32 32,3" \
        -fill '#9fc5e8' -draw "circle 32,32 32,14" -fill white -draw "circle 32,32 32,27" Discwriter.png
