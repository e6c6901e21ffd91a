#!/usr/bin/env python3
"""Writes the malformed and unusual boot files into a folder, one file per case.

usage: make_boot_files.py OUTDIR
Each case is NAME.ini; cases.tsv lists NAME, the attributes to give the file, a description and what
the program shows for it. For the end-to-end run each case also gets NAME.expected (UTF-8 lines:
"error TEXT" or "error located", then "entry NAME" per entry item, then "choose INDEX" for the entry
to pick) and, when an entry can be picked, NAME.changed: the bytes the profile functions leave after
"timeout" = 0 and "default" = that entry's key were written.
"""
import os
import random
import re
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


TYPICAL = ["Microsoft Windows XP Professional", "Microsoft Windows 2000 Professional", "Microsoft Windows"]
KEY_ERROR = "operating systems:%sの値の取得に失敗しました."


def shows(names=(), error=None, choose=None):
    """What the program shows: the error of its start (None, "located" or a text), the display names
    of the entry items, and the entry to pick (the first one unless told)."""
    if choose is None and names:
        choose = 0
    return {"error": error, "names": list(names), "choose": choose}


CASES = [
    # name, attributes (R read-only, H hidden, S system), description, bytes, what it shows
    ("typical", "", "three entries, quoted names with switches and a legacy C:\\ entry", typical(),
     shows(TYPICAL, choose=1)),
    ("empty", "", "an empty file", b"", shows()),
    ("garbage", "", "4 KiB of binary garbage", garbage(), shows()),
    ("large-10mib", "", "a typical file padded with comment lines to 10 MiB", ten_mib(), shows(TYPICAL, choose=2)),
    # The profile functions end a value at the NUL: the name loses its closing quote.
    ("nul-in-value", "", "a NUL byte inside an entry's value",
     typical().replace(b"XP Professional", b"XP\x00Professional"),
     shows(["Microsoft Windows XP"] + TYPICAL[1:], choose=1)),
    ("cr-only", "", "CR-only line ends", typical(eol=b"\r"), shows(TYPICAL)),
    ("lf-only", "", "LF-only line ends", typical(eol=b"\n"), shows(TYPICAL)),
    ("no-final-eol", "", "no line break after the last line", typical(final=False), shows(TYPICAL, choose=2)),
    ("utf16-bom", "", "UTF-16LE with a byte-order mark", b"\xff\xfe" + typical().decode("ascii").encode("utf-16-le"),
     shows(TYPICAL, choose=1)),
    ("utf8-bom", "", "UTF-8 with a byte-order mark", b"\xef\xbb\xbf" + typical(), shows(TYPICAL, choose=1)),
    ("key-300", "", "an entry key of 300 bytes", entries(1).replace(b"\\E0=", b"\\" + b"K" * 300 + b"=", 1),
     shows(["System 0"])),
    ("value-300", "", "a value of 300 bytes", entries(1, lambda i: b'"' + b"V" * 298 + b'"'), shows(["V" * 298])),
    # The profile functions find no value for a key this long: the key reads as "ERROR".
    ("key-70000", "", "an entry key of 70,000 bytes", entries(1).replace(b"\\E0=", b"\\" + b"K" * 70000 + b"=", 1),
     shows(error=KEY_ERROR % ("multi(0)disk(0)rdisk(0)partition(1)\\" + "K" * 70000))),
    ("value-70000", "", "a value of 70,000 bytes", entries(1, lambda i: b'"' + b"V" * 69998 + b'"'), shows(["V" * 69998])),
    ("entries-1000", "", "1,000 entries", entries(1000),
     shows(["System %d" % i for i in range(4)], error="located", choose=3)),
    # Only the first of two sections of the same name is read, and a repeated key reads as its first value.
    ("duplicates", "", "a duplicate section and a duplicate key",
     typical() + b"[operating systems]\r\nmulti(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Second\"\r\n"
     + b"multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Again\"\r\n", shows(TYPICAL)),
    ("no-entries", "", "a [operating systems] section with no entries",
     b"[boot loader]\r\ntimeout=30\r\ndefault=x\r\n[operating systems]\r\n", shows()),
    ("attributes-rhs", "RHS", "a typical file, read-only, hidden and system", typical(), shows(TYPICAL)),
]


