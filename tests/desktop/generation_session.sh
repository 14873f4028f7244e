#!/usr/bin/env bash
# Drives the generate command of the real program on Xvfb with real pointer and key events
# (xdotool): the settings dialog opens and hides, the code is dragged on the background
# picture and confirmed with Enter, the window keeps painting the progress while a long list
# is made and read back, and the closing report lists the record without a picture.
# Saves the four screenshots into OUT_DIR (the README's come from docs/screenshots).
#   tests/desktop/generation_session.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
OUT=$(realpath "${2:-docs/screenshots}")
GRAB=$BUILD/tests/desktop/screen-grab
for tool in Xvfb xdotool sqlite3; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (./dev test installs it)"; exit 77; }
done
WORK=$(mktemp -d)
trap 'kill "${APP:-}" "${XVFB:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/program" "$WORK/runtime" "$OUT"
chmod 700 "$WORK/runtime"
P=$WORK/program
cp -r "$BUILD/Kodrix/." "$P/"
# XDG_DATA_HOME: a run moves the last run's pictures to the trash, here the session's own.
export XDG_RUNTIME_DIR=$WORK/runtime XDG_DATA_HOME=$WORK/data KODRIX_MESSAGES=stderr KODRIX_UPDATE_BASE_URL=http://127.0.0.1:9/
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
CLI=("$P/kodrix-cli" --program-folder "$P")
fail() { echo "FAILED: $*"; exit 1; }

# A fresh list: the example texts, then enough lines that the run takes a while, one record
# whose file name leaves the output folder, and a background picture for the code.
"${CLI[@]}" import data/examples/single-text.xls >/dev/null # replaces the list
seq 1 3000 | sed 's/^/第&条/' > "$WORK/lines.txt"
"${CLI[@]}" import "$WORK/lines.txt" >/dev/null
WITH_PAYLOAD=$("${CLI[@]}" payloads | grep -vc '^""$')
sqlite3 "$P/data.mdb" "update list set filename='../外面' where rowid = (select min(rowid) + 2 from list)"
python3 - "$P/背景.bmp" <<'PY'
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
for setting in "backcolorfrom 图片颜色" "backcolorpicture $P/背景.bmp" "height 180" "width 180"; do
    "${CLI[@]}" settings set $setting >/dev/null
done

for n in $(seq 90 7 400); do [ -e /tmp/.X11-unix/X$n ] || { DISPLAY=:$n; break; }; done
export DISPLAY
Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp & XVFB=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
"$P/Kodrix" 2>"$WORK/stderr" & APP=$!
WIN=$(xdotool search --sync --name "Velquen二维码生成软件" | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$WIN")" # X, Y of the main window
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
window() { xdotool search --sync --onlyvisible --name "$1" | tail -1; }
grab() { # grab FILE WINDOW
    eval "$(xdotool getwindowgeometry --shell "$2" | sed 's/^/S_/')"
    "$GRAB" "$1" "$S_X" "$S_Y" "$S_WIDTH" "$S_HEIGHT"
}
shot() { grab "$1" "$(window "$2")"; } # shot FILE TITLE: the visible window of that title
waitfor() { # waitfor TEXT: a notice the program wrote
    for _ in $(seq 600); do grep -q "$1" "$WORK/stderr" && return 0; sleep 0.1; done
    fail "no \"$1\" from the program: $(cat "$WORK/stderr")"
}

click 582 42                        # 设置
sleep 1; shot "$OUT/settings-dialog.png" 软件设置
xdotool key Escape; sleep 1
[ -z "$(xdotool search --onlyvisible --name 软件设置)" ] || fail "Escape did not hide the settings dialog"

click 180 92                        # 生成二维码
waitfor 请您拖动条形码
PLACE=$(window 二维码生成); sleep 1
eval "$(xdotool getwindowgeometry --shell "$PLACE" | sed 's/^/P_/')"
xdotool mousemove $((P_X + 270)) $((P_Y + 230)) mousedown 1 sleep 0.3 \
    mousemove $((P_X + 220)) $((P_Y + 190)) sleep 0.3 mousemove $((P_X + 170)) $((P_Y + 150)) sleep 0.3 mouseup 1
sleep 1                             # the code dragged up and left by 100, 80
shot "$OUT/placement-window.png" 二维码生成
xdotool key Return                  # confirms; the pictures are made on workers

# The window paints while the pictures are made: the progress changes between two looks.
PROGRESS=$(window 生成进度); sleep 0.3
grab "$OUT/generation-progress.png" "$PROGRESS"; sleep 0.3
grab "$WORK/progress.png" "$PROGRESS" || fail "the progress ended too soon to be seen twice"
cmp -s "$OUT/generation-progress.png" "$WORK/progress.png" && fail "the progress did not move"

window 生成结果 >/dev/null; sleep 1
shot "$OUT/closing-report.png" 生成结果
xdotool key Return; sleep 0.5
MADE=$(find "$P/二维码" -maxdepth 1 -name '*.JPG' | wc -l)
[ "$MADE" -eq $((WITH_PAYLOAD - 1)) ] || fail "$MADE pictures for $WITH_PAYLOAD codes" # one bad name
[ ! -e "$P/外面.JPG" ] || fail "a picture left the output folder"
click 811 36                        # 关闭
for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP" 2>/dev/null && fail "the close command did not end the program"
echo "generation session passed: $MADE pictures, screenshots in $OUT"
