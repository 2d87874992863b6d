/*
 * Renders a 2D view to an image and can swap the text of its patient overlay for the time of the
 * capture. Both captureImage overloads lead to captureImageWithPatientInfo: the shorter one looks
 * up whether to ask about anonymising, the other asks and turns the answer into a mode. The
 * overlay read before the capture is the pattern for the export text and for the text set
 * afterwards.
 */
#include "cviewdeckhelperobj.h"

#include "canonymizepatientinfo.h"
#include "records/soverlayinfo.h"
#include "spatientdisplayinfo.h"

#include <QWidget>
#include <QPointer>

namespace kalvora {

namespace {

const QString kPatientOverlay = QStringLiteral("PatientInfoOverlay");

bool isUsable(const viewdeck::SOverlayInfo& overlay)
{
    // The swap reuses this overlay with new text, so it must already have a point and a first text
    // that is not empty.
    return overlay.type == viewdeck::OverlayTextInfo && overlay.strName == kPatientOverlay && !overlay.texts.isEmpty()
           && !overlay.texts.first().isEmpty() && !overlay.points.isEmpty();
}

// The overlay with its text replaced, shown again in place of the old one.
void replacePatientText(viewdeck::CView2D* view, viewdeck::SOverlayInfo overlay, const QString& text)
{
    overlay.texts = {text};
    view->deleteOverlaysInType(viewdeck::OverlayTextInfo, kPatientOverlay);
    view->addPreviewOverlay(overlay);
}

} // namespace

CViewdeckHelperObj::CViewdeckHelperObj(QObject* parent)
    : QObject(parent)
    , m_pParent(parent)
{
}

CViewdeckHelperObj::~CViewdeckHelperObj()
{
    m_pParent = nullptr;
}

QImage CViewdeckHelperObj::captureImage(viewdeck::CView2D* view, viewdeck::CView2D::ECaptureOption option,
                                        float scale)
{
    return captureImage(view, option, scale, isAnonymizeExport());
}

QImage CViewdeckHelperObj::captureImage(viewdeck::CView2D* view, viewdeck::CView2D::ECaptureOption option,
                                        float scale, bool askAnonymize)
{
    // Stays -1 when nothing is asked, which leaves the patient line untouched; an accepted
    // question gives 1 for masked or 0 for unmasked.
    int mode = -1;
    if (askAnonymize) {
        // The view can be closed while the question runs.
        const QPointer<viewdeck::CView2D> guarded(view);
        CAnonymizePatientInfo question(qobject_cast<QWidget*>(m_pParent.data()));
        if (question.exec() != QDialog::Accepted || !guarded)
            return QImage();
        mode = question.isAnonymized() ? 1 : 0;
    }
    return captureImageWithPatientInfo(view, option, scale, mode);
}

QImage CViewdeckHelperObj::captureImageWithPatientInfo(viewdeck::CView2D* view,
                                                       viewdeck::CView2D::ECaptureOption option, float scale, int mode)
{
    if (!view)
        return QImage();
    const viewdeck::SOverlayInfo overlay = view->getOverlay(kPatientOverlay);
    const bool visible = view->getOverlayVisible(kPatientOverlay);
    // A hidden or empty overlay is left alone, so the capture does not bring up a patient line the
    // view was not showing.
    const bool swap = mode >= 0 && isUsable(overlay) && visible;
    if (swap)
        replacePatientText(view, overlay, getPatientInfoText(mode == 1, true));
    const QImage image = view->capturePaperImage(option, scale);
    if (swap) {
        replacePatientText(view, overlay, getPatientInfoText(false, false));
        view->setOverlayVisible(kPatientOverlay, visible);
    }
    return image;
}

} // namespace kalvora
