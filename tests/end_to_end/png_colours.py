#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# What a PNG screenshot shows, for the pictures' tests: the count of all its
# pixels, of the white ones, and of each colour named (#rrggbb) exactly.
# Decoded with zlib alone: 8-bit RGB or RGBA, not interlaced, as Chromium writes it.
import struct
import sys
import zlib


def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG")
    at, idat, width, height, kind = 8, b"", 0, 0, 0
    while at < len(data):
        size, name = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if name == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace != 0:
                raise SystemExit("an 8-bit RGB or RGBA PNG, not interlaced, is needed")
        elif name == b"IDAT":
            idat += body
        at += 12 + size
    step = 3 if kind == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind_of_filter, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind_of_filter == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind_of_filter == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind_of_filter == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + nearest) & 0xFF
        rows.append(row)
        previous = row
    for row in rows:
        for x in range(width):
            yield bytes(row[x * step:x * step + 3])


def main():
    wanted = [bytes.fromhex(colour.lstrip("#")) for colour in sys.argv[2:]]
    counts = {colour: 0 for colour in wanted}
    total = white = 0
    for pixel in pixels(sys.argv[1]):
        total += 1
        if pixel == b"\xff\xff\xff":
            white += 1
        elif pixel in counts:
            counts[pixel] += 1
    print(total, white, *[counts[colour] for colour in wanted])


main()
