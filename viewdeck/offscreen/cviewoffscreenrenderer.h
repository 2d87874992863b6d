#pragma once
// Renders a view QML off screen at a frame size and writes one numbered
// image file per frame, stepping the caller's animation between frames:
// 16 warm-up passes 100 ms apart, then a frame every 100 ms.

#include "viewdeck_global.h"

#include <QObject>
#include <QSize>
#include <QString>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickRenderControl;
class QQuickWindow;

namespace Layout {
class ViewController;
}

class VIEWDECK_EXPORT CViewOffScreenRenderer : public QObject
{
    Q_OBJECT
public:
    explicit CViewOffScreenRenderer(QObject* parent);
    ~CViewOffScreenRenderer() override;

    void setExportParameters(const QString& prefix, const QString& folder, const QString& extension, QSize size,
                             double ratio, int durationMs, int framesPerSecond);
    void loadQml(const QString& qmlFile, Layout::ViewController* controller);
    void startRendering();
    void renderNextFrame();
    void stop();

    int state() const { return m_state; }
    int frameCount() const { return m_frameCount; }
    // prefix, the frame number with at least three digits, a dot and the extension.
    static QString frameFileName(const QString& prefix, int frame, const QString& extension);

signals:
    void signalItemCreated();
    void signalRenderProgressChanged(float progress);
    void signalFinished();
    void signalFileProgressChanged(int progress);
    // The export ended without its files; the reason is logged.
    void signalFailed(QString reason);

private slots:
    void cleanup();
    void createFbo();
    void destroyFbo();
    void setRenderProgress(float progress);
    void setFileProgress(int progress);

private:
    void onComponentStatusChanged(int status, Layout::ViewController* controller);
    void warmUpStep();
    void renderPass();
    void updateProgress();
    void fail(const QString& reason);

    QOpenGLContext* m_context;
    QOffscreenSurface* m_surface;
    QQuickRenderControl* m_renderControl;
    QQuickWindow* m_window;
    QQmlEngine* m_engine;
    QQmlComponent* m_component = nullptr;
    QQuickItem* m_rootItem = nullptr;
    QOpenGLFramebufferObject* m_fbo = nullptr;
    double m_devicePixelRatio = 1.0;
    QSize m_frameSize;
    float m_renderProgress = 0.0f;
    int m_state = 0;
    int m_durationMs = 0;
    int m_framesPerSecond = 0;
    int m_frameCount = 0;
    int m_frameIndex = 0;
    QString m_prefix;
    QString m_extension;
    QString m_folder;
    int m_fileProgress = 0;
    bool m_itemReady = false;
    int m_warmUpCount = 0;
    bool m_contextReady = false;
};
