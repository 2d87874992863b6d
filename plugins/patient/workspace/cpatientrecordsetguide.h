#pragma once
// "Create a Recordset": shown in place of the thumbnails while the patient
// has no recordset.

#include <QWidget>

class CPatientRecordsetGuide : public QWidget
{
    Q_OBJECT
public:
    explicit CPatientRecordsetGuide(QWidget* parent = nullptr);
};
