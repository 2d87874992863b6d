/*
 * Reads the editor's setting files into the shared settings object at start and writes the local
 * document back at exit. Saving merges the one value the editor owns into a fresh reading of the
 * file and does not overwrite it with the state held since start.
 */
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
    // The folder must exist before the loads, which may write default documents into it.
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
    const QString folder = settings->refLocalSettingData().getLocalSelectedPath()->getLastAnalysisEditExImPath();
    CSettingData current(nullptr);
    if (QFileInfo::exists(path) && readSettingDocument(path, &current)) {
        // A folder not chosen since the file was read, or the one it holds, leaves the file alone.
        CLocalSettingData::CLocalSelectedPath* stored = current.getLocalSettingData()->getLocalSelectedPath();
        // Example: the file held /a at start and the main program has since stored /b. If the
        // editor still has /a, the file keeps /b; if the user chose /c, only this folder is
        // replaced. Leaving the file alone counts as success.
        if (folder == settings->refStoredLocalSettingData().getLocalSelectedPath()->getLastAnalysisEditExImPath()
            || folder == stored->getLastAnalysisEditExImPath())
            return true;
        stored->setLastAnalysisEditExImPath(folder);
        return writeSettingDocument(path, &current, false);
    }
    // Nothing readable there: the editor's own document.
    return writeSettingDocument(path, settings, false);
}

} // namespace kalvora
