/*
 * Builds a fixed-width dialog, fills it from the stored server configuration and the settings held
 * by the hub, and on OK writes the choices back. Data takes two routes: the language and its font
 * go into the hub's settings the moment another entry is picked, while the server, location, tooth
 * code and privacy choice stay in the widgets and two strings until saveSettings() collects them.
 * The server's own port and protocol have no widget; they come from the configuration file or from
 * the search dialog. Construction must build the widgets, then fill them, then connect the
 * signals.
 */
#include "quicksettings/cquicksetting.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "cuifxmessagedialog.h"
#include "discovery/csearchserverdialog.h"
#include "kpserverconfig.h"
#include "locale/clanguagelist.h"
#include "logsink.h"
#include "settingfiles/settingfiles.h"
#include "translation.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kalvora {
// "HTTP" compares equal and gives false, while "https" gives true; saveSettings() turns the result
// into protocol number 0 or 1.
bool isHttpsProtocol(const QString& protocol)
{
    return protocol.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0;
}
} // namespace kalvora

namespace {

const char* const kLog = "Main";
constexpr int kWarningIcon = 2;

using kalvora::msg;

// Passes the text through msg() itself, so callers hand over the untranslated wording. Each caller
// returns right afterwards, which leaves the dialog open for another try.
void showWarning(QWidget* parent, const char* text)
{
    kalvora::showMessageBox(msg("WARNING"), msg(text), kWarningIcon, parent, true, false, false);
}

// The pointer can be null, so callers test it before use.
kalvora::CSettingData* hubSettings()
{
    return kalvora::CCommonstore::getInstance().getSettingData();
}

// The grid is made without a parent and belongs to nobody until addLayout() puts it into the
// vertical layout. Vertical spacing is zero because the gaps between rows come from
// addRowSpacer().
QGridLayout* makeGrid(const char* name)
{
    auto* grid = new QGridLayout();
    grid->setObjectName(QLatin1String(name));
    grid->setContentsMargins(20, 12, 20, 12);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(0);
    return grid;
}

// The spacer takes up a grid row of its own, so the next widget must go into the row after it. The
// grid owns the item.
void addRowSpacer(QGridLayout* grid, int row)
{
    grid->addItem(new QSpacerItem(20, 12, QSizePolicy::Minimum, QSizePolicy::Fixed), row, 0);
}

} // namespace

// The signals are connected last on purpose. Filling the language box or checking a radio button
// in initControls() would otherwise run the slots, which would write the first language into the
// hub's settings and reset restored choices.
CQuickSetting::CQuickSetting(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setOwner(kLog);
    buildForm();
    initControls();
    connectSignals();
}

CQuickSetting::~CQuickSetting() = default;

