#pragma once
// Decoding a patient image file of the images folder and unpacking a 3D photo
// package beside itself. Local files only; the transfers are the callers'.

#include "commonstore_global.h"
#include "szipbound.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace kalvora {

// The files a 3D photo package unpacks to; each empty when the package has none.
struct S3DPhotoFile
{
    QString objFilePath; // model (".obj")
    QString mtlFilePath; // material (".mtl")
    QString texFilePath; // texture (".png", ".jpg", ".jpeg", ".bmp")
    int refused = 0;     // the CZipHelper result that refused the package, else 0
    QString textureRefusal; // why the texture is not handed to the 3D view (logged), else empty
};

// A picture file from outside (a camera, a phone, a scanner) as it was
// taken: the orientation its file records is applied. Null, and logged, when
// it does not decode whole. Every reader of such a file goes through here, so
// an import, its preview, its thumbnail and the viewers agree.
COMMONSTORE_EXPORT QImage readPictureFile(const QString& path);

// The same picture scaled to fit maxSide x maxSide (never enlarged): a JPEG
// is decoded at that size. Refused as readPictureFile refuses the picture.
COMMONSTORE_EXPORT QImage readPicturePreview(const QString& path, int maxSide);

// The first frame of a DICOM file of any name, decoded behind the wall with
// its own window and scaled to fit maxSide x maxSide; null when it does not decode.
COMMONSTORE_EXPORT QImage readDicomPreview(const QString& path, int maxSide);

// The size readPictureFile gives, from the file's header alone; invalid when
// the file cannot be read.
COMMONSTORE_EXPORT QSize readPictureFileSize(const QString& path);

// A ".dcm" file (any case) through the DICOM conversion with the windowing of
// the shared view settings; any other file through Qt's image reader. Null
// when the file does not decode.
COMMONSTORE_EXPORT QImage loadImageFile(const QString& path);

// What a 3D photo package may unpack: a model, its material and a texture.
// A face scan's model of a million vertices is some 150 MB of OBJ text and
// an 8192-pixel RGBA texture 256 MB unpacked, so 512 MiB an entry and 1 GiB
// in all hold the largest a scanner makes; a package has a few entries.
constexpr SZipBound k3DPhotoZipBound {quint64(1) << 30, quint64(512) << 20, 64};

// Unpacks every entry to "<package folder>/<package base name>.<entry suffix>"
// within k3DPhotoZipBound and returns the model, material and texture paths;
// empty paths when the package cannot be read or is refused (`refused`
// says why), and then nothing it wrote is left. An entry whose name leaves its folder ends the walk.
COMMONSTORE_EXPORT S3DPhotoFile unpack3DPhotoFile(const QString& path);

namespace imagefile {
// The same as loadImageFile; the library's own callers use this name so that a
// program defining another loadImageFile does not take their calls over.
COMMONSTORE_EXPORT QImage decodeImageFile(const QString& path);
// decodeImageFile's decode of the file, to run on any thread: the shared view
// settings it needs are read now, by the caller.
COMMONSTORE_EXPORT std::function<QImage()> imageFileDecoder(const QString& path);
} // namespace imagefile

} // namespace kalvora
