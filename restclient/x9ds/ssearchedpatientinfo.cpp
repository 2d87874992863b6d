#include "ssearchedpatientinfo.h"

#include "logsink.h"

#include <QJsonObject>
#include <QStringList>

namespace kpquellarclient {
namespace x9ds {

namespace {
QString wordOf(const QStringList& words, int value)
{
    return value >= 0 && value < words.size() ? words.at(value) : QString();
}

// No chart number, name or date of a patient is longer; an entry with a
// longer text is not a patient's entry.
constexpr int kMaxEntryText = 256;
} // namespace

QString doctorAccountSelectName(int value)
{
    static const QStringList words =
        QStringLiteral("eDoctorAccountAll, eDoctorAccountNone, eDoctorAccountName").split(QStringLiteral(", "));
    return wordOf(words, value);
}

QString searchMethodName(int value)
{
    static const QStringList words = QStringLiteral("eByRecordsetCreatedTime, eByKeyword").split(QStringLiteral(", "));
    return wordOf(words, value);
}

void readSearchedPatients(const QJsonArray& list, QVector<SSearchedPatientInfo>* out, int pageSize)
{
    const int count = pageSize > 0 ? qMin(pageSize, list.size()) : list.size();
    if (count < list.size())
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("A patient list of %1 entries for a page of %2: the rest is dropped")
                                       .arg(list.size())
                                       .arg(pageSize));
    out->reserve(out->size() + count);
    for (int i = 0; i < count; ++i) {
        const QJsonObject o = list.at(i).toObject();
        SSearchedPatientInfo info;
        info.dtBirthdate = o.value(QStringLiteral("dtBirthdate")).toString();
        info.strChartNo = o.value(QStringLiteral("strChartNo")).toString();
        info.strFirstName = o.value(QStringLiteral("strFirstName")).toString();
        info.strLastName = o.value(QStringLiteral("strLastName")).toString();
        info.strMiddleName = o.value(QStringLiteral("strMiddleName")).toString();
        info.strGender = o.value(QStringLiteral("strGender")).toString();
        bool overlong = false;
        for (const QString* text : {&info.dtBirthdate, &info.strChartNo, &info.strFirstName, &info.strLastName,
                                    &info.strMiddleName, &info.strGender})
            overlong = overlong || text->size() > kMaxEntryText;
        if (!overlong)
            out->append(info);
    }
}

} // namespace x9ds
} // namespace kpquellarclient
