/*
 * Loads one guideline from the server and copies it between objects. loadDataFromServer hands the
 * request type and slotDataArrived to the base class; the slot in turn gives finishLoad the reply
 * member to read and setFromReply as the function that takes it over. Request handling thus stays
 * in the base class, while this code decides how a record becomes fields.
 */
#include "cguideline.h"

#include "chttpclient.h"
#include "zezedor/cgetguidelines.h"

#include "zezedor/slandmarkinfo.h"

namespace kalvora {

CGuideline::CGuideline(kprestclient::CHttpClient* client)
    : ADefinition(client)
{
}

CGuideline::CGuideline(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
                       const QString& label, bool userAdded)
    : ADefinition(client, modality, name, label, userAdded)
{
}

CGuideline::~CGuideline() = default;

int CGuideline::loadDataFromServer(const QString& modality, const QString& name)
{
    return startLoad<kpquellarclient::zezedor::CGetGuidelines>(modality, name, &CGuideline::slotDataArrived);
}

void CGuideline::slotDataArrived(bool bNoError)
{
    finishLoad(bNoError, "CGetGuidelines", &kpquellarclient::zezedor::CGetGuidelines::guidelineInfo,
               &CGuideline::setFromReply);
}

// Written out field by field, so a new member has to be added here too, or assignment leaves its
// old value in place.
CGuideline& CGuideline::operator=(const CGuideline& other)
{
    if (this == &other)
        return *this;
    ADefinition::operator=(other);
    m_type = other.m_type;
    m_params = other.m_params;
    m_starting = other.m_starting;
    m_ending = other.m_ending;
#ifdef KALVORA_FORMULARY_EDITOR
    m_description = other.m_description;
    m_descriptionImage = other.m_descriptionImage;
    m_usingAnalysisList = other.m_usingAnalysisList;
#endif
    return *this;
}

void CGuideline::setFromReply(const kpquellarclient::zezedor::SGuidelineInfo& info)
{
    setServerBase(info.digest);
    setLabel(info.label);
    setUserAdded(info.userAdded);
    // Tested before the cast: a code other than 0 or 1 leaves the current type, which is eLine on
    // a new object.
    if (info.type == eLine || info.type == eArc)
        m_type = EGuidelineType(info.type);
    m_starting = static_cast<float>(info.starting);
    m_ending = static_cast<float>(info.ending);
    m_params = SFormulaParam::fromJsonArray(info.params, SFormulaParam::eTextOnly,
                                            QStringLiteral("CGetMeasurements : Wrong params format"));
}

} // namespace kalvora