void CQuickSetting::buildForm()
{
    setObjectName(QStringLiteral("CQuickSetting"));
    setMinimumWidth(584);
    setMaximumWidth(584);
    resize(584, 461);

    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(6, 6, 6, 0);

    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    auto* verticalLayout = new QVBoxLayout(center);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);

    // The labels are not kept in members: initControls() finds them again by object name to set
    // their text. A height of 0 leaves the height to the layout.
    auto label = [center](const char* name, int height = 0) {
        auto* l = new QLabel(center);
        l->setObjectName(QLatin1String(name));
        if (height > 0)
            l->setFixedHeight(height);
        return l;
    };
    auto radio = [center](const char* name) {
        auto* r = new QRadioButton(center);
        r->setObjectName(QLatin1String(name));
        return r;
    };

    QGridLayout* upper = makeGrid("grlQuickSetting_1");
    upper->addWidget(label("lblQuickSetting", 24), 0, 0, 1, 2);
    // Spans rows 1 and 2, which is why the next spacer sits in row 3.
    upper->addWidget(label("lblQuickSettingMessage", 24), 1, 0, 2, 2);
    addRowSpacer(upper, 3);
    upper->addWidget(label("lblQuickSettingIP"), 4, 0);
    upper->addWidget(label("label"), 4, 1);
    m_pEditIP = new QLineEdit(center);
    m_pEditIP->setObjectName(QStringLiteral("editQuickSettingIP"));
    m_pEditIP->setMaxLength(256);
    m_pEditIP->setPlaceholderText(QStringLiteral("xxx.xxx.xxx.xxx"));
    upper->addWidget(m_pEditIP, 5, 0);
    m_pEdtPort = new QLineEdit(center);
    m_pEdtPort->setObjectName(QStringLiteral("edtQuickSettingPort"));
    m_pEdtPort->setMaxLength(5);
    m_pEdtPort->setPlaceholderText(QStringLiteral("xxxxx"));
    upper->addWidget(m_pEdtPort, 5, 1);
    addRowSpacer(upper, 6);
    m_pBtnSearch = new QPushButton(center);
    m_pBtnSearch->setObjectName(QStringLiteral("btnQuickSettingSearch"));
    m_pBtnSearch->setMinimumSize(100, 26);
    upper->addWidget(m_pBtnSearch, 7, 0, Qt::AlignLeft);
    addRowSpacer(upper, 8);
    upper->addWidget(label("lblQuickSettingLocation"), 9, 0);
    m_pRdoLocal = radio("rdoQuickSettingLocal");
    m_pRdoServer = radio("rdoQuickSettingServer");
    upper->addWidget(m_pRdoLocal, 10, 0);
    upper->addWidget(m_pRdoServer, 10, 1);
    verticalLayout->addLayout(upper);

    auto* line = new QFrame(center);
    line->setObjectName(QStringLiteral("lineDialogHorizontal_1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);

    QGridLayout* lower = makeGrid("grlQuickSetting_2");
    lower->addWidget(label("lblQuickSettingLanguage"), 0, 0);
    m_pCmbLanguage = new QComboBox(center);
    m_pCmbLanguage->setObjectName(QStringLiteral("cmbQuickSettingLanguage"));
    // A combo box does not take ownership of its delegate, so the delegate gets the box as its
    // parent and is deleted with it.
    m_pCmbLanguage->setItemDelegate(new QStyledItemDelegate(m_pCmbLanguage));
    lower->addWidget(m_pCmbLanguage, 1, 0);
    addRowSpacer(lower, 2);
    lower->addWidget(label("lblTeethCode"), 3, 0, 1, 2);
    m_pRdoFDI = radio("rdoTeethCodeFDI");
    m_pRdoUniversal = radio("rdoTeethCodeUniversal");
    lower->addWidget(m_pRdoFDI, 4, 0);
    lower->addWidget(m_pRdoUniversal, 4, 1);
    addRowSpacer(lower, 5);
    lower->addWidget(label("lblPrivacyPolicy"), 6, 0);
    m_pRdoPrivacyEnable = radio("rdoPrivacyPolicyEnable");
    m_pRdoPrivacyDisable = radio("rdoPrivacyPolicyDisable");
    lower->addWidget(m_pRdoPrivacyEnable, 7, 0);
    lower->addWidget(m_pRdoPrivacyDisable, 7, 1);
    verticalLayout->addLayout(lower);
    // Takes up the spare height, so the rows above keep together at the top.
    verticalLayout->addStretch(1);
    gridLayout->addWidget(center, 0, 0);

    // Ok carries the accept role and Cancel the reject role; slotClickedButtonBox() tells them
    // apart by role.
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setCenterButtons(true);
    m_pButtonBox->setFixedHeight(46);
    gridLayout->addWidget(m_pButtonBox, 1, 0);

    // Each call starts at the widget where the one before ended. A control added in the middle
    // needs both its neighbours' calls changed, or the chain skips it.
    setTabOrder(m_pEditIP, m_pEdtPort);
    setTabOrder(m_pEdtPort, m_pBtnSearch);
    setTabOrder(m_pBtnSearch, m_pRdoLocal);
    setTabOrder(m_pRdoLocal, m_pRdoServer);
    setTabOrder(m_pRdoServer, m_pCmbLanguage);
    setTabOrder(m_pCmbLanguage, m_pRdoFDI);
    setTabOrder(m_pRdoFDI, m_pRdoUniversal);
    setTabOrder(m_pRdoUniversal, m_pRdoPrivacyEnable);
    setTabOrder(m_pRdoPrivacyEnable, m_pRdoPrivacyDisable);
}

void CQuickSetting::initControls()
{
    setWindowTitle(msg("QUICK SETTINGS"));
    // A name that matches no label is passed over silently, so a label renamed in buildForm()
    // alone would stay blank.
    auto setText = [this](const char* name, const QString& text) {
        if (auto* l = findChild<QLabel*>(QLatin1String(name)))
            l->setText(text);
    };
    setText("lblQuickSetting", msg("Quick Settings"));
    setText("lblQuickSettingMessage", msg("Please select from the options below to proceed."));
    setText("lblQuickSettingIP", msg("Server IP Address"));
    setText("label", QStringLiteral("Port"));
    setText("lblQuickSettingLocation", msg("Settings Location"));
    setText("lblQuickSettingLanguage", msg("Language"));
    setText("lblTeethCode", msg("Teeth Code"));
    setText("lblPrivacyPolicy", msg("Privacy Policy Setting"));
    m_pBtnSearch->setText(QStringLiteral("Search"));
    m_pRdoLocal->setText(msg("Local"));
    m_pRdoServer->setText(msg("Server"));
    m_pRdoFDI->setText(QStringLiteral("FDI System"));
    m_pRdoUniversal->setText(QStringLiteral("Universal System"));
    m_pRdoPrivacyEnable->setText(msg("Enable"));
    m_pRdoPrivacyDisable->setText(msg("Disable"));
    translateButtonBox(m_pButtonBox);

    kalvora::CLanguageList& languages = kalvora::CLanguageList::getInstance();
    languages.load();
    m_pCmbLanguage->clear();
    m_pCmbLanguage->addItems(languages.languageNames());
    m_pCmbLanguage->setCurrentIndex(0);

    m_pIPValidator = new QRegExpValidator(kalvora::makeIPv4RegExp(), this);
    m_pEditIP->setValidator(m_pIPValidator);
    // Read-only stops typing but not setText(), so an address arrives only from the configuration
    // below or from slotSearchServer().
    m_pEditIP->setReadOnly(true);
    m_pEdtPort->setValidator(new QRegExpValidator(kalvora::makePortRegExp(3), m_pEdtPort));

    SServerConf conf;
    const bool configured = kalvora::readWebServerConfig(conf) == 0;
    if (configured) {
        // This field holds the port the search uses, not the port of the server found; that one is
        // kept in m_strSearchedServerPort.
        m_pEdtPort->setText(QString::number(conf.nSearchPort));
        // Shown again after a start that could not reach the server: the
        // configured server shows, and OK tries it again without a search.
        if (!conf.strIPAddress.isEmpty() && conf.nPort > 0) {
            m_pEditIP->setText(conf.strIPAddress);
            // Port and protocol are set along with the address because OK refuses when either is
            // empty. Protocol number 1 becomes "https" and any other number "http", the reverse of
            // what saveSettings() does: 1 is read as "https" and written as 1 again.
            m_strSearchedServerPort = QString::number(conf.nPort);
            m_strSearchedProtocol = conf.nProtocol == 1 ? QStringLiteral("https") : QStringLiteral("http");
        }
    } else if (kalvora::CSettingData* settings = hubSettings())
        m_pEdtPort->setText(QString::number(settings->getLocalSettingData()->getServerPort()));

    // All six radio buttons share one parent, and Qt would treat them as a single exclusive set.
    // The three groups let each pair hold a choice of its own.
    m_pLocationGroup = new QButtonGroup(this);
    m_pLocationGroup->addButton(m_pRdoLocal);
    m_pLocationGroup->addButton(m_pRdoServer);
    m_pToothGroup = new QButtonGroup(this);
    m_pToothGroup->addButton(m_pRdoFDI);
    m_pToothGroup->addButton(m_pRdoUniversal);
    m_pPrivacyGroup = new QButtonGroup(this);
    m_pPrivacyGroup->addButton(m_pRdoPrivacyEnable);
    m_pPrivacyGroup->addButton(m_pRdoPrivacyDisable);
    m_pRdoFDI->setChecked(true);
    m_pRdoPrivacyDisable->setChecked(true);
    m_pRdoLocal->setChecked(true);
    // On a workstation set up before, OK keeps what was chosen then.
    kalvora::CSettingData* settings = hubSettings();
    // A filled address field means that the file was read and held both an address and a port
    // above 0. Otherwise the defaults set above stand, even if the hub has settings.
    if (configured && settings && !m_pEditIP->text().isEmpty()) {
        const kalvora::CSharingSettingData* sharing = settings->getSharingSettingData();
        (sharing->getEnvironment()->getToothCode() == kalvora::eToothCodeUniversal ? m_pRdoUniversal : m_pRdoFDI)
            ->setChecked(true);
        (sharing->getPrivacyPolicy()->isUsePrivacyPolicySetting() ? m_pRdoPrivacyEnable : m_pRdoPrivacyDisable)
            ->setChecked(true);
        // The comparison is exact, so the text must stay the same as the one saveSettings()
        // stores.
        if (settings->getLocalSettingData()->getSettingLocation() == QLatin1String("Server")) {
            m_pRdoServer->setChecked(true);
            // slotChangedSettingsLocation() is not connected yet, so checking Server does not
            // disable these controls; it is done here by hand. Keep this list in step with the one
            // in that slot.
            for (QWidget* control : {static_cast<QWidget*>(m_pCmbLanguage), static_cast<QWidget*>(m_pRdoFDI),
                                     static_cast<QWidget*>(m_pRdoUniversal), static_cast<QWidget*>(m_pRdoPrivacyDisable),
                                     static_cast<QWidget*>(m_pRdoPrivacyEnable)})
                control->setEnabled(false);
        }
    }
}

void CQuickSetting::connectSignals()
{
    connect(m_pBtnSearch, &QPushButton::clicked, this, &CQuickSetting::slotSearchServer);
    // The signal is overloaded, hence the explicit choice of the int version; the lambda turns the
    // index into the language name.
    connect(m_pCmbLanguage, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slotChangedLanguage(m_pCmbLanguage->itemText(index)); });
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CQuickSetting::slotClickedButtonBox);
    // One button of the pair is enough: the two exclude each other, so each change toggles Local
    // once, with true for Local and false for Server.
    connect(m_pRdoLocal, &QRadioButton::toggled, this, &CQuickSetting::slotChangedSettingsLocation);
}

