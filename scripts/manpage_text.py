"""Plain Russian text from the troff sources of the Debian package manpages-ru.

Shared by make_bigram_tables.py (which learns the letter statistics from half of the pages)
and detect_accuracy.py (which tests the detector on the other half).
"""
import gzip
import re
import subprocess

# Escapes that stand for nothing visible, or for one character we can spell out.
_FONT = re.compile(r'\\f(\(..|\[[^\]]*\]|.)')
_SIZE = re.compile(r'\\s[+-]?\d')
_NAMED = re.compile(r'\\(\(..|\[[^\]]*\])')
_STRING = re.compile(r'\\\*(\(..|\[[^\]]*\]|.)')
_OTHER = re.compile(r'\\[&|^%:c]')


def page_files():
    """The package's manual pages (gzip'd troff), sorted by path."""
    out = subprocess.run(['dpkg', '-L', 'manpages-ru'], capture_output=True, text=True, check=True).stdout
    return sorted(p for p in out.split('\n') if p.startswith('/usr/share/man/ru/') and p.endswith('.gz'))


def strip_troff(source):
    """The running text of one page: comments and requests dropped, macro arguments and text
    lines kept, escapes removed."""
    lines = []
    for line in source.split('\n'):
        if line.startswith('.\\"') or line.startswith("'\\\"") or line.startswith('\\"'):
            continue
        if line.startswith('.') or line.startswith("'"):
            parts = line[1:].split(None, 1)
            if not parts:
                continue
            macro = parts[0]
            # Font and section macros carry text; every other request is dropped.
            if macro not in ('SH', 'SS', 'B', 'I', 'BR', 'BI', 'IB', 'IR', 'RB', 'RI', 'SM', 'TP', 'IP', 'UR', 'MT'):
                continue
            line = parts[1] if len(parts) > 1 else ''
            line = line.replace('"', ' ')
        line = _FONT.sub('', line)
        line = _SIZE.sub('', line)
        line = _STRING.sub(' ', line)
        line = _NAMED.sub(' ', line)
        line = _OTHER.sub('', line)
        line = line.replace('\\-', '-').replace('\\e', '\\').replace('\\ ', ' ').replace('\\~', ' ')
        lines.append(line)
    return '\n'.join(lines)


def page_text(path):
    with gzip.open(path, 'rb') as f:
        return strip_troff(f.read().decode('utf-8', errors='replace'))


def pages(half):
    """Texts of the pages with an even (half 0) or odd (half 1) index in the sorted list: the
    tables learn from one half and the accuracy is measured on the other."""
    return [page_text(p) for i, p in enumerate(page_files()) if i % 2 == half]
