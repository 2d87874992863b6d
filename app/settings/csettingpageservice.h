#pragma once
// The "Service" page of the settings dialog: the cloud tracing service's
// account. Typing changes nothing; the ID and password go into the working
// copy only after a test of them against the service succeeded.

#include "chttpclient.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvora {
class CSettingData;
}

class CSettingPageService : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingPageService(kalvora::CSettingData* settingData, QWidget* parent = nullptr);
    ~CSettingPageService() override;

    void loadSettings();
    void setPageEnabled(bool enabled);
    // The ID and password as typed, into the settings (OK takes them; Test
    // only checks them with the service first).
    void takeTypedAccount();
    // The names the dialog frame calls on every page.
    void loadSetting() { loadSettings(); }
    void setEditable(bool editable) { setPageEnabled(editable); }

    // 0 when the service accepted the account, -1 (after telling the user) otherwise.
    int verifyAccount(const QString& id, const QString& password);

private slots:
    void slotClickedNimbrelClear();
    void slotClickedNimbrelTest();

private:
    void buildForm();
    void initControls();
    void connectSignals();

    kprestclient::CHttpClient m_testClient;
    kalvora::CSettingData* m_pSettingData = nullptr;
    QLineEdit* m_pEdtId = nullptr;
    QLineEdit* m_pEdtPassword = nullptr;
    QLabel* m_pLblUrl = nullptr;
    QPushButton* m_pBtnClear = nullptr;
    QPushButton* m_pBtnTest = nullptr;
};
