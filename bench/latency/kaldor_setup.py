#!/usr/bin/env python3
"""Prepares a folder to run an editor binary from: the binary (and its help page) copied in,
its settings file written beside it, and the benchmark texts.

  kaldor_setup.py FOLDER BINARY [--font-size N] [--max-lines N] [--line-length N]
                                [--width PX] [--height PX]
  kaldor_setup.py --text FILE --lines N --length N      a text of Russian lines (Dos866)
  kaldor_setup.py --sample FILE                          every screen character, a table
"""
import argparse
import os
import shutil
import struct
import sys

TWIPS_PER_PIXEL = 15


def settings_bytes(font_size, max_lines, line_length, width_px, height_px):
    # 42 bytes, little-endian: the layout the editor reads beside its executable.
    def color(rgb):  # red in the lowest byte
        return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF)
    return struct.pack('<hhhhIIIiifiih', -1, font_size, -1, -1, color(0x000000), color(0xFF0000),
                       color(0xFFFFFF), max_lines, line_length, 5.0, width_px * TWIPS_PER_PIXEL,
                       height_px * TWIPS_PER_PIXEL, -1)


LETTERS = bytes([0xAF, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 0x8C, 0xA8, 0xE0, 0xAD,
                 0xA0, 0xE8, 0xA5, 0xAB, 0xEF, 0x91, 0xAB, 0xAE, 0xA2, 0xAE])


def russian_line(length, seed):
    out = bytearray()
    i = 0
    while len(out) < length:
        out.append(0x20 if (i + seed) % 8 == 7 else LETTERS[(i * 7 + seed) % 20])
        i += 1
    out[-1] = 0xEF
    return bytes(out)


def write_text(path, lines, length):
    with open(path, 'wb') as f:
        for n in range(lines):
            f.write(russian_line(length, n) + b'\r\n')


def write_sample(path):
    rows = []
    controls = [c for c in range(1, 32) if c not in (9, 10, 13, 26)]
    rows.append(bytes(controls))
    for start in range(32, 256, 32):
        rows.append(bytes(c for c in range(start, start + 32)))
    rows.append(b'')
    rows.append(bytes([0xC9]) + bytes([0xCD]) * 10 + bytes([0xD1]) + bytes([0xCD]) * 10 + bytes([0xBB]))
    rows.append(bytes([0xBA]) + russian_line(10, 1) + bytes([0xB3]) + b'Latin text' + bytes([0xBA]))
    rows.append(bytes([0xC7]) + bytes([0xC4]) * 10 + bytes([0xC5]) + bytes([0xC4]) * 10 + bytes([0xB6]))
    rows.append(bytes([0xBA]) + b'0123456789' + bytes([0xB3]) + russian_line(10, 3) + bytes([0xBA]))
    rows.append(bytes([0xC8]) + bytes([0xCD]) * 10 + bytes([0xCF]) + bytes([0xCD]) * 10 + bytes([0xBC]))
    rows.append(b'')
    rows.append(bytes([0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFE]) * 4)
    rows.append(b'The quick brown fox jumps over the lazy dog_ {[(|)]} @#$%^&*~`')
    for n in range(20):
        rows.append(russian_line(60 + n, n))
    with open(path, 'wb') as f:
        for r in rows:
            f.write(r + b'\r\n')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('folder', nargs='?')
    ap.add_argument('binary', nargs='?')
    ap.add_argument('--font-size', type=int, default=14)
    ap.add_argument('--max-lines', type=int, default=8192)
    ap.add_argument('--line-length', type=int, default=1024)
    ap.add_argument('--width', type=int, default=800)
    ap.add_argument('--height', type=int, default=548)
    ap.add_argument('--text')
    ap.add_argument('--lines', type=int, default=8192)
    ap.add_argument('--length', type=int, default=1022)
    ap.add_argument('--sample')
    ap.add_argument('--spelling', choices=('on', 'off'), default='on',
                    help='checking as you type (kaldor.cfg beside the settings)')
    a = ap.parse_args()
    if a.text:
        write_text(a.text, a.lines, a.length)
        return
    if a.sample:
        write_sample(a.sample)
        return
    if not a.folder or not a.binary:
        ap.error('FOLDER and BINARY are needed')
    os.makedirs(a.folder, exist_ok=True)
    target = os.path.join(a.folder, 'kaldor')
    shutil.copy2(a.binary, target)
    help_page = os.path.join(os.path.dirname(a.binary), 'kaldor-help.html')
    if os.path.exists(help_page):
        shutil.copy2(help_page, a.folder)
    with open(os.path.join(a.folder, 'kaldor.ini'), 'wb') as f:
        f.write(settings_bytes(a.font_size, a.max_lines, a.line_length, a.width, a.height))
    with open(os.path.join(a.folder, 'kaldor.cfg'), 'w') as f:
        f.write(f'CheckSpelling={a.spelling}\n')


if __name__ == '__main__':
    sys.exit(main())
