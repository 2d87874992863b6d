// Automatic tracing from the analysis tab: the tracing toolkit's readiness,
// the start with its questions and the file to trace, and the two answers of
// the tracing object.
#include "canalysisuicore.h"
#include "cdurablefile.h"

#include "ccontrolitemanalysis.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemlandmarklist.h"
#include "ccontrolitemtracing.h"
#include "ctracingwithnimbrel.h"
#include "cuifxmessagedialog.h"
#include "cviewanalysistoolbar.h"
#include "imagefile/imagefileloading.h"
#include "processcheck.h"
#include "registry/cregistryreader.h"
#include "translation.h"
#include "layout/clayout.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace kalvora {

namespace {

// Path under HKEY_LOCAL_MACHINE where toolkitValue() reads the toolkit's settings, from its
// install directory to its process name.
const char* const kToolkitKey = "Software\\Velmora\\Nimbrel Toolkit\\Ortho";

QString toolkitValue(const char* name)
{
    return ReadRegistryKey(HKEY_LOCAL_MACHINE_ROOT, QString::fromLatin1(kToolkitKey), QString::fromLatin1(name), false);
}

} // namespace

// Three gates in order: installed, major version, process running. True comes back only when the
// process already runs. A start made here still ends in false, because the toolkit needs time to
// come up and the user has to ask again.
bool CAnalysisUICore::checkTracingEngine()
{
    if (toolkitValue("InstalledDirectory").isEmpty()) {
        log(Logsink::Debug, QStringLiteral("ai engine is not installed."));
        showMessageBox(msg("WARNING"),
                       msg("NIMBREL Toolkit for Ortho is not installed. Please try again after installing the toolkit."),
                       2, workspaceWidget());
        return false;
    }
    bool isNumber = false;
    const int major = toolkitValue("Major Version").toInt(&isNumber, 10);
    // A version text that is no number is only logged, and the process check still follows. A
    // readable version must be exactly 2: with "3" the user is told and the tracing does not
    // start.
    if (!isNumber) {
        log(Logsink::Debug, QStringLiteral("Failed to get a major version of NIMBREL Toolkit."));
    } else if (major != 2) {
        log(Logsink::Debug,
            QStringLiteral("A major version of ai engine is not compatible version. (A current version : %1)").arg(major));
        showMessageBox(msg("WARNING"),
                       msg("Kalvora is not compatible with currently installed NIMBREL Toolkit for Ortho.")
                           + QLatin1Char(' ') + msg("Please install NIMBREL Toolkit for Ortho v2.x."),
                       2, workspaceWidget());
        return false;
    }
    if (isProcessRunning(toolkitValue("ProcessName")))
        return true;
    log(Logsink::Debug, QStringLiteral("ai engine is not running."));
    const QString shortcut = toolkitValue("ShortcutName");
    // Success or failure of the launch changes only the log. The message and the false result are
    // the same, so the caller never goes on with a toolkit that is still starting.
    if (!startDetachedProgram(shortcut))
        log(Logsink::Warning, QStringLiteral("Failed to start the tracing toolkit (%1)").arg(shortcut));
    showMessageBox(msg("MESSAGE"),
                   msg("NIMBREL Toolkit for Ortho is not running. Please try again in a moment. It takes some time to "
                       "start the program."),
                   1, workspaceWidget());
    return false;
}

