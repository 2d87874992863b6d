// Image conversion: every compressed variant made by DCMTK and GDCM, refusals,
// windows against dcmj2pnm, JPEG 2000 decoding, exceptions and threads.
#include "cdicomimage.h"
#include "ctestenvironment.h"
#include "dicomfixtures.h"
#include "kpdicomfile.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <thread>
#include <vector>

using namespace NSDICOMWRAPPER;

namespace {

// Outcome of one conversion. The code starts at -999, which none of the tests expects, so a result
// left unfilled because the file did not load cannot pass for success or for an expected refusal.
struct SConverted
{
    int code = -999;
    SImageInfo info;
    QByteArray samples;
    // Tells whether a bitmap was made. The memory itself is released in convert(), so no pointer
    // is kept.
    bool bitmap = false;
};

// Calls getImage() twice: without a buffer to learn the sample count and the image info, then with
// a buffer of that size. A refusal in the first call returns at once, with its code and no
// samples.
SConverted convert(KpDICOMFile& file, int bits = 24)
{
    SConverted result;
    unsigned int count = 0;
    result.code = file.getImage(nullptr, &count, &result.info, nullptr, bits, 0, 0, 0);
    if (result.code != 0)
        return result;
    // The count is in samples, not bytes. Representations 0 and 1 take one byte each, higher ones
    // two: 768 samples need 768 bytes with representation 1 and 1536 with 2.
    result.samples.resize(int(count) * (result.info.nRepresentation <= 1 ? 1 : 2));
    void* bitmap = nullptr;
    result.code = file.getImage(result.samples.data(), &count, &result.info, &bitmap, bits, 0, 0, 0);
    result.bitmap = bitmap != nullptr;
    // The bitmap belongs to the caller. It arrives as void*, which delete[] cannot take, so it is
    // cast to a byte array first; a null pointer is accepted.
    delete[] static_cast<Uint8*>(bitmap);
    return result;
}

// A file that does not load gives the default result with the code -999. Otherwise the samples are
// the result's own and outlive the file object, which ends with this call.
SConverted convertPath(const QString& path, int bits = 24)
{
    KpDICOMFile file;
    if (file.loadFile(QFile::encodeName(path).constData()) != 0)
        return SConverted();
    return convert(file, bits);
}

// The files lie side by side in one folder, so two uses of a name overwrite each other. That
// happens with reference.pnm, which is removed before each use.
QString temp(const QString& name) { return ktest::environment().root() + QLatin1Char('/') + name; }

// Pixel data as read from the file: all items of an encapsulated representation, or the native bytes.
QByteArray storedPixelBytes(const QString& path, QString* photometric)
{
    DcmFileFormat format;
    // The marker keeps an unreadable file apart from one without pixel data, which gives an empty
    // array.
    if (format.loadFile(QFile::encodeName(path).constData()).bad())
        return QByteArray("<unreadable>");
    DcmDataset* dataset = format.getDataset();
    OFString text;
    dataset->findAndGetOFString(DCM_PhotometricInterpretation, text);
    *photometric = QString::fromLatin1(text.c_str());
    DcmElement* element = nullptr;
    dataset->findAndGetElement(DCM_PixelData, element);
    // dynamic_cast gives null both for an element of another class and for a null pointer, so one
    // check covers a data set without pixel data too.
    DcmPixelData* pixels = dynamic_cast<DcmPixelData*>(element);
    if (!pixels)
        return QByteArray();
    E_TransferSyntax xfer = EXS_Unknown;
    const DcmRepresentationParameter* parameter = nullptr;
    // Asks for the representation that was read from the file and not for one added by decoding,
    // so the bytes compared are the stored ones.
    pixels->getOriginalRepresentationKey(xfer, parameter);
    QByteArray bytes;
    DcmPixelSequence* sequence = nullptr;
    if (DcmXfer(xfer).isEncapsulated() && pixels->getEncapsulatedRepresentation(xfer, parameter, sequence).good()) {
        // Starts at item 0, the offset table, unlike fragments(): a saved file must repeat the
        // table as well as the code streams.
        for (unsigned long i = 0; i < sequence->card(); ++i) {
            DcmPixelItem* item = nullptr;
            Uint8* data = nullptr;
            sequence->getItem(item, i);
            item->getUint8Array(data);
            bytes.append(reinterpret_cast<const char*>(data), int(item->getLength()));
        }
    } else {
        Uint8* data = nullptr;
        pixels->getUint8Array(data);
        bytes.append(reinterpret_cast<const char*>(data), int(pixels->getLength()));
    }
    return bytes;
}

// Code streams of the fragments (the items after the offset table) of a file.
QList<QByteArray> fragments(const QString& path)
{
    QString photometric;
    DcmFileFormat format;
    format.loadFile(QFile::encodeName(path).constData());
    DcmElement* element = nullptr;
    format.getDataset()->findAndGetElement(DCM_PixelData, element);
    DcmPixelData* pixels = dynamic_cast<DcmPixelData*>(element);
    DcmPixelSequence* sequence = nullptr;
    QList<QByteArray> list;
    // Another transfer syntax, or no pixel data, gives an empty list. The count check in
    // jpeg2000Frames() catches that before a frame is used.
    if (!pixels || pixels->getEncapsulatedRepresentation(EXS_JPEG2000LosslessOnly, nullptr, sequence).bad())
        return list;
    // Item 0 is the offset table. Three frames of one fragment each make four items and a list of
    // three.
    for (unsigned long i = 1; i < sequence->card(); ++i) {
        DcmPixelItem* item = nullptr;
        Uint8* data = nullptr;
        sequence->getItem(item, i);
        item->getUint8Array(data);
        // The bytes are copied, because the item's memory is released with the DcmFileFormat when
        // the function returns.
        list << QByteArray(reinterpret_cast<const char*>(data), int(item->getLength()));
    }
    return list;
}

// What the header of a written file claims, which may differ from its code stream;
// jpeg2000Layouts() uses such differences to get refusals. The tests fill it by position, so the
// member order must stay: {24, 32, 1, 12, 3, true} means 24 rows, 32 columns, one sample, 12 bits,
// 3 frames and an offset table.
struct SJ2kLayout
{
    int rows = 0;
    int columns = 0;
    int samplesPerPixel = 0;
    int bitsStored = 0;
    int frames = 0;
    bool offsetTable = false;
};

// A JPEG 2000 file around the given fragments (each an item), with an offset
// table pointing at the items that start a frame when asked.
bool writeJpeg2000(const QString& path, const QList<QByteArray>& items, const QList<int>& frameStarts,
                   const SJ2kLayout& layout)
{
    DcmFileFormat format;
    DcmDataset* dataset = format.getDataset();
    dataset->putAndInsertString(DCM_SOPClassUID, "1.2.840.10008.5.1.4.1.1.7");
    dataset->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.9.7433.2.1");
    dataset->putAndInsertUint16(DCM_Rows, Uint16(layout.rows));
    dataset->putAndInsertUint16(DCM_Columns, Uint16(layout.columns));
    dataset->putAndInsertUint16(DCM_SamplesPerPixel, Uint16(layout.samplesPerPixel));
    dataset->putAndInsertString(DCM_PhotometricInterpretation, layout.samplesPerPixel == 3 ? "RGB" : "MONOCHROME2");
    // DICOM asks for the planar configuration when there is more than one sample per pixel; 0
    // means that the samples of a pixel stand together.
    if (layout.samplesPerPixel > 1)
        dataset->putAndInsertUint16(DCM_PlanarConfiguration, 0);
    // More than 8 stored bits take 16 allocated ones: 12 gives 16 with high bit 11, while 7 gives
    // 8 with high bit 6.
    const Uint16 allocated = layout.bitsStored > 8 ? 16 : 8;
    dataset->putAndInsertUint16(DCM_BitsAllocated, allocated);
    dataset->putAndInsertUint16(DCM_BitsStored, Uint16(layout.bitsStored));
    dataset->putAndInsertUint16(DCM_HighBit, Uint16(layout.bitsStored - 1));
    dataset->putAndInsertUint16(DCM_PixelRepresentation, 0);
    // A single frame is written without the attribute, so the reader has to take its absence as
    // one frame.
    if (layout.frames > 1)
        dataset->putAndInsertString(DCM_NumberOfFrames, QByteArray::number(layout.frames).constData());

    DcmPixelSequence* sequence = new DcmPixelSequence(DcmTag(DCM_PixelSequenceTag));
    // The table item goes in first even when it stays empty. The first item of a pixel sequence
    // counts as the offset table, so without it the first fragment would be taken for one.
    DcmPixelItem* table = new DcmPixelItem(DcmTag(DCM_PixelItemTag));
    if (layout.offsetTable) {
        std::vector<Uint32> offsets;
        Uint32 position = 0;
        for (int i = 0; i < items.size(); ++i) {
            if (frameStarts.contains(i))
                offsets.push_back(position);
            // An offset counts from the first byte after the table item. A fragment takes 8 bytes
            // of item header plus its length rounded up to even: after fragments of 101 and 50
            // bytes the positions are 110 and 168.
            position += 8 + Uint32((items.at(i).size() + 1) & ~1);
        }
        // The table holds four bytes per offset, copied in the machine's own byte order. The test
        // relies on that being little endian, like the file.
        table->putUint8Array(reinterpret_cast<const Uint8*>(offsets.data()), Uint32(offsets.size() * 4));
    }
    sequence->insert(table);
    // Taken by value, so that the padding byte is added to a copy and the caller's list keeps its
    // lengths.
    for (QByteArray bytes : items) {
        // Fragments have even lengths.
        if (bytes.size() % 2)
            bytes.append('\0');
        DcmPixelItem* item = new DcmPixelItem(DcmTag(DCM_PixelItemTag));
        item->putUint8Array(reinterpret_cast<const Uint8*>(bytes.constData()), Uint32(bytes.size()));
        sequence->insert(item);
    }
    DcmPixelData* pixels = new DcmPixelData(DCM_PixelData);
    // The pixel data takes over the sequence, the sequence its items and the data set the pixel
    // data, so nothing is deleted here.
    pixels->putOriginalRepresentation(EXS_JPEG2000LosslessOnly, nullptr, sequence);
    dataset->insert(pixels);
    // Saved in the syntax the fragments were put in with, so they are written as they are and no
    // encoder is needed.
    return format.saveFile(QFile::encodeName(path).constData(), EXS_JPEG2000LosslessOnly).good();
}

// Turns raw samples into a code stream by way of two files named after the case, so names must
// differ between cases. An empty array means that a step failed: writing, running the tool or
// reading its output.
QByteArray opjCompress(const QString& name, const QByteArray& raw, const QString& format)
{
    const QString in = temp(name + QStringLiteral(".raw"));
    const QString out = temp(name + QStringLiteral(".j2k"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(raw) != raw.size())
        return QByteArray();
    // Closed before the tool starts, because bytes still in the buffer would be missing from its
    // input.
    file.close();
    bool ok = false;
    // The -n option limits the stream to 2 resolutions, which pictures as small as 8 x 8 can
    // carry.
    dicomtest::runTool(QStringLiteral("opj_compress"), {QStringLiteral("-i"), in, QStringLiteral("-o"), out, QStringLiteral("-F"),
                                                        format, QStringLiteral("-n"), QStringLiteral("2")}, &ok);
    QFile result(out);
    if (!ok || !result.open(QIODevice::ReadOnly))
        return QByteArray();
    return result.readAll();
}

QImage referenceImage(const QString& file, const QStringList& options)
{
    const QString out = temp(QStringLiteral("reference.pnm"));
    // Without this a run that wrote nothing could leave the picture of an earlier row to be taken
    // for this one.
    QFile::remove(out);
    bool ok = false;
    dicomtest::runTool(QStringLiteral("dcmj2pnm"), QStringList(options) << dicomtest::fixture(file) << out, &ok);
    // QImage reads the file at once, so the next call may replace it. A failed run gives a null
    // image, which windows() checks before comparing.
    return ok ? QImage(out) : QImage();
}

} // namespace

// Samples and pictures are held against a second source: the uncompressed original for the
// compressed variants, dcmj2pnm for the windows, and the input of opj_compress for the small JPEG
// 2000 images.
class TestDicomImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!dicomtest::fixtureDir().isEmpty()); }

    void variants_data();
    void variants();
    void refusals_data();
    void refusals();
    void firstFrameDecodedAlone();
    void bitmapKinds();
    void windows_data();
    void windows();
    void jpeg2000Layouts();
    void jpeg2000Frames();
    void exceptionsLogged_data();
    void exceptionsLogged();
    void concurrentConversions();
};

