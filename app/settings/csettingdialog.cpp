/*
 * Edits a copy of the live settings in eight category pages and stores it when the user accepts.
 * editSettings brings the copy's shared part up to the server's state, runs the dialog and gives
 * it a callback that puts the copy in force, stores it and rolls back on failure. OK collects what
 * the pages still hold, takes back mere display corrections and calls that callback; a changed
 * server instead closes the dialog first and editSettings stores afterwards. Two records of the
 * shared settings, as read and as first shown, tell the user's changes from the pages' own
 * corrections.
 */
#include "settings/csettingdialog.h"

#include "cmailcourier.h"
#include "creadresult.h"
#include "cuifxmessagedialog.h"
#include "emailconnection.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csettingpageanalysis.h"
#include "settings/csettingpageenvironment.h"
#include "settings/csettingpageothers.h"
#include "settings/csettingpagepractice.h"
#include "settings/csettingpageservice.h"
#include "settings/csettingpagesimulation.h"
#include "settings/csettingpagetools.h"
#include "settings/csettingpageview.h"
#include "settingfile.h"
#include "settingfiles/settingfiles.h"
#include "settingshare.h"
#include "translation.h"
#include "transfer/coutbox.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using kalvora::msg;

// Category buttons and their containers, in button order.
const struct
{
    const char* button = nullptr;
    // Marked here for the translation tools and translated by msg() when buildForm creates the
    // button; the other three strings become object names.
    const char* text = nullptr;
    const char* container = nullptr;
    const char* grid = nullptr;
} kCategories[] = {
    {"btnSettingCategoryEnvironment", QT_TRANSLATE_NOOP("messages", "Environment"), "wdgSettingEnvironment", "grlSettingEnvironment"},
    {"btnSettingCategoryView", QT_TRANSLATE_NOOP("messages", "View"), "wdgSettingView", "grlSettingView"},
    {"btnSettingCategoryTools", QT_TRANSLATE_NOOP("messages", "Tools"), "wdgSettingTools", "grlSettingTools"},
    {"btnSettingCategoryAnalysis", QT_TRANSLATE_NOOP("messages", "Analysis"), "wdgSettingAnalysis", "grlSettingAnalysis"},
    {"btnSettingCategorySimulation", QT_TRANSLATE_NOOP("messages", "Simulation"), "wdgSettingSimulation", "grlSettingSimulation"},
    {"btnSettingCategoryPractice", QT_TRANSLATE_NOOP("messages", "Practice"), "wdgSettingPractice", "grlSettingPractice"},
    {"btnSettingCategoryService", QT_TRANSLATE_NOOP("messages", "Service"), "wdgSettingService", "grlSettingService"},
    {"btnSettingCategoryOthers", QT_TRANSLATE_NOOP("messages", "Others"), "wdgSettingOthers", "grlSettingOthers"},
};
// The values are positions in kCategories, m_buttons and the page stack alike, so a new category
// needs the same place in the table, here and in the handler list of the constructor.
enum ECategory { eEnvironment, eView, eTools, eAnalysis, eSimulation, ePractice, eService, eOthers };

} // namespace

