/*
 * Runs dlib's face detection and landmark prediction on one photograph and writes a reduced set of
 * points as JSON. run() drives it all: it clears the old result, loads the model and the image,
 * copies the predicted parts into plain points, then passes them through namedPoints() and
 * resultJson() to the file writer. The rule table supplies both the names and the part numbers.
 * The model and result paths depend on the application object, which must exist before run() is
 * called.
 */
#include "clandmarkdetector.h"
#include "cdurablefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <dlib/image_io.h>
#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>

#include <exception>

namespace Pointfinder {

namespace {

const char kResultFileName[] = "detect_landmark.json";
const char kModelFileName[] = "shape_predictor_68_face_landmarks.dat";

// A named point: one part, or the mean of two (second = -1 for one part).
struct SPointRule
{
    const char* name = nullptr;
    int first = 0;
    // Part 0 is a valid index, so a one-part row has to spell out -1; left at this default it
    // would be averaged with part 0.
    int second = 0;
};

// Left and right are the person's own, so the right eye has the smaller x in an upright frontal
// photograph. An eye's centre is the mean of its two corners.
const SPointRule kRules[] = {
    {"the centre of the right eye", 36, 39},
    {"the centre of the left eye", 42, 45},
    {"the outside of the right nare", 31, -1},
    {"the outside of the left nare", 35, -1},
    {"the right corner of the mouth", 48, -1},
    {"the left corner of the mouth", 54, -1},
    {"the bottom edge of the chin center", 8, -1},
    {"the right jawbone corner outer edge", 4, -1},
    {"the left jawbone corner outer edge", 12, -1},
    {"the right cheekbone outer edge", 1, -1},
    {"the left cheekbone outer edge", 15, -1},
};

const int kPartCount = 68;

int shifted(int value, float offset)
{
    // The cast drops the fraction towards zero: 10 - 12.5 is -2.5 and becomes -2, not -3.
    return static_cast<int>(static_cast<float>(value) - offset);
}

} // namespace

const QStringList& pointNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const SPointRule& rule : kRules)
            list << QString::fromLatin1(rule.name);
        return list;
    }();
    return names;
}

PointMap namedPoints(const std::vector<QPoint>& parts, float xOffset, float yOffset)
{
    PointMap points;
    // The rule indexes all lie below 68, so this one check covers the lookups in the loop.
    if (parts.size() < static_cast<size_t>(kPartCount))
        return points;
    for (const SPointRule& rule : kRules) {
        QPoint p = parts[rule.first];
        if (rule.second >= 0) {
            const QPoint q = parts[rule.second];
            // Integer division truncates towards zero, as the mean must.
            p = QPoint((p.x() + q.x()) / 2, (p.y() + q.y()) / 2);
        }
        // The mean is truncated before the offset comes off, and the order matters: x values 100
        // and 131 with offset 0.5 give 115, then 114, where an untruncated mean would give 115.
        points[QString::fromLatin1(rule.name)] = QPoint(shifted(p.x(), xOffset), shifted(p.y(), yOffset));
    }
    return points;
}

QByteArray resultJson(const PointMap& points)
{
    QJsonObject root;
    for (const auto& entry : points) {
        QJsonObject value;
        value.insert(QStringLiteral("X"), entry.second.x());
        value.insert(QStringLiteral("Y"), entry.second.y());
        root.insert(entry.first, value);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString resultPath()
{
    // This folder ends in the application's own name, so the step up lands in the organisation's
    // folder; the organisation name must therefore be set before the call.
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir::cleanPath(QDir(appData).absoluteFilePath(
        QStringLiteral("../Kalvora/%1").arg(QString::fromLatin1(kResultFileName))));
}

QString modelPath()
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QStringLiteral("../data/dlib/%1").arg(QString::fromLatin1(kModelFileName))));
}

int run(const QStringList& arguments)
{
    const QString result = resultPath();
    // A run that fails must leave no result of an earlier run behind.
    QFile::remove(result);
    if (arguments.size() != 4)
        return -1;

    const QByteArray photoPath = arguments.at(1).toLocal8Bit();
    const float xOffset = arguments.at(2).toFloat();
    const float yOffset = arguments.at(3).toFloat();

    std::vector<QPoint> parts;
    try {
        dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
        dlib::shape_predictor predictor;
        dlib::deserialize(modelPath().toLocal8Bit().toStdString()) >> predictor;
        dlib::array2d<dlib::rgb_pixel> image;
        dlib::load_image(image, photoPath.toStdString());

        const std::vector<dlib::rectangle> faces = detector(image, 0);
        if (faces.empty())
            return -1;
        // Only the first detected face is used, however many there are.
        const dlib::full_object_detection shape = predictor(image, faces.front());
        if (shape.num_parts() < static_cast<unsigned long>(kPartCount))
            return -1;
        for (unsigned long i = 0; i < shape.num_parts(); ++i)
            parts.emplace_back(static_cast<int>(shape.part(i).x()), static_cast<int>(shape.part(i).y()));
    } catch (const std::exception&) {
        // An unreadable photograph or model.
        return -1;
    }

    const QByteArray text = resultJson(namedPoints(parts, xOffset, yOffset));
    return kalvora::CDurableFile::writeWhole(result, text) ? 0 : -1;
}

} // namespace Pointfinder