// Two base images in six forms make 12 rows, and three single files follow. With the empty variant
// the original is compared with itself, which still checks the image info and the save.
void TestDicomImage::variants_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("original");
    QTest::addColumn<bool>("lossless");
    QTest::addColumn<int>("photometric");
    QTest::addColumn<int>("frames");
    for (const char* base : {"mono12", "rgb8"}) {
        const QString original = QString::fromLatin1(base) + QStringLiteral(".dcm");
        // QByteArray compares the text; == between two char pointers would compare addresses. The
        // numbers are what nPhotometric must hold for the grey and the colour base.
        const int photometric = QByteArray(base) == "mono12" ? 3 : 5;
        for (const char* variant : {"", "_jpeg_baseline", "_jpeg_lossless", "_jpegls", "_rle", "_j2k"}) {
            const QString file = QString::fromLatin1(base) + QString::fromLatin1(variant) + QStringLiteral(".dcm");
            // JPEG baseline is the lossy one in this list, so its samples are not compared with
            // the original. Size, photometric value and saved bytes are still checked.
            QTest::newRow(qPrintable(file)) << file << original << (QByteArray(variant) != "_jpeg_baseline") << photometric << 1;
        }
    }
    QTest::newRow("bare implicit") << "mono12_bare.dcm" << "mono12.dcm" << true << 3 << 1;
    QTest::newRow("multi-frame j2k") << "multi12_j2k.dcm" << "multi12.dcm" << true << 3 << 3;
    QTest::newRow("many code blocks j2k") << "mono12_512_j2k.dcm" << "mono12_512.dcm" << true << 3 << 1;
}

