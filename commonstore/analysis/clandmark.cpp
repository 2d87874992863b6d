/*
 * Fills a landmark from a server record, either through its own request or through a direct call
 * of setFromReply. The kind decides what is kept: typeFromIndex turns the record's index into a
 * bit, and that bit selects whether formula parameters are read. The base class runs the request
 * and is given the slot, the reply member and the setter.
 */
#include "clandmark.h"

#include "chttpclient.h"
#include "zezedor/cgetlandmarks.h"

#include "zezedor/slandmarkinfo.h"

namespace kalvora {

CLandmark::CLandmark(kprestclient::CHttpClient* client)
    : ADefinition(client)
{
}

CLandmark::CLandmark(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
                     const QString& label, bool userAdded)
    : ADefinition(client, modality, name, label, userAdded)
{
}

CLandmark::~CLandmark() = default;

int CLandmark::loadDataFromServer(const QString& modality, const QString& name)
{
    return startLoad<kpquellarclient::zezedor::CGetLandmarks>(modality, name, &CLandmark::slotDataArrived);
}

void CLandmark::slotDataArrived(bool bNoError)
{
    finishLoad(bNoError, "CGetLandmarksP2", &kpquellarclient::zezedor::CGetLandmarks::landmarkInfo,
               &CLandmark::setFromReply);
}

CLandmark& CLandmark::operator=(const CLandmark& other)
{
    if (this == &other)
        return *this;
    ADefinition::operator=(other);
    m_shortName = other.m_shortName;
    m_bitmask = other.m_bitmask;
    m_descriptionImage = other.m_descriptionImage;
#ifdef KALVORA_FORMULARY_EDITOR
    m_description = other.m_description;
    m_usingAnalysisList = other.m_usingAnalysisList;
#endif
    m_type = other.m_type;
    m_formulaName = other.m_formulaName;
    m_params = other.m_params;
    return *this;
}

CLandmark::ELandmarkType CLandmark::typeFromIndex(int index)
{
    // Index 3 gives 1 << 3 = 8, eSoftTissueOutline. The range test comes first because shifting by
    // a negative or too large count is undefined.
    return index >= 0 && index <= 4 ? ELandmarkType(1 << index) : ELandmarkType(0);
}

void CLandmark::setFromReply(const kpquellarclient::zezedor::SLandmarkInfo& info)
{
    setServerBase(info.digest);
    setLabel(info.label);
    m_shortName = info.shortName;
    setUserAdded(info.userAdded);
    m_formulaName = info.formulaName;
    m_descriptionImage = descriptionImageFromBytes(info.descriptionImage);
    m_bitmask = info.bitmask;
    const ELandmarkType type = typeFromIndex(info.type);
    // Zero means no known kind, so the earlier one stays and also decides about the parameters
    // below.
    if (type != ELandmarkType(0))
        m_type = type;
    // Cleared for every kind, so a landmark reloaded with index 1 (eSoftTissue) doesn't keep the
    // parameters of an earlier record.
    m_params.clear();
    if (m_type == eConstructed || m_type == eSoftTissueOutline) {
        m_params = SFormulaParam::fromJsonArray(info.params, SFormulaParam::eTextOnly,
                                                QStringLiteral("CGetLandmarksP2 : Wrong params format"));
    }
}

} // namespace kalvora