void CQuickSetting::slotSearchServer(bool checked)
{
    Q_UNUSED(checked)
    Logsink::GetInstance().Log(kLog, Logsink::Debug, "clicked search server");
    if (m_pEdtPort->text().isEmpty()) {
        showWarning(this, "Invalid port format entered. Please check it.");
        return;
    }
    CSearchServerDialog dialog(QList<int> {m_pEdtPort->text().toInt()}, this);
    // A cancelled search leaves the address, port and protocol as they were. An accepted one
    // replaces them together, so that the saved values belong to the same server.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_pEditIP->setText(dialog.getServerAddress());
    m_strSearchedProtocol = dialog.getServerProtocol();
    m_strSearchedServerPort = dialog.getServerPort();
    m_pEdtPort->setText(QString::number(dialog.getSearchPort()));
}

// Takes the displayed name, looks up its locale code and then the font for that code. Both are
// stored as a pair, and they reach the disk only when saveSettings() runs.
void CQuickSetting::slotChangedLanguage(const QString& language)
{
    kalvora::CSettingData* settings = hubSettings();
    if (!settings)
        return;
    kalvora::CLanguageList& languages = kalvora::CLanguageList::getInstance();
    const QString code = languages.localeOfLanguage(language.trimmed());
    const QString font = languages.fontOfLocale(code);
    kalvora::CSharingSettingData::CEnvironment* environment = settings->getSharingSettingData()->getEnvironment();
    environment->setLanguage(code);
    environment->setFont(font);
}

