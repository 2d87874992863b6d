// Reader of the sectioned (binary) form of the tag file, versions 1 to 10.
#include "ctagbridge.h"
#include "ctagbridge_p.h"

#include "logsink.h"

#include <QtEndian>

#include <cstring>

namespace {

const char* const kComponent = "TagManager";
const char kHeaderText[] = "[Header]Korimbel Tag File ver ";
// The header text has 30 characters; with its terminating zero it fills 31 bytes. The version
// follows at once, so the first section starts at byte 35.
constexpr int kHeaderSize = 31;
// Only the first 16 of these 28 bytes are used: point count, type, colour and line type, four
// bytes each. The other 12 are read to keep the stream in step.
constexpr int kShapeHeadSize = 28;
constexpr int kPointSize = 8;
// The first 8 bytes hold x and y; the remaining 8 are read and dropped.
constexpr int kCentreSize = 16;

void logFailure(const char* message)
{
    // The message goes through "%s", so a percent sign in it would not be taken as a format.
    Logsink::GetInstance().Log(kComponent, Logsink::Warning, "%s", message);
}

// Compares bytes as a zero-terminated text with the expected text.
bool sameText(const char* bytes, int size, const char* expected)
{
    // qstrnlen() stops at the size if there is no zero byte, so the comparison stays inside the
    // buffer. Bytes after the zero do not matter.
    const int length = static_cast<int>(qstrnlen(bytes, static_cast<uint>(size)));
    return length == static_cast<int>(std::strlen(expected)) && std::memcmp(bytes, expected, length) == 0;
}

} // namespace

qint64 CTagbridgePrivate::bytesLeft() const
{
    // Relies on m_stream reading straight from m_file, so that the file's position is also the
    // stream's.
    return m_file.size() - m_file.pos();
}

// Fails only when no byte at all could be read. With two bytes 05 00 left, a four-byte read
// succeeds and the zeroed rest makes the value 5.
bool CTagbridgePrivate::readFixed(char* buffer, int size)
{
    std::memset(buffer, 0, static_cast<size_t>(size));
    // A value cut short by the end of the file keeps what it got.
    return m_stream.readRawData(buffer, size) > 0;
}

bool CTagbridgePrivate::readInt32(qint32& value)
{
    char bytes[4];
    if (!readFixed(bytes, 4))
        return false;
    // The bytes are converted here, so the byte order set on the stream plays no part.
    value = qFromLittleEndian<qint32>(bytes);
    return true;
}

