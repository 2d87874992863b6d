#include "cpostfilesbychartno.h"

#include "chttpmultipartbuilder.h"

namespace kpquellarclient {
namespace fs {

CPostFilesByChartNo::CPostFilesByChartNo(kprestclient::IHttpClient* client)
    : CPostFilesByChartNoBase(client, QStringLiteral("/api/v1/fs/filesbychartno"))
{
}

void CPostFilesByChartNo::addCompanionFiles(CHttpMultiPartBuilder& builder)
{
    for (const auto& [name, value] : {std::pair<const char*, const QString&> {"tagFile", tagFile},
                                      {"thmFile", thmFile},
                                      {"rawFile", rawFile}}) {
        if (!value.isEmpty())
            builder.addFormField(QLatin1String(name), value);
    }
}

} // namespace fs
} // namespace kpquellarclient