// `settingData` is the working copy. It is dereferenced at once for the snapshot, so it must not
// be null, and it must outlive the dialog because the pages keep working on it.
CSettingDialog::CSettingDialog(kalvora::CSettingData* settingData, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_pSettingData(settingData)
    , m_pSnapshot(std::make_unique<kalvora::CSettingData>(kalvora::CCommonstore::getInstance().getHttpClient(),
                                                          *settingData))
{
    // Has to come first: the button box, the page stack and its containers used below are created
    // there.
    buildForm();
    setWindowTitle(msg("Settings"));
    translateButtonBox(m_pButtonBox);

    // Pages in the order of their creation; each shows the working copy.
    auto place = [this](int category, QWidget* page) {
        // The page is already a child of the container at this point, but findChild prefers direct
        // children, so it returns the container's own grid and not one inside the page.
        m_pStack->widget(category)->findChild<QGridLayout*>()->addWidget(page, 0, 0);
    };
    m_pPageEnvironment = new CSettingPageEnvironment(m_pSettingData, m_pStack->widget(eEnvironment));
    place(eEnvironment, m_pPageEnvironment);
    m_pPageView = new CSettingPageView(m_pSettingData, m_pStack->widget(eView));
    place(eView, m_pPageView);
    // Analysis is created before Tools although it comes after it in the category list; place()
    // goes by the index, so the creation order does not affect which button shows a page.
    m_pPageAnalysis = new CSettingPageAnalysis(m_pSettingData, m_pStack->widget(eAnalysis));
    place(eAnalysis, m_pPageAnalysis);
    m_pPageTools = new CSettingPageTools(m_pSettingData, m_pStack->widget(eTools));
    place(eTools, m_pPageTools);
    m_pPageSimulation = new CSettingPageSimulation(m_pSettingData, m_pStack->widget(eSimulation));
    place(eSimulation, m_pPageSimulation);
    m_pPagePractice = new CSettingPagePractice(m_pSettingData, m_pStack->widget(ePractice));
    place(ePractice, m_pPagePractice);
    m_pPageService = new CSettingPageService(m_pSettingData, m_pStack->widget(eService));
    place(eService, m_pPageService);
    m_pPageOthers = new CSettingPageOthers(m_pSettingData, m_pStack->widget(eOthers));
    place(eOthers, m_pPageOthers);

    // The snapshot was taken before the pages existed and holds the values as read, while the
    // working copy may by now hold values the pages corrected on loading. keepUnchangedSharing
    // needs both, so these lines must stay below the page creation.
    m_readSharing = m_pSnapshot->refSharingSettingData();
    m_shownSharing = m_pSettingData->refSharingSettingData();

    showPage(eEnvironment);
    // Needs the pages to exist. The environment page can lift the lock later through
    // signalSetLocalUI.
    if (m_pSettingData->getLocalSettingData()->getSettingLocation() == QLatin1String("Server"))
        setPagesEditable(false);

    using D = CSettingDialog;
    // Must hold one handler for each category, in the same order: the loop runs over the number of
    // buttons and indexes this array without a check.
    void (D::*handlers[])() = {&D::slotEnvironment, &D::slotView,     &D::slotTools,   &D::slotAnalysis,
                            &D::slotSimulation,  &D::slotPractice, &D::slotService, &D::slotOthers};
    for (int i = 0; i < m_buttons.size(); ++i)
        connect(m_buttons.at(i), &QPushButton::clicked, this, handlers[i]);
    connect(m_pBtnReset, &QPushButton::clicked, this, &D::slotSettingReset);
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &D::slotButtonBox);
    connect(m_pPageEnvironment, &CSettingPageEnvironment::signalSetLocalUI, this, &D::slotSetLocalUI);
    // "Sync" replaced the shared settings: every page shows them, as after a reset.
    connect(m_pPageEnvironment, &CSettingPageEnvironment::signalSharingSettingsReplaced, this, [this] {
        m_pPageView->loadSetting();
        m_pPageTools->loadSetting();
        m_pPageAnalysis->loadSettings();
        m_pPageSimulation->loadSettings();
        m_pPagePractice->resetSettings();
        m_pPageService->loadSettings();
        m_pPageOthers->loadSettings();
        // Both records are renewed after the pages have reloaded, so the replaced values do not
        // count as the user's changes. m_pSnapshot stays as it was, so values that the sync
        // altered still lead to the restart hint on OK.
        m_readSharing = m_pPageEnvironment->takenSharingSettings();
        m_shownSharing = m_pSettingData->refSharingSettingData();
        // The server's copy as taken: what this workstation changes is told from it.
        m_pSettingData->setSharingBase(m_readSharing);
    });
}

// Defaulted here, where CSettingData is a complete type, as the unique_ptr needs that to delete
// the snapshot.
CSettingDialog::~CSettingDialog() = default;

