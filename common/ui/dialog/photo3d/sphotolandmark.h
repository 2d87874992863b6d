#pragma once
// One landmark of a face photo in 3D photo creation.

#include <QMap>
#include <QString>
#include <QVector>

namespace kalvora {

struct SPhotoLandmark
{
    QString name;       // shown in the landmark list; the overlay name on the view
    QString guideImage; // the guide picture shown while the landmark is marked
    float x = 0.0f;
    float y = 0.0f;
    // false: x and y are fractions (0..1) of the photo's size (the list file's
    // default); true: pixel coordinates.
    bool positioned = false;
};

// Modality name ("Photo_PA", "Photo_Lateral") to its landmarks in list order.
using PhotoLandmarkMap = QMap<QString, QVector<SPhotoLandmark>>;

} // namespace kalvora
