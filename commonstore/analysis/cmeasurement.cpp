#include "cmeasurement.h"

#include "zezedor/slandmarkinfo.h"

namespace kalvora {

CMeasurement::CMeasurement(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CMeasurement::CMeasurement(kprestclient::CHttpClient* client, const QString& modality,
                           const QString& name, const QString& label, bool userAdded)
    : AData(client), m_modality(modality), m_name(name), m_label(label), m_userAdded(userAdded)
{
}

CMeasurement::~CMeasurement() = default;

CMeasurement& CMeasurement::operator=(const CMeasurement& other)
{
    if (this == &other)
        return *this;
    AData::operator=(other);
    m_modality = other.m_modality;
    m_name = other.m_name;
    m_label = other.m_label;
    m_userAdded = other.m_userAdded;
    m_formulaName = other.m_formulaName;
    m_description = other.m_description;
    m_descriptionImage = other.m_descriptionImage;
    m_formulaParams = other.m_formulaParams;
    m_standardData = other.m_standardData;
    return *this;
}

void CMeasurement::setFromReply(const kpquellarclient::zezedor::SMeasurementInfo& info)
{
    m_label = info.label;
    m_userAdded = info.userAdded;
    m_formulaName = info.formulaName;
    m_description = info.description;
    m_descriptionImage = info.descriptionImage;
    m_formulaParams = SFormulaParam::fromJsonArray(info.params, SFormulaParam::eTextOrNumber,
                                                   QStringLiteral("CGetMeasurements : Wrong params format"));
    m_standardData.clear();
    for (const auto& entry : info.standardData) {
        CStandardData data;
        data.setMeasurementName(m_name);
        data.setRace(entry.race);
        data.setAnalysisName(entry.analysisName);
        data.setUserUpdated(entry.userUpdated);
        if (entry.dentalAgeType == eChronologicAge || entry.dentalAgeType == eHellmanStage)
            data.setDentalAgeType(EDentalAgeType(entry.dentalAgeType));
        if (entry.gender >= eMale && entry.gender <= eOther)
            data.setGender(EGender(entry.gender));
        data.setMeanList(CStandardData::splitValues(entry.mean));
        data.setSDList(CStandardData::splitValues(entry.SD));
        m_standardData.append(data);
    }
}

} // namespace kalvora
