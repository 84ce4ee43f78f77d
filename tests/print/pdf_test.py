#!/usr/bin/env python3
"""The PDF the editor writes, read back by poppler: its text (pdftotext), its pixels
(pdftoppm), its pages. Usage: pdf_test.py KALDOR FIXTURES"""
import math
import os
import re
import subprocess
import sys
import tempfile
import unittest

KALDOR = FIXTURES = None
# The page's letters are 10 pt DejaVu Sans Mono: 0.602 em wide. pdftotext -layout guesses the
# gaps between words on its own unless it is told the pitch.
PITCH = "6.02"


def run(*args, **kw):
    return subprocess.run(list(args), check=True, capture_output=True, **kw)


class PdfTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.env = dict(os.environ)
        self.env.pop("DISPLAY", None)  # --pdf needs no display
        self.env.pop("WAYLAND_DISPLAY", None)

    def tearDown(self):
        self.dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def pdf_of(self, source, *options):
        out = self.path(os.path.basename(source) + ".pdf")
        run(KALDOR, "--pdf", *options, source, out, env=self.env)
        return out

    def write_text(self, name, lines, encoding="cp866"):
        path = self.path(name)
        with open(path, "wb") as f:
            f.write("".join(l + "\r\n" for l in lines).encode(encoding))
        return path

    def page_text(self, pdf, first=1, last=None, layout=True):
        args = ["pdftotext", "-f", str(first)]
        if last:
            args += ["-l", str(last)]
        if layout:
            args += ["-layout", "-fixed", PITCH]
        return run(*args, pdf, "-").stdout.decode("utf-8")

    def body_lines(self, text):
        """The lines of the pages without the footers, the left margin taken off."""
        lines = []
        for page in text.split("\f"):
            rows = page.rstrip("\n").split("\n")
            while rows and not rows[-1].strip():
                rows.pop()
            if rows and re.search(r"(стр|str)\. \d+ (из|iz) \d+$", rows[-1]):
                rows.pop()
            while rows and not rows[-1].strip():
                rows.pop()
            lines.extend(rows)
        while lines and not lines[-1].strip():
            lines.pop()
        indent = min((len(l) - len(l.lstrip(" ")) for l in lines if l.strip()), default=0)
        return [l[indent:].rstrip() for l in lines]

    def fixture_lines(self, name, encoding):
        with open(os.path.join(FIXTURES, name), "rb") as f:
            text = f.read().decode(encoding)
        lines = [l.rstrip() for l in text.lstrip("\ufeff").replace("\r\n", "\n").split("\n")]
        while lines and not lines[-1]:
            lines.pop()
        # Indentation common to all lines is the margin's business in pdftotext's answer.
        return lines

    def test_text_comes_back_line_by_line(self):
        cases = [("letter_dos866.txt", "cp866"), ("table_dos866.txt", "cp866"),
                 ("letter_utf8.txt", "utf-8"), ("letter_win1251.txt", "cp1251"),
                 ("letter_koi8r.txt", "koi8-r")]
        for name, encoding in cases:
            with self.subTest(name):
                expected = self.fixture_lines(name, encoding)
                got = self.body_lines(self.page_text(self.pdf_of(os.path.join(FIXTURES, name))))
                indent = min(len(l) - len(l.lstrip(" ")) for l in expected if l.strip())
                self.assertEqual(got, [l[indent:] for l in expected])

    def test_reading_order_without_layout(self):
        # Plain extraction (what selection and search use) gives the words in reading order.
        pdf = self.pdf_of(os.path.join(FIXTURES, "table_dos866.txt"))
        words = self.page_text(pdf, layout=False).split()
        expected = " ".join(self.fixture_lines("table_dos866.txt", "cp866")).split()
        self.assertEqual(words[:len(expected)], expected)

    def test_footer_names_file_and_page(self):
        lines = ["строка %d" % i for i in range(1, 201)]
        pdf = self.pdf_of(self.write_text("отчёт.txt", lines))
        first = self.page_text(pdf, 1, 1, layout=False)
        self.assertIn("отчёт.txt", first)
        pages = int(re.search(r"Pages:\s+(\d+)", run("pdfinfo", pdf).stdout.decode()).group(1))
        self.assertIn("стр. 1 из %d" % pages, first)
        self.assertIn("стр. %d из %d" % (pages, pages), self.page_text(pdf, pages, pages, layout=False))

    def test_page_count_of_a_long_text(self):
        count = 32760
        lines = ["Строка номер %05d текста" % i for i in range(1, count + 1)]
        pdf = self.pdf_of(self.write_text("long.txt", lines))
        per_page = len(self.body_lines(self.page_text(pdf, 1, 1)))
        pages = int(re.search(r"Pages:\s+(\d+)", run("pdfinfo", pdf).stdout.decode()).group(1))
        self.assertGreater(per_page, 40)
        self.assertEqual(pages, math.ceil(count / per_page))
        # Every line once, in order.
        self.assertEqual(self.body_lines(self.page_text(pdf)), lines)

    def test_long_lines_continue_on_the_next_row(self):
        long_line = "-".join("слово%03d" % i for i in range(60))  # 539 characters
        lines = ["Начало", long_line, "Конец"]
        pdf = self.pdf_of(self.write_text("wide.txt", lines))
        rows = [r.strip() for r in self.body_lines(self.page_text(pdf))]
        start = rows.index("Начало")
        end = rows.index("Конец")
        pieces = rows[start + 1:end]
        self.assertGreater(len(pieces), 2)
        self.assertEqual("".join(pieces), long_line)

    def test_landscape_and_page_size(self):
        pdf = self.pdf_of(os.path.join(FIXTURES, "letter_dos866.txt"), "--page-size", "A3", "--landscape")
        info = run("pdfinfo", pdf).stdout.decode()
        width, height = map(float, re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info).groups())
        self.assertAlmostEqual(width, 1190.55, delta=1)
        self.assertAlmostEqual(height, 841.89, delta=1)
        self.assertEqual(subprocess.run([KALDOR, "--pdf", "--page-size", "B9", "a", "b"],
                                        capture_output=True, env=self.env).returncode, 2)

    def test_unwritable_folder_leaves_no_file(self):
        source = os.path.join(FIXTURES, "letter_dos866.txt")
        folder = self.path("locked")
        os.mkdir(folder)
        targets = ["/proc/kaldor-test.pdf", os.path.join(self.path("missing"), "out.pdf")]
        if os.geteuid() != 0:  # the superuser writes into any folder
            os.chmod(folder, 0o555)
            targets.append(os.path.join(folder, "out.pdf"))
        for target in targets:
            with self.subTest(target):
                result = subprocess.run([KALDOR, "--pdf", source, target], capture_output=True, env=self.env)
                self.assertEqual(result.returncode, 1)
                self.assertIn(b"cannot write", result.stderr)
                self.assertFalse(os.path.exists(target))
                parent = os.path.dirname(target)
                if os.path.isdir(parent) and parent.startswith(self.dir.name):
                    self.assertEqual(os.listdir(parent), [])

    def script_pdf(self, script):
        """Runs a key script in a folder of its own; the PDF it writes is out.pdf there."""
        path = self.path("run.ks")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        env = dict(self.env, QT_QPA_PLATFORM="offscreen")
        result = subprocess.run([KALDOR, "--script", path], capture_output=True, env=env)
        self.assertEqual(result.returncode, 0, result.stdout.decode() + result.stderr.decode())

    def test_a_shown_block_alone(self):
        cases = [
            # whole lines 2..3
            ("press Down Shift+F12 Down Ctrl+F12\nanswer Yes\n", ["второй ряд", "третий ряд"]),
            # the columns 8..10 of lines 1..2 (a vertical block)
            ("press Right*7 Shift+F12 Down Right*2 Ctrl+F12 Shift+F4\nanswer Yes\n", ["ряд", "ряд"]),
            # No: the whole text
            ("press Shift+F12 Down Ctrl+F12\nanswer No\n", ["первый ряд", "второй ряд", "третий ряд"]),
        ]
        for keys, expected in cases:
            with self.subTest(keys):
                folder = self.path("out")
                os.makedirs(folder, exist_ok=True)
                target = os.path.join(folder, "out.pdf")
                if os.path.exists(target):
                    os.remove(target)
                self.script_pdf('text "первый ряд\\nвторой ряд\\nтретий ряд"\n' + keys +
                                'file "%s"\nmenu mnuSAVEPDF\nexpect message "Сохранить в PDF только отмеченный блок?"\n' % target)
                self.assertEqual(self.body_lines(self.page_text(target)), expected)

    def test_unreadable_text_file(self):
        for source in (self.path("none.txt"), self.dir.name):
            with self.subTest(source):
                result = subprocess.run([KALDOR, "--pdf", source, self.path("out.pdf")],
                                        capture_output=True, env=self.env)
                self.assertEqual(result.returncode, 1)
                self.assertIn(b"cannot read", result.stderr)
                self.assertFalse(os.path.exists(self.path("out.pdf")))