void TestDicomImage::variants()
{
    QFETCH(QString, file);
    QFETCH(QString, original);
    QFETCH(bool, lossless);
    QFETCH(int, photometric);
    QFETCH(int, frames);

    // The original goes through the same conversion as the variant, so for lossless files any
    // difference in the samples comes from the decoding.
    const SConverted reference = convertPath(dicomtest::fixture(original));
    QCOMPARE(reference.code, 0);
    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(file).constData()), 0);
    const SConverted converted = convert(dicom);
    QCOMPARE(converted.code, 0);
    QVERIFY(converted.bitmap);
    QCOMPARE(converted.info.nPhotometric, photometric);
    QCOMPARE(int(converted.info.nFrames), frames);
    QCOMPARE(converted.info.nRows, reference.info.nRows);
    QCOMPARE(converted.info.nColumns, reference.info.nColumns);
    if (lossless)
        QVERIFY(converted.samples == reference.samples);
    if (photometric == 3) {
        QCOMPARE(converted.info.dRowSpacing, 0.1);
        QCOMPARE(converted.info.dColumnSpacing, 0.2);
        QCOMPARE(converted.info.strRescaleType, std::string("US"));
    }

    // A save in the syntax it was read in still writes the original pixel data.
    const QString saved = temp(QStringLiteral("resaved_") + file);
    // The object saved is the one just converted, not a fresh one. That is what shows that
    // decoding did not replace the pixel data read from the file.
    QCOMPARE(dicom.saveFile(QFile::encodeName(saved).constData(), -1), 0);
    QString sourcePhotometric;
    QString savedPhotometric;
    const QByteArray sourceBytes = storedPixelBytes(dicomtest::fixture(file), &sourcePhotometric);
    QVERIFY(!sourceBytes.isEmpty());
    QVERIFY(storedPixelBytes(saved, &savedPhotometric) == sourceBytes);
    // The photometric interpretation must fit the stored bytes. If the save wrote the value that
    // suits the decoded samples next to the compressed ones, a reader could show wrong colours.
    QCOMPARE(savedPhotometric, sourcePhotometric);
}

