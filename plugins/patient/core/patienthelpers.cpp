#include "patienthelpers.h"

#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "patient/cpatientdata.h"

#include <QStringList>

namespace kalvora {

namespace {
const QStringList& doctorAccountTypeNames()
{
    static const QStringList names =
        QStringLiteral("eDoctorAccountAll, eDoctorAccountNone, eDoctorAccountName").split(QStringLiteral(", "));
    return names;
}
} // namespace

bool hasCurrentPatient()
{
    CPatientData* data = CCommonstore::getInstance().getPatientData();
    return data && !data->getPatientInfo().getChartNo().isEmpty();
}

QString getDoctorAccountTypeName(int kind)
{
    const QStringList& names = doctorAccountTypeNames();
    return kind >= 0 && kind < names.size() ? names.at(kind) : QString();
}

int getDoctorAccountTypeIndex(const QString& name)
{
    return doctorAccountTypeNames().indexOf(name);
}

QRegExp createValidatorPattern(int kind, int maxLength)
{
    return makeInputRegExp(kind, maxLength);
}

QRegExp createEmailPattern()
{
    // The dot before the top-level domain is a dot, not any character; a
    // one-character local part and top-level domains past four letters pass.
    return QRegExp(QStringLiteral(
        "^[0-9a-zA-Z]([-_.]?[0-9a-zA-Z]){0,64}@[0-9a-zA-Z]([-_.]?[0-9a-zA-Z]){1,32}\\.[a-zA-Z]{2,63}$"));
}

QRegExp createPhoneNumberPattern()
{
    return makePhoneNumberRegExp();
}

} // namespace kalvora
