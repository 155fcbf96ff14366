#!/usr/bin/env bash
# Installs the built program directory under the user's data directory, with a
# desktop entry and the icon, so the simulator shows in the desktop's menu.
# Usage: tools/install-desktop.sh BUILD_DIR
set -euo pipefail
build=$1
data=${XDG_DATA_HOME:-$HOME/.local/share}
dest="$data/velmora-zolt"
apps="$data/applications"
mkdir -p "$dest" "$apps"
# The program directory must stay writable: the program checks its data files there.
install -m 755 "$build/LK-Zolt" "$dest/LK-Zolt"
for f in LK-Val4.Dat LK-Vt4.Dat LK-Vb4.Dat LK-Vbf4.Dat LK-Vbl4.Dat LK-Vbp4.Dat Readme.txt \
  WhatsNew.txt velmora-zolt.png; do
  install -m 644 "$build/$f" "$dest/$f"
done
entry="$apps/velmora-zolt.desktop"
cat >"$entry" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Velmora-Zolt Simulator
GenericName=LCD handheld game and clock
Comment=Bounce the jumpers from the burning building into the ambulance
Exec="$dest/LK-Zolt"
Icon=$dest/velmora-zolt.png
Terminal=false
Categories=Game;ArcadeGame;
DESKTOP
if command -v desktop-file-validate >/dev/null 2>&1; then desktop-file-validate "$entry"; fi
if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database -q "$apps" || true; fi
echo "Installed in $dest; menu entry $entry"
