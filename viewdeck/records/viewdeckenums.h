/*
 * Plain enumerations with every value written out, so that inserting or moving an entry does not
 * renumber the others.
 */
#pragma once
// Enumerations of the view library's boundary.

namespace viewdeck {

enum EViewType {
    ViewType2D = 0,
    ViewType3D = 1,
    ViewTypeVideo = 2
};

enum EOverlayType {
    OverlaySingleLength = 0,
    OverlayMultiLength = 1,
    OverlayAngle = 2,
    OverlayEllipse = 3,
    OverlayMemo = 4,
    OverlayRectangle = 5,
    OverlayLine = 6,
    OverlayFreeDraw = 7,
    OverlayLandmark = 8,
    OverlaySimpleLine = 9,
    OverlaySimpleArc = 10,
    OverlaySpline = 11,
    OverlayIncisedSpline = 12,
    OverlaySimpleText = 13,
    OverlayTextInfo = 14,
    OverlayPolygon = 15,
    // Follows the sixteen kinds 0 to 15. The -1 that SOverlayInfo uses for "no overlay" has no
    // enumerator here.
    OverlayAll = 16
};

enum ELandmarkShape {
    LandmarkShapeCross = 0,
    LandmarkShapeCrossCircle = 1,
    LandmarkShapeDot = 2
};

enum EInfoTextStyle {
    InfoTextNormal = 0,
    InfoTextOutline = 1,
    InfoTextRaised = 2,
    InfoTextSunken = 3
};

enum EToastPopupPosition {
    ToastBottom = 0,
    ToastTop = 1,
    ToastCenter = 2
};

enum EUIStatus {
    // Same order as the four entries of SOverlayStyleInfo's lineStyles and labelStyles.
    UIDisabled = 0,
    UINormal = 1,
    UIHover = 2,
    UISelected = 3
};

} // namespace viewdeck
