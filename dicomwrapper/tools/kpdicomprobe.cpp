// Prints a DICOM file's attributes and the wrapper's codes as JSON.
//   kpdicomprobe FILE [--tag GGGG,EEEE[,VR]]... [--image BITS FRAME CENTER WIDTH] [--samples OUT]
//                     [--picture] [--pixel-data] [--multi-frame FIRST COUNT] [--save OUT SYNTAX]
//   kpdicomprobe FILE --records [FILE]...
//   kpdicomprobe --series FILE... [--set Module.Member=TEXT]... [--key N --out PATH [--syntax INDEX]]
// Without --tag every top-level attribute of the meta header and the data set is listed.
// --picture makes the picture the program shows (CDicomImage, default window),
// --pixel-data takes the decoded pixel data, --multi-frame reads those frames
// through the multi-frame entry, --save writes the file in a transfer syntax
// index (-1: its own); each prints its code.
// --toolkit-decode decodes the pixel data with the toolkit's own reader and
// decoders, past every bound of the wrapper: the decoders' own walls.
// --records prints what the file reading entry filled: result, image kind, instance
// keys and every module record (the further files are read into the same series).
// Every run but --series and --records ends with the probe's peak resident memory
// (peakKiB, VmHWM of /proc/self/status).
// --series reads the files as one series (counts and result), sets texts of the
// Patient, GeneralStudy, GeneralSeries or GeneralEquipment record, and writes the
// file with the key back to PATH in a transfer syntax index (-1: its own).
#include "cdurablefile.h"
#include "cdicomimage.h"
#include "kpdicomfile.h"
#include "kpdicomwrapper.h"
#include "peakresident.h"
#include "recordjson.h"
#include "useronly.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>
#include <vector>

using namespace NSDICOMWRAPPER;

namespace {

// Both numbers are padded to four hex digits before the whole text is upper-cased, so group 0x7FE0
// and element 0x10 give "7FE0,0010". This is the spelling parseTag accepts, so a listed tag can be
// pasted back after --tag.
QString tagText(const STagDescriptor& tag)
{
    return QStringLiteral("%1,%2").arg(tag.nGroup, 4, 16, QLatin1Char('0')).arg(tag.nElement, 4, 16, QLatin1Char('0')).toUpper();
}

// Tries the same attribute as text, as an integer and as a floating-point number, each on its own.
// Every read leaves its code in the entry, and the value key appears only when that code is 0. A
// text such as "ABC" can therefore show a string next to two failed number reads.
QJsonObject describe(KpDICOMFile& file, const STagDescriptor& tag)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("tag"), tagText(tag));
    entry.insert(QStringLiteral("exists"), file.tagExists(tag, false));
    entry.insert(QStringLiteral("existsWithValue"), file.tagExists(tag, true));
    entry.insert(QStringLiteral("vr"), file.getVR(tag));
    // Typed reads of encapsulated pixel data only make the toolkit complain.
    if (tag.nGroup == 0x7FE0 && tag.nElement == 0x0010)
        return entry;
    std::string text;
    const int code = file.getString(tag, &text, false);
    entry.insert(QStringLiteral("stringCode"), code);
    // The length is passed along, so a null byte inside the value does not cut the text short.
    // Latin-1 maps each byte to one character, which shows the stored bytes one for one whatever
    // character set the file declares.
    if (code == 0)
        entry.insert(QStringLiteral("string"), QString::fromLatin1(text.c_str(), static_cast<int>(text.size())));
    Uint16 u16 = 0;
    const int u16Code = file.getUint16(tag, &u16, 0);
    entry.insert(QStringLiteral("uint16Code"), u16Code);
    if (u16Code == 0)
        entry.insert(QStringLiteral("uint16"), u16);
    Float64 f64 = 0;
    const int f64Code = file.getFloat64(tag, &f64, 0);
    entry.insert(QStringLiteral("float64Code"), f64Code);
    if (f64Code == 0)
        entry.insert(QStringLiteral("float64"), f64);
    return entry;
}

// Group and element are read as hex, the optional third part as a decimal number and not as a
// two-letter code. "0028,0010" gives group 0x28, element 0x10 and VR -1. The target may already be
// partly filled when the result is false, so callers use it only after true.
bool parseTag(const QString& text, STagDescriptor* tag)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2)
        return false;
    bool okGroup = false;
    bool okElement = false;
    tag->nGroup = static_cast<Uint16>(parts.at(0).toUInt(&okGroup, 16));
    tag->nElement = static_cast<Uint16>(parts.at(1).toUInt(&okElement, 16));
    // -1 is also what listItem passes, so a tag named without a VR is looked up just like a listed
    // one.
    tag->nVR = parts.size() > 2 ? parts.at(2).toInt() : -1;
    return okGroup && okElement;
}

