#!/usr/bin/env bash
# installed_start_test.sh <cmake> <build folder>
# Installs the built program into a temporary prefix and starts the installed launcher offscreen,
# with no program folder given and a new data folder. Its first start copies the installed
# database template to <data>/pua; once that file is there the program is ended. The installed
# program folder must be left exactly as it was installed. The web engine comes with the portal
# window's plugin, installed beside the program: the starting program must not have it loaded.
set -euo pipefail
cmake=$1
build=$2
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
program_folder="$work/prefix/lib/tarneva-pu"
for f in tarneva libtarneva_portal.so sysinc.dat net.dat UserManual.pdf Reports.pua Tools; do
  [ -e "$program_folder/$f" ] || { echo "not installed: $program_folder/$f"; exit 1; }
done
[ -L "$work/prefix/bin/tarneva" ] || { echo "no launcher in $work/prefix/bin"; exit 1; }
[ -f "$work/prefix/share/applications/tarneva-pu.desktop" ] || { echo "no desktop entry"; exit 1; }
[ -f "$work/prefix/share/icons/hicolor/48x48/apps/tarneva-pu.png" ] || { echo "no icon"; exit 1; }
listing() { (cd "$program_folder" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)

mkdir -p "$work/data" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
unset TARNEVA_PROGRAM_DIR
export TARNEVA_DATA_DIR="$work/data/TarnevaPU" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=offscreen PATH="$work/prefix/bin:$PATH"
(cd "$work" && exec tarneva) >"$work/out.log" 2>&1 &
pid=$!

for _ in $(seq 1 600); do
  if [ -s "$TARNEVA_DATA_DIR/pua" ]; then break; fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the installed program ended before it made its database:"; cat "$work/out.log"; exit 1
  fi
  sleep 0.1
done
[ -s "$TARNEVA_DATA_DIR/pua" ] || { echo "no database made in $TARNEVA_DATA_DIR"; cat "$work/out.log"; exit 1; }

if grep -q libQt6WebEngine "/proc/$pid/maps"; then
  echo "the starting program has the web engine loaded:"; grep libQt6WebEngine "/proc/$pid/maps" | head -3; exit 1
fi
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
[ "$before" = "$(listing)" ] || { echo "the program folder changed while the program ran"; exit 1; }
echo "installed program started from $program_folder"
