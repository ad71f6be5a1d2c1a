#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Writes the image files of the vorlix-scan format test with ImageMagick, all
# from one sample frame: a crop of samples/compact-ticket.png, gray and
# tinted. damaged*.jpg are baseline.jpg with the bytes FF D3 (a restart
# marker out of sequence) inserted into its scan data.
# Usage: tests/imagefiles/make-files.sh   (needs imagemagick with its HEIF and WebP coders)
set -eu
cd "$(dirname "$0")"
src=../../samples/compact-ticket.png
crop="-crop 240x200+200+140 +repage"
tint="-colorspace sRGB +level-colors #182848,#f4ecd8 -type TrueColor"

convert $src $crop -type Grayscale gray.png
convert $src $crop $tint -interlace PNG PNG48:interlaced16.png
convert $src $crop $tint -quality 90 baseline.jpg
convert $src $crop -type Grayscale -interlace JPEG -quality 85 progressive-gray.jpg
convert $src $crop $tint -colorspace CMYK -quality 90 cmyk.jpg
convert $src $crop $tint -quality 80 lossy.webp
convert $src $crop -define webp:lossless=true lossless.webp
convert $src $crop $tint -quality 60 phone.heic
convert $src $crop $tint -quality 60 phone.avif
convert $src $crop -type Grayscale frame.pgm

# damage FRACTION OUT: baseline.jpg with FF D3 inserted at FRACTION (a/b) of
# its scan data, after a byte other than FF.
damage() {
  sos=$(grep -obUaP '\xff\xda' baseline.jpg | head -1 | cut -d: -f1)
  size=$(wc -c < baseline.jpg)
  at=$(( sos + (size - sos) * ${1%/*} / ${1#*/} ))
  while [ "$(dd if=baseline.jpg bs=1 skip=$((at - 1)) count=1 2>/dev/null | od -An -tx1 | tr -d ' ')" = ff ]; do
    at=$((at + 1))
  done
  { head -c "$at" baseline.jpg; printf '\377\323'; tail -c +"$((at + 1))" baseline.jpg; } > "$2"
}
# Without restart intervals libjpeg cannot resynchronise: the rows after the
# marker are lost, the symbol with them when the marker comes early.
damage 1/3 damaged.jpg
damage 97/100 damaged-late.jpg
