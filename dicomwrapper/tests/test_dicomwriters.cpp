// Typed attribute writers and readers, the sequence writer and the shared macro
// writers; every written file is read back by dcmdump.
#include "ctestenvironment.h"
#include "dicomfixtures.h"
#include "dumpcompare.h"
#include "writers/mdwriters.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dctag.h>

#include <QFile>
#include <QtTest>

#include <functional>

using namespace NSDICOMWRAPPER;
using dicomtest::SDumpElement;
using dicomtest::SDumpItem;

namespace {

// Names are not made unique: typed.dcm is written once per data row and items.dcm twice in one
// test, so a dump has to be taken before the next save under that name.
QString tempPath(const QString& name) { return ktest::environment().root() + QLatin1Char('/') + name; }

// The VR travels as a plain int and is not checked here, so that rows can hand the writers values
// such as eVRNone, eVRxs or eVRSQ and look at how each is refused or resolved.
STagDescriptor tag(Uint16 group, Uint16 element, int vr) { return STagDescriptor{group, element, vr}; }

// Saves the file and gives dcmdump's reading of it.
std::shared_ptr<SDumpItem> saveAndDump(KpDICOMFile& file, const QString& name)
{
    const QString path = tempPath(name);
    // A failed save and a failed dump both reach the caller as a null pointer, which is why the
    // tests check the dump with QVERIFY before looking anything up in it.
    if (file.saveFile(QFile::encodeName(path).constData()) != 0)
        return nullptr;
    return dicomtest::dumpFile(path);
}

// Gives a plain pointer into the dump, or null when the tag is missing. The element belongs to the
// dump, so the result must not outlive the shared pointer that saveAndDump returned.
const SDumpElement* element(const SDumpItem* item, Uint16 group, Uint16 element)
{
    // A null item counts as one without elements, so the result of a lookup that found no item can
    // be passed straight on.
    if (!item)
        return nullptr;
    // Group and element are packed into one integer key with the group in the upper 16 bits;
    // macrosRoundTrip relies on that when it picks out group 0002.
    const auto found = item->elements.constFind(dicomtest::dumpKey(group, element));
    return found == item->elements.constEnd() ? nullptr : found.value().get();
}

// Folds presence, VR and value into one string, so a single comparison checks all three: "US 512"
// for a value, "LO (empty)" for an element of zero length, "absent" for a null pointer.
QString describe(const SDumpElement* found)
{
    if (!found)
        return QStringLiteral("absent");
    return found->vr + QLatin1Char(' ') + (found->empty ? QStringLiteral("(empty)") : found->value);
}

// Binary floating point values come back with the six significant digits the records keep.
bool sameValue(const SDumpElement* mine, const SDumpElement* theirs)
{
    // Equal text settles the matter for any VR; only differing text goes on to the numeric
    // comparison.
    if (mine->value == theirs->value)
        return true;
    // The tolerance is for FD and FL alone. Numbers held as text, such as DS or IS, must come back
    // character by character.
    if (mine->vr != QLatin1String("FD") && mine->vr != QLatin1String("FL"))
        return false;
    // Multiple values are joined by a backslash in the dump: "1.5\2" becomes the two values 1.5
    // and 2. A different number of values is a difference, whatever the numbers are.
    const QStringList a = mine->value.split(QLatin1Char('\\'));
    const QStringList b = theirs->value.split(QLatin1Char('\\'));
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const double x = a[i].toDouble();
        const double y = b[i].toDouble();
        // Rounding to six significant digits shifts a number by at most 5e-6 of its size. For
        // 1234.567 against 1234.57 the gap is 0.003 and the limit about 0.0062, so they match. Two
        // zeros match as well, because 0 > 0 is false; a relative limit written with >= would
        // reject them.
        if (std::fabs(x - y) > 5e-6 * std::max(std::fabs(x), std::fabs(y)))
            return false;
    }
    return true;
}

// Every element of `written` is in `original` with the same VR and value, items nested alike.
QStringList sameAsOriginal(const SDumpItem* written, const SDumpItem* original, const QString& path = QString())
{
    // The check runs one way: elements that only the original has are not reported, so a copy of
    // one macro can be held against a file that contains many. An empty list means that everything
    // written was matched.
    QStringList differences;
    for (auto it = written->elements.constBegin(); it != written->elements.constEnd(); ++it) {
        // The path grows with each level, which makes a nested difference traceable: an instance
        // UID in the first item of a sequence is reported as (00081140)[0](00081155).
        const QString where = path + QStringLiteral("(%1)").arg(it.key(), 8, 16, QLatin1Char('0'));
        const auto found = original->elements.constFind(it.key());
        if (found == original->elements.constEnd()) {
            differences << where + QStringLiteral(" not in the original");
            continue;
        }
        const SDumpElement* mine = it.value().get();
        const SDumpElement* theirs = found.value().get();
        // The VR is compared before the value, since sameValue looks only at the VR of the written
        // element when it decides on the tolerance.
        if (mine->vr != theirs->vr || !sameValue(mine, theirs) || mine->empty != theirs->empty) {
            differences << where + QStringLiteral(": %1, original %2").arg(describe(mine), describe(theirs));
            continue;
        }
        // The counts have to agree before the loop below, which uses one index for both item
        // lists.
        if (mine->items.size() != theirs->items.size()) {
            differences << where + QStringLiteral(": %1 items, original %2").arg(mine->items.size()).arg(theirs->items.size());
            continue;
        }
        // Items are paired by position, so the same items in another order show up as differences.
        for (size_t i = 0; i < mine->items.size(); ++i)
            differences << sameAsOriginal(mine->items[i].get(), theirs->items[i].get(), where + QStringLiteral("[%1]").arg(i));
    }
    return differences;
}

using Write = std::function<int(KpDICOMFile&)>;

// A file with one element already written, so that sequences have a data set.
void begin(KpDICOMFile& file) { file.putString(tag(0x0008, 0x0060, eVRCS), "OT"); }

} // namespace

// Lets a std::function travel through the QVariant based columns of a Qt Test data table. The
// macro specialises a Qt template and therefore has to stand at global scope, after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(Write)

class TestDicomWriters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other tests and skips them all if it fails, so missing fixtures
    // give one clear failure in place of many.
    void initTestCase() { QVERIFY(!dicomtest::fixtureDir().isEmpty()); }

    // Qt Test pairs the slots by name: a slot ending in _data fills the table, then the slot
    // without the suffix runs once per row. Renaming one of a pair without the other breaks the
    // link.
    void typedWriters_data();
    void typedWriters();
    void targets();
    void emptyAndRemove();
    void sequenceItems();
    void writeSequence();
    void stringToNumbers_data();
    void stringToNumbers();
    void readers();
    void pixelData();
    void staticReaders();
    void macrosRoundTrip_data();
    void macrosRoundTrip();
    void macroShapes();
    void compositeFailure();
};

