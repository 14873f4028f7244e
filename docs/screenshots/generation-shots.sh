#!/usr/bin/env bash
# Takes the screenshots of the settings dialog, the placement window and the closing report
# under Xvfb, with real pointer and key events (xdotool), from a copy of the built program
# folder: docs/screenshots/generation-shots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
OUT=docs/screenshots
GRAB=$BUILD/tests/desktop/screen-grab
WORK=$(mktemp -d)
trap 'kill "${APP:-}" "${XVFB:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT
cp -r "$BUILD/Kodrix/." "$WORK/"
CLI=("$WORK/kodrix-cli" --program-folder "$WORK")

# The example list, one record whose file name leaves the output folder, and a background
# picture on which the code is placed.
"${CLI[@]}" import data/examples/single-text.xls >/dev/null
sqlite3 "$WORK/data.mdb" "update list set filename='../外面' where rowid = (select min(rowid) + 2 from list)"
python3 - "$WORK/背景.bmp" <<'PY'
import struct, sys
w, h = 480, 400
row = (w * 3 + 3) & ~3
pixels = bytearray()
for y in range(h):
    line = bytearray()
    for x in range(w):
        line += bytes((235 - y * 60 // h, 245, 200 + x * 55 // w))  # blue, green, red
    pixels += line + bytes(row - len(line))
header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], 'wb').write(header + info + pixels)
PY
"${CLI[@]}" settings set backcolorfrom 图片颜色 >/dev/null
"${CLI[@]}" settings set backcolorpicture "$WORK/背景.bmp" >/dev/null
"${CLI[@]}" settings set height 180 >/dev/null
"${CLI[@]}" settings set width 180 >/dev/null

export DISPLAY=:97
Xvfb $DISPLAY -screen 0 1280x900x24 -nolisten tcp & XVFB=$!
sleep 1
"$WORK/Kodrix" & APP=$!
sleep 3
WIN=$(xdotool search --sync --name "Velquen二维码生成软件" | head -1)
eval "$(xdotool getwindowgeometry --shell "$WIN")" # X, Y
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep "${3:-1}"; }
shot() { # shot FILE TITLE: the visible window of that title
    local win; win=$(xdotool search --sync --onlyvisible --name "$2" | tail -1)
    eval "$(xdotool getwindowgeometry --shell "$win" | sed 's/^/S_/')"
    "$GRAB" "$OUT/$1" "$S_X" "$S_Y" "$S_WIDTH" "$S_HEIGHT"
}

click 582 42 2                      # 设置
shot settings-dialog.png 软件设置
xdotool key Escape; sleep 1

click 180 92 2                      # 生成二维码: the placement prompt comes first
xdotool key Return; sleep 1         # closes the prompt
PLACE=$(xdotool search --sync --onlyvisible --name 二维码生成 | tail -1)
eval "$(xdotool getwindowgeometry --shell "$PLACE" | sed 's/^/P_/')"
xdotool mousemove $((P_X + 270)) $((P_Y + 230)) mousedown 1 sleep 0.3 \
    mousemove $((P_X + 220)) $((P_Y + 190)) sleep 0.3 mousemove $((P_X + 170)) $((P_Y + 150)) sleep 0.3 mouseup 1
sleep 1                             # the code dragged up and left by 100, 80
shot placement-window.png 二维码生成
xdotool key Return; sleep 4         # confirms; the run and the read-back follow
shot closing-report.png 生成结果
xdotool key Return; sleep 1
click 811 36 1                      # 关闭
