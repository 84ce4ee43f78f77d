#!/usr/bin/env python3
"""Accuracy and speed of `kaldor --detect` beside `enca -L russian` and `uchardet`.

Builds a corpus from the Russian manual pages of the Debian package manpages-ru (the pages
with an odd index in the sorted list; make_bigram_tables.py learns from the even ones), runs
the three detectors on the same sample files in one run and prints the share of right answers
per set, code page and sample size. Then times the detection of a 2.5 MB text beside iconv
converting the same file.

Sets:
  plain   running text of N Cyrillic letters, in Dos866, Win1251, KOI8-R and UTF-8;
  tables  Dos866 documents in which box tables (single and double lines, 176..223) hold part
          of the words, and the same documents in UTF-8 (box-drawing characters);
  latin   the Russian text with as many Latin letters of the pages' English parts beside it
          (option names, code, addresses), in the four code pages.

Needs: apt-get install manpages-ru enca uchardet (benchmark only, not for CI).
Usage: python3 scripts/detect_accuracy.py [KALDOR] [--samples N] [--seed S] [--keep DIR]
"""
import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import manpage_text  # noqa: E402

SIZES = (50, 200, 1000, 10000)
ENCODINGS = {'Dos866': 'cp866', 'Win1251': 'cp1251', 'KOI8-R': 'koi8_r', 'UTF-8': 'utf-8'}
CYRILLIC = re.compile('[А-Яа-яЁё]')
# What each tool calls the four code pages.
NAMES = {
    'Dos866': {'dos866', 'ibm866', 'cp866', '866'},
    'Win1251': {'win1251', 'cp1251', 'windows-1251'},
    'KOI8-R': {'koi8-r', 'koi8r'},
    'UTF-8': {'utf-8', 'utf8'},
}
SINGLE = '─│┌┐└┘├┤┬┴┼'
DOUBLE = '═║╔╗╚╝╠╣╦╩╬'


def cyrillic_count(text):
    return len(CYRILLIC.findall(text))


class Corpus:
    def __init__(self, rng):
        self.rng = rng
        self.pages = [p for p in manpage_text.pages(1) if cyrillic_count(p) > 200]
        self.latin_lines = [l.strip() for p in self.pages for l in p.split('\n')
                            if len(l.strip()) > 20 and not CYRILLIC.search(l) and re.search('[A-Za-z]{3}', l)]

    def text(self, letters):
        """Running text from a random place that holds exactly `letters` Cyrillic letters
        (continuing into the next pages when one page is too short)."""
        k = self.rng.randrange(len(self.pages))
        page = self.pages[k]
        pos = self.rng.randrange(len(page))
        # Start at a line start, so samples begin as documents do.
        pos = page.rfind('\n', 0, pos) + 1
        out, count = [], 0
        while True:
            for ch in page[pos:]:
                out.append(ch)
                if CYRILLIC.match(ch):
                    count += 1
                    if count == letters:
                        return ''.join(out)
            k = (k + 1) % len(self.pages)
            page, pos = self.pages[k], 0
            out.append('\n')

    def with_latin(self, letters):
        """The Russian text line by line, each line followed by Latin lines until there are at
        least as many Latin letters as Cyrillic ones."""
        lines = self.text(letters).split('\n')
        out, latin = [], 0
        for line in lines:
            out.append(line)
            need = cyrillic_count(line)
            while need > 0:
                extra = self.rng.choice(self.latin_lines)
                out.append(extra)
                n = len(re.findall('[A-Za-z]', extra))
                need -= n
                latin += n
        return '\n'.join(out)

    def with_tables(self, letters):
        """A document of text and box tables: about half of the words stand in table cells."""
        words = self.text(letters).split()
        out, i = [], 0
        while i < len(words):
            if self.rng.random() < 0.5:
                # A paragraph of 5..25 words, broken at 70 columns.
                n = self.rng.randint(5, 25)
                line = ''
                for w in words[i:i + n]:
                    if len(line) + len(w) + 1 > 70:
                        out.append(line)
                        line = ''
                    line = (line + ' ' + w).strip()
                out.append(line)
                i += n
            else:
                cols = self.rng.randint(2, 4)
                rows = self.rng.randint(1, 4)
                cells = words[i:i + cols * rows]
                i += cols * rows
                out.extend(self.table(cells, cols))
        return '\n'.join(out)

    def table(self, cells, cols):
        lines_, rows = [], (len(cells) + cols - 1) // cols
        cells = cells + [''] * (rows * cols - len(cells))
        width = [max(6, max(len(cells[r * cols + c]) for r in range(rows)) + 2) for c in range(cols)]
        style = DOUBLE if self.rng.random() < 0.5 else SINGLE
        h, v, tl, tr, bl, br, lm, rm, tm, bm, x = style

        def rule(left, mid, right):
            return left + mid.join(h * w for w in width) + right
        lines_.append(rule(tl, tm, tr))
        for r in range(rows):
            lines_.append(v + v.join(' ' + cells[r * cols + c].ljust(width[c] - 1) for c in range(cols)) + v)
            lines_.append(rule(lm, x, rm) if r < rows - 1 else rule(bl, bm, br))
        return lines_


def encode(text, codec):
    return text.encode(codec, errors='replace')


def normalise(name):
    name = name.strip().lower()
    for page, names in NAMES.items():
        if name in names:
            return page
    return name or 'none'


