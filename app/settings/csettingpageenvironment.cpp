/*
 * Builds the tabbed settings page for general, server, patient and e-mail options and keeps its
 * widgets in step with the settings object passed to the constructor. A change in a widget runs a
 * slot that writes straight into the environment part of that object, so edits are already there
 * before anything is saved. The server address, ports and protocol are kept apart, in members and
 * fields, until saveServerConfig writes them to the web server configuration. loadSetting works
 * the other way, from settings to widgets, and runs both at construction and after a download from
 * the server. The e-mail test runs on its own thread and reports back through a signal, with a
 * progress dialog that can abandon it.
 */
#include "csettingpageenvironment.h"
#include "showntext.h"

#include "account/caccountinfo.h"
#include "locale/clanguagelist.h"
#include "discovery/csearchserverdialog.h"
#include "csmtpsendthread.h"
#include "cuifxmessagedialog.h"
#include "emailconnection.h"
#include "errormessagetable.h"
#include "hub/ccommonstore.h"
#include "version/installedcomponents.h"
#include "kpserverconfig.h"
#include "logsink.h"
#include "programfolders.h"
#include "racelist.h"
#include "settingfile.h"
#include "settingshare.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "sserverconf.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFontComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

using kalvora::CSharingSettingData;

namespace {

using kalvora::msg;

// Log lines from this page go under the "Main" tag; the download code passes its own tag to the
// log sink directly.
void logMain(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

const char* const kGmailDomain = "gmail.com";

bool isGmail(const QString& address)
{
    return address.trimmed().endsWith(QLatin1Char('@') + QLatin1String(kGmailDomain), Qt::CaseInsensitive);
}

// Without regard to letter case: "…@GMAIL.com" is an address like any other.
const QRegularExpression& acceptancePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^[_a-z0-9-]+(\\.[_a-z0-9-]+)*@[a-z0-9-]+(\\.[a-z0-9-]+)*(\\.[a-z]{2,4})$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The address as stored: its domain in lower case.
QString storedForm(const QString& address)
{
    const int at = address.indexOf(QLatin1Char('@'));
    return at < 0 ? address : address.left(at + 1) + address.mid(at + 1).toLower();
}

// One row of the provider table that applyMailProvider searches by mail domain. Rows go straight
// into the e-mail fields, which is why the port is text.
struct SMailProvider
{
    const char* domain = nullptr;
    const char* server = nullptr;
    const char* port = nullptr;
    // Must be one of the item values given to the security combo in initControls: 0 None, 1 Auto,
    // 2 SSL, 3 TLS. selectByData looks it up there, and another number would leave the combo
    // without a selection.
    int security = 0;
};

// The public SMTP settings of the large mail services.
const SMailProvider kProviders[] = {
    {"naver.com", "smtp.naver.com", "465", 2},       {"daum.net", "smtp.daum.net", "465", 2},
    {"hanmail.net", "smtp.daum.net", "465", 2},      {"nate.com", "smtp.mail.nate.com", "465", 2},
    {"aol.com", "smtp.aol.com", "587", 3},           {"hotmail.com", "smtp.office365.com", "587", 3},
    {"yahoo.com", "smtp.mail.yahoo.com", "465", 3},
};

// The object name is set along with the widget so that it can be found by name, for instance from
// a style sheet. The parent owns the box.
QComboBox* combo(const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The text is a message key that msg translates here, once; a later change of language does not
// alter a button that already exists.
QPushButton* button(const char* name, const char* text, QWidget* parent)
{
    auto* push = new QPushButton(msg(text), parent);
    push->setObjectName(QLatin1String(name));
    return push;
}

// Returns the live environment inside the settings object, not a private buffer of the page. What
// a slot sets through it is seen at once by other users of the same settings.
CSharingSettingData::CEnvironment* environmentOf(kalvora::CSettingData* data)
{
    return data->getSharingSettingData()->getEnvironment();
}

} // namespace

// The order matters. The widgets must exist before they are filled, and the combos need their
// items before loadSetting can select one. Signals are connected last, so that the first load does
// not run the slots and raise the "changed" flags. The settings object is not owned by the page
// and must outlive it, since the slots use the pointer.
CSettingPageEnvironment::CSettingPageEnvironment(kalvora::CSettingData* settingData, QWidget* parent)
    : QWidget(parent)
    , m_pSettingData(settingData)
    , m_pLocal(settingData->getLocalSettingData())
{
    buildForm();
    initControls();
    loadSetting();
    connectControls();
    m_pTabs->setCurrentIndex(0);
}

// m_pTestThread is set while the page waits for a result; slotSendDone and slotCancelProgress both
// clear it. The thread has no Qt parent, so destroying the page does not destroy a thread that is
// still running.
CSettingPageEnvironment::~CSettingPageEnvironment()
{
    // A check still running finishes on its own thread and deletes itself.
    if (m_pTestThread)
        disconnect(m_pTestThread, nullptr, this, nullptr);
}

// Creates the widgets and their layout but neither items nor values; those come from initControls
// and loadSetting. Each tab's widgets are children of that tab's own page widget.
void CSettingPageEnvironment::buildForm()
{
    setObjectName(QStringLiteral("CSettingPageEnvironment"));
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("wdgSettingTab"));
    layout->addWidget(m_pTabs);
    // Adds a tab and returns its form. The form is installed on the new tab widget, which is how
    // the callers get that widget back through parentWidget(). A null heading leaves the heading
    // row out.
    auto page = [this](const char* name, const char* title, const char* heading) {
        auto* widget = new QWidget(m_pTabs);
        widget->setObjectName(QLatin1String(name));
        m_pTabs->addTab(widget, msg(title));
        auto* form = new QFormLayout(widget);
        if (heading) {
            auto* label = new QLabel(msg(heading), widget);
            label->setObjectName(QStringLiteral("lblHeading"));
            form->addRow(label);
        }
        return form;
    };

    QFormLayout* general = page("wdgSettingTabEnvironment", "General", "General");
    QWidget* g = general->parentWidget();
    m_pCmbLanguage = combo("cmbSetEnvironLanguage", g);
    m_pCmbFont = new QFontComboBox(g);
    m_pCmbFont->setObjectName(QStringLiteral("cmbSetEnvironFont"));
    // Without free text the combo can hold just a listed family, so slotChangedFont is not called
    // for half-typed names.
    m_pCmbFont->setEditable(false);
    m_pCmbTeethCode = combo("cmbSetEnvironTeethCode", g);
    m_pCmbDoseUnit = combo("cmbSetEnvironDoseUnit", g);
    m_pCmbDentalAge = combo("cmbSetEnvironDentalAge", g);
    m_pEdtScale = lineEdit("edtSetEnvironScale", g);
    m_pCmbRace = combo("cmbSetEnvironRace", g);
    m_pRdoLocal = new QRadioButton(msg("Local"), g);
    m_pRdoLocal->setObjectName(QStringLiteral("rdoSetEnvironLocal"));
    m_pRdoServer = new QRadioButton(msg("Server"), g);
    m_pRdoServer->setObjectName(QStringLiteral("rdoSetEnvironServer"));
    m_pBtnSync = button("btnSetEnvironSync", "Sync", g);
    // Created without a parent; adding it to the form below hands over ownership. The buttons in
    // it stay children of the tab page.
    auto* location = new QHBoxLayout;
    location->addWidget(m_pRdoLocal);
    location->addWidget(m_pRdoServer);
    location->addWidget(m_pBtnSync);
    m_pBtnLink = button("btnLinkWebConsole", "Link", g);
    general->addRow(msg("Language"), m_pCmbLanguage);
    general->addRow(msg("Font"), m_pCmbFont);
    general->addRow(msg("Teeth Code"), m_pCmbTeethCode);
    general->addRow(msg("Dose Unit"), m_pCmbDoseUnit);
    general->addRow(msg("Dental Age"), m_pCmbDentalAge);
    // The form's label takes "&" as a mnemonic mark; this one is part of the text.
    general->addRow(msg("Image & Measurement Scale (%)").replace(QLatin1Char('&'), QLatin1String("&&")), m_pEdtScale);
    general->addRow(msg("Race"), m_pCmbRace);
    general->addRow(msg("Setting Location"), location);
    general->addRow(msg("Server Web Console"), m_pBtnLink);

    QFormLayout* server = page("wdgSettingTabDatabase", "Server", "Server Setting");
    QWidget* s = server->parentWidget();
    m_pEdtIP = lineEdit("edtSetEnvironIP", s);
    m_pEdtPort = lineEdit("edtSetEnvironPort", s);
    m_pBtnSearchServer = button("btnSetEnvironSearchServer", "Search Server", s);
    m_pBtnPallworth = button("btnSetEnvironPallworth", "Server Control Panel", s);
    server->addRow(msg("IP Address"), m_pEdtIP);
    server->addRow(msg("Port"), m_pEdtPort);
    auto* serverButtons = new QHBoxLayout;
    serverButtons->addWidget(m_pBtnSearchServer);
    serverButtons->addWidget(m_pBtnPallworth);
    server->addRow(serverButtons);

    QFormLayout* patient = page("wdgSettingTabPatient", "Patient", "Patient Name Option");
    QWidget* p = patient->parentWidget();
    m_pCmbNameType = combo("cmbSetPatientNameType", p);
    m_pChkNumbering = new QCheckBox(msg("Automatic"), p);
    m_pChkNumbering->setObjectName(QStringLiteral("chkSetPatientNumbering"));
    // Kept as a member, unlike the other row labels, because initControls may have to hide it
    // together with its check box.
    m_pLblNumbering = new QLabel(msg("Chart Numbering"), p);
    m_pCmbDisplayList = combo("cmbSetPatientDisplayList", p);
    m_pCmbDisplayLimit = combo("cmbSetPatientDisplayLimit", p);
    m_pCmbSelectAuto = combo("cmbSetPatientSelectAuto", p);
    patient->addRow(msg("Display Type Of Patient Name"), m_pCmbNameType);
    patient->addRow(m_pLblNumbering, m_pChkNumbering);
    patient->addRow(new QLabel(msg("Recent Patient List"), p));
    patient->addRow(msg("Default List View"), m_pCmbDisplayList);
    // Starts hidden; updateDisplayLimitEnabled shows it when the limit is locked because the
    // server holds it.
    m_pLblDisplayLimitHeld = new QLabel(msg("Set on the server"), p);
    m_pLblDisplayLimitHeld->setObjectName(QStringLiteral("lblSetPatientDisplayLimitHeld"));
    m_pLblDisplayLimitHeld->hide();
    auto* limit = new QHBoxLayout;
    limit->addWidget(m_pCmbDisplayLimit);
    limit->addWidget(m_pLblDisplayLimitHeld);
    patient->addRow(msg("Display Limit"), limit);
    patient->addRow(msg("Automatically Show Patient Images"), m_pCmbSelectAuto);

    QFormLayout* email = page("wdgSettingTabEmail", "E-mail", "Email Sender Information");
    QWidget* e = email->parentWidget();
    m_pEdtEmailAddress = lineEdit("edtSetEmailAddress", e);
    m_pEdtEmailSMTP = lineEdit("edtSetEmailSMTP", e);
    m_pEdtEmailPassword = lineEdit("edtSetEmailPassword", e);
    // Masks the display only; text() still returns the typed password, which is what gets stored
    // and passed to the test.
    m_pEdtEmailPassword->setEchoMode(QLineEdit::Password);
    m_pEdtEmailPort = lineEdit("edtSetEmailPPort", e);
    m_pEdtEmailName = lineEdit("edtSetEmailName", e);
    m_pCmbEmailSecurity = combo("cmbSetEmailSecurity", e);
    m_pBtnEmailTest = button("btnSetEmailTest", "Test", e);
    email->addRow(msg("Email Address"), m_pEdtEmailAddress);
    email->addRow(msg("SMTP Server Address"), m_pEdtEmailSMTP);
    email->addRow(msg("Password"), m_pEdtEmailPassword);
    email->addRow(msg("Port"), m_pEdtEmailPort);
    email->addRow(msg("Name"), m_pEdtEmailName);
    email->addRow(msg("Security"), m_pCmbEmailSecurity);
    email->addRow(m_pBtnEmailTest);
}

// Fills the combos and sets the input limits. Where an item carries data, that number is what the
// settings store, so reordering items is harmless as long as each keeps its number.
void CSettingPageEnvironment::initControls()
{
    kalvora::CLanguageList& languages = kalvora::CLanguageList::getInstance();
    // The list has to be loaded before its names are read for the combo; loadSetting and
    // slotChangedLanguage later use the same instance to map names, locales and fonts.
    languages.load();
    m_pCmbLanguage->addItems(languages.languageNames());
    m_pCmbTeethCode->addItem(QStringLiteral("FDI System"), 0);
    m_pCmbTeethCode->addItem(QStringLiteral("Universal"), 1);
    // The position in this list becomes the stored dose unit: "dGycm^2" is 0 and "mGym^2" is 4.
    // New units belong at the end, or existing settings would select a different unit.
    int unit = 0;
    for (const char* text : {"dGycm^2", "mGycm^2", "Gycm^2", "uGym^2", "mGym^2"})
        m_pCmbDoseUnit->addItem(QLatin1String(text), unit++);
    m_pCmbDentalAge->addItem(msg("Chronological Age"), 0);
    m_pCmbDentalAge->addItem(msg("Hellman Age"), 1);
    // The validator lets an unfinished number such as 5 stand while typing, but the field then
    // emits no editingFinished. Code that reads the text at another time must check the range
    // itself, as applyImageScale does.
    m_pEdtScale->setValidator(new QIntValidator(10, 1000, m_pEdtScale));
    // This entry has no data, so choosing it stores an empty race name. It must stay at index 0,
    // which loadSetting selects for an empty or unknown race.
    m_pCmbRace->addItem(QStringLiteral("None"));
    // The label is what the user sees, the name is what is stored and searched for.
    for (const kpquellarclient::zezedor::SRaceInfo& race : kalvora::fetchRaces("CommonModule"))
        m_pCmbRace->addItem(race.label, race.name);

    m_pEdtIP->setMaxLength(255);
    m_pEdtIP->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("^((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$")), m_pEdtIP));
    m_pEdtIP->setPlaceholderText(QStringLiteral("xxx.xxx.xxx.xxx"));
    // The alternatives split the range by digits so that it stops at 65535: "6553[0-5]" takes
    // 65535, and nothing takes 65536. One to four digits pass freely, which includes 0 and leading
    // zeros.
    const QRegExp port(QStringLiteral(
        "^([0-9]{1,4}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])$"));
    for (QLineEdit* edit : {m_pEdtPort, m_pEdtEmailPort}) {
        edit->setMaxLength(5);
        edit->setValidator(new QRegExpValidator(port, edit));
        edit->setPlaceholderText(QStringLiteral("xxxxx"));
    }
    // The button starts a program on this computer, so it is shown just where the web server is
    // installed.
    m_pBtnPallworth->setVisible(kalvora::isWebServerInstalled());

    // The macro marks the texts for the translation tools without translating them; msg does that
    // when the items are added. The index is stored as the name option, so the order is part of
    // the settings format.
    const char* const names[] = {
        QT_TRANSLATE_NOOP("messages", "LastName FirstName"),
        QT_TRANSLATE_NOOP("messages", "FirstName LastName"),
        QT_TRANSLATE_NOOP("messages", "LastName, FirstName"),
        QT_TRANSLATE_NOOP("messages", "FullName"),
    };
    for (int i = 0; i < 4; ++i)
        m_pCmbNameType->addItem(msg(names[i]), i);
    const char* const lists[] = {
        QT_TRANSLATE_NOOP("messages", "Recently Viewed"),
        QT_TRANSLATE_NOOP("messages", "Recently Scheduled"),
        QT_TRANSLATE_NOOP("messages", "Recently Added"),
        QT_TRANSLATE_NOOP("messages", "Hide"),
    };
    // These values start at 1, not 0, so "Hide" has the value 4. updateDisplayLimitEnabled tests
    // for exactly that number.
    for (int i = 0; i < 4; ++i)
        m_pCmbDisplayList->addItem(msg(lists[i]), i + 1);
    // These items have no data. The text itself is the value: loadSetting finds it with findText
    // and slotPatientDisplayLimit converts it back to a number.
    m_pCmbDisplayLimit->addItems({"5", "10", "15", "20", "30"});
    // Enable is 0 and Disable is 1, the reverse of the stored bool. loadSetting and
    // slotPatientAutoImage both turn it round, and the three places must agree.
    m_pCmbSelectAuto->addItem(msg("Enable"), 0);
    m_pCmbSelectAuto->addItem(msg("Disable"), 1);

    m_pEdtEmailAddress->setMaxLength(256);
    m_pEdtEmailAddress->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("^[0-9a-zA-Z]([-_.]?[0-9a-zA-Z]){1,64}@[0-9a-zA-Z]([-_.]?[0-9a-zA-Z]){1,32}.[a-zA-Z]{2,4}$")),
        m_pEdtEmailAddress));
    m_pEdtEmailAddress->setPlaceholderText(QStringLiteral("name@example.com"));
    for (QLineEdit* edit : {m_pEdtEmailSMTP, m_pEdtEmailPassword, m_pEdtEmailName}) {
        edit->setMaxLength(256);
        edit->setValidator(new QRegExpValidator(kalvora::makeInputRegExp(0, 64), edit));
    }
    // An empty field shows nothing that looks like a typed password.
    const char* const security[] = {QT_TRANSLATE_NOOP("messages", "None"), QT_TRANSLATE_NOOP("messages", "Auto"), "SSL", "TLS"};
    // None and Auto are translated, while SSL and TLS are protocol names and shown as they are.
    // The index is the stored security value, also used by the provider table.
    for (int i = 0; i < 4; ++i)
        m_pCmbEmailSecurity->addItem(i < 2 ? msg(security[i]) : QLatin1String(security[i]), i);

    // There may be no account object, hence the null check; the numbering row then stays visible.
    kalvora::CAccountInfo* account = kalvora::CCommonstore::getInstance().getAccountInfo();
    if (account && account->isLoginLuminor()) {
        m_pLblNumbering->hide();
        m_pChkNumbering->hide();
    }
    // setItemDelegate does not take ownership, so the page is the parent of the one delegate that
    // the combos share. The search also finds the font combo, whose own delegate is replaced. It
    // has to run after buildForm, because it reaches just those combos that already exist.
    auto* delegate = new QStyledItemDelegate(this);
    for (QComboBox* box : findChildren<QComboBox*>())
        box->setItemDelegate(delegate);
}

