#pragma once
// An ISO 9660 image with Joliet and Rock Ridge, built by libisofs from folders
// and files on disk: each listed folder under its own name at the root (with
// everything below it, hidden entries left out), each listed file at the root.
// The image is produced as a libburn data source while libburn reads it.

#include <QString>
#include <QStringList>

struct burn_source;
struct Iso_Image;

namespace discburner {

class CDiscImage
{
public:
    CDiscImage();
    ~CDiscImage();
    CDiscImage(const CDiscImage&) = delete;
    CDiscImage& operator=(const CDiscImage&) = delete;

    // Once per process around every use.
    static void initialize();
    static void finish();

    // False with `error` filled when a path cannot be added.
    bool build(const QString& volumeLabel, const QStringList& folders, const QStringList& files, QString* error);
    // The image as a data source; the caller frees it with burn_source_free().
    burn_source* createSource(QString* error);

private:
    Iso_Image* m_image = nullptr;
};

} // namespace discburner
