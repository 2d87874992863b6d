#pragma once
// Where a measurement's name is drawn on a traced image: the display
// information of a measurement entry, its placement types, and the landmark
// points of the reference picture ("MeasurementParameter.json").

#include <QHash>
#include <QJsonObject>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace kalvora {

// Placement types of the parameter setting dialog, by data value.
enum EDisplayPlacement : int {
    ePlacementNone = 0,
    ePlacementOneLandmark = 1,
    ePlacementMiddle = 2,
    ePlacementThirdToA = 3,
    ePlacementThirdToB = 4
};

struct SDisplayParameters
{
    QStringList landmarks; // A, or A then B
    float ratio = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int display = 0;

    // Missing keys keep the defaults; numbers are kept as single precision.
    static SDisplayParameters fromJson(const QJsonObject& object);

    // The object written for a placement type with the dialog's values: offsets are
    // three times the Move values, ratios their single-precision widening, None {}.
    static QJsonObject toJson(int placement, const QString& landmarkA, const QString& landmarkB, int moveX,
                              int moveY, bool withName);

    // The placement type of these parameters; `current` when the ratio fits no range.
    int placement(int current) const;
    // Move values as the dialog shows them: offset / 3, truncated toward zero.
    int moveX() const { return int(offsetX) / 3; }
    int moveY() const { return int(offsetY) / 3; }
};

// The preview's label point for A and B on the reference picture, shifted by
// (offsetX, offsetY) as the preview draws them.
QPoint displayLabelPoint(const QPoint& a, const QPoint& b, int landmarkCount, float ratio, int offsetX, int offsetY);

// The landmark points of the reference picture per projection, read once.
class CReferencePoints
{
public:
    // Reads `path`; a missing or unreadable file leaves both tables empty.
    explicit CReferencePoints(const QString& path);
    // "<program folder>/../setting/MeasurementParameter.json", absolute.
    static QString defaultPath();

    // By exact label in the lateral table; (0, 0) when unknown.
    QPoint lateralPoint(const QString& label) const { return m_lateral.value(label); }
    const QHash<QString, QPoint>& lateral() const { return m_lateral; }
    const QHash<QString, QPoint>& pa() const { return m_pa; }

private:
    QHash<QString, QPoint> m_lateral;
    QHash<QString, QPoint> m_pa;
};

} // namespace kalvora
