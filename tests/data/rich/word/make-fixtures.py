#!/usr/bin/python3
# Makes the Word 97 fixtures of this folder, once; the .doc files are committed.
# The streams are laid out here by hand (independently of the editor's writer) and stored in
# an OLE2 file through libgsf's Python binding (Debian: python3-gi, gir1.2-gsf-1):
#   styled.doc     an 8-bit piece and a UTF-16 piece, a style sheet with a bold heading style,
#                  fonts, colours by ico and by RGB, highlight, indents, tab stops, information
#   lossy.doc      a hyperlink field, a table row and a picture mark: the read drops them
#   word95.doc     the header of a Word 95 file
#   encrypted.doc  a file marked encrypted
import struct
import sys
import gi

gi.require_version("Gsf", "1")
from gi.repository import Gsf, GLib  # noqa: E402

TEXT_AT = 0x600


def sprm(code, value, size):
    return struct.pack("<H", code) + value.to_bytes(size, "little", signed=value < 0)


def bold():
    return sprm(0x0835, 1, 1)


def font(index):
    return sprm(0x4A4F, index, 2)


def size(half_points):
    return sprm(0x4A43, half_points, 2)


def ico(index):
    return sprm(0x2A42, index, 1)


def cv(r, g, b):
    return struct.pack("<HBBBB", 0x6870, r, g, b, 0)


def style_entry(sti, kind, base, name, papx=b"", chpx=b""):
    body = struct.pack("<HHHHH", sti, kind | base << 4, (2 if kind == 1 else 1), 0, 0)
    body += struct.pack("<H", len(name)) + name.encode("utf-16-le") + b"\0\0"
    body += b"\0" * (len(body) % 2)
    if kind == 1:
        upx = struct.pack("<H", 0) + papx
        body += struct.pack("<H", len(upx)) + upx
        body += b"\0" * (len(body) % 2)
    body += struct.pack("<H", len(chpx)) + chpx
    body += b"\0" * (len(body) % 2)
    return struct.pack("<H", len(body)) + body


def style_sheet():
    header = struct.pack("<HHHHHH", 0, 10, 1, 0x5B, 0x0F, 0) + struct.pack("<HHH", 0, 0, 0)
    header = struct.pack("<H", len(header)) + header
    styles = [style_entry(0, 1, 0xFFF, "Normal", chpx=size(24) + font(0)),
              style_entry(1, 1, 0, "heading 1", papx=sprm(0x2403, 1, 1), chpx=bold() + size(32) + font(1))]
    styles += [b"\0\0"] * 8
    styles.append(style_entry(65, 2, 0xFFF, "Default Paragraph Font"))
    count = len(styles)
    return header[:2] + struct.pack("<H", count) + header[4:] + b"".join(styles)


def font_table(names):
    out = struct.pack("<HH", len(names), 0)
    for name in names:
        ffn = struct.pack("<BHBB", 0x26, 400, 0, 0) + b"\0" * 34 + name.encode("utf-16-le") + b"\0\0"
        out += struct.pack("<B", len(ffn)) + ffn
    return out


