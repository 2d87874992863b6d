#pragma once
// One user account as the web server describes it.

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace x9ds {

struct SAccountInfo
{
    bool bDataDel = false;
    bool bDataExport = false;
    bool bDataTransfer = false;
    bool bDataAddModify = false;
    bool bPatientAddModify = false;
    bool bUserAccountEdit = false;
    bool bSharedContentsEdit = false;
    QString strAccountName;
    // The server's password field is never kept: it is dropped on arrival.
    QString strAccountPasswd;
    QString strGrade;
    QString strAccountStatus;
    int nFailedLoginCount = 0;
    QString dtPasswordUpdated;

    // Reads the server's "accountInfo" object; missing keys give the defaults.
    static SAccountInfo fromJson(const QJsonObject& object)
    {
        SAccountInfo info;
        info.bDataDel = object.value(QStringLiteral("bDataDel")).toBool(false);
        info.bDataExport = object.value(QStringLiteral("bDataExport")).toBool(false);
        info.bDataTransfer = object.value(QStringLiteral("bDataTransfer")).toBool(false);
        info.bDataAddModify = object.value(QStringLiteral("bDataAddModify")).toBool(false);
        info.bPatientAddModify = object.value(QStringLiteral("bPatientAddModify")).toBool(false);
        info.bUserAccountEdit = object.value(QStringLiteral("bUserAccountEdit")).toBool(false);
        info.bSharedContentsEdit = object.value(QStringLiteral("bSharedContentsEdit")).toBool(false);
        info.strAccountName = object.value(QStringLiteral("strAccountName")).toString();
        info.strGrade = object.value(QStringLiteral("strGrade")).toString();
        info.strAccountStatus = object.value(QStringLiteral("strAccountStatus")).toString();
        info.nFailedLoginCount = object.value(QStringLiteral("nFailedLoginCount")).toInt(0);
        info.dtPasswordUpdated = object.value(QStringLiteral("dtPasswordUpdated")).toString();
        return info;
    }
};

} // namespace x9ds
} // namespace kpquellarclient