// With Server the five controls are disabled but keep their state, and saveSettings() still reads
// the radio buttons. Going back to Local resets two choices: Universal, then Server, then Local
// ends at FDI with privacy disabled. The language entry is not reset.
void CQuickSetting::slotChangedSettingsLocation(bool local)
{
    for (QWidget* control : {static_cast<QWidget*>(m_pCmbLanguage), static_cast<QWidget*>(m_pRdoFDI),
                             static_cast<QWidget*>(m_pRdoUniversal), static_cast<QWidget*>(m_pRdoPrivacyDisable),
                             static_cast<QWidget*>(m_pRdoPrivacyEnable)})
        control->setEnabled(local);
    if (local) {
        m_pRdoFDI->setChecked(true);
        m_pRdoPrivacyDisable->setChecked(true);
    }
}

void CQuickSetting::slotClickedButtonBox(QAbstractButton* button)
{
    // Any button without the accept role closes the dialog as rejected, before a field is checked.
    if (m_pButtonBox->buttonRole(button) != QDialogButtonBox::AcceptRole) {
        reject();
        return;
    }
    if (m_pEditIP->text().isEmpty()) {
        showWarning(this, "There is no server IP address. Please select a server IP address.");
        return;
    }
    // Without the search port the picked server is not written, and nothing
    // else takes its place.
    if (m_pEdtPort->text().isEmpty() || m_strSearchedServerPort.isEmpty() || m_strSearchedProtocol.isEmpty()) {
        showWarning(this, "Invalid port format entered. Please check it.");
        return;
    }
    // Saving comes before accept(), so the dialog ends as accepted only after every write has
    // succeeded.
    if (!saveSettings()) {
        showWarning(this, "Failed to save the settings.");
        return;
    }
    Logsink::GetInstance().Log(kLog, Logsink::Info, "Accepted Quick Settings");
    accept();
}

