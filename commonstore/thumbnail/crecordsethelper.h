#pragma once
// Helpers the tabs use when they show a recordset image.

#include "commonstore_global.h"

#include <QImage>
#include <QObject>

namespace kalvora {

class CRecordsetImage;

class COMMONSTORE_EXPORT CRecordsetHelper : public QObject
{
    Q_OBJECT
public:
    // The image's picture, fetched and decoded when needed.
    static QImage getImage(CRecordsetImage& image);
};

} // namespace kalvora
