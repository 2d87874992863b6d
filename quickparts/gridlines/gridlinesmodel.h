#pragma once
// Line positions of a grid item, as fractions of the item's height
// (horizontal lines) and width (vertical lines). The fixed models compute
// their positions; the plain one is filled by the user.

#include "quickparts_global.h"

#include <QObject>
#include <QSize>
#include <QVector>

namespace GridLines {

class QUICKPARTS_EXPORT GridLinesModel : public QObject
{
    Q_OBJECT
public:
    explicit GridLinesModel(QObject* parent = nullptr);

    QVector<float> horizontalPositions() const { return m_horizontal; }
    QVector<float> verticalPositions() const { return m_vertical; }
    int lineCount() const { return m_vertical.size() + m_horizontal.size(); }
    // Both emit positionsChanged in every case.
    void setHorizontalPositions(const QVector<float>& positions);
    void setVerticalPositions(const QVector<float>& positions);

signals:
    void positionsChanged();

protected:
    QVector<float> m_horizontal;
    QVector<float> m_vertical;
};

class QUICKPARTS_EXPORT FixedCountGridLinesModel : public GridLinesModel
{
    Q_OBJECT
    Q_PROPERTY(int subdivisions READ subdivisions WRITE setSubdivisions NOTIFY subdivisionsChanged)
public:
    explicit FixedCountGridLinesModel(QObject* parent = nullptr);
    int subdivisions() const { return m_subdivisions; }

public slots:
    void setSubdivisions(int subdivisions);

signals:
    void subdivisionsChanged(int subdivisions);

private:
    void updatePositions();
    int m_subdivisions = 4;
};

// Lines every `side` pixels outward from the centre of an item of `size`.
class QUICKPARTS_EXPORT FixedWidthGridLinesModel : public GridLinesModel
{
    Q_OBJECT
    Q_PROPERTY(int side READ side WRITE setSide NOTIFY sideChanged)
    Q_PROPERTY(QSize size READ size WRITE setSize NOTIFY sizeChanged)
public:
    explicit FixedWidthGridLinesModel(QObject* parent = nullptr);
    int side() const { return m_side; }
    QSize size() const { return m_size; }

public slots:
    void setSide(int side);
    void setSize(const QSize& size);

signals:
    void sideChanged(int side);
    void sizeChanged(const QSize& size);

private:
    void updatePositions();
    int m_side = 100;
    QSize m_size{1000, 1000};
};

} // namespace GridLines
