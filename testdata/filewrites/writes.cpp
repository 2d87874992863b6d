// Planted cases of cmake/filewrites.py: the lines marked "writes" open a file
// for writing outside the one writer; the others only read or look alike.
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>

struct SHolder
{
    QFile m_file;
};

void planted(const QString& path, const char* mode, SHolder* holder)
{
    QSaveFile saved(path); // writes
    QFile file(path);
    file.open(QIODevice::WriteOnly); // writes
    file.open(QIODevice::ReadOnly);
    QFile* pointer = new QFile(path);
    pointer->open(QIODevice::ReadWrite // writes
                  | QIODevice::Text);
    auto owned = std::make_unique<QFile>(path);
    owned->open(QFile::Append); // writes
    holder->m_file.open(QIODevice::WriteOnly | QIODevice::Truncate); // writes
    QFile(path).open(QIODevice::WriteOnly); // writes
    QFile(path).open(QIODevice::ReadOnly);
    std::ofstream out("x.txt"); // writes
    std::ifstream in("x.txt");
    std::fstream both("x.txt"); // writes
    std::FILE* a = std::fopen("x.txt", "wb"); // writes
    std::FILE* b = fopen("x.txt", "a+"); // writes
    std::FILE* c = std::fopen("x.txt", "rb");
    std::FILE* d = std::fopen("x.txt", mode); // writes
    const int e = ::open("x.txt", O_RDONLY | O_CLOEXEC);
    const int f = ::open("x.txt", O_WRONLY | O_CREAT, 0600); // writes
    char name[] = "x.XXXXXX";
    const int g = ::mkstemp(name); // writes
    // QSaveFile in a comment; file.open(QIODevice::WriteOnly) in a comment.
    /* std::ofstream out; */
    const char* text = "QSaveFile is named in a string";
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QIODevice* device = &buffer;
    device->open(QIODevice::ReadWrite);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.save(path, "PNG"); // writes
    picture.save(&buffer, "PNG");
    picture.save(device, "PNG");
    const QPixmap pixmap;
    pixmap.save(path); // writes
    QImage(path).save(path + ".jpg"); // writes
    QPainter painter;
    painter.save();
    kalvora::CDurableFile::savePicture(picture, path, "PNG");
    kalvora::CDurableFile durable(path);
    durable.open(QIODevice::WriteOnly);
}

// Files copied or put in place by name, around the writer.
void placed(const QString& path, const QString& other, QDir* folder)
{
    QFile::copy(path, other); // writes
    QFile::rename(path, other); // writes
    QFile file(path);
    file.copy(other); // writes
    file.rename(other); // writes
    QTemporaryFile* temporary = new QTemporaryFile;
    temporary->rename(other); // writes
    QDir dir(path);
    dir.rename(QStringLiteral("a"), QStringLiteral("b")); // writes
    QDir().rename(path, other); // writes
    QFile(path).copy(other); // writes
    std::rename("a.part", "a"); // writes
    ::rename("a.part", "a"); // writes
    const int at = ::renameat(AT_FDCWD, "a.part", AT_FDCWD, "a"); // writes
    // Alike, but no file moves: an image's copy, a list's or a layout's rename.
    const QImage cut = QImage(path).copy(0, 0, 2, 2);
    QImage picture;
    picture.copy(0, 0, 2, 2);
    SLayout layout;
    layout.rename(other);
    CImportImages images;
    images.rename(path, other);
    kalvora::CDurableGroup group;
    group.copy(path, other);
    kalvora::CDurableFile::copy(path, other);
    kalvora::CDurableFile::move(path, other);
    // QFile::copy(path, other) in a comment.
    const char* named = "QFile::rename(a, b) in a string";
}

bool CLayoutItem::rename(const QString& name);
void rename(const QString& from, const QString& to);

// Libraries that write by name only: inside the writer's calls, to its temporary name.
void byName(const QString& path, DcmFileFormat* dicom, QPrinter* printer, zipFile* zip)
{
    *zip = zipOpen("x.zip", APPEND_STATUS_CREATE); // writes
    kalvora::CZipHelper::createZip("x.zip", zip, 1); // writes
    printer->setOutputFileName(path); // writes
    dicom->saveFile(OFFilename("x.dcm"), EXS_LittleEndianExplicit); // writes
    QPdfWriter pdf(path); // writes
    QSettings settings(path, QSettings::IniFormat);
    settings.value(QStringLiteral("a"));
    settings.setValue(QStringLiteral("a"), 1); // writes
    settings.sync(); // writes
    QStringList list;
    list.clear();
    kalvora::CDurableFile::writeByName(path, [&](const QString& temporary) {
        printer->setOutputFileName(temporary);
        return dicom->saveFile(OFFilename(temporary.toLocal8Bit().constData())).good()
               && (*zip = zipOpen(temporary.toLocal8Bit().constData(), APPEND_STATUS_CREATE)) != nullptr;
    });
    kalvora::CDurableFile::changeSettings(path, [](QSettings& ini) { ini.setValue(QStringLiteral("a"), 2); });
}
