#pragma once
// Job parameter: one item of a recordset to open.

#include <QString>

namespace kalvora {

struct SRecordsetItemInfo
{
    QString strChartNo;
    QString strCreatedDate;
    QString strSeqNo;
    QString strItemType;
    QString strImage;
    QString strModality;
    QString strVTOSTOName;
    QString strRegisteredFilename;

    // False, record untouched, when the text is not a JSON object.
    bool fromJson(const QString& text);
};

} // namespace kalvora
