#pragma once
// Uploads a new system file. A user content (a category given) is named by
// the server: its first attempt is the category's content of the attached
// name whose id is not a known one. Other system files are stored under the
// name they are sent with, and a repeat replaces them.

#include "ccreatebase.h"

#include <QString>

class QIODevice;

namespace kpquellarclient {
namespace fs {

class CPostSysFiles : public CCreateBase
{
    Q_OBJECT
public:
    explicit CPostSysFiles(kprestclient::IHttpClient* client);

    // inputs
    QString fileType;
    QString attachedFileName;
    QIODevice* attachedFile = nullptr;
    int contentId = 0;
    int categoryId = 0;
    QString contentFilePath;
    QString contentExt;
    int contentType = 0;
    bool favorite = false;
    // outputs
    int errorCode = 0;
    QString updatedFileType;
    QString updatedFileName;

protected:
    void buildRequest() override;
    void parseReply() override;
    CApiBase* newLookup() override;
    bool findOwn(CApiBase* lookup, const QStringList& known) override;
    QString attemptKey() const override;
};

} // namespace fs
} // namespace kpquellarclient