bool CTagbridgePrivate::readDouble(double& value)
{
    char bytes[8];
    if (!readFixed(bytes, 8))
        return false;
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    // Copies the bit pattern; the stored number is an IEEE double in little-endian order, and NaN
    // or infinity comes through unchanged.
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// Reads the terminating zero too, so "[End]" takes 6 bytes. On a mismatch those bytes stay
// consumed, and the caller cannot try another marker at the same place.
bool CTagbridgePrivate::readMarker(const char* marker)
{
    const int size = static_cast<int>(std::strlen(marker)) + 1;
    QByteArray bytes(size, '\0');
    if (!readFixed(bytes.data(), size))
        return false;
    return sameText(bytes.constData(), size, marker);
}

// Reads an item count; a count whose items cannot fit in the rest of the
// file fails before anything is reserved for it.
bool CTagbridgePrivate::readCount(qint32& count, qint64 itemSize)
{
    // The item size is the least one item can take, so this is a lower bound: a count of 100 with
    // 28 bytes each needs 2800 bytes left. The product is formed in 64 bits and cannot overflow.
    // Zero and negative counts return true, and it is up to the caller whether a negative one is a
    // failure.
    if (!readInt32(count))
        return false;
    if (count <= 0)
        return true;
    return static_cast<qint64>(count) * itemSize <= bytesLeft();
}

// Reads one shape head and its points, two 32-bit numbers each, so 3 points take 24 bytes. The
// points are appended to the list, which callers pass in empty.
bool CTagbridgePrivate::readShape(STagShape& shape, QVector<STagPoint>& points)
{
    char head[kShapeHeadSize];
    if (!readFixed(head, kShapeHeadSize))
        return false;
    shape.numOfPoint = qFromLittleEndian<quint32>(head);
    shape.type = qFromLittleEndian<qint32>(head + 4);
    shape.color = qFromLittleEndian<qint32>(head + 8);
    shape.lineType = qFromLittleEndian<qint32>(head + 12);
    // The count is stored unsigned but tested as signed: 0xFFFFFFFF becomes -1 and fails. A shape
    // with no points fails as well, and with it the section.
    const qint64 count = static_cast<qint32>(shape.numOfPoint);
    if (count <= 0 || count * kPointSize > bytesLeft())
        return false;
    QByteArray bytes(static_cast<int>(count * kPointSize), '\0');
    // Unlike readFixed(), this accepts no partial read; a point list that is cut short is refused.
    if (m_stream.readRawData(bytes.data(), bytes.size()) != bytes.size())
        return false;
    points.reserve(static_cast<int>(count));
    for (int i = 0; i < count; ++i) {
        STagPoint point;
        point.x = qFromLittleEndian<qint32>(bytes.constData() + i * kPointSize);
        point.y = qFromLittleEndian<qint32>(bytes.constData() + i * kPointSize + 4);
        points.append(point);
    }
    return true;
}

bool CTagbridgePrivate::readCentre(STagPoint& centre)
{
    char bytes[kCentreSize];
    if (!readFixed(bytes, kCentreSize))
        return false;
    centre.x = qFromLittleEndian<qint32>(bytes);
    centre.y = qFromLittleEndian<qint32>(bytes + 4);
    return true;
}

// Reads a length and then that many bytes, and cuts the text at the first zero byte: length 5 with
// "ABC" and two zeros gives "ABC". With a length of zero or less the text is emptied and
// allowEmpty decides the result: comments accept it, implant names and tooth codes do not.
bool CTagbridgePrivate::readText(QString& text, bool utf8, bool allowEmpty)
{
    qint32 length = 0;
    if (!readInt32(length))
        return false;
    if (length <= 0) {
        text.clear();
        return allowEmpty;
    }
    // Checked before the buffer is allocated, so a damaged length cannot ask for more memory than
    // the file has bytes.
    if (length > bytesLeft())
        return false;
    QByteArray bytes(length, '\0');
    if (m_stream.readRawData(bytes.data(), length) != length)
        return false;
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    text = utf8 ? QString::fromUtf8(bytes) : QString::fromLocal8Bit(bytes);
    return true;
}

bool CTagbridgePrivate::skipBytes(qint64 count)
{
    // Zero is refused too, so a body whose length field is 0 fails in readBodiesSection().
    if (count <= 0 || count > bytesLeft())
        return false;
    return m_stream.skipRawData(static_cast<int>(count)) == count;
}

// Tells the two forms of the file apart, so a failure here is normal for an XML tag and is not
// logged. Both reads must be complete.
int CTagbridgePrivate::readSectionedHeader()
{
    char header[kHeaderSize];
    std::memset(header, 0, sizeof header);
    if (m_stream.readRawData(header, kHeaderSize) != kHeaderSize)
        return -1;
    if (!sameText(header, kHeaderSize, kHeaderText))
        return -1;
    char versionBytes[4];
    if (m_stream.readRawData(versionBytes, 4) != 4)
        return -1;
    const qint32 version = qFromLittleEndian<qint32>(versionBytes);
    if (version < 1 || version > 10)
        return -1;
    // Set only after every test has passed; a file that goes on to the XML reader still has the
    // version from reset().
    m_content.version = version;
    return 0;
}

// Walks the table in the order the sections lie in the file; the rows must not be rearranged. Each
// row names the first version that has the section: version 7 reads the first 12 rows, version 10
// all 21. Failures are logged and the loop goes on, so the caller gets whatever could be read.
void CTagbridgePrivate::readSections()
{
    struct SSection
    {
        int firstVersion = 0;
        bool (CTagbridgePrivate::*read)() = nullptr;
        const char* failure = nullptr;
    };
    static const SSection kSections[] = {
        {1, &CTagbridgePrivate::readDrawingSection, "Failed to reading the drawing tag"},
        {1, &CTagbridgePrivate::readMeasureSection, "Failed to reading the measure tag"},
        {1, &CTagbridgePrivate::readCalibrationSection, "Failed to reading the calibration tag"},
        {1, &CTagbridgePrivate::readCommentSection, "Failed to reading the comment tag"},
        {1, &CTagbridgePrivate::readImplantsSection, "Failed to reading the implant tag"},
        {2, &CTagbridgePrivate::readAdjustmentSection, "Failed to reading the adjust tag"},
        {3, &CTagbridgePrivate::readKvMaSection, "Failed to reading the kVp_mA tag"},
        {4, &CTagbridgePrivate::readBodiesSection, "Failed to reading the body tag"},
        {5, &CTagbridgePrivate::readWhiteningSection, "Failed to reading the whitening tag"},
        {6, &CTagbridgePrivate::readNBodiesSection, "Failed to reading the Nbody tag"},
        {7, &CTagbridgePrivate::readCommentsSection, "Failed to reading the comments tag"},
        {7, &CTagbridgePrivate::readDapSection, "Failed to reading the DAP tag"},
        {10, &CTagbridgePrivate::readDrawingWidthSection, "Failed to reading the drawingWidth tag"},
        {10, &CTagbridgePrivate::readMeasureWidthSection, "Failed to reading the measureWidth tag"},
        {10, &CTagbridgePrivate::readCanalWidthSection, "Failed to reading the canalWidth tag"},
        {10, &CTagbridgePrivate::readCanalOpacitySection, "Failed to reading the CanalOpacity tag"},
        {10, &CTagbridgePrivate::readMemoSection, "Failed to reading the memo tag"},
        {10, &CTagbridgePrivate::readNImplantSection, "Failed to reading the Nimplant tag"},
        {10, &CTagbridgePrivate::readCrownSection, "Failed to reading the crown tag"},
        {10, &CTagbridgePrivate::readInitialSection, "Failed to reading the initail tag"},
        {10, &CTagbridgePrivate::readEndSection, "Failed to reading the end tag"},
    };
    // Nothing resynchronises: a failed section leaves the stream where it stopped.
    for (const SSection& section : kSections) {
        // The version is tested first, so a section the file's version does not have is not looked
        // for and consumes no bytes.
        if (m_content.version >= section.firstVersion && !(this->*section.read)())
            logFailure(section.failure);
    }
}

// Comment and memo texts are UTF-8 from version 10 on, local code page before.
bool CTagbridgePrivate::localTextsAreUtf8() const
{
    return m_content.version >= 10;
}

bool CTagbridgePrivate::readDrawingSection()
{
    qint32 count = 0;
    if (!readMarker("[Drawing]") || !readCount(count, kShapeHeadSize))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        STagDrawing drawing;
        if (!readShape(drawing.shape, drawing.points))
            return false;
        // A default for files before version 10. From then on readDrawingWidthSection() replaces
        // it by index, which is why the drawings have to be read first.
        drawing.shape.width = 1;
        drawing.group = eTagGroupCommon;
        m_content.drawings.append(drawing);
    }
    // A negative count skips the loop and fails here, while 0 is a valid empty section. Drawings
    // read before a bad one stay in the list.
    return count >= 0;
}

