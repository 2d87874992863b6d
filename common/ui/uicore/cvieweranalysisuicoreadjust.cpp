// Display adjustments, stored transforms and image edits of the shared UI core.

#include "cvieweranalysisuicore.h"
#include "cstorequestion.h"

#include "analysis/imagetypes.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemrecordset.h"
#include "cimageeditdialog.h"
#include "ctagbridge.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "initialtag.h"
#include "simageeditresult.h"
#include "tag/ctaginfo.h"
#include "translation.h"
#include "view/cview2d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QGuiApplication>
#include <QSignalBlocker>

namespace kalvora {

// Puts display adjustments, stored transforms and image edits onto the views. A change in the
// image item goes through a slot to applyAdjustment, which calls the matching setter on the
// selected 2D view, once for the file in m_imageFileInfo and once more for the background file
// while m_bBackgroundImage is set; with no 2D view selected nothing happens. In the other
// direction, applyImageAdjustments writes stored values into both the controls and a view. The
// edit methods save the view's tag, run the edit dialog, commit or roll back, and then read the
// tags again, so the view's record follows what was stored.
void CViewerAnalysisUICore::applyAdjustment(void (CView2D::*setter)(float, QString), float value)
{
    auto* view = qobject_cast<CView2D*>(selectedView());
    if (!view)
        return;
    (view->*setter)(value, m_imageFileInfo.strFileName);
    if (m_bBackgroundImage)
        (view->*setter)(value, m_strBackgroundFileName);
}

// The type of the setter picks the overload: the on/off setters such as setInvert come here, while
// setBrightness and setContrast take a float and go to the one above.
void CViewerAnalysisUICore::applyAdjustment(void (CView2D::*setter)(bool, QString), bool value)
{
    auto* view = qobject_cast<CView2D*>(selectedView());
    if (!view)
        return;
    (view->*setter)(value, m_imageFileInfo.strFileName);
    if (m_bBackgroundImage)
        (view->*setter)(value, m_strBackgroundFileName);
}

void CViewerAnalysisUICore::slotChangedBrightness(float nValue)
{
    applyAdjustment(&CView2D::setBrightness, nValue);
}

void CViewerAnalysisUICore::slotChangedContrast(float nValue)
{
    applyAdjustment(&CView2D::setContrast, nValue);
}

void CViewerAnalysisUICore::slotCheckedSharpen(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("sharpen : %1").arg(bChecked ? 1 : 0));
    applyAdjustment(&CView2D::setSharpening, bChecked);
}

void CViewerAnalysisUICore::slotCheckedMaxSharpen(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("max sharpen : %1").arg(bChecked ? 1 : 0));
    applyAdjustment(&CView2D::setMaxSharpening, bChecked);
}

void CViewerAnalysisUICore::slotCheckedInverse(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("inverse : %1").arg(bChecked ? 1 : 0));
    applyAdjustment(&CView2D::setInvert, bChecked);
}

void CViewerAnalysisUICore::slotCheckedFilm(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("film : %1").arg(bChecked ? 1 : 0));
    applyAdjustment(&CView2D::setFilmEffect, bChecked);
}

// Writes one set of stored adjustments to the image item's controls and to the view. It relies on
// m_imageFileInfo and m_strBackgroundFileName already naming the files that belong to this view.
void CViewerAnalysisUICore::applyImageAdjustments(CView2D* view, const CEditProperties& properties)
{
    if (!view)
        return;
    if (m_pImageItemContainer)
        m_pImageItemContainer->setEnabled(true);
    // The controls show one image at a time, the selected view's. Filling another view must not
    // change them, except in analysis mode, where the values are shown whichever view is passed.
    if (m_pImageItem && (view == m_widget->selectedView() || m_bAnalysisMode)) {
        m_pImageItem->setBrightness(properties.getBrightness());
        m_pImageItem->setContrast(properties.getContrast());
        m_pImageItem->setSharpenChecked(properties.getSharpen());
        m_pImageItem->setMaxSharpenChecked(properties.getMaxSharpen());
        m_pImageItem->setInverseChecked(properties.getInverse());
        m_pImageItem->setFilmChecked(properties.getFilmEffect());
    }
    auto apply = [&](const QString& name) {
        view->setBrightness(properties.getBrightness(), name);
        view->setContrast(properties.getContrast(), name);
        // The two sharpening levels exclude each other: with both stored, plain sharpening wins
        // and the maximum is not applied. With neither stored, sharpening is switched off
        // explicitly so that an earlier setting does not stay on the view.
        if (properties.getSharpen())
            view->setSharpening(true, name);
        else if (properties.getMaxSharpen())
            view->setMaxSharpening(true, name);
        else
            view->setSharpening(false, name);
        view->setInvert(properties.getInverse(), name);
        view->setFilmEffect(properties.getFilmEffect(), name);
    };
    // When the view's selected image is neither of the two known files, the adjustments are also
    // applied without a file name, before the named calls.
    const QString selected = view->getSelectedImage();
    if (selected != m_imageFileInfo.strFileName && selected != m_strBackgroundFileName)
        apply(QString());
    apply(m_imageFileInfo.strFileName);
    if (m_bBackgroundImage)
        apply(m_strBackgroundFileName);
}

