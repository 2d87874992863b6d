/*
 * Draws any frame of the morph from one number, m_nCurrentFrame, which the play timer, the slots
 * and the export all set before they call renderFrame. Each drawing rebuilds the movement model
 * from the original overlay and the history rows, so frames can be shown in any order. The export
 * has its own timer: writeFrames starts it, writeNextFrame saves a picture a tick, and endWriting
 * stops it and reports the result.
 */
#include "cvtostomorpher.h"
#include "cdurablefile.h"

#include "appfolders.h"
#include "cvtostorenderer.h"
#include "warpinghistorytag.h"
#include "view/cview2d.h"

#include <QDir>
#include <QFileInfo>

namespace kalvora {

CVtoStoMorpher::CVtoStoMorpher(viewdeck::CView2D* view, const CVtoStoOverlay& original,
                               const CVtoStoMovement& movement, const QVector<SWarpingHistoryItem>& history,
                               QObject* parent)
    : QObject(parent)
    , m_pView(view)
    , m_original(original)
    , m_movement(movement)
    , m_history(history)
{
    m_timer.setInterval(m_nTimerInterval);
    connect(&m_timer, &QTimer::timeout, this, &CVtoStoMorpher::onMorphingTimer);
    // An interval of 0 fires once the pending events are handled, which lets the window work
    // between two frames.
    m_writeTimer.setInterval(0);
    connect(&m_writeTimer, &QTimer::timeout, this, &CVtoStoMorpher::writeNextFrame);
    m_nTotalFrames = totalFrames();
    // Without a view the frames are still counted and signalled, but nothing is drawn.
    if (!m_pView)
        return;
    QVector<QVector2D> keypoints = m_original.findOverlay(QStringLiteral("Upper profile")).points;
    keypoints += m_original.findOverlay(QStringLiteral("Lower profile")).points;
    const QVector<QVector2D> mapped =
        m_pView->mapPointsToImage(keypoints, CVtoStoRenderer::kForegroundImage, CVtoStoRenderer::kWarpTargetImage);
    // Both warped layers start from the same keypoints, the upper profile's followed by the
    // lower's.
    m_pView->setWarpOriginalKeypoints(mapped, CVtoStoRenderer::kOriginalPhotoImage);
    m_pView->setWarpOriginalKeypoints(mapped, CVtoStoRenderer::kWarpTargetImage);
}

// Frames lie between rows: 4 rows make 3 steps and 30 frames, while a single row has nothing to
// fade to.
int CVtoStoMorpher::totalFrames() const
{
    return m_history.size() < 2 ? 0 : m_nFramesPerStep * (m_history.size() - 1);
}

void CVtoStoMorpher::showFrame()
{
    const int rows = m_history.size();
    // Starting afresh matters: otherwise the rows would be applied on top of those of the frame
    // drawn before.
    m_movement.setOverlay(m_original);
    // With 4 rows, frame 23 gives k = 3: rows 1 and 2 are applied for the photograph layer, then
    // row 3 for the target layer above it. Row 0 is not applied. The first warp must come before
    // the next row, or both layers would show the same state.
    const int k = m_nCurrentFrame / m_nFramesPerStep + 1;
    int i = 1;
    while (i < k && i < rows - 1) {
        applyWarpingHistoryRow(m_movement, m_history.at(i));
        ++i;
    }
    CVtoStoRenderer renderer(m_pView, &m_movement);
    renderer.warpLayer(CVtoStoRenderer::kOriginalPhotoImage, CVtoStoRenderer::kForegroundImage);
    if (i < rows)
        applyWarpingHistoryRow(m_movement, m_history.at(i));
    renderer.warpLayer(CVtoStoRenderer::kWarpTargetImage, CVtoStoRenderer::kForegroundImage);
}

void CVtoStoMorpher::renderFrame()
{
    if (m_pView) {
        showFrame();
        // Frame 23 gives 0.3. The value runs from 0 to 0.9; the full state appears at the next
        // step's first frame, as the layer below.
        m_pView->setOpacity(float(m_nCurrentFrame % m_nFramesPerStep) / float(m_nFramesPerStep),
                            CVtoStoRenderer::kWarpTargetImage);
    }
    emit signalOffsetMoved(m_nCurrentFrame);
}

void CVtoStoMorpher::onMorphingTimer()
{
    ++m_nCurrentFrame;
    if (m_nCurrentFrame >= m_nTotalFrames) {
        m_nCurrentFrame = 0;
        // Without repeat the number returns to 0 but nothing is redrawn, so the last frame stays
        // on view.
        if (!m_bRepeat) {
            m_timer.stop();
            emit signalStopPlaying();
            return;
        }
    }
    renderFrame();
}

void CVtoStoMorpher::slotPlay()
{
    if (m_nTotalFrames > 0)
        m_timer.start();
}

void CVtoStoMorpher::slotPause() { m_timer.stop(); }

void CVtoStoMorpher::slotStop()
{
    m_timer.stop();
    m_nCurrentFrame = 0;
    renderFrame();
}

// 10 frames jump by 2, 20 by 4, 30 by 3 and 100 by 10.
int CVtoStoMorpher::stepSize() const
{
    if (m_nTotalFrames <= 10)
        return 2;
    if (m_nTotalFrames <= 20)
        return 4;
    return m_nTotalFrames / 10;
}

void CVtoStoMorpher::slotRewind()
{
    m_nCurrentFrame = std::max(m_nCurrentFrame - stepSize(), 0);
    renderFrame();
}

void CVtoStoMorpher::slotFastForward()
{
    // The outer max is for an empty morph, where the last frame would be -1.
    m_nCurrentFrame = std::max(0, std::min(m_nCurrentFrame + stepSize(), m_nTotalFrames - 1));
    renderFrame();
}

void CVtoStoMorpher::slotSearch(int nOffset)
{
    if (nOffset < 0 || nOffset >= m_nTotalFrames)
        return;
    m_nCurrentFrame = nOffset;
    renderFrame();
}

void CVtoStoMorpher::slotSetRepeat(bool bRepeat) { m_bRepeat = bRepeat; }

// Has to be called before writeFrames, whose slotStop ends playing and sets the frame to 0.
void CVtoStoMorpher::savePlaybackState()
{
    m_nSavedFrame = m_nCurrentFrame;
    m_bResume = m_timer.isActive();
}

// Clears what was saved, so a second call does nothing.
void CVtoStoMorpher::restorePlaybackState()
{
    if (m_nSavedFrame > 0 && m_nSavedFrame < m_nTotalFrames) {
        m_nCurrentFrame = m_nSavedFrame;
        renderFrame();
    }
    m_nSavedFrame = 0;
    if (m_bResume) {
        m_timer.start();
        m_bResume = false;
    }
}

QString CVtoStoMorpher::framesFolder(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return QString();
    const QString images = QDir::cleanPath(getImagesFolder());
    const QString folder = QDir::cleanPath(images + QLatin1Char('/') + name);
    // Only ever a folder strictly inside the images folder.
    const QString imagesCanonical = QFileInfo(images).canonicalFilePath();
    // A folder that does not exist has no canonical path, so the images folder must be there
    // before this is called.
    if (imagesCanonical.isEmpty() || QFileInfo(folder).absolutePath() != images)
        return QString();
    const QFileInfo existing(folder);
    // An existing entry may be a link: its target must lie directly in the images folder too,
    // since writeFrames deletes the folder with its contents.
    if (existing.exists()) {
        const QString canonical = existing.canonicalFilePath();
        if (canonical.isEmpty() || QFileInfo(canonical).absolutePath() != imagesCanonical)
            return QString();
    }
    return folder;
}

QString CVtoStoMorpher::escapedPatternName(const QString& name)
{
    QString escaped = name;
    return escaped.replace(QLatin1Char('%'), QLatin1String("%%"));
}

bool CVtoStoMorpher::writeFrames(const QString& name)
{
    if (m_bWriting)
        return false;
    QDir().mkpath(getImagesFolder());
    const QString folder = framesFolder(name);
    if (folder.isEmpty())
        return false;
    // Frames of an earlier, longer morph would otherwise remain and match the same file pattern.
    QDir dir(folder);
    if (dir.exists())
        dir.removeRecursively();
    if (!QDir().mkpath(folder))
        return false;
    // Stops the play timer, which would move the current frame during the export.
    slotStop();
    m_bWriting = true;
    m_writeFolder = folder;
    m_writeName = name;
    m_nWriteFrame = 0;
    // A frame a step: between them the export's progress window repaints and
    // its Stop is handled.
    m_writeTimer.start();
    return true;
}

void CVtoStoMorpher::writeNextFrame()
{
    // Cancelled since the last frame.
    if (!m_bWriting) {
        endWriting(false);
        return;
    }
    if (m_nWriteFrame < m_nTotalFrames) {
        const int f = m_nWriteFrame;
        m_nCurrentFrame = f;
        renderFrame();
        const QImage image = m_pView ? m_pView->captureImage(viewdeck::CView2D::CaptureImageOnly, 1.0f) : QImage();
        const QString file = m_writeFolder + QLatin1Char('/') + m_writeName + QLatin1Char('_')
                             + QStringLiteral("%1").arg(f, 3, 10, QLatin1Char('0')) + QStringLiteral(".bmp");
        // A frame that cannot be written ends the export as a failure.
        if (!kalvora::CDurableFile::savePicture(image, file, "BMP", -1, kalvora::CDurableFile::ESync::eByCaller)) {
            endWriting(false);
            return;
        }
        // After the last frame control falls through, so the export ends in the same tick. A morph
        // without frames ends as written at its first tick.
        if (++m_nWriteFrame < m_nTotalFrames)
            return;
    }
    endWriting(true);
}

void CVtoStoMorpher::endWriting(bool written)
{
    m_writeTimer.stop();
    slotStop();
    // Cleared before the signal, so that a receiver may start the next export at once.
    m_bWriting = false;
    emit signalFramesWritten(written);
}

} // namespace kalvora