void TestDicomImage::refusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::newRow("deflated") << "mono12_deflated.dcm" << -50003;
    QTest::newRow("no pixel data") << "nopixel.dcm" << -50004;
    // An empty name stands for an object on which loadFile() is not called at all; it does not
    // stand for a missing file.
    QTest::newRow("nothing loaded") << QString() << -50001;
}

void TestDicomImage::refusals()
{
    QFETCH(QString, file);
    QFETCH(int, code);
    KpDICOMFile dicom;
    if (!file.isEmpty())
        QCOMPARE(dicom.loadFile(dicomtest::fixturePath(file).constData()), 0);
    SImageInfo info;
    unsigned int count = 0;
    // Starts as a non-null address that is not dereferenced, so the check below proves that
    // getImage() sets the pointer to null even when it refuses.
    void* bitmap = reinterpret_cast<void*>(0x1);
    QCOMPARE(dicom.getImage(nullptr, &count, &info, &bitmap, 24, 0, 0, 0), code);
    QVERIFY(bitmap == nullptr);
    if (!file.isEmpty()) {
        // load() accepts a file whose pixel data cannot be converted. The refusal shows later, as
        // a null picture from toImage().
        const auto image = kalvora::CDicomImage::load(dicomtest::fixture(file));
        QVERIFY(image);
        QVERIFY(image->toImage(0, 0).isNull());
    }
    QVERIFY(!kalvora::CDicomImage::load(temp(QStringLiteral("missing.dcm"))));
}

// The picture of a file of many frames is its first frame, decoded alone: a
// second frame that does not decode leaves it shown (decoded with it, every
// frame would be refused), and all of its frames together are refused.
void TestDicomImage::firstFrameDecodedAlone()
{
    const QString file = QStringLiteral("jpeg-second-frame-damaged.dcm");
    const auto image = kalvora::CDicomImage::load(dicomtest::fixture(file));
    QVERIFY(image);
    QCOMPARE(image->toImage(0, 0).size(), QSize(64, 48));
    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(file).constData()), 0);
    SImageInfo info;
    unsigned int count = 0;
    void* bitmap = nullptr;
    // The two numbers after the info are the first frame, counted from 0, and the number of
    // frames: 1, 1 is the second frame alone, 0, 1 the first, and 0, 0 stands for all of them.
    QCOMPARE(dicom.getImage(nullptr, &count, &info, 1, 1, &bitmap, 24, 0, 0, 0) == 0, false);
    // Released and reset after each call, so that the next one starts from null whether or not a
    // bitmap was made.
    delete[] static_cast<Uint8*>(bitmap);
    bitmap = nullptr;
    QCOMPARE(dicom.getImage(nullptr, &count, &info, 0, 1, &bitmap, 24, 0, 0, 0), 0);
    // The info counts the frames converted, not those in the file, which has more than one.
    QCOMPARE(info.nFrames, 1u);
    delete[] static_cast<Uint8*>(bitmap);
    bitmap = nullptr;
    QVERIFY(dicom.getImage(nullptr, &count, &info, 0, 0, &bitmap, 24, 0, 0, 0) != 0);
    delete[] static_cast<Uint8*>(bitmap);
}

