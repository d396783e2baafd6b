#!/usr/bin/env python3
"""make_picture_reuse.py FOLDER [SCALE]: writes documents that show one picture many times, each
use at its own size, for
measuring the memory their reading takes (vx_picture_memory under /usr/bin/time -v):
  reuse.docx        one 2 MB picture in 5,000 drawings
  reuse.odt         the same picture in 5,000 frames
  reuse.rtfd        2,000 NeXTGraphic groups naming one 8 MB file
  reuse.webarchive  one 4000 by 4000 PNG shown 300 times
SCALE (default 1) divides the numbers of uses, for runs that would exhaust memory."""
import io
import os
import plistlib
import random
import struct
import sys
import zipfile
import zlib


def png(width, height, noise):
    rnd = random.Random(1)
    if noise:
        raw = b"".join(b"\x00" + rnd.randbytes(width * 3) for _ in range(height))
    else:
        raw = (b"\x00" + b"\xff\x00\x00" * width) * height

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def zipped(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as package:
        for name, data in entries:
            kind = zipfile.ZIP_STORED if name == "mimetype" else zipfile.ZIP_DEFLATED
            package.writestr(name, data, compress_type=kind)
    return out.getvalue()


# Each use differs (its number, its size), as a word processor writes them, so the text parts
# stay within the readers' bound of compression.
def sizes(uses):
    rnd = random.Random(2)
    return [(i, rnd.randrange(1000, 9999999), rnd.randrange(1000, 9999999)) for i in range(uses)]


def docx(picture, uses):
    drawing = ''.join(
        '<w:r><w:drawing><wp:inline><wp:extent cx="%d" cy="%d"/><wp:docPr id="%d" '
        'name="Picture %d"/><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip '
        'r:embed="rIdP"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>'
        '</w:drawing></w:r>' % (cx, cy, i, i) for i, cx, cy in sizes(uses))
    rels = ('<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/'
            'package/2006/relationships">')
    return zipped([
        ("[Content_Types].xml",
         '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
         'content-types"><Default Extension="png" ContentType="image/png"/></Types>'),
        ("_rels/.rels", rels + '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
         'officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
         '</Relationships>'),
        ("word/_rels/document.xml.rels", rels + '<Relationship Id="rIdP" Type="http://schemas.'
         'openxmlformats.org/officeDocument/2006/relationships/image" Target="media/p.png"/>'
         '</Relationships>'),
        ("word/media/p.png", picture),
        ("word/document.xml",
         '<?xml version="1.0"?><w:document '
         'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
         'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
         'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
         'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
         'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"><w:body><w:p>' +
         drawing + '</w:p></w:body></w:document>'),
    ])


def odt(picture, uses):
    frame = ''.join(
        '<draw:frame draw:name="Image%d" svg:width="%dpt" svg:height="%dpt"><draw:image '
        'xlink:href="Pictures/p.png"/></draw:frame>' % (i, cx % 500, cy % 500)
        for i, cx, cy in sizes(uses))
    return zipped([
        ("mimetype", "application/vnd.oasis.opendocument.text"),
        ("Pictures/p.png", picture),
        ("content.xml",
         '<?xml version="1.0"?><office:document-content '
         'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
         'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
         'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
         'xmlns:xlink="http://www.w3.org/1999/xlink" '
         'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0">'
         '<office:body><office:text><text:p>' + frame +
         '</text:p></office:text></office:body></office:document-content>'),
    ])


def main():
    folder = sys.argv[1]
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    os.makedirs(folder, exist_ok=True)
    two_megabytes = png(820, 820, True)
    with open(os.path.join(folder, "reuse.docx"), "wb") as out:
        out.write(docx(two_megabytes, 5000 // scale))
    with open(os.path.join(folder, "reuse.odt"), "wb") as out:
        out.write(odt(two_megabytes, 5000 // scale))
    package = os.path.join(folder, "reuse.rtfd")
    os.makedirs(package, exist_ok=True)
    with open(os.path.join(package, "p.png"), "wb") as out:
        out.write(png(1640, 1640, True))
    groups = b"".join(b"{{\\NeXTGraphic p.png \\width%d \\height%d\n}\\uc0\\u65532 }"
                      % (20 + cx % 2000, 20 + cy % 2000) for _, cx, cy in sizes(2000 // scale))
    with open(os.path.join(package, "TXT.rtf"), "wb") as out:
        out.write(b"{\\rtf1\\ansi\\cocoartf1000 " + groups + b"\\par}")
    images = b"".join(b'<img src="p.png" width="%d" height="%d">' % (10 + cx % 300, 10 + cy % 300)
                      for _, cx, cy in sizes(300 // scale))
    html = b"<html><body><p>" + images + b"</p></body></html>"
    archive = {"WebMainResource": {"WebResourceData": html, "WebResourceMIMEType": "text/html",
                                   "WebResourceTextEncodingName": "UTF-8",
                                   "WebResourceURL": "file:///index.html"},
               "WebSubresources": [{"WebResourceData": png(4000, 4000, False),
                                    "WebResourceMIMEType": "image/png",
                                    "WebResourceURL": "file:///p.png"}]}
    with open(os.path.join(folder, "reuse.webarchive"), "wb") as out:
        out.write(plistlib.dumps(archive, fmt=plistlib.FMT_BINARY))


main()
