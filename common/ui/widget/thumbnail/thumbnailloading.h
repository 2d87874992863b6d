#pragma once
// A recordset image's thumbnail decoded away from the UI thread, and what a
// thumbnail list shows in its place meanwhile.

#include "data/recordset/crecordsetimage.h"

#include <QImage>

#include <functional>

class QObject;

namespace kalvora {

// "Loading..." on grey, in a thumbnail's place while its picture is decoded.
const QImage& thumbnailPlaceholder();
bool isThumbnailPlaceholder(const QImage& image);

// The image's thumbnail fetched now (a download waits as getThumbnailImage's
// does) and decoded on the pictures' worker; `done` gets the image holding
// it (a null thumbnail when it does not decode) on the UI thread, never once
// `context` was deleted. False, and `done` never called, when there is
// nothing to decode: the image then holds what getThumbnailImage gives.
bool fetchThumbnailInBackground(CRecordsetImage* image, QObject* context,
                                std::function<void(const CRecordsetImage&)> done);

} // namespace kalvora
