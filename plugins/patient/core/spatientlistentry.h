#pragma once
// One row of the patient list: the birth date is already formatted for display.

#include <QString>
#include <QVector>

struct SPatientListEntry
{
    QString chartNo;
    QString lastName;
    QString firstName;
    QString birthDate;
};

typedef QVector<SPatientListEntry> PatientList;
