#!/usr/bin/env bash
# Renders every SVG source in assets/src/ to a PNG of the same name in assets/pictures/, at the
# size the source declares (one pixel per field or canvas unit): the title screens' walking
# cockroach and the share screen's save button.
#
#     tools/art/render_svg_art.sh        (needs rsvg-convert, Debian's librsvg2-bin)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
for source in "$root"/assets/src/*.svg; do
  rsvg-convert "$source" --output "$root/assets/pictures/$(basename "$source" .svg).png"
done
