#!/usr/bin/env python3
"""Writes the benchmark's text: LINES lines of Russian prose with a box table every hundred
lines, in CP866 (what the editor reads) and in UTF-8 (what paps and enscript read).

Usage: make_text.py LINES OUT_CP866 OUT_UTF8
"""
import random
import sys

WORDS = ("отчёт сводка таблица строка данные итого сумма месяц квартал район склад товар "
         "поставка оплата остаток приход расход договор счёт накладная работа проверка").split()


def table(rng):
    rows = ["┌────────────┬──────────┬──────────┐",
            "│Товар       │    Кол-во│     Сумма│",
            "├────────────┼──────────┼──────────┤"]
    for _ in range(4):
        name = rng.choice(WORDS)[:12].ljust(12)
        rows.append("│%s│%10d│%10.2f│" % (name, rng.randint(1, 999), rng.random() * 10000))
    rows.append("╞════════════╪══════════╪══════════╡")
    rows.append("│Итого       │%10d│%10.2f│" % (rng.randint(1000, 9999), rng.random() * 99999))
    rows.append("└────────────┴──────────┴──────────┘")
    return rows


def main():
    count, out866, out8 = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    rng = random.Random(866)
    lines = []
    while len(lines) < count:
        if len(lines) % 100 == 50:
            lines.extend(table(rng))
            continue
        words, line = [], ""
        target = rng.randint(30, 76)
        while len(line) < target:
            words.append(rng.choice(WORDS))
            line = " ".join(words)
        lines.append(line[0].upper() + line[1:] + ".")
    lines = lines[:count]
    text = "\r\n".join(lines) + "\r\n"
    with open(out866, "wb") as f:
        f.write(text.encode("cp866"))
    with open(out8, "wb") as f:
        f.write(text.replace("\r\n", "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
