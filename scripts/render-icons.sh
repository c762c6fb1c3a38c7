#!/usr/bin/env bash
# Renders the program's icon (resources/icons/zorvmanager.svg) into the PNG
# sizes the desktop's icon theme takes (resources/icons/<size>/zorvmanager.png).
# Run by hand after changing the drawing; needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../resources/icons"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$size"
  rsvg-convert --width "$size" --height "$size" --output "$size/zorvmanager.png" zorvmanager.svg
done
