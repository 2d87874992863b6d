#pragma once
// One image of a patient as the server lists it.

#include "wordlists.h"

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace x9ds {

struct SImageInfo
{
    int nImageID = 0;
    QString strChartNo;
    QString strImgFileName;
    int modality = -1;
    QString strAcqMode;
    QString dtAcqTime;
    bool bIsImported = false;
    double fKvp = 0.0;
    double fMa = 0.0;
    double fDose = 0.0;
    double fExposureTime = 0.0;
    QString strRawFileName;
    QString strVPanoFileName;
    QString dtUpdateDateTime;
    QString strModelName;
    QString strDeviceInfo;
    QString strNote;
    int nRecordID = 0;
    QString strStudyInstanceUID;
    QString strDeviceSerialNumber;
    bool bIsThirdPartyGroupImage = false;
    ESourceType eSourceType = static_cast<ESourceType>(-1);

    // Missing keys give the defaults; an unknown or missing modality or source word gives -1.
    static SImageInfo fromJson(const QJsonObject& o)
    {
        SImageInfo info;
        info.nImageID = o.value(QStringLiteral("nImageID")).toInt();
        info.strChartNo = o.value(QStringLiteral("strChartNo")).toString();
        info.strImgFileName = o.value(QStringLiteral("strImgFileName")).toString();
        info.modality = imageTypeFromName(o.value(QStringLiteral("modality")).toString());
        info.strAcqMode = o.value(QStringLiteral("strAcqMode")).toString();
        info.dtAcqTime = o.value(QStringLiteral("dtAcqTime")).toString();
        info.bIsImported = o.value(QStringLiteral("bIsImported")).toBool();
        info.fKvp = o.value(QStringLiteral("fKvp")).toDouble();
        info.fMa = o.value(QStringLiteral("fMa")).toDouble();
        info.fDose = o.value(QStringLiteral("fDose")).toDouble();
        info.fExposureTime = o.value(QStringLiteral("fExposureTime")).toDouble();
        info.strRawFileName = o.value(QStringLiteral("strRawFileName")).toString();
        info.strVPanoFileName = o.value(QStringLiteral("strVPanoFileName")).toString();
        info.dtUpdateDateTime = o.value(QStringLiteral("dtUpdateDateTime")).toString();
        info.strModelName = o.value(QStringLiteral("strModelName")).toString();
        info.strDeviceInfo = o.value(QStringLiteral("strDeviceInfo")).toString();
        info.strNote = o.value(QStringLiteral("strNote")).toString();
        info.nRecordID = o.value(QStringLiteral("nRecordID")).toInt();
        info.strStudyInstanceUID = o.value(QStringLiteral("strStudyInstanceUID")).toString();
        info.strDeviceSerialNumber = o.value(QStringLiteral("strDeviceSerialNumber")).toString();
        info.bIsThirdPartyGroupImage = o.value(QStringLiteral("bIsThirdPartyGroupImage")).toBool();
        info.eSourceType = static_cast<ESourceType>(sourceTypeFromName(o.value(QStringLiteral("eSourceType")).toString()));
        return info;
    }
};

} // namespace x9ds
} // namespace kpquellarclient
