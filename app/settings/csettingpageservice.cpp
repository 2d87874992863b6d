#include "csettingpageservice.h"
#include "showntext.h"

#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "nimbrel/nimbrelrequests.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "transfer/crequestgroup.h"
#include "translation.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using kalvora::msg;

kalvora::CLocalSettingData* localSettings()
{
    kalvora::CSettingData* data = kalvora::CCommonstore::getInstance().getSettingData();
    return data ? data->getLocalSettingData() : nullptr;
}

} // namespace

CSettingPageService::CSettingPageService(kalvora::CSettingData* settingData, QWidget* parent)
    : QWidget(parent)
    , m_pSettingData(settingData)
{
    buildForm();
    initControls();
    loadSettings();
    connectSignals();
}

CSettingPageService::~CSettingPageService() = default;

void CSettingPageService::buildForm()
{
    setObjectName(QStringLiteral("CSettingPageService"));
    resize(741, 617);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("wdgSettingTab"));
    layout->addWidget(tabs);
    auto* tab = new QWidget(tabs);
    tab->setObjectName(QStringLiteral("wdgSettingTabService"));
    tabs->addTab(tab, msg("General"));
    auto* column = new QVBoxLayout(tab);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("grlSetNimbrelWeb"));
    grid->setHorizontalSpacing(20);
    grid->setContentsMargins(20, 12, 20, 16);
    column->addLayout(grid);
    column->addStretch();

    auto label = [tab](const char* name) {
        auto* l = new QLabel(tab);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    grid->addWidget(label("lblSetNimbrelTitle"), 0, 0, 1, 2);
    grid->addWidget(label("lblSetNimbrelID"), 1, 0);
    grid->addWidget(label("lblSetNimbrelPassword"), 1, 1);
    m_pEdtId = new QLineEdit(tab);
    m_pEdtId->setObjectName(QStringLiteral("edtSetNimbrelID"));
    m_pEdtId->setMaxLength(256);
    m_pEdtPassword = new QLineEdit(tab);
    m_pEdtPassword->setObjectName(QStringLiteral("edtSetNimbrelPassword"));
    m_pEdtPassword->setMaxLength(256);
    grid->addWidget(m_pEdtId, 2, 0);
    grid->addWidget(m_pEdtPassword, 2, 1);
    auto* url = new QHBoxLayout;
    url->setObjectName(QStringLiteral("grlSetNimbrelURL"));
    url->addWidget(label("lblSetNimbrelMessage"));
    m_pLblUrl = label("lblSetNimbrelURL");
    url->addWidget(m_pLblUrl);
    url->addStretch();
    grid->addLayout(url, 4, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("grlSetNimbrelTest"));
    m_pBtnClear = new QPushButton(tab);
    m_pBtnClear->setObjectName(QStringLiteral("btnSetNimbrelClear"));
    m_pBtnTest = new QPushButton(tab);
    m_pBtnTest->setObjectName(QStringLiteral("btnSetNimbrelTest"));
    buttons->addStretch();
    buttons->addWidget(m_pBtnClear);
    buttons->addWidget(m_pBtnTest);
    grid->addLayout(buttons, 4, 1);
    auto* line = new QFrame(tab);
    line->setObjectName(QStringLiteral("lineDialogHorizontal_1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 5, 0, 1, 2);
}

void CSettingPageService::initControls()
{
    findChild<QLabel*>(QStringLiteral("lblSetNimbrelTitle"))->setText(msg("Nimbrel Web Service"));
    findChild<QLabel*>(QStringLiteral("lblSetNimbrelID"))->setText(msg("ID"));
    findChild<QLabel*>(QStringLiteral("lblSetNimbrelPassword"))->setText(msg("Password"));
    findChild<QLabel*>(QStringLiteral("lblSetNimbrelMessage"))->setText(msg("To join, visit "));
    m_pEdtId->setPlaceholderText(msg("ID"));
    // An empty field shows nothing that looks like a typed password.
    m_pEdtPassword->setEchoMode(QLineEdit::Password);
    m_pBtnClear->setText(msg("Clear All"));
    m_pBtnTest->setText(msg("Test"));
    // The address comes from a settings file: escaped before it becomes rich text.
    const kalvora::CLocalSettingData* local = localSettings();
    const QString web = local ? local->getNimbrelWebAddress() : QString();
    m_pLblUrl->setTextFormat(Qt::RichText);
    m_pLblUrl->setText(kalvora::webLinkMarkup(web));
    m_pLblUrl->setOpenExternalLinks(true);
}

void CSettingPageService::connectSignals()
{
    connect(m_pBtnClear, &QPushButton::clicked, this, &CSettingPageService::slotClickedNimbrelClear);
    connect(m_pBtnTest, &QPushButton::clicked, this, &CSettingPageService::slotClickedNimbrelTest);
}

void CSettingPageService::loadSettings()
{
    const auto* service = m_pSettingData->getSharingSettingData()->getService();
    m_pEdtId->setText(service->getNIMBRELId());
    m_pEdtPassword->setText(service->getNIMBRELPassword());
}

void CSettingPageService::setPageEnabled(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(m_pBtnClear), static_cast<QWidget*>(m_pBtnTest),
                             static_cast<QWidget*>(m_pEdtId), static_cast<QWidget*>(m_pEdtPassword)})
        control->setEnabled(enabled);
}

