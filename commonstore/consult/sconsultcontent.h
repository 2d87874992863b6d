#pragma once
// One consultation content as the server lists it.

#include <QString>

namespace consultds {

struct SConsultContent
{
    bool bFavorite = false;
    QString dtLastAccessTime;
    QString dtRegisteredTime;
    int nCategoryId = 0;
    int nCategoryType = 0;
    int nContentId = 0;
    int nContentType = 0;
    QString strContentFilePath;
    QString strContentName;
};

} // namespace consultds
