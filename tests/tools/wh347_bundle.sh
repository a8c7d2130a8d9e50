#!/usr/bin/env bash
# Builds the embedded form bundle from its sources: the form drawing,
# compiled by the bundle compiler.
#
#   wh347_bundle.sh FORM_DRAWING BUNDLE_COMPILER SOURCE_DIR          rewrite assets/wh347_vector_bundle.json
#   wh347_bundle.sh FORM_DRAWING BUNDLE_COMPILER SOURCE_DIR --check  fail unless the committed file is identical
set -euo pipefail
drawing=$1 compiler=$2 src=$3 mode=${4:-}
asset=$src/assets/wh347_vector_bundle.json
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

description="Layout reconstruction of the WH-347 (Rev. January 2025) pages for review, drawn by tools/form_drawing \
from the overlay's cell positions and compiled by tools/bundle_compiler. It is not the Department of Labor's PDF: \
compile the official form with bundle_compiler and put the result in the data folder to print over it."

"$drawing" "$tmp/wh347_form_drawing.pdf"
"$compiler" "$tmp/wh347_form_drawing.pdf" "$tmp/wh347_vector_bundle.json" --description "$description"

if [ "$mode" = --check ]; then
  if ! cmp -s "$tmp/wh347_vector_bundle.json" "$asset"; then
    echo "assets/wh347_vector_bundle.json differs from what the tools build from their sources." >&2
    echo "Rebuild it: cmake --build BUILD --target wh347_bundle" >&2
    diff <(tr ',' '\n' <"$asset") <(tr ',' '\n' <"$tmp/wh347_vector_bundle.json") | head -n 20 >&2 || true
    exit 1
  fi
  echo "assets/wh347_vector_bundle.json matches its sources"
else
  cp "$tmp/wh347_vector_bundle.json" "$asset"
  echo "wrote $asset"
fi