// Each row holds a write, the code it must return, the tag to look up afterwards and what
// describe() must give for it. The rows refused on a fresh file expect "absent", so they also
// check that a failed write leaves no half-made element behind.
void TestDicomWriters::typedWriters_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("dumped");

    // AT values are passed as 16 bit words, group then element, so these four words are the two
    // tags (0018,1063) and (0018,1065).
    const std::vector<Uint16> tags{0x0018, 0x1063, 0x0018, 0x1065};
    // The rows capture these buffers by copy. The lambdas run after this function has returned, so
    // a capture by reference would leave them with dangling data.
    const Uint8 bytes[] = {1, 2, 3, 4};
    const Uint16 words[] = {0x1234, 0x5678};

    // putString takes text for binary VRs too: "512" is converted and stored as a US number.
    QTest::newRow("text as US") << Write([](KpDICOMFile& f) { return f.putString(tag(0x0028, 0x0010, eVRUS), "512"); })
                                << 0 << 0x0028 << 0x0010 << "US 512";
    // A sequence has no text form, so the VR is refused before an element appears.
    QTest::newRow("text as SQ") << Write([](KpDICOMFile& f) { return f.putString(tag(0x0008, 0x1140, eVRSQ), "x"); })
                                << int(eResultUnsupportedValue) << 0x0008 << 0x1140 << "absent";
    // The lower case VRs stand for a choice between real ones, and eVRNone for no VR at all.
    // putString refuses them rather than choosing, whereas putUint16 further down accepts eVRxs
    // and writes US. The VR number goes into the row name to keep the four rows apart.
    for (int vr : {eVRox, eVRxs, eVRlt, eVRNone})
        QTest::addRow("text as VR %d", vr) << Write([vr](KpDICOMFile& f) { return f.putString(tag(0x0028, 0x0010, vr), "5"); })
                                           << int(eResultUnsupportedValue) << 0x0028 << 0x0010 << "absent";
    // A number written with eVRNone is refused, with no fallback to the dictionary; putEmpty, in
    // the rows near the end, does accept eVRNone and finds LO.
    QTest::newRow("dictionary VR refused") << Write([](KpDICOMFile& f) { return f.putFloat64(tag(0x0018, 0x602C, eVRNone), 1.0); })
                                           << int(eResultUnsupportedValue) << 0x0018 << 0x602C << "absent";
    // DICOM forbids the odd groups 0001 to 0007 and FFFF, while other odd groups are private.
    // Hence 0003 and FFFF are bad arguments and 0009 in the row after them is accepted.
    QTest::newRow("group 0003") << Write([](KpDICOMFile& f) { return f.putString(tag(0x0003, 0x0010, eVRLO), "x"); })
                                << int(eResultBadArgument) << 0x0003 << 0x0010 << "absent";
    QTest::newRow("group FFFF") << Write([](KpDICOMFile& f) { return f.putUint16(tag(0xFFFF, 0x0010, eVRUS), 1); })
                                << int(eResultBadArgument) << 0xFFFF << 0x0010 << "absent";
    QTest::newRow("group 0009") << Write([](KpDICOMFile& f) { return f.putString(tag(0x0009, 0x0010, eVRLO), "KALVORA"); })
                                << 0 << 0x0009 << 0x0010 << "LO KALVORA";
    // Group 0002 belongs to the file meta information. With no current item the element shows up
    // at the top level of the dump; targets() makes the same write with a current item set and
    // finds it inside that item.
    QTest::newRow("meta header") << Write([](KpDICOMFile& f) { return f.putString(tag(0x0002, 0x0016, eVRAE), "KALVORA"); })
                                 << 0 << 0x0002 << 0x0016 << "AE KALVORA";
    // The floating point samples in these rows, such as 2.5, 1.5 and 0.25, have exact binary
    // forms, so the dumped text can be compared literally.
    QTest::newRow("float32") << Write([](KpDICOMFile& f) { return f.putFloat32(tag(0x0018, 0x9310, eVRFL), 2.5f); })
                             << 0 << 0x0018 << 0x9310 << "FL 2.5";
    QTest::newRow("float32 array") << Write([](KpDICOMFile& f) { return f.putFloat32Array(tag(0x0018, 0x9310, eVRFL), {1.5f, -2}); })
                                   << 0 << 0x0018 << 0x9310 << "FL 1.5\\-2";
    // An empty list is a valid value here and gives an element of zero length with code 0. The
    // Uint16 and Uint8 array writers treat an empty list as a bad argument.
    QTest::newRow("float32 array empty") << Write([](KpDICOMFile& f) { return f.putFloat32Array(tag(0x0018, 0x9310, eVRFL), {}); })
                                         << 0 << 0x0018 << 0x9310 << "FL (empty)";
    QTest::newRow("float64") << Write([](KpDICOMFile& f) { return f.putFloat64(tag(0x0018, 0x602C, eVRFD), 0.25); })
                             << 0 << 0x0018 << 0x602C << "FD 0.25";
    QTest::newRow("float64 array") << Write([](KpDICOMFile& f) { return f.putFloat64Array(tag(0x0040, 0xA161, eVRFD), {1.5, 2}); })
                                   << 0 << 0x0040 << 0xA161 << "FD 1.5\\2";
    QTest::newRow("sint16") << Write([](KpDICOMFile& f) { return f.putSint16(tag(0x0028, 0x0108, eVRSS), -20); })
                            << 0 << 0x0028 << 0x0108 << "SS -20";
    // The tag is fine but the element type made for US does not take a signed value. The toolkit's
    // refusal comes back as eResultToolkitFailure, and the element must not stay in the data set.
    QTest::newRow("sint16 on US") << Write([](KpDICOMFile& f) { return f.putSint16(tag(0x0028, 0x0108, eVRUS), -20); })
                                  << int(eResultToolkitFailure) << 0x0028 << 0x0108 << "absent";
    QTest::newRow("sint16 array empty") << Write([](KpDICOMFile& f) { return f.putSint16Array(tag(0x0028, 0x0108, eVRSS), {}); })
                                        << 0 << 0x0028 << 0x0108 << "SS (empty)";
    QTest::newRow("sint32 array") << Write([](KpDICOMFile& f) { return f.putSint32Array(tag(0x0040, 0xA162, eVRSL), {-3, 70000}); })
                                  << 0 << 0x0040 << 0xA162 << "SL -3\\70000";
    QTest::newRow("sint32") << Write([](KpDICOMFile& f) { return f.putSint32(tag(0x0040, 0xA162, eVRSL), -7); })
                            << 0 << 0x0040 << 0xA162 << "SL -7";
    QTest::newRow("uint16") << Write([](KpDICOMFile& f) { return f.putUint16(tag(0x0028, 0x0011, eVRUS), 64); })
                            << 0 << 0x0028 << 0x0011 << "US 64";
    // eVRxs leaves US or SS open; the unsigned writer settles it as US.
    QTest::newRow("uint16 as xs") << Write([](KpDICOMFile& f) { return f.putUint16(tag(0x0028, 0x0108, eVRxs), 4095); })
                                  << 0 << 0x0028 << 0x0108 << "US 4095";
    QTest::newRow("uint16 on SS") << Write([](KpDICOMFile& f) { return f.putUint16(tag(0x0028, 0x0108, eVRSS), 5); })
                                  << int(eResultToolkitFailure) << 0x0028 << 0x0108 << "absent";
    // Positions count from 0 and cannot leave a gap: with no value at position 0 there is nothing
    // to place a second one after, so the write fails.
    QTest::newRow("uint16 at position 1") << Write([](KpDICOMFile& f) { return f.putUint16(tag(0x0028, 0x0011, eVRUS), 64, 1); })
                                          << int(eResultToolkitFailure) << 0x0028 << 0x0011 << "absent";
    // The count is in words, not in tags: 4 words make 2 tags. In the next row a single word is
    // half a tag and is refused.
    QTest::newRow("uint16 array AT") << Write([tags](KpDICOMFile& f) { return f.putUint16Array(tag(0x0028, 0x0009, eVRAT), tags.data(), 4); })
                                     << 0 << 0x0028 << 0x0009 << "AT (0018,1063)\\(0018,1065)";
    QTest::newRow("uint16 array AT of one word") << Write([tags](KpDICOMFile& f) { return f.putUint16Array(tag(0x0028, 0x0009, eVRAT), tags.data(), 1); })
                                                 << int(eResultBadArgument) << 0x0028 << 0x0009 << "absent";
    // OW words are dumped in hexadecimal, so 0x1234 reads as 1234, while US values such as 4095
    // are dumped in decimal.
    QTest::newRow("uint16 array OW") << Write([words](KpDICOMFile& f) { return f.putUint16Array(tag(0x0028, 0x1201, eVROW), words, 2); })
                                     << 0 << 0x0028 << 0x1201 << "OW 1234\\5678";
    // OB holds bytes and does not accept 16 bit words; the reverse case, bytes offered to OW,
    // fails in the same way below.
    QTest::newRow("uint16 array on OB") << Write([words](KpDICOMFile& f) { return f.putUint16Array(tag(0x0028, 0x1201, eVROB), words, 2); })
                                        << int(eResultToolkitFailure) << 0x0028 << 0x1201 << "absent";
    QTest::newRow("uint16 array on SS") << Write([words](KpDICOMFile& f) { return f.putUint16Array(tag(0x0028, 0x0108, eVRSS), words, 2); })
                                        << int(eResultToolkitFailure) << 0x0028 << 0x0108 << "absent";
    // Unlike the float and signed writers, this one refuses an empty list; an element without a
    // value has to be made with putEmpty.
    QTest::newRow("uint16 array empty") << Write([](KpDICOMFile& f) { return f.putUint16Array(tag(0x0028, 0x1201, eVROW), std::vector<Uint16>{}); })
                                        << int(eResultBadArgument) << 0x0028 << 0x1201 << "absent";
    QTest::newRow("uint32 array") << Write([](KpDICOMFile& f) { return f.putUint32Array(tag(0x0040, 0xA163, eVRUL), {4, 9}); })
                                  << 0 << 0x0040 << 0xA163 << "UL 4\\9";
    QTest::newRow("uint32") << Write([](KpDICOMFile& f) { return f.putUint32(tag(0x0040, 0xA163, eVRUL), 9); })
                            << 0 << 0x0040 << 0xA163 << "UL 9";
    // Four bytes are already an even length, so the dump shows them without padding. readers()
    // covers an odd number of bytes.
    QTest::newRow("uint8 array OB") << Write([bytes](KpDICOMFile& f) { return f.putUint8Array(tag(0x0028, 0x2000, eVROB), bytes, 4); })
                                    << 0 << 0x0028 << 0x2000 << "OB 01\\02\\03\\04";
    QTest::newRow("uint8 array on OW") << Write([bytes](KpDICOMFile& f) { return f.putUint8Array(tag(0x0028, 0x2000, eVROW), bytes, 4); })
                                       << int(eResultToolkitFailure) << 0x0028 << 0x2000 << "absent";
    QTest::newRow("uint8 array empty") << Write([](KpDICOMFile& f) { return f.putUint8Array(tag(0x0028, 0x2000, eVROB), std::vector<Uint8>{}); })
                                       << int(eResultBadArgument) << 0x0028 << 0x2000 << "absent";
    // putPixelData takes no tag: it writes to (7FE0,0010), and the caller chooses between bytes
    // and words through the VR.
    QTest::newRow("pixel data OB") << Write([bytes](KpDICOMFile& f) { return f.putPixelData(bytes, 4, eVROB); })
                                   << 0 << 0x7FE0 << 0x0010 << "OB 01\\02\\03\\04";
    // The count follows the VR: 2 means two 16 bit words here, whereas the 4 in the OB row means
    // four bytes.
    QTest::newRow("pixel data OW") << Write([words](KpDICOMFile& f) { return f.putPixelData(words, 2, eVROW); })
                                   << 0 << 0x7FE0 << 0x0010 << "OW 1234\\5678";
    QTest::newRow("pixel data count 0") << Write([](KpDICOMFile& f) { return f.putPixelData(nullptr, 0, 13); })
                                        << int(eResultBadArgument) << 0x7FE0 << 0x0010 << "absent";
    QTest::newRow("pixel data OF") << Write([bytes](KpDICOMFile& f) { return f.putPixelData(bytes, 4, eVROF); })
                                   << int(eResultUnsupportedValue) << 0x7FE0 << 0x0010 << "absent";
    // With eVRNone the VR comes from the dictionary, which lists (0008,1030) as LO.
    QTest::newRow("empty element") << Write([](KpDICOMFile& f) { return f.putEmpty(tag(0x0008, 0x1030, eVRNone), false); })
                                   << 0 << 0x0008 << 0x1030 << "LO (empty)";
    // The last argument says whether an existing element may be replaced. With false the call
    // fails and "Ceph" stays; with true, in the next row, the value is gone and the element
    // remains empty.
    QTest::newRow("empty element kept") << Write([](KpDICOMFile& f) {
        f.putString(tag(0x0008, 0x1030, eVRLO), "Ceph");
        return f.putEmpty(tag(0x0008, 0x1030, eVRNone), false);
    }) << int(eResultToolkitFailure) << 0x0008 << 0x1030 << "LO Ceph";
    QTest::newRow("empty element replacing") << Write([](KpDICOMFile& f) {
        f.putString(tag(0x0008, 0x1030, eVRLO), "Ceph");
        return f.putEmpty(tag(0x0008, 0x1030, eVRNone), true);
    }) << 0 << 0x0008 << 0x1030 << "LO (empty)";
}

