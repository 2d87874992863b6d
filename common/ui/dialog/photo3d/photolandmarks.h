#pragma once
// The face-photo landmark list file and the first positions of its landmarks:
// the landmark detector's result on the frontal photo and the soft tissue
// traced on the lateral cephalogram.

#include "sphotolandmark.h"

#include <QDomElement>
#include <QImage>
#include <QPoint>
#include <QPointF>

namespace kalvora {

class CTagLandmark;

namespace photo3d {

extern const char kLogComponent[]; // "CommonModule"
QString landmarkListFileName();     // "KalvoraPhotoLandmark.xml"
QString detectorResultFileName();   // "detect_landmark.json"

// <setting folder>/KalvoraPhotoLandmark.xml
QString landmarkListPath();
// <application data folder>/detect_landmark.json
QString detectorResultPath();
// <program folder>/pointfinder
QString detectorProgramPath();

} // namespace photo3d

// The traced landmarks of a lateral cephalogram under the profile landmark
// names; "the outer corner of the eye" is derived when its four sources exist.
QMap<QString, QPoint> convertCephalogramLandmarks(const QVector<CTagLandmark>& landmarks);
// True for exactly the nine profile landmark names.
bool isProfileLandmarkName(const QString& name);
// The detector's result file as name -> point; empty when missing or not JSON.
QMap<QString, QPoint> readDetectedLandmarks();

// Reads the list file into doc; false (logged) when it is missing or not XML.
bool readPhotoLandmarkListFile(QDomDocument* doc);
// The group elements of the list file: the root's first "Group" and its
// following sibling elements.
QVector<QDomElement> photoLandmarkGroups(const QDomDocument& doc);
bool isGroupOfModality(const QDomElement& group, const QString& modality);
// The group's "Landmark" elements in document order, at their default
// (fractional) positions.
QVector<SPhotoLandmark> defaultPhotoLandmarks(const QDomElement& group);

// The detection image of a cropped frontal photo: wider than maxSize, it is
// scaled to maxSize pixels wide (aspect kept through the same factor) and
// *scale set to the factor; else it stays as it is with scale 1. Saved as
// JPEG quality 60 under folder/<yyyyMMdd_HHmmss>.jpg. Empty when not written.
QString saveDetectionImage(const QImage& image, int maxSize, const QString& folder, double* scale);

// Runs the landmark detector on photo with the offset and waits for it (on the
// caller's thread) at most waitMs; one still running then is killed. The old
// result file is removed first, so only this run's result can be read after
// it. True when the program ran and exited with 0.
bool runLandmarkDetector(const QString& program, const QString& photo, const QPointF& offset, int waitMs);

// Places the detector's points on the frontal defaults, multiplied by scale.
QVector<SPhotoLandmark> placeDetectedLandmarks(const QVector<SPhotoLandmark>& defaults,
                                               const QMap<QString, QPoint>& detected, double scale);
// Places the converted cephalogram points on the profile defaults.
QVector<SPhotoLandmark> placeProfileLandmarks(const QVector<SPhotoLandmark>& defaults,
                                              const QMap<QString, QPoint>& traced);

} // namespace kalvora
