#!/usr/bin/env python3
# Makes the RTF fixtures that hold pictures (their PNG bytes as hex) and the RTFD package.
# The RTF around the pictures is written out here by hand. Run from this folder.
import os
import struct
import zlib


def png(width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def hexlines(data):
    text = data.hex()
    return "\n".join(text[i:i + 64] for i in range(0, len(text), 64))


green = png(24, 24, (0, 160, 0))

styled = r"""{\rtf1\ansi\ansicpg1252\cocoartf1000\deff0
{\fonttbl\f0\froman\fcharset0 Times New Roman;\f1\fmodern\fcharset0 Courier;{\f2\fnil\fcharset0 Imaginary Sans;}}
{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}
{\info{\title Styled sample}{\author Mika Example}{\*\company Vellox Testing}{\creatim\yr2026\mo12\dy17\hr4\min5}}
\paperw11900\paperh16840\margl1440\margr1440\margt1080\margb1080
\pard\qc\sa240\f0\fs48\b Centred heading\par
\pard\ql\fs28\b0 A \b\cf1 bold red\b0\cf0  word, \i italic\i0 , \ul underlined\ulnone , \strike struck\strike0 , x\super 2\nosupersub  and H\sub 2\nosupersub O.\par
\pard\li720\fi-360\ri360\sb120 An indented paragraph in \f2 Imaginary Sans\f0 , then \f1 Courier\f0 .\par
\pard\tx1440\tqr\tx5760 left\tab right\tab\par
\pard Visit {\field{\*\fldinst{HYPERLINK "https://example.org/docs"}}{\fldrslt \cf2\ul the docs}} now.\par
\pard\qc {\pict\pngblip\picw24\pich24\picwgoal480\pichgoal480
""" + hexlines(green) + r"""
}\par
}
"""

with open("styled.rtf", "w", newline="\n") as out:
    out.write(styled)

package = "Sample.rtfd"
os.makedirs(package, exist_ok=True)
with open(os.path.join(package, "picture.png"), "wb") as out:
    out.write(green)
with open(os.path.join(package, "PkgInfo"), "wb") as out:
    out.write(b"RTFDVLXQ")
with open(os.path.join(package, "TXT.rtf"), "w", newline="\n") as out:
    out.write(r"""{\rtf1\ansi\ansicpg1252\cocoartf1000\deff0
{\fonttbl\f0\fnil\fcharset0 Helvetica;}
\pard\f0\fs24 Before {{\NeXTGraphic picture.png \width480 \height480
}\uc0\u65532 } after; missing {{\NeXTGraphic gone.png
}\uc0\u65532 } and escaping {{\NeXTGraphic ../outside.png
}\uc0\u65532 }.\par
}
""")
