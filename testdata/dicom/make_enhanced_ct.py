#!/usr/bin/env python3
# Writes a dump2dcm text dump of an enhanced CT object and its raw pixel file.
#   make_enhanced_ct.py NAME FRAMES ROWS COLUMNS [--no-shared] [--sop-class UID] [--frame-content]
# The shared item holds pixel measures, a frame VOI LUT, a pixel value
# transformation and a frame type, but no frame anatomy; every per-frame item
# holds one plane position and one plane orientation.
import struct, sys

name, frames, rows, columns = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
shared = '--no-shared' not in sys.argv
frame_content = '--frame-content' in sys.argv
sop_class = '1.2.840.10008.5.1.4.1.1.2.1'
if '--sop-class' in sys.argv:
    sop_class = sys.argv[sys.argv.index('--sop-class') + 1]

with open(name + '.raw', 'wb') as raw:
    row = struct.pack('<%dH' % columns, *[(x * 7) % 4096 for x in range(columns)])
    for z in range(frames):
        raw.write(row * rows)

def item(lines, indent):
    pad = '  ' * indent
    return [pad + '(fffe,e000) na (Item with undefined length)'] + lines + [pad + '(fffe,e00d) na (ItemDelimitationItem)']

def sequence(tag, items, indent):
    pad = '  ' * indent
    out = [pad + '(%s) SQ (Sequence with undefined length)' % tag]
    for lines in items:
        out += item(lines, indent + 1)
    return out + [pad + '(fffe,e0dd) na (SequenceDelimitationItem)']

out = [
    '(0008,0008) CS [ORIGINAL\\PRIMARY\\AXIAL]',
    '(0008,0016) UI [%s]' % sop_class,
    '(0008,0018) UI [1.2.826.0.1.3680043.9.7433.10.%d]' % frames,
    '(0008,0023) DA [20240115]',
    '(0008,0033) TM [101530]',
    '(0008,0060) CS [CT]',
    '(0010,0010) PN [Doe^Jane]',
    '(0020,000d) UI [1.2.826.0.1.3680043.9.7433.11]',
    '(0020,000e) UI [1.2.826.0.1.3680043.9.7433.12]',
    '(0020,0013) IS [1]',
    '(0020,0032) DS [0\\0\\0]',
    '(0028,0002) US 1',
    '(0028,0004) CS [MONOCHROME2]',
    '(0028,0008) IS [%d]' % frames,
    '(0028,0010) US %d' % rows,
    '(0028,0011) US %d' % columns,
    '(0028,0030) DS [0.9\\0.9]',
    '(0028,0100) US 16',
    '(0028,0101) US 12',
    '(0028,0102) US 11',
    '(0028,0103) US 0',
    '(0018,9345) FD 12.345678',
]
if shared:
    out += sequence('5200,9229', [
        sequence('0018,9329', [['      (0008,9007) CS [ORIGINAL\\PRIMARY\\VOLUME\\NONE]',
                                '      (0008,9205) CS [MONOCHROME]']], 2)
        + sequence('0028,9110', [['      (0018,0050) DS [1.25]', '      (0028,0030) DS [0.5\\0.5]',
                                  '      (0018,0088) DS [1.25]']], 2)
        + sequence('0028,9132', [['      (0028,1050) DS [40\\400]', '      (0028,1051) DS [80\\2000]']], 2)
        + sequence('0028,9145', [['      (0028,1052) DS [-1024]', '      (0028,1053) DS [1]',
                                  '      (0028,1054) LO [HU]']], 2)
    ], 0)
    per_frame = []
    for z in range(frames):
        per_frame.append(
            sequence('0020,9113', [['      (0020,0032) DS [0\\0\\%g]' % (z * 1.25)]], 2)
            + sequence('0020,9116', [['      (0020,0037) DS [1\\0\\0\\0\\1\\0]']], 2)
            + (sequence('0020,9111', [['      (0018,9151) DT [20240115101530]', '      (0020,9056) SH [STACK1]',
                                       '      (0020,9057) UL %d' % (z + 1), '      (0020,9157) UL 1\\%d' % (z + 1)]], 2)
               if frame_content else []))
    out += sequence('5200,9230', per_frame, 0)
out.append('(7fe0,0010) OW =%s.raw' % name)
with open(name + '.dump', 'w') as dump:
    dump.write('\n'.join(out) + '\n')