void TestDicomWriters::typedWriters()
{
    QFETCH(Write, write);
    QFETCH(int, code);
    QFETCH(int, group);
    QFETCH(int, element);
    QFETCH(QString, dumped);

    KpDICOMFile file;
    // The write runs on a file that has neither been loaded nor written to, so every row also
    // tests the creation of the data set.
    QCOMPARE(write(file), code);
    // The first write makes the file format, whatever its result.
    QVERIFY(file.getFileFormat());
    // Comes after the write under test so as not to prepare the data set for it. Rows whose write
    // was refused need this element to have something to save.
    begin(file);
    const auto dump = saveAndDump(file, QStringLiteral("typed.dcm"));
    QVERIFY(dump);
    // QFETCH has declared a local int called element, which hides the lookup function; the leading
    // :: is needed to reach it.
    QCOMPARE(describe(::element(dump.get(), Uint16(group), Uint16(element))), dumped);
}

// Checks where writes go: into the current item while one is set, and to the top level once it is
// null again.
void TestDicomWriters::targets()
{
    KpDICOMFile file;
    begin(file);
    DcmItem* item = nullptr;
    // A null third argument places the sequence at the top level, and the new item comes back
    // through the fourth. The file format exists only because begin() has already written an
    // element.
    QCOMPARE(KpDICOMFile::insertSequenceItem(DcmTag(DCM_ReferencedImageSequence, EVR_SQ), file.getFileFormat(),
                                             nullptr, &item, true), 0);
    file.setCurrentItem(item);
    // Even a group 0002 tag follows the current item; it is looked up inside the sequence item
    // below.
    QCOMPARE(file.putString(tag(0x0002, 0x0016, eVRAE), "INITEM"), 0);
    QCOMPARE(file.putString(tag(0x0008, 0x1155, eVRUI), "1.2.3"), 0);
    // Writing does not move the current item. It stays until setCurrentItem is called, so
    // forgetting the reset on the next line would send "Top" into the item.
    QCOMPARE(file.getCurrentItem(), item);
    file.setCurrentItem(nullptr);
    QCOMPARE(file.putString(tag(0x0008, 0x0070, eVRLO), "Top"), 0);

    const auto dump = saveAndDump(file, QStringLiteral("targets.dcm"));
    QVERIFY(dump);
    const SDumpElement* sequence = element(dump.get(), 0x0008, 0x1140);
    QVERIFY(sequence);
    QCOMPARE(sequence->items.size(), size_t(1));
    QCOMPARE(describe(element(sequence->items[0].get(), 0x0002, 0x0016)), QStringLiteral("AE INITEM"));
    QCOMPARE(describe(element(sequence->items[0].get(), 0x0008, 0x1155)), QStringLiteral("UI 1.2.3"));
    QCOMPARE(describe(element(dump.get(), 0x0008, 0x0070)), QStringLiteral("LO Top"));
    // The UID was found in the item above; its absence here shows that it was not written to the
    // top level as well.
    QCOMPARE(describe(element(dump.get(), 0x0008, 0x1155)), QStringLiteral("absent"));
}

