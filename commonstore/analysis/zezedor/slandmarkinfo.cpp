/*
 * Builds the full landmark, guideline and measurement definitions from server replies. Each
 * fromJson fills a fresh record through CReplyJson::readFields; values sent as text but held as an
 * index go through textAt and a CAnalysisCodes lookup afterwards. The three definitions also take
 * a digest of the received object, which the standard data nested in a measurement does not have.
 */
#include "slandmarkinfo.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

namespace kpquellarclient {
namespace zezedor {

namespace {
QString textAt(const QJsonObject& object, const char* key)
{
    return CReplyJson::toString(CReplyJson::at(object, key));
}
} // namespace

SLandmarkInfo SLandmarkInfo::fromJson(const QJsonObject& object)
{
    SLandmarkInfo info;
    CReplyJson::readFields(object, "name", info.name, "label", info.label, "shortName", info.shortName, "bitmask",
                           info.bitmask, "userAdded", info.userAdded, "formulaName", info.formulaName, "params",
                           info.params, "description", info.description, "descriptionImage", info.descriptionImage,
                           "usingAnalysisList", info.usingAnalysisList);
    // Looked up in the landmark list; guidelines have a list of their own, so equal type numbers
    // in the two records are unrelated.
    info.type = CAnalysisCodes::landmarkTypeIndex(textAt(object, "type"));
    info.digest = CReplyJson::recordDigest(object);
    return info;
}

SGuidelineInfo SGuidelineInfo::fromJson(const QJsonObject& object)
{
    SGuidelineInfo info;
    // "starting" and "ending" are read as doubles, while params stays an unparsed array for its
    // reader to interpret.
    CReplyJson::readFields(object, "name", info.name, "label", info.label, "description", info.description,
                           "descriptionImage", info.descriptionImage, "params", info.params, "starting",
                           info.starting, "ending", info.ending, "userAdded", info.userAdded, "usingAnalysisList",
                           info.usingAnalysisList);
    info.type = CAnalysisCodes::guidelineTypeIndex(textAt(object, "type"));
    info.digest = CReplyJson::recordDigest(object);
    return info;
}

SStandardDataInfo SStandardDataInfo::fromJson(const QJsonObject& object)
{
    SStandardDataInfo info;
    CReplyJson::readFields(object, "race", info.race, "dentalAgeType", info.dentalAgeType, "userUpdated",
                           info.userUpdated, "mean", info.mean, "SD", info.SD, "analysisName", info.analysisName);
    // Only gender is converted; dentalAgeType stays the number sent, 0 or 1, matching
    // EDentalAgeType.
    info.gender = CAnalysisCodes::genderIndex(textAt(object, "gender"));
    return info;
}

SMeasurementInfo SMeasurementInfo::fromJson(const QJsonObject& object)
{
    SMeasurementInfo info;
    CReplyJson::readFields(object, "name", info.name, "label", info.label, "shortName", info.shortName,
                           "description", info.description, "descriptionImage", info.descriptionImage,
                           "formulaName", info.formulaName, "params", info.params, "userAdded", info.userAdded,
                           "usingAnalysisList", info.usingAnalysisList, "standardData", info.standardData);
    info.digest = CReplyJson::recordDigest(object);
    return info;
}

} // namespace zezedor
} // namespace kpquellarclient
