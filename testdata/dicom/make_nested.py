#!/usr/bin/env python3
"""Writes a DICOM file with sequences nested inside each other.

  make_nested.py DEPTH OUT [--syntax explicit|implicit|big|deflated]
                           [--defined] [--unknown] [--item-like-value]

Each level is a sequence (0040,A730) of one item holding the next level.
--defined gives sequences and items defined lengths (else undefined ones with
delimiters), --unknown writes the sequences as UN of undefined length (their
content then in implicit VR little endian), --item-like-value adds a private
OB value that starts like an item but is none.
"""
import argparse
import struct
import zlib

SYNTAXES = {
    "explicit": "1.2.840.10008.1.2.1",
    "implicit": "1.2.840.10008.1.2",
    "big": "1.2.840.10008.1.2.2",
    "deflated": "1.2.840.10008.1.2.1.99",
}
UNDEFINED = 0xFFFFFFFF


class Writer:
    def __init__(self, explicit, big):
        self.explicit = explicit
        self.order = ">" if big else "<"

    def tag(self, group, element):
        return struct.pack(self.order + "HH", group, element)

    def element(self, group, element, vr, value):
        if len(value) % 2:
            value += b"\0"
        if not self.explicit:
            return self.tag(group, element) + struct.pack(self.order + "I", len(value)) + value
        if vr in (b"OB", b"OW", b"SQ", b"UN", b"UT"):
            return self.tag(group, element) + vr + b"\0\0" + struct.pack(self.order + "I", len(value)) + value
        return self.tag(group, element) + vr + struct.pack(self.order + "H", len(value)) + value

    def sequence_head(self, vr, length):
        head = self.tag(0x0040, 0xA730)
        if self.explicit:
            return head + vr + b"\0\0" + struct.pack(self.order + "I", length)
        return head + struct.pack(self.order + "I", length)

    def item_head(self, length):
        return self.tag(0xFFFE, 0xE000) + struct.pack(self.order + "I", length)

    def delimiter(self, element):
        return self.tag(0xFFFE, element) + struct.pack(self.order + "I", 0)


def nested(depth, outer, defined, unknown):
    # The sequences' own content is in implicit VR little endian when they are UN.
    inner = Writer(False, False) if unknown else outer
    vr = b"UN" if unknown else b"SQ"
    if not defined:
        parts = [outer.sequence_head(vr, UNDEFINED) + inner.item_head(UNDEFINED)]
        parts += [inner.sequence_head(vr, UNDEFINED) + inner.item_head(UNDEFINED)] * (depth - 1)
        parts += [inner.delimiter(0xE00D) + inner.delimiter(0xE0DD)] * depth
        return b"".join(parts)
    head = len(inner.sequence_head(vr, 0))
    # Length of level k's whole sequence element, counted from the innermost.
    sizes = [head + 8]
    for _ in range(depth - 1):
        sizes.append(head + 8 + sizes[-1])
    parts = []
    for level in range(depth - 1, -1, -1):
        writer = outer if level == depth - 1 else inner
        content = sizes[level - 1] if level > 0 else 0
        parts.append(writer.sequence_head(vr, 8 + content) + inner.item_head(content))
    return b"".join(parts)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("depth", type=int)
    parser.add_argument("out")
    parser.add_argument("--syntax", choices=sorted(SYNTAXES), default="explicit")
    parser.add_argument("--defined", action="store_true")
    parser.add_argument("--unknown", action="store_true")
    parser.add_argument("--item-like-value", action="store_true")
    args = parser.parse_args()

    meta_writer = Writer(True, False)
    syntax = SYNTAXES[args.syntax].encode() + b"\0"
    body = meta_writer.element(0x0002, 0x0001, b"OB", b"\0\1")
    body += meta_writer.element(0x0002, 0x0002, b"UI", b"1.2.840.10008.5.1.4.1.1.7")
    body += meta_writer.element(0x0002, 0x0003, b"UI", b"1.2.826.0.1.3680043.9.7433.9.1")
    body += meta_writer.element(0x0002, 0x0010, b"UI", syntax)
    meta = meta_writer.element(0x0002, 0x0000, b"UL", struct.pack("<I", len(body))) + body

    writer = Writer(args.syntax != "implicit", args.syntax == "big")
    data = writer.element(0x0008, 0x0016, b"UI", b"1.2.840.10008.5.1.4.1.1.7")
    data += writer.element(0x0008, 0x0018, b"UI", b"1.2.826.0.1.3680043.9.7433.9.1")
    if args.item_like_value:
        data += writer.element(0x0009, 0x0010, b"LO", b"KALVORA TEST")
        data += writer.element(0x0009, 0x1002, b"OB", struct.pack("<HHI", 0xFFFE, 0xE000, 4) + b"\1\2\3\4" + b"\xff" * 24)
    data += writer.element(0x0010, 0x0010, b"PN", b"Doe^Jane")
    if args.depth > 0:
        data += nested(args.depth, writer, args.defined, args.unknown)
    if args.syntax == "deflated":
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        data = packer.compress(data) + packer.flush()
    with open(args.out, "wb") as out:
        out.write(b"\0" * 128 + b"DICM" + meta + data)


if __name__ == "__main__":
    main()
