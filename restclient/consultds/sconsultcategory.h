#pragma once
// The records of the consultation service: one category, one content, and
// their JSON forms. Members carry the names of their JSON keys.

#include "sconsultcontent.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace consultds {

using ::consultds::SConsultContent;

struct SConsultCategory
{
    bool bIsCarted = false;
    bool bIsLocked = false;
    int nCategoryId = 0;
    int nCategoryOrderNumber = 0;
    int nCategoryType = 0; // 3: a category users made
    int nParentsId = 0;    // 0: at root level
    QString strCategoryName;
    // The name as the server stores it, before any translation; empty when
    // not read from the server.
    QString strStoredName;
};

SConsultCategory readCategory(const QJsonObject& object);
QJsonObject categoryJson(const SConsultCategory& category);
SConsultContent readContent(const QJsonObject& object);
// One record per element of the array, in order; empty for anything else.
QVector<SConsultCategory> readCategories(const QJsonValue& value);
QVector<SConsultContent> readContents(const QJsonValue& value);

} // namespace consultds
} // namespace kpquellarclient

using kpquellarclient::consultds::SConsultCategory;

Q_DECLARE_METATYPE(SConsultCategory)
Q_DECLARE_METATYPE(QVector<SConsultCategory>)
Q_DECLARE_METATYPE(QVector<consultds::SConsultContent>)
