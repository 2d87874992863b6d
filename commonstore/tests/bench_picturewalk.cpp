// The picture walker beside the decode, over a folder of photos and
// cephalograms as a clinic keeps them (camera JPEGs baseline and progressive,
// 16-bit grey PNG cephalograms, an 8-bit PNG, a BMP, a TIFF), and a thumbnail
// package of six photos behind a quarter of a million comment segments each
// as it loads: unpacked, then each thumbnail read as its pane asks for it.
// That case reports the process's processor time and the UI thread's longest
// stall (a 5 ms timer's largest gap) as counters "cpu_ms" and "stall_ms".
// The decode through the helper (the user's path) reports the walker's share
// beside it; an uncompressed cephalogram's DICOM decode (beside DCMTK's own
// on the same file) and a small
// picture's (the helper's own cost) are measured through the helper, back to
// back and one at a time as the user opens them (DCMTK's too), and in the program.
#include "boundedpicture.h"
#include "cdicomimage.h"
#include "hostilepictures.h"
#include "imagefile/imagefileloading.h"
#include "picturewalk.h"
#include "thumbnail/cthumbnailmanager.h"

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <ctime>
#include <memory>

namespace {

struct SPicture
{
    const char* name = nullptr;
    const char* format = nullptr;
    QSize size;
    QImage::Format pixels = QImage::Format_RGB32;
    bool progressive = false;
};

const SPicture kPictures[] = {
    {"camera.jpg", "jpeg", QSize(6000, 4000), QImage::Format_RGB32, false},
    {"phone-progressive.jpg", "jpeg", QSize(4032, 3024), QImage::Format_RGB32, true},
    {"ceph16.png", "png", QSize(2500, 2000), QImage::Format_Grayscale16, false},
    {"intraoral.png", "png", QSize(2048, 1536), QImage::Format_RGB32, false},
    {"panorama.bmp", "bmp", QSize(2880, 1504), QImage::Format_RGB888, false},
    {"scan.tif", "tiff", QSize(2000, 2000), QImage::Format_RGB32, false},
};

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A picture with detail in it, so its coding costs what a photo's does.
QImage pattern(const SPicture& picture)
{
    QImage image(picture.size, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 28);
            line[x] = qRgb((x / 7 + n) & 0xFF, (y / 5 + n) & 0xFF, ((x + y) / 11) & 0xFF);
        }
    }
    return image.convertToFormat(picture.pixels);
}

QString picturePath(const SPicture& picture) { return folder().filePath(QLatin1String(picture.name)); }

bool makePictures()
{
    for (const SPicture& picture : kPictures) {
        if (QFile::exists(picturePath(picture)))
            continue;
        QImageWriter writer(picturePath(picture), picture.format);
        writer.setProgressiveScanWrite(picture.progressive);
        writer.setQuality(90);
        if (!writer.write(pattern(picture)))
            return false;
    }
    return true;
}

