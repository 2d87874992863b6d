#pragma once
// The landmark detector's work: dlib's frontal face detector and 68-point
// shape predictor on one photograph, reduced to 11 named points in
// "detect_landmark.json".

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace Pointfinder {

// Named points by name; each an (X, Y) pair in pixels.
using PointMap = std::map<QString, QPoint>;

// The 11 names, in the order they are computed.
const QStringList& pointNames();

// The named points from the 68 parts of one face (part i at parts[i]), with the
// offsets subtracted in single precision and the results truncated.
PointMap namedPoints(const std::vector<QPoint>& parts, float xOffset, float yOffset);

// The result file's text: one object, a member per point with "X" and "Y".
QByteArray resultJson(const PointMap& points);

// "<app data>/../Kalvora/detect_landmark.json" and "<program>/../data/dlib/…".
QString resultPath();
QString modelPath();

// The whole run on the command line's arguments (program name first): 0 when
// the result file was written, -1 otherwise.
int run(const QStringList& arguments);

} // namespace Pointfinder
