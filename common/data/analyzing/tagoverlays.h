#pragma once
// Overlays from an image's tag info: the annotations, the patient-information
// box, the tracing (landmarks, skeleton paths, soft-tissue outlines), the
// model-analysis measurements and the realigned outlines of a simulation.
// Stateless: the shared settings and the analysis definitions are read from
// the data hub at each call.

#include "soverlayinfo.h"
#include "tag/ctaginfo.h"

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector2D>
#include <QVector>

namespace kalvora {

using OverlayList = QVector<viewdeck::SOverlayInfo>;
// Outlines under construction by name; ordered by name, so a group's outline
// overlays always come out in the same order.
using OutlineTable = QMap<QString, viewdeck::SOverlayInfo>;

// The image's whole overlay list: annotations, patient information, tracing.
OverlayList overlaysFromTagInfo(const QSharedPointer<CTagInfo>& tagInfo, const QString& modality);

// The eight annotation kinds in a fixed order, then the patient information.
OverlayList annotationOverlays(const CTagAnnotations& annotations);
OverlayList angleOverlays(const QVector<CTagAngle>& items);
OverlayList ellipseOverlays(const QVector<CTagEllipse>& items);
OverlayList freeDrawOverlays(const QVector<CTagFreeDraw>& items);
OverlayList lengthOverlays(const QVector<CTagLength>& items);
OverlayList lineOverlays(const QVector<CTagLines>& items);
OverlayList memoOverlays(const QVector<CTagMemo>& items);
OverlayList multiLengthOverlays(const QVector<CTagMultiLength>& items);
OverlayList rectangleOverlays(const QVector<CTagRectangle>& items);
viewdeck::SOverlayInfo patientInfoOverlay(const CTagText& item);

// Landmark, path and outline overlays of every tracing group.
OverlayList tracingOverlays(const QVector<CTagLandmarkList>& groups, const QString& modality);
void addOutlinePoint(const CTagLandmark& item, const QString& outlineName, const QString& modality,
                     viewdeck::SOverlayInfo& outline);
QStringList outlinesOfLandmark(const QString& landmarkName, const QString& modality);
QStringList outlinePointNames(const QString& modality, const QString& outlineName);
// Only outlines with every point of their definition, in definition order.
OverlayList orderedOutlineOverlays(const OutlineTable& table, const QString& modality);
QString landmarkShortName(const QString& landmarkName, const QString& modality);

// Model-analysis measurements drawn from their first "Length" child.
OverlayList modelMeasurementOverlays(const QVector<CTagMeasurement>& measurements);
// The drawings stored with the tag info's measurement items, in stored order:
// a spline for more than two points, a single length for two, none for fewer.
OverlayList drawingOverlaysFromTagInfo(const QSharedPointer<CTagInfo>& tagInfo);
// Complete outlines of the simulation's realigned soft-tissue landmarks.
OverlayList outlineOverlays(const CTagSimulation& simulation, const QString& modality);

// Text forms of the tag file: a point "x,y", a font size "14pt".
QVector<QVector2D> pointsFromTexts(const QStringList& texts);
QStringList pointsToTexts(const viewdeck::SOverlayInfo& overlay);
QStringList pointTextAt(const viewdeck::SOverlayInfo& overlay, int index);
float fontSizeFromText(const QString& text);

// Label texts of the label items; the first item sets the label record's size,
// colour and alpha.
QVector<QString> labelItemTexts(const QVector<CTagText>& labels, viewdeck::SOverlayLabelStyle& label);
QVector<QVector2D> labelItemPositions(const QVector<CTagText>& labels);
// The stroke values of an item as a line record.
viewdeck::SOverlayLineStyle lineRecordOf(const CTagLineStyle& item);
// Widths cut to a whole number, state 2 one wider; labels of the given size.
viewdeck::SOverlayStyleInfo makeItemStyle(const viewdeck::SOverlayLineStyle& line, int fontSize);

} // namespace kalvora