// Combos, check boxes and the server fields report each change at once. Most e-mail fields and the
// scale report on editingFinished, that is, on Enter or loss of focus with acceptable text.
void CSettingPageEnvironment::connectControls()
{
    using C = CSettingPageEnvironment;
    // The two radio buttons exclude each other, so one connection is enough: a switch to Server
    // arrives as toggled(false) on the Local button.
    connect(m_pRdoLocal, &QRadioButton::toggled, this, &C::slotChangedSettingLocation);
    connect(m_pBtnSync, &QPushButton::clicked, this, &C::slotClickedSync);
    connect(m_pCmbLanguage, &QComboBox::currentTextChanged, this, &C::slotChangedLanguage);
    connect(m_pCmbFont, &QComboBox::currentTextChanged, this, &C::slotChangedFont);
    connect(m_pCmbTeethCode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &C::slotChangedToothCode);
    connect(m_pCmbDoseUnit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &C::slotChangedDoseUnit);
    connect(m_pCmbDentalAge, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &C::slotChangedDentalAge);
    connect(m_pCmbRace, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &C::slotChangedRace);
    connect(m_pEdtScale, &QLineEdit::editingFinished, this, &C::slotSetEnvironScale);
    connect(m_pBtnLink, &QPushButton::clicked, this, &C::slotWebConsoleLink);
    connect(m_pEdtIP, &QLineEdit::textChanged, this, &C::slotChangedServerIPAddress);
    connect(m_pEdtPort, &QLineEdit::textChanged, this, &C::slotChangedServerPort);
    connect(m_pBtnSearchServer, &QPushButton::clicked, this, &C::slotClickedSearchServer);
    connect(m_pBtnPallworth, &QPushButton::clicked, this, &C::slotClickedPallworth);
    connect(m_pChkNumbering, &QCheckBox::toggled, this, &C::slotChangedPatientNumbering);
    connect(m_pCmbNameType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &C::slotPatientNameType);
    connect(m_pCmbDisplayList, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &C::slotPatientDefaultView);
    connect(m_pCmbDisplayLimit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &C::slotPatientDisplayLimit);
    connect(m_pCmbSelectAuto, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &C::slotPatientAutoImage);
    // The address uses both signals for different jobs. While typing, the overload with a
    // parameter stores the address; when editing ends, the one without applies the provider's
    // settings and may show a notice, which would be in the way at each keystroke.
    connect(m_pEdtEmailAddress, &QLineEdit::editingFinished, this, QOverload<>::of(&C::slotChangedEmailAddress));
    connect(m_pEdtEmailAddress, &QLineEdit::textChanged, this, QOverload<const QString&>::of(&C::slotChangedEmailAddress));
    connect(m_pEdtEmailSMTP, &QLineEdit::editingFinished, this, &C::slotChangedEmailSMTP);
    connect(m_pEdtEmailPassword, &QLineEdit::editingFinished, this, &C::slotChangedEmailPassword);
    connect(m_pEdtEmailPort, &QLineEdit::editingFinished, this, &C::slotChangedEmailPPort);
    connect(m_pEdtEmailName, &QLineEdit::editingFinished, this, &C::slotChangedEmailName);
    connect(m_pCmbEmailSecurity, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &C::slotEmailSecurity);
    connect(m_pBtnEmailTest, &QPushButton::clicked, this, &C::slotClickedEmailTest);
}

