#include "slandmarkinfo.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

namespace kpquellarclient {
namespace zezedor {

namespace {
inline QJsonValue at(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key));
}
} // namespace

SLandmarkInfo SLandmarkInfo::fromJson(const QJsonObject& object)
{
    SLandmarkInfo info;
    info.name = CReplyJson::toString(at(object, "name"));
    info.label = CReplyJson::toString(at(object, "label"));
    info.shortName = CReplyJson::toString(at(object, "shortName"));
    info.bitmask = CReplyJson::toInt(at(object, "bitmask"));
    info.type = CAnalysisCodes::landmarkTypeIndex(CReplyJson::toString(at(object, "type")));
    info.userAdded = CReplyJson::toBool(at(object, "userAdded"));
    info.formulaName = CReplyJson::toString(at(object, "formulaName"));
    info.params = CReplyJson::toArray(at(object, "params"));
    info.description = CReplyJson::toString(at(object, "description"));
    info.descriptionImage = CReplyJson::toBase64Bytes(at(object, "descriptionImage"));
    info.usingAnalysisList = CReplyJson::toStringList(at(object, "usingAnalysisList"));
    return info;
}

SGuidelineInfo SGuidelineInfo::fromJson(const QJsonObject& object)
{
    SGuidelineInfo info;
    info.name = CReplyJson::toString(at(object, "name"));
    info.label = CReplyJson::toString(at(object, "label"));
    info.description = CReplyJson::toString(at(object, "description"));
    info.descriptionImage = CReplyJson::toBase64Bytes(at(object, "descriptionImage"));
    info.type = CAnalysisCodes::guidelineTypeIndex(CReplyJson::toString(at(object, "type")));
    info.params = CReplyJson::toArray(at(object, "params"));
    info.starting = CReplyJson::toDouble(at(object, "starting"));
    info.ending = CReplyJson::toDouble(at(object, "ending"));
    info.userAdded = CReplyJson::toBool(at(object, "userAdded"));
    info.usingAnalysisList = CReplyJson::toStringList(at(object, "usingAnalysisList"));
    return info;
}

SStandardDataInfo SStandardDataInfo::fromJson(const QJsonObject& object)
{
    SStandardDataInfo info;
    info.race = CReplyJson::toString(at(object, "race"));
    info.dentalAgeType = CReplyJson::toInt(at(object, "dentalAgeType"));
    info.gender = CAnalysisCodes::genderIndex(CReplyJson::toString(at(object, "gender")));
    info.userUpdated = CReplyJson::toBool(at(object, "userUpdated"));
    info.mean = CReplyJson::toString(at(object, "mean"));
    info.SD = CReplyJson::toString(at(object, "SD"));
    info.analysisName = CReplyJson::toString(at(object, "analysisName"));
    return info;
}

SMeasurementInfo SMeasurementInfo::fromJson(const QJsonObject& object)
{
    SMeasurementInfo info;
    info.name = CReplyJson::toString(at(object, "name"));
    info.label = CReplyJson::toString(at(object, "label"));
    info.shortName = CReplyJson::toString(at(object, "shortName"));
    info.description = CReplyJson::toString(at(object, "description"));
    info.descriptionImage = CReplyJson::toBase64Bytes(at(object, "descriptionImage"));
    info.formulaName = CReplyJson::toString(at(object, "formulaName"));
    info.params = CReplyJson::toArray(at(object, "params"));
    info.userAdded = CReplyJson::toBool(at(object, "userAdded"));
    info.usingAnalysisList = CReplyJson::toStringList(at(object, "usingAnalysisList"));
    info.standardData = CReplyJson::records<SStandardDataInfo>(at(object, "standardData"));
    return info;
}

} // namespace zezedor
} // namespace kpquellarclient
