#pragma once
// Small helpers of the patient plug-in: the current-patient test, the doctor
// account kinds' names, and the input patterns of its dialogs.

#include <QRegExp>
#include <QString>

namespace kalvora {

// Doctor filter kinds; -1 is no selection.
enum EDoctorAccount { eDoctorAccountAll = 0, eDoctorAccountNone = 1, eDoctorAccountName = 2 };

// True when the data hub's patient has a chart number.
bool hasCurrentPatient();

// The name of kind 0, 1 or 2; empty otherwise.
QString getDoctorAccountTypeName(int kind);
// The kind of an exactly matching name; -1 otherwise.
int getDoctorAccountTypeIndex(const QString& name);

// Kind 0: any character, up to maxLength of them (the common input pattern).
QRegExp createValidatorPattern(int kind, int maxLength);
QRegExp createEmailPattern();
QRegExp createPhoneNumberPattern();

} // namespace kalvora
