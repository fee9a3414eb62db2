#!/usr/bin/env bash
# Renders the house ads of the simulated ad network (banner, interstitial and rewarded cards and
# their close button) from their SVG sources in assets/src/ads/ into assets/pictures/.
#
#     tools/art/make_ad_art.sh        (needs rsvg-convert, from librsvg2-bin)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
for name in ad_banner ad_interstitial ad_rewarded ad_close; do
  rsvg-convert --format=png -o "$root/assets/pictures/$name.png" "$root/assets/src/ads/$name.svg"
done
