/*
 * Keeps a copy of a recordset and derives the item text from it. The text is built when the
 * recordset is set, so a change of the date format shows only after another setRecordset call.
 */
#include "crecordsetlistwidgetitem.h"

#include "datetimetext.h"
#include "spatientdisplayinfo.h"

CRecordsetListWidgetItem::CRecordsetListWidgetItem(const kalvora::CRecordset& recordset)
{
    setRecordset(recordset);
}

void CRecordsetListWidgetItem::setRecordset(const kalvora::CRecordset& recordset)
{
    m_recordset = recordset;
    setText(recordsetText());
}

QString CRecordsetListWidgetItem::recordsetText() const
{
    return QStringLiteral("%1 (%2)").arg(m_recordset.getStage(),
                                         kalvora::dateToString(m_recordset.getCreatedDate(), kalvora::getDateFormat()));
}
