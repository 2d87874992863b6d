#include "standardvalue.h"

#include "analysis/canalysisdata.h"
#include "analysis/cmeasurement.h"
#include "analysis/cstandarddata.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

namespace kalvora {

namespace {

bool genderMatches(EGender gender, const QString& patientGender)
{
    switch (gender) {
    case eMale:
        return patientGender.startsWith(QLatin1Char('M'), Qt::CaseInsensitive);
    case eFemale:
        return patientGender.startsWith(QLatin1Char('F'), Qt::CaseInsensitive);
    case eOther:
        return patientGender.startsWith(QLatin1Char('O'), Qt::CaseInsensitive);
    }
    return true;
}

} // namespace

bool findStandardValue(const QString& measurementName, const QString& modality, const QString& analysisName,
                       float* standardDeviation, float* mean, const CRecordset& recordset)
{
    CCommonstore& hub = CCommonstore::getInstance();
    CPatientInfo patient;
    if (CPatientData* patients = hub.getPatientData())
        patient = patients->getPatientInfo();
    int dentalAgeSetting = 0;
    if (CSettingData* settings = hub.getSettingData())
        dentalAgeSetting = static_cast<int>(settings->getSharingSettingData()->getEnvironment()->getDentalAge());
    CAnalysisData* analysis = hub.getAnalysisData();
    CMeasurement* measurement = analysis ? analysis->getMeasurementsByModalityAndName(modality, measurementName)
                                         : nullptr;
    if (!measurement)
        return false;

    int chronologicIndex = 0;
    {
        int years = 0;
        int months = 0;
        recordset.getDentalAgeByCreatedDate(years, months);
        chronologicIndex = CRecordset::getChronologicAgeIndex(years);
    }
    const int hellmanIndex = CRecordset::getHellmanAgeIndex(recordset.getDentalAge());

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
        int index = chronologicIndex;
        if (dentalAgeSetting == eChronologicAge) {
            if (entry.getDentalAgeType() != eChronologicAge)
                continue;
        } else if (dentalAgeSetting == eHellmanAge) {
            if (entry.getDentalAgeType() != eHellmanAge)
                continue;
            index = hellmanIndex;
        }
        if (index < 0 || index >= means.size())
            continue;
        if (!entry.getAnalysisName().isEmpty()) {
            if (entry.getAnalysisName().compare(analysisName, Qt::CaseInsensitive) != 0)
                continue;
            *standardDeviation = deviations.at(index);
            *mean = means.at(index);
            return true;
        }
        *standardDeviation = deviations.at(index);
        *mean = means.at(index);
        found = true;
    }
    return found;
}

} // namespace kalvora
