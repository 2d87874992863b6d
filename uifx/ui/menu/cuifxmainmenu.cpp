#include "cuifxmainmenu.h"

#include "logsink.h"
#include "translation.h"

CUIFXMainMenu::CUIFXMainMenu(QWidget* anchor)
    : CUIFXMenuEx(anchor)
{
    if (anchor)
        setFixedWidth(anchor->width());
    appendMenuItem(eExportPatient, kalvora::translate("messages", "Export Patient"));
    appendMenuItem(eImportPatient, kalvora::translate("messages", "Import Patient"));
    appendMenuItem(eExportImage, kalvora::translate("messages", "Export Image"));
    appendMenuItem(eFileInformation, kalvora::translate("messages", "File Information"));
    appendMenuItem(eFormulary, kalvora::translate("messages", "Analysis Editor"));
    appendMenuItem(eSettings, kalvora::translate("messages", "Settings"));
    appendMenuItem(eAbout, kalvora::translate("messages", "About"));
    appendMenuItem(eHelp, kalvora::translate("messages", "Help"));
    appendMenuItem(eLogout, kalvora::translate("messages", "Logout"));
}

void CUIFXMainMenu::slotMenuItemClicked(int idItem)
{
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
