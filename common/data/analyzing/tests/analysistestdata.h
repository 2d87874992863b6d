#pragma once
// The fixture registry of testdata/analyzing and the shared settings the
// engine reads, installed in the data hub.

#include <QHash>
#include <QString>
#include <QVector2D>

namespace kalvora {
class CAnalysisData;
}

namespace analyzingtest {

// A registry filled from the reply files of testdata/analyzing (or `folder`).
kalvora::CAnalysisData* fixtureRegistry(const QString& folder = QString());
// Puts a registry and a settings object with these values into the hub.
void installHub(kalvora::CAnalysisData* registry, int imageScale, int placeOfDecimal);
void setImageScale(int imageScale);
// The shared dental age setting: 0 chronological, 1 Hellman.
void setDentalAgeSetting(int setting);

// A traced landmark set of testdata/analyzing.
struct STracing
{
    QHash<QString, QVector2D> landmarks;
    float spacingX = -1.0f;
    float spacingY = -1.0f;
    float width = -1.0f;
    float height = -1.0f;
};
STracing loadTracing(const QString& fileName);

} // namespace analyzingtest