void CSettingDialog::buildForm()
{
    setObjectName(QStringLiteral("CSettingDialog"));
    resize(895, 612);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgSettingCenter"));
    // Row 0 spans the four columns that row 1 uses for spacer, reset button, button box and
    // spacer. Inside the centre, the category list spans four rows beside the stack, the line and
    // the two notices.
    grid->addWidget(center, 0, 0, 1, 4);
    auto* centerGrid = new QGridLayout(center);
    centerGrid->setObjectName(QStringLiteral("gridLayout_2"));
    centerGrid->setSpacing(0);
    centerGrid->setContentsMargins(0, 0, 0, 0);
    auto* category = new QWidget(center);
    category->setObjectName(QStringLiteral("wdgSettingCategory"));
    category->setFixedWidth(154);
    centerGrid->addWidget(category, 0, 0, 4, 1);
    auto* categoryGrid = new QGridLayout(category);
    categoryGrid->setObjectName(QStringLiteral("gridLayout_5"));
    categoryGrid->setContentsMargins(1, 1, 1, 1);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("gridLeftCategory"));
    column->setSpacing(2);
    categoryGrid->addLayout(column, 0, 0);
    m_pStack = new QStackedWidget(center);
    m_pStack->setObjectName(QStringLiteral("stwSettingTab"));
    m_pStack->setMinimumWidth(722);
    centerGrid->addWidget(m_pStack, 0, 1);
    auto* line = new QFrame(center);
    line->setObjectName(QStringLiteral("lineFrameHorizontal_1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    centerGrid->addWidget(line, 1, 1);
    m_pLblServerHeld = new QLabel(msg("Setting Location is Server: these settings are kept on the clinic's server and "
                                      "cannot be changed here. To change them on this computer, choose Local in "
                                      "Setting Location on the General tab."),
                                  center);
    m_pLblServerHeld->setObjectName(QStringLiteral("lblSettingLocationServer"));
    m_pLblServerHeld->setWordWrap(true);
    m_pLblServerHeld->setContentsMargins(12, 6, 12, 6);
    // Shown by setPagesEditable while the pages are locked.
    m_pLblServerHeld->hide();
    centerGrid->addWidget(m_pLblServerHeld, 2, 1);
    m_pLblSharingUnread = new QLabel(msg("The clinic's shared settings could not be read from the server: the values "
                                         "shown are those read at start-up, and another workstation may have changed "
                                         "them since."),
                                     center);
    m_pLblSharingUnread->setObjectName(QStringLiteral("lblSharingSettingsUnread"));
    m_pLblSharingUnread->setWordWrap(true);
    m_pLblSharingUnread->setContentsMargins(12, 6, 12, 6);
    // Shown by editSettings when the server's shared settings could not be read before the dialog
    // opened.
    m_pLblSharingUnread->hide();
    centerGrid->addWidget(m_pLblSharingUnread, 3, 1);

    m_pCategories = new QButtonGroup(this);
    // Exclusive, so checking one button unchecks the former one; showPage relies on this and
    // checks just the new button.
    m_pCategories->setExclusive(true);
    // Each pass appends one button and one stack container, which keeps button i and page i
    // together.
    for (const auto& entry : kCategories) {
        auto* button = new QPushButton(msg(entry.text), category);
        button->setObjectName(QLatin1String(entry.button));
        button->setCheckable(true);
        button->setFixedSize(150, 60);
        column->addWidget(button);
        m_pCategories->addButton(button);
        m_buttons << button;
        auto* container = new QWidget(m_pStack);
        container->setObjectName(QLatin1String(entry.container));
        auto* containerGrid = new QGridLayout(container);
        containerGrid->setObjectName(QLatin1String(entry.grid));
        containerGrid->setSpacing(0);
        containerGrid->setContentsMargins(0, 0, 0, 0);
        m_pStack->addWidget(container);
    }
    column->addStretch();

    grid->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 0);
    m_pBtnReset = new QPushButton(msg("Reset the Settings"), this);
    m_pBtnReset->setObjectName(QStringLiteral("btnSettingReset"));
    m_pBtnReset->setFixedSize(160, 26);
    grid->addWidget(m_pBtnReset, 1, 1);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    grid->addWidget(m_pButtonBox, 1, 2);
    grid->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 3);
    // Chains the category buttons in list order and then the reset button, since focus would
    // otherwise follow the order of creation.
    for (int i = 1; i < m_buttons.size(); ++i)
        setTabOrder(m_buttons.at(i - 1), m_buttons.at(i));
    setTabOrder(m_buttons.last(), m_pBtnReset);
}

