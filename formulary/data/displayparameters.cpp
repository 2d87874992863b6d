#include "displayparameters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace kalvora {

namespace {

bool inRange(float ratio, float low, float high)
{
    return ratio > low && ratio <= high;
}

int wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    return std::trunc(number) == number && std::abs(number) <= 2147483647.0 ? int(number) : 0;
}

void readProjection(const QJsonObject& projection, QHash<QString, QPoint>& table)
{
    for (const char* key : {"hl", "sl", "cl"}) {
        const QJsonValue list = projection.value(QLatin1String(key));
        if (!list.isArray())
            continue;
        for (const QJsonValue& value : list.toArray()) {
            const QJsonObject entry = value.toObject();
            table.insert(entry.value(QStringLiteral("name")).toString(),
                         QPoint(wholeNumber(entry.value(QStringLiteral("x"))), wholeNumber(entry.value(QStringLiteral("y")))));
        }
    }
}

} // namespace

SDisplayParameters SDisplayParameters::fromJson(const QJsonObject& object)
{
    SDisplayParameters p;
    if (object.contains(QStringLiteral("landmarks"))) {
        for (const QJsonValue& value : object.value(QStringLiteral("landmarks")).toArray())
            p.landmarks.append(value.toString());
    }
    const auto number = [&object](const char* key, float fallback) {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isDouble() ? float(value.toDouble()) : fallback;
    };
    p.ratio = number("ratio", p.ratio);
    p.offsetX = number("offsetX", p.offsetX);
    p.offsetY = number("offsetY", p.offsetY);
    if (object.value(QStringLiteral("display")).isDouble())
        p.display = object.value(QStringLiteral("display")).toInt();
    return p;
}

QJsonObject SDisplayParameters::toJson(int placement, const QString& landmarkA, const QString& landmarkB, int moveX,
                                       int moveY, bool withName)
{
    float ratio = 0.0f;
    switch (placement) {
    case ePlacementOneLandmark: ratio = 0.0f; break;
    case ePlacementMiddle: ratio = 0.5f; break;
    case ePlacementThirdToA: ratio = 0.33f; break;
    case ePlacementThirdToB: ratio = 0.67f; break;
    default: return QJsonObject();
    }
    QJsonArray landmarks{landmarkA};
    if (placement != ePlacementOneLandmark)
        landmarks.append(landmarkB);
    return QJsonObject{{"landmarks", landmarks},
                       {"ratio", double(ratio)},
                       {"offsetX", moveX * 3},
                       {"offsetY", moveY * 3},
                       {"display", withName ? 1 : 0}};
}

int SDisplayParameters::placement(int current) const
{
    if (landmarks.isEmpty())
        return ePlacementNone;
    if (ratio <= 0.2f)
        return ePlacementOneLandmark;
    if (landmarks.size() > 1) {
        if (inRange(ratio, 0.2f, 0.4f))
            return ePlacementThirdToA;
        if (inRange(ratio, 0.4f, 0.6f))
            return ePlacementMiddle;
        if (inRange(ratio, 0.6f, 0.8f))
            return ePlacementThirdToB;
    }
    return current;
}

QPoint displayLabelPoint(const QPoint& a, const QPoint& b, int landmarkCount, float ratio, int offsetX, int offsetY)
{
    if (landmarkCount <= 1 || ratio <= 0.2f)
        return a + QPoint(offsetX, offsetY);
    if (ratio > 0.8f)
        return QPoint(10, 10);
    const auto along = [ratio](int from, int to) {
        return from > to ? int(from - (from - to) * ratio) : int(from + (to - from) * ratio);
    };
    return QPoint(along(a.x(), b.x()) + offsetX, along(a.y(), b.y()) + offsetY);
}

CReferencePoints::CReferencePoints(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (document.isNull())
        return;
    const QJsonObject root = document.object();
    if (root.contains(QStringLiteral("lateral")))
        readProjection(root.value(QStringLiteral("lateral")).toObject(), m_lateral);
    if (root.contains(QStringLiteral("pa")))
        readProjection(root.value(QStringLiteral("pa")).toObject(), m_pa);
}

QString CReferencePoints::defaultPath()
{
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../setting")).absolutePath();
    return QStringLiteral("%1/MeasurementParameter.json").arg(folder);
}

} // namespace kalvora