class Pages:
    """Property pages: runs of (fc start, fc end, property bytes as the page keeps them)."""

    def __init__(self, paragraph):
        self.paragraph = paragraph
        self.runs = []

    def add(self, start, end, grpprl, istd=0):
        if self.paragraph:
            data = struct.pack("<H", istd) + grpprl
            prop = bytes([(len(data) + 1) // 2]) + data if len(data) % 2 else bytes([0, len(data) // 2]) + data
        else:
            prop = bytes([len(grpprl)]) + grpprl if grpprl else b""
        self.runs.append((start, end, prop))

    def page(self):
        page = bytearray(512)
        n = len(self.runs)
        entry = 1 if not self.paragraph else 13
        for i, (start, _, _) in enumerate(self.runs):
            struct.pack_into("<I", page, 4 * i, start)
        struct.pack_into("<I", page, 4 * n, self.runs[-1][1])
        top = 511
        for i, (_, _, prop) in enumerate(self.runs):
            offset = 0
            if prop:
                top = (top - len(prop)) & ~1
                page[top:top + len(prop)] = prop
                offset = top // 2
            page[4 * (n + 1) + entry * i] = offset
        page[511] = n
        assert 4 * (n + 1) + entry * n <= top
        return bytes(page)


def fib(flags, nfib, ccp_text, entries, stream_size):
    base = struct.pack("<HHHHHHHIBBHHII", 0xA5EC, nfib, 0, 0x0409, 0, flags, 0xBF, 0, 0, 0, 0, 0, TEXT_AT, 0)
    rglw = [0] * 22
    rglw[0] = stream_size
    rglw[3] = ccp_text
    out = base + struct.pack("<H", 14) + b"\0" * 28 + struct.pack("<H", 22) + struct.pack("<22I", *rglw)
    out += struct.pack("<H", 93)
    for i in range(93):
        out += struct.pack("<II", *entries.get(i, (0, 0)))
    return out + b"\0\0"


def summary(title, author):
    props = [(1, struct.pack("<IH", 2, 1252) + b"\0\0")]
    for pid, value in ((2, title), (4, author)):
        data = value.encode("cp1252") + b"\0"
        data = struct.pack("<II", 30, len(data)) + data
        props.append((pid, data + b"\0" * (-len(data) % 4)))
    offset = 8 + 8 * len(props)
    table, body = b"", b""
    for pid, data in props:
        table += struct.pack("<II", pid, offset + len(body))
        body += data
    section = struct.pack("<II", 8 + len(table) + len(body), len(props)) + table + body
    fmtid = bytes.fromhex("E0859FF2F94F6810AB9108002B27B3D9")
    return struct.pack("<HHI", 0xFFFE, 0, 0x20005) + b"\0" * 16 + struct.pack("<I", 1) + fmtid + struct.pack("<I", 48) + section


def document(parts, flags=0x1200, nfib=193, info=None):
    """parts: (text, encoding 'cp1252' or 'utf-16-le', character grpprl, paragraph runs?)
    Paragraph properties are given on the part that ends with the paragraph mark."""
    main = bytearray(TEXT_AT)
    pieces, cp = [], 0
    chars, paras = Pages(False), Pages(True)
    para_start = None
    for text, encoding, chpx, papx in parts:
        data = text.encode(encoding)
        if encoding != "cp1252":
            main += b"\0" * (len(main) % 2)  # UTF-16 pieces start at even offsets
        fc = len(main)
        main += data
        width = 1 if encoding == "cp1252" else 2
        pieces.append((cp, cp + len(text), fc, width))
        chars.add(fc, fc + len(data), chpx)
        if para_start is None:
            para_start = fc
        if papx is not None:
            paras.add(para_start, fc + len(data), papx[1], papx[0])
            para_start = None
        cp += len(text)
    main += b"\0" * (-len(main) % 512)
    chpx_page = len(main) // 512
    main += chars.page()
    papx_page = len(main) // 512
    main += paras.page()
    main += b"\0" * max(0, 4096 - len(main))  # big enough for the big-block chains readers expect

    table = bytearray()
    entries = {}

    def place(index, data):
        entries[index] = (len(table), len(data))
        table.extend(data)

    place(1, style_sheet())
    place(12, struct.pack("<III", chars.runs[0][0], chars.runs[-1][1], chpx_page))
    place(13, struct.pack("<III", paras.runs[0][0], paras.runs[-1][1], papx_page))
    place(15, font_table(["Times New Roman", "Arial", "Courier New"]))
    plc = b"".join(struct.pack("<I", start) for start, _, _, _ in pieces) + struct.pack("<I", cp)
    for _, _, fc, width in pieces:
        plc += struct.pack("<HIH", 0, (fc * 2) | 0x40000000 if width == 1 else fc, 0)
    place(33, b"\x02" + struct.pack("<I", len(plc)) + plc)
    header = fib(flags, nfib, cp, entries, len(main))
    main[:len(header)] = header
    streams = [("WordDocument", bytes(main)), ("1Table", bytes(table))]
    if info:
        streams.append(("\x05SummaryInformation", summary(*info)))
    return streams


def save(path, streams):
    sink = Gsf.OutputStdio.new(path)
    ole = Gsf.OutfileMSOle.new(sink)
    for name, data in streams:
        child = ole.new_child(name, False)
        child.write(data)
        child.close()
    ole.close()  # closes the file too


CENTRE = (1, b"")  # the heading style centres
INDENT = (0, sprm(0x840F, 720, 2) + sprm(0x8411, 360, 2) + sprm(0x840E, 360, 2) + sprm(0xA413, 120, 2)
          + sprm(0xA414, 240, 2) + struct.pack("<HBBBhB", 0xC60D, 5, 0, 1, 2880, 1))
PLAIN = (0, b"")

styled = [
    ("Centred Heading\r", "cp1252", b"", CENTRE),
    ("Plain text with a ", "cp1252", b"", None),
    ("bold", "cp1252", bold(), None),
    (" word, a ", "cp1252", b"", None),
    ("red", "cp1252", ico(6), None),
    (" word and a ", "cp1252", b"", None),
    ("teal", "cp1252", cv(0x33, 0x99, 0x88), None),
    (" one, ", "cp1252", b"", None),
    ("marked", "cp1252", sprm(0x2A0C, 7, 1), None),
    (" and caf\u00e9 \u20ac.\r", "cp1252", b"", PLAIN),
    ("An indented paragraph in Courier\twith a tab.\r", "cp1252", font(2) + size(20), INDENT),
    ("日本語のテキスト and Unicode\r", "utf-16-le", b"", PLAIN),
]
save("styled.doc", document(styled, info=("Word Fixture", "Vellox Tests")))

lossy = [
    ("See ", "cp1252", b"", None),
    ("\x13 HYPERLINK \"http://example.com/\" \x14", "cp1252", b"", None),
    ("the site", "cp1252", sprm(0x2A3E, 1, 1) + ico(2), None),
    ("\x15.\r", "cp1252", b"", PLAIN),
    ("cell one\x07cell two\x07", "cp1252", b"", (0, sprm(0x2416, 1, 1))),
    ("\x07", "cp1252", b"", (0, sprm(0x2416, 1, 1))),
    ("Picture: \x01 end.\r", "cp1252", b"", PLAIN),
]
save("lossy.doc", document(lossy))
save("word95.doc", document([("Old words.\r", "cp1252", b"", PLAIN)], nfib=104))
save("encrypted.doc", document([("Secret words.\r", "cp1252", b"", PLAIN)], flags=0x1300))
print("made styled.doc, lossy.doc, word95.doc, encrypted.doc", file=sys.stderr)