bool CTagbridgePrivate::readMeasureSection()
{
    qint32 count = 0;
    if (!readMarker("[Measure]") || !readCount(count, kShapeHeadSize))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        STagMeasure measure;
        QVector<STagPoint> points;
        if (!readShape(measure.shape, points))
            return false;
        measure.points.reserve(points.size());
        for (const STagPoint& point : points) {
            STagMeasurePoint measurePoint;
            // The file holds only positions here; the other fields of a measure point keep their
            // defaults.
            measurePoint.point = point;
            measure.points.append(measurePoint);
        }
        m_content.measures.append(measure);
    }
    return count >= 0;
}

bool CTagbridgePrivate::readCalibrationSection()
{
    qint32 flag = 0;
    double calX = 0.0;
    double calY = 0.0;
    // Read into locals, so a section that breaks off leaves the calibration from reset(). A flag
    // of 0x100 gives not calibrated, 0x101 calibrated. The range of the spacings is not tested
    // here; readTagFile() calls validateCalibration() after the last section.
    if (!readMarker("[Calibration]") || !readInt32(flag) || !readDouble(calX) || !readDouble(calY))
        return false;
    // Only the lowest byte of the flag counts.
    m_content.calibration.calibrated = (flag & 0xff) != 0;
    m_content.calibration.calX = calX;
    m_content.calibration.calY = calY;
    return true;
}

bool CTagbridgePrivate::readCommentSection()
{
    return readMarker("[Comment]") && readText(m_legacy.comment, localTextsAreUtf8(), true);
}

bool CTagbridgePrivate::readImplantsSection()
{
    qint32 count = 0;
    // An item takes at least 28 bytes: 16 for the centre, 8 for the angle and 4 for the length of
    // the name.
    if (!readMarker("[Implants]") || !readCount(count, kCentreSize + 8 + 4))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        STagImplant implant;
        // Names are read as UTF-8 in every version, unlike the comment and memo texts.
        if (!readCentre(implant.center) || !readDouble(implant.degree)
            || !readText(implant.nameOfImplant, true, false))
            return false;
        // Goes to the legacy list, separate from the implants that readNImplantSection() reads
        // from version 10 on.
        m_legacy.implants.append(implant);
    }
    return true;
}