void TestDicomWriters::emptyAndRemove()
{
    KpDICOMFile fresh;
    // Removing needs an existing data set and does not make one, unlike the writers, which create
    // the file format on first use.
    QCOMPARE(fresh.removeTag(tag(0x0008, 0x1030, eVRLO)), int(eResultNoData));
    QVERIFY(!fresh.getFileFormat());

    KpDICOMFile file;
    QCOMPARE(file.putEmpty(tag(0x0008, 0x1030, eVRLO), true), 0);
    // eResultEmpty does not mean that nothing happened: the empty element is removed, as the
    // eResultAbsent of the next call shows. Code 0 is kept for an element that had a value, as
    // with "Ceph" below.
    QCOMPARE(file.removeTag(tag(0x0008, 0x1030, eVRLO)), int(eResultEmpty));
    QCOMPARE(file.removeTag(tag(0x0008, 0x1030, eVRLO)), int(eResultAbsent));
    QCOMPARE(file.putString(tag(0x0008, 0x1030, eVRLO), "Ceph"), 0);
    QCOMPARE(file.removeTag(tag(0x0008, 0x1030, eVRLO)), 0);
    // An illegal group is told apart from a legal tag that is merely absent.
    QCOMPARE(file.removeTag(tag(0x0003, 0x1030, eVRLO)), int(eResultBadArgument));
}

void TestDicomWriters::sequenceItems()
{
    KpDICOMFile file;
    QCOMPARE(file.loadFile(dicomtest::fixturePath(QStringLiteral("mono12.dcm")).constData()), 0);
    DcmItem* item = nullptr;
    const DcmTag sequence(DCM_ReferencedImageSequence, EVR_SQ);
    // With false as the last argument the item is appended. The fixture already holds three items
    // in this sequence, so the dump below has four.
    QCOMPARE(KpDICOMFile::insertSequenceItem(sequence, file.getFileFormat(), nullptr, &item, false), 0);
    // An unknown (private) tag given as SQ.
    const DcmTag unknown(DcmTagKey(0x0009, 0x1050), EVR_SQ);
    QCOMPARE(KpDICOMFile::insertSequenceItem(unknown, file.getFileFormat(), nullptr, &item, true), 0);
    // Without a file format there is no data set to put the sequence in, which is reported as
    // eResultNoData.
    QCOMPARE(KpDICOMFile::insertSequenceItem(sequence, nullptr, nullptr, &item, true), int(eResultNoData));

    auto dump = saveAndDump(file, QStringLiteral("items.dcm"));
    QVERIFY(dump);
    QCOMPARE(element(dump.get(), 0x0008, 0x1140)->items.size(), size_t(4));
    // dcmdump names no unknown tag, so its line is looked at as it stands.
    const QString raw = QString::fromLatin1(dicomtest::runTool(QStringLiteral("dcmdump"),
                                                               {QStringLiteral("-q"), tempPath(QStringLiteral("items.dcm"))}));
    // The tail #=1 of the dump line is the number of items, so the pattern checks both that the
    // tag was written as SQ and that it holds exactly one item.
    QVERIFY2(raw.contains(QRegularExpression(QStringLiteral(R"(\(0009,1050\) SQ \(Sequence with undefined length #=1\))"))),
             qPrintable(raw));

    // With true the old sequence is replaced as a whole: its four items give way to a single new
    // one, which stays empty because nothing is written into it.
    QCOMPARE(KpDICOMFile::insertSequenceItem(sequence, file.getFileFormat(), nullptr, &item, true), 0);
    dump = saveAndDump(file, QStringLiteral("items.dcm"));
    QVERIFY(dump);
    QCOMPARE(element(dump.get(), 0x0008, 0x1140)->items.size(), size_t(1));
    QVERIFY(element(dump.get(), 0x0008, 0x1140)->items[0]->elements.isEmpty());
}

namespace {

// All references share one class UID, so the items of a test sequence can be told apart by their
// instance UIDs alone.
SSQSOPInstanceReference reference(const std::string& uid) { return {"1.2.840.10008.5.1.4.1.1.7", uid}; }

// Fails on an instance UID of "bad" after writing the class UID.
int failingReference(const SSQSOPInstanceReference& record, KpDICOMFile* file)
{
    // Writing this first leaves a trace in the failing item, from which writeSequence() can tell
    // that the item was begun and then abandoned.
    file->putString(tag(0x0008, 0x1150, eVRUI), record.ReferencedSOPClassUID);
    if (record.ReferencedSOPInstanceUID == "bad")
        return eResultUnsupportedValue;
    return file->putString(tag(0x0008, 0x1155, eVRUI), record.ReferencedSOPInstanceUID);
}

// Gives one entry per item in order, with "absent" for an item that has no instance UID, so a
// half-written item keeps its place. A null sequence gives an empty list.
QStringList instanceUIDs(const SDumpElement* sequence)
{
    QStringList uids;
    if (sequence) {
        for (const auto& item : sequence->items)
            uids << describe(element(item.get(), 0x0008, 0x1155));
    }
    return uids;
}

} // namespace

