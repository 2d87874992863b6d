#pragma once
// Mesh fixtures written by the tests: Wavefront OBJ files with texture
// coordinates, a plain-colour PNG texture, and geometries built in memory.

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <QVector3D>
#include <QVector>

namespace meshfixture {

// A square of four vertices in the x-y plane facing +z, from (x0, y0) to (x1, y1).
inline QVector<QVector3D> square(float x0, float y0, float x1, float y1)
{
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

// An OBJ of the square's two triangles, each vertex with its texture coordinate.
inline bool writeSquareObj(const QString& path, const QVector<QVector3D>& corners)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    for (const QVector3D& v : corners)
        out << "v " << v.x() << ' ' << v.y() << ' ' << v.z() << '\n';
    out << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    out << "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";
    return true;
}

// An OBJ of count vertices on a strip of triangles, offset by dx along x.
inline bool writeStripObj(const QString& path, int count, float dx = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    for (int i = 0; i < count; ++i)
        out << "v " << (i / 2) * 0.01f + dx << ' ' << (i % 2) << " 0\n";
    for (int i = 0; i < count; ++i)
        out << "vt " << float(i) / float(count) << ' ' << (i % 2) << '\n';
    for (int i = 0; i + 2 < count; ++i)
        out << "f " << i + 1 << '/' << i + 1 << ' ' << i + 2 << '/' << i + 2 << ' ' << i + 3 << '/' << i + 3 << '\n';
    return true;
}

inline bool writeTexture(const QString& path, const QColor& color)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, "PNG");
}

// A geometry whose "vertexPosition" holds count vertices of type T, three
// components each, interleaved with padding of extra bytes per vertex.
template <typename T>
Qt3DRender::QGeometry* positions(const QVector<QVector3D>& points, Qt3DRender::QAttribute::VertexBaseType type,
                                 int padding = 0, const QString& name = Qt3DRender::QAttribute::defaultPositionAttributeName())
{
    const int stride = int(3 * sizeof(T)) + padding;
    QByteArray data(points.size() * stride, '\0');
    for (int i = 0; i < points.size(); ++i) {
        const T c[3] = {T(points[i].x()), T(points[i].y()), T(points[i].z())};
        memcpy(data.data() + i * stride, c, sizeof(c));
    }
    auto* geometry = new Qt3DRender::QGeometry();
    auto* buffer = new Qt3DRender::QBuffer(geometry);
    buffer->setData(data);
    geometry->addAttribute(new Qt3DRender::QAttribute(buffer, name, type, 3, uint(points.size()), 0, uint(stride), geometry));
    return geometry;
}

} // namespace meshfixture
