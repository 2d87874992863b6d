/*
 * Reads JSON reply files into an analysis registry, and a tracing file into a landmark set. Both
 * go through one reader that turns a missing or unparsable file into an empty object, so a wrong
 * path shows up as absent data and not as an error. The registry comes back as a bare pointer that
 * the caller owns.
 */
#include "analysistestdata.h"

#include "analysis/canalysisdata.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace analyzingtest {

namespace {

QJsonObject readObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

kalvora::CAnalysisData* fixtureRegistry(const QString& folder)
{
    // An empty folder selects the test data directory; any other value is used as given, without
    // the "/analyzing" suffix.
    const QString dir = folder.isEmpty() ? ktest::CTestEnvironment::testDataDir() + QStringLiteral("/analyzing")
                                         : folder;
    auto* registry = new kalvora::CAnalysisData(nullptr);
    registry->takeModalitiesReply(readObject(dir + QStringLiteral("/recordsetmodalitiesp2.json")));
    registry->takeAnalysesReply(readObject(dir + QStringLiteral("/analysesbyallmodalities.json")));
    registry->takeLandmarksReply(readObject(dir + QStringLiteral("/landmarksbyallmodalities.json")));
    registry->takeGuidelinesReply(readObject(dir + QStringLiteral("/guidelinesbyallmodalities.json")));
    registry->takeMeasurementsReply(readObject(dir + QStringLiteral("/measurementsbyallmodalities.json")));
    registry->takeFormulasReply(readObject(dir + QStringLiteral("/formulas.json")));
    return registry;
}

STracing loadTracing(const QString& fileName)
{
    STracing tracing;
    const QJsonObject root =
        readObject(ktest::CTestEnvironment::testDataDir() + QStringLiteral("/analyzing/") + fileName);
    const QJsonArray size = root.value(QStringLiteral("imageSize")).toArray();
    const QJsonArray spacing = root.value(QStringLiteral("pixelSpacing")).toArray();
    // A missing array or entry yields -1, the same value a fresh STracing holds for an unknown
    // size or spacing.
    tracing.width = float(size.at(0).toDouble(-1));
    tracing.height = float(size.at(1).toDouble(-1));
    tracing.spacingX = float(spacing.at(0).toDouble(-1));
    tracing.spacingY = float(spacing.at(1).toDouble(-1));
    const QJsonObject landmarks = root.value(QStringLiteral("landmarks")).toObject();
    for (auto it = landmarks.constBegin(); it != landmarks.constEnd(); ++it) {
        const QJsonArray p = it.value().toArray();
        // Coordinates fall back to 0, not -1, so a malformed entry still adds a landmark, at the
        // origin.
        tracing.landmarks.insert(it.key(), QVector2D(float(p.at(0).toDouble()), float(p.at(1).toDouble())));
    }
    return tracing;
}

} // namespace analyzingtest