// The most this process held resident, in KiB; -1 where the system does not tell.
qint64 peakKiB()
{
    const qint64 peak = ktest::peakResident();
    // The negative case is kept apart because integer division would turn -1 / 1024 into 0, which
    // would read as a measured peak of nothing.
    return peak < 0 ? -1 : peak / 1024;
}

// Takes only the tags from the item and lets describe look each one up again through the file
// object, so the listing shows what the wrapper returns and not what the toolkit holds. A sequence
// counts as one element here; its items are not entered.
void listItem(KpDICOMFile& file, DcmItem* item, QJsonArray* out)
{
    // The toolkit hands out the meta header and data set as pointers; a null one adds no entries.
    if (!item)
        return;
    for (unsigned long i = 0; i < item->card(); ++i) {
        DcmElement* element = item->getElement(i);
        const DcmTagKey key = element->getTag().getXTag();
        out->append(describe(file, STagDescriptor{key.getGroup(), key.getElement(), -1}));
    }
}

// Sets one text member through its table row: the text goes into a scratch
// file under the row's tag and the row reads it from there.
template <class R>
bool setText(R* record, const QString& member, const QString& text)
{
    // The null pointer carries nothing but its type, which picks the table that belongs to R.
    for (const auto& row : fieldTable(static_cast<const R*>(nullptr))) {
        // A member that exists but is not of the text kind is passed over, so it ends in the same
        // false as an unknown name.
        if (row.kind != EFieldKind::Text || QLatin1String(row.member) != member)
            continue;
        // The scratch file starts empty and holds just this one attribute. The row's read runs
        // only if the put returned 0, and the first matching row decides the result; later rows
        // are not tried.
        KpDICOMFile scratch;
        return scratch.putString(row.tag, text.toStdString()) == 0 && row.read(&scratch, record) == 0;
    }
    return false;
}

// Splits at the first dot and the first equals sign, so the text itself may contain both.
// "Patient.X=a=b" has its dot at 7 and its equals sign at 9, which gives module "Patient", member
// "X" and text "a=b".
bool setSeriesText(SMDDICOMSeriesModules* series, const QString& assignment)
{
    const int dot = assignment.indexOf(QLatin1Char('.'));
    const int equals = assignment.indexOf(QLatin1Char('='));
    // A missing dot (-1) and an empty module name (0) fail the first test. The second catches a
    // missing equals sign and a dot that stands only in the text: "Patient=1.5" has its dot at 9,
    // behind the equals sign at 7.
    if (dot <= 0 || equals <= dot)
        return false;
    const QString module = assignment.left(dot);
    const QString member = assignment.mid(dot + 1, equals - dot - 1);
    const QString text = assignment.mid(equals + 1);
    if (module == QLatin1String("Patient"))
        return setText(&series->Patient, member, text);
    if (module == QLatin1String("GeneralStudy"))
        return setText(&series->GeneralStudy, member, text);
    if (module == QLatin1String("GeneralSeries"))
        return setText(&series->GeneralSeries, member, text);
    if (module == QLatin1String("GeneralEquipment"))
        return setText(&series->GeneralEquipment, member, text);
    return false;
}

