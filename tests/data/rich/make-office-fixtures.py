#!/usr/bin/env python3
"""Makes the office fixtures: the pictures the hand-written XML names (a 48 by 48 blue PNG),
and, given an output folder, each fixture folder zipped into its package (docx; odt with
"mimetype" first and stored). The tests zip the folders themselves at run time."""
import os
import struct
import sys
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(width, height, rgb):
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write_pictures():
    picture = png(48, 48, (0, 0, 255))
    for path in ("docx/fixture/word/media/picture.png", "odt/fixture/Pictures/picture.png"):
        full = os.path.join(HERE, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as out:
            out.write(picture)


def zip_folder(folder, target):
    with zipfile.ZipFile(target, "w") as package:
        first = os.path.join(folder, "mimetype")
        if os.path.exists(first):
            package.write(first, "mimetype", compress_type=zipfile.ZIP_STORED)
        for root, _, files in sorted(os.walk(folder)):
            for name in sorted(files):
                full = os.path.join(root, name)
                inner = os.path.relpath(full, folder)
                if inner != "mimetype":
                    package.write(full, inner, compress_type=zipfile.ZIP_DEFLATED)


if __name__ == "__main__":
    write_pictures()
    if len(sys.argv) > 1:
        out = sys.argv[1]
        os.makedirs(out, exist_ok=True)
        zip_folder(os.path.join(HERE, "docx/fixture"), os.path.join(out, "fixture.docx"))
        if os.path.isdir(os.path.join(HERE, "odt/fixture")):
            zip_folder(os.path.join(HERE, "odt/fixture"), os.path.join(out, "fixture.odt"))
