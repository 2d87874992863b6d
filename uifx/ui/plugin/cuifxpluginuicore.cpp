/*
 * Connects a plug-in's change signals to virtual slots that do nothing here, so a derived core
 * overrides just those it needs. The plug-in is passed on as the QObject parent, which makes it
 * the owner of the core and lets getPlugin() find it again without a stored pointer.
 */
#include "cuifxpluginuicore.h"

#include "cplugin.h"
#include "data/recordset/crecordsetimage.h"

namespace kalvora {

CUIFXPluginUICore::CUIFXPluginUICore(QObject* plugin)
    : QObject(plugin)
{
    // The cast gives null for a null pointer or an object that is no CPlugin. The core is then
    // still built, but none of its slots is connected.
    auto* source = qobject_cast<CPlugin*>(plugin);
    if (!source)
        return;
    using Core = CUIFXPluginUICore;
    // The slots are virtual, so a pointer to the base member still calls the override of a derived
    // core when the signal is emitted.
    connect(source, &CPlugin::signalAnalysisDataChanged, this, &Core::slotAnalysisDataChanged);
    connect(source, &CPlugin::signalSettingChanged, this, &Core::slotSettingChanged);
    connect(source, &CPlugin::signalJobRequested, this, &Core::slotJobRequested);
    connect(source, &CPlugin::signalPatientChanged, this, &Core::slotPatientChanged);
    connect(source, &CPlugin::signalRecordsetListUpdated, this, &Core::slotRecordsetListUpdated);
    connect(source, &CPlugin::signalRecordsetImageListUpdated, this, &Core::slotRecordsetImageListUpdated);
    connect(source, &CPlugin::signalRecordsetImageUpdated, this, &Core::slotRecordsetImageUpdated);
    connect(source, &CPlugin::signalRecordsetVTOSTOUpdated, this, &Core::slotRecordsetVTOSTOUpdated);
    connect(source, &CPlugin::signalRecordsetSelectionChanged, this, &Core::slotRecordsetSelectionChanged);
}

CUIFXPluginUICore::~CUIFXPluginUICore() = default;

APlugin* CUIFXPluginUICore::getPlugin() const
{
    // Null when there is no parent or when the parent is no APlugin.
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
