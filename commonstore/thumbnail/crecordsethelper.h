#pragma once
// Helpers the tabs use when they show a recordset image.

#include "commonstore_global.h"

#include <QImage>
#include <QObject>
#include <QString>

namespace kalvora {

class CRecordsetImage;

class COMMONSTORE_EXPORT CRecordsetHelper : public QObject
{
    Q_OBJECT
public:
    // The image's picture, fetched and decoded when needed.
    static QImage getImage(CRecordsetImage& image);
    // The placeholder card and type text of an analysed image of that kind
    // ("Analysis_Lateral", "Analysis_Frontal", "Analysis_Model", else "Analysis").
    static QImage getAnalysisThumbnail(const QString& imageTypeName, QString* typeText);
};

// The name the patient tab's thumbnails use for the same placeholder.
inline QImage analysisThumbnail(const QString& modality, QString* typeText)
{
    return CRecordsetHelper::getAnalysisThumbnail(modality, typeText);
}

} // namespace kalvora