// Uses no dialog state, because editSettings also calls it after the dialog has closed. The base
// sentence is always there; the unreadable server file and the kept passwords each add lines when
// they apply.
QString CSettingDialog::refusal()
{
    const QString broken = kalvora::unreadableServerSharingFile();
    QString text = msg("Failed to save the settings.");
    if (!broken.isEmpty())
        text += QLatin1Char('\n') + msg("The server's copy of the clinic's shared settings (%1) could not be read.").arg(broken);
    const QString kept = keptPasswords();
    return kept.isEmpty() ? text : text + QLatin1Char('\n') + kept;
}

// Gives one line for each secret that could not be stored, and an empty string when there is none,
// which callers use as the test for showing a message.
QString CSettingDialog::keptPasswords()
{
    QStringList lines;
    for (const QString& path : kalvora::sharingSecretsKept()) {
        // A path containing "Email" in any letter case is named as the e-mail password and every
        // other path as the tracing account's, so a further kind of secret would need its own
        // branch.
        const QString what = path.contains(QLatin1String("Email"), Qt::CaseInsensitive)
                                 ? msg("The e-mail password")
                                 : msg("The cloud tracing account's password");
        lines << msg("%1 was not stored: this computer does not hold the clinic's key, which it reads from the "
                     "server at log-in. The password stored before is kept; log in and enter it again.")
                     .arg(what);
    }
    return lines.join(QLatin1Char('\n'));
}

// A click has already checked its button, but the constructor calls this without a click, so the
// button is checked here as well.
void CSettingDialog::showPage(int index)
{
    m_pStack->setCurrentIndex(index);
    m_buttons.at(index)->setChecked(true);
}

void CSettingDialog::keepUnchangedSharing()
{
    // What the pages only showed corrected stays as read. The store puts
    // the rest onto the server's copy and asks where both changed one value.
    kalvora::CSharingSettingData kept = m_readSharing;
    // Takes over just the values that differ from what was first shown. If a value was read as 7
    // and shown corrected as 5, an untouched 5 goes back to 7, while an edit to 6 is kept as 6. A
    // second run after a refused save gives the same result: the 7 now differs from the shown 5
    // and is taken as 7 again.
    kept.takeSharingChanges(m_pSettingData->refSharingSettingData(), m_shownSharing);
    *m_pSettingData->getSharingSettingData() = kept;
}

void CSettingDialog::slotEnvironment() { showPage(eEnvironment); }
void CSettingDialog::slotView() { showPage(eView); }
void CSettingDialog::slotTools() { showPage(eTools); }
void CSettingDialog::slotAnalysis() { showPage(eAnalysis); }
void CSettingDialog::slotSimulation() { showPage(eSimulation); }
void CSettingDialog::slotPractice() { showPage(ePractice); }
void CSettingDialog::slotService() { showPage(eService); }
void CSettingDialog::slotOthers() { showPage(eOthers); }

// Locks or unlocks all eight pages together and shows the server notice exactly while they are
// locked.
void CSettingDialog::setPagesEditable(bool editable)
{
    m_pPageEnvironment->setEditable(editable);
    m_pPageView->setEditable(editable);
    m_pPageTools->setEditable(editable);
    m_pPageAnalysis->setPageEnabled(editable);
    m_pPageSimulation->setPageEnabled(editable);
    m_pPagePractice->setPageEnabled(editable);
    m_pPageService->setPageEnabled(editable);
    m_pPageOthers->setPageEnabled(editable);
    m_pLblServerHeld->setVisible(!editable);
}

void CSettingDialog::slotSetLocalUI(bool editable)
{
    setPagesEditable(editable);
}

