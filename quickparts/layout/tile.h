#pragma once
// One tile of a layout: normalised edges, its size on screen, selection and
// hover, and the controller it owns. It can print its view off screen.

#include "quickparts_global.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

namespace Layout {

class ViewController;

class QUICKPARTS_EXPORT Tile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float topNorm READ topNorm WRITE setTopNorm NOTIFY topNormChanged)
    Q_PROPERTY(float bottomNorm READ bottomNorm WRITE setBottomNorm NOTIFY bottomNormChanged)
    Q_PROPERTY(float leftNorm READ leftNorm WRITE setLeftNorm NOTIFY leftNormChanged)
    Q_PROPERTY(float rightNorm READ rightNorm WRITE setRightNorm NOTIFY rightNormChanged)
    Q_PROPERTY(Layout::ViewController* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(double width READ width WRITE setWidth)
    Q_PROPERTY(double height READ height WRITE setHeight)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(QString qmlFile READ qmlFile NOTIFY controllerChanged)

public:
    Tile(float topNorm, float bottomNorm, float leftNorm, float rightNorm, QObject* parent = nullptr);

    Q_INVOKABLE virtual bool acceptsViewController(Layout::ViewController* ctrl) const;
    // A view controller becomes the tile's controller unless the tile refuses
    // it (dropRefused, the tile unchanged); anything else is deleted.
    Q_INVOKABLE void objectDropped(QObject* object);

    float topNorm() const { return m_topNorm; }
    float bottomNorm() const { return m_bottomNorm; }
    float leftNorm() const { return m_leftNorm; }
    float rightNorm() const { return m_rightNorm; }
    ViewController* controller() const { return m_controller; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    bool selected() const { return m_selected; }
    bool hovered() const { return m_hovered; }
    QString qmlFile() const;

    // Installs a controller (the tile becomes its parent) and deletes the one it
    // replaces, unless a receiver of controllerToBeChanged took it.
    void setController(ViewController* ctrl);
    // Hands the controller over and forgets it, with no signal.
    ViewController* takeController();
    // The view rendered off screen through a clone of the controller, at the
    // tile's size times scale; null without a controller or when the scene fails.
    // prepare, when given, adjusts the clone before its scene loads.
    // Laid out at `size` (the tile's own size when empty), times scale.
    QImage print(float scale, const std::function<void(ViewController*)>& prepare = {}, const QSize& size = {});

public slots:
    void setTopNorm(float value);
    void setBottomNorm(float value);
    void setLeftNorm(float value);
    void setRightNorm(float value);
    void setWidth(double value);
    void setHeight(double value);
    void setSelected(bool selected);
    void setHovered(bool hovered);

signals:
    void topNormChanged(float topNorm);
    void bottomNormChanged(float bottomNorm);
    void leftNormChanged(float leftNorm);
    void rightNormChanged(float rightNorm);
    void controllerToBeChanged(Layout::ViewController* controller);
    void controllerChanged(Layout::ViewController* controller);
    // A dropped controller the tile cannot show; it is deleted afterwards.
    void dropRefused(Layout::ViewController* controller);
    void selectedChanged(bool selected);
    void hoveredChanged(bool hovered);

protected:
    // A controller whose content the tile's view cannot show.
    virtual bool refusesDrop(ViewController* ctrl) const;

private:
    float m_topNorm;
    float m_bottomNorm;
    float m_leftNorm;
    float m_rightNorm;
    ViewController* m_controller = nullptr;
    double m_width = 0;
    double m_height = 0;
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace Layout
