/*
 * Loads a QML scene into a window that a render control draws into a framebuffer object, then
 * reads each frame back and saves it. setExportParameters comes before loadQml, which sizes the
 * item from it, and startRendering needs the finished item. After each file a timer leads to
 * updateProgress, which signals the new progress. The listener must answer with renderNextFrame,
 * or the run stays where it is. m_state is 1 only during a run, and a cleared state ends the chain
 * at the next renderNextFrame.
 */
#include "offscreen/cviewoffscreenrenderer.h"
#include "cdurablefile.h"

#include "layout/viewcontroller.h"
#include "quickpartsplugin.h"

#include <QDebug>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

CViewOffScreenRenderer::CViewOffScreenRenderer(QObject* parent)
    : QObject(parent)
{
    QSurfaceFormat format;
    format.setDepthBufferSize(16);
    format.setStencilBufferSize(8);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    m_context = new QOpenGLContext();
    m_context->setFormat(format);
    m_context->create();
    m_surface = new QOffscreenSurface();
    // Takes the format the created context really got, which may differ from the one asked for.
    m_surface->setFormat(m_context->format());
    m_surface->create();
    m_renderControl = new QQuickRenderControl(this);
    m_window = new QQuickWindow(m_renderControl);
    m_engine = new QQmlEngine();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // The plug-in is the library the program linked, wherever it lies.
    m_engine->addPluginPath(QuickpartsPlugin::libraryFolder());
    if (!m_engine->incubationController())
        m_engine->setIncubationController(m_window->incubationController());
    // A failure is only noted here; startRendering reports it, when listeners can be connected.
    m_contextReady = m_context->isValid() && m_context->makeCurrent(m_surface);
    if (m_contextReady)
        m_renderControl->initialize(m_context);
}

CViewOffScreenRenderer::~CViewOffScreenRenderer()
{
    // The deletions below release OpenGL resources, which needs the context current; the context
    // itself goes last.
    if (m_context->isValid())
        m_context->makeCurrent(m_surface);
    delete m_renderControl;
    delete m_component;
    delete m_window;
    delete m_engine;
    delete m_fbo;
    m_context->doneCurrent();
    delete m_surface;
    delete m_context;
}

QString CViewOffScreenRenderer::frameFileName(const QString& prefix, int frame, const QString& extension)
{
    // arg sees only the number's own pattern, so a percent sign in the prefix stays untouched.
    // Prefix "capture", frame 7 and "jpg" give capture007.jpg; frame 1234 keeps its four digits.
    return prefix + QStringLiteral("%1").arg(frame, 3, 10, QLatin1Char('0')) + QLatin1Char('.') + extension;
}

void CViewOffScreenRenderer::setExportParameters(const QString& prefix, const QString& folder, const QString& extension,
                                                 QSize size, double ratio, int durationMs, int framesPerSecond)
{
    m_frameSize = size;
    m_devicePixelRatio = ratio;
    setRenderProgress(0.0f);
    if (m_fileProgress != 0)
        setFileProgress(0);
    m_durationMs = durationMs;
    m_framesPerSecond = framesPerSecond;
    m_prefix = prefix;
    m_folder = folder;
    m_extension = extension;
}

void CViewOffScreenRenderer::loadQml(const QString& qmlFile, Layout::ViewController* controller)
{
    if (m_rootItem)
        m_rootItem->deleteLater();
    m_rootItem = nullptr;
    if (m_component)
        m_component->deleteLater();
    m_component = new QQmlComponent(m_engine, QUrl(qmlFile), QQmlComponent::PreferSynchronous, this);
    // PreferSynchronous is no guarantee, so a component still loading is awaited; otherwise its
    // status is handled inside this call.
    if (m_component->isLoading()) {
        connect(m_component, &QQmlComponent::statusChanged, this,
                [this, controller](QQmlComponent::Status status) { onComponentStatusChanged(int(status), controller); });
    } else {
        onComponentStatusChanged(int(m_component->status()), controller);
    }
}

void CViewOffScreenRenderer::onComponentStatusChanged(int status, Layout::ViewController* controller)
{
    if (status != QQmlComponent::Ready) {
        const QString errors = m_component ? m_component->errorString() : QString();
        if (m_component)
            m_component->deleteLater();
        m_component = nullptr;
        fail(QStringLiteral("The view scene did not load: %1").arg(errors));
        return;
    }
    // Set before create, so that the scene's bindings find the controller when they are first
    // evaluated.
    m_engine->rootContext()->setContextProperty(QStringLiteral("contextualViewController"), controller);
    QObject* object = m_component->create(m_engine->rootContext());
    m_rootItem = qobject_cast<QQuickItem*>(object);
    if (!m_rootItem) {
        delete object;
        fail(QStringLiteral("The view scene made no item: %1").arg(m_component->errorString()));
        return;
    }
    // Frames are read back single-sampled; the 3D scenes' own multisampling
    // would cost about half of each frame under Mesa.
    for (QQuickItem* item : m_rootItem->findChildren<QQuickItem*>()) {
        if (item->inherits("Qt3DRender::Scene3DItem"))
            item->setProperty("multisample", false);
    }
    if (controller)
        controller->setup(m_rootItem);
    m_rootItem->setParentItem(m_window->contentItem());
    m_rootItem->setSize(QSizeF(m_frameSize));
    m_window->setGeometry(0, 0, m_frameSize.width(), m_frameSize.height());
    // Set before the signal, because a listener may call startRendering straight from it, and that
    // returns without this flag.
    m_itemReady = true;
    emit signalItemCreated();
}