void TestDicomWriters::writeSequence()
{
    KpDICOMFile file;
    QCOMPARE(file.loadFile(dicomtest::fixturePath(QStringLiteral("mono12.dcm")).constData()), 0);
    // The fixture's sequence of three stays for an empty list.
    QCOMPARE(KpDICOMFile::writeSequence(DCM_ReferencedImageSequence, std::vector<SSQSOPInstanceReference>{}, &file,
                                        &writeSOPInstanceReference), 0);
    // Five items first, then three in their place.
    std::vector<SSQSOPInstanceReference> five{reference("1.1"), reference("1.2"), reference("1.3"), reference("1.4"), reference("1.5")};
    // The first list is the longer one on purpose: if the second write only overwrote items by
    // position, 1.4 and 1.5 would be left at the end.
    QCOMPARE(KpDICOMFile::writeSequence(DCM_ReferencedInstanceSequence, five, &file, &writeSOPInstanceReference), 0);
    QCOMPARE(KpDICOMFile::writeSequence(DCM_ReferencedInstanceSequence,
                                        std::vector<SSQSOPInstanceReference>{reference("2.1"), reference("2.2"), reference("2.3")},
                                        &file, &writeSOPInstanceReference), 0);
    // writeSequence makes each item current while its writer runs, so it has to put back what was
    // current before, here null.
    QCOMPARE(file.getCurrentItem(), static_cast<DcmItem*>(nullptr));

    // Inside an item the parent item is current again after a failure.
    DcmItem* parent = nullptr;
    QCOMPARE(KpDICOMFile::insertSequenceItem(DcmTag(DCM_SourceImageSequence, EVR_SQ), file.getFileFormat(), nullptr,
                                             &parent, true), 0);
    file.setCurrentItem(parent);
    // The failure comes at the second of three records: the first item is complete, the second
    // holds only its class UID, and the third is not begun. The code of the failing writer is
    // passed on unchanged.
    QCOMPARE(KpDICOMFile::writeSequence(DCM_ReferencedSOPSequence,
                                        std::vector<SSQSOPInstanceReference>{reference("3.1"), reference("bad"), reference("3.3")},
                                        &file, &failingReference), int(eResultUnsupportedValue));
    QCOMPARE(file.getCurrentItem(), parent);
    // Written straight after the failure, this value has to land in the parent item and not in the
    // abandoned nested one; the dump is checked for 9.9 at that level.
    QCOMPARE(file.putString(tag(0x0008, 0x1155, eVRUI), "9.9"), 0);
    file.setCurrentItem(nullptr);

    const auto dump = saveAndDump(file, QStringLiteral("sequences.dcm"));
    QVERIFY(dump);
    QCOMPARE(instanceUIDs(element(dump.get(), 0x0008, 0x1140)),
             QStringList({"UI 1.2.3.1", "UI 1.2.3.99", "UI 1.2.3.3"}));
    QCOMPARE(instanceUIDs(element(dump.get(), 0x0008, 0x114A)), QStringList({"UI 2.1", "UI 2.2", "UI 2.3"}));
    const SDumpElement* source = element(dump.get(), 0x0008, 0x2112);
    QVERIFY(source && source->items.size() == 1);
    QCOMPARE(describe(element(source->items[0].get(), 0x0008, 0x1155)), QStringLiteral("UI 9.9"));
    const SDumpElement* nested = element(source->items[0].get(), 0x0008, 0x1199);
    // Two entries and not three: the sequence stops at the failing record, and the items made so
    // far are not rolled back.
    QCOMPARE(instanceUIDs(nested), QStringList({"UI 3.1", "absent"}));
    QCOMPARE(describe(element(nested->items[1].get(), 0x0008, 0x1150)), QStringLiteral("UI 1.2.840.10008.5.1.4.1.1.7"));
}

void TestDicomWriters::stringToNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sint16");
    QTest::addColumn<double>("float64");
    QTest::newRow("empty") << "" << 0 << 0.0;
    QTest::newRow("letters") << "abc" << 0 << 0.0;
    // Conversion stops at the first character that does not fit, so "12ab" gives 12. Text with no
    // number at the start gives 0 and no error, which callers cannot tell from a real zero.
    QTest::newRow("number then letters") << "12ab" << 12 << 12.0;
    QTest::newRow("leading space") << " -3" << -3 << -3.0;
    // Read as an integer, "0.5" ends at the point and leaves 0; read as a floating point number it
    // is 0.5.
    QTest::newRow("fraction") << "0.5" << 0 << 0.5;
}

void TestDicomWriters::stringToNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, sint16);
    QFETCH(double, float64);
    QCOMPARE(int(stringToNumber<Sint16>(text.toStdString())), sint16);
    QCOMPARE(stringToNumber<Float64>(text.toStdString()), float64);
    // The expected value is narrowed to Float32 first, so both sides carry the same rounding
    // before they are widened for the comparison.
    QCOMPARE(double(stringToNumber<Float32>(text.toStdString())), double(Float32(float64)));
}

void TestDicomWriters::readers()
{
    KpDICOMFile file;
    // A file without data gives a VM of 0 and not an error code, the same answer as for a tag
    // missing from a loaded file.
    QCOMPARE(file.getVM(tag(0x0018, 0x1310, eVRUS)), 0);
    QCOMPARE(file.loadFile(dicomtest::fixturePath(QStringLiteral("mono12.dcm")).constData()), 0);
    QCOMPARE(file.getVM(tag(0x0018, 0x1310, eVRUS)), 4);
    QCOMPARE(file.getVM(tag(0x0018, 0x1311, eVRUS)), 0);
    // The length is in bytes and the VM in values: four US values of two bytes each make 8.
    QCOMPARE(file.getLength(tag(0x0018, 0x1310, eVRUS)), 8);
    QCOMPARE(file.getLength(tag(0x7FE0, 0x0010, eVROW)), 64 * 48 * 2);

    Uint32 count = 0;
    // A null buffer of size 0 asks only for the count, here 64 * 48 = 3072 words. The caller sizes
    // its buffer from that and calls again, as the next lines do.
    QCOMPARE(file.getUint16Array(tag(0x7FE0, 0x0010, eVROW), static_cast<Uint16*>(nullptr), 0, &count), 0);
    QCOMPARE(count, Uint32(64 * 48));
    std::vector<Uint16> words(count);
    QCOMPARE(file.getUint16Array(tag(0x7FE0, 0x0010, eVROW), words.data(), count, &count), 0);
    std::vector<Uint16> expected;
    QCOMPARE(file.getUint16Array(tag(0x7FE0, 0x0010, eVROW), &expected), 0);
    QVERIFY(words == expected);
    // A buffer too small for the value gets nothing.
    std::vector<Uint16> small(10, 0xABCD);
    // The value has 3072 words and the buffer room for 10. The call refuses rather than copying
    // the part that fits, and the filler 0xABCD must survive.
    QCOMPARE(file.getUint16Array(tag(0x7FE0, 0x0010, eVROW), small.data(), 10, &count), int(eResultBadArgument));
    QCOMPARE(small[0], Uint16(0xABCD));
    const Uint16* pointer = nullptr;
    // This form copies nothing into a buffer of the caller; it hands out a pointer to the values,
    // which the test reads and does not free.
    QCOMPARE(file.getUint16Array(tag(0x0018, 0x1310, eVRUS), &pointer, &count), 0);
    QCOMPARE(count, Uint32(4));
    QCOMPARE(pointer[1], Uint16(64));

    Uint32 value32 = 0;
    QCOMPARE(file.putUint32Array(tag(0x0040, 0xA163, eVRUL), {4, 9}), 0);
    // The position counts from 0, so position 1 of {4, 9} is the 9.
    QCOMPARE(file.getUint32(tag(0x0040, 0xA163, eVRUL), &value32, 1), 0);
    QCOMPARE(value32, Uint32(9));
    QCOMPARE(file.putSint32Array(tag(0x0040, 0xA162, eVRSL), {-3, 70000}), 0);
    std::vector<Sint32> signed32;
    QCOMPARE(file.getSint32Array(tag(0x0040, 0xA162, eVRSL), &signed32), 0);
    QCOMPARE(signed32, std::vector<Sint32>({-3, 70000}));
    const Uint8 bytes[] = {7, 8, 9};
    // Three bytes are an odd length on purpose: DICOM values have an even length, so the element
    // read back below has four.
    QCOMPARE(file.putUint8Array(tag(0x0028, 0x2000, eVROB), bytes, 3), 0);
    Uint8 byte = 0;
    QCOMPARE(file.getUint8(tag(0x0028, 0x2000, eVROB), &byte, 2), 0);
    QCOMPARE(byte, Uint8(9));
    Uint8 copied[4] = {0, 0, 0, 0};
    QCOMPARE(file.getUint8Array(tag(0x0028, 0x2000, eVROB), static_cast<Uint8*>(nullptr), 0, &count), 0);
    QCOMPARE(count, Uint32(4)); // the value is padded to an even length
    QCOMPARE(file.getUint8Array(tag(0x0028, 0x2000, eVROB), copied, 4, &count), 0);
    QCOMPARE(copied[1], Uint8(8));
    // A buffer has to hold the padded length. Two bytes are too few for the four stored, and the
    // call refuses instead of giving the first two.
    QCOMPARE(file.getUint8Array(tag(0x0028, 0x2000, eVROB), copied, 2, &count), int(eResultBadArgument));
}

