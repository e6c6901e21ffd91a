#!/usr/bin/env python3
"""Writes the malformed and unusual boot files into a folder, one file per case.

usage: make_boot_files.py OUTDIR
Each case is NAME.ini; cases.tsv lists NAME, the attributes to give the file, and a description.
"""
import os
import random
import sys

CRLF = b"\r\n"


def typical(eol=CRLF, final=True):
    lines = [
        b"[boot loader]",
        b"timeout=30",
        b"default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS",
        b"[operating systems]",
        b'multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS="Microsoft Windows XP Professional" /fastdetect',
        b'multi(0)disk(0)rdisk(0)partition(2)\\WINNT="Microsoft Windows 2000 Professional" /fastdetect',
        b'C:\\="Microsoft Windows"',
    ]
    text = eol.join(lines)
    return text + eol if final else text


def entries(n, value=lambda i: b'"System %d" /fastdetect' % i):
    out = [b"[boot loader]", b"timeout=30", b"default=multi(0)disk(0)rdisk(0)partition(1)\\E0", b"[operating systems]"]
    out += [b"multi(0)disk(0)rdisk(0)partition(1)\\E%d=%s" % (i, value(i)) for i in range(n)]
    return CRLF.join(out) + CRLF


def ten_mib():
    head = typical()
    filler = b"; padding line to make the boot file large, not read by the loader\r\n"
    body = filler * ((10 * 1024 * 1024 - len(head)) // len(filler) + 1)
    return (head + body)[: 10 * 1024 * 1024]


def garbage():
    rng = random.Random(20261217)
    return bytes(rng.randrange(256) for _ in range(4096))


CASES = [
    # name, attributes (R read-only, H hidden, S system), description, bytes
    ("typical", "", "three entries, quoted names with switches and a legacy C:\\ entry", typical()),
    ("empty", "", "an empty file", b""),
    ("garbage", "", "4 KiB of binary garbage", garbage()),
    ("large-10mib", "", "a typical file padded with comment lines to 10 MiB", ten_mib()),
    ("nul-in-value", "", "a NUL byte inside an entry's value",
     typical().replace(b"XP Professional", b"XP\x00Professional")),
    ("cr-only", "", "CR-only line ends", typical(eol=b"\r")),
    ("lf-only", "", "LF-only line ends", typical(eol=b"\n")),
    ("no-final-eol", "", "no line break after the last line", typical(final=False)),
    ("utf16-bom", "", "UTF-16LE with a byte-order mark", b"\xff\xfe" + typical().decode("ascii").encode("utf-16-le")),
    ("utf8-bom", "", "UTF-8 with a byte-order mark", b"\xef\xbb\xbf" + typical()),
    ("key-300", "", "an entry key of 300 bytes", entries(1).replace(b"\\E0=", b"\\" + b"K" * 300 + b"=", 1)),
    ("value-300", "", "a value of 300 bytes", entries(1, lambda i: b'"' + b"V" * 298 + b'"')),
    ("key-70000", "", "an entry key of 70,000 bytes", entries(1).replace(b"\\E0=", b"\\" + b"K" * 70000 + b"=", 1)),
    ("value-70000", "", "a value of 70,000 bytes", entries(1, lambda i: b'"' + b"V" * 69998 + b'"')),
    ("entries-1000", "", "1,000 entries", entries(1000)),
    ("duplicates", "", "a duplicate section and a duplicate key",
     typical() + b"[operating systems]\r\nmulti(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Second\"\r\n"
     + b"multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Again\"\r\n"),
    ("no-entries", "", "a [operating systems] section with no entries",
     b"[boot loader]\r\ntimeout=30\r\ndefault=x\r\n[operating systems]\r\n"),
    ("attributes-rhs", "RHS", "a typical file, read-only, hidden and system", typical()),
]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "cases.tsv"), "w", encoding="utf-8") as index:
        for name, attributes, description, data in CASES:
            with open(os.path.join(out, name + ".ini"), "wb") as f:
                f.write(data)
            index.write("%s\t%s\t%s\n" % (name, attributes, description))


if __name__ == "__main__":
    main()
