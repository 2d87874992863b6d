/*
 * Picks the picture and the type text for a recordset image: its own picture, or a bundled card
 * chosen by the kind of analysis. Both functions are static and keep no state between calls.
 */
#include "thumbnail/crecordsethelper.h"
#include "boundedpicture.h"

#include "analysis/imagetypes.h"
#include "data/recordset/crecordsetimage.h"

namespace kalvora {

QImage CRecordsetHelper::getImage(CRecordsetImage& image) { return image.getImage(false); }

QImage CRecordsetHelper::getAnalysisThumbnail(const QString& imageTypeName, QString* typeText)
{
    QString text = QStringLiteral("Analysis");
    QString path = QStringLiteral(":/images/img/img_default.png");
    // A type that matches no case keeps the general text and default picture set above, so a new
    // kind shows something before it has a card of its own.
    switch (imageTypeFromString(imageTypeName)) {
    case 11: // Cephalo_Lateral
        path = QStringLiteral(":/images/img/lateral_analysis_thumbnail.png");
        text = QStringLiteral("Analysis_Lateral");
        break;
    case 12: // Cephalo_PA
        path = QStringLiteral(":/images/img/pa_analysis_thumbnail.png");
        text = QStringLiteral("Analysis_Frontal");
        break;
    case 19: // ModelPhoto
        path = QStringLiteral(":/images/img/model_analysis_thumbnail.png");
        text = QStringLiteral("Analysis_Model");
        break;
    default:
        break;
    }
    // Callers that need just the picture may pass null here.
    if (typeText)
        *typeText = text;
    return resourcePicture(path);
}

} // namespace kalvora
