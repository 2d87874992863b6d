// The profilogram core's normal polygons: the normal points of a sex and age
// class, millimetres to image pixels, the turn that makes the normal
// reference line parallel to the patient's, and the shift onto the patient's
// origin landmark; and their drawing with the legends.

#include "cprofilogramuicore.h"

#include "ccontrolitemprofilogram.h"
#include "ccontrolitemrecordset.h"
#include "hub/ccommonstore.h"
#include "profilogramstyles.h"
#include "settings/csettingdata.h"
#include "superimpositionstyles.h"
#include "translation.h"
#include "view/cview2d.h"

#include <QLineF>
#include <QPointF>

namespace kalvora {

namespace {

// One landmark's normal place for both sexes. The name becomes the map key, so it must match the
// landmark names used in the lookups letter by letter.
struct SNormalRow
{
    const char* name = nullptr;
    double maleX = 0.0, maleY = 0.0, femaleX = 0.0, femaleY = 0.0;
};

// Millimetres in image axes, Sella at the origin.
const SNormalRow kNormalTable[] = {
    {"Nasion", 63.5, -10.29, 62.51, -11.49},
    {"Sella", 0.0, 0.0, 0.0, 0.0},
    {"Porion", -24.11, 18.08, -23.87, 15.52},
    {"Orbitale", 53.95, 17.79, 53.71, 15.07},
    {"Articulare", -12.79, 29.84, -13.88, 28.5},
    {"Anterior Nasal Spine", 64.83, 41.01, 64.6, 38.94},
    {"A-Point", 62.77, 46.75, 62.66, 44.31},
    {"B-Point", 57.62, 84.53, 55.95, 81.31},
    {"Pogonion", 57.48, 97.02, 55.35, 91.76},
    {"Menton", 48.22, 102.17, 46.85, 98.32},
    {"Maxilla 1 crown", 67.18, 67.91, 66.24, 65.8},
    {"Mandible 1 crown", 64.83, 66.74, 62.96, 63.41},
    {"Constructed Gonion", -7.35, 70.41, -8.5, 67.29},
};

// 10/11 in single precision, kept as a double.
constexpr double kPixelFactor = 0.9090909361839294;

// Guards the at(0) and at(1) reads of the functions below: a missing name yields an empty vector
// and so false.
bool hasPoint(const NormalPointMap& map, const QString& name)
{
    return map.value(name).size() == 2;
}

QString legendColour(const viewdeck::SOverlayStyleInfo& style)
{
    return style.lineStyles.size() > 1 ? style.lineStyles.at(1).strColor : QString();
}

QString legendLine(const QString& colour, const QString& text)
{
    return QStringLiteral("<font color=\"%1\">%2</font>").arg(colour, text);
}

} // namespace

// Gender 0 takes the male columns, any other value the female ones. Male Nasion comes out as
// (63.5, -10.29), above Sella because y grows downwards.
NormalPointMap CProfilogramUICore::builtInNormalPoints(int gender)
{
    NormalPointMap map;
    for (const SNormalRow& row : kNormalTable) {
        if (gender == 0)
            map.insert(QString::fromLatin1(row.name), {row.maleX, row.maleY});
        else
            map.insert(QString::fromLatin1(row.name), {row.femaleX, row.femaleY});
    }
    return map;
}

// Records in m_vecNormalData replace the built-in table as a whole, not point by point. If none
// fits the class, the map is empty and no outline is drawn.
NormalPointMap CProfilogramUICore::normalPoints(int gender, double age) const
{
    if (m_vecNormalData.isEmpty())
        return builtInNormalPoints(gender);
    NormalPointMap map;
    for (const SProfilogramNormalData& record : m_vecNormalData) {
        // Comparing doubles exactly works for class values such as 8.5, which have an exact binary
        // form. A later record of the same landmark overwrites an earlier one.
        if (record.gender == gender && record.age == age)
            map.insert(record.landmarkName, {record.posX, record.posY});
    }
    return map;
}

// An age index is turned into a class number, and that into an age. Hellman index 4 gives class 3,
// so 14.5; chronologic index 4 gives class 2, so 12.5. The tables cover indices 0 to 7 and 0 to 9.
// An empty stage gives 8.5 whatever the ages are.
double CProfilogramUICore::ageClassValue(const QString& stage, int dentalAgeSetting, int dentalAge, int years)
{
    static const int hellman[] = {0, 0, 1, 2, 3, 4, 5, 5};
    static const int chronologic[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5};
    static const double classes[] = {8.5, 10.5, 12.5, 14.5, 16.5, 18.5};
    if (stage.isEmpty())
        return classes[0];
    if (dentalAgeSetting == eHellmanAge)
        return classes[hellman[CRecordset::getHellmanAgeIndex(dentalAge)]];
    return classes[chronologic[CRecordset::getChronologicAgeIndex(years)]];
}

// Without settings the chronologic age decides. Only the full years count; the months are fetched
// because the call fills both.
double CProfilogramUICore::currentAgeValue() const
{
    const CRecordset recordset = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset();
    int setting = eChronologicAge;
    if (const CSettingData* settings = CCommonstore::getInstance().getSettingData())
        setting = settings->refSharingSettingData().getEnvironment()->getDentalAge();
    int years = 0;
    int months = 0;
    recordset.getDentalAgeByCreatedDate(years, months);
    return ageClassValue(recordset.getStage(), setting, recordset.getDentalAge(), years);
}

// Works in place, so it may run only once per map, and it must come before the shift is computed,
// since the patient's landmarks are in pixels. With the fallback scale of 11.0 the factor is about
// 10, and a Nasion x of 63.5 becomes 635.
void CProfilogramUICore::scaleNormalPoints(NormalPointMap& map) const
{
    const double factor = m_dScale * kPixelFactor;
    for (auto it = map.begin(); it != map.end(); ++it) {
        for (double& value : it.value())
            value *= factor;
    }
}

// Without an options item, this and the next two functions give Nasion and the line from Porion to
// Orbitale, the same choices the panel starts with.
QString CProfilogramUICore::originLandmarkName() const
{
    return m_pOptionsItem && m_pOptionsItem->isSellaOrigin() ? QStringLiteral("Sella") : QStringLiteral("Nasion");
}

QString CProfilogramUICore::parallelLineStartName() const
{
    return m_pOptionsItem && m_pOptionsItem->isSNLine() ? QStringLiteral("Sella") : QStringLiteral("Porion");
}

QString CProfilogramUICore::parallelLineEndName() const
{
    return m_pOptionsItem && m_pOptionsItem->isSNLine() ? QStringLiteral("Nasion") : QStringLiteral("Orbitale");
}

// Sets the turn about the origin landmark, or leaves m_rotation as it was when a needed point is
// missing. The angle does not depend on the scale but the pivot does, so the map has to be scaled
// already.
void CProfilogramUICore::updateNormalRotation(const NormalPointMap& map)
{
    const QString origin = originLandmarkName();
    const QString start = parallelLineStartName();
    const QString end = parallelLineEndName();
    const viewdeck::SOverlayInfo patientStart = findImageOverlay(start);
    const viewdeck::SOverlayInfo patientEnd = findImageOverlay(end);
    if (!hasPoint(map, start) || !hasPoint(map, end) || !hasPoint(map, origin) || patientStart.points.isEmpty()
        || patientEnd.points.isEmpty())
        return;
    const QVector<double>& a = map[start];
    const QVector<double>& b = map[end];
    const QVector<double>& o = map[origin];
    const QPointF normalA(double(float(a.at(0))), double(float(a.at(1))));
    const QPointF normalB(double(float(b.at(0))), double(float(b.at(1))));
    // Example for the step below: a patient line from (100, 200) to (160, 190) and a normal start
    // at (10, 20) put the end at (70, 10), so both lines leave from one point.
    const QVector2D pa = patientStart.points.first();
    const QVector2D pb = patientEnd.points.first();
    // The patient's start-to-end direction, placed at the normal start.
    const QPointF patientEndAtA(double(float(double(pb.x()) - (double(pa.x()) - normalA.x()))),
                                double(float(double(pb.y()) - (double(pa.y()) - normalA.y()))));
    // angleTo counts counter-clockwise from the patient's line to the normal one, while rotate
    // turns clockwise on screen because y points down. With the normal line at 10 degrees and the
    // patient's at 4, theta is 6, and the turn brings the normal line back to 4.
    const double theta = QLineF(normalA, patientEndAtA).angleTo(QLineF(normalA, normalB));
    m_rotation.reset();
    // The call made last acts on a point first: the origin landmark goes to zero, the turn
    // follows, then the way back. The landmark itself stays in place, which
    // updateNormalTranslation relies on.
    m_rotation.translate(o.at(0), o.at(1));
    m_rotation.rotate(theta);
    m_rotation.translate(-o.at(0), -o.at(1));
}

// Uses the unturned origin point, which is right because the turn leaves it fixed. A patient
// origin at (900, 700) and a scaled normal one at (635, -102.9) give a shift of (265, 802.9).
void CProfilogramUICore::updateNormalTranslation(const NormalPointMap& map)
{
    const QString origin = originLandmarkName();
    const viewdeck::SOverlayInfo patient = findImageOverlay(origin);
    if (!hasPoint(map, origin) || patient.points.isEmpty())
        return;
    const QVector<double>& o = map[origin];
    const QVector2D p = patient.points.first();
    m_translation.reset();
    m_translation.translate(double(p.x()) - o.at(0), double(p.y()) - o.at(1));
}

// Turn first, then shift: the pivot lies in the normal's own coordinates, so the reverse order
// would turn about another point. Landmarks absent from the map are skipped, and the outline joins
// their neighbours.
QVector<QVector2D> CProfilogramUICore::mapNormalPoints(const NormalPointMap& map) const
{
    QVector<QVector2D> polygon;
    for (const QString& name : profilogramLandmarks()) {
        if (!hasPoint(map, name))
            continue;
        const QVector<double>& p = map[name];
        const QPointF turned = m_rotation.map(QPointF(p.at(0), p.at(1)));
        const QPointF turnedF(double(float(turned.x())), double(float(turned.y())));
        const QPointF moved = m_translation.map(turnedF);
        polygon.append(QVector2D(float(moved.x()), float(moved.y())));
    }
    return polygon;
}

// ---- drawing ----

void CProfilogramUICore::refreshProfilogram()
{
    viewdeck::CView2D* view = selectedView2D();
    // The outlines are added as new overlays, so without this deletion each redraw would pile up
    // on the last.
    if (view)
        view->deleteOverlays(viewdeck::OverlayAll, QString());
    if (hasProfilogramLandmarks()) {
        drawPatientProfilogram();
        if (m_pOptionsItem && m_pOptionsItem->isAllAge())
            drawAllAgeNormals();
        else
            drawCurrentAgeNormal();
        showProfilogramLegend(true);
    } else {
        // A redraw for the gender may come while the tracing lacks landmarks:
        // a partial outline and an average placed without its origin landmark
        // (the last image's placement, or none) would mislead.
        showAgeLegend(false);
        showProfilogramLegend(false);
    }
    // The deletion above took the patient information box too.
    if (view)
        showPatientInfoOverlay(shownImageTag(view), view);
}

// Follows the order of profilogramLandmarks, as mapNormalPoints does, so both outlines run through
// the landmarks in the same sequence.
void CProfilogramUICore::drawPatientProfilogram()
{
    if (!selectedView2D())
        return;
    QVector<QVector2D> polygon;
    for (const QString& name : profilogramLandmarks()) {
        const viewdeck::SOverlayInfo overlay = findImageOverlay(name);
        if (!overlay.strName.isEmpty())
            polygon += overlay.points;
    }
    addProfilogramLines(polygon, makeProfilogramPatientStyle());
}

// The order is fixed: scale, compute turn and shift from the scaled map, then map the points. Each
// call builds its own map and recomputes the shared m_rotation and m_translation, so every age is
// placed by its own points.
void CProfilogramUICore::drawNormal(int gender, double age)
{
    NormalPointMap map = normalPoints(gender, age);
    scaleNormalPoints(map);
    updateNormalRotation(map);
    updateNormalTranslation(map);
    addProfilogramLines(mapNormalPoints(map), makeProfilogramAverageStyle());
}

void CProfilogramUICore::drawCurrentAgeNormal()
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
    drawNormal(m_pOptionsItem ? m_pOptionsItem->getGender() : 0, currentAgeValue());
}