class BoxLinesTest(unittest.TestCase):
    """The box lines of a table, rendered by poppler, are unbroken across the cells."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def render(self, lines, dpi):
        src = os.path.join(self.dir.name, "t.txt")
        with open(src, "wb") as f:
            f.write("".join(l + "\r\n" for l in lines).encode("cp866"))
        pdf = os.path.join(self.dir.name, "t.pdf")
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        run(KALDOR, "--pdf", src, pdf, env=env)
        prefix = os.path.join(self.dir.name, "p%d" % dpi)
        run("pdftoppm", "-gray", "-r", str(dpi), "-f", "1", "-l", "1", pdf, prefix)
        name = [n for n in os.listdir(self.dir.name) if n.startswith("p%d" % dpi)][0]
        with open(os.path.join(self.dir.name, name), "rb") as f:
            data = f.read()
        # A binary PGM: "P5\nW H\n255\n" then the pixels.
        header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        width, height = int(header.group(1)), int(header.group(2))
        pixels = data[header.end():]
        return width, height, pixels

    @staticmethod
    def longest_runs(width, height, pixels):
        """The longest run of dark pixels along any column, and along any row."""
        # Ink is any pixel that is not paper: a thin line at a low resolution is grey, a gap white.
        dark = [p < 200 for p in pixels]
        best_v = best_h = 0
        for x in range(width):
            run_ = 0
            for y in range(height):
                run_ = run_ + 1 if dark[y * width + x] else 0
                best_v = max(best_v, run_)
        for y in range(height):
            run_ = 0
            row = dark[y * width:(y + 1) * width]
            for d in row:
                run_ = run_ + 1 if d else 0
                best_h = max(best_h, run_)
        return best_v, best_h

    def check_table(self, lines, dpi, letter):
        width, height, pixels = self.render(lines, dpi)
        vertical, horizontal = self.longest_runs(width, height, pixels)
        cell_w = letter * 0.602 * dpi / 72
        cell_h_min = letter * 1.1 * dpi / 72
        columns = len(lines[0])
        # The outer frame's lines run from the middle of the first row (column) to the middle of
        # the last, across every row (column) between: a gap anywhere would cut them short.
        self.assertGreaterEqual(vertical, (len(lines) - 1) * cell_h_min * 0.97)
        self.assertGreaterEqual(horizontal, (columns - 1) * cell_w * 0.97)

    def test_joins_at_two_resolutions_and_two_letter_sizes(self):
        narrow = ["╔══════╤══════╗",
                  "║ один │ два  ║",
                  "╟──────┼──────╢",
                  "║ три  │ 4    ║",
                  "╠══════╪══════╣",
                  "║      │      ║",
                  "╚══════╧══════╝"]
        # 110 columns do not fit A4 portrait at 10 pt: the letter shrinks to fit them.
        inner = "─" * 53
        wide = ["┌" + inner + "┬" + inner + "┐"] + ["│" + " " * 53 + "│" + " " * 53 + "│"] * 5 + \
               ["└" + inner + "┴" + inner + "┘"]
        area = (210 - 18 - 12) / 25.4 * 72  # the page's width between its margins, in points
        for lines in (narrow, wide):
            letter = min(10.0, area / (len(lines[0]) * 0.602))
            for dpi in (97, 211):
                with self.subTest(columns=len(lines[0]), dpi=dpi):
                    self.check_table(lines, dpi, letter)


if __name__ == "__main__":
    KALDOR, FIXTURES = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
