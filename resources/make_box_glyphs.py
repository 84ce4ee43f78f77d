#!/usr/bin/env python3
"""Computes the shades (176..178), box-drawing characters (179..218) and blocks (219..223)
of the built-in 8x16 font and writes them into the font's text form.

Usage: python3 resources/make_box_glyphs.py resources/font8x16.txt

Every other glyph of the file is left exactly as it is. The blocks for these codes must
already be present in the file (header line plus 16 rows); only their rows are replaced.

Geometry, shared by all box characters so that neighbouring cells join:
  single horizontal line: row 7           single vertical line: columns 3 and 4 (0x18)
  double horizontal line: rows 6 and 8    double vertical line: columns 2 and 5 (0x24)
A stroke toward a side always reaches that side's edge of the cell.
"""
import sys

W, H = 8, 16
SINGLE_ROW, DOUBLE_ROWS = 7, (6, 8)
SINGLE_COLS, DOUBLE_COLS = (3, 4), (2, 5)

# Strokes of each box character toward (up, right, down, left): 0 none, 1 single, 2 double.
STROKES = {
    179: (1, 0, 1, 0), 180: (1, 0, 1, 1), 181: (1, 0, 1, 2), 182: (2, 0, 2, 1),
    183: (0, 0, 2, 1), 184: (0, 0, 1, 2), 185: (2, 0, 2, 2), 186: (2, 0, 2, 0),
    187: (0, 0, 2, 2), 188: (2, 0, 0, 2), 189: (2, 0, 0, 1), 190: (1, 0, 0, 2),
    191: (0, 0, 1, 1), 192: (1, 1, 0, 0), 193: (1, 1, 0, 1), 194: (0, 1, 1, 1),
    195: (1, 1, 1, 0), 196: (0, 1, 0, 1), 197: (1, 1, 1, 1), 198: (1, 2, 1, 0),
    199: (2, 1, 2, 0), 200: (2, 2, 0, 0), 201: (0, 2, 2, 0), 202: (2, 2, 0, 2),
    203: (0, 2, 2, 2), 204: (2, 2, 2, 0), 205: (0, 2, 0, 2), 206: (2, 2, 2, 2),
    207: (1, 2, 0, 2), 208: (2, 1, 0, 1), 209: (0, 2, 1, 2), 210: (0, 1, 2, 1),
    211: (2, 1, 0, 0), 212: (1, 2, 0, 0), 213: (0, 2, 1, 0), 214: (0, 1, 2, 0),
    215: (2, 1, 2, 1), 216: (1, 2, 1, 2), 217: (1, 0, 0, 1), 218: (0, 1, 1, 0),
}


def blank():
    return [[0] * W for _ in range(H)]


def hline(g, row, c0, c1):
    for x in range(c0, c1 + 1):
        g[row][x] = 1


def vline(g, col, r0, r1):
    for y in range(r0, r1 + 1):
        g[y][col] = 1


def box(up, right, down, left):
    g = blank()
    vert, horiz = max(up, down), max(left, right)
    if vert == 2 and horiz == 2:
        # Both directions double: the strokes are the walls of a two-pixel-wide road.
        # road = every band the arms cover; inside = the middle of the road; walls = the rest.
        road, inside = blank(), blank()

        def fill(m, rows, cols):
            for y in rows:
                for x in cols:
                    m[y][x] = 1
        fill(road, range(6, 9), range(2, 6))
        if left:
            fill(road, range(6, 9), range(0, 6)); fill(inside, [7], range(0, 5))
        if right:
            fill(road, range(6, 9), range(2, 8)); fill(inside, [7], range(3, 8))
        if up:
            fill(road, range(0, 9), range(2, 6)); fill(inside, range(0, 8), range(3, 5))
        if down:
            fill(road, range(6, 16), range(2, 6)); fill(inside, range(7, 16), range(3, 5))
        for y in range(H):
            for x in range(W):
                g[y][x] = 1 if road[y][x] and not inside[y][x] else 0
    elif vert == 2:
        # Double vertical, single (or no) horizontal.
        through = bool(up and down)
        for col in DOUBLE_COLS:
            if up:
                vline(g, col, 0, SINGLE_ROW)
            if down:
                vline(g, col, SINGLE_ROW, H - 1)
        if left and right:
            hline(g, SINGLE_ROW, 0, W - 1)
        elif left:
            hline(g, SINGLE_ROW, 0, DOUBLE_COLS[0] if through else DOUBLE_COLS[1])
        elif right:
            hline(g, SINGLE_ROW, DOUBLE_COLS[1] if through else DOUBLE_COLS[0], W - 1)
    elif horiz == 2:
        # Double horizontal, single (or no) vertical.
        through = bool(left and right)
        for row in DOUBLE_ROWS:
            if left:
                hline(g, row, 0, SINGLE_COLS[1])
            if right:
                hline(g, row, SINGLE_COLS[0], W - 1)
        for col in SINGLE_COLS:
            if up and down:
                vline(g, col, 0, H - 1)
            elif up:
                vline(g, col, 0, DOUBLE_ROWS[0] if through else DOUBLE_ROWS[1])
            elif down:
                vline(g, col, DOUBLE_ROWS[1] if through else DOUBLE_ROWS[0], H - 1)
    else:
        # Single lines only.
        if left:
            hline(g, SINGLE_ROW, 0, SINGLE_COLS[1])
        if right:
            hline(g, SINGLE_ROW, SINGLE_COLS[0], W - 1)
        for col in SINGLE_COLS:
            if up:
                vline(g, col, 0, SINGLE_ROW)
            if down:
                vline(g, col, SINGLE_ROW, H - 1)
    return ['%02X' % sum(bit << (7 - x) for x, bit in enumerate(row)) for row in g]


def pattern(*row_bytes):
    """A glyph repeating the given row bytes from the top down."""
    return ['%02X' % row_bytes[y % len(row_bytes)] for y in range(H)]


def glyphs():
    out = {
        176: pattern(0x88, 0x22),  # light shade
        177: pattern(0xAA, 0x55),  # medium shade
        178: pattern(0x77, 0xDD),  # dark shade, the light one inverted
        219: ['FF'] + ['C3'] * 12 + ['FF', '00', '00'],  # full block, drawn as a frame
        220: ['00'] * 8 + ['FF'] * 8,  # lower half
        221: ['F0'] * 16,  # left half
        222: ['0F'] * 16,  # right half
        223: ['FF'] * 8 + ['00'] * 8,  # upper half
    }
    for code, strokes in STROKES.items():
        out[code] = box(*strokes)
    return out


def to_row(hex_byte):
    value = int(hex_byte, 16)
    return ''.join('#' if value & (0x80 >> x) else '.' for x in range(W))


def main(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    new = glyphs()
    done = set()
    for i, line in enumerate(lines):
        parts = line.split()
        if len(parts) >= 2 and parts[0] == 'code' and parts[1].isdigit():
            code = int(parts[1])
            if code in new:
                if code in done:
                    sys.exit(f'{path}:{i + 1}: code {code} appears twice')
                rows = lines[i + 1:i + 1 + H]
                if len(rows) != H or any(len(r) != W or set(r) - set('.#') for r in rows):
                    sys.exit(f'{path}:{i + 1}: code {code} is not followed by {H} glyph rows')
                lines[i + 1:i + 1 + H] = [to_row(b) for b in new[code]]
                done.add(code)
    missing = sorted(set(new) - done)
    if missing:
        sys.exit(f'{path}: no block for codes {missing}')
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines))


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