void CViewOffScreenRenderer::startRendering()
{
    if (m_state == 1 || !m_itemReady)
        return;
    m_state = 1;
    if (!m_contextReady || !m_context->makeCurrent(m_surface)) {
        fail(QStringLiteral("The off-screen context cannot be made current"));
        return;
    }
    createFbo();
    m_frameIndex = 0;
    m_warmUpCount = 0;
    // Counts whole seconds: 4000 ms at 24 gives 96, 1500 ms gives 24 and 999 ms gives 0.
    m_frameCount = (m_durationMs / 1000) * m_framesPerSecond;
    warmUpStep();
}

void CViewOffScreenRenderer::createFbo()
{
    delete m_fbo;
    const QSize size(qRound(m_frameSize.width() * m_devicePixelRatio), qRound(m_frameSize.height() * m_devicePixelRatio));
    m_fbo = new QOpenGLFramebufferObject(size, QOpenGLFramebufferObject::CombinedDepthStencil, GL_TEXTURE_2D);
    m_window->setRenderTarget(m_fbo);
}

void CViewOffScreenRenderer::destroyFbo()
{
    if (m_context->isValid())
        m_context->makeCurrent(m_surface);
    // The window must let go of the framebuffer before it is deleted.
    m_window->setRenderTarget(nullptr);
    delete m_fbo;
    m_fbo = nullptr;
}

void CViewOffScreenRenderer::renderPass()
{
    m_window->showMinimized();
    m_context->makeCurrent(m_surface);
    // Qt Quick needs this order: polish settles the items, sync hands their state to the scene
    // graph, render draws it.
    m_renderControl->polishItems();
    m_renderControl->sync();
    m_renderControl->render();
    m_context->functions()->glFlush();
}

void CViewOffScreenRenderer::warmUpStep()
{
    // Counts 0 to 15 each make a pass, 16 in all, and the next call draws the first file.
    if (m_warmUpCount > 15) {
        renderNextFrame();
        return;
    }
    ++m_warmUpCount;
    if (m_state == 1)
        renderPass();
    QTimer::singleShot(100, this, [this] { warmUpStep(); });
}

void CViewOffScreenRenderer::renderNextFrame()
{
    if (m_state != 1)
        return;
    // Indexes 0 to m_frameCount pass, one file more than the count. A count of 96 gives files 001
    // to 097, the first drawn before this run signals any progress and the last at 96/96; a count
    // of 0 gives a single file.
    if (m_frameIndex > m_frameCount) {
        cleanup();
        return;
    }
    renderPass();
    ++m_frameIndex;
    const QString path = m_folder + QLatin1Char('/') + frameFileName(m_prefix, m_frameIndex, m_extension);
    const QImage frame = m_fbo->toImage();
    if (!kalvora::CDurableFile::savePicture(frame, path, m_extension.toLatin1().constData(), -1,
                                             kalvora::CDurableFile::ESync::eByCaller)) {
        fail(QStringLiteral("Cannot write the frame %1").arg(path));
        return;
    }
    QTimer::singleShot(100, this, [this] { updateProgress(); });
}

void CViewOffScreenRenderer::updateProgress()
{
    // Without frames (under a second) the one file is all: 100 once.
    const float progress = m_frameCount > 0 ? float(m_frameIndex) / float(m_frameCount) : 1.0f;
    const int percent = m_frameCount > 0 ? int(progress * 100.0f) : 100;
    // The percent goes out first, because setRenderProgress can lead directly to the next frame or
    // to signalFinished.
    if (percent != m_fileProgress)
        setFileProgress(percent);
    setRenderProgress(progress);
}

void CViewOffScreenRenderer::setRenderProgress(float progress)
{
    // An unchanged value sends no signal and so asks for no next frame. qFuzzyCompare does not
    // match a tiny value with zero, hence the second test.
    if (qFuzzyCompare(progress, m_renderProgress) || (qFuzzyIsNull(progress) && qFuzzyIsNull(m_renderProgress)))
        return;
    m_renderProgress = progress;
    emit signalRenderProgressChanged(progress);
}

void CViewOffScreenRenderer::setFileProgress(int progress)
{
    // The step after the last file exceeds the count: 97 of 96 gives 101, cut to 100 here.
    m_fileProgress = std::min(progress, 100);
    emit signalFileProgressChanged(m_fileProgress);
}

void CViewOffScreenRenderer::stop()
{
    // Sends no signal. The framebuffer stays until the next start or the destructor.
    m_state = 0;
    m_window->hide();
}

void CViewOffScreenRenderer::cleanup()
{
    m_state = 0;
    m_window->hide();
    destroyFbo();
    emit signalFinished();
}

void CViewOffScreenRenderer::fail(const QString& reason)
{
    m_state = 0;
    m_window->hide();
    qWarning().noquote() << "Morph export:" << reason;
    // Reported after the caller's own call returns, so that it waits first.
    QMetaObject::invokeMethod(this, [this, reason] { emit signalFailed(reason); }, Qt::QueuedConnection);
}