void CProfilogramUICore::drawAllAgeNormals()
{
    if (!selectedView2D())
        return;
    if (!m_vecNormalData.isEmpty()) {
        showAgeLegend(true);
        const int gender = m_pOptionsItem ? m_pOptionsItem->getGender() : 0;
        for (double age : qAsConst(m_vecAgeClasses))
            drawNormal(gender, age);
    } else {
        // The built-in tables of both sexes.
        drawNormal(0, 0.0);
        // The age 0.0 has no effect in these two calls: without records normalPoints returns the
        // built-in table before it looks at the age.
        drawNormal(1, 0.0);
    }
}

// The modulo closes the outline: four corners give the edges 0-1, 1-2, 2-3 and 3-0. Fewer than two
// corners draw nothing.
void CProfilogramUICore::addProfilogramLines(const QVector<QVector2D>& polygon, const viewdeck::SOverlayStyleInfo& style)
{
    viewdeck::CView2D* view = selectedView2D();
    const int n = polygon.size();
    if (!view || n < 2)
        return;
    for (int i = 0; i < n; ++i) {
        viewdeck::SOverlayInfo edge;
        edge.type = viewdeck::OverlaySimpleLine;
        edge.points = {polygon.at(i), polygon.at((i + 1) % n)};
        edge.style = style;
        view->addOverlay(edge, QString());
    }
}

