#pragma once
// Test photos of the face kit's own model: where the model shows the face
// landmarks on a 600 x 900 photo (a face box of at least 512 px), and the
// record the creation dialog hands to the library for such a photo.

#include "fkfiducials.h"
#include "fkmesh.h"
#include "fkmodel.h"
#include "facesmith.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <QVector2D>
#include <QVector>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace kitphoto {

constexpr int kWidth = 600;
constexpr int kHeight = 900;

// The kit's slots of the landmark list, in list order.
inline const std::vector<int>& listSlots(bool frontal)
{
    using namespace Facekit;
    static const std::vector<int> frontalSlots = {eEyeRightCentre, eEyeLeftCentre, eNareRight, eNareLeft,
                                                  eMouthRight,     eMouthLeft,     eChinLower, eJawOuterRight,
                                                  eJawOuterLeft,   eCheekboneRight, eCheekboneLeft};
    static const std::vector<int> profileSlots = {eSellion,    eEyeRightOuter, eNoseBridge, eNoseTip, eNoseBase,
                                                  eLipTipUpper, eLipTipLower,  eChin,       eChinLower};
    return frontal ? frontalSlots : profileSlots;
}

// The model's landmarks on the photo, in landmark list order; dataDir is the
// kit's "photofit" folder with a trailing separator.
inline QVector<QVector2D> modelPoints(bool frontal, const QString& dataDir)
{
    using namespace Facekit;
    CMesh mesh;
    CStatModel model;
    mesh.load(dataDir.toStdString() + "si.tri");
    model.load(dataDir.toStdString() + "si");
    const Positions shape = model.positions({0.6f, -0.4f, 0.2f, 0.5f, -0.5f, 0.3f, -0.2f});
    const double scale = 4.0;
    const double cx = frontal ? kWidth / 2.0 : kWidth / 2.0 - 70;
    QVector<QVector2D> points;
    for (int slot : listSlots(frontal)) {
        const SSurface* surface = nullptr;
        const SSurfacePoint* point = mesh.findPoint(fiducialName(slot), &surface);
        const Vec3 v = CMesh::pointPosition(*surface, *point, shape);
        points << QVector2D(float(std::lround(cx + scale * (frontal ? v.y() : v.z()))),
                            float(std::lround(kHeight / 2.0 + scale * v.x())));
    }
    return points;
}

// The record of such a photo as the creation dialog hands it over: pixels in
// a new[] buffer, the points in landmark list order (or, onALine, all on one
// vertical line, which the library cannot fit).
inline Facesmith::SImageInfo photoRecord(bool frontal, const QString& path, const QString& dataDir,
                                         bool onALine = false)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, kWidth, kHeight);
    g.setColorAt(0, frontal ? QColor(230, 180, 150) : QColor(200, 160, 140));
    g.setColorAt(1, QColor(90, 60, 50));
    p.fillRect(image.rect(), g);
    p.end();

    Facesmith::SImageInfo info {};
    const std::wstring wide = path.toStdWString();
    std::wcsncpy(info.imagePath, wide.c_str(), 1023);
    const QVector<QVector2D> points = modelPoints(frontal, dataDir);
    int count = 0;
    for (const QVector2D& point : points) {
        info.points[count].x = onALine ? 100 : int(point.x());
        info.points[count].y = onALine ? 40 + 60 * count : int(point.y());
        ++count;
    }
    info.pointCount = count;
    info.width = kWidth;
    info.height = kHeight;
    info.pixels = new unsigned char[size_t(kWidth) * size_t(kHeight) * 4];
    std::memcpy(info.pixels, image.constBits(), size_t(image.sizeInBytes()));
    return info;
}

} // namespace kitphoto
