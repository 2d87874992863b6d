#pragma once
// One consultation content as the server lists it. Thumbnail lists carry it
// in item data role 257; a content of type 1 is a video.

#include <QMetaType>
#include <QString>

namespace consultds {

struct SConsultContent {
    enum EContentType { eVideo = 1, eImage = 3, eOtherFile = 4 };

    bool bFavorite = false;
    QString dtLastAccessTime;
    QString dtRegisteredTime;
    int nCategoryId = 0;
    int nCategoryType = 0;
    int nContentId = 0;
    int nContentType = 0;
    QString strContentFilePath;
    QString strContentName;
    // The name as the server stores it, before any translation; empty when
    // not read from the server.
    QString strStoredName;
};

} // namespace consultds

Q_DECLARE_METATYPE(consultds::SConsultContent)
