#include "settingfile.h"

#include "csettingreader.h"
#include "csettingwriter.h"
#include "logsink.h"
#include "settings/csettingdata.h"

#include <QFile>
#include <QSaveFile>

namespace kalvora {

namespace {
const char* const kComponent = "CommonModule";
}

QString unreadableSettingFileSuffix()
{
    return QStringLiteral(".bad");
}

bool readSettingDocument(const QString& path, CSettingData* pSettingData, QString* pError)
{
    if (!pSettingData)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (pError)
            *pError = file.errorString();
        return false;
    }
    CSettingReader reader(pSettingData);
    const bool read = reader.read(&file);
    if (!read && pError)
        *pError = reader.errorString();
    return read;
}

bool writeSettingDocument(const QString& path, CSettingData* pSettingData, bool sharing)
{
    if (!pSettingData)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot write setting file %1: %2").arg(path, file.errorString()));
        return false;
    }
    CSettingWriter writer(pSettingData);
    const bool written = sharing ? writer.writeSharingSetting(&file) : writer.writeLocalSetting(&file);
    if (!written) {
        file.cancelWriting();
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot write setting file %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (!file.commit()) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot write setting file %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool loadSettingDocumentOrDefaults(const QString& path, CSettingData* pSettingData, bool sharing)
{
    if (!pSettingData)
        return false;
    QString error;
    if (readSettingDocument(path, pSettingData, &error))
        return true;

    if (QFile::exists(path)) {
        // Keep the unreadable file for inspection instead of overwriting it.
        const QString aside = path + unreadableSettingFileSuffix();
        QFile::remove(aside);
        const bool kept = QFile::rename(path, aside) || QFile::copy(path, aside);
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Setting file %1 could not be read (%2); %3")
                                       .arg(path, error,
                                            kept ? QStringLiteral("kept as %1").arg(aside)
                                                 : QStringLiteral("it could not be kept aside")));
    }
    if (sharing)
        pSettingData->setDefaultSharingSettings();
    else
        pSettingData->setDefaultLocalSettings();
    writeSettingDocument(path, pSettingData, sharing);
    return false;
}

} // namespace kalvora
