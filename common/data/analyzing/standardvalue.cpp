/*
 * Looks up one measurement's mean and standard deviation for the current patient. Patient, age
 * setting and analysis definitions come from the shared store; the recordset supplies the ages.
 * The measurement's standard entries are then filtered in turn by list shape, race, gender, age
 * type and index range. The first surviving entry that names the requested analysis ends the
 * search, while one without an analysis is held as a fallback. The two outputs stay untouched when
 * the result is false.
 */
#include "standardvalue.h"

#include "analysis/canalysisdata.h"
#include "analysis/cmeasurement.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"

namespace kalvora {

namespace {

// Compares the first letter only, so "M", "male" and "Male" all match eMale. A gender value
// outside the three cases accepts every patient, while an empty patient gender fails all three.
bool genderMatches(EGender gender, const QString& patientGender)
{
    switch (int(gender)) {
    case eMale: return patientGender.startsWith(QLatin1Char('M'), Qt::CaseInsensitive);
    case eFemale: return patientGender.startsWith(QLatin1Char('F'), Qt::CaseInsensitive);
    case eOther: return patientGender.startsWith(QLatin1Char('O'), Qt::CaseInsensitive);
    default: return true;
    }
}

} // namespace

bool findStandardValue(const QString& name, const QString& modality, const QString& analysis, float* sd,
                       float* mean, const CRecordset& recordset)
{
    CCommonstore& store = CCommonstore::getInstance();
    CPatientInfo patient;
    if (CPatientData* data = store.getPatientData())
        patient = data->getPatientInfo();
    int ageSetting = eChronologicAge;
    if (CSettingData* settings = store.getSettingData())
        ageSetting = int(settings->getSharingSettingData()->getEnvironment()->getDentalAge());
    CAnalysisData* analyses = store.getAnalysisData();
    const CMeasurement* measurement = analyses ? analyses->getMeasurementsByModalityAndName(modality, name) : nullptr;
    if (!measurement)
        return false;

    int chronologicIndex = 0;
    {
        int years = 0;
        int months = 0;
        recordset.getDentalAgeByCreatedDate(years, months);
        chronologicIndex = CRecordset::getChronologicAgeIndex(years);
    }
    bool found = false;
    for (const CStandardData& entry : measurement->getStandardData()) {
        const QVector<float> means = entry.getMeanList();
        const QVector<float> deviations = entry.getSDList();
        if (means.size() != deviations.size()) {
            Logsink::GetInstance().Log("Analysis", Logsink::Warning,
                                       QStringLiteral("StandardData's Mean list size differ SD List Size"));
            continue;
        }
        if (means.isEmpty()) {
            Logsink::GetInstance().Log("Analysis", Logsink::Warning, QStringLiteral("StandardData's Mean list is empty"));
            continue;
        }
        if (entry.getRace().compare(patient.getRace(), Qt::CaseInsensitive) != 0)
            continue;
        if (!genderMatches(entry.getGender(), patient.getGender()))
            continue;
        // A setting that is neither chronological nor Hellman skips the age type check and keeps
        // the chronological index.
        int index = chronologicIndex;
        if (ageSetting == eChronologicAge) {
            if (entry.getDentalAgeType() != eChronologicAge)
                continue;
        } else if (ageSetting == eHellmanAge) {
            if (entry.getDentalAgeType() != eHellmanAge)
                continue;
            index = CRecordset::getHellmanAgeIndex(recordset.getDentalAge());
        }
        // Both lists have equal length here, so this one check covers reading the mean and the
        // deviation.
        if (index < 0 || index >= means.size())
            continue;
        if (!entry.getAnalysisName().isEmpty()) {
            if (entry.getAnalysisName().compare(analysis, Qt::CaseInsensitive) != 0)
                continue;
            *mean = means.at(index);
            *sd = deviations.at(index);
            return true;
        }
        // An entry without analysis gives the value unless a later entry of the analysis wins.
        *mean = means.at(index);
        *sd = deviations.at(index);
        // The loop goes on, so among several entries without an analysis the last one stands.
        found = true;
    }
    return found;
}

} // namespace kalvora