// Selects by stored value rather than position. If no item has the value, findData returns -1 and
// the combo ends up with nothing selected.
void CSettingPageEnvironment::selectByData(QComboBox* combo, int value)
{
    combo->setCurrentIndex(combo->findData(value));
}

void CSettingPageEnvironment::warn(const QString& text, QWidget* parent)
{
    kalvora::showMessageBox(msg("WARNING"), text, 2, parent);
}

// Loading -------------------------------------------------------------------

void CSettingPageEnvironment::loadSetting()
{
    CSharingSettingData::CEnvironment* env = environmentOf(m_pSettingData);
    // The fields are given defined values first, so that those the read does not fill are still
    // usable below.
    SServerConf conf;
    conf.strIPAddress.clear();
    conf.nSearchPort = 0;
    conf.nPort = 0;
    conf.nProtocol = 0;
    kalvora::readWebServerConfig(conf);
    // The loaded address and port are the reference for noticing a change of server. They are set
    // before the two fields, so that filling those with the same text does not raise
    // m_bServerChanged.
    m_strLoadedServerAddress = conf.strIPAddress;
    m_strServerAddress = conf.strIPAddress;
    m_strSearchPort = QString::number(conf.nSearchPort);
    m_strLoadedSearchPort = m_strSearchPort;
    m_strServerPort = QString::number(conf.nPort);
    m_strProtocol = conf.nProtocol == 1 ? QStringLiteral("https") : QStringLiteral("http");

    const bool local = m_pLocal->getSettingLocation() == QLatin1String("Local");
    m_pRdoLocal->setChecked(local);
    m_pRdoServer->setChecked(!local);
    m_pBtnSync->setEnabled(true);

    kalvora::CLanguageList& languages = kalvora::CLanguageList::getInstance();
    m_pCmbLanguage->setCurrentIndex(m_pCmbLanguage->findText(languages.languageOfLocale(env->getLanguage()),
                                                             Qt::MatchExactly | Qt::MatchCaseSensitive));
    selectByData(m_pCmbTeethCode, env->getToothCode());
    selectByData(m_pCmbDoseUnit, env->getDose());
    selectByData(m_pCmbDentalAge, env->getDentalAge());
    // The stored font may not be installed on this computer. The default font of the language is
    // then written back to the settings, so that they agree with what the page shows.
    int font = m_pCmbFont->findText(env->getFont(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (font < 0) {
        const QString fallback = languages.fontOfLocale(env->getLanguage());
        env->setFont(fallback);
        font = m_pCmbFont->findText(fallback, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    m_pCmbFont->setCurrentIndex(font);
    // An unknown race and an empty one both select index 0, the "None" entry.
    const int race = m_pCmbRace->findData(env->getRace(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_pCmbRace->setCurrentIndex(race < 0 || env->getRace().isEmpty() ? 0 : race);

    m_pEdtScale->setText(QString::number(env->getImageScale()));
    m_pEdtIP->setText(m_strServerAddress);
    m_pEdtPort->setText(m_strSearchPort);

    m_pChkNumbering->setChecked(env->isChartNumbering());
    selectByData(m_pCmbNameType, env->getPatientNameOption());
    selectByData(m_pCmbDisplayList, env->getDefaultListType());
    // Called directly, because the list combo's slot is not connected during the first load and
    // does not run later if the selected item stays the same.
    updateDisplayLimitEnabled(env->getDefaultListType());
    m_pCmbDisplayLimit->setCurrentIndex(m_pCmbDisplayLimit->findText(QString::number(env->getNumberList())));
    m_pCmbSelectAuto->setCurrentIndex(env->isAutomaticallyShowPatientImage() ? 0 : 1);

    m_pEdtEmailAddress->setText(env->getEmailAddress());
    m_pEdtEmailSMTP->setText(env->getUserSMTPAddress());
    // Gmail is used without a password here, so one left in the settings is removed rather than
    // just hidden from the field.
    if (isGmail(env->getEmailAddress())) {
        if (!env->getEmailPassword().isEmpty())
            env->setEmailPassword(QString());
        m_pEdtEmailPassword->clear();
    } else {
        m_pEdtEmailPassword->setText(env->getEmailPassword());
    }
    m_pEdtEmailName->setText(env->getEmailName());
    m_pEdtEmailPort->setText(QString::number(env->getUserSMTPPort()));
    selectByData(m_pCmbEmailSecurity, env->getUserSMTPSecurity());
    // Comes last because, for an address outside Gmail, it writes the server, port and security
    // fields back to the settings; run earlier, it would store the fields' previous contents. A
    // known provider replaces the loaded values, so a naver.com address ends up with port 465
    // whatever was stored. The false suppresses the Gmail notice on loading.
    applyMailProvider(env->getEmailAddress(), false);
}

// The limit can be chosen when the list is not hidden and the settings are local. Type 1 with
// Local enables it. Type 1 with Server disables it and shows the label and tooltip with the
// reason. Type 4, "Hide", disables it in both cases without a reason, since there is no list to
// limit.
void CSettingPageEnvironment::updateDisplayLimitEnabled(int listType)
{
    const bool server = m_pLocal->getSettingLocation().compare(QLatin1String("Server"), Qt::CaseInsensitive) == 0;
    const bool held = listType != 4 && server;
    m_pCmbDisplayLimit->setEnabled(listType != 4 && !server);
    // Says why it cannot be chosen here.
    const QString why = held ? msg("While Setting Location is Server, the clinic's server holds the Display Limit. "
                                   "To set it on this computer, choose Local in Setting Location on the General tab "
                                   "and press OK.")
                             : QString();
    m_pCmbDisplayLimit->setToolTip(kalvora::plainToolTip(why));
    m_pLblDisplayLimitHeld->setToolTip(kalvora::plainToolTip(why));
    m_pLblDisplayLimitHeld->setVisible(held);
}

// Switches the settings controls together. The location radio buttons, the web console link and
// the control panel button are not in the list and keep their state, so the user can still switch
// the location.
void CSettingPageEnvironment::setEditable(bool editable)
{
    const QList<QWidget*> controls = {
        m_pBtnSync,       m_pCmbLanguage,    m_pCmbTeethCode,     m_pCmbFont,         m_pCmbDoseUnit,
        m_pCmbDentalAge,  m_pCmbRace,        m_pEdtScale,         m_pEdtIP,           m_pBtnSearchServer,
        m_pChkNumbering,  m_pCmbNameType,    m_pCmbDisplayList,   m_pCmbDisplayLimit, m_pCmbSelectAuto,
        m_pEdtPort,       m_pEdtEmailAddress, m_pEdtEmailSMTP,    m_pEdtEmailPassword, m_pEdtEmailName,
        m_pEdtEmailPort,  m_pCmbEmailSecurity, m_pBtnEmailTest};
    for (QWidget* control : controls)
        control->setEnabled(editable);
    // The display limit also follows the list type and where the settings are kept.
    updateDisplayLimitEnabled(m_pCmbDisplayList->currentData().toInt());
    // updateDisplayLimitEnabled looks at list type and location alone and may just have enabled
    // the combo again, so a locked page has to disable it once more.
    if (!editable)
        m_pCmbDisplayLimit->setEnabled(false);
}

// Stores the scale if it is a whole number from 10 to 1000. For text such as "5" or an empty field
// it returns false, and the settings keep their previous scale. It repeats the validator's range
// because it can be called while the field holds unfinished text.
bool CSettingPageEnvironment::applyImageScale()
{
    bool ok = false;
    const int scale = m_pEdtScale->text().toInt(&ok);
    if (!ok || scale < 10 || scale > 1000)
        return false;
    environmentOf(m_pSettingData)->setImageScale(scale);
    return true;
}

// Brings the General tab to the front first, since a field on a hidden tab cannot show the cursor.
void CSettingPageEnvironment::focusImageScale()
{
    m_pTabs->setCurrentIndex(0);
    m_pEdtScale->setFocus();
}

// Returns 0 without touching the file when no change of server was noticed, otherwise the result
// of the write. The IP comes from the field, the ports and protocol from the members, because the
// server port and protocol have no field of their own.
int CSettingPageEnvironment::saveServerConfig()
{
    if (!m_bServerChanged)
        return 0;
    SServerConf conf;
    kalvora::readWebServerConfig(conf); // keeps the file version
    conf.strIPAddress = m_pEdtIP->text();
    conf.nSearchPort = m_strSearchPort.toInt();
    conf.nPort = m_strServerPort.toInt();
    // Written as a fixed value, replacing whatever timeout was just read.
    conf.nServerSearchTimeout = 1000;
    // Inverse of the mapping in loadSetting: "http" in either case gives 0, other text gives 1.
    conf.nProtocol = m_strProtocol.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 ? 1 : 0;
    return kalvora::writeWebServerConfig(conf);
}

// General, server and patient handlers ----------------------------------------

void CSettingPageEnvironment::slotChangedSettingLocation(bool local)
{
    // The location is stored before updateDisplayLimitEnabled is called, since that method reads
    // it from the local settings rather than from the radio button.
    m_pBtnSync->setEnabled(local);
    m_pLocal->setSettingLocation(local ? QStringLiteral("Local") : QStringLiteral("Server"));
    updateDisplayLimitEnabled(m_pCmbDisplayList->currentData().toInt());
    emit signalSetLocalUI(local);
    // Runs after the signal. If a receiver calls setEditable(true), the e-mail fields become
    // editable as a group, and this locks again those that Gmail or a known provider determines.
    if (local)
        applyMailProvider(m_pEdtEmailAddress->text(), false);
}

void CSettingPageEnvironment::slotClickedSync()
{
    downloadSharingSetting();
}

// Replaces the page's shared settings with the server's file. A missing client, a failed download
// and an unreadable file all end in the same warning, with the working settings untouched.
void CSettingPageEnvironment::downloadSharingSetting()
{
    const QString folder = kalvora::getThemeFolder();
    // The download writes into this folder, so it is created beforehand; mkpath also succeeds if
    // it already exists.
    QDir().mkpath(folder);
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    kprestclient::CHttpClient* client = hub.getHttpClient();
    // Without a client the result is -1, which skips the read below and leads to the warning.
    const int result = client ? kalvora::CFileTransferHelper::downloadSystemFileFromServer(
                                    client, kalvora::kSettingSystemFileType,
                                    QStringLiteral("KalvoraSharingSetting.xml"), folder)
                              : -1;
    Logsink::GetInstance().Log("CommonModule", Logsink::Debug,
                               QStringLiteral("Download sharing setting file on server ret:%1").arg(result));
    // Read into a scratch copy: the working copy takes it over only when the
    // whole file was read.
    kalvora::CSettingData scratch(client);
    // The download result is tested first, so a file left in the folder by an earlier download is
    // not read after a failed one.
    if (result == 0
        && kalvora::readSettingDocument(folder + QStringLiteral("/KalvoraSharingSetting.xml"), &scratch)) {
        m_takenSharing = scratch.refSharingSettingData();
        *m_pSettingData->getSharingSettingData() = m_takenSharing;
        // The widgets still show the old values, so they are reloaded before the signal tells
        // others that the settings were replaced.
        loadSetting();
        emit signalSharingSettingsReplaced();
        return;
    }
    logMain(Logsink::Warning, QStringLiteral("Failed to load setting file."));
    warn(msg("Failed to load setting file."), this);
}

void CSettingPageEnvironment::slotChangedLanguage(const QString& name)
{
    CSharingSettingData::CEnvironment* env = environmentOf(m_pSettingData);
    kalvora::CLanguageList& languages = kalvora::CLanguageList::getInstance();
    const QString code = languages.localeOfLanguage(name.trimmed());
    // Compared before the new code is stored; afterwards the two would be equal and the change
    // would go unnoticed. The flag is not lowered when the user goes back to the first language.
    if (code != env->getLanguage())
        m_bLanguageChanged = true;
    env->setLanguage(code);
    const QString font = languages.fontOfLocale(code);
    // A new language brings its own default font and overwrites the font chosen before. It is
    // stored before the combo is moved, so that slotChangedFont finds the listed family unchanged
    // and does not raise m_bFontChanged.
    env->setFont(font);
    m_pCmbFont->setCurrentIndex(m_pCmbFont->findText(font, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CSettingPageEnvironment::slotChangedFont(const QString& family)
{
    CSharingSettingData::CEnvironment* env = environmentOf(m_pSettingData);
    if (family != env->getFont())
        m_bFontChanged = true;
    env->setFont(family);
}

void CSettingPageEnvironment::slotChangedToothCode(int index)
{
    environmentOf(m_pSettingData)->setToothCode(static_cast<kalvora::EToothCode>(m_pCmbTeethCode->itemData(index).toInt()));
}

void CSettingPageEnvironment::slotChangedDoseUnit(int index)
{
    environmentOf(m_pSettingData)->setDose(static_cast<kalvora::EDoseUnit>(m_pCmbDoseUnit->itemData(index).toInt()));
}

void CSettingPageEnvironment::slotChangedDentalAge(int index)
{
    environmentOf(m_pSettingData)->setDentalAge(static_cast<kalvora::EDentalAge>(m_pCmbDentalAge->itemData(index).toInt()));
}

void CSettingPageEnvironment::slotChangedRace(int index)
{
    // The "None" entry has no data, so toString() yields an empty string, which loadSetting maps
    // back to that entry.
    environmentOf(m_pSettingData)->setRace(m_pCmbRace->itemData(index).toString());
}

// An out-of-range value is dropped without a message here; the return value of applyImageScale is
// for callers that want to react.
void CSettingPageEnvironment::slotSetEnvironScale()
{
    applyImageScale();
}

void CSettingPageEnvironment::slotWebConsoleLink()
{
    SServerConf conf;
    kalvora::readWebServerConfig(conf);
    const QString address = QStringLiteral("%1://%2:%3/webconsole")
                                .arg(conf.nProtocol == 1 ? QStringLiteral("https") : QStringLiteral("http"),
                                     conf.strIPAddress)
                                .arg(conf.nPort);
    const bool opened = QDesktopServices::openUrl(QUrl(address));
    logMain(Logsink::Info, QStringLiteral("Open URL %1 on browser - ret: %2")
                               .arg(address, opened ? QStringLiteral("successful") : QStringLiteral("unsuccessful")));
}

void CSettingPageEnvironment::slotChangedServerIPAddress(const QString& text)
{
    // The flag is raised but not lowered: typing a different address and then the old one again
    // still counts as a change, and the configuration is written.
    if (text != m_strLoadedServerAddress)
        m_bServerChanged = true;
}

// The typed port is the search port that is saved; a changed one is a change
// of server, and like the address the flag stays raised. An empty field keeps
// the last port.
void CSettingPageEnvironment::slotChangedServerPort(const QString& text)
{
    if (text.isEmpty())
        return;
    m_strSearchPort = text;
    if (text != m_strLoadedSearchPort)
        m_bServerChanged = true;
}

// Looks for servers on the port in the field and takes over the chosen one. Cancelling the dialog
// leaves the fields and members as they were.
void CSettingPageEnvironment::slotClickedSearchServer()
{
    logMain(Logsink::Debug, QStringLiteral("clicked search server"));
    // The check looks at the field, because m_strSearchPort keeps the last port when the field is
    // emptied.
    if (m_pEdtPort->text().isEmpty()) {
        warn(msg("Invalid port format entered. Please check it."), this);
        return;
    }
    CSearchServerDialog dialog(QList<int> {m_pEdtPort->text().toInt()}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_strServerAddress = dialog.getServerAddress();
    m_strServerPort = dialog.getServerPort();
    // Reduced to the two spellings used by this page: "HTTP" becomes "http", and whatever else the
    // dialog reports counts as "https".
    m_strProtocol = dialog.getServerProtocol().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral("http")
                        : QStringLiteral("https");
    m_pEdtIP->setText(m_strServerAddress);
    m_strSearchPort = QString::number(dialog.getSearchPort());
    m_pEdtPort->setText(m_strSearchPort);
    // Raised in any case. The chosen server may differ just in server port or protocol, and those
    // do not pass through a field whose slot would notice.
    m_bServerChanged = true;
}

void CSettingPageEnvironment::slotClickedPallworth()
{
    QString program = kalvora::getServerControlPanelPath();
    // Turns a path such as "C:\Tools\Panel.exe" into "C:/Tools/Panel", with the ending removed in
    // either letter case. The same form goes to the start call, the log and the warning.
    program.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        program.chop(4);
    logMain(Logsink::Debug, QStringLiteral("Server Control Panel - %1").arg(program));
    // An empty path is caught before the start is tried. startDetached reports just whether the
    // program could be started; it then runs independently of this application.
    if (program.isEmpty() || !QProcess::startDetached(program, QStringList())) {
        logMain(Logsink::Warning, QStringLiteral("Cannot start the server control panel %1").arg(program));
        warn(msg("Failed to start the server control panel.") + QStringLiteral("\n(") + program + QLatin1Char(')'), this);
    }
}

void CSettingPageEnvironment::slotChangedPatientNumbering(bool checked)
{
    environmentOf(m_pSettingData)->setChartNumbering(checked);
}

void CSettingPageEnvironment::slotPatientNameType(int index)
{
    environmentOf(m_pSettingData)->setPatientNameOption(
        static_cast<kalvora::EPatientName>(m_pCmbNameType->itemData(index).toInt()));
}

void CSettingPageEnvironment::slotPatientDefaultView(int index)
{
    const int type = m_pCmbDisplayList->itemData(index).toInt();
    environmentOf(m_pSettingData)->setDefaultListType(static_cast<kalvora::ERecentPatientList>(type));
    // Choosing "Hide" has to lock the display limit at once, and leaving it may unlock the limit
    // again.
    updateDisplayLimitEnabled(type);
}

void CSettingPageEnvironment::slotPatientDisplayLimit(int index)
{
    environmentOf(m_pSettingData)->setNumberList(m_pCmbDisplayLimit->itemText(index).toInt());
}

void CSettingPageEnvironment::slotPatientAutoImage(int index)
{
    // Item value 0 means Enable, so the comparison turns it into true.
    environmentOf(m_pSettingData)->setAutomaticallyShowPatientImage(m_pCmbSelectAuto->itemData(index).toInt() == 0);
}

// E-mail tab ----------------------------------------------------------------

void CSettingPageEnvironment::applyMailProvider(const QString& address, bool showNotice)
{
    const QStringList parts = address.trimmed().split(QLatin1Char('@'));
    if (parts.size() != 2)
        return;
    const QString domain = parts.at(1).trimmed();
    CSharingSettingData::CEnvironment* env = environmentOf(m_pSettingData);
    if (domain.compare(QLatin1String(kGmailDomain), Qt::CaseInsensitive) == 0) {
        // Gmail needs none of these fields, so they are emptied and locked. Clearing by code emits
        // no editingFinished, so the settings are not updated here; takeTypedEmail later stores
        // the empty server field.
        for (QLineEdit* edit : {m_pEdtEmailPassword, m_pEdtEmailSMTP, m_pEdtEmailPort}) {
            edit->clear();
            edit->setEnabled(false);
        }
        selectByData(m_pCmbEmailSecurity, 1);
        m_pCmbEmailSecurity->setEnabled(false);
        if (showNotice)
            kalvora::showMessageBox(msg("Message"), msg("Gmail accounts do not require additional sender information."),
                                    2, this);
        return;
    }
    // Undoes the lock from an earlier Gmail address. The other three fields are unlocked further
    // down, depending on the provider.
    m_pEdtEmailPassword->setEnabled(true);
    const SMailProvider* provider = nullptr;
    // The whole domain has to match, regardless of case: "NAVER.com" finds its row,
    // "mail.naver.com" does not. The domains in the table are distinct, so going on after a match
    // changes nothing.
    for (const SMailProvider& candidate : kProviders) {
        if (domain.compare(QLatin1String(candidate.domain), Qt::CaseInsensitive) == 0)
            provider = &candidate;
    }
    if (provider) {
        m_pEdtEmailSMTP->setText(QLatin1String(provider->server));
        m_pEdtEmailPort->setText(QLatin1String(provider->port));
        selectByData(m_pCmbEmailSecurity, provider->security);
    }
    for (QWidget* control : {static_cast<QWidget*>(m_pEdtEmailSMTP), static_cast<QWidget*>(m_pEdtEmailPort),
                             static_cast<QWidget*>(m_pCmbEmailSecurity)})
        control->setEnabled(!provider);
    // Stored explicitly, since setText does not emit editingFinished and so the slots of these
    // fields do not run.
    env->setUserSMTPAddress(m_pEdtEmailSMTP->text());
    env->setUserSMTPPort(m_pEdtEmailPort->text().toInt());
    env->setUserSMTPSecurity(static_cast<kalvora::ESecurity>(m_pCmbEmailSecurity->currentData().toInt()));
}

void CSettingPageEnvironment::slotChangedEmailAddress(const QString& text)
{
    Q_UNUSED(text)
    const QString address = m_pEdtEmailAddress->text().trimmed();
    if (!acceptancePattern().match(address).hasMatch())
        return;
    CSharingSettingData::CEnvironment* env = environmentOf(m_pSettingData);
    const QString stored = storedForm(address);
    // Compared in stored form, so a domain typed in other letter case is not a new address. A real
    // change also requires a new authorization, which a successful Gmail test clears.
    if (stored != env->getEmailAddress()) {
        m_bEmailAddressChanged = true;
        m_bEmailAuthorizationPending = true;
    }
    env->setEmailAddress(stored);
}

// Runs when editing ends, so the fields are filled in and the Gmail notice appears for a finished
// address, not while it is typed.
void CSettingPageEnvironment::slotChangedEmailAddress()
{
    const QString address = m_pEdtEmailAddress->text().trimmed();
    if (acceptancePattern().match(address).hasMatch())
        applyMailProvider(address, true);
}

// Collects text that has not reached the settings yet, because editingFinished fires on Enter or
// loss of focus and not when the page is read out with the cursor still in a field. It also picks
// up fields changed by code.
void CSettingPageEnvironment::takeTypedEmail()
{
    auto* env = environmentOf(m_pSettingData);
    if (m_pEdtEmailSMTP->text() != env->getUserSMTPAddress())
        slotChangedEmailSMTP();
    // A Gmail address signs in without a password.
    if (!isGmail(env->getEmailAddress()) && m_pEdtEmailPassword->text() != env->getEmailPassword())
        slotChangedEmailPassword();
    if (m_pEdtEmailName->text() != env->getEmailName())
        slotChangedEmailName();
}

void CSettingPageEnvironment::slotChangedEmailSMTP()
{
    environmentOf(m_pSettingData)->setUserSMTPAddress(m_pEdtEmailSMTP->text());
}

void CSettingPageEnvironment::slotChangedEmailPassword()
{
    environmentOf(m_pSettingData)->setEmailPassword(m_pEdtEmailPassword->text());
}

void CSettingPageEnvironment::slotChangedEmailName()
{
    environmentOf(m_pSettingData)->setEmailName(m_pEdtEmailName->text());
}

void CSettingPageEnvironment::slotChangedEmailPPort()
{
    // An empty field converts to 0, which the test rejects as a missing port.
    environmentOf(m_pSettingData)->setUserSMTPPort(m_pEdtEmailPort->text().toInt());
}

void CSettingPageEnvironment::slotEmailSecurity(int index)
{
    environmentOf(m_pSettingData)->setUserSMTPSecurity(
        static_cast<kalvora::ESecurity>(m_pCmbEmailSecurity->itemData(index).toInt()));
}

// Checks the input, starts the connection check on a new thread and opens the progress dialog. The
// method returns at once; the outcome arrives in slotSendDone or is given up in
// slotCancelProgress. It tests what the fields show, not what is stored.
void CSettingPageEnvironment::slotClickedEmailTest()
{
    const QString address = m_pEdtEmailAddress->text().trimmed();
    const bool gmail = isGmail(address);
    bool portOk = false;
    const int port = m_pEdtEmailPort->text().toInt(&portOk);
    // The conditions are evaluated together and the first failed one, in this order, gives the
    // message. For Gmail just the address is required, since the other fields are emptied and
    // locked.
    const std::pair<bool, const char*> checks[] = {
        {address.isEmpty(), QT_TRANSLATE_NOOP("messages", "Please enter the E-mail address.")},
        {!gmail && m_pEdtEmailName->text().isEmpty(), QT_TRANSLATE_NOOP("messages", "Please enter the name.")},
        {!gmail && m_pEdtEmailPassword->text().isEmpty(), QT_TRANSLATE_NOOP("messages", "Please enter the password.")},
        {!gmail && m_pEdtEmailSMTP->text().isEmpty(), QT_TRANSLATE_NOOP("messages", "Please enter the SMTP server address.")},
        {!gmail && (!portOk || port <= 0), QT_TRANSLATE_NOOP("messages", "Please enter the SMTP server port.")},
    };
    for (const auto& [failed, text] : checks) {
        if (failed) {
            warn(msg(text), nullptr);
            return;
        }
    }
    // Keeps a second test from being started while this one is awaited. Both ways out,
    // slotSendDone and slotCancelProgress, must enable the button again.
    m_pBtnEmailTest->setEnabled(false);
    const int security = m_pCmbEmailSecurity->currentData().toInt();

    // No Qt parent: it deletes itself once its run has returned.
    m_pTestThread = new CSmtpSendThread;
    connect(m_pTestThread, &CSmtpSendThread::SignalDone, this, &CSettingPageEnvironment::slotSendDone);
    // The thread object cleans up after itself and is bound to neither the page nor the progress
    // dialog, so a cancelled check is freed as well.
    connect(m_pTestThread, &QThread::finished, m_pTestThread, &QObject::deleteLater);
    const Mailcourier::SEMailConnectionInfo info = kalvora::makeEMailConnectionInfo(
        m_pEdtEmailSMTP->text(), port, address, m_pEdtEmailPassword->text(), security);
    // Both connections are made before the start, so that a quick result is not lost. A result
    // emitted on the worker thread is queued and handled after this method has returned, when the
    // progress dialog exists.
    m_pTestThread->StartSMTPConnectionCheck(info, QThread::NormalPriority);

    // Minimum and maximum of 0 give a busy indicator without a percentage, as the duration is
    // unknown.
    m_pProgressDialog = new QProgressDialog(msg("Sending E-Mail ..."), msg("Cancel"), 0, 0, this);
    m_pProgressDialog->setObjectName(QStringLiteral("prgEmailTest"));
    m_pProgressDialog->setWindowTitle(msg("Information"));
    m_pProgressDialog->setAutoClose(false);
    m_pProgressDialog->setAutoReset(false);
    connect(m_pProgressDialog, &QProgressDialog::canceled, this, &CSettingPageEnvironment::slotCancelProgress);
    // Closing the window counts as cancelling. Both signals may arrive for one action, which is
    // why slotCancelProgress drops its connections and clears its pointers.
    connect(m_pProgressDialog, &QDialog::finished, this, &CSettingPageEnvironment::slotCancelProgress);
    m_pProgressDialog->show();
}

// Ends the waiting, not the check. It can be called again without effect, since the pointers are
// null after the first run and the button is simply enabled once more.
void CSettingPageEnvironment::slotCancelProgress()
{
    // The check may be inside a TLS session: it is never terminated. It ends
    // on its own; its late result is dropped.
    if (m_pTestThread) {
        // Only the result signal is cut. The link from finished to deleteLater has to remain, or
        // the thread object would not be freed.
        disconnect(m_pTestThread, &CSmtpSendThread::SignalDone, this, &CSettingPageEnvironment::slotSendDone);
        m_pTestThread = nullptr;
    }
    if (m_pProgressDialog) {
        // Disconnected before hiding, so that the dialog cannot call this slot again. deleteLater
        // is needed because the dialog's own signal may be running at this moment, and deleting it
        // directly would destroy the sender under its feet.
        disconnect(m_pProgressDialog, nullptr, this, nullptr);
        m_pProgressDialog->hide();
        m_pProgressDialog->deleteLater();
        m_pProgressDialog = nullptr;
    }
    m_pBtnEmailTest->setEnabled(true);
}

// Handles the result of the check being awaited. A result queued before a cancel can still arrive;
// its sender then differs from m_pTestThread, which is null or already points to a newer check.
void CSettingPageEnvironment::slotSendDone(int result, const QString& message)
{
    Q_UNUSED(message)
    if (sender() != m_pTestThread)
        return; // a cancelled check's result
    // Just the pointer is dropped, as the thread deletes itself when finished. The progress dialog
    // goes before the message boxes below, so that it does not stay open beside them.
    m_pTestThread = nullptr;
    if (m_pProgressDialog) {
        disconnect(m_pProgressDialog, nullptr, this, nullptr);
        m_pProgressDialog->hide();
        m_pProgressDialog->deleteLater();
        m_pProgressDialog = nullptr;
    }
    m_pBtnEmailTest->setEnabled(true);
    const QString address = m_pEdtEmailAddress->text().trimmed();
    if (result == 0) {
        kalvora::showMessageBox(msg("SUCCESS"), msg("Email test is successful"), 1, this);
        // The authorization is settled by a successful test for Gmail alone; for other addresses
        // the flag stays as it is.
        if (isGmail(address))
            m_bEmailAuthorizationPending = false;
    } else if (result == -110255) {
        // This code gets its own text, which asks the user to repeat the verification and names
        // the address now in the field.
        warn(kalvora::mailErrorText(result) + QLatin1Char('\n')
                 + msg("Please retry the verification process with (%1).").arg(address),
             this);
    } else {
        warn(msg("Failed to send E-Mail test.") + QStringLiteral("\n(") + kalvora::mailErrorText(result)
                 + QLatin1Char(')'),
             this);
    }
}
