#include "cpostmultifilesinone.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace fs {

CPostMultiFilesInOne::CPostMultiFilesInOne(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
    m_parseJson = false;
}

void CPostMultiFilesInOne::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/multifilesinone"));
    setBodyType(eJsonBody);
    QJsonArray types;
    for (const QString& type : fileType)
        types.append(type);
    QJsonArray names;
    for (const QString& name : fileName)
        names.append(name);
    QJsonObject body;
    body.insert(QStringLiteral("method"), method);
    body.insert(QStringLiteral("fileType"), types);
    body.insert(QStringLiteral("fileName"), names);
    body.insert(QStringLiteral("skipOnError"), skipOnError);
    setRequestJson(QJsonDocument(body));
}

void CPostMultiFilesInOne::parseReply()
{
    // The body is the packed file itself.
}

} // namespace fs
} // namespace kpquellarclient
