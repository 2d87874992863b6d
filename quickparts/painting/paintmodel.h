#pragma once
// The pointer's scribbles over a view: a transparent raster in the pixel grid
// of the view frame, kept while the view exists.

#include "quickparts_global.h"

#include <QImage>
#include <QObject>

namespace Painting {

class QUICKPARTS_EXPORT PaintModel : public QObject
{
    Q_OBJECT
    // False while every pixel is transparent: the layer then draws nothing.
    Q_PROPERTY(bool hasStrokes READ hasStrokes NOTIFY strokesChanged)
public:
    explicit PaintModel(QObject* parent = nullptr);

    // A copy of the raster under the given parent; the caller owns it.
    PaintModel* clone(QObject* parent) const;

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    bool hasStrokes() const { return m_hasStrokes; }
    // Strokes were painted into the raster.
    void markPainted();

public slots:
    // Every pixel becomes fully transparent.
    void clear();

signals:
    void modelCleared();
    void strokesChanged(bool hasStrokes);

private:
    void setHasStrokes(bool hasStrokes);

    QImage m_image;
    bool m_hasStrokes = false;
};

} // namespace Painting