void TestDicomWriters::pixelData()
{
    KpDICOMFile plain;
    QCOMPARE(plain.loadFile(dicomtest::fixturePath(QStringLiteral("mono12.dcm")).constData()), 0);
    const void* values = nullptr;
    Uint32 count = 0;
    // -2 is neither a VR nor the -1 that getDictionaryVR gives for none, so it shows afterwards
    // whether a call has set the variable.
    Sint32 vr = -2;
    QCOMPARE(plain.getPixelData(&values, &count, &vr), 0);
    QCOMPARE(vr, Sint32(eVROW));
    QCOMPARE(count, Uint32(64 * 48));
    // The words are copied because `values` is pointed at the pixel data of another file further
    // down, while this copy remains the reference for the later comparisons.
    const std::vector<Uint16> original(static_cast<const Uint16*>(values), static_cast<const Uint16*>(values) + count);

    KpDICOMFile jpeg;
    QCOMPARE(jpeg.loadFile(dicomtest::fixturePath(QStringLiteral("mono12_jpeg_lossless.dcm")).constData()), 0);
    vr = -2;
    // The compressed file comes back decoded as OW. Lossless compression permits an exact, word by
    // word comparison with the uncompressed fixture.
    QCOMPARE(jpeg.getPixelData(&values, &count, &vr), 0);
    QCOMPARE(vr, Sint32(eVROW));
    QCOMPARE(count, Uint32(64 * 48));
    QVERIFY(std::equal(original.begin(), original.end(), static_cast<const Uint16*>(values)));

    KpDICOMFile deflated;
    QCOMPARE(deflated.loadFile(dicomtest::fixturePath(QStringLiteral("mono12_deflated.dcm")).constData()), 0);
    vr = -2;
    // The deflated file loads without an error; it is the pixel data that is refused. The VR
    // variable must then keep its -2.
    QCOMPARE(deflated.getPixelData(&values, &count, &vr), int(eResultUnsupportedSyntax));
    QCOMPARE(vr, Sint32(-2));

    // Copy form: counts, copies, refuses a buffer too small and a current item.
    QCOMPARE(plain.getPixelData(nullptr, 0, &count, &vr), 0);
    QCOMPARE(count, Uint32(64 * 48));
    std::vector<Uint16> copy(count);
    QCOMPARE(plain.getPixelData(copy.data(), count, &count, &vr), 0);
    QVERIFY(copy == original);
    // One word too few is enough for a refusal: 3071 against the 3072 needed.
    QCOMPARE(plain.getPixelData(copy.data(), count - 1, &count, &vr), int(eResultBadArgument));
    DcmItem* item = nullptr;
    QCOMPARE(KpDICOMFile::insertSequenceItem(DcmTag(DCM_IconImageSequence, EVR_SQ), plain.getFileFormat(), nullptr,
                                             &item, true), 0);
    plain.setCurrentItem(item);
    // Writing and reading differ here: putPixelData works with a current item, as an icon image
    // needs, while this getPixelData gives eResultNoData until the current item is reset.
    QCOMPARE(plain.putPixelData(copy.data(), 4, eVROW), 0);
    QCOMPARE(plain.getPixelData(copy.data(), Uint32(copy.size()), &count, &vr), int(eResultNoData));
    plain.setCurrentItem(nullptr);

    KpDICOMFile empty;
    QCOMPARE(empty.putEmpty(tag(0x7FE0, 0x0010, eVROW), true), 0);
    vr = -2;
    // An empty element is an error of its own, yet its VR is still reported, so `vr` has to change
    // from -2 to eVROW.
    QCOMPARE(empty.getPixelData(nullptr, 0, &count, &vr), int(eResultEmpty));
    QCOMPARE(vr, Sint32(eVROW));
}

void TestDicomWriters::staticReaders()
{
    QCOMPARE(KpDICOMFile::getDictionaryVR(0x0010, 0x0010), int(eVRPN));
    // The dictionary leaves pixel data open between OB and OW, so the answer is the undecided
    // eVRox, which putString would refuse as a VR.
    QCOMPARE(KpDICOMFile::getDictionaryVR(0x7FE0, 0x0010), int(eVRox));
    // (FFFE,E000) marks the start of a sequence item and has no VR, which is reported as -1.
    QCOMPARE(KpDICOMFile::getDictionaryVR(0xFFFE, 0xE000), -1);

    // The fraction belongs to the seconds, so "30.25" becomes 30.25, and the offset "+0100" is
    // given in hours, as 1.0.
    const SDateTime parsed = KpDICOMFile::parseDateTime("20190314101530.25+0100");
    QCOMPARE(parsed.date.nYear, 2019);
    QCOMPARE(parsed.date.nMonth, 3);
    QCOMPARE(parsed.date.nDay, 14);
    QCOMPARE(parsed.time.nHour, 10);
    QCOMPARE(parsed.time.nMinute, 15);
    QCOMPARE(parsed.time.dSecond, 30.25);
    QCOMPARE(parsed.time.dTimeZone, 1.0);
    // Unknown parts of date and time are -1, but the time zone is 0.0, because -1 would be a
    // genuine offset of one hour.
    const SDateTime unknown = KpDICOMFile::parseDateTime("");
    QCOMPARE(unknown.date.nYear, -1);
    QCOMPARE(unknown.time.dSecond, -1.0);
    QCOMPARE(unknown.time.dTimeZone, 0.0);
    QCOMPARE(KpDICOMFile::parseDateTime("not a date").date.nYear, -1);

    const std::string first = KpDICOMFile::generateUID(nullptr);
    const std::string second = KpDICOMFile::generateUID("1.2.826.0.1.3680043.9.7433");
    QVERIFY(!first.empty() && first.size() <= 64);
    // DICOM limits a UID to 64 characters. rfind with position 0 matches only at the start, and
    // the dot at the end of the pattern makes sure that the root is followed by a component of its
    // own.
    QVERIFY(second.size() <= 64 && second.rfind("1.2.826.0.1.3680043.9.7433.", 0) == 0);
    QVERIFY(first != second);
    QVERIFY(KpDICOMFile::generateUID(nullptr) != first);
}

