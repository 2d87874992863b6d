#pragma once
// Renders one QML scene off screen: its own OpenGL context, surface, render
// control, window and engine. Tile prints are its user; they share one
// renderer, so shaders and scenes are compiled once, not on every print.

#include "quickparts_global.h"

#include <QImage>
#include <QObject>
#include <QQmlComponent>
#include <QSize>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QQmlContext;
class QQmlEngine;
class QQuickItem;
class QQuickRenderControl;
class QQuickWindow;

namespace Layout {
class ViewController;
}

class QUICKPARTS_EXPORT ItemRenderer : public QObject
{
    Q_OBJECT
public:
    explicit ItemRenderer(QObject* parent = nullptr);
    ~ItemRenderer() override;

    // Loads the scene with the controller as its "contextualViewController";
    // emits itemChanged once when the load has ended, loaded or not.
    void init(QString qmlFile, Layout::ViewController* controller);
    // The root item in a frame buffer of size x scale; null without a root item.
    QImage render(QSize size, double scale);
    QQuickItem* rootItem() const { return m_rootItem; }
    // Deletes the scene now and lets go of its textures; the renderer can load the next one.
    void clear();

    // The renderer of the GUI thread kept for prints, made on first use and
    // deleted when the application object goes; none on other threads or
    // without an application.
    static ItemRenderer* shared();

signals:
    void itemChanged();

private:
    void on_componentLoaded(QQmlComponent::Status status, Layout::ViewController* controller, QQmlContext* context);

    QOpenGLContext* m_context = nullptr;
    QOffscreenSurface* m_surface = nullptr;
    QQuickRenderControl* m_renderControl = nullptr;
    QQuickWindow* m_window = nullptr;
    QQmlEngine* m_engine = nullptr;
    QQmlComponent* m_component = nullptr;
    QQuickItem* m_rootItem = nullptr;
    // Kept from one render to the next while the size stays.
    QOpenGLFramebufferObject* m_fbo = nullptr;
    bool m_controlInitialised = false;
};
