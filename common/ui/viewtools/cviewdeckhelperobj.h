#pragma once
// Renders a 2D view for export or printing, laid out at one size whatever the
// window (CView2D::capturePaperImage), with the patient line of the view
// replaced for that picture by the text the export must show.

#include "view/cview2d.h"

#include <QImage>
#include <QObject>
#include <QPointer>

namespace kalvora {

class CViewdeckHelperObj : public QObject
{
    Q_OBJECT
public:
    // The scale of the prints and exports: four pixels a pixel of the paper layout.
    static constexpr float kPaperScale = 4.0f;

    explicit CViewdeckHelperObj(QObject* parent = nullptr);
    ~CViewdeckHelperObj() override;

    // Asks the anonymise question exactly when isAnonymizeExport() says so.
    QImage captureImage(viewdeck::CView2D* view, viewdeck::CView2D::ECaptureOption option, float scale);
    // A cancelled question gives a null image.
    QImage captureImage(viewdeck::CView2D* view, viewdeck::CView2D::ECaptureOption option, float scale,
                        bool askAnonymize);
    // Mode -1: the view as it is; 0 the patient line unmasked, 1 masked.
    QImage captureImageWithPatientInfo(viewdeck::CView2D* view, viewdeck::CView2D::ECaptureOption option, float scale,
                                       int mode);

private:
    QPointer<QObject> m_pParent;
};

} // namespace kalvora
