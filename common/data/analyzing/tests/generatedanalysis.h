/*
 * Generates a complete analysis definition in code and feeds it to a registry as the JSON replies
 * it would normally parse, together with landmark records that match it. All names come from index
 * formulas (L for placed landmarks, C for constructed ones, G for guidelines, M for measurements),
 * so definitions refer to each other by computing the same name. The caller owns the returned
 * registry and must install it in the hub before an engine uses it.
 */
#pragma once
// A generated analysis of 60 landmarks (50 placed, 10 constructed), 10 guide
// lines and 50 measurements under "Cephalo_Lateral", and a tracing of its
// placed landmarks; shared by the speed measurements of the engine and the
// analysis tab. Header only.
#include "analysis/canalysisdata.h"
#include "soverlayinfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVector2D>
#include <QVector>

#include <cmath>

namespace analyzingtest {
namespace generated {

inline const QString kModality = QStringLiteral("Cephalo_Lateral");
inline const QString kAnalysis = QStringLiteral("Generated");
constexpr int kPlaced = 50;
constexpr int kConstructed = 10;
constexpr int kMeasurements = 50;

// The kind becomes the key of a one-entry object: param("landmark", "L3") gives {"landmark":
// "L3"}.
inline QJsonObject param(const char* kind, const QString& value)
{
    return QJsonObject{{QString::fromLatin1(kind), value}};
}

// Wraps at 50, so callers may add offsets freely: M46 uses placed(46 + 13) = placed(59), which is
// L9.
inline QString placed(int i)
{
    return QStringLiteral("L%1").arg(i % kPlaced);
}

// Wraps items in the shape the landmark, guideline, measurement and analysis replies share: a zero
// error code and a single modality holding the list under the given key.
inline QJsonObject modalityReply(const char* key, const QJsonArray& items)
{
    return QJsonObject{{"errorCode", 0},
                       {"modalities", QJsonArray{QJsonObject{{"modality", kModality}, {QString::fromLatin1(key), items}}}}};
}

// The registry of the generated analysis, through the registry's own reply parsing.
inline kalvora::CAnalysisData* generatedRegistry()
{
    QJsonArray landmarks;
    QJsonArray analysisLandmarks;
    for (int i = 0; i < kPlaced; ++i) {
        landmarks.append(QJsonObject{{"name", placed(i)}, {"label", placed(i)}, {"type", "HL"}});
        analysisLandmarks.append(QJsonObject{{"name", placed(i)}, {"type", "HL"}});
    }
    for (int i = 0; i < kConstructed; ++i) {
        // Every second one is built on the previous constructed landmark.
        const QString first = (i % 2 == 1) ? QStringLiteral("C%1").arg(i - 1) : placed(3 * i);
        // C0 is the middle of L0 and L1, C1 the middle of C0 and L4, C2 starts again from L6 and
        // L7. Chains are therefore two deep, and an odd one cannot be computed until its
        // predecessor exists.
        landmarks.append(QJsonObject{{"name", QStringLiteral("C%1").arg(i)},
                                     {"type", "CL"},
                                     {"formulaName", "MidPtAB"},
                                     {"params", QJsonArray{param("landmark", first), param("landmark", placed(3 * i + 1))}}});
        // The analysis lists just name and type; formula and params come from the landmark
        // definition of the same name.
        analysisLandmarks.append(QJsonObject{{"name", QStringLiteral("C%1").arg(i)}, {"type", "CL"}});
    }

    QJsonArray guidelines;
    QJsonArray analysisGuidelines;
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("G%1").arg(i);
        // Runs from a placed to a constructed landmark, G3 from L3 to C3, so each guideline also
        // depends on a constructed point.
        guidelines.append(QJsonObject{{"name", name},
                                      {"type", "L"},
                                      {"params", QJsonArray{param("landmark", placed(i)), param("landmark", QStringLiteral("C%1").arg(i))}},
                                      {"starting", 1},
                                      {"ending", 1}});
        analysisGuidelines.append(QJsonObject{{"name", name}});
    }

