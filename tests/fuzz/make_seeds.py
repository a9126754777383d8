#!/usr/bin/env python3
"""Writes the generated seeds of the fuzz targets (whole tiles are too large to keep in the
repository) into <corpus>/<target>/: an elevation tile with a hill and a strip of sea, a short
tile, and an elevation text tile with some "e" (no data) values."""
import math
import os
import struct
import sys

corpus = sys.argv[1]


def put(target, name, data):
    os.makedirs(os.path.join(corpus, target), exist_ok=True)
    with open(os.path.join(corpus, target, name), "wb") as f:
        f.write(data)


values = []
for r in range(202):
    for c in range(202):
        if c < 20:
            e, d = -100, 9
        else:
            e, d = int(1500 * math.exp(-((r - 100) ** 2 + (c - 110) ** 2) / 3000.0)), (r + c) % 9
        values.append(10 * (e - 1500) + d)
put("elevation_tile", "hill.bh2", struct.pack("<%dh" % len(values), *values))
put("elevation_tile", "short.bh2", struct.pack("<%dh" % 2020, *values[:2020]))

rows = []
for r in range(256):
    rows.append(",".join("e" if (c + r) % 97 == 0 else "%.2f" % (100 + r * 0.5 + c * 0.25) for c in range(256)))
text = ("\n".join(rows) + "\n").encode()
put("online_elevation", "tile.txt", text)
put("gsi_tile", "tile.txt", text)
