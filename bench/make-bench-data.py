#!/usr/bin/python3
"""Writes the benchmark inputs: a data file of N X and N Y values such as
"51.2345" (CP932, CR LF), and the same values as two columns for numpy.
With --exponents every tenth value is written in exponent form instead
("5.12345E1"), as values pasted from other programs often are.

    bench/make-bench-data.py [--exponents] N DATAFILE COLUMNS
"""
import sys


def values(base, count, exponents):
    state = base
    out = []
    for i in range(count):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        whole, fraction = base + (state >> 28), (state >> 8) % 10000
        if exponents and i % 10 == 9:
            digits = "%u%04u" % (whole, fraction)
            out.append("%s.%sE%d" % (digits[0], digits[1:], len("%u" % whole) - 1))
        else:
            out.append("%u.%04u" % (whole, fraction))
    return out


def main():
    arguments = sys.argv[1:]
    exponents = bool(arguments) and arguments[0] == "--exponents"
    if exponents:
        arguments = arguments[1:]
    if len(arguments) != 3 or not arguments[0].isdigit():
        sys.exit("usage: make-bench-data.py [--exponents] COUNT DATAFILE COLUMNSFILE\n"
                 "  COUNT values a sample: the data file (CP932) and the same values as "
                 "two columns")
    count = int(arguments[0])
    xs, ys = values(44, count, exponents), values(45, count, exponents)
    with open(arguments[1], "wb") as data:
        lines = ["Ｘ変数", str(count)] + xs + ["Ｙ変数", str(count)] + ys
        data.write(("\r\n".join(lines) + "\r\n").encode("cp932"))
    with open(arguments[2], "w") as columns:
        columns.write("".join("%s %s\n" % pair for pair in zip(xs, ys)))


main()