def run_kaldor(kaldor, files):
    out = subprocess.run([kaldor, '--detect'] + files, capture_output=True, text=True).stdout
    return {l.rsplit(': ', 1)[0]: normalise(l.rsplit(': ', 1)[1]) for l in out.splitlines() if ': ' in l}


def run_tool(command, files):
    """Runs a detector that prints "FILE: guess" per file on the files, 500 at a time."""
    result = {}
    for i in range(0, len(files), 500):
        chunk = files[i:i + 500]
        out = subprocess.run(command + chunk, capture_output=True, text=True).stdout
        lines = out.splitlines()
        if len(chunk) == 1:
            lines = ['%s: %s' % (chunk[0], lines[0] if lines else '')]
        for l in lines:
            if ': ' in l:
                name, guess = l.rsplit(': ', 1)
                result[name] = normalise(guess)
    return result


def median_time(command, runs=15):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, shell=True, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap.add_argument('kaldor', nargs='?', default=os.path.join(root, 'build', 'app', 'kaldor'))
    ap.add_argument('--samples', type=int, default=200, help='samples per set, code page and size')
    ap.add_argument('--seed', type=int, default=866)
    ap.add_argument('--keep', help='write the corpus into this folder and keep it')
    args = ap.parse_args()
    for tool in ('enca', 'uchardet', 'iconv'):
        if not shutil.which(tool):
            sys.exit('%s is missing: apt-get install manpages-ru enca uchardet' % tool)
    rng = random.Random(args.seed)
    corpus = Corpus(rng)
    folder = args.keep or tempfile.mkdtemp(prefix='kaldor-detect-')
    os.makedirs(folder, exist_ok=True)

    sets = [('plain', list(ENCODINGS), corpus.text), ('tables', ['Dos866', 'UTF-8'], corpus.with_tables),
            ('latin', list(ENCODINGS), corpus.with_latin)]
    truth, groups = {}, []
    for set_name, pages, make in sets:
        for size in SIZES:
            count = args.samples if size <= 1000 else max(20, args.samples // 5)
            texts = [make(size) for _ in range(count)]
            for page in pages:
                files = []
                for k, text in enumerate(texts):
                    path = os.path.join(folder, '%s-%d-%s-%03d.txt' % (set_name, size, page, k))
                    with open(path, 'wb') as f:
                        f.write(encode(text, ENCODINGS[page]))
                    truth[path] = page
                    files.append(path)
                groups.append((set_name, size, page, files))

    every = list(truth)
    answers = {'kaldor': run_kaldor(args.kaldor, every), 'enca': run_tool(['enca', '-L', 'russian', '-i'], every),
               'uchardet': run_tool(['uchardet'], every)}
    tools = list(answers)
    print('Accuracy (%% right) on samples of N Cyrillic letters from manpages-ru; %d files' % len(every))
    print('%-7s %-8s %6s %5s  %8s %8s %8s' % ('set', 'code', 'N', 'files', *tools))
    worst = {}
    for set_name, size, page, files in groups:
        row = []
        for tool in tools:
            right = sum(1 for f in files if answers[tool].get(f) == page)
            share = 100.0 * right / len(files)
            row.append(share)
            if size >= 200:
                worst[tool] = min(worst.get(tool, 100.0), share)
        print('%-7s %-8s %6d %5d  %7.1f%% %7.1f%% %7.1f%%' % (set_name, page, size, len(files), *row))
    for tool in tools:
        wrong = {}
        for f, page in truth.items():
            guess = answers[tool].get(f, 'none')
            if guess != page:
                wrong[(page, guess)] = wrong.get((page, guess), 0) + 1
        top = sorted(wrong.items(), key=lambda kv: -kv[1])[:6]
        print('%s: worst set of N >= 200: %.1f%%; commonest mistakes: %s' % (
            tool, worst[tool], ', '.join('%s->%s %d' % (a, b, n) for (a, b), n in top) or 'none'))

    # Speed: a 2.5 MB Win1251 text, detected and converted by iconv, each the median of 15 runs.
    big = os.path.join(folder, 'big-win1251.txt')
    text, size = [], 0
    while size < 2_500_000:
        piece = corpus.text(10000)
        text.append(piece)
        size += len(encode(piece, 'cp1251'))
    with open(big, 'wb') as f:
        f.write(encode('\n'.join(text), 'cp1251')[:2_500_000])
    empty = os.path.join(folder, 'empty.txt')
    open(empty, 'wb').close()
    detect = median_time("'%s' --detect '%s'" % (args.kaldor, big))
    start = median_time("'%s' --detect '%s'" % (args.kaldor, empty))
    iconv = median_time("iconv -f CP1251 -t UTF-8 '%s'" % big)
    print('Speed on %s (%d bytes), median of 15 runs, whole processes:' % (os.path.basename(big), os.path.getsize(big)))
    print('  kaldor --detect %.1f ms (of which %.1f ms start an empty run: loading Qt), '
          'iconv -f CP1251 -t UTF-8 %.1f ms, ratio %.2f; without the start %.1f ms, ratio %.2f' % (
              detect * 1000, start * 1000, iconv * 1000, detect / iconv, (detect - start) * 1000,
              max(detect - start, 0) / iconv))
    print('  (the detection alone, in the process, beside iconv(3): build/bench/bench '
          '--benchmark_filter="Detect|Iconv(Library|Program)Win1251")')
    if not args.keep:
        shutil.rmtree(folder)


if __name__ == '__main__':
    main()
