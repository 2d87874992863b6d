/*
 * Draws a QML scene without a visible window: init() loads it, render() paints its root item into
 * a frame buffer and returns the pixels, and clear() drops it while engine, context and window
 * stay for the next scene. A render control takes the place of the window's own render loop, so a
 * frame is drawn only when render() asks for it. The OpenGL context is current only within a call
 * that needs it.
 */
#include "rendering/itemrenderer.h"

#include "layout/viewcontroller.h"
#include "libraryfolder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFramebufferObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <QThread>

namespace {
// A QPointer, so it turns null if the renderer is deleted early; shared() then makes a new one,
// and the post routine deletes null, which does nothing.
QPointer<ItemRenderer> sharedRenderer;

void deleteSharedRenderer() { delete sharedRenderer.data(); }
} // namespace

ItemRenderer* ItemRenderer::shared()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Qt ties windows and offscreen surfaces to the GUI thread, so callers have to expect null
    // elsewhere.
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    if (!sharedRenderer) {
        sharedRenderer = new ItemRenderer;
        // Before the platform goes, which the context and window need to be released.
        qAddPostRoutine(deleteSharedRenderer);
    }
    return sharedRenderer.data();
}

ItemRenderer::ItemRenderer(QObject* parent)
    : QObject(parent)
{
    m_context = new QOpenGLContext;
    m_surface = new QOffscreenSurface;
    m_renderControl = new QQuickRenderControl;
    m_window = new QQuickWindow(m_renderControl);
    m_engine = new QQmlEngine;
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // The module's plug-in is this very library, wherever it was loaded from.
    m_engine->addPluginPath(quickpartsLibraryFolder());

    QSurfaceFormat format;
    format.setDepthBufferSize(16);
    format.setStencilBufferSize(16);
    format.setSamples(16);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    m_window->setFormat(format);
    m_context->setFormat(format);
    m_context->create();
    // The context may get another format than it asked for. The surface takes the one actually
    // obtained, because makeCurrent needs the two to be compatible.
    m_surface->setFormat(m_context->format());
    m_surface->create();

    // Lets the window drive objects that the scene creates asynchronously; a controller the engine
    // already has is kept.
    if (!m_engine->incubationController())
        m_engine->setIncubationController(m_window->incubationController());
}

ItemRenderer::~ItemRenderer()
{
    // Frame buffer and scene graph hold OpenGL objects, so they are deleted while the context is
    // current. If the context could not be created or made current, the deletions still run and
    // only doneCurrent is left out.
    const bool current = m_context->isValid() && m_context->makeCurrent(m_surface);
    m_window->setRenderTarget(nullptr);
    delete m_fbo;
    m_fbo = nullptr;
    // The render control goes before its window, as Qt requires, and the component before its
    // engine.
    delete m_renderControl;
    delete m_component;
    delete m_window;
    delete m_engine;
    if (current)
        m_context->doneCurrent();
    delete m_surface;
    delete m_context;
    delete m_rootItem;
}

void ItemRenderer::clear()
{
    delete m_component;
    m_component = nullptr;
    if (!m_rootItem)
        return;
    delete m_rootItem;
    m_rootItem = nullptr;
    // The next sync releases the deleted items' nodes and textures.
    if (m_controlInitialised && m_context->makeCurrent(m_surface)) {
        m_renderControl->polishItems();
        m_renderControl->sync();
        m_context->doneCurrent();
    }
}

