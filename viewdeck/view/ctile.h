#pragma once
// The view library's tile: a layout tile dedicated to a modality.

#include "viewdeck_global.h"

#include "layout/tile.h"

class VIEWDECK_EXPORT CTile : public Layout::Tile
{
    Q_OBJECT
public:
    CTile(float topNorm, float bottomNorm, float leftNorm, float rightNorm, QObject* parent = nullptr);

    QString acceptableModality() const { return m_acceptableModality; }
    void setAcceptableModality(const QString& modality);

    // Every 2D and video controller; the 3D photo rule comes with the 3D view.
    Q_INVOKABLE bool acceptsViewController(Layout::ViewController* ctrl) const override;

signals:
    void acceptableModalityChanged(QString modality);

private:
    QString m_acceptableModality;
};
