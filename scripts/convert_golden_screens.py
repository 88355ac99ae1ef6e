#!/usr/bin/env python3
"""Converts golden screen files from the former dump (text rows, then rows of
two hex digits per cell) to the current one (text rows, rows of one symbol per
distinct attribute, legend), in place. Each conversion is read back and must
give the same characters and attributes cell for cell, else nothing is
written. Files already converted are left alone.

    scripts/convert_golden_screens.py tests/programs/golden/*.txt
"""
import re
import sys

COLOURS = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
           "dark grey", "light blue", "light green", "light cyan", "light red",
           "light magenta", "yellow", "white"]
ASCII_SYMBOLS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def symbol(n):
    if n < len(ASCII_SYMBOLS):
        return ASCII_SYMBOLS[n]
    cp = 0xC0
    for _ in range(len(ASCII_SYMBOLS), n):
        cp += 1
        if cp in (0xD7, 0xF7):
            cp += 1
    return chr(cp)


def attribute_name(attr):
    name = "%02X " % attr
    if attr & 0x80:
        name += "blinking "
    return name + COLOURS[attr & 0x0F] + " on " + COLOURS[(attr >> 4) & 0x07]


def label(row, width):
    return "%*d |" % (width, row)


def read_old(text):
    lines = text.split("\n")
    assert lines[-1] == "", "no newline at the end"
    lines = lines[:-1]
    split = lines.index("attributes:")
    text_lines, attr_lines = lines[:split], lines[split + 1:]
    assert len(text_lines) == len(attr_lines)
    glyphs, attrs = [], []
    for row, line in enumerate(text_lines):
        m = re.fullmatch(r" *(\d+) \|(.*)\|", line)
        assert m and int(m.group(1)) == row, line
        glyphs.append(list(m.group(2)))
    for row, line in enumerate(attr_lines):
        m = re.fullmatch(r" *(\d+) ((?:[0-9A-F]{2})+)", line)
        assert m and int(m.group(1)) == row, line
        hexes = m.group(2)
        attrs.append([int(hexes[i:i + 2], 16) for i in range(0, len(hexes), 2)])
    cols = len(glyphs[0])
    assert all(len(r) == cols for r in glyphs) and all(len(r) == cols for r in attrs)
    return glyphs, attrs


def write_new(glyphs, attrs):
    width = max(2, len(str(len(glyphs) - 1)))
    symbols, order = {}, []
    text, letters = [], []
    for row, (g, a) in enumerate(zip(glyphs, attrs)):
        text.append(label(row, width) + "".join(g) + "|")
        line = label(row, width)
        for attr in a:
            if attr not in symbols:
                symbols[attr] = symbol(len(order))
                order.append(attr)
            line += symbols[attr]
        letters.append(line + "|")
    legend = ["%s = %s" % (symbols[attr], attribute_name(attr)) for attr in order]
    return "\n".join(text + ["attributes:"] + letters + ["legend:"] + legend) + "\n"


def read_new(text):
    lines = text.split("\n")[:-1]
    split = lines.index("attributes:")
    legend_at = lines.index("legend:")
    legend = {}
    for line in lines[legend_at + 1:]:
        m = re.fullmatch(r"(.) = ([0-9A-F]{2}) .*", line)
        legend[m.group(1)] = int(m.group(2), 16)
    glyphs = [list(re.fullmatch(r" *\d+ \|(.*)\|", l).group(1)) for l in lines[:split]]
    attrs = [[legend[s] for s in re.fullmatch(r" *\d+ \|(.*)\|", l).group(1)]
             for l in lines[split + 1:legend_at]]
    return glyphs, attrs


def main(paths):
    for path in paths:
        with open(path, encoding="utf-8", newline="") as f:
            old = f.read()
        if "\nlegend:\n" in old:
            print("already converted:", path)
            continue
        glyphs, attrs = read_old(old)
        new = write_new(glyphs, attrs)
        if read_new(new) != (glyphs, attrs):
            sys.exit("conversion does not read back the same cells: " + path)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(new)
        print("converted:", path)


if __name__ == "__main__":
    main(sys.argv[1:])
