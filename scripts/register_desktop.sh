#!/usr/bin/env bash
# Tells the desktop about the program for the current user: its launcher
# (which opens project files and the program's "radarudidizar:" links), the
# project file's type and the icon, copied from SHARE (the build's share
# folder) into the user's data folder. Does nothing when all is in place.
# A desktop without the freedesktop tools is told so, and the program still
# runs: the registration is a convenience, never a reason not to start.
set -euo pipefail

share="${1:?usage: register_desktop.sh SHARE_DIR}"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
desktop=radarudidizar.desktop
files=(
  "applications/$desktop"
  mime/packages/radarudidizar.xml
  icons/hicolor/256x256/apps/radarudidizar.png
)
types=(x-scheme-handler/radarudidizar application/x-radarudidizar-project)

for tool in xdg-mime update-desktop-database update-mime-database; do
  if ! command -v "$tool" >/dev/null; then
    echo "register_desktop: $tool is missing; the desktop does not know the program" >&2
    exit 0
  fi
done

changed=0
for f in "${files[@]}"; do
  if ! cmp -s "$share/$f" "$data/$f"; then
    mkdir -p "$(dirname "$data/$f")"
    cp "$share/$f" "$data/$f.new"
    mv "$data/$f.new" "$data/$f"
    changed=1
  fi
done
for t in "${types[@]}"; do
  [ "$(xdg-mime query default "$t" 2>/dev/null || true)" = "$desktop" ] || changed=1
done
[ "$changed" = 1 ] || exit 0

update-desktop-database -q "$data/applications"
update-mime-database "$data/mime"
for t in "${types[@]}"; do
  xdg-mime default "$desktop" "$t"
done
echo "The desktop now opens ${types[*]} with $data/applications/$desktop"
