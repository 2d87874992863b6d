#pragma once
// One normal landmark position of the profilogram: the mean position of a
// landmark for a sex and an age group, in millimetres of the normal data's
// own frame.

#include <QString>

namespace kpquellarclient {
namespace zezedor {

struct SProfilogramNormalData
{
    int gender = -1; // 0 male, 1 female, 2 other, -1 an unknown code
    double age = 0.0;
    QString landmarkName;
    double posX = 0.0;
    double posY = 0.0;
};

} // namespace zezedor
} // namespace kpquellarclient
