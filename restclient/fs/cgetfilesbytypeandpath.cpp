#include "cgetfilesbytypeandpath.h"

namespace kpquellarclient {
namespace fs {

CGetFilesByTypeAndPath::CGetFilesByTypeAndPath(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    m_parseJson = false;
    setNoneOnNotFound(true); // the server's own "no such file"
}

void CGetFilesByTypeAndPath::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/filesbytypeandpath/type/") + encodeValue(type) + QStringLiteral("/path/")
               + encodeValue(path));
}

void CGetFilesByTypeAndPath::parseReply()
{
    // The body is the file itself: a finished download found it.
    setReadState(kprestclient::ERead::eFound);
}

} // namespace fs
} // namespace kpquellarclient