    QJsonArray measurements;
    QJsonArray entries;
    for (int i = 0; i < kMeasurements; ++i) {
        const QString name = QStringLiteral("M%1").arg(i);
        QJsonObject m{{"name", name}};
        // Four kinds in turn: three-point angle, distance, four-point angle, difference. With 50
        // entries the first two occur 13 times and the last two 12 times.
        switch (i % 4) {
        case 0:
            m.insert("formulaName", "AngleABC");
            m.insert("params", QJsonArray{param("landmark", placed(i)), param("landmark", placed(i + 1)),
                                          param("landmark", placed(i + 2))});
            break;
        case 1:
            m.insert("formulaName", "PtToPt");
            // i is odd here, so the second point is one of C1, C3, C5, C7 and C9, those built on
            // another constructed landmark.
            m.insert("params", QJsonArray{param("landmark", placed(i)),
                                          param("landmark", QStringLiteral("C%1").arg(i % kConstructed))});
            break;
        case 2:
            m.insert("formulaName", "AngleABCD");
            // The offsets 5, 9 and 13 stay distinct after wrapping at 50, so the four points
            // always differ and both directions have a length.
            m.insert("params", QJsonArray{param("landmark", placed(i)), param("landmark", placed(i + 5)),
                                          param("landmark", placed(i + 9)), param("landmark", placed(i + 13))});
            break;
        default:
            m.insert("formulaName", "SubAB");
            // Subtracts the distance from the three-point angle of the same round: M3 is M0 minus
            // M1, M7 is M4 minus M5. Moving one landmark thus also reaches values that name no
            // landmark themselves.
            m.insert("params", QJsonArray{param("measurement", QStringLiteral("M%1").arg(i - 3)),
                                          param("measurement", QStringLiteral("M%1").arg(i - 2))});
            break;
        }
        measurements.append(m);
        // The analysis entry carries the text placement: two neighbouring landmarks and a ratio.
        // M49 wraps to L49 and L0.
        entries.append(QJsonObject{{"name", name},
                                   {"displayInfo", QJsonObject{{"landmarks", QJsonArray{placed(i), placed(i + 1)}},
                                                               {"ratio", 0.5}}}});
    }

    const QJsonObject analyses = modalityReply(
        "analyses", QJsonArray{QJsonObject{{"analysisName", kAnalysis},
                                           {"disused", false},
                                           {"landmarks", analysisLandmarks},
                                           {"guidelines", analysisGuidelines},
                                           {"measurementGroups", QJsonArray{QJsonObject{{"name", "All"}, {"measurements", entries}}}}}});
    QJsonArray formulas;
    for (const char* name : {"MidPtAB", "AngleABC", "PtToPt", "AngleABCD", "SubAB"}) {
        // The point formula gets output type 0 and the four numeric ones type 1; a formula used
        // for a landmark has to be of the point kind.
        const bool point = QByteArray(name) == "MidPtAB";
        formulas.append(QJsonObject{{"name", name}, {"funcName", name}, {"outputType", point ? 0 : 1}});
    }

    auto* registry = new kalvora::CAnalysisData(nullptr);
    registry->takeModalitiesReply(QJsonObject{{"errorCode", 0}, {"modalities", QJsonArray{QJsonObject{{"name", kModality}}}}});
    registry->takeAnalysesReply(analyses);
    registry->takeLandmarksReply(modalityReply("landmarks", landmarks));
    registry->takeGuidelinesReply(modalityReply("guidelines", guidelines));
    registry->takeMeasurementsReply(modalityReply("measurements", measurements));
    registry->takeFormulasReply(QJsonObject{{"errorCode", 0}, {"formulas", formulas}});
    return registry;
}

inline QVector<viewdeck::SOverlayInfo> tracing()
{
    QVector<viewdeck::SOverlayInfo> records;
    for (int i = 0; i < kPlaced; ++i) {
        viewdeck::SOverlayInfo info;
        info.type = viewdeck::OverlayLandmark;
        info.strName = placed(i);
        // Steps of 7.2 degrees on an ellipse, starting with L0 at (1600, 1200). x stays within 400
        // to 1600 and y within 400 to 2000, inside the 2000 by 2400 image the engine benchmark
        // sets, and no two landmarks coincide.
        const double angle = i * 2.0 * M_PI / kPlaced;
        info.points = {QVector2D(float(1000 + 600 * std::cos(angle)), float(1200 + 800 * std::sin(angle)))};
        records.append(info);
    }
    return records;
}

} // namespace generated
} // namespace analyzingtest
