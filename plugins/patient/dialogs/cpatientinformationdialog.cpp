#include "cpatientinformationdialog.h"

#include "appfolders.h"
#include "transfer/cblockingcall.h"
#include "chttpclient.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "transfer/cfiletransferhelper.h"
#include "x9ds/cgetattendingdoctorsforchartno.h"
#include "zezedor/cgetraces.h"

#include <QDir>
#include <QFileInfo>

namespace kalvora {

namespace {

bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

} // namespace

QString CPatientInformationDialog::getPhotoFilePath(const QString& photoName)
{
    if (!isBareFileName(photoName)) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Refused patient photo name: %1").arg(photoName));
        return QString();
    }
    const QString folder = getImagesFolder();
    const QString path = QDir(folder).filePath(photoName);
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(folder);
    const int result = CFileTransferHelper::downloadPatientFileFromServer(CCommonstore::getInstance().getHttpClient(),
                                                                          10, photoName, folder);
    if (result != 0 || !QFileInfo::exists(path)) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Failed to download patient photo %1 : %2").arg(photoName).arg(result));
        return QString();
    }
    return path;
}

QMap<QString, QString> CPatientInformationDialog::getRaceList()
{
    static QMap<QString, QString> s_races;
    if (!s_races.isEmpty())
        return s_races;
    auto* request = new kpquellarclient::zezedor::CGetRaces(CCommonstore::getInstance().getHttpClient());
    QMap<QString, QString> races;
    CBlockingCall::execute(request, QStringLiteral("CGetRaces"), CWaits::list(), [&](bool ok, int net, int code) {
        if (!ok) {
            CBlockingCall::logFailure(QStringLiteral("CGetRaces"), net, code);
            return;
        }
        for (const auto& race : request->races)
            races.insert(race.name, race.label);
    });
    s_races = races;
    return s_races;
}

QStringList CPatientInformationDialog::getAttendingDoctors(const QString& chartNo)
{
    auto* request = new kpquellarclient::x9ds::CGetAttendingDoctorsForChartNo(CCommonstore::getInstance().getHttpClient());
    request->chartNo = chartNo;
    QStringList doctors;
    CBlockingCall::execute(request, QStringLiteral("CGetAttendingDoctorsForChartNo"), CWaits::transfer(),
                           [&](bool ok, int net, int code) {
                               if (!ok) {
                                   CBlockingCall::logFailure(QStringLiteral("CGetAttendingDoctorsForChartNo"), net, code);
                                   return;
                               }
                               for (const QString& name : request->doctorNameList)
                                   doctors << name;
                           });
    return doctors;
}

} // namespace kalvora