void CSettingDialog::slotSettingReset()
{
    if (kalvora::showMessageBox(msg("WARNING"),
                                msg("Are you sure you want to reset the settings?\nYou should restart the program "
                                    "after you reset the settings."),
                                2, this, true, true)
        != 1)
        return;
    // Changes the shared part of the working copy; nothing is stored before OK. Unlike after a
    // sync, m_readSharing and m_shownSharing are left alone, so each default that differs from the
    // shown value counts as the user's change and is stored.
    m_pSettingData->setDefaultSharingSettings();
    m_pPageEnvironment->loadSetting();
    m_pPageView->loadSetting();
    m_pPageTools->loadSetting();
    m_pPageAnalysis->loadSettings();
    m_pPageSimulation->loadSettings();
    m_pPagePractice->resetSettings();
    m_pPageService->loadSettings();
    m_pPageOthers->loadSettings();
}

// Runs in a fixed order: cancel, server change, validation, collecting typed values, saving,
// messages, closing. Each early return before the save leaves the files untouched, and except for
// Cancel and a confirmed server change the dialog stays open.
void CSettingDialog::slotButtonBox(QAbstractButton* button)
{
    CSettingPageEnvironment* env = m_pPageEnvironment;
    if (button != m_pButtonBox->button(QDialogButtonBox::Ok)) {
        // The condition is the counterpart of the one in acceptAndApplyMail: leaving without
        // saving clears the authorisation when none is pending for the changed address, accepting
        // clears it when one is.
        if (env->isEmailAddressChanged() && !env->isEmailAuthorizationPending())
            CMailcourier::GetInstance().ClearAuthorization();
        reject();
        return;
    }
    // The Gmail notice switch and the mail authorisation are changed only once
    // the dialog is really accepted: a declined server question followed by
    // Cancel loses nothing.
    auto acceptAndApplyMail = [this, env] {
        if (env->isEmailAddressChanged())
            kalvora::writeDontShowGmailAPIPolicy(false);
        if (env->isEmailAuthorizationPending())
            CMailcourier::GetInstance().ClearAuthorization();
        accept();
    };
    // Declining the question returns to the open dialog with nothing saved, so the user can put
    // the server back or cancel.
    if (env->isServerChanged()) {
        if (kalvora::showMessageBox(msg("WARNING"),
                                    msg("Changing server information requires a restart of the program to apply "
                                        "changes. Close Kalvora?"),
                                    4, this, true, true)
            == 1) {
            // Read by editSettings through isExitRequested, and reported to its caller only when
            // the dialog was accepted.
            m_bExitRequested = true;
            // Must run before the dialog closes, because editSettings then stores the working copy
            // as it finds it.
            keepUnchangedSharing();
            acceptAndApplyMail();
            // accept() ends exec() only after this slot has returned, so the server configuration
            // is written before editSettings stores the settings.
            env->saveServerConfig();
        }
        return;
    }
    if (!env->applyImageScale()) {
        m_pStack->setCurrentIndex(eEnvironment);
        env->focusImageScale();
        kalvora::showMessageBox(msg("WARNING"), msg("Image & Measurement Scale : Please enter a value between 10 ~ 1,000 (%)."),
                                2, this);
        return;
    }
    // These three calls bring values still held by the pages into the working copy. They must
    // precede keepUnchangedSharing, which compares that copy with what was shown.
    m_pPagePractice->savePracticeData();
    env->takeTypedEmail();
    m_pPageService->takeTypedAccount();
    keepUnchangedSharing();
    // Saved before any restart message: a refused save is the only message.
    if (m_apply) {
        // On a refusal the dialog stays open with the user's entries, so OK can be tried again.
        if (!m_apply()) {
            kalvora::showMessageBox(msg("WARNING"), refusal(), 2, this);
            return;
        }
        // Keeps editSettings from storing the same settings a second time after exec() returns.
        m_bApplied = true;
        // The server did not take the shared settings: they wait in the outbox.
        if (kalvora::sharingSettingsUnsent())
            kalvora::showMessageBox(msg("WARNING"),
                                    kalvora::COutbox::keptMessage(msg("The clinic's shared settings"), true), 2, this);
        // A save can succeed and still leave a password out, so this is asked after success too;
        // refusal() covers the failed save.
        const QString kept = keptPasswords();
        if (!kept.isEmpty())
            kalvora::showMessageBox(msg("WARNING"), kept, 2, this);
    }
    // At most one of these messages appears, language before font before the general hint. A
    // shared value that a page merely corrected was put back by keepUnchangedSharing and does not
    // raise the general hint.
    if (env->isLanguageChanged())
        kalvora::showMessageBox(msg("WARNING"),
                                msg("Language is changed. You need to restart your program to apply these changes."), 2,
                                this);
    else if (env->isFontChanged())
        kalvora::showMessageBox(msg("WARNING"), msg("Font has been changed. Restart the program to apply the changes."),
                                2, this);
    else if (!(*m_pSettingData == *m_pSnapshot))
        kalvora::showMessageBox(msg("Information"), msg("Please restart Kalvora to apply the changes."), 1, this);
    acceptAndApplyMail();
}