// Works in a fixed order: all arguments, then the read, then the text changes, then the write,
// wherever the options stood among the paths. Exit code 2 means a bad option; failed reads and
// writes still end in 0 and show only in the JSON.
int seriesMode(QStringList args)
{
    std::vector<std::string> paths;
    QStringList assignments;
    QString out;
    int key = 0;
    bool haveKey = false;
    int syntax = -1;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--set") && !args.isEmpty()) {
            assignments << args.takeFirst();
        } else if (option == QLatin1String("--key") && !args.isEmpty()) {
            // haveKey records whether the text was a number, so key 0 remains usable and a key
            // that does not parse leads to no write.
            key = args.takeFirst().toInt(&haveKey);
        } else if (option == QLatin1String("--out") && !args.isEmpty()) {
            out = args.takeFirst();
        } else if (option == QLatin1String("--syntax") && !args.isEmpty()) {
            syntax = args.takeFirst().toInt();
        } else if (option.startsWith(QLatin1String("--"))) {
            // A known option at the end of the line without its value also lands here, because its
            // own branch asks for a remaining argument.
            std::fprintf(stderr, "unknown option %s\n", option.toLocal8Bit().constData());
            return 2;
        } else {
            paths.push_back(option.toLocal8Bit().toStdString());
        }
    }
    SMDDICOMSeriesModules series;
    Sint32 read = 0;
    Sint32 failed = 0;
    Sint32 skipped = 0;
    QJsonObject root;
    const int result = KpDICOMWrapper::readDICOMSeries(paths, &series, &read, &failed, &skipped, nullptr, nullptr);
    root.insert(QStringLiteral("result"), result);
    root.insert(QStringLiteral("read"), read);
    root.insert(QStringLiteral("failed"), failed);
    root.insert(QStringLiteral("skipped"), skipped);
    root.insert(QStringLiteral("imageKind"), series.ImageKind);
    QJsonArray keys;
    // The numbers listed here are the ones --key refers to.
    for (const auto& entry : series.Instances)
        keys.append(entry.first);
    root.insert(QStringLiteral("instanceKeys"), keys);
    QJsonArray set;
    // Gives one true or false per --set, in command-line order. This has to come before the write
    // below, which takes its texts from the changed records.
    for (const QString& assignment : assignments)
        set.append(setSeriesText(&series, assignment));
    root.insert(QStringLiteral("set"), set);
    // Without a clean read, a parsed key and a path, writeResult is left out altogether, so an
    // absent entry means no attempt and a non-zero one means a failed attempt.
    if (result == 0 && haveKey && !out.isEmpty())
        root.insert(QStringLiteral("writeResult"),
                    KpDICOMWrapper::writeDICOMFile(&series, key, out.toLocal8Bit().constData(), syntax));
    // The byte array from toJson is a temporary that lives until the end of this statement, long
    // enough for fputs to use its pointer.
    std::fputs(QJsonDocument(root).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}

} // namespace

namespace {

// One status runs through both steps: if the load fails, decoding is skipped and the load's own
// text is reported; otherwise the text is that of the conversion.
int toolkitDecodeMode(const QByteArray& path)
{
    DcmFileFormat toolkit;
    QJsonObject root;
    OFCondition status = toolkit.loadFile(path.constData());
    if (status.good()) {
        // The toolkit looks up decoders in a process-wide list, so both families must be
        // registered before the conversion below and are taken out again after it.
        DJDecoderRegistration::registerCodecs();
        DJLSDecoderRegistration::registerCodecs();
        // Asking for an uncompressed syntax is what makes the toolkit decode compressed pixel
        // data; loading alone leaves it compressed.
        status = toolkit.getDataset()->chooseRepresentation(EXS_LittleEndianExplicit, nullptr);
        DJLSDecoderRegistration::cleanup();
        DJDecoderRegistration::cleanup();
    }
    root.insert(QStringLiteral("decoded"), status.good());
    root.insert(QStringLiteral("status"), QString::fromLatin1(status.text()));
    root.insert(QStringLiteral("peakKiB"), peakKiB());
    std::fputs(QJsonDocument(root).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}

// All files go into the same series object, and the records are turned into JSON only after the
// last read. The output thus shows the combined state, with "result" holding the first file's code
// and "furtherResults" the others in command-line order.
int recordsMode(const QByteArray& path, const QStringList& others)
{
    NSDICOMWRAPPER::SMDDICOMSeriesModules series;
    int result = NSDICOMWRAPPER::readDICOMFile(path.constData(), &series);
    QJsonArray further;
    for (const QString& other : others)
        further.append(NSDICOMWRAPPER::readDICOMFile(other.toLocal8Bit().constData(), &series));
    QJsonObject root = recordjson::seriesToJson(result, series);
    root.insert(QStringLiteral("furtherResults"), further);
    std::fputs(QJsonDocument(root).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}

// What the options of one file's probe ask for.
struct SProbeOptions
{
    std::vector<STagDescriptor> tags;
    bool image = false;
    // These four starting values do not reach getImage: --image replaces them all together, and
    // imageResult runs only when it was given.
    int bits = 24;
    unsigned long frame = 0;
    double center = 0.0;
    double width = 0.0;
    // Takes effect only together with --image, since the samples come from that call.
    QString samplesPath;
    bool picture = false;
    bool pixelData = false;
    bool multiFrame = false;
    Uint32 firstFrame = 0;
    Uint32 frameCount = 0;
    // An empty path means that no save was asked for; there is no separate flag as for the other
    // requests.
    QString savePath;
    int saveSyntax = -1;
};

// Consumes the list from the front, each branch first checking that enough arguments remain.
// Repeated --tag options add up, while for the other options the last one wins.
bool parseOptions(QStringList args, SProbeOptions* options)
{
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--tag") && !args.isEmpty()) {
            STagDescriptor tag{0, 0, -1};
            if (!parseTag(args.takeFirst(), &tag))
                return false;
            options->tags.push_back(tag);
        } else if (option == QLatin1String("--image") && args.size() >= 4) {
            // Needs four more arguments; with fewer, the option drops to the last branch and is
            // reported as unknown.
            options->image = true;
            options->bits = args.takeFirst().toInt();
            options->frame = args.takeFirst().toULong();
            options->center = args.takeFirst().toDouble();
            options->width = args.takeFirst().toDouble();
        } else if (option == QLatin1String("--samples") && !args.isEmpty()) {
            options->samplesPath = args.takeFirst();
        } else if (option == QLatin1String("--picture")) {
            options->picture = true;
        } else if (option == QLatin1String("--pixel-data")) {
            options->pixelData = true;
        } else if (option == QLatin1String("--save") && args.size() >= 2) {
            options->savePath = args.takeFirst();
            options->saveSyntax = args.takeFirst().toInt();
        } else if (option == QLatin1String("--multi-frame") && args.size() >= 2) {
            options->multiFrame = true;
            options->firstFrame = args.takeFirst().toUInt();
            options->frameCount = args.takeFirst().toUInt();
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.toLocal8Bit().constData());
            return false;
        }
    }
    return true;
}

