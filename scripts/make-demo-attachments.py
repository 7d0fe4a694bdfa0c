#!/usr/bin/env python3
"""Writes the attachments of the demo test "Фізика/Оптика": D1.bmp (a picture drawn here: light from the
Sun to the Earth), D2.txt (the law of reflection as one line of task markup) and D3.rtf (a short text saved
as real RTF, as a word processor would). Run from anywhere; the files land in the demo test's folder."""
import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDER = os.path.join(ROOT, "demo", "Base_I", "Фізика", "Оптика")


def write_bmp(path, width, height, pixel):
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - width * 3)
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def picture(x, y):
    w, h = 320, 200
    # Night sky fading to the horizon.
    sky = (16 + y * 40 // h, 24 + y * 60 // h, 64 + y * 100 // h)
    # The Sun on the left with its rays.
    sx, sy, sr = 60, 100, 34
    d = math.hypot(x - sx, y - sy)
    if d <= sr:
        return (255, 220 - int(d * 2), 40)
    angle = math.atan2(y - sy, x - sx)
    if sr < d < sr + 14 and abs(math.sin(angle * 6)) < 0.25:
        return (255, 200, 60)
    # The Earth on the right: sea and two patches of land.
    ex, ey, er = 262, 100, 26
    d = math.hypot(x - ex, y - ey)
    if d <= er:
        land = math.hypot(x - (ex - 8), y - (ey - 8)) < 11 or math.hypot(x - (ex + 9), y - (ey + 10)) < 8
        return (40, 160, 60) if land else (30, 90, 220)
    # The beam with an arrow head.
    if 99 <= y <= 101 and sx + sr + 16 <= x <= ex - er - 8:
        return (255, 255, 160)
    tip = ex - er - 4
    if tip - 12 <= x <= tip and abs(y - 100) <= (x - (tip - 12)) * 0 + (tip - x) * 6 // 12:
        return (255, 255, 160)
    # A few stars.
    if (x * 7 + y * 13) % 211 == 0:
        return (255, 255, 255)
    return sky


def rtf_escape(text):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ch == "\u2014":
            out.append("\\u8212\\'97")  # as word processors write it: Unicode, then the fallback byte
        elif ord(ch) < 128:
            out.append(ch)
        else:
            try:
                out.append("\\'%02x" % ch.encode("cp1251")[0])
            except UnicodeEncodeError:
                out.append("\\u%d?" % ord(ch))
    return "".join(out)


RTF_LINES = [
    "Три явища світла",
    "",
    "Відбивання \u2014 світло повертається від межі двох середовищ; кут падіння дорівнює куту відбивання.",
    "Заломлення \u2014 світло змінює напрям, переходячи з одного середовища в інше.",
    "Розсіювання \u2014 світло розходиться в усі боки на дрібних частинках; тому небо блакитне.",
    "",
    "Поміркуйте: що бачимо в дзеркалі, у склянці з водою і вдень над головою?",
]


def main():
    write_bmp(os.path.join(FOLDER, "D1.bmp"), 320, 200, picture)
    with open(os.path.join(FOLDER, "D2.txt"), "wb") as f:
        f.write("Закон відбивання: `a = `b".encode("cp1251") + b"\r\n")
    body = [r"{\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fswiss\fcharset204 Arial;}}",
            r"{\colortbl;\red0\green0\blue128;}{\*\generator zevirud demo;}\viewkind4\uc1\pard\f0\fs24"]
    for i, line in enumerate(RTF_LINES):
        text = rtf_escape(line)
        if i == 0:
            text = r"{\b\cf1 " + text + "}"
        body.append(text + r"\par")
    body.append("}")
    with open(os.path.join(FOLDER, "D3.rtf"), "wb") as f:
        f.write("\r\n".join(body).encode("ascii") + b"\r\n")


if __name__ == "__main__":
    main()
