/*
 * Fills the menu with nine fixed entries and turns a chosen id into the matching signal. The base
 * class calls slotMenuItemClicked after it has emitted its own signalMenuItemClicked, so listeners
 * of the general signal hear of the choice first.
 */
#include "cuifxmainmenu.h"

#include "logsink.h"
#include "translation.h"

CUIFXMainMenu::CUIFXMainMenu(QWidget* anchor)
    : CUIFXMenuEx(anchor)
{
    // The width is taken once, so a later resize of the anchor does not reach this menu.
    if (anchor)
        setFixedWidth(anchor->width());
    appendMenuItem(eExportPatient, kalvora::msg("Export Patient"));
    appendMenuItem(eImportPatient, kalvora::msg("Import Patient"));
    appendMenuItem(eExportImage, kalvora::msg("Export Image"));
    appendMenuItem(eFileInformation, kalvora::msg("File Information"));
    appendMenuItem(eFormulary, kalvora::msg("Analysis Editor"));
    appendMenuItem(eSettings, kalvora::msg("Settings"));
    appendMenuItem(eAbout, kalvora::msg("About"));
    appendMenuItem(eHelp, kalvora::msg("Help"));
    appendMenuItem(eLogout, kalvora::msg("Logout"));
}

void CUIFXMainMenu::slotMenuItemClicked(int idItem)
{
    // The log holds the id, not the label: choosing Settings writes "Menu Selected(5)".
    Logsink::GetInstance().Log("Main", Logsink::Info, QStringLiteral("Menu Selected(%1)").arg(idItem));
    switch (idItem) {
    case eExportPatient: emit signalMenuExportPatient(); break;
    case eImportPatient: emit signalMenuImportPatient(); break;
    case eExportImage: emit signalMenuExportImage(); break;
    case eFileInformation: emit signalMenuFileInformation(); break;
    case eFormulary: emit signalMenuFormulary(); break;
    case eSettings: emit signalMenuSettings(); break;
    case eAbout: emit signalMenuAbout(); break;
    case eHelp: emit signalMenuHelp(); break;
    case eLogout: emit signalMenuLogout(); break;
    default: break;
    }
}
