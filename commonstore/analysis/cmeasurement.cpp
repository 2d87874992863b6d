/*
 * Turns a server record into a measurement: the formula with its parameters, and a list of
 * standard values built from the record's entries. Loading passes through startLoad,
 * slotDataArrived, finishLoad and setFromReply. The last of these labels the entries with the
 * object's own name, not one from the record, so the name has to be set before it runs.
 */
#include "cmeasurement.h"

#include "chttpclient.h"
#include "zezedor/cgetmeasurements.h"

#include "zezedor/slandmarkinfo.h"

namespace kalvora {

CMeasurement::CMeasurement(kprestclient::CHttpClient* client)
    : ADefinition(client)
{
}

CMeasurement::CMeasurement(kprestclient::CHttpClient* client, const QString& modality,
                           const QString& name, const QString& label, bool userAdded)
    : ADefinition(client, modality, name, label, userAdded)
{
}

CMeasurement::~CMeasurement() = default;

int CMeasurement::loadDataFromServer(const QString& modality, const QString& name)
{
    return startLoad<kpquellarclient::zezedor::CGetMeasurements>(modality, name, &CMeasurement::slotDataArrived);
}

void CMeasurement::slotDataArrived(bool bNoError)
{
    finishLoad(bNoError, "CGetMeasurements", &kpquellarclient::zezedor::CGetMeasurements::measurementInfo,
               &CMeasurement::setFromReply);
}

CMeasurement& CMeasurement::operator=(const CMeasurement& other)
{
    if (this == &other)
        return *this;
    ADefinition::operator=(other);
    m_formulaName = other.m_formulaName;
    m_description = other.m_description;
    m_descriptionImage = other.m_descriptionImage;
#ifdef KALVORA_FORMULARY_EDITOR
    m_shortName = other.m_shortName;
    m_usingAnalysisList = other.m_usingAnalysisList;
#endif
    m_formulaParams = other.m_formulaParams;
    m_standardData = other.m_standardData;
    return *this;
}

void CMeasurement::setFromReply(const kpquellarclient::zezedor::SMeasurementInfo& info)
{
    setServerBase(info.digest);
    setLabel(info.label);
    setUserAdded(info.userAdded);
    m_formulaName = info.formulaName;
    m_description = info.description;
    m_descriptionImage = descriptionImageFromBytes(info.descriptionImage);
    // Numbers are accepted here, unlike for landmarks and guidelines: a constant of 0.5 becomes
    // the text "0.5", where eTextOnly would leave it empty.
    m_formulaParams = SFormulaParam::fromJsonArray(info.params, SFormulaParam::eTextOrNumber,
                                                   QStringLiteral("CGetMeasurements : Wrong params format"));
    // The record's entries replace the earlier ones, including those set through setStandardData.
    m_standardData.clear();
    for (const auto& entry : info.standardData) {
        CStandardData data;
        data.setMeasurementName(getName());
        data.setRace(entry.race);
        data.setAnalysisName(entry.analysisName);
        data.setUserUpdated(entry.userUpdated);
        // An unknown code isn't cast; the entry keeps the CStandardData default, eChronologicAge.
        if (entry.dentalAgeType == eChronologicAge || entry.dentalAgeType == eHellmanAge)
            data.setDentalAgeType(EDentalAgeType(entry.dentalAgeType));
        // Codes 0 to 2 are taken; a 3 would leave the default, eMale.
        if (entry.gender >= eMale && entry.gender <= eOther)
            data.setGender(EGender(entry.gender));
        // Means and deviations are split separately and their lengths aren't compared: "80|81"
        // with "3" gives two means and one deviation.
        data.setMeanList(CStandardData::splitValues(entry.mean));
        data.setSDList(CStandardData::splitValues(entry.SD));
        m_standardData.append(data);
    }
}

} // namespace kalvora
