#!/usr/bin/python3
"""Writes the benchmark inputs: a data file of N X and N Y values such as
"51.2345" (CP932, CR LF), and the same values as two columns for numpy.

    bench/make-bench-data.py N DATAFILE COLUMNS
"""
import sys


def values(base, count):
    state = base
    out = []
    for _ in range(count):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        out.append("%u.%04u" % (base + (state >> 28), (state >> 8) % 10000))
    return out


def main():
    count = int(sys.argv[1])
    xs, ys = values(44, count), values(45, count)
    with open(sys.argv[2], "wb") as data:
        lines = ["Ｘ変数", str(count)] + xs + ["Ｙ変数", str(count)] + ys
        data.write(("\r\n".join(lines) + "\r\n").encode("cp932"))
    with open(sys.argv[3], "w") as columns:
        columns.write("".join("%s %s\n" % pair for pair in zip(xs, ys)))


main()
