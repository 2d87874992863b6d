/*
 * Builds an entry's display text from its name and created date.
 */
#include "crecordsetvtosto.h"

#include "datetimetext.h"
#include "languagetable.h"

namespace kalvora {

CRecordsetVTOSTO::CRecordsetVTOSTO(const QString& name, const QDateTime& created, const QDateTime& updated)
    : m_name(name)
    , m_createdDateTime(created)
    , m_updatedDateTime(updated)
{
}

QString CRecordsetVTOSTO::toString() const
{
    QString format = getLocaleDateFormat();
    // Qt date formats read "mm" as minutes and "MM" as the month, so "yyyy-mm-dd" becomes
    // "yyyy-MM-dd".
    format.replace(QLatin1String("mm"), QLatin1String("MM"));
    const QString date = dateToString(m_createdDateTime.date(), format);
    if (m_name.isEmpty())
        return date;
    return QStringLiteral("%1 : %2").arg(m_name, date);
}

} // namespace kalvora