void CProfilogramUICore::showAgeLegend(bool show)
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    if (!show) {
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
        return;
    }
    setSuperimpositionInfoTextStyle(view, viewdeck::CView::InfoTopCenter);
    view->setInfoText(viewdeck::CView::InfoTopCenter,
                      legendLine(legendColour(makeProfilogramAverageStyle()),
                                 msg("Age: 8.5-18.5 (Two-Year Intervals)"))
                          + QStringLiteral("<br/>"));
    view->setInfoVisible(viewdeck::CView::InfoTopCenter, true);
}

// Both colours come from the styles the outlines are drawn with, so the legend follows changed
// settings at the next redraw.
void CProfilogramUICore::showProfilogramLegend(bool show)
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    if (!show) {
        view->setInfoVisible(viewdeck::CView::InfoBottomLeft, false);
        return;
    }
    setSuperimpositionInfoTextStyle(view, viewdeck::CView::InfoBottomLeft);
    view->setInfoText(viewdeck::CView::InfoBottomLeft,
                      legendLine(legendColour(makeProfilogramPatientStyle()), msg("Patient"))
                          + QStringLiteral("<br/>")
                          + legendLine(legendColour(makeProfilogramAverageStyle()), msg("Average")));
    view->setInfoVisible(viewdeck::CView::InfoBottomLeft, true);
}

} // namespace kalvora
