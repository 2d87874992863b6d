#include "cpostfilesbychartnor2.h"

#include "chttpmultipartbuilder.h"

namespace kpquellarclient {
namespace fs {

CPostFilesByChartNoR2::CPostFilesByChartNoR2(kprestclient::IHttpClient* client)
    : CPostFilesByChartNoBase(client, QStringLiteral("/api/v1/fs/filesbychartnor2"))
{
}

void CPostFilesByChartNoR2::addCompanionFiles(CHttpMultiPartBuilder& builder)
{
    for (const auto& [name, device] : {std::pair<const char*, QIODevice*> {"tagFile", tagFile},
                                       {"thmFile", thmFile},
                                       {"rawFile", rawFile}}) {
        if (device)
            builder.addFilePart(QLatin1String(name), CHttpMultiPartBuilder::detectContentType(device), device);
    }
}

} // namespace fs
} // namespace kpquellarclient
