#include "cguideline.h"

#include "zezedor/slandmarkinfo.h"

namespace kalvora {

CGuideline::CGuideline(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CGuideline::CGuideline(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
                       const QString& label, bool userAdded)
    : AData(client), m_modality(modality), m_name(name), m_label(label), m_userAdded(userAdded)
{
}

CGuideline::~CGuideline() = default;

CGuideline& CGuideline::operator=(const CGuideline& other)
{
    if (this == &other)
        return *this;
    AData::operator=(other);
    m_modality = other.m_modality;
    m_name = other.m_name;
    m_label = other.m_label;
    m_type = other.m_type;
    m_params = other.m_params;
    m_starting = other.m_starting;
    m_ending = other.m_ending;
    m_userAdded = other.m_userAdded;
    return *this;
}

void CGuideline::setFromReply(const kpquellarclient::zezedor::SGuidelineInfo& info)
{
    m_label = info.label;
    m_userAdded = info.userAdded;
    if (info.type == eLine || info.type == eArc)
        m_type = EGuidelineType(info.type);
    m_starting = static_cast<float>(info.starting);
    m_ending = static_cast<float>(info.ending);
    m_params = SFormulaParam::fromJsonArray(info.params, SFormulaParam::eTextOnly,
                                            QStringLiteral("CGetMeasurements : Wrong params format"));
}

} // namespace kalvora
