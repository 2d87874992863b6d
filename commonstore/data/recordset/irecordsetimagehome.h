#pragma once
// What a recordset image asks of the recordset data that holds the images:
// whether the server lists it, adding and removing it there, and the
// simulation entries of its recordset. The recordset data implements it and
// defines current(), the data hub's.

#include "commonstore_global.h"
#include "data/recordset/srecordsetkey.h"

#include <QString>
#include <QVector>

namespace kalvora {

class CRecordsetImage;
class CRecordsetVTOSTO;

class COMMONSTORE_EXPORT IRecordsetImageHome
{
public:
    // The data hub's recordset data, or null.
    static IRecordsetImageHome* current();

    virtual ~IRecordsetImageHome() = default;

    virtual bool readyRecordsetImages(SRecordsetKey key) const = 0;
    virtual CRecordsetImage getRecordsetImageByFileName(SRecordsetKey key, QString fileName) const = 0;
    virtual int addRecordsetImageToServer(SRecordsetKey key, CRecordsetImage image, bool keepTimes = false) = 0;
    virtual int removeImageFromRecordsetByFileNameOnServer(SRecordsetKey key, QString fileName) = 0;
    virtual int loadRecordsetVTOSTODataListFromServer(SRecordsetKey key) = 0;
    virtual QVector<CRecordsetVTOSTO> getRecordsetVTOSTODataList(SRecordsetKey key) const = 0;
    virtual int removeRecordsetVTOSTODataByNameFromServer(SRecordsetKey key, QString name) = 0;
};

} // namespace kalvora
