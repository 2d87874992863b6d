#include "cgetsysfilesnoconversionbytypeandpath.h"

namespace kpquellarclient {
namespace fs {

CGetSysFilesNoConversionByTypeAndPath::CGetSysFilesNoConversionByTypeAndPath(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    m_parseJson = false;
}

void CGetSysFilesNoConversionByTypeAndPath::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/sysfilesnoconversionbytypeandpath/type/") + encodeValue(fileType)
               + QStringLiteral("/path/") + encodeValue(filePath) + QStringLiteral("/conversion/")
               + (conversion ? QStringLiteral("true") : QStringLiteral("false")));
}

void CGetSysFilesNoConversionByTypeAndPath::parseReply()
{
    // The body is the file itself.
}

} // namespace fs
} // namespace kpquellarclient