// Replays the initial transform kept in the image's tag and then fits the view. An image without a
// tag is still fitted; a view that is not 2D, or an image without a modality, is left alone.
void CViewerAnalysisUICore::applyStoredImageTransform(CView* view)
{
    auto* view2D = qobject_cast<CView2D*>(view);
    CRecordsetImage image = viewImage(view);
    if (!view2D || image.getModality().isEmpty())
        return;
    QSharedPointer<CTagInfo> tagInfo = image.getKVATag(SRecordsetKey(), false);
    if (tagInfo) {
        const CTagImageInitial initial = tagInfo->getImageInitial();
        applyInitialTagToView(view2D, initial, image.getFileName(), false);
        // The background has to turn and move with its image. It belongs to the image when its
        // name contains the part before the first dot: for "a1.jpg" that part is "a1", which
        // "a1_background.jpg" contains.
        if (m_bAnalysisMode && !m_strBackgroundFileName.isEmpty()) {
            const QStringList parts = image.getFileName().split(QLatin1Char('.'), Qt::SkipEmptyParts);
            if (!parts.isEmpty() && m_strBackgroundFileName.contains(parts.first()))
                applyInitialTagToView(view2D, initial, m_strBackgroundFileName, false);
        }
    }
    fitToPage(view);
}

// Drops the current layout's item from the tag, stores the tag and redraws the view from what is
// then read.
void CViewerAnalysisUICore::resetImageEdits(CView* view)
{
    CRecordsetImage image = viewImage(view);
    QSharedPointer<CTagInfo> tagInfo = image.getKVATag(SRecordsetKey(), false);
    if (!tagInfo)
        return;
    tagInfo->removeItemByName(m_layoutInfo.getTagItemName());
    // The store compares the server's tag with this base, so it has to be the one the view was
    // drawn from, not the one read last.
    image.setTagBase(viewShownBase(view));
    const EStoreResult stored = storeTagAsking(image, true, nullptr);
    // The shown base moves on only when the tag reached the store, as it was or merged. After any
    // other result this step leaves it unchanged.
    if (stored == EStoreResult::eStored || stored == EStoreResult::eMerged)
        setViewShownBase(view, image.tagBase());
    loadViewTags(view, image, 2);
    if (auto* view2D = qobject_cast<CView2D*>(view))
        view2D->fillModeChanged(true);
}

// Returns true when the caller may go on, which is not the same as calibrated: with no view, no
// selected image or no file name it returns true while *pCalibrated stays false. Silent mode
// answers false for an uncalibrated image without asking.
bool CViewerAnalysisUICore::checkImageCalibration(CView2D* view, bool* pCalibrated, bool bSilent)
{
    bool calibrated = false;
    if (pCalibrated)
        *pCalibrated = false;
    if (!view || view->getSelectedImage().isEmpty())
        return true;
    CRecordsetImage image = viewImage(view);
    if (image.getFileName().isEmpty())
        return true;
    QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    if (tag && tag->isCalibrated()) {
        if (pCalibrated)
            *pCalibrated = true;
        return true;
    }
    if (bSilent)
        return false;
    const QString text = msg("The image has no calibration information.") + QLatin1Char('\n')
                       + msg("Are you sure you want to edit current image?");
    // Any answer but 1 counts as a refusal, and the length tool is told to cancel.
    if (showMessageBox(msg("WARNING"), text, 2, workspaceWidget(), true, true) != 1) {
        emit signalCancelLength();
        return false;
    }
    const bool result = editImageForCalibration(view, &calibrated);
    if (pCalibrated)
        *pCalibrated = calibrated;
    if (!calibrated) {
        emit signalCancelLength();
        QGuiApplication::restoreOverrideCursor();
    }
    return result;
}