void BM_WalkPicture(benchmark::State& state)
{
    const SPicture& picture = kPictures[state.range(0)];
    if (!makePictures()) {
        state.SkipWithError("the pictures cannot be made");
        return;
    }
    QFile file(picturePath(picture));
    file.open(QIODevice::ReadOnly);
    for (auto _ : state) {
        const kalvora::SPictureWalk walk = kalvora::walkPicture(&file);
        if (!walk.refusal.isEmpty() || walk.size != picture.size)
            state.SkipWithError(qPrintable(walk.refusal));
    }
    state.SetLabel(picture.name);
    state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_DecodePicture(benchmark::State& state)
{
    const SPicture& picture = kPictures[state.range(0)];
    if (!makePictures()) {
        state.SkipWithError("the pictures cannot be made");
        return;
    }
    for (auto _ : state) {
        QImageReader reader(picturePath(picture));
        QString failure;
        const QImage image = kalvora::readWholePicture(reader, &failure);
        if (image.isNull())
            state.SkipWithError(qPrintable(failure));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(picture.name);
}

// Qt's own reader on the same files, without the walker.
void BM_DecodePictureUnwalked(benchmark::State& state)
{
    const SPicture& picture = kPictures[state.range(0)];
    if (!makePictures()) {
        state.SkipWithError("the pictures cannot be made");
        return;
    }
    for (auto _ : state) {
        QImageReader reader(picturePath(picture));
        QImage image;
        if (!reader.read(&image))
            state.SkipWithError(qPrintable(reader.errorString()));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(picture.name);
}

// The decode as the user meets it: walked in the program, decoded in the
// helper behind the wall, the pixels taken from its shared memory. The
// walker's share of the whole is counted as "walk_share", the helper's cost
// beside a decode in the program (BM_DecodePicture) follows from the two.
void BM_DecodePictureThroughHelper(benchmark::State& state)
{
    const SPicture& picture = kPictures[state.range(0)];
    if (!makePictures()) {
        state.SkipWithError("the pictures cannot be made");
        return;
    }
    double walkMs = 0;
    double wholeMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QFile file(picturePath(picture));
        file.open(QIODevice::ReadOnly);
        const kalvora::SPictureWalk walk = kalvora::walkPicture(&file);
        file.close();
        walkMs += double(timer.nsecsElapsed()) / 1e6;
        const QImage image = kalvora::readPictureFile(picturePath(picture));
        wholeMs += double(timer.nsecsElapsed()) / 1e6;
        if (image.isNull() || !walk.refusal.isEmpty())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["walk_share"] = wholeMs > 0 ? walkMs / (wholeMs - walkMs) : 0;
    state.SetLabel(picture.name);
}

// An uncompressed 8-bit cephalogram of 2500 x 2000 (DCMTK's img2dcm of a BMP).
QString cephalogramDicom()
{
    const QString dcm = folder().filePath(QStringLiteral("ceph.dcm"));
    if (QFile::exists(dcm))
        return dcm;
    const QString bmp = folder().filePath(QStringLiteral("ceph.bmp"));
    if (!pattern({"ceph.bmp", "bmp", QSize(2500, 2000), QImage::Format_Grayscale8, false}).save(bmp, "BMP"))
        return QString();
    QProcess tool;
    tool.start(QStringLiteral("img2dcm"), {QStringLiteral("-q"), QStringLiteral("-i"), QStringLiteral("BMP"), bmp, dcm});
    return tool.waitForFinished(60000) && tool.exitCode() == 0 ? dcm : QString();
}

void BM_DecodeDicomInProgram(benchmark::State& state)
{
    const QString path = cephalogramDicom();
    if (path.isEmpty()) {
        state.SkipWithError("the DICOM file cannot be made");
        return;
    }
    for (auto _ : state) {
        const QSharedPointer<kalvora::CDicomImage> dicom = kalvora::CDicomImage::load(path);
        const QImage image = dicom ? dicom->toImage(0, 0) : QImage();
        if (image.isNull())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The helpers wait set up in a pool that refills itself: decodes one right
// after another (arg 0) find the helpers started after the first few still
// setting up; the user's one picture at a time (arg 1, kUserPauseMs between
// decodes, not timed) finds one ready.
constexpr int kUserPauseMs = 100;
void pauseAsTheUser(benchmark::State& state)
{
    if (state.range(0) != 1)
        return;
    state.PauseTiming();
    QThread::msleep(kUserPauseMs);
    state.ResumeTiming();
}
const char* pace(benchmark::State& state) { return state.range(0) == 1 ? "one at a time" : "back to back"; }

// DCMTK on its own on the same file, in this process, making what the
// picture through the helper shows (the reference of that decode), back to
// back and one at a time as the helper's rows: open, window as the program
// takes it (the file's first window; over the value range for more than 8
// bits; none for the 8-bit cephalogram), 24-bit bitmap.
void* dcmtkBitmap(const QByteArray& path)
{
    DicomImage image(path.constData(), CIF_UseAbsolutePixelRange);
    if (image.getStatus() != EIS_Normal)
        return nullptr;
    if (image.getWindowCount() > 0) {
        image.setWindow(0);
    } else if (image.getDepth() > 8) {
        double minimum = 0;
        double maximum = 0;
        image.getMinMaxValues(minimum, maximum);
        image.setWindow((minimum + maximum + 1) * 0.5 + 0.5, maximum - minimum + 1);
    }
    void* data = nullptr;
    return image.createWindowsDIB(data, 0, 0, 24, 0, 1) != 0 ? data : nullptr;
}

void BM_DecodeDicomDcmtk(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(cephalogramDicom());
    if (path.isEmpty()) {
        state.SkipWithError("the DICOM file cannot be made");
        return;
    }
    // Like with like: its bitmap is the picture the helper answers, byte for byte.
    {
        std::unique_ptr<Uint8[]> bitmap(static_cast<Uint8*>(dcmtkBitmap(path)));
        const QImage picture = kalvora::loadImageFile(QFile::decodeName(path));
        if (!bitmap || picture.format() != QImage::Format_RGB888
            || std::memcmp(bitmap.get(), picture.constBits(), size_t(picture.sizeInBytes())) != 0) {
            state.SkipWithError("DCMTK's bitmap is not the picture through the helper");
            return;
        }
    }
    state.SetLabel(pace(state));
    for (auto _ : state) {
        pauseAsTheUser(state);
        void* data = dcmtkBitmap(path);
        if (!data)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(data);
        delete[] static_cast<Uint8*>(data);
    }
}

void BM_DecodeDicomThroughHelper(benchmark::State& state)
{
    const QString path = cephalogramDicom();
    if (path.isEmpty()) {
        state.SkipWithError("the DICOM file cannot be made");
        return;
    }
    state.SetLabel(pace(state));
    for (auto _ : state) {
        pauseAsTheUser(state);
        const QImage image = kalvora::loadImageFile(path);
        if (image.isNull())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A 64 x 48 PNG: what the helper's start costs beside a decode in the program.
void BM_SmallPicture(benchmark::State& state)
{
    const QString path = folder().filePath(QStringLiteral("small.png"));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(ktest::smallPng()) <= 0) {
            state.SkipWithError("the picture cannot be made");
            return;
        }
    }
    const bool helper = state.range(0) >= 1;
    for (auto _ : state) {
        // Arg 2: through the helper, one picture at a time.
        if (state.range(0) == 2) {
            state.PauseTiming();
            QThread::msleep(kUserPauseMs);
            state.ResumeTiming();
        }
        QString failure;
        const QImage image = helper ? kalvora::decodePictureFileBehindWall(path, 0, &failure)
                                    : kalvora::decodePictureFileHere(path, 0, true, &failure);
        if (image.isNull())
            state.SkipWithError(qPrintable(failure));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(!helper ? "in the program" : state.range(0) == 2 ? "through the helper, one at a time"
                                                                     : "through the helper, back to back");
}

double processorMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

bool makePackage(const QString& path, QStringList* names)
{
    QJsonArray list;
    for (int i = 1; i <= 6; ++i) {
        const QString name = QStringLiteral("Ft_0%1_rs20240201_2.jpg").arg(i);
        *names << name;
        const QByteArray bytes = ktest::jpegBehindComments(ktest::smallJpeg(i % 2 == 0), 250000);
        list.append(QJsonArray {name, QString::fromLatin1(bytes.toBase64())});
    }
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import base64, json, sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                 "    for name, data in json.loads(sys.stdin.read()):\n"
                                 "        z.writestr(name, base64.b64decode(data))\n"),
                  path});
    python.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    return python.waitForFinished(60000) && python.exitCode() == 0;
}

void BM_CommentFloodPackage(benchmark::State& state)
{
    const QString package = folder().filePath(QStringLiteral("recordsetthumbnails_C1.zip"));
    QStringList names;
    if (!makePackage(package, &names)) {
        state.SkipWithError("the package cannot be made");
        return;
    }
    const QString target = folder().filePath(QStringLiteral("images"));
    double stall = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        const QString copy = target + QStringLiteral("/package.zip");
        QFile::copy(package, copy);
        state.ResumeTiming();
        // The UI thread's timer: its largest gap is the longest stall.
        QElapsedTimer tick;
        tick.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            const qint64 now = tick.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        timer.start();
        const double before = processorMs();
        QEventLoop loop;
        QTimer::singleShot(0, [&]() {
            kalvora::CThumbnailManager::extractZipFile(copy, target, kalvora::CThumbnailManager::kImageThumbnailZipBound,
                                                        names);
            for (const QString& name : qAsConst(names)) {
                if (!kalvora::readPictureFile(target + QLatin1Char('/') + name).isNull())
                    state.SkipWithError("a flood was shown");
            }
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
        });
        loop.exec();
        cpu = processorMs() - before;
        longest = std::max(longest, tick.elapsed() - last);
        stall = std::max(stall, double(longest));
    }
    state.counters["cpu_ms"] = cpu;
    state.counters["stall_ms"] = stall;
}

} // namespace

BENCHMARK(BM_WalkPicture)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePicture)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePictureUnwalked)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePictureThroughHelper)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeDicomInProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDicomDcmtk)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeDicomThroughHelper)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallPicture)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommentFloodPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
