/*
 * Draws tooth outlines by fitting stored templates to two landmarks. The constructor loads the
 * template table into a map; after that the public figure methods only choose a template key and,
 * for the overlay variants, the two landmark names. Overlay variants look up the landmarks and
 * hand their first points to the same path the point variants use, which ends in fitTemplate and a
 * styled polygon. No method changes the map after construction, so a figure depends only on its
 * key and two points.
 */
#include "ctoothfigure.h"

#include "formulafunction.h"
#include "overlaystyles.h"

#include <QPointF>
#include <QTransform>

#include <cmath>
#include <initializer_list>

namespace kalvora {

namespace {

// One table row, kept in a form that can be written as a literal. The list only refers to its
// points; their storage lasts as long as the static table, and the constructor copies them into
// vectors.
struct STemplateRow
{
    // Must match the key literal in the figure methods exactly, since a key with no template
    // yields a polygon without points. It also becomes the name of the finished overlay.
    const char* key = nullptr;
    float referenceAngle = 0.0f;
    std::initializer_list<QVector2D> points;
};

// Template points in template units, in drawing order.
const STemplateRow kTemplates[] = {
    {"tooth.figure.maxilla.1", 294.0f, {{0.43f, -0.5f}, {0.405f, -0.47f}, {0.31f, -0.5f}, {0.17f, -0.56f}, {0.14f, -0.6f}, {0.16f, -0.64f}, {0.19f, -0.67f}, {0.21f, -0.69f}, {0.28f, -0.77f}, {0.33f, -0.84f}, {0.4f, -0.92f}, {0.45f, -0.83f}, {0.455f, -0.69f}, {0.43f, -0.5f}, {0.4f, -0.45f}, {0.25f, -0.23f}, {0.16f, -0.09f}, {0.0f, 0.0f}, {0.01f, -0.17f}, {0.09f, -0.39f}, {0.14f, -0.6f}}},
    {"tooth.figure.mandible.1", 62.0f, {{0.18f, 0.61f}, {0.18f, 0.57f}, {0.3f, 0.5f}, {0.435f, 0.47f}, {0.47f, 0.51f}, {0.505f, 0.63f}, {0.46f, 0.89f}, {0.41f, 0.85f}, {0.355f, 0.78f}, {0.3f, 0.7f}, {0.28f, 0.68f}, {0.18f, 0.61f}, {0.155f, 0.54f}, {0.09f, 0.37f}, {0.03f, 0.21f}, {-0.01f, 0.1f}, {0.0f, 0.0f}, {0.09f, 0.02f}, {0.24f, 0.16f}, {0.33f, 0.31f}, {0.47f, 0.51f}}},
    {"tooth.figure.maxilla.6", 266.42f, {{-0.07f, -0.79f}, {0.0f, -0.7f}, {0.15f, -0.68f}, {0.3f, -0.7f}, {0.4f, -0.67f}, {0.5f, -0.68f}, {0.55f, -0.75f}, {0.57f, -0.85f}, {0.54f, -1.05f}, {0.42f, -1.11f}, {0.34f, -1.1f}, {0.16f, -1.08f}, {0.06f, -1.1f}, {-0.02f, -1.08f}, {-0.08f, -0.97f}, {-0.07f, -0.79f}, {-0.04f, -0.63f}, {-0.05f, -0.38f}, {-0.04f, -0.09f}, {0.0f, 0.0f}, {0.095f, -0.1f}, {0.14f, -0.2f}, {0.23f, -0.4f}, {0.31f, -0.22f}, {0.34f, -0.07f}, {0.36f, 0.0f}, {0.43f, -0.06f}, {0.49f, -0.16f}, {0.53f, -0.51f}, {0.55f, -0.75f}}},
    {"tooth.figure.mandible.6", 68.0f, {{0.34f, 0.82f}, {0.35f, 0.66f}, {0.5f, 0.59f}, {0.73f, 0.48f}, {0.84f, 0.44f}, {0.94f, 0.5f}, {1.04f, 0.74f}, {0.96f, 0.86f}, {0.87f, 0.89f}, {0.8f, 0.95f}, {0.64f, 0.97f}, {0.47f, 1.02f}, {0.37f, 0.93f}, {0.34f, 0.82f}, {0.31f, 0.68f}, {0.185f, 0.46f}, {0.09f, 0.31f}, {0.01f, 0.17f}, {0.0f, 0.0f}, {0.17f, 0.07f}, {0.39f, 0.28f}, {0.47f, 0.33f}, {0.41f, 0.15f}, {0.295f, 0.02f}, {0.26f, -0.14f}, {0.29f, -0.14f}, {0.53f, -0.04f}, {0.7f, 0.12f}, {0.94f, 0.5f}}},
    {"tooth.figure.fr.maxilla.6", 253.54f, {{0.15f, -0.52f}, {0.12f, -0.46f}, {0.07f, -0.36f}, {0.0f, 0.0f}, {-0.1f, -0.12f}, {-0.17f, -0.55f}, {-0.2f, -0.7f}, {-0.23f, -0.78f}, {-0.29f, -0.96f}, {-0.23f, -1.15f}, {-0.05f, -1.22f}, {0.05f, -1.17f}, {0.23f, -1.24f}, {0.41f, -1.14f}, {0.42f, -0.98f}, {0.4f, -0.83f}, {0.39f, -0.77f}, {0.4f, -0.59f}, {0.42f, -0.28f}, {0.32f, -0.06f}, {0.24f, -0.12f}, {0.19f, -0.26f}, {0.12f, -0.46f}}},
    {"tooth.figure.fr.maxilla.1", 270.0f, {{-0.17f, -0.59f}, {-0.1f, -0.51f}, {0.03f, -0.51f}, {0.13f, -0.65f}, {0.16f, -0.8f}, {0.15f, -0.92f}, {0.0f, -1.0f}, {-0.13f, -0.99f}, {-0.2f, -0.94f}, {-0.22f, -0.77f}, {-0.17f, -0.59f}, {-0.1f, -0.3f}, {-0.05f, -0.07f}, {0.0f, 0.0f}, {0.08f, -0.07f}, {0.11f, -0.22f}, {0.12f, -0.44f}, {0.13f, -0.65f}}},
    {"tooth.figure.fl.maxilla.1", 267.26f, {{-0.13f, -0.59f}, {-0.04f, -0.52f}, {0.07f, -0.53f}, {0.15f, -0.63f}, {0.18f, -0.76f}, {0.18f, -0.94f}, {0.1f, -1.0f}, {-0.05f, -1.0f}, {-0.16f, -0.97f}, {-0.19f, -0.88f}, {-0.18f, -0.77f}, {-0.13f, -0.59f}, {-0.08f, -0.31f}, {-0.05f, -0.11f}, {0.0f, 0.0f}, {0.1f, -0.18f}, {0.14f, -0.43f}, {0.15f, -0.63f}}},
    {"tooth.figure.fl.maxilla.6", 287.52f, {{-0.15f, -0.54f}, {-0.11f, -0.46f}, {-0.07f, -0.35f}, {-0.05f, -0.13f}, {0.0f, 0.0f}, {0.04f, -0.07f}, {0.15f, -0.25f}, {0.17f, -0.47f}, {0.22f, -0.76f}, {0.3f, -0.95f}, {0.29f, -1.09f}, {0.1f, -1.24f}, {0.02f, -1.21f}, {-0.06f, -1.19f}, {-0.22f, -1.29f}, {-0.42f, -1.13f}, {-0.39f, -0.84f}, {-0.41f, -0.62f}, {-0.42f, -0.19f}, {-0.39f, -0.08f}, {-0.36f, -0.05f}, {-0.2f, -0.24f}, {-0.11f, -0.46f}}},
    {"tooth.figure.fr.mandible.6", 88.8f, {{0.11f, 0.29f}, {0.12f, 0.13f}, {0.14f, 0.08f}, {0.2f, -0.06f}, {0.39f, 0.18f}, {0.47f, 0.47f}, {0.52f, 0.61f}, {0.54f, 0.65f}, {0.6f, 0.78f}, {0.6f, 0.99f}, {0.47f, 1.06f}, {0.32f, 1.03f}, {0.23f, 1.1f}, {0.16f, 1.1f}, {0.03f, 1.0f}, {0.0f, 0.81f}, {0.01f, 0.72f}, {0.01f, 0.67f}, {0.0f, 0.5f}, {-0.05f, 0.25f}, {-0.05f, 0.08f}, {0.0f, 0.0f}, {0.03f, 0.05f}, {0.12f, 0.13f}}},
    {"tooth.figure.fr.mandible.1", 88.7f, {{0.14f, 0.7f}, {0.08f, 0.58f}, {-0.03f, 0.58f}, {-0.08f, 0.65f}, {-0.09f, 0.68f}, {-0.11f, 0.98f}, {0.02f, 1.0f}, {0.15f, 1.0f}, {0.15f, 0.78f}, {0.14f, 0.7f}, {0.12f, 0.38f}, {0.11f, 0.22f}, {0.08f, 0.08f}, {0.0f, 0.0f}, {-0.03f, 0.12f}, {-0.05f, 0.33f}, {-0.07f, 0.5f}, {-0.09f, 0.68f}}},
    {"tooth.figure.fl.mandible.1", 90.0f, {{-0.1f, 0.66f}, {-0.05f, 0.58f}, {0.04f, 0.58f}, {0.11f, 0.68f}, {0.13f, 0.74f}, {0.15f, 0.86f}, {0.14f, 1.01f}, {0.0f, 1.0f}, {-0.13f, 0.99f}, {-0.15f, 0.89f}, {-0.11f, 0.69f}, {-0.1f, 0.66f}, {-0.09f, 0.57f}, {-0.07f, 0.34f}, {-0.06f, 0.18f}, {0.0f, 0.0f}, {0.06f, 0.09f}, {0.08f, 0.19f}, {0.1f, 0.31f}, {0.1f, 0.5f}, {0.11f, 0.68f}}},
    {"tooth.figure.fl.mandible.6", 91.22f, {{-0.1f, 0.38f}, {-0.12f, 0.2f}, {-0.13f, 0.13f}, {-0.14f, 0.09f}, {-0.18f, -0.01f}, {-0.25f, -0.05f}, {-0.39f, 0.14f}, {-0.48f, 0.45f}, {-0.53f, 0.62f}, {-0.55f, 0.67f}, {-0.65f, 0.95f}, {-0.57f, 1.11f}, {-0.47f, 1.13f}, {-0.34f, 1.1f}, {-0.25f, 1.17f}, {-0.15f, 1.16f}, {-0.09f, 1.13f}, {-0.01f, 1.0f}, {-0.02f, 0.8f}, {-0.01f, 0.65f}, {0.04f, 0.37f}, {0.05f, 0.14f}, {0.0f, 0.0f}, {-0.13f, 0.13f}}},
};

} // namespace

CToothFigure::CToothFigure()
{
    // The map is ordered by key, so walking templates() gives alphabetical order and not the order
    // of the table. A repeated key would replace the earlier row.
    for (const STemplateRow& row : kTemplates) {
        SToothFigureTemplate figure;
        figure.referenceAngle = row.referenceAngle;
        figure.points = QVector<QVector2D>(row.points);
        m_templates.insert(QString::fromLatin1(row.key), figure);
    }
}

// Landmark names are compared exactly, including case: the lateral figures use a lowercase "root",
// "crown" or "distal", the frontal ones a capitalised word.
viewdeck::SOverlayInfo CToothFigure::maxilla1Figure(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.maxilla.1"), QStringLiteral("Maxilla 1 root"), QStringLiteral("Maxilla 1 crown"));
}

// The axis of this template points to 294 degrees, where the outline vertex (0.4, -0.92) lies
// about one unit from the root.
viewdeck::SOverlayInfo CToothFigure::maxilla1Figure(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.maxilla.1"), root, second);
}

// The lateral molars are aimed at the distal landmark, not at a crown landmark as the incisors
// are.
viewdeck::SOverlayInfo CToothFigure::maxilla6Figure(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.maxilla.6"), QStringLiteral("Maxilla 6 root"), QStringLiteral("Maxilla 6 distal"));
}

// One unit along the 266.42 degree axis is about (-0.06, -1.0), which falls on the edge between
// (-0.08, -0.97) and (-0.02, -1.08) and not on a vertex.
viewdeck::SOverlayInfo CToothFigure::maxilla6Figure(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.maxilla.6"), root, second);
}

// Uses the first point of each landmark overlay; further points have no influence on the figure.
viewdeck::SOverlayInfo CToothFigure::mandible1Figure(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.mandible.1"), QStringLiteral("Mandible 1 root"), QStringLiteral("Mandible 1 crown"));
}

// The vertex (0.46, 0.89) lies about one unit from the root at close to the template's 62 degrees.
viewdeck::SOverlayInfo CToothFigure::mandible1Figure(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.mandible.1"), root, second);
}

// Root and distal landmark are both required; with just one of them there is no size or direction,
// and the empty record comes back.
viewdeck::SOverlayInfo CToothFigure::mandible6Figure(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.mandible.6"), QStringLiteral("Mandible 6 root"), QStringLiteral("Mandible 6 distal"));
}

// The vertex (0.37, 0.93) marks the end of the 68 degree axis, about one unit from the root.
viewdeck::SOverlayInfo CToothFigure::mandible6Figure(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.mandible.6"), root, second);
}

// The frontal figures have separate templates for right ("fr") and left ("fl"); neither side is
// produced by mirroring the other, so an outline change on one side does not reach the other.
viewdeck::SOverlayInfo CToothFigure::placeRightMaxillaryIncisor(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.fr.maxilla.1"), QStringLiteral("Right Maxillary 1 Root"), QStringLiteral("Right Maxillary 1 Crown"));
}

// The axis is exactly 270 degrees here, straight down in template coordinates to the vertex (0,
// -1).
viewdeck::SOverlayInfo CToothFigure::placeRightMaxillaryIncisor(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.fr.maxilla.1"), root, second);
}

// Frontal molars are aimed at the buccal landmark, where the lateral ones use the distal.
viewdeck::SOverlayInfo CToothFigure::placeRightMaxillaryMolar(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.fr.maxilla.6"), QStringLiteral("Right Maxillary 6 Root"), QStringLiteral("Right Maxillary 6 Buccal"));
}

// The vertex (-0.29, -0.96) is about one unit from the root, in line with the 253.54 degree
// reference.
viewdeck::SOverlayInfo CToothFigure::placeRightMaxillaryMolar(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.fr.maxilla.6"), root, second);
}

// The overlay must be named "Right Mandibular 1 Crown"; the lateral "Mandible 1 crown" is a
// different landmark and is not accepted in its place.
viewdeck::SOverlayInfo CToothFigure::placeRightMandibularIncisor(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.fr.mandible.1"), QStringLiteral("Right Mandibular 1 Root"), QStringLiteral("Right Mandibular 1 Crown"));
}

// The 88.7 degree axis ends near the vertex (0.02, 1.0), so the template stands almost upright.
viewdeck::SOverlayInfo CToothFigure::placeRightMandibularIncisor(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.fr.mandible.1"), root, second);
}

// When several overlays share a landmark name, the first in the list decides the position.
viewdeck::SOverlayInfo CToothFigure::placeRightMandibularMolar(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.fr.mandible.6"), QStringLiteral("Right Mandibular 6 Root"), QStringLiteral("Right Mandibular 6 Buccal"));
}

// The vertex (0.03, 1.0) is the one nearest the end of the 88.8 degree axis.
viewdeck::SOverlayInfo CToothFigure::placeRightMandibularMolar(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.fr.mandible.6"), root, second);
}

// Differs from the right incisor in its landmark names and in its template, which has a reference
// angle of 267.26 instead of 270 degrees.
viewdeck::SOverlayInfo CToothFigure::placeLeftMaxillaryIncisor(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.fl.maxilla.1"), QStringLiteral("Left Maxillary 1 Root"), QStringLiteral("Left Maxillary 1 Crown"));
}

// The vertex (-0.05, -1.0) lies on the 267.26 degree axis, about one unit from the root.
viewdeck::SOverlayInfo CToothFigure::placeLeftMaxillaryIncisor(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.fl.maxilla.1"), root, second);
}

// Takes the buccal landmark of the left side; the right-side names never match here.
viewdeck::SOverlayInfo CToothFigure::placeLeftMaxillaryMolar(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.fl.maxilla.6"), QStringLiteral("Left Maxillary 6 Root"), QStringLiteral("Left Maxillary 6 Buccal"));
}

// The vertex (0.3, -0.95) is about one unit from the root, matching the 287.52 degree reference.
viewdeck::SOverlayInfo CToothFigure::placeLeftMaxillaryMolar(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.fl.maxilla.6"), root, second);
}

// The incisor pair is root and crown, as in the other incisor figures.
viewdeck::SOverlayInfo CToothFigure::placeLeftMandibularIncisor(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.fl.mandible.1"), QStringLiteral("Left Mandibular 1 Root"), QStringLiteral("Left Mandibular 1 Crown"));
}

// With a reference of exactly 90 degrees, the axis runs from the root straight up to the vertex
// (0, 1).
viewdeck::SOverlayInfo CToothFigure::placeLeftMandibularIncisor(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.fl.mandible.1"), root, second);
}

// A buccal overlay that exists but holds no point gives the same empty record as a missing one.
viewdeck::SOverlayInfo CToothFigure::placeLeftMandibularMolar(const QVector<viewdeck::SOverlayInfo>& overlays) const
{
    return placeFromOverlays(overlays, QStringLiteral("tooth.figure.fl.mandible.6"), QStringLiteral("Left Mandibular 6 Root"), QStringLiteral("Left Mandibular 6 Buccal"));
}

// The axis leans slightly past vertical, at 91.22 degrees, and ends near the vertex (-0.01, 1.0).
viewdeck::SOverlayInfo CToothFigure::placeLeftMandibularMolar(const QVector2D& root, const QVector2D& second) const
{
    return placeFromPoints(QStringLiteral("tooth.figure.fl.mandible.6"), root, second);
}

QVector<QVector2D> CToothFigure::fitTemplate(const QString& key, const QVector2D& root, const QVector2D& second) const
{
    // An unknown key gives a default template with no points, so the result is an empty list and
    // not an error.
    const SToothFigureTemplate figure = m_templates.value(key);
    const float dy = root.y() - second.y();
    const float dx = root.x() - second.x();
    // Templates are drawn with a root-to-second distance of about 1, so the pixel distance is the
    // scale itself: root (100, 100) and second (130, 140) give 50. Coinciding landmarks give 0 and
    // collapse the outline onto the root.
    const float scale = std::sqrt(dy * dy + dx * dx);
    // The reference angle cancels the template's own tilt and the direction of the landmarks is
    // added. For a 90 degree template, (0, 1) is flipped to (0, -1), and the reference part of the
    // turn brings it to (1, 0).
    const double rotation = directionAngle(second - root) + double(figure.referenceAngle);
    QTransform transform;
    // QTransform applies the latest call to a point first, so points are rotated, then scaled,
    // then moved. Translating first in the code keeps the offset unscaled and puts the template
    // origin exactly on the root landmark.
    transform.translate(double(root.x()), double(root.y()));
    transform.scale(double(scale), double(scale));
    transform.rotate(rotation);
    QVector<QVector2D> points;
    points.reserve(figure.points.size());
    // Template y grows upwards and image y downwards, hence the minus sign. Without it the outline
    // would be mirrored, and the sign of the reference angle would no longer fit.
    for (const QVector2D& p : figure.points)
        points.append(QVector2D(transform.map(QPointF(double(p.x()), -double(p.y())))));
    return points;
}

viewdeck::SOverlayInfo CToothFigure::findOverlayByName(const QVector<viewdeck::SOverlayInfo>& overlays,
                                                       const QString& name)
{
    for (const viewdeck::SOverlayInfo& overlay : overlays) {
        if (overlay.strName == name)
            return overlay;
    }
    // Callers recognise a failed search by the empty strName of this record.
    return viewdeck::SOverlayInfo();
}

viewdeck::SOverlayInfo CToothFigure::placeFromOverlays(const QVector<viewdeck::SOverlayInfo>& overlays,
                                                       const QString& key, const QString& rootName,
                                                       const QString& secondName) const
{
    const viewdeck::SOverlayInfo root = findOverlayByName(overlays, rootName);
    const viewdeck::SOverlayInfo second = findOverlayByName(overlays, secondName);
    // A landmark overlay without a point places no figure.
    if (root.strName.isEmpty() || second.strName.isEmpty() || root.points.isEmpty() || second.points.isEmpty())
        return viewdeck::SOverlayInfo();
    return placeFromPoints(key, root.points.first(), second.points.first());
}

// Makes no check of the key or the points; placeFromOverlays does its checks before calling. The
// template key doubles as the overlay name, so the figure can later be found by it.
viewdeck::SOverlayInfo CToothFigure::placeFromPoints(const QString& key, const QVector2D& root,
                                                     const QVector2D& second) const
{
    viewdeck::SOverlayInfo figure;
    figure.type = viewdeck::OverlayPolygon;
    figure.strName = key;
    figure.points = fitTemplate(key, root, second);
    figure.style = makeTracingToothStyle();
    return figure;
}

CToothFigure& sharedToothFigure()
{
    // A function-local static is built once, even when several threads make the first call
    // together, and the reference stays valid until static objects are destroyed at exit.
    static CToothFigure instance;
    return instance;
}

} // namespace kalvora
