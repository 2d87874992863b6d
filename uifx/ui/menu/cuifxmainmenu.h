/*
 * Pairs each menu id with a signal of its own, so that receivers need not know the ids.
 */
#pragma once
// The drop-down main menu of a tab; forwards each choice as a signal.

#include "cuifxmenuex.h"

class CUIFXMainMenu : public CUIFXMenuEx
{
    Q_OBJECT
public:
    // These are the ids given to appendMenuItem and written to the log. They must stay distinct,
    // because findAction stops at the first match.
    enum EItem {
        eExportPatient = 0,
        eImportPatient = 1,
        eExportImage = 2,
        eFileInformation = 3,
        eFormulary = 4,
        eSettings = 5,
        eAbout = 6,
        eHelp = 7,
        eLogout = 8
    };

    explicit CUIFXMainMenu(QWidget* anchor);

signals:
    void signalMenuExportPatient();
    void signalMenuImportPatient();
    void signalMenuExportImage();
    void signalMenuFileInformation();
    void signalMenuFormulary();
    void signalMenuSettings();
    void signalMenuAbout();
    void signalMenuHelp();
    void signalMenuLogout();

public slots:
    void slotMenuItemClicked(int idItem) override;
};
