/*
 * Joins a renderer's signals to a cloned 3D controller. Once the scene's item exists the renderer
 * starts, and after each written file its progress is set on the clone as the morph value before
 * the next frame is asked for. Percent, end and failure go out as signals of the tile's own
 * controller. When the tile has no 3D controller, nothing is created and no signal comes.
 */
#include "offscreen/cview3dmorphexport.h"

#include "controller/cviewcontroller3d.h"
#include "offscreen/cviewoffscreenrenderer.h"
#include "view/ctile.h"

namespace viewdeck {

CView3DMorphExport::CView3DMorphExport(CTile* tile, const QString& folder, const QString& prefix, const QString& extension,
                                       QSize frameSize, int durationMs, int framesPerSecond)
    : QObject(tile)
{
    m_controller = tile ? qobject_cast<CViewController3D*>(tile->controller()) : nullptr;
    if (!m_controller)
        return;
    m_clone = qobject_cast<CViewController3D*>(m_controller->clone(nullptr));
    m_renderer = new CViewOffScreenRenderer(this);
    m_renderer->setExportParameters(prefix, folder, extension, frameSize, 1.0, durationMs, framesPerSecond);
    connect(m_renderer, &CViewOffScreenRenderer::signalRenderProgressChanged, this, &CView3DMorphExport::slotUpdateRenderAnimation);
    connect(m_renderer, &CViewOffScreenRenderer::signalFileProgressChanged, this, &CView3DMorphExport::slotFileProgressChanged);
    connect(m_renderer, &CViewOffScreenRenderer::signalFinished, this, &CView3DMorphExport::slotFinished);
    connect(m_renderer, &CViewOffScreenRenderer::signalFailed, this, &CView3DMorphExport::slotFailed);
    connect(m_renderer, &CViewOffScreenRenderer::signalItemCreated, this, &CView3DMorphExport::startExporting);
    // The connections must exist by now: loading can finish inside this call, and
    // signalItemCreated then starts the export before the constructor returns.
    m_renderer->loadQml(m_controller->qmlFile(), m_clone);
}

CView3DMorphExport::~CView3DMorphExport()
{
    // The scene holds the clone as a context property, so the renderer goes first.
    delete m_renderer;
    delete m_clone;
}

void CView3DMorphExport::startExporting()
{
    if (m_renderer)
        m_renderer->startRendering();
}

void CView3DMorphExport::slotUpdateRenderAnimation(float progress)
{
    if (m_clone)
        m_clone->setMorphValue(progress);
    if (m_renderer)
        m_renderer->renderNextFrame();
}

void CView3DMorphExport::slotFileProgressChanged(int progress)
{
    if (m_controller)
        emit m_controller->morphExportProgressUpdate(progress);
}

void CView3DMorphExport::slotFinished()
{
    if (m_controller)
        emit m_controller->morphExportFinished();
}

void CView3DMorphExport::slotFailed()
{
    if (!m_controller)
        return;
    // Sent before the finished report, so that a listener already knows of the failure when the
    // end arrives.
    emit m_controller->morphExportProgressUpdate(-1);
    emit m_controller->morphExportFinished();
}

} // namespace viewdeck
