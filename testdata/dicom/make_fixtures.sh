#!/bin/bash
# Builds the DICOM fixtures with DCMTK's and GDCM's own tools.
#   make_fixtures.sh OUTDIR            small fixtures for the tests
#   make_fixtures.sh OUTDIR --large    adds the 2500x2000 12-bit cephalogram for benchmarks
set -euo pipefail

out=${1:?output folder}
large=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$out"
cd "$out"

# Attribute fixtures kept as text dumps beside this script.
for dump in "$here"/*.dump; do
  dump2dcm -q +te "$dump" "$(basename "${dump%.dump}").dcm"
done

# Enhanced CT objects of tiny frames: 300 frames with shared and per-frame groups,
# and 5 frames with and without them.
enhanced() {
  python3 "$here/make_enhanced_ct.py" "$@"
  dump2dcm -q +te "$1.dump" "$1.dcm"
  rm -f "$1.dump" "$1.raw"
}
enhanced enhanced_ct300 300 2 2
enhanced enhanced_ct5 5 2 2
enhanced enhanced_ct5_plain 5 2 2 --no-shared
enhanced enhanced_ct3_content 3 2 2 --frame-content
enhanced enhanced_ct3_complete 3 2 2 --complete

# Raw samples: 12-bit grey gradient with noise, 8-bit RGB pattern, a 3-frame 12-bit stack.
python3 - "$large" <<'EOF'
import struct, sys
def lcg(seed):
    while True:
        seed = (seed * 1103515245 + 12345) & 0x7fffffff
        yield seed
def mono(path, w, h, frames, seed):
    r = lcg(seed)
    with open(path, 'wb') as f:
        for z in range(frames):
            row = bytearray()
            for y in range(h):
                for x in range(w):
                    v = (x * 4095 // max(1, w - 1) + y * 13 + z * 300 + next(r) % 97) % 4096
                    row += struct.pack('<H', v)
            f.write(row)
mono('mono12.raw', 64, 48, 1, 7)
mono('multi12.raw', 32, 24, 3, 11)
mono('mono12_512.raw', 512, 512, 1, 13)
mono('mono12_odd.raw', 13, 9, 1, 17)
with open('rgb8.raw', 'wb') as f:
    r = lcg(5)
    for y in range(30):
        for x in range(40):
            f.write(bytes([(x * 6) % 256, (y * 8) % 256, (x * y + next(r) % 31) % 256]))
# Rows of 13 pixels (rgb8_odd, mono12_odd): a 24-bit bitmap row has a padding byte.
with open('rgb8_odd.raw', 'wb') as f:
    r = lcg(9)
    for y in range(9):
        for x in range(13):
            f.write(bytes([(x * 19) % 256, (y * 27) % 256, (x * y * 5 + next(r) % 61) % 256]))
if sys.argv[1] == '--large':
    mono('ceph12.raw', 2500, 2000, 1, 3)
EOF

common() {
  cat <<EOF
(0008,0016) UI [$1]
(0008,0018) UI [$2]
(0008,0020) DA [20240115]
(0008,0030) TM [101530]
(0008,1030) LO []
(0009,0010) LO [KALVORA TEST]
(0009,1001) LO [private value]
(0010,0010) PN [Doe^Jane]
(0010,0020) LO [ID1\ID2]
(0018,1310) US 0\64\48\0
(0018,602c) FD 0.25
(0020,0013) IS [7]
EOF
}

mono_attributes() {
  cat <<EOF
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US $2
(0028,0011) US $1
(0028,0030) DS [0.1\0.2]
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1052) DS [0]
(0028,1053) DS [1]
(0028,1054) LO [US]
EOF
}

sequence() {
  cat <<'EOF'
(0008,1140) SQ (Sequence with undefined length)
  (fffe,e000) na (Item with undefined length)
    (0008,1150) UI [1.2.840.10008.5.1.4.1.1.7]
    (0008,1155) UI [1.2.3.1]
  (fffe,e00d) na (ItemDelimitationItem)
  (fffe,e000) na (Item with undefined length)
    (0008,1150) UI [1.2.840.10008.5.1.4.1.1.7]
    (0008,1155) UI [1.2.3.99]
  (fffe,e00d) na (ItemDelimitationItem)
  (fffe,e000) na (Item with undefined length)
    (0008,1150) UI [1.2.840.10008.5.1.4.1.1.7]
    (0008,1155) UI [1.2.3.3]
  (fffe,e00d) na (ItemDelimitationItem)
(fffe,e0dd) na (SequenceDelimitationItem)
(0040,0260) SQ (Sequence with undefined length)
(fffe,e0dd) na (SequenceDelimitationItem)
EOF
}

sc=1.2.840.10008.5.1.4.1.1.7
{ common $sc 1.2.826.0.1.3680043.9.7433.1.1; sequence; mono_attributes 64 48; echo "(7fe0,0010) OW =mono12.raw"; } > mono12.dump
dump2dcm -q +te mono12.dump mono12.dcm
dump2dcm -q -F +ti mono12.dump mono12_bare.dcm
dump2dcm -q +td mono12.dump mono12_deflated.dcm
dcmodify -q -nb -i "(0028,1050)=2000\\1000" -i "(0028,1051)=4000\\500" mono12.dcm -o mono12_windows.dcm 2>/dev/null \
  || { cp mono12.dcm mono12_windows.dcm; dcmodify -q -nb -i "(0028,1050)=2000\\1000" -i "(0028,1051)=4000\\500" mono12_windows.dcm; }

{ common $sc 1.2.826.0.1.3680043.9.7433.1.6; mono_attributes 512 512; echo "(7fe0,0010) OW =mono12_512.raw"; } > mono12_512.dump
dump2dcm -q +te mono12_512.dump mono12_512.dcm
{ common $sc 1.2.826.0.1.3680043.9.7433.1.7; mono_attributes 13 9; echo "(7fe0,0010) OW =mono12_odd.raw"; } > mono12_odd.dump
dump2dcm -q +te mono12_odd.dump mono12_odd.dcm

{ common $sc 1.2.826.0.1.3680043.9.7433.1.2; cat <<'EOF'
(0028,0002) US 3
(0028,0004) CS [RGB]
(0028,0006) US 0
(0028,0010) US 30
(0028,0011) US 40
(0028,0100) US 8
(0028,0101) US 8
(0028,0102) US 7
(0028,0103) US 0
(7fe0,0010) OB =rgb8.raw
EOF
} > rgb8.dump
dump2dcm -q +te rgb8.dump rgb8.dcm
sed -e 's/^(0028,0010) US 30/(0028,0010) US 9/' -e 's/^(0028,0011) US 40/(0028,0011) US 13/' \
  -e 's/=rgb8.raw/=rgb8_odd.raw/' -e 's/\(7433\.1\.2\)\]/\1.1]/' rgb8.dump > rgb8_odd.dump
dump2dcm -q +te rgb8_odd.dump rgb8_odd.dcm

{ common $sc 1.2.826.0.1.3680043.9.7433.1.3; echo "(0028,0008) IS [3]"; mono_attributes 32 24; echo "(7fe0,0010) OW =multi12.raw"; } > multi12.dump
dump2dcm -q +te multi12.dump multi12.dcm

{ common 1.2.840.10008.5.1.4.1.1.1 1.2.826.0.1.3680043.9.7433.1.4; } > nopixel.dump
dump2dcm -q +te nopixel.dump nopixel.dcm

for base in mono12 rgb8; do
  dcmcjpeg -q +eb "$base.dcm" "${base}_jpeg_baseline.dcm"
  dcmcjpeg -q +e1 "$base.dcm" "${base}_jpeg_lossless.dcm"
  dcmcjpls -q "$base.dcm" "${base}_jpegls.dcm"
  dcmcrle -q "$base.dcm" "${base}_rle.dcm"
  gdcmconv --j2k "$base.dcm" "${base}_j2k.dcm"
done
gdcmconv --j2k multi12.dcm multi12_j2k.dcm
# Large enough for several code blocks, so a multi-threaded decode really splits the work.
gdcmconv --j2k mono12_512.dcm mono12_512_j2k.dcm

# Files of the reading entry: image kinds and series, made from the files above
# with dcmodify, and a CR and an SC image made by img2dcm from a small bitmap.
python3 - <<'PY'
import struct
w, h = 8, 6
row = (w * 3 + 3) // 4 * 4
pixels = b''
for y in range(h):
    line = b''.join(bytes([(x * 30) % 256, (y * 40) % 256, ((x + y) * 20) % 256]) for x in range(w))
    pixels += line + b'\0' * (row - len(line))
header = b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54)
header += struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open('bitmap.bmp', 'wb').write(header + pixels)
PY
img2dcm -q -i BMP bitmap.bmp sc_img2dcm.dcm
dcmodify -q -nb -i "(0008,1090)=Capture 1" -i "(0018,1016)=Scanners Inc" -i "(0028,0030)=0.2\\0.2" sc_img2dcm.dcm
img2dcm -q -i BMP bitmap.bmp cr_img2dcm.dcm
dcmodify -q -nb -m "(0008,0016)=1.2.840.10008.5.1.4.1.1.1" \
  -i "(0018,1164)=0.1\\0.1" -i "(0018,1160)=AL" -i "(0018,1260)=PT1" -i "(0028,0030)=0.1\\0.1" \
  -i "(0018,0060)=70" -i "(0028,0a02)=GEOMETRY" -m "(0020,0013)=2" cr_img2dcm.dcm
rm -f bitmap.bmp
variant() {
  local base=$1 out=$2
  shift 2
  cp "$base" "$out"
  dcmodify -q -nb "$@" "$out"
}
ct="1.2.840.10008.5.1.4.1.1.2"
variant mono12.dcm ct_noframes.dcm -m "(0008,0016)=$ct" -i "(0018,0060)=120" -i "(0020,0032)=0\\0\\0"
variant ct_noframes.dcm ct_oneframe.dcm -i "(0028,0008)=1"
variant mono12.dcm unknown_class.dcm -m "(0008,0016)=1.2.840.10008.5.1.4.1.1.1.1" -i "(0018,0060)=120"
variant mono12.dcm no_class.dcm -e "(0008,0016)" -i "(0018,0060)=120"
variant mono12.dcm sc_frames.dcm -i "(0028,0008)=1" -i "(0008,0064)=WSD"
series="1.2.826.0.1.3680043.9.7433.40"
variant mono12.dcm series_a3.dcm -i "(0020,000e)=$series.1" -m "(0020,0013)=3"
variant series_a3.dcm series_a003.dcm -m "(0020,0013)=003" -m "(0008,0018)=$series.2"
variant series_a3.dcm series_a1.dcm -m "(0020,0013)=1" -m "(0008,0018)=$series.3"
variant series_a3.dcm series_a_ct.dcm -m "(0020,0013)=9" -m "(0008,0016)=$ct"
variant series_a3.dcm series_b.dcm -m "(0020,000e)=$series.9" -m "(0020,0013)=4"
ctseries="1.2.826.0.1.3680043.9.7433.41"
for key in 3 7 9; do
  variant ct_noframes.dcm ct_series_$key.dcm -i "(0020,000e)=$ctseries.1" -m "(0020,0013)=$key" -m "(0008,0018)=$ctseries.$key"
done
variant ct_series_3.dcm ct_series_other.dcm -m "(0020,000e)=$ctseries.2" -m "(0020,0013)=4" -m "(0008,0018)=$ctseries.40"
variant ct_series_3.dcm ct_series_3b.dcm -m "(0008,0018)=$ctseries.30"
# A CT whose numbers have more digits than six: FD and FL values, DS and IS
# texts in a form of their own, at the top level and inside sequence items.
{ common $ct $ctseries.50; mono_attributes 64 48; cat <<EOF
(0008,0060) CS [CT]
(0018,0060) DS [120.123456789]
(0018,1130) DS [153.50]
(0018,1150) IS [+0100]
(0018,9305) FD 0.123456789012345
(0018,9309) FD 1234567
(0018,9313) FD 1.23456789\-2.3456789\3.456789
(0018,9345) FD 12.345678
(0018,9351) FL 0.7654321
(0018,9352) FL 1.2345678\2.3456789\3.4567891
(0018,9360) SQ (Sequence with undefined length)
  (fffe,e000) na (Item with undefined length)
    (0018,0060) DS [80.00000001]
    (0018,1160) SH [CU]
  (fffe,e00d) na (ItemDelimitationItem)
(fffe,e0dd) na (SequenceDelimitationItem)
(0020,000e) UI [$ctseries.1]
(0020,0032) DS [-125.000001\-125.5\7.25]
(0040,9096) SQ (Sequence with undefined length)
  (fffe,e000) na (Item with undefined length)
    (0040,9210) SH [HU]
    (0040,9212) FD 0.5\1.000000119\2.718281828459045
    (0040,9224) FD -1024.000123456
    (0040,9225) FD 1.00000012345
  (fffe,e00d) na (ItemDelimitationItem)
(fffe,e0dd) na (SequenceDelimitationItem)
(300a,0140) FL 12.345678
(300a,0144) FL -0.1234567
(7fe0,0010) OW =mono12.raw
EOF
} | sed -e '/^(0020,0013)/s/\[7\]/[50]/' > ct_precise.dump
dump2dcm -q +te ct_precise.dump ct_precise.dcm
rm -f ct_precise.dump
printf 'not a DICOM file\n' > not_dicom.dcm
variant mono12.dcm noinstance_a.dcm -e "(0020,0013)"
variant noinstance_a.dcm noinstance_b.dcm -m "(0008,0018)=$series.5"

# Sequences nested inside each other, in every encoding the reader follows;
# 256 levels are the most a file may have.
nested() { python3 "$here/make_nested.py" "$@"; }
nested 10000 nested_10000.dcm
nested 10000 nested_10000_implicit.dcm --syntax implicit
nested 10000 nested_10000_big_defined.dcm --syntax big --defined
nested 10000 nested_10000_deflated.dcm --syntax deflated
nested 10000 nested_10000_unknown.dcm --unknown
nested 256 nested_256.dcm --defined
nested 257 nested_257.dcm
nested 3 nested_item_like_value.dcm --syntax implicit --item-like-value

# A few kilobytes that claim gigabytes once decoded: 65535 x 65535 pixels in
# the attributes, a million frames, or a JPEG 2000 code stream whose SIZ
# segment claims that size behind attributes of 64 x 48.
variant rgb8_jpeg_baseline.dcm huge_jpeg.dcm -m "(0028,0010)=65535" -m "(0028,0011)=65535"
variant mono12_j2k.dcm huge_j2k.dcm -m "(0028,0010)=65535" -m "(0028,0011)=65535"
variant mono12.dcm huge_native.dcm -m "(0028,0010)=65535" -m "(0028,0011)=65535"
variant mono12.dcm huge_frames.dcm -i "(0028,0008)=1000000"
python3 - <<'PY'
import struct
data = bytearray(open('mono12_j2k.dcm', 'rb').read())
at = data.find(b'\xff\x4f\xff\x51')
for offset in (8, 12, 24, 28):  # Xsiz, Ysiz, XTsiz, YTsiz
    data[at + offset:at + offset + 4] = struct.pack('>I', 65535)
open('huge_j2k_stream.dcm', 'wb').write(bytes(data))
PY

# JPEG 2000 streams whose main header hands the decoder work a size check
# comes too late for: 255 x 257 in tiles of one pixel (65,535 tiles) of 40
# components and of one.
python3 - <<'PY'
import struct
source = bytes(open('mono12_j2k.dcm', 'rb').read())
def stream(name, width, height, tile, components):
    data = bytearray(source)
    at = data.find(b'\xff\x4f\xff\x51')
    length = struct.unpack_from('<I', data, at - 4)[0]  # the fragment's item length
    had = struct.unpack_from('>H', data, at + 40)[0]
    extra = bytes(data[at + 42:at + 45]) * (components - had)
    data[at + 42 + 3 * had:at + 42 + 3 * had] = extra
    struct.pack_into('>H', data, at + 4, 38 + 3 * components)  # Lsiz
    struct.pack_into('>H', data, at + 40, components)          # Csiz
    struct.pack_into('>IIIIIIII', data, at + 8, width, height, 0, 0, tile, tile, 0, 0)
    pad = len(extra) % 2
    end = at + length + len(extra)
    data[end:end] = b'\0' * pad
    struct.pack_into('<I', data, at - 4, length + len(extra) + pad)
    open(name, 'wb').write(bytes(data))
stream('j2k-tiles65535-c40.dcm', 255, 257, 1, 40)
stream('j2k-tiles65535.dcm', 255, 257, 1, 1)
PY

# Small files whose code streams claim a picture no screen shows: a JPEG
# baseline grey frame whose SOF segment (and rows and columns) say 30000 x
# 30000, and a JPEG 2000 RGB stream whose SIZ segment says 18000 x 18000.
# Beside them pictures of a size the program shows: a 2048 x 2048 grey JPEG
# and a 1024 x 1024 RGB JPEG 2000, for the memory their way takes.
python3 - <<'PY'
def pattern(path, w, h, samples):
    # A smooth diagonal ramp, each component offset: quick to code, small coded.
    row = bytes(((x // samples) + 85 * (x % samples)) & 255 for x in range(2 * w * samples))
    with open(path, 'wb') as f:
        for y in range(h):
            at = (y % w) * samples
            f.write(row[at:at + w * samples])
pattern('mono8.raw', 64, 48, 1)
pattern('mono8_2048.raw', 2048, 2048, 1)
pattern('rgb8_1024.raw', 1024, 1024, 3)
PY
eight_bits() {
  cat <<EOF
(0028,0002) US $3
(0028,0004) CS [$4]
(0028,0010) US $2
(0028,0011) US $1
(0028,0100) US 8
(0028,0101) US 8
(0028,0102) US 7
(0028,0103) US 0
EOF
  if [ "$3" = 3 ]; then echo "(0028,0006) US 0"; fi
}
{ common $sc 1.2.826.0.1.3680043.9.7433.1.20; eight_bits 64 48 1 MONOCHROME2; echo "(7fe0,0010) OB =mono8.raw"; } > mono8.dump
{ common $sc 1.2.826.0.1.3680043.9.7433.1.21; eight_bits 2048 2048 1 MONOCHROME2; echo "(7fe0,0010) OB =mono8_2048.raw"; } > mono8_2048.dump
{ common $sc 1.2.826.0.1.3680043.9.7433.1.22; eight_bits 1024 1024 3 RGB; echo "(7fe0,0010) OB =rgb8_1024.raw"; } > rgb8_1024.dump
for base in mono8 mono8_2048 rgb8_1024; do
  dump2dcm -q +te "$base.dump" "$base.dcm"
  rm -f "$base.dump"
done
dcmcjpeg -q +eb mono8.dcm mono8_jpeg_baseline.dcm
dcmcjpeg -q +eb mono8_2048.dcm mono8_2048_jpeg.dcm
# Two JPEG frames, the second's Huffman table damaged: the first frame is
# shown when it is decoded alone.
variant mono8_jpeg_baseline.dcm jpeg-second-frame-damaged.dcm -i "(0028,0008)=2"
python3 - <<'PY'
import struct
data = bytearray(open('jpeg-second-frame-damaged.dcm', 'rb').read())
soi = data.find(b'\xff\xd8\xff')
length = struct.unpack_from('<I', data, soi - 4)[0]
frame = bytearray(data[soi:soi + length])
dht = frame.find(b'\xff\xc4')
frame[dht + 5:dht + 21] = b'\xff' * 16  # counts of 4080 codes
data[soi + length:soi + length] = b'\xfe\xff\x00\xe0' + struct.pack('<I', len(frame)) + bytes(frame)
open('jpeg-second-frame-damaged.dcm', 'wb').write(bytes(data))
PY
gdcmconv --j2k rgb8_1024.dcm rgb8_1024_j2k.dcm
rm -f mono8_2048.dcm rgb8_1024.dcm
variant mono8_jpeg_baseline.dcm jpeg-sof30000.dcm -m "(0028,0010)=30000" -m "(0028,0011)=30000"
variant rgb8_j2k.dcm j2k-siz18000.dcm -m "(0028,0010)=18000" -m "(0028,0011)=18000"
python3 - <<'PY'
import struct
data = bytearray(open('jpeg-sof30000.dcm', 'rb').read())
sof = data.find(b'\xff\xc0', data.find(b'\xff\xd8\xff'))
data[sof + 5:sof + 9] = struct.pack('>HH', 30000, 30000)  # Y, X
open('jpeg-sof30000.dcm', 'wb').write(bytes(data))
data = bytearray(open('j2k-siz18000.dcm', 'rb').read())
at = data.find(b'\xff\x4f\xff\x51')
for offset in (8, 12, 24, 28):  # Xsiz, Ysiz, XTsiz, YTsiz
    data[at + offset:at + offset + 4] = struct.pack('>I', 18000)
open('j2k-siz18000.dcm', 'wb').write(bytes(data))
PY

# A frame header behind more segments than any fixed count would walk: 20000
# empty comments after SOI, then a SOF claiming 40000 x 40000 behind
# attributes of 64 x 48, baseline and progressive; beside them the same
# comments in front of an honest header.
dcmcjpeg -q +ep mono8.dcm mono8_jpeg_progressive.dcm
python3 - <<'PY'
import struct
def comments(source, target, claim):
    data = bytearray(open(source, 'rb').read())
    soi = data.find(b'\xff\xd8\xff')
    item = data.rfind(b'\xfe\xff\x00\xe0', 0, soi)
    assert item >= 0 and item + 8 == soi
    length = struct.unpack('<I', data[item + 4:item + 8])[0]
    if claim:
        sof = soi + 2
        while not (0xc0 <= data[sof + 1] <= 0xcf and data[sof + 1] not in (0xc4, 0xc8, 0xcc)):
            sof += 2 + struct.unpack('>H', data[sof + 2:sof + 4])[0]
        data[sof + 5:sof + 9] = struct.pack('>HH', 40000, 40000)  # Y, X
    padding = b'\xff\xfe\x00\x02' * 20000
    data[item + 4:item + 8] = struct.pack('<I', length + len(padding))
    data[soi + 2:soi + 2] = padding
    open(target, 'wb').write(bytes(data))
comments('mono8_jpeg_baseline.dcm', 'jpeg-comments-sof40000.dcm', True)
comments('mono8_jpeg_progressive.dcm', 'jpeg-comments-sof40000-progressive.dcm', True)
comments('mono8_jpeg_baseline.dcm', 'jpeg-comments.dcm', False)
comments('mono8_jpeg_progressive.dcm', 'jpeg-comments-progressive.dcm', False)
# The stream cut into two fragments inside its comments, so that its frame
# header lies in the second; and a stream without a frame header (its SOF
# made an APP5 segment).
def split(source, target):
    data = bytearray(open(source, 'rb').read())
    soi = data.find(b'\xff\xd8\xff\xfe')
    length = struct.unpack('<I', data[soi - 4:soi])[0]
    first = 2 + 4 * 100
    data[soi - 4:soi] = struct.pack('<I', first)
    data[soi + first:soi + first] = b'\xfe\xff\x00\xe0' + struct.pack('<I', length - first)
    open(target, 'wb').write(bytes(data))
split('jpeg-comments.dcm', 'jpeg-split.dcm')
split('jpeg-comments-sof40000.dcm', 'jpeg-split-sof40000.dcm')
data = bytearray(open('mono8_jpeg_baseline.dcm', 'rb').read())
sof = data.find(b'\xff\xc0', data.find(b'\xff\xd8\xff'))
data[sof + 1] = 0xe5
open('jpeg-no-sof.dcm', 'wb').write(bytes(data))
PY
# A JPEG-LS frame header claiming 30000 x 30000 behind attributes of 64 x 48.
dcmcjpls mono8.dcm mono8_jpls.dcm
python3 - <<'PY'
import struct
data = bytearray(open('mono8_jpls.dcm', 'rb').read())
sof = data.find(b'\xff\xf7', data.find(b'\xff\xd8'))
data[sof + 5:sof + 9] = struct.pack('>HH', 30000, 30000)  # Y, X
open('jpls-sof30000.dcm', 'wb').write(bytes(data))
PY

# A parameterless marker (RST0, RST7, TEM) right after SOI, then an APP5
# segment in whose data a walk that reads two length bytes after the marker
# lands on a false frame header of 64 x 48; the real one claims 40000 x
# 40000, baseline and progressive.
python3 - <<'PY'
import struct
def marker_before_false_sof(source, target, code):
    data = bytearray(open(source, 'rb').read())
    soi = data.find(b'\xff\xd8\xff')
    item = data.rfind(b'\xfe\xff\x00\xe0', 0, soi)
    assert item >= 0 and item + 8 == soi
    length = struct.unpack('<I', data[item + 4:item + 8])[0]
    sof = soi + 2
    while not (0xc0 <= data[sof + 1] <= 0xcf and data[sof + 1] not in (0xc4, 0xc8, 0xcc)):
        sof += 2 + struct.unpack('>H', data[sof + 2:sof + 4])[0]
    data[sof + 5:sof + 9] = struct.pack('>HH', 40000, 40000)  # Y, X
    # Read as a length, 0xFFE5 leads 2 + 65509 bytes on, into the APP5 data.
    false_sof = b'\xff\xc0\x00\x0b\x08\x00\x30\x00\x40\x01\x01\x11\x00'
    payload = bytearray(65518)
    payload[65505:65518] = false_sof
    inserted = bytes([0xff, code]) + b'\xff\xe5' + struct.pack('>H', 65520) + bytes(payload)
    data[item + 4:item + 8] = struct.pack('<I', length + len(inserted))
    data[soi + 2:soi + 2] = inserted
    open(target, 'wb').write(bytes(data))
marker_before_false_sof('mono8_jpeg_baseline.dcm', 'jpeg-rst0-sof40000.dcm', 0xd0)
marker_before_false_sof('mono8_jpeg_progressive.dcm', 'jpeg-rst7-sof40000-progressive.dcm', 0xd7)
marker_before_false_sof('mono8_jpeg_baseline.dcm', 'jpeg-tem-sof40000.dcm', 0x01)
PY

# A deflated data set of a 64 x 48 image that inflates a thousandfold: a
# private OB value of 300 MB of zeros before its pixel data.
python3 - <<'PY'
import struct, zlib
data = open('mono12_deflated.dcm', 'rb').read()
at = 132
while struct.unpack('<H', data[at:at + 2])[0] == 0x0002:
    vr = data[at + 4:at + 6]
    if vr in (b'OB', b'OW', b'UN', b'SQ', b'UT'):
        at += 12 + struct.unpack('<I', data[at + 8:at + 12])[0]
    else:
        at += 8 + struct.unpack('<H', data[at + 6:at + 8])[0]
dataset = zlib.decompress(data[at:], -15)
pixel = dataset.find(b'\xe0\x7f\x10\x00OW')
assert pixel > 0
megabytes = 300
private = (struct.pack('<HH', 0x0029, 0x0010) + b'LO' + struct.pack('<H', 8) + b'KALVORA '
           + struct.pack('<HH', 0x0029, 0x1000) + b'OB\0\0' + struct.pack('<I', megabytes << 20))
packer = zlib.compressobj(9, zlib.DEFLATED, -15)
out = bytearray(data[:at])
out += packer.compress(dataset[:pixel] + private)
zeros = bytes(1 << 20)
for _ in range(megabytes):
    out += packer.compress(zeros)
out += packer.compress(dataset[pixel:])
out += packer.flush()
open('deflated-inflates-300mb.dcm', 'wb').write(bytes(out))
PY

if [ "$large" = "--large" ]; then
  enhanced enhanced_ct300_large 300 512 512
  { common $sc 1.2.826.0.1.3680043.9.7433.1.5; mono_attributes 2500 2000; echo "(7fe0,0010) OW =ceph12.raw"; } > ceph12.dump
  dump2dcm -q +te ceph12.dump ceph12.dcm
  gdcmconv --j2k ceph12.dcm ceph12_j2k.dcm
  # The raw code stream of the JPEG 2000 file, for the decoder on its own.
  gdcmraw -i ceph12_j2k.dcm -o ceph12.j2k -t 7fe0,0010
  rm -f ceph12.raw ceph12.dump
fi
rm -f ./*.raw
touch fixtures.done