void TestDicomImage::bitmapKinds()
{
    KpDICOMFile rgb;
    QCOMPARE(rgb.loadFile(dicomtest::fixturePath(QStringLiteral("rgb8.dcm")).constData()), 0);
    SImageInfo info;
    unsigned int count = 0;
    void* bitmap = nullptr;
    // 16 bits: no bitmap, the code is the sample copy's.
    QCOMPARE(rgb.getImage(nullptr, &count, &info, &bitmap, 16, 0, 0, 0), 0);
    QVERIFY(bitmap == nullptr);
    // 40 x 30 pixels of three samples make 3600. The count is set although no buffer was given,
    // and it sizes the vector for the next call.
    QCOMPARE(count, 40u * 30u * 3u);
    // 8 bits of a colour image: grey by 0.299, 0.587, 0.114.
    std::vector<Uint8> samples(count);
    // One call gives both the colour samples and the grey bitmap, so the expected grey can be
    // worked out from the samples of the same conversion.
    QCOMPARE(rgb.getImage(samples.data(), &count, &info, &bitmap, 8, 0, 0, 0), 0);
    QVERIFY(bitmap != nullptr);
    const Uint8* grey = static_cast<const Uint8*>(bitmap);
    // Pixels 0 and 1199 are the first and the last; 517 is column 37 in row 12. With 40 bytes a
    // row, a multiple of four, padding to four bytes changes nothing, so y * 40 + x finds the grey
    // value.
    for (int pixel : {0, 41, 517, 1199}) {
        const int x = pixel % 40;
        const int y = pixel / 40;
        const double expected = 0.299 * samples[size_t(pixel) * 3] + 0.587 * samples[size_t(pixel) * 3 + 1]
                                + 0.114 * samples[size_t(pixel) * 3 + 2];
        // A difference of 1 is allowed, since the expected value has a fraction and the bitmap
        // holds whole numbers.
        QVERIFY2(qAbs(grey[y * 40 + x] - expected) <= 1.0, qPrintable(QString::number(pixel)));
    }
    delete[] static_cast<Uint8*>(bitmap);
}

void TestDicomImage::windows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("center");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("reference");
    // dcmj2pnm reads neither JPEG-LS nor JPEG 2000: those compare with the uncompressed original.
    QTest::addColumn<QString>("referenceFile");
    QTest::newRow("explicit window") << "mono12.dcm" << 1500 << 800 << QStringList{"+Ww", "1500", "800"} << "mono12.dcm";
    // Picture rows are padded to a multiple of four bytes: 13 RGB pixels take 39 bytes and the row
    // 40. Code that took the rows as packed would shift the picture from the second row on.
    QTest::newRow("explicit window, rows with padding") << "mono12_odd.dcm" << 1500 << 800 << QStringList{"+Ww", "1500", "800"} << "mono12_odd.dcm";
    QTest::newRow("explicit window on jpeg-ls") << "mono12_jpegls.dcm" << 2100 << 3000 << QStringList{"+Ww", "2100", "3000"} << "mono12.dcm";
    QTest::newRow("explicit window on jpeg lossless") << "mono12_jpeg_lossless.dcm" << 900 << 1200 << QStringList{"+Ww", "900", "1200"} << "mono12_jpeg_lossless.dcm";
    QTest::newRow("first stored window") << "mono12_windows.dcm" << 0 << 0 << QStringList{"+Wi", "1"} << "mono12_windows.dcm";
    // A width of 0 or less is no window, so the file's own is used and the center that came with
    // it, 10 here, has no effect.
    QTest::newRow("negative width uses stored") << "mono12_windows.dcm" << 10 << -5 << QStringList{"+Wi", "1"} << "mono12_windows.dcm";
    QTest::newRow("colour") << "rgb8.dcm" << 0 << 0 << QStringList() << "rgb8.dcm";
    QTest::newRow("colour, rows with padding") << "rgb8_odd.dcm" << 0 << 0 << QStringList() << "rgb8_odd.dcm";
    QTest::newRow("colour from jpeg baseline") << "rgb8_jpeg_baseline.dcm" << 0 << 0 << QStringList() << "rgb8_jpeg_baseline.dcm";
    // Without stored windows: center (min + max + 1) / 2 + 0.5, width max - min + 1.
    QTest::newRow("range window") << "mono12.dcm" << 0 << 0 << QStringList{"range"} << "mono12.dcm";
    QTest::newRow("range window, rows with padding") << "mono12_odd.dcm" << 0 << 0 << QStringList{"range"} << "mono12_odd.dcm";
    QTest::newRow("range window on j2k") << "mono12_j2k.dcm" << 0 << 0 << QStringList{"range"} << "mono12.dcm";
    QTest::newRow("range window on rle") << "mono12_rle.dcm" << 0 << 0 << QStringList{"range"} << "mono12_rle.dcm";
}

void TestDicomImage::windows()
{
    QFETCH(QString, file);
    QFETCH(int, center);
    QFETCH(int, width);
    QFETCH(QStringList, reference);
    QFETCH(QString, referenceFile);
    if (reference == QStringList{QStringLiteral("range")}) {
        const SConverted converted = convertPath(dicomtest::fixture(file));
        QCOMPARE(converted.code, 0);
        const double minimum = converted.info.dMinValue;
        const double maximum = converted.info.dMaxValue;
        QVERIFY(maximum > minimum);
        // Values from 0 to 4095 give the center 2048.5 and the width 4096. Three decimals keep the
        // half in the text passed to the tool.
        reference = QStringList{QStringLiteral("+Ww"), QString::number((minimum + maximum + 1) * 0.5 + 0.5, 'f', 3),
                                QString::number(maximum - minimum + 1, 'f', 3)};
    }
    auto image = kalvora::CDicomImage::load(dicomtest::fixture(file));
    QVERIFY(image);
    const QImage ours = image->toImage(center, width);
    QVERIFY(!ours.isNull());
    QCOMPARE(ours.format(), QImage::Format_RGB888);
    // The same picture made in the caller's memory, as the decode helper makes it.
    std::vector<uchar> room(size_t(ours.bytesPerLine()) * size_t(ours.height()), uchar(0xA5));
    NSDICOMWRAPPER::SImageInfo roomInfo;
    const QImage inRoom = image->toImageIn(room.data(), room.size(), center, width, &roomInfo);
    // The equal address proves that the picture lies in the given memory and was not copied, so
    // room has to live as long as inRoom.
    QVERIFY(inRoom.constBits() == room.data());
    QVERIFY(inRoom == ours);
    // The picture owns its pixels: it outlives the image object.
    image.reset();
    const QImage theirs = referenceImage(referenceFile, reference);
    QVERIFY(!theirs.isNull());
    QCOMPARE(ours.size(), theirs.size());
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            // pixel() brings both pictures to the same colour form, so a grey reference can be
            // compared with the RGB888 picture. There is no tolerance, and the first difference
            // ends the test with its position and both values.
            if (ours.pixel(x, y) != theirs.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 against %4").arg(x).arg(y)
                                     .arg(ours.pixel(x, y), 0, 16).arg(theirs.pixel(x, y), 0, 16)));
        }
    }
}

