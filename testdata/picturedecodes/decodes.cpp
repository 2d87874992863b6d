// Planted cases of cmake/picturedecodes.py: the lines marked "decodes" decode
// pixels outside the decode wall; the others read the program's own pictures,
// go through the wall or only look alike.
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

class KpDICOMFile;
class CDicomImage;

QImage planted(const QString& path, const QString& fileName, const QByteArray& bytes, KpDICOMFile& file,
               QSharedPointer<CDicomImage> dicom, const QPixmap& thumbnail)
{
    QImage image(path); // decodes
    const QPixmap photo(fileName); // decodes
    QPixmap shown = QPixmap(getPhotoFilePath(fileName)); // decodes
    QIcon icon(QStringLiteral("/tmp/logo.png")); // decodes
    QImageReader reader(path); // decodes
    QImage loaded;
    loaded.load(path); // decodes
    QPixmap other;
    other.loadFromData(bytes); // decodes
    const QImage fromBytes = QImage::fromData(bytes); // decodes
    QImage // decodes
        spanning(
            path);
    DicomImage* toolkit = new DicomImage(name, 0, 0, 1); // decodes
    file.getImage(nullptr, &count, &info, nullptr, 24, 0, 0.0, 0.0); // decodes
    const QImage first = dicom->toImage(0, 0); // decodes
    const QImage inside = kalvora::readWholePicture(reader); // decodes

    // The program's own, through the wall, or no file at all.
    const QImage resource(QStringLiteral(":/images/img/img_default.png"));
    const QPixmap icon2(":/images/ic/ic_messageinfo.png");
    QPixmap own;
    own.load(QStringLiteral(":/images/ic/ic_messagewarning.png"));
    const QImage behind = kalvora::readPictureFile(path);
    const QImage bounded = kalvora::decodeBoundedPicture(bytes, QStringLiteral("a logo"), "Main");
    const QImage mine = kalvora::resourcePicture(QStringLiteral(":/images/img/img_patient.png"));
    const QImage blank(640, 480, QImage::Format_RGB32);
    const QIcon fromPixmap(thumbnail);
    const QPixmap copied(thumbnail);
    const QImage scaled = image.scaled(10, 10);
    // QImage commented(path); and "QPixmap(path)" in a string are no decode.
    const char* text = "QImage(path)";
    settings.load(path);
    return QImage();
}

QImage declaredOnly(const QString& path);
QPixmap declaredWithDefault(const QString& fileName = QString());
