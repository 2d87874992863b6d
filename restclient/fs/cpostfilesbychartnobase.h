#pragma once
// Uploads a patient file with its form fields in the server's order. The
// companion tag, thumbnail and raw files take their place in that order; how
// they are sent (as names or as files) is what the two uploads differ in.
//
// A new image ("IMG") is named by the server: its first attempt is found in
// the patient's image list as the image of the same modality whose
// acquisition time is the one this upload carries (chosen before its first
// send). The other files are stored under the name they are sent with, and
// a repeat replaces them.

#include "ccreatebase.h"

#include <QString>

class QIODevice;

namespace kpquellarclient {

class CHttpMultiPartBuilder;
namespace fs {

class CPostFilesByChartNoBase : public CCreateBase
{
    Q_OBJECT
public:
    // inputs; -1 and empty texts are left out of the body
    QString chartNo;
    QIODevice* attachedFile = nullptr;
    QString attachedFileName;
    QString fileType;
    int eGroupingMode = -1;
    int eSourceType = -1;
    QString acqTime;
    QString studyInstanceUID;
    int modality = -1;
    QString acqMode;
    QString fileExt;
    bool isImported = false;
    QString comment;
    QString deviceInfo;
    QString modelName;
    // outputs
    int errorCode = 0;
    QString updatedFileType;
    QString updatedFileName;

protected:
    CPostFilesByChartNoBase(kprestclient::IHttpClient* client, QString urlPath);

    void buildRequest() final;
    void parseReply() final;
    CApiBase* newLookup() override;
    // The patient's image list by the chart number.
    bool lookupFromInputs() const override { return true; }
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    QString attemptKey() const override;
    // A new image: the patient, its acquisition time and modality; another
    // file names its record itself.
    CCreateOwner ownerKey() const override;
    // The "tagFile", "thmFile" and "rawFile" parts, in that order.
    virtual void addCompanionFiles(CHttpMultiPartBuilder& builder) = 0;

private:
    const QString m_urlPath;
};

} // namespace fs
} // namespace kpquellarclient
