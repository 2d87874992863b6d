#pragma once
// The about box: version and publisher from the product information, the
// open-source notices and the application licence of the installation, the
// data-matrix barcode and the regulatory labels. It changes no setting.

#include "cuifxdialogbase.h"

#include <QStringList>

class QAbstractButton;

class CAboutKalvora : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CAboutKalvora(QWidget* parent = nullptr);
    ~CAboutKalvora() override;

    // The six notice files of the installation folder, each under a header.
    static QString openSourceNoticeText();

private slots:
    void slotClickedButtonBox(QAbstractButton* button);

private:
    void buildForm();
    void initControls();
    void loadContents();
    void connectSignals();

    // Locales for which the EU representative and the CE mark show.
    const QStringList m_listCELocales {"cs_CZ", "en_UK", "fr_FR", "fr_BE", "de_DE",
                                       "hu_HU", "it_IT", "pl_PL", "pt_PT", "es_ES"};
};