bool CTagbridgePrivate::readAdjustmentSection()
{
    qint32 brightness = 0;
    qint32 contrast = 0;
    qint32 gamma = 0;
    // The three values are stored together only once all are read, so a broken section keeps the
    // default adjustment.
    if (!readMarker("[Adjustment]") || !readInt32(brightness) || !readInt32(contrast) || !readInt32(gamma))
        return false;
    m_content.adjustment.brightness = brightness;
    m_content.adjustment.contrast = contrast;
    m_content.adjustment.gamma = gamma;
    return true;
}

bool CTagbridgePrivate::readKvMaSection()
{
    if (!readMarker("[KvMa]"))
        return false;
    double kVp = 0.0;
    double mA = 0.0;
    // Version 9 widened both values from 32-bit integers to doubles, 8 bytes in total to 16.
    // Reading the wrong width would shift every section after this one.
    if (m_content.version >= 9) {
        if (!readDouble(kVp) || !readDouble(mA))
            return false;
    } else {
        qint32 kVpValue = 0;
        qint32 mAValue = 0;
        if (!readInt32(kVpValue) || !readInt32(mAValue))
            return false;
        kVp = kVpValue;
        mA = mAValue;
    }
    m_legacy.kvMa.kVp = kVp;
    m_legacy.kvMa.mA = mA;
    return true;
}

// Nothing of the bodies is stored. They are stepped over, a 24-byte head, a length and that many
// bytes each, so that the next section is found.
bool CTagbridgePrivate::readBodiesSection()
{
    qint32 count = 0;
    if (!readMarker("[Bodies]") || !readCount(count, 24 + 4))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 length = 0;
        if (!skipBytes(24) || !readInt32(length) || !skipBytes(length))
            return false;
    }
    return count >= 0;
}

bool CTagbridgePrivate::readWhiteningSection()
{
    qint32 count = 0;
    if (!readMarker("[Whitening]") || !readCount(count, kShapeHeadSize))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        STagWhitening whitening;
        if (!readShape(whitening.shape, whitening.points))
            return false;
        m_content.whitenings.append(whitening);
    }
    return count >= 0;
}

bool CTagbridgePrivate::readNBodiesSection()
{
    qint32 count = 0;
    // The least size of an item is 44 bytes: head, point count and 16 bytes at the end, with the
    // points not counted.
    if (!readMarker("[NBodies]") || !readCount(count, 24 + 4 + 16))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 points = 0;
        // Widened before multiplying: 300000000 points make 2400000000 bytes, more than a 32-bit
        // integer holds. skipBytes() then compares that with what is left.
        if (!skipBytes(24) || !readInt32(points) || points <= 0 || !skipBytes(static_cast<qint64>(points) * 8)
            || !skipBytes(16))
            return false;
    }
    return count >= 0;
}

bool CTagbridgePrivate::readCommentsSection()
{
    return readMarker("[CommentS]") && readText(m_legacy.comments, localTextsAreUtf8(), true);
}

bool CTagbridgePrivate::readDapSection()
{
    double dap = 0.0;
    if (!readMarker("[DAP]") || !readDouble(dap))
        return false;
    m_content.dap = dap;
    return true;
}

bool CTagbridgePrivate::readDrawingWidthSection()
{
    qint32 count = 0;
    if (!readMarker("[DrawingWidth]") || !readCount(count, 4))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 width = 0;
        // Every width is read, even one with no drawing to go to, because the next marker starts
        // after the last of them.
        if (!readInt32(width))
            return false;
        // Widths beyond the last drawing are ignored.
        if (i < m_content.drawings.size())
            m_content.drawings[i].shape.width = width;
    }
    return count >= 0;
}

bool CTagbridgePrivate::readMeasureWidthSection()
{
    qint32 count = 0;
    if (!readMarker("[MeasureWidth]") || !readCount(count, 4))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 width = 0;
        if (!readInt32(width))
            return false;
        // Kept in a list of its own and not put into the measures, so the two lists may differ in
        // length.
        m_content.measureWidths.append(width);
    }
    return count >= 0;
}