namespace {

// The server's current shared settings put into `copy`, with what this
// workstation changed since its base kept on them, and made its base: the
// dialog shows what the server holds now. False when they could not be read
// (`copy` keeps the values read at start-up); the server's "none" leaves it.
bool takeCurrentSharing(kalvora::CSettingData* copy)
{
    // Null when the copy has no base; the read then starts from the copy's own values, and no
    // change of this workstation can be told apart.
    const kalvora::CSharingSettingData* base = copy->sharingBase();
    kalvora::CSharingSettingData onServer = base ? *base : copy->refSharingSettingData();
    kprestclient::CReadState read;
    if (kalvora::readSharingSettingsOnServer(&onServer, &read) != 0 || read.isUnreadable()) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Settings: the server's shared settings could not be read; the "
                                                  "values read at start-up are shown"));
        return false;
    }
    // The server has no such file, so the copy's values are the current ones and its base stays as
    // it was.
    if (!read.isFound())
        return true;
    // Merges three states. With a base of 10 and 12 on the server, a local 10 is unchanged and
    // becomes 12, while a local 15 is a change and stays 15. Without a base the server's values
    // are taken as they are.
    kalvora::CSharingSettingData shown = onServer;
    if (base)
        shown.takeSharingChanges(copy->refSharingSettingData(), *base);
    *copy->getSharingSettingData() = shown;
    // Comes after the merge because `base` was obtained from this copy and is still read there.
    // With the server's 12 as the new base, a kept local 15 still counts as a change when it is
    // stored.
    copy->setSharingBase(onServer);
    return true;
}

} // namespace

int CSettingDialog::editSettings(QWidget* parent, bool* pExitRequested)
{
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    kalvora::CSettingData* live = hub.getSettingData();
    // Returns without writing *pExitRequested, so the value the caller gave it stands.
    if (!live)
        return QDialog::Rejected;
    kalvora::CSettingData copy(hub.getHttpClient(), *live);
    const bool current = takeCurrentSharing(&copy);
    // What the session holds but has not stored yet (folders, switches) is
    // not the dialog's to store: the local file takes only the dialog's changes.
    const kalvora::CLocalSettingData opened = live->refLocalSettingData();
    // The copy in force and stored; a failed store leaves the former settings
    // in force, as the files and the server still hold them.
    auto apply = [&hub, live, &copy, &opened] {
        // Copied before the live settings are touched, as it is what a failed store puts back.
        const kalvora::CSettingData former(hub.getHttpClient(), *live);
        // The live settings count as not loaded while they are replaced; applySettings announces
        // them as loaded once the sharing part is stored.
        live->setState(kalvora::AData::eNotLoaded, false);
        *live = copy;
        if (kalvora::applySettings(&opened))
            return true;
        *live = former;
        return false;
    };
    // The dialog works on `copy` through a pointer and `apply` captures locals by reference, so
    // both must be declared before the dialog and outlive it.
    CSettingDialog dialog(&copy, parent);
    dialog.m_pLblSharingUnread->setVisible(!current);
    dialog.m_apply = apply;
    const int result = dialog.exec();
    // A server change closes the dialog without the save: it follows here.
    if (result == QDialog::Accepted && !dialog.m_bApplied && !apply())
        kalvora::showMessageBox(msg("WARNING"), refusal(), 2, parent);
    // The pointer may be null when the caller does not need to know. A cancelled dialog reports
    // false.
    if (pExitRequested)
        *pExitRequested = result == QDialog::Accepted && dialog.isExitRequested();
    return result;
}
