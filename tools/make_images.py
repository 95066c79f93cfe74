#!/usr/bin/env python3
"""Draws the bundle's images into resources/images (or the folder given):

- disKey.png, 40 x 30: the keyboard-dismiss button, a small keyboard over a downward chevron on
  a dark rounded key, as it sits just above the keyboard's area;
- icon.png, 57 x 57: the application's home-screen icon, a speech bubble with a clock face
  (a text that goes out later) on a blue-green tile.

The output is the same on every run.
"""
import math
import os
import sys

from raster import (Canvas, circle, polygon, rgb, ring, rounded_rect, segment, union,
                    vertical_gradient)


def dismiss_key():
    c = Canvas(40, 30)
    c.paint(rounded_rect(0.5, 0.5, 39.5, 29.5, 5),
            vertical_gradient(rgb("#5b616b", 0.92), rgb("#2f333a", 0.92), 0, 30))
    # The keyboard: a light outline, two rows of keys and the space bar, on whole pixels so
    # that the keys stay apart at this size.
    c.paint(rounded_rect(8, 4, 32, 18, 1.5), rgb("#e8eaee"))
    c.paint(rounded_rect(9, 5, 31, 17, 0.8), rgb("#3b4048"))
    keys = [rounded_rect(x, y, x + 2, y + 2, 0.3) for y in (6, 9) for x in range(10, 29, 3)]
    keys.append(rounded_rect(13, 13, 27, 15, 0.5))
    c.paint(union(*keys), rgb("#e8eaee"))
    # The chevron: put the keyboard away.
    c.paint(union(segment(14.5, 21.5, 20, 25.5, 2.2), segment(20, 25.5, 25.5, 21.5, 2.2)),
            rgb("#ffffff"))
    return c


def icon():
    c = Canvas(57, 57)
    tile = rounded_rect(0, 0, 57, 57, 10)
    c.paint(tile, vertical_gradient(rgb("#2f9be8"), rgb("#18b87a"), 0, 57))
    # A soft gloss over the top half, as home-screen icons of the device have.
    c.paint(lambda x, y: tile(x, y) and (x - 28.5) ** 2 / 1600 + (y + 18) ** 2 / 1500 <= 1,
            (1, 1, 1, 0.18))
    # The speech bubble with its tail.
    bubble = union(rounded_rect(8, 11, 49, 41, 12),
                   polygon([(15, 37), (13, 49), (25, 39.5)]))
    c.paint(bubble, rgb("#ffffff"))
    # The clock face inside it.
    c.paint(ring(28.5, 26, 10.5, 8.8), rgb("#1f8fd6"))
    for hour in range(12):
        a = hour * math.pi / 6
        r0, r1 = (6.2, 8.0) if hour % 3 == 0 else (7.0, 8.0)
        c.paint(segment(28.5 + r0 * math.sin(a), 26 - r0 * math.cos(a),
                        28.5 + r1 * math.sin(a), 26 - r1 * math.cos(a), 1.0),
                rgb("#1f8fd6"))
    c.paint(segment(28.5, 26, 28.5, 19.5, 1.8), rgb("#23313f"))   # minute hand at twelve
    c.paint(segment(28.5, 26, 33.0, 28.6, 1.8), rgb("#23313f"))   # hour hand past four
    c.paint(circle(28.5, 26, 1.5), rgb("#e8453c"))
    return c


def main(folder):
    os.makedirs(folder, exist_ok=True)
    dismiss_key().save(os.path.join(folder, "disKey.png"))
    icon().save(os.path.join(folder, "icon.png"))


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "images"))
