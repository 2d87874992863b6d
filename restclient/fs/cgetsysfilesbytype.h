#pragma once
// The names of the system files of one type.

#include "capibase.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace fs {

class CGetSysFilesByType : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetSysFilesByType(kprestclient::IHttpClient* client);

    // input
    QString fileType;
    // When set, a list read whole without this name is the server's own word
    // that it holds no such file: the read's "none".
    QString soughtName;
    // outputs; appended to by each parse
    int errorCode = 0;
    QVector<QString> fileList;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
