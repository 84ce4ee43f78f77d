#!/usr/bin/env python3
"""`kaldor --spell FILE` beside `hunspell -l` on the same texts, in one run.

Two texts of 32760 lines: the Russian bench text (the line generator the benchmarks share:
letters and spaces, 75 characters a line, 2.5 MB) and a text of real words of the Russian
dictionary with one word in twenty misspelt. KALDOR reads each in code page 866, hunspell the
same text in UTF-8, both with the Russian and English dictionaries. Each command runs five
times; the best wall-clock and CPU times are reported, with the ratio KALDOR / hunspell.

    bench/spelling/spell_vs_hunspell.py build/app/kaldor
"""
import os
import resource
import subprocess
import sys
import tempfile
import time

# The bench text's line generator, shared with the latency harness.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'latency'))
from kaldor_setup import russian_line  # noqa: E402

LINES = 32760
RUNS = 5


def bench_text():
    return b"".join(russian_line(75, n) + b"\r\n" for n in range(LINES))


def words_text():
    stems = []
    with open("/usr/share/hunspell/ru_RU.dic", encoding="utf-8", errors="replace") as dic:
        next(dic)
        for entry in dic:
            word = entry.split("/")[0].strip()
            if len(word) >= 4 and word.isalpha() and word.lower() == word:
                try:
                    word.encode("cp866")
                except UnicodeEncodeError:
                    continue
                stems.append(word)
            if len(stems) >= 60000:
                break
    seed = 12345
    lines = []
    for _ in range(LINES):
        line = []
        while len(" ".join(line)) < 70:
            seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
            word = stems[(seed >> 8) % len(stems)]
            if (seed >> 3) % 20 == 0:
                word = word[0] + word[2] + word[1] + word[3:]
            line.append(word)
        lines.append(" ".join(line))
    return ("\r\n".join(lines) + "\r\n").encode("cp866")


def best_of(command, stdin_path):
    wall, cpu = [], []
    for _ in range(RUNS):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        with open(stdin_path, "rb") as stdin:
            result = subprocess.run(command, stdin=stdin, stdout=subprocess.PIPE, check=False)
        wall.append(time.perf_counter() - start)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
        if result.returncode != 0:
            sys.exit(f"{command[0]} exited with {result.returncode}")
    return min(wall), min(cpu), len(result.stdout.splitlines())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    kaldor = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        for name, text in (("bench text", bench_text()), ("real words", words_text())):
            dos = os.path.join(folder, "text.866")
            utf8 = os.path.join(folder, "text.utf8")
            with open(dos, "wb") as f:
                f.write(text)
            with open(utf8, "wb") as f:
                f.write(text.decode("cp866").encode("utf-8"))
            k_wall, k_cpu, k_lines = best_of([kaldor, "--spell", dos], os.devnull)
            h_wall, h_cpu, h_lines = best_of(["hunspell", "-l", "-d", "ru_RU,en_US", "-i", "UTF-8"], utf8)
            print(f"{name}: {len(text) / 1e6:.2f} MB; kaldor --spell {k_wall:.3f} s wall, {k_cpu:.3f} s CPU,"
                  f" {k_lines} reports; hunspell -l {h_wall:.3f} s wall, {h_cpu:.3f} s CPU, {h_lines} words;"
                  f" ratio {k_wall / h_wall:.2f}x wall, {k_cpu / h_cpu:.2f}x CPU")


if __name__ == "__main__":
    main()