# --- the profile functions' reading and rewriting, as far as these cases need them ---------------
def decode(data):
    """The text of a profile file and how to write it back: a byte-order mark picks the encoding."""
    for bom, codec in ((b"\xff\xfe", "utf-16-le"), (b"\xfe\xff", "utf-16-be"), (b"\xef\xbb\xbf", "utf-8")):
        if data.startswith(bom):
            return data[len(bom):].decode(codec), bom, codec
    return data.decode("latin-1"), b"", "latin-1"


def parse(text):
    """Sections as [name, [[key, value or None], ...]]; lines end at CR or LF, blanks around names
    and values go, text before the first section belongs to a nameless one."""
    sections = [[None, []]]
    for line in re.split(r"[\r\n]", text):
        line = line.strip(" \t\x0b\x0c\x1a")
        if not line:
            continue
        if line.startswith("[") and "]" in line:
            sections.append([line[1:line.rindex("]")], []])
            continue
        if "=" in line:
            key, value = line.split("=", 1)
            sections[-1][1].append([key.rstrip(" \t"), value.lstrip(" \t")])
        else:
            sections[-1][1].append([line, None])
    return sections


def find_section(sections, name):
    return next((s for s in sections if s[0] is not None and s[0].lower() == name), None)


def entry_keys(data):
    section = find_section(parse(decode(data)[0]), "operating systems")
    return [key for key, _ in section[1]] if section else []


def rewrite(data, writes):
    """The bytes after writing (section, key, value) in order: the whole file is written again, one
    line per section and key with CR LF, values cut at a NUL, in the file's own encoding."""
    text, bom, codec = decode(data)
    sections = parse(text)
    for section_name, key, value in writes:
        section = find_section(sections, section_name)
        if section is None:
            section = [section_name, []]
            sections.append(section)
        line = next((k for k in section[1] if k[0].lower() == key), None)
        if line is None:
            section[1].append([key, value])
        else:
            line[1] = value
    out = []
    for name, keys in sections:
        if name:
            out.append("[%s]\r\n" % name.split("\0")[0])
        for key, value in keys:
            out.append(key.split("\0")[0] + ("" if value is None else "=" + value.split("\0")[0]) + "\r\n")
    return bom + "".join(out).encode(codec)


def summary(expect):
    """What cases.tsv says the program shows."""
    names = expect["names"]
    shown = "no entries" if not names else "%d entr%s: %s" % (
        len(names), "y" if len(names) == 1 else "ies", ", ".join(n if len(n) <= 40 else n[:12] + "...(%d bytes)" % len(n) for n in names))
    if expect["error"] == "located":
        return "located error; " + shown
    if expect["error"]:
        error = expect["error"]
        return "error \"%s\"; %s" % (error if len(error) <= 80 else error[:40] + "...(%d bytes)" % len(error.encode("cp932")), shown)
    return shown


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "cases.tsv"), "w", encoding="utf-8") as index:
        for name, attributes, description, data, expect in CASES:
            with open(os.path.join(out, name + ".ini"), "wb") as f:
                f.write(data)
            index.write("%s\t%s\t%s\t%s\n" % (name, attributes, description, summary(expect)))
            lines = ["error " + expect["error"]] if expect["error"] else []
            lines += ["entry " + n for n in expect["names"]]
            if expect["choose"] is not None:
                lines.append("choose %d" % expect["choose"])
                key = entry_keys(data)[expect["choose"]]
                changed = rewrite(data, [("boot loader", "timeout", "0"), ("boot loader", "default", key)])
                with open(os.path.join(out, name + ".changed"), "wb") as f:
                    f.write(changed)
            with open(os.path.join(out, name + ".expected"), "w", encoding="utf-8") as f:
                f.write("".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
