// The decode helper: kalvora-decode PATH MAXSIDE ADDRESSBYTES CPUSECONDS LIBRARYPATHS ORIENTED KIND
// decodes one file into the shared memory on descriptor 3, under the limits
// it is given, set before a byte of the file is read. KIND is "picture" (a
// picture file the program's walker passed) or "dicom CENTER WIDTH" (a
// DICOM file's first frame, at that window; 0 0 for its own).
#include "boundedpicture.h"
#include "cdicomimage.h"
#include "kpdicomfile.h"
#include "nsdicomwrapper.h"
#include "decodewallformat.h"
#include "logsink.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QSharedPointer>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void limit(int resource, rlim_t value)
{
    const rlimit bound {value, value};
    setrlimit(resource, &bound);
}

// A decoder planted by the tests of the wall (KALVORA_DECODER_PLANT): one
// that allocates without bound, one that loops, one that waits; "KIND:NAME"
// plants it only for a file whose path ends with NAME.
void runPlant(const QString& path)
{
    QByteArray plant = qgetenv("KALVORA_DECODER_PLANT");
    const int colon = plant.indexOf(':');
    if (colon >= 0) {
        if (!path.endsWith(QString::fromUtf8(plant.mid(colon + 1))))
            return;
        plant = plant.left(colon);
    }
    if (plant == "allocate") {
        for (;;) {
            void* block = std::malloc(size_t(64) << 20);
            if (!block)
                std::exit(kalvora::kWallExitLimit);
            std::memset(block, 1, size_t(64) << 20);
        }
    }
    if (plant == "loop") {
        for (volatile quint64 i = 0;; i = i + 1) {
        }
    }
    if (plant == "wait") {
        for (;;)
            pause();
    }
}

// The first frame of a DICOM file, decoded by the toolkit.
QImage decodeDicom(const QString& path, const QByteArray& kind, QString* failure)
{
    const QList<QByteArray> words = kind.split(' ');
    const int center = words.size() == 3 ? words.at(1).toInt() : 0;
    const int width = words.size() == 3 ? words.at(2).toInt() : 0;
    const QSharedPointer<kalvora::CDicomImage> dicom = kalvora::CDicomImage::load(path);
    const QImage image = dicom ? dicom->toImage(center, width) : QImage();
    if (image.isNull())
        *failure = QStringLiteral("its DICOM picture does not decode");
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8)
        return 64;
    limit(RLIMIT_AS, rlim_t(std::strtoull(argv[3], nullptr, 10)));
    limit(RLIMIT_CPU, rlim_t(std::strtoull(argv[4], nullptr, 10)));
    limit(RLIMIT_CORE, 0);
    std::set_new_handler([] { std::_Exit(kalvora::kWallExitLimit); });
    struct stat shared {};
    if (fstat(kalvora::kWallDescriptor, &shared) != 0 || quint64(shared.st_size) < kalvora::kWallHeaderBytes)
        return 65;
    void* mapping = mmap(nullptr, size_t(shared.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, kalvora::kWallDescriptor, 0);
    if (mapping == MAP_FAILED)
        return 65;
    auto* header = new (mapping) kalvora::SWallHeader;
    header->magic = kalvora::kWallMagic;
    QCoreApplication application(argc, argv);
    // The helper writes no log file: its warnings go to its standard error,
    // which the program logs as its own.
    Logsink::GetInstance().LoadConfig(":/kalvora-decode/helperlog.ini");
    QCoreApplication::setLibraryPaths(QFile::decodeName(argv[5]).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    runPlant(QFile::decodeName(argv[1]));

    QString failure;
    const QByteArray kind(argv[7]);
    if (kind == "dicom-info") {
        // The first frame decoded for its size and spacing; no picture goes back.
        KpDICOMFile file;
        NSDICOMWRAPPER::SImageInfo info;
        unsigned int count = 0;
        if (file.loadFile(argv[1]) != 0 || file.getImage(nullptr, &count, &info, nullptr, 24, 0, 0.0, 0.0) != 0) {
            const char text[] = "its DICOM image information cannot be read";
            std::memcpy(header->failure, text, sizeof(text));
            return kalvora::kWallExitFailure;
        }
        header->width = int(info.nColumns);
        header->height = int(info.nRows);
        header->rowSpacing = info.dRowSpacing;
        header->columnSpacing = info.dColumnSpacing;
        return kalvora::kWallExitPicture;
    }
    QImage image = kind.startsWith("dicom")
                       ? decodeDicom(QFile::decodeName(argv[1]), kind, &failure)
                       : kalvora::decodePictureFileHere(QFile::decodeName(argv[1]), std::atoi(argv[2]),
                                                        std::strcmp(argv[6], "1") == 0, &failure);
    // A palette does not travel: such a picture goes as the colours it shows.
    if (!image.isNull() && image.colorCount() > 0)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const quint64 bytes = image.isNull() ? 0 : quint64(image.bytesPerLine()) * quint64(image.height());
    if (!image.isNull() && kalvora::kWallHeaderBytes + bytes > quint64(shared.st_size)) {
        image = QImage();
        failure = QStringLiteral("it decodes to more pixels than its header says");
    }
    if (image.isNull()) {
        const QByteArray text = failure.toUtf8().left(int(sizeof(header->failure)) - 1);
        std::memcpy(header->failure, text.constData(), size_t(text.size()));
        return kalvora::kWallExitFailure;
    }
    std::memcpy(static_cast<uchar*>(mapping) + kalvora::kWallHeaderBytes, image.constBits(), size_t(bytes));
    header->width = image.width();
    header->height = image.height();
    header->format = int(image.format());
    header->bytesPerLine = image.bytesPerLine();
    header->dotsX = image.dotsPerMeterX();
    header->dotsY = image.dotsPerMeterY();
    return kalvora::kWallExitPicture;
}
