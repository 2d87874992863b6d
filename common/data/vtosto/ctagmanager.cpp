/*
 * Turns the key points of two profile splines into one flat list of landmark maps, pairing each
 * point with the text at the same index. An overlay of another type is reported through Logsink's
 * Assert, while a differing number of texts and points is logged as a warning and gives an empty
 * list.
 */
#include "ctagmanager.h"

#include "logsink.h"

#include <QStringList>

namespace kalvora {

QList<QVariantMap> CTagManager::getTagRealignedLandmarkFromView(const viewdeck::SOverlayInfo& upperProfileOverlay,
                                                                const viewdeck::SOverlayInfo& lowerProfileOverlay)
{
    const char* function = "kalvora::CTagManager::getTagRealignedLandmarkFromView";
    const char* source = "utility\\tagmanager\\ctagmanager";
    if (upperProfileOverlay.type != viewdeck::OverlaySpline)
        Logsink::GetInstance().Assert("upperProfileOverlay.nType == eSpline", nullptr, function, source, __LINE__,
                                      static_cast<const char*>(nullptr));
    if (lowerProfileOverlay.type != viewdeck::OverlaySpline)
        Logsink::GetInstance().Assert("lowerProfileOverlay.nType == eSpline", nullptr, function, source, __LINE__,
                                      static_cast<const char*>(nullptr));

    QList<QVariantMap> landmarks;
    // Both profiles are checked before either is read, so texts.at(i) stays in range below and no
    // list with just one profile comes back. Two empty splines pass and give an empty list without
    // a warning.
    if (upperProfileOverlay.texts.size() != upperProfileOverlay.points.size()
        || lowerProfileOverlay.texts.size() != lowerProfileOverlay.points.size()) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Warning,
                                   QStringLiteral("getTagRealignedLandmarkFromView() Failed: Invalid arguments"));
        return landmarks;
    }
    for (const viewdeck::SOverlayInfo* profile : {&upperProfileOverlay, &lowerProfileOverlay}) {
        for (int i = 0; i < profile->points.size(); ++i) {
            QVariantMap landmark;
            // The name is the part before the first bar: "A|B" gives "A", and a text without a bar
            // is taken whole.
            landmark.insert(QStringLiteral("Name"), profile->texts.at(i).split(QLatin1Char('|')).first());
            landmark.insert(QStringLiteral("X"), profile->points.at(i).x());
            landmark.insert(QStringLiteral("Y"), profile->points.at(i).y());
            landmark.insert(QStringLiteral("Spline"), false);
            landmark.insert(QStringLiteral("Type"), QStringLiteral("SL"));
            landmarks.append(landmark);
        }
    }
    return landmarks;
}

} // namespace kalvora