// Compresses small computed images, wraps them in DICOM headers and decodes each twice: directly
// with decodeJpeg2000() and through the whole conversion. Both ways must give the same code.
void TestDicomImage::jpeg2000Layouts()
{
    struct SCase
    {
        const char* name = nullptr;
        QByteArray raw; // planar, as opj_compress reads raw input
        const char* format = nullptr;
        SJ2kLayout layout;
        int code = 0;
        // Looked at when the code is 0; the refused cases carry -1 as a filler.
        int vr = 0;
        QByteArray decoded; // the stored samples, when they are not `raw` as it is
    };
    QByteArray grey;
    QByteArray seven;
    QByteArray rgbPlanes[3];
    QByteArray rgbInterleaved;
    QByteArray rgba(64 * 4, char(255));
    for (int i = 0; i < 64; ++i) {
        grey.append(char((i * 3) % 256));
        seven.append(char(i % 128));
        // The three ramps differ, so swapped planes would show: i = 10 gives 10, 245 and 20. The
        // values are stored by plane for the tool's input and by pixel for the expected output.
        const char values[3] = {char(i), char(255 - i), char(i * 2)};
        for (int c = 0; c < 3; ++c) {
            rgbPlanes[c].append(values[c]);
            rgbInterleaved.append(values[c]);
        }
    }
    const QByteArray rgb = rgbPlanes[0] + rgbPlanes[1] + rgbPlanes[2];
    // 13 x 9 grids: runs of whole vectors and a rest, with the highest values
    // of 8 and 16 bits (big endian raw in, little endian samples out).
    QByteArray odd8;
    QByteArray odd16;
    QByteArray odd16Stored;
    for (int i = 0; i < 13 * 9; ++i) {
        odd8.append(char(i % 3 == 0 ? 255 : (i * 37) % 256));
        // Every fifth value is 0xFFFF; i = 1 gives 0x80D3 and i = 2 gives 998. The highest of the
        // others, 57884 at i = 116, still fits 16 bits, so nothing wraps around.
        const Uint16 value = i % 5 == 0 ? 0xFFFF : Uint16(i % 2 ? 0x8000 + i * 211 : i * 499);
        odd16.append(char(value >> 8)).append(char(value & 0xFF));
        odd16Stored.append(char(value & 0xFF)).append(char(value >> 8));
    }
    // The format text gives width before height, the layout rows before columns, so "13,9" goes
    // with {9, 13}. In the two refused component cases the stream holds 4 or 3 components and the
    // header says 3 or 1.
    const SCase cases[] = {
        {"grey8", grey, "8,8,1,8,u", {8, 8, 1, 8, 1, false}, 0, eVROB, {}},
        {"rgb8", rgb, "8,8,3,8,u", {8, 8, 3, 8, 1, false}, 0, eVROB, {}},
        {"seven bits", seven, "8,8,1,7,u", {8, 8, 1, 7, 1, false}, -50003, -1, {}},
        {"four components", rgba, "8,8,4,8,u", {8, 8, 3, 8, 1, false}, -50003, -1, {}},
        {"three components for one sample", rgb, "8,8,3,8,u", {8, 8, 1, 8, 1, false}, -50003, -1, {}},
        {"grey8 odd", odd8, "13,9,1,8,u", {9, 13, 1, 8, 1, false}, 0, eVROB, {}},
        {"grey16 odd", odd16, "13,9,1,16,u", {9, 13, 1, 16, 1, false}, 0, eVROW, odd16Stored},
    };
    for (const SCase& c : cases) {
        const QByteArray stream = opjCompress(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')),
                                              c.raw, QString::fromLatin1(c.format));
        QVERIFY2(!stream.isEmpty(), c.name);
        const QString path = temp(QString::fromLatin1(c.name) + QStringLiteral(".dcm"));
        // The frame start has no effect here, because none of these layouts asks for an offset
        // table.
        QVERIFY(writeJpeg2000(path, {stream}, {0}, c.layout));
        KpDICOMFile file;
        QCOMPARE(file.loadFile(QFile::encodeName(path).constData()), 0);
        DcmDataset* dataset = file.fileFormat()->getDataset();
        // Decodes in place: after a 0 the pixel data found in the same data set is the decoded
        // one, as OB for the 8-bit cases and as OW for the 16-bit one.
        QVERIFY2(KpDICOMFile::decodeJpeg2000(dataset) == c.code, c.name);
        if (c.code == 0) {
            DcmPixelData* pixels = nullptr;
            QCOMPARE(KpDICOMFile::findPixelData(dataset, &pixels), 0);
            QCOMPARE(fromToolkitVR(pixels->getTag().getEVR()), c.vr);
            Uint8* data = nullptr;
            QVERIFY(pixels->getUint8Array(data).good());
            // The 16-bit case brings its own expected bytes because their order changes. Colour
            // goes in by plane and comes out by pixel; the 8-bit grey samples come out as they
            // went in.
            const QByteArray expected = !c.decoded.isEmpty()           ? c.decoded
                                        : c.layout.samplesPerPixel == 3 ? rgbInterleaved
                                                                        : c.raw;
            // An odd count of 8-bit samples is padded to an even length.
            QCOMPARE(int(pixels->getLength()), (expected.size() + 1) & ~1);
            // Compares the samples without the padding: 13 x 9 = 117 bytes are stored with the
            // length 118.
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(data), expected.size()), expected);
        }
        // Read again from the file, since the data set above may already be decoded.
        QCOMPARE(convertPath(path).code, c.code);
    }

    // An offset table and nothing else.
    const QString tableOnly = temp(QStringLiteral("table_only.dcm"));
    QVERIFY(writeJpeg2000(tableOnly, {}, {}, {8, 8, 1, 8, 1, false}));
    KpDICOMFile file;
    QCOMPARE(file.loadFile(QFile::encodeName(tableOnly).constData()), 0);
    // The two codes tell the cases apart: -1 when there is nothing to decode, be it no fragment or
    // no data set, and -50003 when there is pixel data in a form that is not taken, such as the
    // uncompressed mono12.dcm below.
    QCOMPARE(KpDICOMFile::decodeJpeg2000(file.fileFormat()->getDataset()), -1);
    QCOMPARE(KpDICOMFile::decodeJpeg2000(nullptr), -1);
    QCOMPARE(KpDICOMFile::checkJpeg2000Target(nullptr), -1);
    KpDICOMFile mono;
    QCOMPARE(mono.loadFile(dicomtest::fixturePath(QStringLiteral("mono12.dcm")).constData()), 0);
    QCOMPARE(KpDICOMFile::decodeJpeg2000(mono.fileFormat()->getDataset()), -50003);
    QCOMPARE(KpDICOMFile::checkJpeg2000Target(mono.fileFormat()->getDataset()), -50003);
}