bool CViewerAnalysisUICore::editImageForCalibration(CView* view, bool* pCalibrated)
{
    if (pCalibrated)
        *pCalibrated = false;
    auto* view2D = qobject_cast<CView2D*>(view);
    if (!view2D)
        return false;
    CRecordsetImage image = viewImage(view);
    const int kind = imageTypeFromString(image.getModality());
    // An image of type 0 is edited together with one of type 11, and type 1 with type 12, but only
    // when the recordset holds that partner.
    const bool withPaired = (kind == 0 && recordsetHasModality(11)) || (kind == 1 && recordsetHasModality(12));
    // Keeps the recordset item from emitting signals during the whole edit, including the tag
    // reload below; it is released on return.
    const QSignalBlocker blocker(m_pRecordsetItem);
    if (!editImage(view, image, withPaired))
        return false;
    // The edit stored its calibration in a tag read afresh: the copy taken
    // before the dialog still holds the old one.
    loadViewTags(view, image, 2);
    return loadCalibrationValue(view2D, viewImage(view), pCalibrated);
}

// Runs the edit dialog on a copy of the image. The view may be null when no view shows the image,
// and then the state check and the save are skipped. True means that the dialog was accepted, even
// if some steps of the commit failed.
bool CViewerAnalysisUICore::editImage(CView* view, CRecordsetImage image, bool bWithPaired)
{
    const SRecordsetKey key = currentRecordsetKey();
    if (view) {
        // Only a fully shown image (state 2) can be edited. Its unsaved tag changes are sent out
        // first, before the tags are read for the dialog.
        if (viewImageState(view) != 2)
            return false;
        emit signalSaveTagFile(view, image);
    }
    image.getX9Tag(false);
    image.getKVATag(key, true);
    CRecordsetImage paired;
    if (bWithPaired) {
        paired = pairedCephalogram(image.getModality(), key);
        paired.getX9Tag(false);
        paired.getKVATag(key, true);
    }
    CImageEditContext context;
    CImageEditDialog dialog(&image, &key, bWithPaired ? &paired : nullptr, &context, workspaceWidget());
    dialog.setOwner("Patient");
    // A cancelled dialog may already have changed something through the context, so the edit is
    // rolled back before leaving.
    if (dialog.exec() != 1) {
        context.rollbackEdit(image, key);
        return false;
    }
    // The paired film names this photo as registered to it: the edit's last step.
    if (bWithPaired) {
        // The film is looked up again because the dialog ran since the first lookup. It is queued
        // for registration only when it names another file; names differing just in case count as
        // equal.
        const CRecordsetImage ceph = pairedCephalogram(image.getModality(), key);
        if (ceph.getRegisteredFileName().compare(image.getFileName(), Qt::CaseInsensitive) != 0)
            context.strFilmToRegister = ceph.getFileName();
    }
    QStringList failed;
    if (!context.commitEdit(image, key, &failed))
        showMessageBox(msg("WARNING"),
                       msg("The image edit was not stored completely: %1.").arg(failed.join(QStringLiteral(", ")))
                           + (context.bKeptUnsent ? QLatin1Char(' ')
                                                        + msg("The edit is kept on this computer and its steps not "
                                                              "stored are sent again shortly and after a restart.")
                                                  : QString()),
                       2, workspaceWidget());
    const int kind = imageTypeFromString(image.getModality());
    // After a film that has a registered photo, the photo is edited too, with the film as its
    // partner. The nested call goes no further unless the photo is itself of type 11 or 12, and
    // its result does not change this one.
    if ((kind == 11 || kind == 12) && !image.getRegisteredFileName().isEmpty()) {
        CRecordsetImage photo = pairedPhoto(image.getModality(), key);
        if (!photo.getFileName().isEmpty()) {
            photo.getKVATag(key, true);
            // Stays null when no 2D view shows the photo; the photo is then edited without a view.
            CView* photoView = nullptr;
            for (CView* candidate : viewsWithImages()) {
                const CRecordsetImage shown = viewImage(candidate);
                if (qobject_cast<CView2D*>(candidate) && shown.getModality() == photo.getModality()
                    && shown.getLocalFileName() == photo.getLocalFileName()) {
                    photoView = candidate;
                    break;
                }
            }
            editImage(photoView, photo, true);
        }
    }
    return true;
}

} // namespace kalvora
