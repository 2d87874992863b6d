#pragma once
// The "Environment" page of the settings dialog: language and font, units,
// scale and race, where the shared settings live (with "Sync"), the imaging
// server connection, how patients are listed, and the e-mail sender account
// with its live connection test. Every change goes at once into the dialog's
// working copy; the server connection goes into the server configuration
// file only through saveServerConfig.

#include "settings/csharingsettingdata.h"

#include <QString>
#include <QWidget>

class CSmtpSendThread;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kalvora {
class CSettingData;
class CLocalSettingData;
}

class CSettingPageEnvironment : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingPageEnvironment(kalvora::CSettingData* settingData, QWidget* parent = nullptr);
    ~CSettingPageEnvironment() override;

    void loadSetting();
    void setEditable(bool editable);
    // The names the dialog's other pages use.
    void loadSettings() { loadSetting(); }
    void setPageEnabled(bool enabled) { setEditable(enabled); }

    bool isLanguageChanged() const { return m_bLanguageChanged; }
    bool isFontChanged() const { return m_bFontChanged; }
    bool isServerChanged() const { return m_bServerChanged; }
    bool isEmailAddressChanged() const { return m_bEmailAddressChanged; }
    bool isEmailAuthorizationPending() const { return m_bEmailAuthorizationPending; }

    bool applyImageScale();
    // The e-mail fields as typed, into the settings, also the one still in
    // editing when OK is pressed.
    void takeTypedEmail();
    void focusImageScale();
    // Writes the server connection when it changed; the configuration writer's code, 0 when nothing to write.
    int saveServerConfig();
    void applyMailProvider(const QString& address, bool showNotice);
    // The shared settings the last "Sync" took, as the server's file held them.
    const kalvora::CSharingSettingData& takenSharingSettings() const { return m_takenSharing; }

signals:
    void signalSetLocalUI(bool local);
    // "Sync" replaced the working copy's shared settings: every page reloads.
    void signalSharingSettingsReplaced();

private slots:
    void slotChangedSettingLocation(bool local);
    void slotClickedSync();
    void slotChangedLanguage(const QString& name);
    void slotChangedToothCode(int index);
    void slotChangedFont(const QString& family);
    void slotChangedDoseUnit(int index);
    void slotChangedDentalAge(int index);
    void slotChangedRace(int index);
    void slotSetEnvironScale();
    void slotWebConsoleLink();
    void slotChangedServerIPAddress(const QString& text);
    void slotChangedServerPort(const QString& text);
    void slotClickedSearchServer();
    void slotClickedPallworth();
    void slotChangedPatientNumbering(bool checked);
    void slotPatientNameType(int index);
    void slotPatientDefaultView(int index);
    void slotPatientDisplayLimit(int index);
    void slotPatientAutoImage(int index);
    void slotChangedEmailAddress();
    void slotChangedEmailSMTP();
    void slotChangedEmailPassword();
    void slotChangedEmailName();
    void slotChangedEmailPPort();
    void slotEmailSecurity(int index);
    void slotClickedEmailTest();
    void slotSendDone(int result, const QString& message);
    void slotChangedEmailAddress(const QString& text);
    void slotCancelProgress();

private:
    void buildForm();
    void initControls();
    void connectControls();
    void downloadSharingSetting();
    void updateDisplayLimitEnabled(int listType);
    static void selectByData(QComboBox* combo, int value);
    void warn(const QString& text, QWidget* parent);

    kalvora::CSettingData* m_pSettingData = nullptr;
    kalvora::CLocalSettingData* m_pLocal = nullptr;
    CSmtpSendThread* m_pTestThread = nullptr;
    QProgressDialog* m_pProgressDialog = nullptr;
    bool m_bLanguageChanged = false;
    bool m_bServerChanged = false;
    bool m_bFontChanged = false;
    bool m_bEmailAuthorizationPending = false;
    bool m_bEmailAddressChanged = false;
    QString m_strLoadedServerAddress;
    QString m_strServerAddress;
    QString m_strServerPort;
    QString m_strSearchPort;
    QString m_strLoadedSearchPort;
    QString m_strProtocol;

    QTabWidget* m_pTabs = nullptr;
    QComboBox* m_pCmbLanguage = nullptr;
    QFontComboBox* m_pCmbFont = nullptr;
    QComboBox* m_pCmbTeethCode = nullptr;
    QComboBox* m_pCmbDoseUnit = nullptr;
    QComboBox* m_pCmbDentalAge = nullptr;
    QLineEdit* m_pEdtScale = nullptr;
    QComboBox* m_pCmbRace = nullptr;
    QRadioButton* m_pRdoLocal = nullptr;
    QRadioButton* m_pRdoServer = nullptr;
    QPushButton* m_pBtnSync = nullptr;
    kalvora::CSharingSettingData m_takenSharing;
    QPushButton* m_pBtnLink = nullptr;
    QLineEdit* m_pEdtIP = nullptr;
    QLineEdit* m_pEdtPort = nullptr;
    QPushButton* m_pBtnSearchServer = nullptr;
    QPushButton* m_pBtnPallworth = nullptr;
    QComboBox* m_pCmbNameType = nullptr;
    QLabel* m_pLblNumbering = nullptr;
    QCheckBox* m_pChkNumbering = nullptr;
    QComboBox* m_pCmbDisplayList = nullptr;
    QComboBox* m_pCmbDisplayLimit = nullptr;
    // Beside the display limit while the server holds it.
    QLabel* m_pLblDisplayLimitHeld = nullptr;
    QComboBox* m_pCmbSelectAuto = nullptr;
    QLineEdit* m_pEdtEmailAddress = nullptr;
    QLineEdit* m_pEdtEmailSMTP = nullptr;
    QLineEdit* m_pEdtEmailPassword = nullptr;
    QLineEdit* m_pEdtEmailPort = nullptr;
    QLineEdit* m_pEdtEmailName = nullptr;
    QComboBox* m_pCmbEmailSecurity = nullptr;
    QPushButton* m_pBtnEmailTest = nullptr;
};
