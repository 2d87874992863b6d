#pragma once
// One row of a searched patient list, and the words of the patient-list
// searches' enumerations.

#include <QJsonArray>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace x9ds {

// Sent as their word; -1 leaves the key out.
enum EDoctorAccountSelect : int { eDoctorAccountAll = 0, eDoctorAccountNone = 1, eDoctorAccountName = 2 };
enum ESearchMethod : int { eByRecordsetCreatedTime = 0, eByKeyword = 1 };

// The word of a value; empty for -1 or a value outside the list.
QString doctorAccountSelectName(int value);
QString searchMethodName(int value);

struct SSearchedPatientInfo
{
    QString dtBirthdate;
    QString strChartNo;
    QString strFirstName;
    QString strLastName;
    QString strMiddleName;
    QString strGender;
};

// Appends one record per element of "searchedPatientList", in reply order;
// with a page size (`pageSize` > 0) at most that many, the rest logged and
// dropped. An entry with a text longer than any chart number, name or date
// is left out.
void readSearchedPatients(const QJsonArray& list, QVector<SSearchedPatientInfo>* out, int pageSize = 0);

} // namespace x9ds
} // namespace kpquellarclient
