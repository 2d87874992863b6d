#!/usr/bin/env python3
# Writes a dump2dcm text dump of an enhanced CT object and its raw pixel file.
#   make_enhanced_ct.py NAME FRAMES ROWS COLUMNS [--no-shared] [--sop-class UID] [--frame-content] [--complete]
# --complete adds what the Enhanced CT object requires beyond that (equipment, frame of
# reference, dimensions, the CT macros in the shared item, frame content per frame), so
# that a validator finds nothing to report.
# The shared item holds pixel measures, a frame VOI LUT, a pixel value
# transformation and a frame type, but no frame anatomy; every per-frame item
# holds one plane position and one plane orientation.
import struct, sys

name, frames, rows, columns = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
shared = '--no-shared' not in sys.argv
complete = '--complete' in sys.argv
frame_content = '--frame-content' in sys.argv or complete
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
    '(0008,0008) CS [ORIGINAL\\PRIMARY\\AXIAL%s]' % ('\\NONE' if complete else ''),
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
def item_lines(lines, indent):
    return ['  ' * indent + line for line in lines]

if complete:
    out += [
        '(0008,0020) DA [20240115]', '(0008,0030) TM [101500]', '(0008,0050) SH []',
        '(0008,002a) DT [20240115101500]', '(0008,0070) LO [Kalvora Labs]', '(0008,0090) PN []',
        '(0008,1090) LO [Ceph One]', '(0008,9205) CS [MONOCHROME]', '(0008,9206) CS [VOLUME]',
        '(0008,9207) CS [NONE]', '(0010,0020) LO [ID1]', '(0010,0030) DA []', '(0010,0040) CS [F]',
        '(0018,1000) LO [SN1]', '(0018,1020) LO [1.0]', '(0018,5100) CS [HFS]', '(0018,9004) CS [PRODUCT]',
        '(0018,9073) FD 1', '(0020,0010) SH [S1]', '(0020,0011) IS [1]', '(0020,0052) UI [1.2.826.0.1.3680043.9.7433.13]',
        '(0020,1040) LO []', '(0028,0301) CS [NO]', '(0028,2110) CS [00]',
        '(2050,0020) CS [IDENTITY]',
    ]
    out += sequence('0020,9221', [['    (0020,9164) UI [1.2.826.0.1.3680043.9.7433.14]']], 0)
    out += sequence('0020,9222', [
        ['    (0020,9164) UI [1.2.826.0.1.3680043.9.7433.14]', '    (0020,9165) AT (0020,9056)', '    (0020,9167) AT (0020,9111)'],
        ['    (0020,9164) UI [1.2.826.0.1.3680043.9.7433.14]', '    (0020,9165) AT (0020,9057)', '    (0020,9167) AT (0020,9111)'],
    ], 0)
    out += sequence('0040,0555', [], 0)

def complete_macros():
    if not complete:
        return []
    lines = []
    lines += sequence('0018,9301', [item_lines(['(0018,9302) CS [SEQUENCED]', '(0018,9333) CS [NO]', '(0018,9334) CS [NO]'], 3)], 2)
    lines += sequence('0018,9304', [item_lines(['(0018,0090) DS [500]', '(0018,1120) DS [0]', '(0018,1130) DS [100]',
                                                '(0018,1140) CS [CW]', '(0018,9305) FD 0.5', '(0018,9306) FD 0.625',
                                                '(0018,9307) FD 40'], 3)], 2)
    lines += sequence('0018,9308', [item_lines(['(0018,9309) FD 0', '(0018,9310) FD 0', '(0018,9311) FD 0'], 3)], 2)
    lines += sequence('0018,9312', [item_lines(['(0018,1110) DS [1000]', '(0018,9335) FD 500'], 3)], 2)
    lines += sequence('0018,9314', [item_lines(['(0018,1210) SH [STANDARD]', '(0018,9315) CS [FILTER_BACK_PROJ]',
                                                '(0018,9316) CS [SOFT_TISSUE]', '(0018,9317) FD 500\\500',
                                                '(0018,9318) FD 0\\0\\0', '(0018,9319) FD 360', '(0018,9320) SH [NONE]',
                                                '(0018,9322) FD 0.9\\0.9'], 3)], 2)
    lines += sequence('0018,9321', [item_lines(['(0018,9323) CS [NONE]', '(0018,9328) FD 1000', '(0018,9330) FD 100',
                                                '(0018,9332) FD 100', '(0018,9345) FD 12.345678'], 3)], 2)
    lines += sequence('0018,9325', [item_lines(['(0018,0060) DS [120]', '(0018,1160) SH [NONE]', '(0018,1190) DS [1]',
                                                '(0018,7050) CS [AL]'], 3)], 2)
    lines += sequence('0018,9326', [item_lines(['(0018,9313) FD 0\\0\\0', '(0018,9318) FD 0\\0\\0',
                                                '(0018,9327) FD 0'], 3)], 2)
    lines += sequence('0020,9071', [item_lines(['(0020,9072) CS [U]'], 3)
                                    + sequence('0008,2218', [item_lines(['(0008,0100) SH [T-D1100]', '(0008,0102) SH [SRT]',
                                                                         '(0008,0104) LO [Head]'], 4)], 3)], 2)
    lines += sequence('0018,9477', [item_lines(['(0008,3010) UI [1.2.826.0.1.3680043.9.7433.15]'], 3)], 2)
    return lines

if shared:
    frame_type = ['      (0008,9007) CS [ORIGINAL\\PRIMARY\\VOLUME\\NONE]', '      (0008,9205) CS [MONOCHROME]']
    if complete:
        frame_type += ['      (0008,9206) CS [VOLUME]', '      (0008,9207) CS [NONE]']
    out += sequence('5200,9229', [
        complete_macros() +
        sequence('0018,9329', [frame_type], 2)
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
            + (sequence('0020,9111', [['      (0018,9074) DT [20240115101530]', '      (0018,9151) DT [20240115101530]',
                                       '      (0018,9220) FD 1', '      (0020,9056) SH [STACK1]',
                                       '      (0020,9057) UL %d' % (z + 1), '      (0020,9157) UL 1\\%d' % (z + 1)]], 2)
               if frame_content else []))
    out += sequence('5200,9230', per_frame, 0)
out.append('(7fe0,0010) OW =%s.raw' % name)
with open(name + '.dump', 'w') as dump:
    dump.write('\n'.join(out) + '\n')