// Returns the path to hand to the toolkit: the given one for anything but a DCM file, a freshly
// written BMP beside the original for DCM, or an empty string when that copy fails. For example
// /a/scan.01.dcm becomes /a/scan.01.bmp, written first as /a/scan.01.bmp.part. The caller must
// treat an empty path as a failed tracing.
QString CAnalysisUICore::setDicomBmpCopy(const QString& imagePath)
{
    const QFileInfo info(imagePath);
    if (info.suffix().compare(QLatin1String("DCM"), Qt::CaseInsensitive) != 0)
        return imagePath;
    const QString bmp = QStringLiteral("%1/%2.bmp").arg(info.absolutePath(), info.completeBaseName());
    // Written under a temporary name and checked, so a stale or broken copy is never traced.
    const QString temporary = bmp + QStringLiteral(".part");
    QFile::remove(temporary);
    QImage image = loadImageFile(imagePath);
    // The BMP writer takes no 16-bit grey: the copy is written in 24-bit colour.
    if (!image.isNull() && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // The format is named outright because the .part ending does not tell it.
    if (image.isNull() || !kalvora::CDurableFile::savePicture(image, temporary, "BMP")) {
        QFile::remove(temporary);
        log(Logsink::Warning, QStringLiteral("Failed to write the image to trace: %1").arg(bmp));
        return QString();
    }
    if (!kalvora::CDurableFile::move(temporary, bmp)) {
        QFile::remove(temporary);
        log(Logsink::Warning, QStringLiteral("Failed to write the image to trace: %1").arg(bmp));
        return QString();
    }
    return bmp;
}

// Reads the current state and stores nothing, so it has to be called after m_bAutoTracing,
// m_bTracingMode or the shown image has changed.
void CAnalysisUICore::updateAutoTracingButton()
{
    if (!m_pTracingItem)
        return;
    const bool lateral = currentModality().compare(QLatin1String("Cephalo_Lateral"), Qt::CaseInsensitive) == 0;
    m_pTracingItem->setTracingWithNIMBRELEnabled(lateral && !m_bTracingMode && !m_bAutoTracing
                                                 && !currentFileName().isEmpty());
}

void CAnalysisUICore::slotTracingWithNIMBREL()
{
    log(Logsink::Info, QStringLiteral("tracing with NIMBREL"));
    // One automatic tracing at a time, of a shown image.
    if (m_bAutoTracing || !currentView2D() || currentFileName().isEmpty() || !hasViewImage(m_pCurrentView))
        return;
    if (!checkTracingEngine())
        return;

    // Stops at the first 2D view without calibration, so the user gets one warning at most. The
    // calibration editor opens only for images other than model photos, and the tracing goes on
    // whatever the user does there.
    for (viewdeck::CView* view : m_widget->views()) {
        auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
        if (!view2D || checkImageCalibration(view2D, nullptr, true))
            continue;
        showMessageBox(msg("WARNING"),
                       msg("This image does not have a calibration value. Set the calibration value to see the "
                           "correct length."),
                       2, workspaceWidget());
        if (!isModelPhoto(currentModality()))
            editImageForCalibration(view2D, nullptr);
        break;
    }

    // The traced landmarks are read again first, so the question below rests on what the image
    // holds now.
    refreshTracedLandmarks();
    QString question;
    // The question gathers what a new tracing would cost: existing landmarks, warping history, or
    // both on two lines. If it stays empty nothing is lost, and the user is not asked.
    if (m_pLandmarkListItem && !m_pLandmarkListItem->getTracedLandmarks().isEmpty())
        question = msg("Are you sure you want to delete the existing tracing results and try tracing with NIMBREL?");
    if (hasWarpingHistory() && currentModality() == QLatin1String("Cephalo_Lateral")) {
        if (!question.isEmpty())
            question += QLatin1Char('\n');
        question += msg("Warping history exists. Modifying the tracing information will delete the warping history.");
    }
    // What the user agreed to give up goes only when the new tracing is there.
    if (!question.isEmpty() && showMessageBox(msg("WARNING"), question, 1, workspaceWidget(), true, true) != 1)
        return;

    // Created at the first use and kept, with its connections made in the same place, so a later
    // tracing does not connect the answers twice.
    if (!m_pTracingWithNIMBREL) {
        m_pTracingWithNIMBREL = new CTracingWithNIMBREL(workspaceWidget());
        connect(m_pTracingWithNIMBREL, &CTracingWithNIMBREL::signalCompleteTracing, this,
                [this](QVector<viewdeck::SOverlayInfo> overlays) { completeAutoTracing(overlays); },
                Qt::DirectConnection);
        connect(m_pTracingWithNIMBREL, &CTracingWithNIMBREL::signalFailedTracing, this,
                [this](EAutoTracingResult result) { failAutoTracing(result); }, Qt::DirectConnection);
        connect(m_pTracingWithNIMBREL, &CTracingWithNIMBREL::signalAbortedTracing, this,
                [this]() { finishAutoTracing(); }, Qt::DirectConnection);
    }

    const QString path = setDicomBmpCopy(m_imageFileInfo.strFilePath);
    // The recordset key and file name are noted at the start, because another image may be opened
    // while the toolkit works. finishAutoTracing() compares them with what is shown then.
    m_autoTracingKey = currentRecordsetKey();
    m_strAutoTracingFile = currentFileName();
    m_bAutoTracingReplaces = !question.isEmpty();
    // Set before start(): the answers are connected directly, so one given inside start() runs
    // finishAutoTracing() at once, and setting the flag afterwards would leave it on for good.
    m_bAutoTracing = true;
    updateAutoTracingButton();
    // A copy that could not be written ends the same way as a failed tracing, which clears the
    // running flag and enables the button again.
    if (path.isEmpty())
        failAutoTracing(eAutoTracingNoResult);
    else
        m_pTracingWithNIMBREL->start(path);

    if (m_pToolBar)
        m_pToolBar->uncheckAllToolBars();
    // Override cursors form a stack and each restore takes off one, so the loop goes on until none
    // is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Common end of success, failure and abort: it clears the running flag, stops the progress and
// then refreshes the button, which depends on that flag. The result says whether the image the
// tracing was started for is still shown; an empty file name never counts as the same.
bool CAnalysisUICore::finishAutoTracing()
{
    m_bAutoTracing = false;
    if (m_pTracingWithNIMBREL)
        m_pTracingWithNIMBREL->stopProgress();
    const bool sameImage = currentRecordsetKey() == m_autoTracingKey && currentFileName() == m_strAutoTracingFile
                           && !m_strAutoTracingFile.isEmpty();
    updateAutoTracingButton();
    return sameImage;
}

void CAnalysisUICore::completeAutoTracing(const QVector<viewdeck::SOverlayInfo>& overlays)
{
    // Called before any early return, so the running state ends even when the result is dropped.
    const bool sameImage = finishAutoTracing();
    viewdeck::CView2D* view = currentView2D();
    if (!view)
        return;
    // The result belongs to the image it was started for, never to another one.
    if (!sameImage) {
        log(Logsink::Warning, QStringLiteral("automatic tracing result of %1 dropped: another image is shown")
                                  .arg(m_strAutoTracingFile));
        showMessageBox(msg("WARNING"),
                       msg("The automatic tracing finished after another image was opened. Its result was not "
                           "applied."),
                       2, workspaceWidget());
        return;
    }
    // A result without a landmark replaces nothing.
    if (overlays.isEmpty()) {
        log(Logsink::Warning, QStringLiteral("automatic tracing of %1 gave no landmark").arg(m_strAutoTracingFile));
        reportAutoTracingFailure(eAutoTracingNoResult);
        return;
    }
    // The old tracing goes only here, after the image and the result have been checked. A failed,
    // aborted or empty tracing leaves it untouched.
    if (m_bAutoTracingReplaces)
        clearTracing();
    for (const viewdeck::SOverlayInfo& overlay : overlays)
        view->addOverlay(overlay, QString());
    // Must follow the loop above: applyAnalysis() takes its landmarks from the overlays in the
    // view.
    if (m_pMainAnalysisItem)
        applyAnalysis(m_pMainAnalysisItem->getSelectedAnalysis());
    rebuildToothFigures();
    saveTagFile(true, true, m_bAutoTracingReplaces, true);
    updateTracedState();
    setTracingOverlaysEnabled(false);
    if (m_pImageItem)
        m_pImageItem->setAnalysisChecked(true);
}

// The running state ends before the message appears, so the button is already right while the
// message box is open.
void CAnalysisUICore::failAutoTracing(EAutoTracingResult result)
{
    finishAutoTracing();
    reportAutoTracingFailure(result);
}

void CAnalysisUICore::reportAutoTracingFailure(EAutoTracingResult result)
{
    // Only eAutoTracingNotReady has a text of its own; the other results, a tracing without
    // landmarks included, share the general failure text.
    const QString text = result == eAutoTracingNotReady
                             ? msg("Not ready for tracing. Please check the running status of NIMBREL Toolkit for "
                                   "Ortho.")
                             : msg("Auto tracing failed. Failed to create files required for tracing.");
    showMessageBox(msg("WARNING"), text, 2, workspaceWidget());
}

} // namespace kalvora