void CSettingPageService::takeTypedAccount()
{
    auto* service = m_pSettingData->getSharingSettingData()->getService();
    if (m_pEdtId->text() != service->getNIMBRELId())
        service->setNIMBRELId(m_pEdtId->text());
    if (m_pEdtPassword->text() != service->getNIMBRELPassword())
        service->setNIMBRELPassword(m_pEdtPassword->text());
}

void CSettingPageService::slotClickedNimbrelClear()
{
    m_pEdtId->clear();
    m_pEdtPassword->clear();
}

void CSettingPageService::slotClickedNimbrelTest()
{
    const kalvora::CLocalSettingData* local = localSettings();
    m_testClient.setBaseUrl(QStringLiteral("https://%1").arg(local ? local->getNimbrelApiAddress() : QString()));
    const QString id = m_pEdtId->text();
    const QString password = m_pEdtPassword->text();
    if (verifyAccount(id, password) != 0)
        return;
    auto* service = m_pSettingData->getSharingSettingData()->getService();
    service->setNIMBRELId(id);
    service->setNIMBRELPassword(password);
}

int CSettingPageService::verifyAccount(const QString& id, const QString& password)
{
    const QString failed = msg("The connection test failed.");
    auto* request = new kpnimbrelwebclient::nimbrel::CAuthVerifyPOST(&m_testClient);
    request->email = id;
    request->password = password;
    const int wait = kalvora::CWaits::get("AUTHVERIFY", kalvora::CWaits::kRequest);
    request->setTimeout(wait);
    if (request->send() != 0) {
        delete request;
        kalvora::showMessageBox(msg("WARNING"), failed, 2, this);
        return -1;
    }
    // The cloud service's request is a step of the group, ended by its finish.
    kalvora::CRequestGroup group;
    const int step = group.addStep(QStringLiteral("CAuthVerifyPOST"));
    // Only a reply without a network error and with errorCode 0 passes.
    connect(request, &kpnimbrelwebclient::CApiBase::signalFinished, &group, [&group, step, request](bool ok) {
        const int networkError = ok ? 0 : request->getNetworkError();
        const int errorCode = request->errorCode;
        if (networkError != 0 || errorCode != 0)
            Logsink::GetInstance().Log(
                "Main", Logsink::Info,
                QStringLiteral("CAuthVerifyPOST : QNetworkReply::NetworkError (%1), NimbrelServer Response Error Code (%2)")
                    .arg(networkError)
                    .arg(errorCode));
        group.finish(step, networkError == 0 && errorCode == 0, networkError, errorCode);
    });
    const QPointer<CSettingPageService> self(this);
    const kalvora::CRequestGroup::SOutcome outcome = group.wait(wait).outcomes.value(0);
    disconnect(request, nullptr, &group, nullptr);
    request->deleteLater();
    const bool answered = outcome.state != kalvora::CRequestGroup::eTimedOut;
    const int errorCode = outcome.errorCode;

    QString message;
    if (!answered) {
        Logsink::GetInstance().Log("Main", Logsink::Debug, QStringLiteral("CAuthVerifyPOST : Not responding"));
        message = failed;
    } else if (!outcome.succeeded()) {
        message = errorCode == 10   ? msg("ID or password does not match.")
                  : errorCode == 11 ? msg("NIMBREL is not yet available in your region.")
                                    : failed;
    }
    // The page went with its dialog meanwhile: nothing to store, nobody to tell.
    if (!self)
        return -1;
    if (message.isEmpty())
        return 0;
    kalvora::showMessageBox(msg("WARNING"), message, 2, this);
    return -1;
}
