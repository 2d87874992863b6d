#include "cuifxpluginuicore.h"

#include "aplugin.h"

namespace kalvora {

CUIFXPluginUICore::CUIFXPluginUICore(QObject* plugin)
    : QObject(plugin)
{
    if (!plugin)
        return;
    connect(plugin, SIGNAL(signalAnalysisDataChanged()), this, SLOT(slotAnalysisDataChanged()));
    connect(plugin, SIGNAL(signalSettingChanged()), this, SLOT(slotSettingChanged()));
    connect(plugin, SIGNAL(signalJobRequested(SJobItem)), this, SLOT(slotJobRequested(SJobItem)));
    connect(plugin, SIGNAL(signalPatientChanged(QString)), this, SLOT(slotPatientChanged(QString)));
    connect(plugin, SIGNAL(signalRecordsetListUpdated(QString)), this, SLOT(slotRecordsetListUpdated(QString)));
    connect(plugin, SIGNAL(signalRecordsetImageListUpdated(QString,SRecordsetKey)), this,
            SLOT(slotRecordsetImageListUpdated(QString,SRecordsetKey)));
    connect(plugin, SIGNAL(signalRecordsetImageUpdated(QString,SRecordsetKey,QString)), this,
            SLOT(slotRecordsetImageUpdated(QString,SRecordsetKey,QString)));
    connect(plugin, SIGNAL(signalRecordsetVTOSTOUpdated(QString,SRecordsetKey)), this,
            SLOT(slotRecordsetVTOSTOUpdated(QString,SRecordsetKey)));
    connect(plugin, SIGNAL(signalRecordsetSelectionChanged(VBOOL)), this,
            SLOT(slotRecordsetSelectionChanged(VBOOL)));
}

CUIFXPluginUICore::~CUIFXPluginUICore() = default;

APlugin* CUIFXPluginUICore::getPlugin() const
{
    return qobject_cast<APlugin*>(parent());
}

void CUIFXPluginUICore::slotAnalysisDataChanged() {}
void CUIFXPluginUICore::slotSettingChanged() {}
void CUIFXPluginUICore::slotJobRequested(SJobItem jobItem) { Q_UNUSED(jobItem); }
void CUIFXPluginUICore::slotPatientChanged(QString strChartNo) { Q_UNUSED(strChartNo); }
void CUIFXPluginUICore::slotRecordsetListUpdated(QString strChartNo) { Q_UNUSED(strChartNo); }

void CUIFXPluginUICore::slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key)
{
    Q_UNUSED(strChartNo);
    Q_UNUSED(key);
}

void CUIFXPluginUICore::slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename)
{
    Q_UNUSED(strChartNo);
    Q_UNUSED(key);
    Q_UNUSED(strImageFilename);
}

void CUIFXPluginUICore::slotRecordsetVTOSTOUpdated(QString strChartNo, SRecordsetKey key)
{
    Q_UNUSED(strChartNo);
    Q_UNUSED(key);
}

void CUIFXPluginUICore::slotRecordsetSelectionChanged(VBOOL bFromActive) { Q_UNUSED(bFromActive); }

} // namespace kalvora