// Calls getImage twice. The first call has no buffer and only yields the sample count and image
// facts; the second fills a buffer of that size. If the first fails, its code is the one reported
// and no samples are hashed.
QJsonObject imageResult(KpDICOMFile& file, const SProbeOptions& options)
{
    SImageInfo info;
    unsigned int count = 0;
    int code = file.getImage(nullptr, &count, &info, nullptr, options.bits, options.frame, options.center, options.width);
    QJsonObject result;
    std::vector<Uint8> samples;
    void* bitmap = nullptr;
    if (code == 0) {
        // The count is in samples, not bytes: representations 0 and 1 take one byte each, higher
        // ones two. With 262144 samples and representation 2 the buffer gets 524288 bytes.
        const size_t bytes = info.nRepresentation <= 1 ? 1 : 2;
        samples.resize(static_cast<size_t>(count) * bytes);
        // The bits, frame and window must equal those of the sizing call, because the buffer was
        // measured for exactly that image.
        code = file.getImage(samples.data(), &count, &info, &bitmap, options.bits, options.frame, options.center,
                             options.width);
    }
    result.insert(QStringLiteral("code"), code);
    result.insert(QStringLiteral("count"), static_cast<qint64>(count));
    result.insert(QStringLiteral("photometric"), info.nPhotometric);
    result.insert(QStringLiteral("representation"), info.nRepresentation);
    result.insert(QStringLiteral("frames"), static_cast<qint64>(info.nFrames));
    result.insert(QStringLiteral("rows"), static_cast<qint64>(info.nRows));
    result.insert(QStringLiteral("columns"), static_cast<qint64>(info.nColumns));
    result.insert(QStringLiteral("minValue"), info.dMinValue);
    result.insert(QStringLiteral("maxValue"), info.dMaxValue);
    result.insert(QStringLiteral("rowSpacing"), info.dRowSpacing);
    result.insert(QStringLiteral("columnSpacing"), info.dColumnSpacing);
    QJsonArray windows;
    for (const auto& window : info.vecWindows)
        windows.append(QJsonArray{window.first, window.second});
    result.insert(QStringLiteral("windows"), windows);
    // Only whether a bitmap came back is reported; its contents are not covered by the hash below.
    result.insert(QStringLiteral("bitmap"), bitmap != nullptr);
    if (code == 0) {
        // The hash lets two runs be compared without storing the samples. fromRawData does not
        // copy, so the vector has to stay unchanged until the hash is done.
        result.insert(QStringLiteral("samplesSha1"),
                      QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromRawData(
                                              reinterpret_cast<const char*>(samples.data()),
                                              static_cast<int>(samples.size())),
                                          QCryptographicHash::Sha1).toHex()));
        if (!options.samplesPath.isEmpty()) {
            const QByteArray bytes(reinterpret_cast<const char*>(samples.data()), static_cast<int>(samples.size()));
            // The entry appears only on failure; with a path given and code 0, its absence means
            // the file was written.
            if (!kalvora::CDurableFile::writeWhole(options.samplesPath, bytes))
                result.insert(QStringLiteral("samplesWritten"), false);
        }
    }
    // The bitmap belongs to this function after the call. delete[] on null does nothing, so the
    // paths without a bitmap need no test.
    delete[] static_cast<Uint8*>(bitmap);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes first so that it is in force before any mode writes a file.
    kalvora::keepFilesToUser();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kpdicomprobe FILE [--tag GGGG,EEEE[,VR]]... [--image BITS FRAME CENTER WIDTH] [--samples OUT]\n");
        return 2;
    }
    // --series counts only as the very first argument, and the two modes below only directly after
    // FILE. Anywhere else parseOptions rejects them as unknown.
    if (args.first() == QLatin1String("--series"))
        return seriesMode(args.mid(1));
    const QByteArray path = args.takeFirst().toLocal8Bit();
    if (!args.isEmpty() && args.first() == QLatin1String("--toolkit-decode"))
        return toolkitDecodeMode(path);
    if (!args.isEmpty() && args.first() == QLatin1String("--records"))
        return recordsMode(path, args.mid(1));
    SProbeOptions options;
    if (!parseOptions(args, &options))
        return 2;

    KpDICOMFile file;
    QJsonObject root;
    // A failed load does not end the run: the code is recorded and the requests below still add
    // their own codes.
    const int loadCode = file.loadFile(path.constData());
    root.insert(QStringLiteral("load"), loadCode);
    if (loadCode == 0 && file.fileFormat()) {
        // The original syntax is the one the data set was read in, so it describes the file on
        // disk.
        root.insert(QStringLiteral("transferSyntax"),
                    fromToolkitTransferSyntax(file.fileFormat()->getDataset()->getOriginalXfer()));
    }
    QJsonArray attributes;
    // Named tags are described even after a failed load, which shows the codes for that case. The
    // full listing needs a loaded file to walk through.
    if (!options.tags.empty()) {
        for (const STagDescriptor& tag : options.tags)
            attributes.append(describe(file, tag));
    } else if (loadCode == 0 && file.fileFormat()) {
        listItem(file, file.fileFormat()->getMetaInfo(), &attributes);
        listItem(file, file.fileFormat()->getDataset(), &attributes);
    }
    root.insert(QStringLiteral("attributes"), attributes);
    if (options.image)
        root.insert(QStringLiteral("image"), imageResult(file, options));
    if (options.picture) {
        // Reads the file anew from its path and does not use the object loaded above. When that
        // gives null, an empty image stands in and width and height come out as 0.
        const QSharedPointer<kalvora::CDicomImage> read = kalvora::CDicomImage::create(QString::fromLocal8Bit(path));
        const QImage shown = read ? read->toImage(0, 0) : QImage();
        root.insert(QStringLiteral("picture"), QJsonObject{{QStringLiteral("read"), !read.isNull()},
                                                           {QStringLiteral("width"), shown.width()},
                                                           {QStringLiteral("height"), shown.height()}});
    }
    if (options.pixelData) {
        const void* values = nullptr;
        Uint32 count = 0;
        Sint32 vr = -1;
        // Only the code is kept; the pointer, count and VR just satisfy the call.
        root.insert(QStringLiteral("pixelData"), file.getPixelData(&values, &count, &vr));
    }
    if (!options.savePath.isEmpty())
        root.insert(QStringLiteral("save"),
                    file.saveFile(QFile::encodeName(options.savePath).constData(), options.saveSyntax));
    if (options.multiFrame) {
        // The multi-frame entry opens the path itself and fills its own series, independent of the
        // load above.
        SMDDICOMSeriesModules series;
        root.insert(QStringLiteral("multiFrame"), KpDICOMWrapper::readMultiFrameImage(path.constData(), &series,
                                                                                       options.firstFrame,
                                                                                       options.frameCount));
    }
    // Taken last because the peak only ever grows: here it covers every request of the run.
    root.insert(QStringLiteral("peakKiB"), peakKiB());
    std::fputs(QJsonDocument(root).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}
