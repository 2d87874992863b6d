#pragma once
// Uploads a new system file. A user content (a category given) is named by
// the server: its first attempt is the category's content of the attached
// name that was not listed before the first send and whose file is the one
// sent (same size and digest), never a name alone. Other system files are
// stored under the name they are sent with, and a repeat replaces them.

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
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    QString attemptKey() const override;
    // A user content: its category, the name typed and the file's extension;
    // another system file names its record itself.
    CCreateOwner ownerKey() const override;
    // The name, the category, the extension, and the file's size and SHA-256 digest.
    QJsonObject attemptContent() const override;
    // The content found by name is read back and compared with the file sent.
    CApiBase* newContentCheck(const QJsonObject& attempt) override;
    bool contentIsOwn(CApiBase* check, const QJsonObject& attempt) override;
};

} // namespace fs
} // namespace kpquellarclient
