#!/usr/bin/env bash
# Checks the Debian package as a user would meet it, on a machine where we are root (CI):
# the validators, the package's file list, dpkg -i, then as an unprivileged user with an empty
# home the installed commands (import, generate, verify) and the window started from the
# desktop entry's Exec line on Xvfb with a screenshot, and at the end dpkg -r, which must leave
# no file of ours outside that user's home.
#   packaging/check-package.sh PACKAGE.deb [SCREEN_GRAB [SCREENSHOT.png]]
# SCREEN_GRAB is the tests' screen-grab tool (build/tests/desktop/screen-grab).
set -euo pipefail
cd "$(dirname "$0")/.."
DEB=$(realpath "$1")
GRAB=${2:-build/tests/desktop/screen-grab}
SHOT=$(realpath -m "${3:-build-package/installed-window.png}")
[ "$(id -u)" -eq 0 ] || { echo "check-package.sh installs the package: run it as root"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }

WORK=$(mktemp -d)
USER_NAME=kodrix-check
cleanup() {
  kill "${APP:-}" "${XVFB:-}" 2>/dev/null || true
  dpkg -s kodrix >/dev/null 2>&1 && dpkg -r kodrix >/dev/null
  id "$USER_NAME" >/dev/null 2>&1 && userdel "$USER_NAME" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

step "validators"
lintian --fail-on error "$DEB"
dpkg-deb -x "$DEB" "$WORK/root"
desktop-file-validate "$WORK/root/usr/share/applications/com.velquen.kodrix.desktop"
appstreamcli validate --no-net "$WORK/root/usr/share/metainfo/com.velquen.kodrix.metainfo.xml"

step "file list"
dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | sort > "$WORK/files"
cat "$WORK/files"
grep -v -E '^/usr(/|$)|^$' "$WORK/files" && fail "files outside /usr"
expected=(
  /usr/bin/kodrix /usr/bin/kodrix-cli
  /usr/lib/kodrix/Kodrix /usr/lib/kodrix/kodrix-cli /usr/lib/kodrix/kodrix-cli-full
  /usr/lib/kodrix/PtQREncode.dll /usr/lib/kodrix/PtImageRW.dll /usr/lib/kodrix/data.mdb
  /usr/lib/kodrix/kodrix-installed /usr/lib/kodrix/操作说明.doc /usr/lib/kodrix/WIFI模板.xls
  /usr/lib/kodrix/文本样式.fr3 /usr/lib/kodrix/VCARD格式名片样式.fr3
  /usr/share/applications/com.velquen.kodrix.desktop
  /usr/share/metainfo/com.velquen.kodrix.metainfo.xml
  /usr/share/mime/packages/kodrix.xml
  /usr/share/icons/hicolor/scalable/apps/kodrix.svg
  /usr/share/doc/kodrix/copyright /usr/share/doc/kodrix/changelog.gz
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/kodrix.png")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" "$WORK/files" || fail "the package lacks $file"
done
[ "$(grep -c '/usr/lib/kodrix/.*模板\.xls$' "$WORK/files")" -eq 9 ] || fail "not nine import templates"

step "dpkg -i"
dpkg -i "$DEB" || { apt-get install -f -y -qq --no-install-recommends; dpkg -s kodrix >/dev/null; }
dpkg -L kodrix | sort > "$WORK/installed"

step "the installed commands as a new user"
HOME_DIR=$WORK/home
useradd --home-dir "$HOME_DIR" --create-home --shell /bin/bash "$USER_NAME"
[ -z "$(ls -A "$HOME_DIR" | grep -v -E '^\.(bashrc|profile|bash_logout)$')" ] || fail "the new home is not empty"
RUNTIME=$WORK/runtime
install -d -m 700 -o "$USER_NAME" "$RUNTIME"
cp data/examples/vcard.xls "$WORK/vcard.xls"
chmod 755 "$WORK"
chmod 644 "$WORK/vcard.xls"
as_user() {
  runuser -u "$USER_NAME" -- env -i HOME="$HOME_DIR" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$RUNTIME" \
    LANG=C.UTF-8 KODRIX_UPDATE_BASE_URL=http://127.0.0.1:9/ ${DISPLAY:+DISPLAY=$DISPLAY} "$@"
}
as_user kodrix-cli import "$WORK/vcard.xls"
as_user kodrix-cli generate
verified=$(as_user kodrix-cli verify | tail -n 1)
echo "$verified"
[[ $verified =~ ^[1-9][0-9]*\ passed,\ 0\ failed ]] || fail "verify: $verified"
USER_FOLDER=$HOME_DIR/.local/share/Kodrix
[ -f "$USER_FOLDER/data.mdb" ] || fail "no user folder at $USER_FOLDER"
ls "$USER_FOLDER"

step "the window from the desktop entry"
EXEC=$(sed -n 's/^Exec=//p' /usr/share/applications/com.velquen.kodrix.desktop | sed 's/ %[fFuU]//g')
# KODRIX_CHECK_DISPLAY names the Xvfb display (":84"), else the first free one from :120.
DISPLAY=${KODRIX_CHECK_DISPLAY:-}
if [ -z "$DISPLAY" ]; then
  for n in $(seq 120 7 400); do [ -e "/tmp/.X11-unix/X$n" ] || { DISPLAY=:$n; break; }; done
fi
export DISPLAY
Xvfb "$DISPLAY" -screen 0 1366x768x24 -nolisten tcp & XVFB=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
as_user sh -c "exec $EXEC" 2>"$WORK/window.log" & APP=$!
WIN=$(timeout 60 xdotool search --sync --onlyvisible --name "Velquen二维码生成软件" | head -1) ||
  fail "no window: $(cat "$WORK/window.log")"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$WIN")"
mkdir -p "$(dirname "$SHOT")"
if [ -x "$GRAB" ]; then
  "$GRAB" "$SHOT" "$X" "$Y" "$WIDTH" "$HEIGHT"
  echo "screenshot: $SHOT"
else
  echo "no screen-grab tool at $GRAB: no screenshot"
fi
xdotool windowclose "$WIN" 2>/dev/null || kill "$APP"
for _ in $(seq 100); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
kill "$APP" 2>/dev/null || true
APP=
kill "$XVFB"
XVFB=

step "dpkg -r"
dpkg -r kodrix
left=()
while read -r file; do
  [ -e "$file" ] || [ -L "$file" ] || continue
  [ -d "$file" ] && [ ! -L "$file" ] && continue # shared folders such as /usr/share/icons stay
  left+=("$file")
done < "$WORK/installed"
[ ${#left[@]} -eq 0 ] || fail "left after dpkg -r: ${left[*]}"
[ -z "$(ls -A /usr/lib/kodrix 2>/dev/null)" ] || fail "/usr/lib/kodrix not empty"
dpkg -s kodrix >/dev/null 2>&1 && fail "dpkg still knows the package after dpkg -r"
# Where an installed program could have put anything: the system's folders, not the user's.
stray=$(find /usr /etc /opt /srv /var/lib -xdev -path /var/lib/dpkg -prune -o \
  -iname '*kodrix*' -newer "$DEB" -print 2>/dev/null || true)
[ -z "$stray" ] || fail "files of ours outside the user's home after dpkg -r: $stray"
echo "package check passed"