void TestDicomImage::jpeg2000Frames()
{
    const SConverted reference = convertPath(dicomtest::fixture(QStringLiteral("multi12.dcm")));
    QCOMPARE(reference.code, 0);
    const QList<QByteArray> frames = fragments(dicomtest::fixture(QStringLiteral("multi12_j2k.dcm")));
    QCOMPARE(frames.size(), 3);
    const SJ2kLayout layout{24, 32, 1, 12, 3, true};

    // The second frame split over two fragments, found through the offset table.
    const QByteArray second = frames.at(1);
    // The cut must lie at an even position, or writeJpeg2000() would pad the first part and put a
    // foreign byte inside the code stream. For 302 bytes the half, 151, becomes 150.
    const int half = (second.size() / 2) & ~1;
    const QString split = temp(QStringLiteral("split.dcm"));
    // Items 0, 1 and 3 start frames. Item 2 continues the second frame, so it gets no offset and
    // must be joined to item 1.
    QVERIFY(writeJpeg2000(split, {frames.at(0), second.left(half), second.mid(half), frames.at(2)}, {0, 1, 3}, layout));
    const SConverted decoded = convertPath(split);
    QCOMPARE(decoded.code, 0);
    QCOMPARE(int(decoded.info.nFrames), 3);
    QVERIFY(decoded.samples == reference.samples);

    // Frames that cannot be found refuse the whole image, never one frame as success.
    const QString missing = temp(QStringLiteral("missing_frame.dcm"));
    // Two fragments cannot make the three frames the header claims.
    QVERIFY(writeJpeg2000(missing, {frames.at(0), frames.at(1)}, {}, SJ2kLayout{24, 32, 1, 12, 3, false}));
    QCOMPARE(convertPath(missing).code, -50003);
    const QString unmarked = temp(QStringLiteral("unmarked.dcm"));
    // Four fragments for three frames without a table: the count does not tell which two belong
    // together.
    QVERIFY(writeJpeg2000(unmarked, {frames.at(0), second.left(half), second.mid(half), frames.at(2)}, {},
                          SJ2kLayout{24, 32, 1, 12, 3, false}));
    QCOMPARE(convertPath(unmarked).code, -50003);
}

void TestDicomImage::exceptionsLogged_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // The mode goes to the preloaded library through the environment. Each kind of exception must
    // lead to its own code and its own line in the log.
    QTest::newRow("bad allocation") << "bad" << -1012
                                    << "[D][DICOMWrapper] The bad allocation exception when handling DicomImage occurred. "
                                       "[error message : std::bad_alloc]";
    QTest::newRow("other exception") << "other" << -1 << "[D][DICOMWrapper] An unknown exception when handling DicomImage occurred.";
}

