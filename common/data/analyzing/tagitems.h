#pragma once
// Tag items from the overlays a view holds, for saving an image's tag file:
// the annotations, one tracing group and a measurement's "Length" child. The
// text forms are those the overlay readers of tagoverlays.h take back. Only
// the state-1 entries of a style are stored.

#include "soverlayinfo.h"
#include "tag/ctaginfo.h"

#include <QString>
#include <QVector>

namespace kalvora {

CTagAnnotations annotationsFromOverlays(const QVector<viewdeck::SOverlayInfo>& overlays);
CTagLength lengthItem(const viewdeck::SOverlayInfo& overlay);
CTagMultiLength multiLengthItem(const viewdeck::SOverlayInfo& overlay);
CTagAngle angleItem(const viewdeck::SOverlayInfo& overlay);
CTagEllipse ellipseItem(const viewdeck::SOverlayInfo& overlay);
CTagMemo memoItem(const viewdeck::SOverlayInfo& overlay);
CTagRectangle rectangleItem(const viewdeck::SOverlayInfo& overlay);
CTagLines lineItem(const viewdeck::SOverlayInfo& overlay);
CTagFreeDraw freeDrawItem(const viewdeck::SOverlayInfo& overlay);
CTagText patientInfoItem(const viewdeck::SOverlayInfo& overlay);
// The patient box to store: the stored one (its font and stroke kept), taking
// the shown box's place and text only where they differ from what the view
// was given. A box the view fills in itself is not the user's change.
CTagText keptPatientInfo(const CTagText& stored, const CTagText& shown, const CTagText& given);
// What a view holds for a tag without a patient box: no text at the origin.
bool isEmptyPatientBox(const CTagText& box);

// Landmarks and splines of the list; constructed landmarks are left out.
CTagLandmarkList tracingGroupFromOverlays(const QVector<viewdeck::SOverlayInfo>& overlays, const QString& modality,
                                         bool fromNimbrel);
QVector<CTagLandmark> landmarkItemsFromOverlay(const viewdeck::SOverlayInfo& overlay, const QString& modality);
// "HL", "SL", "KO", "SO" or "CL" by the definition's kind; empty when unknown.
QString landmarkTypeCode(const QString& landmarkName, const QString& modality);

} // namespace kalvora