namespace {

// Reads a sequence of the macros fixture and writes it into a fresh file.
template <class I>
Write copySequence(const DcmTagKey& key, int (*reader)(KpDICOMFile*, I*), int (*writer)(const I&, KpDICOMFile*))
{
    return [=](KpDICOMFile& target) {
        KpDICOMFile source;
        if (source.loadFile(dicomtest::fixturePath(QStringLiteral("macros.dcm")).constData()) != 0)
            return -99;
        std::vector<I> items;
        const int read = KpDICOMFile::readSequence(key, &source, &items, reader);
        // An empty list has to count as a failure, because writeSequence accepts one and returns
        // 0. The codes -99 for a failed load and -98 for a failed read show in the test output
        // which step went wrong.
        if (read != 0 || items.empty())
            return -98;
        return KpDICOMFile::writeSequence(key, items, &target, writer);
    };
}

template <class R>
Write copyRecord(int (*reader)(KpDICOMFile*, R*), int (*writer)(const R&, KpDICOMFile*))
{
    // Serves macros whose attributes lie directly in the data set and not in sequence items;
    // reader and writer are therefore called once each, on the files themselves.
    return [=](KpDICOMFile& target) {
        KpDICOMFile source;
        if (source.loadFile(dicomtest::fixturePath(QStringLiteral("macros.dcm")).constData()) != 0)
            return -99;
        R record{};
        const int read = reader(&source, &record);
        if (read != 0)
            return -98;
        return writer(record, &target);
    };
}

} // namespace

void TestDicomWriters::macrosRoundTrip_data()
{
    QTest::addColumn<Write>("copy");
    // Each row moves one sequence from the fixture to a new file with a matching reader and
    // writer, so an attribute that the two treat differently appears as a difference in VR or
    // value.
    QTest::newRow("codes") << copySequence(DCM_ProcedureCodeSequence, &readCodeSequenceMacro, &writeCode);
    QTest::newRow("content items") << copySequence(DCM_SeriesDescriptionCodeSequence, &readContentItemMacro, &writeContentItem);
    QTest::newRow("anatomic regions") << copySequence(DCM_AnatomicRegionSequence, &readAnatomicRegion, &writeAnatomicRegion);
    QTest::newRow("primary anatomic structures")
        << copySequence(DCM_PrimaryAnatomicStructureSequence, &readPrimaryAnatomicStructure, &writePrimaryAnatomicStructure);
    QTest::newRow("view codes") << copySequence(DCM_ViewCodeSequence, &readViewCode, &writeViewCode);
    QTest::newRow("protocol codes") << copySequence(DCM_PerformedProtocolCodeSequence, &readProtocolCode, &writeProtocolCode);
    QTest::newRow("referenced images") << copySequence(DCM_ReferencedImageSequence, &readReferencedImage, &writeReferencedImage);
    QTest::newRow("referenced instances")
        << copySequence(DCM_ReferencedInstanceSequence, &readReferencedInstance, &writeReferencedInstance);
    QTest::newRow("image SOP references")
        << copySequence(DCM_ReferencedSOPSequence, &readImageSOPInstanceReferenceMacro, &writeImageSOPInstanceReference);
    QTest::newRow("hierarchic designators")
        << copySequence(DCM_IssuerOfAccessionNumberSequence, &readHL7v2HierarchicDesignatorMacro, &writeHierarchicDesignator);
    QTest::newRow("person identification")
        << copySequence(DCM_PerformingPhysicianIdentificationSequence, &readPersonIdentificationMacro, &writePersonIdentification);
    QTest::newRow("real world value mapping")
        << copySequence(DCM_RealWorldValueMappingSequence, &readRealWorldValueMapping, &writeRealWorldValueMapping);
    QTest::newRow("issuer of patient ID") << copyRecord(&readIssuerOfPatientIDMacro, &writeIssuerOfPatientID);
    QTest::newRow("general anatomy") << copyRecord(&readGeneralAnatomyMacro, &writeGeneralAnatomy);
    QTest::newRow("patient support and table top") << copyRecord(&readPatientSupportAndTableTop, &writePatientSupportAndTableTop);
}

