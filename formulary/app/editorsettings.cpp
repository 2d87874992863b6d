#include "editorsettings.h"

#include "appfolders.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settingfile.h"
#include "settingfiles/brandingconfig.h"
#include "settings/csettingdata.h"

#include <QDir>
#include <QFileInfo>

namespace kalvora {

namespace {

QString settingPath(const char* fileName)
{
    return getSettingFolder() + QLatin1Char('/') + QLatin1String(fileName);
}

} // namespace

void loadEditorSettingFiles()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return;
    QDir().mkpath(getSettingFolder());
    loadSettingDocumentOrDefaults(settingPath("KalvoraSharingSetting.xml"), settings, true);
    loadSettingDocumentOrDefaults(settingPath("KalvoraLocalSetting.xml"), settings, false);
    loadOemConfig();
    loadDoviDadaConfig();
}

bool saveEditorLocalSettings(CSettingData* settings)
{
    if (!settings)
        return false;
    const QString path = settingPath("KalvoraLocalSetting.xml");
    CSettingData current(nullptr);
    if (QFileInfo::exists(path) && readSettingDocument(path, &current)) {
        current.getLocalSettingData()->getLocalSelectedPath()->setLastAnalysisEditExImPath(
            settings->getLocalSettingData()->getLocalSelectedPath()->getLastAnalysisEditExImPath());
        return writeSettingDocument(path, &current, false);
    }
    // Nothing readable there: the editor's own document.
    return writeSettingDocument(path, settings, false);
}

} // namespace kalvora
