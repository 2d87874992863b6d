/*
 * Works out the texts and the order in which recordsets are shown. toString() builds the title
 * and, for the detailed form, asks getDentalAgeByType() for the age, which is either counted from
 * the birth date of the hub's current patient or looked up as a Hellman stage from the stored
 * dental age. A title with the counted age therefore needs the recordset's patient to be the
 * current one.
 */
#include "crecordset.h"

#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "languagetable.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"

#include <algorithm>

namespace kalvora {

namespace {

const QStringList kHellmanStages = {QStringLiteral("IIA"),  QStringLiteral("IIC"), QStringLiteral("IIIA"),
                                    QStringLiteral("IIIB"), QStringLiteral("IIIC"), QStringLiteral("IVA"),
                                    QStringLiteral("IVC"),  QStringLiteral("VA")};

QDate currentPatientBirthDate()
{
    const CPatientData* patient = CCommonstore::getInstance().getPatientData();
    return patient ? patient->getPatientInfo().getDateOfBirth() : QDate();
}

// The locale's date format with "mm" meaning the month.
QString localeDateText(const QDate& date)
{
    QString format = getLocaleDateFormat();
    format.replace(QLatin1String("mm"), QLatin1String("MM"));
    return dateToString(date, format);
}

} // namespace

CRecordset::CRecordset()
    : m_hellmanStages(kHellmanStages)
{
}

CRecordset::CRecordset(QString stage, SRecordsetKey key, int dentalAge, QString classification, QString description)
    : m_stage(std::move(stage))
    , m_key(key)
    , m_dentalAge(dentalAge)
    , m_classification(std::move(classification))
    , m_description(std::move(description))
    , m_hellmanStages(kHellmanStages)
{
}

int CRecordset::getHellmanAgeIndex(int age)
{
    if (age < 4)
        return 0;
    if (age > 18)
        return 7;
    // Two years share a stage: 4 and 5 give 0, 12 gives 4 (IIIC) and 18 gives 7, the last of the
    // eight stages, which is why older ages stop there.
    return (age - 4) / 2;
}

int CRecordset::getChronologicAgeIndex(int age)
{
    if (age <= 9)
        return 0;
    if (age >= 18)
        return 9;
    // 10 gives 1 and 17 gives 8, so the index runs on without a gap between the two limits.
    return age - 9;
}

bool CRecordset::dentalAgeKnown() const
{
    return currentPatientBirthDate().isValid() && m_key.createdDate.isValid();
}

void CRecordset::getDentalAgeByCreatedDate(int& years, int& months) const
{
    years = 0;
    months = 0;
    const QDate birth = currentPatientBirthDate();
    const QDate created = m_key.createdDate;
    if (!birth.isValid() || !created.isValid())
        return;
    years = created.year() - birth.year();
    months = created.month() - birth.month();
    // Born 2010-05-20, created 2020-03-10: 10 years and -2 months become 9 and 10 here, and the
    // day not yet reached makes it 9 years 9 months. In the birth month itself, the day test keeps
    // the result at 11 months, not -1.
    if (created.month() < birth.month() || (created.month() == birth.month() && created.day() < birth.day())) {
        years -= 1;
        months += 12;
    }
    if (created.day() < birth.day())
        months -= 1;
}

QString CRecordset::getDentalAgeByType(EDentalAgeType type) const
{
    switch (type) {
    case eChronologicAge: {
        // Unknown dates give an empty text; the count below would read as 0Y 0M, a newborn's age.
        if (!dentalAgeKnown())
            return QString();
        int years = 0;
        int months = 0;
        getDentalAgeByCreatedDate(years, months);
        return QStringLiteral("%1Y %2M").arg(years).arg(months);
    }
    case eHellmanAge:
        return m_hellmanStages.value(getHellmanAgeIndex(m_dentalAge));
    }
    Logsink::GetInstance().Log("Main", Logsink::Warning,
                               QStringLiteral("Wrong dental age type (%1)").arg(static_cast<int>(type)));
    return QString();
}

QString CRecordset::toString(ERecordsetFormat format) const
{
    const QString date = localeDateText(m_key.createdDate);
    if (format == eDetailFormat) {
        const CSettingData* settings = CCommonstore::getInstance().getSettingData();
        const EDentalAgeType type =
            settings ? settings->refSharingSettingData().getEnvironment()->getDentalAge() : eChronologicAge;
        const QString age = getDentalAgeByType(type);
        if (m_stage.isEmpty())
            return QStringLiteral("%1 (%2/%3)").arg(date, m_classification, age);
        // All texts go in with one arg() call, so a stage or classification that contains a mark
        // such as %2 is shown as it is.
        return QStringLiteral("%1 : %2 (%3/%4)").arg(m_stage, date, m_classification, age);
    }
    if (m_stage.isEmpty())
        return date;
    return QStringLiteral("%1 : %2").arg(m_stage, date);
}

void sortRecordsets(QVector<CRecordset>& recordsets, const QVector<QString>& stageOrder, bool descending)
{
    const auto before = [&](const CRecordset& a, const CRecordset& b) {
        // A stage that is not listed gets -1, so it comes first when ascending and last when
        // descending. Recordsets of one stage and date keep their order, as the sort is stable.
        const int stageA = stageOrder.indexOf(a.getStage());
        const int stageB = stageOrder.indexOf(b.getStage());
        if (stageA != stageB)
            return descending ? stageA > stageB : stageA < stageB;
        return descending ? a.getCreatedDate() > b.getCreatedDate() : a.getCreatedDate() < b.getCreatedDate();
    };
    std::stable_sort(recordsets.begin(), recordsets.end(), before);
}

} // namespace kalvora