void TestDicomWriters::macrosRoundTrip()
{
    QFETCH(Write, copy);
    KpDICOMFile target;
    // copySequence needs a target that already has a data set, since making a sequence item fails
    // without one.
    begin(target);
    QCOMPARE(copy(target), 0);
    // The element was only needed to start the data set; left in place it would be compared with
    // the original as if the macro had written it.
    target.removeTag(tag(0x0008, 0x0060, eVRCS));
    const auto written = saveAndDump(target, QStringLiteral("macros_written.dcm"));
    const auto original = dicomtest::dumpFile(dicomtest::fixture(QStringLiteral("macros.dcm")));
    QVERIFY(written && original);
    // Meta header lines are the save's own.
    for (auto it = written->elements.begin(); it != written->elements.end();) {
        // The upper half of the key is the group. erase() already gives the iterator to the next
        // element, so the loop advances by itself only when nothing was erased.
        if ((it.key() >> 16) == 0x0002)
            it = written->elements.erase(it);
        else
            ++it;
    }
    // Comparing an empty dump would find no differences, so this keeps the test from passing when
    // nothing was written.
    QVERIFY(!written->elements.isEmpty());
    const QStringList differences = sameAsOriginal(written.get(), original.get());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

void TestDicomWriters::macroShapes()
{
    KpDICOMFile file;
    begin(file);
    SSQCode code;
    code.CodeValue = "T-D1100";
    code.CodingSchemeDesignator = "SRT";
    code.CodeMeaning = "Head";
    // Only one optional field is set here, which shows that a field is written without depending
    // on the others.
    SSQCode version;
    version.ContextGroupVersion = "20020904000000";
    SSQPersonIdentification person;
    person.PersonTelephoneNumbers = "555-0100";
    person.InstitutionCodeSequence.push_back(code);
    SSQContentItem content;
    content.ValueType = "TEXT";
    content.NumericValue = "12.5";
    content.FloatingPointValue = {"1.5", "2"};
    content.RationalNumeratorValue = {"-3", "70000"};
    // The empty first entry is not dropped: it is converted to 0, so the dump reads 0\7 and the
    // second denominator still lines up with the second numerator, 70000.
    content.RationalDenominatorValue = {"", "7"};
    SSQImageSOPInstanceReference image;
    image.ReferencedSOPClassUID = "1.2.840.10008.5.1.4.1.1.7";
    image.ReferencedSOPInstanceUID = "1.2.3.4";
    // Frame numbers are one string with the backslash already in it, whereas the segment numbers
    // on the next line are a list of strings that the writer turns into US values.
    image.ReferencedFrameNumber = "1\\2";
    image.ReferencedSegmentNumber = {"1", "2", "3"};
    content.ReferencedSOPSequence = {image, image};
    SSQReferencedInstance instance;
    instance.ReferencedSOPClassUID = "1.2.840.10008.5.1.4.1.1.7";
    instance.ReferencedSOPInstanceUID = "1.2.3.5";
    SSQProtocolContext context;
    context.ValueType = "CODE";
    context.ContentItemModifierSequence.push_back(content);
    SSQProtocolCode protocol;
    // Assigns only the SSQCode part of the record, so the code fields are filled and the members
    // of the derived type stay as they are.
    static_cast<SSQCode&>(protocol) = code;
    protocol.ProtocolContextSequence.push_back(context);
    SSQAnatomicRegion region;
    static_cast<SSQCode&>(region) = code;
    // The order matters: the dump is later checked for the version entry as item 0.
    region.AnatomicRegionModifierSequence = {version, code};

    // The record in the middle has no field set. It still has to produce an item, so that
    // positions in the file match positions in the list.
    QCOMPARE(KpDICOMFile::writeSequence(DCM_ProcedureCodeSequence, std::vector<SSQCode>{code, SSQCode{}, version}, &file, &writeCode), 0);
    QCOMPARE(KpDICOMFile::writeSequence(DCM_PerformingPhysicianIdentificationSequence, std::vector<SSQPersonIdentification>{person},
                                        &file, &writePersonIdentification), 0);
    QCOMPARE(KpDICOMFile::writeSequence(DCM_SeriesDescriptionCodeSequence, std::vector<SSQContentItem>{content, SSQContentItem{}},
                                        &file, &writeContentItem), 0);
    QCOMPARE(KpDICOMFile::writeSequence(DCM_ReferencedInstanceSequence, std::vector<SSQReferencedInstance>{instance}, &file,
                                        &writeReferencedInstance), 0);
    QCOMPARE(KpDICOMFile::writeSequence(DCM_PerformedProtocolCodeSequence, std::vector<SSQProtocolCode>{protocol}, &file,
                                        &writeProtocolCode), 0);
    QCOMPARE(KpDICOMFile::writeSequence(DCM_AnatomicRegionSequence, std::vector<SSQAnatomicRegion>{region}, &file,
                                        &writeAnatomicRegion), 0);
    QCOMPARE(file.getCurrentItem(), static_cast<DcmItem*>(nullptr));

    const auto dump = saveAndDump(file, QStringLiteral("shapes.dcm"));
    QVERIFY(dump);
    const SDumpElement* codes = element(dump.get(), 0x0008, 0x1032);
    QVERIFY(codes && codes->items.size() == 3);
    // Exactly three, one for each field set on `code`: unset fields are left out and not written
    // as empty elements.
    QCOMPARE(codes->items[0]->elements.size(), 3);
    QCOMPARE(describe(element(codes->items[0].get(), 0x0008, 0x0100)), QStringLiteral("SH T-D1100"));
    QCOMPARE(describe(element(codes->items[0].get(), 0x0008, 0x0104)), QStringLiteral("LO Head"));
    QVERIFY(codes->items[1]->elements.isEmpty());
    QCOMPARE(describe(element(codes->items[2].get(), 0x0008, 0x0106)), QStringLiteral("DT 20020904000000"));

    const SDumpItem* personItem = element(dump.get(), 0x0008, 0x1052)->items[0].get();
    // The telephone number and the institution code sequence, and nothing for the lists and
    // strings left empty.
    QCOMPARE(personItem->elements.size(), 2);
    QCOMPARE(describe(element(personItem, 0x0040, 0x1103)), QStringLiteral("LO 555-0100"));
    QCOMPARE(element(personItem, 0x0008, 0x0082)->items.size(), size_t(1));

    const SDumpElement* contents = element(dump.get(), 0x0008, 0x103F);
    QVERIFY(contents && contents->items.size() == 2);
    const SDumpItem* item = contents->items[0].get();
    QCOMPARE(describe(element(item, 0x0040, 0xA040)), QStringLiteral("CS TEXT"));
    QCOMPARE(describe(element(item, 0x0040, 0xA30A)), QStringLiteral("DS 12.5"));
    QCOMPARE(describe(element(item, 0x0040, 0xA161)), QStringLiteral("FD 1.5\\2"));
    QCOMPARE(describe(element(item, 0x0040, 0xA162)), QStringLiteral("SL -3\\70000"));
    // The 0 comes from the empty string in the list of denominators.
    QCOMPARE(describe(element(item, 0x0040, 0xA163)), QStringLiteral("UL 0\\7"));
    const SDumpElement* references = element(item, 0x0008, 0x1199);
    QVERIFY(references && references->items.size() == 2);
    // Checked on the second of the two equal references, which shows that the later item is
    // written in full too.
    QCOMPARE(describe(element(references->items[1].get(), 0x0062, 0x000B)), QStringLiteral("US 1\\2\\3"));
    QCOMPARE(describe(element(references->items[1].get(), 0x0008, 0x1160)), QStringLiteral("IS 1\\2"));
    QCOMPARE(describe(element(references->items[1].get(), 0x0008, 0x1155)), QStringLiteral("UI 1.2.3.4"));
    QVERIFY(contents->items[1]->elements.isEmpty());

    const SDumpItem* instanceItem = element(dump.get(), 0x0008, 0x114A)->items[0].get();
    // Only the two UIDs were set, so any further element would be an unset field written by
    // mistake.
    QCOMPARE(instanceItem->elements.size(), 2);

    // Three levels: protocol code, protocol context, content item modifier.
    const SDumpItem* protocolItem = element(dump.get(), 0x0040, 0x0260)->items[0].get();
    QCOMPARE(describe(element(protocolItem, 0x0008, 0x0100)), QStringLiteral("SH T-D1100"));
    const SDumpItem* contextItem = element(protocolItem, 0x0040, 0x0440)->items[0].get();
    QCOMPARE(describe(element(contextItem, 0x0040, 0xA040)), QStringLiteral("CS CODE"));
    const SDumpItem* modifierItem = element(contextItem, 0x0040, 0x0441)->items[0].get();
    QCOMPARE(describe(element(modifierItem, 0x0040, 0xA040)), QStringLiteral("CS TEXT"));

    const SDumpItem* regionItem = element(dump.get(), 0x0008, 0x2218)->items[0].get();
    QCOMPARE(element(regionItem, 0x0008, 0x2220)->items.size(), size_t(2));
    QCOMPARE(describe(element(element(regionItem, 0x0008, 0x2220)->items[0].get(), 0x0008, 0x0106)),
             QStringLiteral("DT 20020904000000"));
    // The region's own code has to be in the region item itself, beside the modifier sequence and
    // not inside one of its items.
    QCOMPARE(describe(element(regionItem, 0x0008, 0x0104)), QStringLiteral("LO Head"));
}

void TestDicomWriters::compositeFailure()
{
    // Without a data set the modifier sequence cannot be made: the embedded code stays unwritten.
    SSQAnatomicRegion region;
    region.CodeValue = "T-D1100";
    region.AnatomicRegionModifierSequence.resize(1);
    region.AnatomicRegionModifierSequence[0].CodeValue = "G-A101";
    KpDICOMFile file;
    // The order inside the writer is what counts: the modifiers come before the code. Were the
    // code written first, it would create the data set, the call would succeed and getFileFormat()
    // would not be null afterwards.
    QCOMPARE(writeAnatomicRegion(region, &file), int(eResultNoData));
    QVERIFY(!file.getFileFormat());

    // Without modifiers the code alone is written.
    region.AnatomicRegionModifierSequence.clear();
    // The same file object is used again after the failure. With no sequence to make, the first
    // text written creates the data set.
    QCOMPARE(writeAnatomicRegion(region, &file), 0);
    std::string value;
    QCOMPARE(file.getString(tag(0x0008, 0x0100, eVRSH), &value), 0);
    QCOMPARE(value, std::string("T-D1100"));
    // An empty list of modifiers must not leave an empty sequence in the file.
    QVERIFY(!file.tagExists(tagDescriptor(DCM_AnatomicRegionModifierSequence)));
}

// The class with Q_OBJECT is defined in this source and not in a header, so the moc output has to
// be included after it.
KALVORA_TEST_GUILESS_MAIN(TestDicomWriters)
#include "test_dicomwriters.moc"
