#!/usr/bin/env python3
"""Writes small.rsrc: a resource fork in the classic layout, built independently of the codec.

Resources: 'V5OT' 128 "Vellox X document other attributes" = b"hello";
'usro' 0 "OpenWith Application" = 4 bytes; 'TEST' -1 (no name) = b"" and 'TEST' 5 (no name,
attributes 0x20) = b"abc".
"""
import struct

resources = [  # (type, id, name, attributes, data) grouped by type in this order
    (b"V5OT", 128, b"Vellox X document other attributes", 0, b"hello"),
    (b"usro", 0, b"OpenWith Application", 0, b"\x00\x01\x02\x03"),
    (b"TEST", -1, None, 0, b""),
    (b"TEST", 5, None, 0x20, b"abc"),
]
types = []
for r in resources:
    if r[0] not in types:
        types.append(r[0])

data = b""
refs = b""
names = b""
type_list = struct.pack(">H", len(types) - 1)
refs_start = 2 + 8 * len(types)
for t in types:
    group = [r for r in resources if r[0] == t]
    type_list += t + struct.pack(">HH", len(group) - 1, refs_start + len(refs))
    for (_, rid, name, attrs, payload) in group:
        name_off = 0xFFFF if name is None else len(names)
        refs += struct.pack(">hHB", rid, name_off, attrs) + len(data).to_bytes(3, "big") + b"\0" * 4
        data += struct.pack(">I", len(payload)) + payload
        if name is not None:
            names += bytes([len(name)]) + name

name_list_off = 28 + len(type_list) + len(refs)
map_len = name_list_off + len(names)
header = struct.pack(">IIII", 256, 256 + len(data), len(data), map_len)
map_ = header + b"\0" * 4 + b"\0" * 2 + struct.pack(">HHH", 0, 28, name_list_off)
map_ += type_list + refs + names
open("small.rsrc", "wb").write(header + b"\0" * 240 + data + map_)
