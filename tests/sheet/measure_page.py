#!/usr/bin/env python3
"""Measures a printed sheet's page from its picture, as a ruler on the paper would.

    measure_page.py blanks PAGE.pgm DPI   the name line's blanks, in mm, left to right
    measure_page.py cells PAGE.pgm DPI    the cells of the grids, in mm (the smallest)

PAGE.pgm is one page rendered in grey (pdftoppm -gray). The blanks are the first long
horizontal lines from the top (the lines to write on, above any grid). The cells are the
distances between the grids' vertical lines: the columns of ink that run the length of a
grid.
"""

import sys


def read_pgm(path):
    data = open(path, "rb").read()
    fields = data.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    return width, height, fields[4][-width * height:]


def dark_runs(values, least):
    """(start, length) of each run of dark values at least `least` long."""
    runs, start = [], None
    for i, value in enumerate(list(values) + [255]):
        if value < 128 and start is None:
            start = i
        elif value >= 128 and start is not None:
            if i - start >= least:
                runs.append((start, i - start))
            start = None
    return runs


def blanks(width, height, pixels, mm):
    for y in range(height):
        runs = dark_runs(pixels[y * width:(y + 1) * width], int(10 * mm))
        if runs:
            return [length / mm for _, length in runs]
    return []


def cells(width, height, pixels, mm):
    longest = []
    for x in range(width):
        column = bytes(pixels[y * width + x] for y in range(height))
        runs = dark_runs(column, 1)
        longest.append(max((length for _, length in runs), default=0))
    tallest = max(longest)
    lines = []  # [first, last] columns of each line
    for x, run in enumerate(longest):
        if run >= 0.8 * tallest:
            if lines and x == lines[-1][1] + 1:
                lines[-1][1] = x
            else:
                lines.append([x, x])
    centres = [(first + last) / 2 for first, last in lines]
    gaps = [(b - a) / mm for a, b in zip(centres, centres[1:])]
    # The gaps between two grids side by side are not cells: cells are the common gap.
    gaps.sort()
    return gaps[len(gaps) // 4:len(gaps) // 4 + 1] if gaps else []


def main():
    what, path, dpi = sys.argv[1], sys.argv[2], float(sys.argv[3])
    width, height, pixels = read_pgm(path)
    mm = dpi / 25.4
    found = (blanks if what == "blanks" else cells)(width, height, pixels, mm)
    print(" ".join(f"{value:.1f}" for value in found))


main()