void ItemRenderer::init(QString qmlFile, Layout::ViewController* controller)
{
    if (m_rootItem) {
        m_rootItem->deleteLater();
        m_rootItem = nullptr;
    }
    if (m_component) {
        m_component->deleteLater();
        m_component = nullptr;
    }
    m_component = new QQmlComponent(m_engine, QUrl(qmlFile), QQmlComponent::PreferSynchronous, this);
    // Child of the component, so it is deleted together with it.
    auto* context = new QQmlContext(m_engine, m_component);
    context->setContextProperty(QStringLiteral("contextualViewController"), QVariant::fromValue(controller));
    // Tells the scene's texts that it is drawn scaled up for paper.
    context->setContextProperty(QStringLiteral("printedScene"), true);
    if (m_component->status() == QQmlComponent::Loading) {
        connect(m_component, &QQmlComponent::statusChanged, this,
                [this, controller, context](QQmlComponent::Status status) { on_componentLoaded(status, controller, context); });
    } else {
        on_componentLoaded(m_component->status(), controller, context);
    }
    if (m_component) {
        // A load still pending ends here with its component; its waiter learns it.
        const bool pending = m_component->status() == QQmlComponent::Loading;
        // Also drops the statusChanged connection, so the lambda cannot run later and itemChanged
        // is emitted once for this load.
        delete m_component;
        m_component = nullptr;
        if (pending) {
            qDebug() << "ItemRenderer: the scene" << qmlFile << "did not load at once";
            emit itemChanged();
        }
    }
}

void ItemRenderer::on_componentLoaded(QQmlComponent::Status status, Layout::ViewController* controller, QQmlContext* context)
{
    if (status == QQmlComponent::Ready) {
        QObject* object = m_component->create(context);
        // The root object may be something other than an item. It is then deleted and m_rootItem
        // stays null, which makes render() return a null image.
        m_rootItem = qobject_cast<QQuickItem*>(object);
        if (!m_rootItem)
            delete object;
        if (controller)
            controller->setup(m_rootItem);
    } else {
        qDebug() << m_component->errorString();
        m_component->deleteLater();
        m_component = nullptr;
    }
    emit itemChanged();
}

QImage ItemRenderer::render(QSize size, double scale)
{
    QImage image;
    if (!m_rootItem || !m_context->isValid())
        return image;
    // Sets the visual parent, not the QObject owner, so the renderer still has to delete the item
    // itself.
    m_rootItem->setParentItem(m_window->contentItem());
    if (!m_context->makeCurrent(m_surface))
        return image;
    // Needs the context to be current, hence done here on the first render and not in the
    // constructor.
    if (!m_controlInitialised) {
        m_renderControl->initialize(m_context);
        m_controlInitialised = true;
    }
    // One frame buffer for every print, made again only for another size:
    // each new one of a print's size would take tens of megabytes that the
    // software renderer's allocator does not give back.
    const QSize fboSize(qRound(size.width() * scale), qRound(size.height() * scale));
    if (m_fbo && m_fbo->size() != fboSize) {
        m_window->setRenderTarget(nullptr);
        delete m_fbo;
        m_fbo = nullptr;
    }
    if (!m_fbo)
        m_fbo = new QOpenGLFramebufferObject(fboSize, QOpenGLFramebufferObject::CombinedDepthStencil, GL_TEXTURE_2D);
    m_window->setRenderTarget(m_fbo);
    m_rootItem->setPosition(QPointF(0, 0));
    // The scene is laid out at its unscaled size and enlarged from its top left corner: 200 x 100
    // at scale 2.5 stays 200 x 100 for its layout and fills a buffer of 500 x 250.
    m_rootItem->setSize(size);
    m_rootItem->setTransformOrigin(QQuickItem::TopLeft);
    m_rootItem->setScale(scale);
    m_window->setGeometry(0, 0, int(size.width() * scale), int(size.height() * scale));
    // The order is fixed: polishing finishes the layout, sync copies item state into the scene
    // graph, and render draws that graph.
    m_renderControl->polishItems();
    m_renderControl->sync();
    m_renderControl->render();
    m_context->functions()->glFlush();
    // Reads the pixels back from OpenGL, so it has to come before doneCurrent.
    image = m_fbo->toImage();
    m_window->setRenderTarget(nullptr);
    m_context->doneCurrent();
    return image;
}
