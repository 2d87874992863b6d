#pragma once
// Looks at the scene of each tile print from outside. Prints draw through the
// shared off-screen renderer: it loads the scene (itemChanged), puts its root
// into its window and renders one frame, then deletes the scene. The watch
// hands the root and its scale to `look` right after that frame.
// Header only: tests that print include it beside the Qt Quick parts.

#include "rendering/itemrenderer.h"

#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <memory>

namespace ktest {

class CPrintedSceneWatch
{
public:
    explicit CPrintedSceneWatch(std::function<void(QQuickItem*, float)> look)
    {
        ItemRenderer* renderer = ItemRenderer::shared();
        if (!renderer)
            return;
        m_loaded = QObject::connect(renderer, &ItemRenderer::itemChanged, renderer, [renderer, look] {
            QQuickItem* root = renderer->rootItem();
            if (!root)
                return;
            // The root enters the window just before its frame is rendered.
            QObject::connect(root, &QQuickItem::windowChanged, root, [root, look](QQuickWindow* window) {
                if (!window)
                    return;
                auto drawn = std::make_shared<QMetaObject::Connection>();
                *drawn = QObject::connect(
                    window, &QQuickWindow::afterRendering, root,
                    [root, look, drawn] {
                        QObject::disconnect(*drawn);
                        look(root, float(root->scale()));
                    },
                    Qt::DirectConnection);
            });
        });
    }
    ~CPrintedSceneWatch() { QObject::disconnect(m_loaded); }
    CPrintedSceneWatch(const CPrintedSceneWatch&) = delete;
    CPrintedSceneWatch& operator=(const CPrintedSceneWatch&) = delete;

private:
    QMetaObject::Connection m_loaded;
};

} // namespace ktest