void TestDicomImage::exceptionsLogged()
{
    QFETCH(QString, mode);
    QFETCH(int, code);
    QFETCH(QString, message);
    // The conversion runs in a process of its own, because a preloaded library has to be there
    // when a program starts and its limit would otherwise strike the test as well.
    const QString probe = ktest::environment().installFile(
        ktest::CTestEnvironment::buildDir() + QStringLiteral("/tool/kpdicomprobe"), QStringLiteral("tool"));
    QVERIFY(QFile::exists(probe));
    const QString folder = ktest::environment().runtimeFolder(QStringLiteral("tool"));
    QFile ini(folder + QStringLiteral("/Logsink.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Logsink]\ncomponent=DICOMWrapper\nlevel=debug\ntarget=file\nfile=Logsink.log\n");
    ini.close();
    // Both rows use the same folder, and the log is compared as a whole at the end, so a line left
    // from the row before would make this one fail.
    QFile::remove(folder + QStringLiteral("/Logsink.log"));

    // The 512 x 512 bitmap is the first allocation the limit refuses.
    QProcess process;
    QProcessEnvironment environment = ktest::environment().processEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin"));
    QString preload = qEnvironmentVariable("KALVORA_FAILALLOC");
    if (preload.isEmpty())
        preload = ktest::CTestEnvironment::buildDir() + QStringLiteral("/testbin/libdicomwrapper_failalloc.so");
    // The loader merely warns about a preload library it cannot find and starts the program
    // without it. No allocation would fail then, so the file is checked first.
    QVERIFY(QFile::exists(preload));
    environment.insert(QStringLiteral("LD_PRELOAD"), preload);
    // A bitmap of 512 x 512 pixels with three bytes each needs 786432 bytes and is above the
    // limit, while samples of two bytes take 524288 and stay below it.
    environment.insert(QStringLiteral("KALVORA_FAIL_ALLOC_SIZE"), QStringLiteral("600000"));
    environment.insert(QStringLiteral("KALVORA_FAIL_ALLOC_MODE"), mode);
    process.setProcessEnvironment(environment);
    process.start(probe, {dicomtest::fixture(QStringLiteral("mono12_512.dcm")), QStringLiteral("--tag"),
                          QStringLiteral("0028,0010"), QStringLiteral("--image"), QStringLiteral("24"), QStringLiteral("0"),
                          QStringLiteral("0"), QStringLiteral("0")});
    QVERIFY(process.waitForFinished(30000));
    // The probe ends normally although the conversion fails: the exception is turned into a code,
    // which is reported in the JSON.
    QCOMPARE(process.exitCode(), 0);
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QCOMPARE(result.value(QStringLiteral("image")).toObject().value(QStringLiteral("code")).toInt(), code);
    QCOMPARE(result.value(QStringLiteral("image")).toObject().value(QStringLiteral("bitmap")).toBool(), false);
    QFile log(folder + QStringLiteral("/Logsink.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // trimmed() removes the line end. A second message would remain in the text and fail the
    // comparison, so the exception must be logged exactly once.
    QCOMPARE(QString::fromUtf8(log.readAll()).trimmed(), message);
}

// The expected samples are made first on this thread. Then four threads convert the same files,
// with a file object of their own for each conversion, so a difference points to state shared
// between conversions.
void TestDicomImage::concurrentConversions()
{
    const QStringList files{QStringLiteral("mono12_jpeg_lossless.dcm"), QStringLiteral("mono12_rle.dcm"),
                            QStringLiteral("mono12_jpegls.dcm"), QStringLiteral("mono12_j2k.dcm"),
                            QStringLiteral("rgb8_jpeg_baseline.dcm"), QStringLiteral("rgb8_rle.dcm")};
    QHash<QString, QByteArray> expected;
    for (const QString& file : files) {
        const SConverted converted = convertPath(dicomtest::fixture(file));
        QCOMPARE(converted.code, 0);
        expected.insert(file, converted.samples);
    }
    std::vector<QByteArray> paths;
    for (const QString& file : files)
        paths.push_back(dicomtest::fixturePath(file));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads start. What is
        // captured by reference lives until after the joins.
        threads.emplace_back([&, t]() {
            for (int round = 0; round < 12; ++round) {
                // The shift by t makes the threads work on different files at the same moment:
                // thread 1 in round 5 takes (1 + 5) % 6 = 0. In 12 rounds each thread converts
                // each of the six files twice.
                const size_t index = size_t((t + round) % files.size());
                KpDICOMFile file;
                if (file.loadFile(paths[index].constData()) != 0) {
                    ++failures;
                    continue;
                }
                const SConverted converted = convert(file);
                // at() and value() read without changing the shared containers, so the threads can
                // use them together without a lock.
                if (converted.code != 0 || converted.samples != expected.value(files.at(int(index))))
                    ++failures;
            }
        });
    }
    // The threads are joined before the check, which may leave the function: destroying a thread
    // that is still joinable ends the program.
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

KALVORA_TEST_GUILESS_MAIN(TestDicomImage)
#include "test_dicomimage.moc"
