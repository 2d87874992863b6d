/*
 * Fills the shared combos and answers the date and type checks from the hub's current patient,
 * settings and recordsets. The Hellman setting decides where a dental age comes from:
 * fillDentalAge fills the combo only with it, and dentalAge reads the combo only then. Both checks
 * count over the same list, built by countedRecordsets.
 */
#include "recordsetfields.h"

#include "data/dentalage.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "racelist.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"

#include <QComboBox>
#include <QLabel>

namespace kalvora {
namespace recordsetfields {

namespace {
// Missing settings count as no Hellman setting.
bool hellmanSetting()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings && settings->getSharingSettingData()->getEnvironment()->getDentalAge() == eHellmanAge;
}
} // namespace

void fillDentalAge(QLabel* label, QComboBox* combo)
{
    const bool hellman = hellmanSetting();
    label->setEnabled(hellman);
    combo->setEnabled(hellman);
    if (!hellman)
        return;
    static const char* const stages[] = {"IIA", "IIC", "IIIA", "IIIB", "IIIC", "IVA", "IVC", "VA"};
    // Values rise by two per stage: "IIIB", at index 3, gets 4 + 3 * 2 = 10.
    int value = 4;
    for (const char* stage : stages) {
        combo->addItem(QLatin1String(stage), value);
        value += 2;
    }
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    combo->setCurrentIndex(CRecordset::getHellmanAgeIndex(patients ? patients->getPatientInfo().getAge() : 0));
}

int ageAt(const QDate& birth, const QDate& date)
{
    if (!birth.isValid() || !date.isValid())
        return 0;
    // The year difference is one too many before the birthday: born 2010-06-15, on 2020-06-14 the
    // 10 becomes 9.
    int years = date.year() - birth.year();
    if (date.month() < birth.month() || (date.month() == birth.month() && date.day() < birth.day()))
        --years;
    return years;
}

int dentalAge(const QComboBox* combo, const QDate& created)
{
    if (hellmanSetting())
        return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 9;
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    return ageAt(patients ? patients->getPatientInfo().getDateOfBirth() : QDate(), created);
}

void fillRaces(QComboBox* combo, const char* component)
{
    // Added before the fetch, so the combo has an entry even when no races arrive.
    combo->addItem(msg("None"), QStringLiteral("None"));
    for (const kpquellarclient::zezedor::SRaceInfo& race : fetchRaces(component))
        combo->addItem(race.label, race.name);
}

namespace {

// The patient's recordsets and the unsettled creates the check counts.
QVector<CRecordset> countedRecordsets(const QDate& date, ECheckFor checkFor)
{
    // Without recordset data nothing is counted, so both checks find no obstacle.
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return {};
    QVector<CRecordset> counted = data->getRecordsets();
    // An unsettled create of 3 May is left out for a new recordset of 3 May, but blocks an
    // existing one moved to that day.
    for (const CRecordset& unsettled : data->getUnsettledRecordsets())
        if (checkFor == ECheckFor::eMovedRecordset || unsettled.getCreatedDate() != date)
            counted << unsettled;
    return counted;
}

} // namespace

bool hasRecordsetOnDate(const QDate& date, ECheckFor checkFor)
{
    for (const CRecordset& recordset : countedRecordsets(date, checkFor))
        if (recordset.getCreatedDate() == date)
            return true;
    return false;
}

int recordsetsOfStage(const QString& stage, const QDate& date, ECheckFor checkFor)
{
    int count = 0;
    for (const CRecordset& recordset : countedRecordsets(date, checkFor))
        if (recordset.getStage() == stage)
            ++count;
    return count;
}

} // namespace recordsetfields
} // namespace kalvora
