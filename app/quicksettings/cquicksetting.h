#pragma once
// The first-run dialog: the imaging server (picked through the server search,
// never typed), where the shared settings live, the language with its font,
// the tooth numbering and the privacy policy switch. OK writes the server
// configuration file and both setting files.

#include "cuifxdialogbase.h"

#include <QString>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QRegExpValidator;

namespace kalvora {
// False only for "http" (any letter case); an empty text counts as secure.
bool isHttpsProtocol(const QString& protocol);
} // namespace kalvora

class CQuickSetting : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CQuickSetting(QWidget* parent = nullptr);
    ~CQuickSetting() override;

public slots:
    void slotSearchServer(bool checked);
    void slotChangedLanguage(const QString& language);
    void slotClickedButtonBox(QAbstractButton* button);
    void slotChangedSettingsLocation(bool local);

private:
    void buildForm();
    void initControls();
    void connectSignals();
    // Writes the three files; false at the first that fails.
    bool saveSettings();

    QRegExpValidator* m_pIPValidator = nullptr;
    QString m_strSearchedProtocol;
    QString m_strSearchedServerPort;

    QLineEdit* m_pEditIP = nullptr;
    QLineEdit* m_pEdtPort = nullptr;
    QPushButton* m_pBtnSearch = nullptr;
    QRadioButton* m_pRdoLocal = nullptr;
    QRadioButton* m_pRdoServer = nullptr;
    QComboBox* m_pCmbLanguage = nullptr;
    QRadioButton* m_pRdoFDI = nullptr;
    QRadioButton* m_pRdoUniversal = nullptr;
    QRadioButton* m_pRdoPrivacyEnable = nullptr;
    QRadioButton* m_pRdoPrivacyDisable = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    QButtonGroup* m_pLocationGroup = nullptr;
    QButtonGroup* m_pToothGroup = nullptr;
    QButtonGroup* m_pPrivacyGroup = nullptr;
};
