#pragma once
// A list item showing one recordset as "stage (date)" in the configured date format.

#include "data/recordset/crecordset.h"

#include <QListWidgetItem>

class CRecordsetListWidgetItem : public QListWidgetItem
{
public:
    explicit CRecordsetListWidgetItem(const kalvora::CRecordset& recordset);

    kalvora::CRecordset getRecordset() const { return m_recordset; }
    void setRecordset(const kalvora::CRecordset& recordset);
    QString recordsetText() const;

private:
    kalvora::CRecordset m_recordset;
};