// The server file goes first, and if that fails the hub's settings are left untouched. A later
// failure does not take back what was already written. The caller has checked that address, port
// and protocol are not empty.
bool CQuickSetting::saveSettings()
{
    SServerConf conf;
    conf.nServerSearchTimeout = 1000;
    conf.strIPAddress = m_pEditIP->text();
    conf.nSearchPort = m_pEdtPort->text().toInt();
    conf.nPort = m_strSearchedServerPort.toInt();
    conf.nProtocol = kalvora::isHttpsProtocol(m_strSearchedProtocol) ? 1 : 0;
    if (kalvora::writeWebServerConfig(conf) != 0) {
        Logsink::GetInstance().Log(kLog, Logsink::Warning, "CQuickSetting : Failed to write the server configuration file");
        return false;
    }

    kalvora::CSettingData* settings = hubSettings();
    if (!settings) {
        Logsink::GetInstance().Log(kLog, Logsink::Warning, "CQuickSetting : No settings to save");
        return false;
    }
    settings->getLocalSettingData()->setSettingLocation(m_pRdoLocal->isChecked() ? QStringLiteral("Local")
                                                                                  : QStringLiteral("Server"));
    kalvora::CSharingSettingData* sharing = settings->getSharingSettingData();
    // The button group keeps exactly one of the pair checked, so FDI unchecked means Universal.
    sharing->getEnvironment()->setToothCode(m_pRdoFDI->isChecked() ? kalvora::eToothCodeFDI
                                                                   : kalvora::eToothCodeUniversal);
    sharing->getPrivacyPolicy()->setUsePrivacyPolicySetting(m_pRdoPrivacyEnable->isChecked());
    // Written locally whichever location was chosen.
    return kalvora::saveLocalSettings() && kalvora::saveSharingSettings();
}
