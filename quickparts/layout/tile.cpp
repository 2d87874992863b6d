/*
 * Owns one view controller at a time and mirrors the tile's selection and hover into it. A
 * controller comes in by drop or through setController, which announces the old one first, so that
 * a receiver can keep it with takeController, and then deletes it if it is still there. print
 * leaves the live view alone: it clones the controller, loads the clone's QML file in an
 * off-screen renderer and waits in a local event loop for the scene.
 */
#include "layout/tile.h"

#include "fuzzy.h"
#include "layout/viewcontroller.h"
#include "rendering/itemrenderer.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace Layout {

namespace {
// A print waits this long for its scene at most; a scene that never reports
// gives a null picture instead of a hang.
constexpr int kPrintWaitMs = 10000;
} // namespace

Tile::Tile(float topNorm, float bottomNorm, float leftNorm, float rightNorm, QObject* parent)
    : QObject(parent)
    , m_topNorm(topNorm)
    , m_bottomNorm(bottomNorm)
    , m_leftNorm(leftNorm)
    , m_rightNorm(rightNorm)
{
}

bool Tile::acceptsViewController(ViewController*) const { return true; }

bool Tile::refusesDrop(ViewController*) const { return false; }

void Tile::objectDropped(QObject* object)
{
    auto* ctrl = qobject_cast<ViewController*>(object);
    if (ctrl && !refusesDrop(ctrl)) {
        setController(ctrl);
        return;
    }
    if (ctrl)
        emit dropRefused(ctrl);
    delete object;
}

QString Tile::qmlFile() const { return m_controller ? m_controller->qmlFile() : QString(); }

void Tile::setController(ViewController* ctrl)
{
    if (ctrl == m_controller)
        return;
    if (m_controller) {
        // Reset before the signal, so a receiver that takes the controller gets it unselected and
        // not hovered.
        m_controller->setSelected(false);
        m_controller->setHovered(false);
        emit controllerToBeChanged(m_controller);
    }
    if (ctrl)
        ctrl->setParent(this);
    // A receiver of controllerToBeChanged may have taken the old one.
    ViewController* previous = m_controller;
    // After a take, previous is null: a null ctrl then leaves nothing to do, and for a new one the
    // delete has no effect.
    if (previous != ctrl) {
        m_controller = ctrl;
        delete previous;
    }
    emit controllerChanged(ctrl);
    if (m_controller) {
        m_controller->setSelected(m_selected);
        m_controller->setHovered(m_hovered);
    }
}

// The controller keeps this tile as its QObject parent; a caller that wants it to outlive the tile
// must give it another one.
ViewController* Tile::takeController()
{
    ViewController* ctrl = m_controller;
    m_controller = nullptr;
    return ctrl;
}

QImage Tile::print(float scale, const std::function<void(ViewController*)>& prepare, const QSize& size)
{
    if (!m_controller)
        return QImage();
    // The clone drives the off-screen scene; the scene goes before it.
    std::unique_ptr<ViewController> clone(m_controller->clone(nullptr));
    if (!clone)
        return QImage();
    if (prepare)
        prepare(clone.get());
    // Prints share the kept renderer; a print started while another one waits gets its own.
    static bool sharedBusy = false;
    std::unique_ptr<ItemRenderer> own;
    ItemRenderer* renderer = sharedBusy ? nullptr : ItemRenderer::shared();
    if (!renderer) {
        own = std::make_unique<ItemRenderer>();
        renderer = own.get();
    }
    const bool shared = !own;
    if (shared)
        sharedBusy = true;
    QImage image;
    bool done = false;
    {
        QEventLoop loop;
        // An empty size falls back to the tile's own, cut to whole numbers: 400.7 by 300.2 is laid
        // out as 400 by 300. The scale is not applied here but handed to render.
        const QSize laidOut = size.isEmpty() ? QSize(int(m_width), int(m_height)) : size;
        // The loop is the context of this connection, so it ends with the block and a later
        // itemChanged cannot write to the locals captured by reference.
        connect(renderer, &ItemRenderer::itemChanged, &loop, [&] {
            if (renderer->rootItem())
                image = renderer->render(laidOut, scale);
            done = true;
            loop.quit();
        });
        renderer->init(clone->qmlFile(), clone.get());
        // init may report at once, and a quit sent before exec has no effect; entering the loop
        // then would wait for the full time-out.
        if (!done) {
            QTimer::singleShot(kPrintWaitMs, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    renderer->clear();
    if (shared)
        sharedBusy = false;
    return done ? image : QImage();
}

void Tile::setTopNorm(float value)
{
    if (Quickparts::sameFloat(m_topNorm, value))
        return;
    m_topNorm = value;
    emit topNormChanged(value);
}

void Tile::setBottomNorm(float value)
{
    if (Quickparts::sameFloat(m_bottomNorm, value))
        return;
    m_bottomNorm = value;
    emit bottomNormChanged(value);
}

void Tile::setLeftNorm(float value)
{
    if (Quickparts::sameFloat(m_leftNorm, value))
        return;
    m_leftNorm = value;
    emit leftNormChanged(value);
}

void Tile::setRightNorm(float value)
{
    if (Quickparts::sameFloat(m_rightNorm, value))
        return;
    m_rightNorm = value;
    emit rightNormChanged(value);
}

// Width and height are stored without a signal; print reads them when it is given no size.
void Tile::setWidth(double value)
{
    if (!Quickparts::sameDouble(m_width, value))
        m_width = value;
}

void Tile::setHeight(double value)
{
    if (!Quickparts::sameDouble(m_height, value))
        m_height = value;
}

void Tile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit selectedChanged(selected);
    // The tile's own signal goes first, so a LayoutModel has already moved its focus when the
    // controller reports its selection.
    if (m_controller)
        m_controller->setSelected(selected);
}

void Tile::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    emit hoveredChanged(hovered);
    if (m_controller)
        m_controller->setHovered(hovered);
}

} // namespace Layout
