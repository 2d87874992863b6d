#pragma once
// The image edit dialog for an image the import just placed: calibration of
// an X-ray without it, registration of a photo to the cephalogram of its
// side (and of that cephalogram's photo after it). Each accepted edit goes
// to `record`; the import's Save stores it.

#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"
#include "simageeditresult.h"

#include <functional>

class CImportImages;
class QWidget;

class CImportImageEdits
{
public:
    using Record = std::function<void(const kalvora::CRecordsetImage&, const SImageEditResult&)>;
    // `key` is the recordset the dialog shows, read at each edit.
    CImportImageEdits(QWidget* parent, const char* owner, CImportImages* images, kalvora::SRecordsetKey* key,
                      Record record);

    // What a placed image needs asked: its calibration, its registration.
    void checkPlaced(const kalvora::CRecordsetImage& image);
    void edit(kalvora::CRecordsetImage image, bool registration);

private:
    void checkCalibration(const kalvora::CRecordsetImage& image);
    void checkRegistration(const kalvora::CRecordsetImage& image);

    QWidget* m_parent;
    const char* m_owner;
    CImportImages* m_images;
    kalvora::SRecordsetKey* m_key;
    Record m_record;
};