// Shared by the two canal lists. Values are appended as they come, so those read before a failure
// remain.
bool CTagbridgePrivate::readDoubleList(const char* marker, QVector<double>& target)
{
    qint32 count = 0;
    if (!readMarker(marker) || !readCount(count, 8))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        double value = 0.0;
        if (!readDouble(value))
            return false;
        target.append(value);
    }
    return count >= 0;
}

bool CTagbridgePrivate::readCanalWidthSection()
{
    return readDoubleList("[CanalWidth]", m_content.canalWidths);
}

bool CTagbridgePrivate::readCanalOpacitySection()
{
    return readDoubleList("[CanalOpacity]", m_content.canalOpacities);
}

bool CTagbridgePrivate::readMemoSection()
{
    qint32 count = 0;
    // The least size is 33 bytes: 4 for the length, 8 for the position, 1 byte of text and 20 for
    // four edges and the font size.
    if (!readMarker("[Memo]") || !readCount(count, 4 + 8 + 1 + 20))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        STagMemo memo;
        qint32 length = 0;
        qint32 x = 0;
        qint32 y = 0;
        // The position lies between the length and the text, so readText() cannot be used. The
        // length is tested against the rest of the file before the buffer is made, and an empty
        // memo fails.
        if (!readInt32(length) || !readInt32(x) || !readInt32(y) || length <= 0 || length > bytesLeft())
            return false;
        QByteArray bytes(length, '\0');
        if (m_stream.readRawData(bytes.data(), length) != length)
            return false;
        const int end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
        memo.memo = localTextsAreUtf8() ? QString::fromUtf8(bytes) : QString::fromLocal8Bit(bytes);
        qint32 left = 0;
        qint32 top = 0;
        qint32 right = 0;
        qint32 bottom = 0;
        qint32 fontSize = 0;
        if (!readInt32(left) || !readInt32(top) || !readInt32(right) || !readInt32(bottom) || !readInt32(fontSize))
            return false;
        memo.point.x = x;
        memo.point.y = y;
        // The edges come straight from the file and may be extreme, so the box is made by
        // clampedBox() and not from a plain subtraction.
        memo.box = clampedBox(left, top, right, bottom);
        memo.fontSize = fontSize;
        memo.group = eTagGroupCommon;
        m_content.memos.append(memo);
    }
    return count >= 0;
}

bool CTagbridgePrivate::readNImplantSection()
{
    qint32 count = 0;
    // At least 46 bytes an item. Each of the two texts counts as 5, a 4-byte length and one
    // character, since an empty one is refused.
    if (!readMarker("[NImplant]") || !readCount(count, kCentreSize + 16 + 5 + 4 + 5))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        STagImplant implant;
        qint32 rotationPoint = 0;
        if (!readCentre(implant.center) || !readDouble(implant.degree) || !readDouble(implant.length)
            || !readText(implant.toothCode, true, false) || !readInt32(rotationPoint)
            || !readText(implant.nameOfImplant, true, false))
            return false;
        implant.rotationPoint = rotationPoint;
        m_content.implants.append(implant);
    }
    // A negative count passes as an empty list here, as it does for the crowns and the older
    // implants.
    return true;
}

bool CTagbridgePrivate::readCrownSection()
{
    qint32 count = 0;
    // At least 45 bytes: the centre, two doubles, two integers and a tooth code of one character.
    if (!readMarker("[Crown]") || !readCount(count, kCentreSize + 16 + 8 + 5))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        STagCrown crown;
        qint32 width = 0;
        qint32 height = 0;
        if (!readCentre(crown.center) || !readDouble(crown.degree) || !readDouble(crown.diameter)
            || !readInt32(width) || !readInt32(height) || !readText(crown.toothCode, true, false))
            return false;
        crown.width = width;
        crown.height = height;
        m_content.crowns.append(crown);
    }
    return true;
}

// The order in the file is rotation, horizontal, vertical. If the file ends after the rotation,
// that value stays and both flips keep the defaults from reset().
bool CTagbridgePrivate::readInitialSection()
{
    if (!readMarker("[Initial]"))
        return false;
    qint32 value = 0;
    // Each value is kept as soon as it is read.
    if (!readInt32(value))
        return false;
    m_content.initial.rotation = value;
    if (!readInt32(value))
        return false;
    m_content.initial.horizontal = value;
    if (!readInt32(value))
        return false;
    m_content.initial.vertical = value;
    return true;
}

bool CTagbridgePrivate::readEndSection()
{
    // A missing end marker is logged by readSections() but does not make the read fail.
    return readMarker("[End]");
}
