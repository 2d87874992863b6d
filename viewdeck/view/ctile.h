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

    // Refuses a 3D controller of the 3D photo the tile already shows.
    Q_INVOKABLE bool acceptsViewController(Layout::ViewController* ctrl) const override;

protected:
    // A 2D view cannot show a 3D model file.
    bool refusesDrop(Layout::ViewController* ctrl) const override;

signals:
    void acceptableModalityChanged(QString modality);

private:
    QString m_acceptableModality;
};
