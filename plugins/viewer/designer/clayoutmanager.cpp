/*
 * Lets the user design the viewer's layouts and keeps them in step between this computer and the
 * server. On first show the dialog builds its panel and drawing view, asks the server for its
 * layout names, reads the .lay files of the two local folders and applies the list of visible
 * ones. The slots then work on one current layout, which is written here first and uploaded after.
 * Files the server does not take are marked unsent and go later. On closing, the visible list is
 * merged with the one read at the start and stored only if it differs.
 */
#include "clayoutmanager.h"

#include "ccontrolitemlayoutitem.h"
#include "ccontrolitemlayoutmanager.h"
#include "clayoutfilemanager.h"
#include "cstorequestion.h"
#include "clayoutmodalitydialog.h"
#include "clayoutnamedialog.h"
#include "clcview.h"
#include "clclayoutitem.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cvisiblelayoutlist.h"
#include "hub/ccommonstore.h"
#include "layoutkeys.h"
#include "logsink.h"
#include "programfolders.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "transfer/cservercopyguard.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace kalvora {

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("CommonModule", level, text); }

QString visibleListPath() { return getViewerLayoutFolder() + QLatin1Char('/') + layoutkeys::VISIBLE_LAYOUT_LIST_FILE; }

// The text after the last slash: "a/b/c.lay" gives "c.lay", and a name without a slash comes back
// whole.
QString lastPart(const QString& path) { return path.section(QLatin1Char('/'), -1); }

QStringList toList(const QVector<QString>& names) { return QStringList(names.begin(), names.end()); }

CSettingData* settings() { return CCommonstore::getInstance().getSettingData(); }

// Icon codes for showMessageBox(); notice() also picks its title by them, WARNING for the warning
// code and NOTICE for the others.
constexpr int kIconInformation = 1;
constexpr int kIconWarning = 2;
constexpr int kIconQuestion = 4;

} // namespace

CLayoutManager::CLayoutManager(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setObjectName(QStringLiteral("CLayoutManager"));
    resize(1000, 680);
    setMinimumSize(1000, 680);
}

// The dialog owns the layout items; m_pCurrent and the list item work with the same pointers, so
// an item deleted earlier must have left m_layouts first.
CLayoutManager::~CLayoutManager()
{
    qDeleteAll(m_layouts);
}

void CLayoutManager::notice(const QString& text, int icon)
{
    showMessageBox(msg(icon == kIconWarning ? "WARNING" : "NOTICE"), text, icon, this);
}

// Creates the list, the item panel and the drawing view, then connects them. Until this has run,
// m_pLayoutList and the view do not exist, which is why updateButtonStates(), isEditing() and
// changedVisibleLayoutList() test for null.
void CLayoutManager::build()
{
    setWindowTitle(msg("LAYOUT MANAGER"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* panelArea = new QWidget(this);
    panelArea->setObjectName(QStringLiteral("wdgControlPanel"));
    panelArea->setFixedWidth(240);
    auto* panelGrid = new QGridLayout(panelArea);
    panelGrid->setObjectName(QStringLiteral("grlControlPanel"));
    panelGrid->setContentsMargins(0, 0, 0, 0);
    auto* panel = new CUIFXControlPanel(panelArea);
    panel->setFixedWidth(240);
    panelGrid->addWidget(panel, 0, 0);

    m_pLayoutList = new CControlitemLayoutList(nullptr, this);
    auto* listBox = new CUIFXControlPanelitemContainer(msg("LAYOUT"), 2, nullptr);
    listBox->addItem(m_pLayoutList);
    panel->addItem(listBox);
    m_pViewWindowItem = new CControlitemLayoutItem(nullptr);
    auto* itemBox = new CUIFXControlPanelitemContainer(msg("ITEM"), 2, nullptr);
    itemBox->addItem(m_pViewWindowItem);
    panel->addItem(itemBox);
    panel->addStretch();
    auto* close = new CControlitemLayoutManager(nullptr);
    auto* closeBox = new CUIFXControlPanelitemContainer(QString(), 2, nullptr);
    closeBox->addItem(close);
    panel->addItem(closeBox);
    grid->addWidget(panelArea, 0, 0);

    auto* workspace = new QWidget(this);
    workspace->setObjectName(QStringLiteral("wdgDialogWorkspace"));
    auto* workspaceGrid = new QGridLayout(workspace);
    workspaceGrid->setObjectName(QStringLiteral("grlDialogWorkspace"));
    auto* viewGrid = new QGridLayout();
    viewGrid->setObjectName(QStringLiteral("grdGraphicsView"));
    m_pView = new CLCView(this, workspace);
    viewGrid->addWidget(m_pView, 0, 0);
    workspaceGrid->addLayout(viewGrid, 0, 0);
    grid->addWidget(workspace, 0, 1);

    connect(m_pLayoutList, &CControlitemLayoutList::signalClickAddLayout, this, &CLayoutManager::slotAddLayout);
    connect(m_pLayoutList, &CControlitemLayoutList::signalClickEditLayout, this, &CLayoutManager::slotEditLayout);
    connect(m_pLayoutList, &CControlitemLayoutList::signalClickSaveLayout, this, &CLayoutManager::slotSaveLayout);
    connect(m_pLayoutList, &CControlitemLayoutList::signalSelectLayout, this, &CLayoutManager::slotSelectLayout);
    connect(m_pLayoutList, &CControlitemLayoutList::signalRenameLayout, this, &CLayoutManager::slotRenameLayout);
    connect(m_pLayoutList, &CControlitemLayoutList::signalDeleteLayout, this, &CLayoutManager::slotDeleteLayout);
    connect(m_pViewWindowItem, &CControlitemLayoutItem::signalAddViewWindow, this, &CLayoutManager::slotAddViewWindow);
    connect(close, &CControlitemLayoutManager::signalClickClose, this, &CLayoutManager::slotClose);
    updateButtonStates();
}

// The work is done on the first show only. The order matters: the server's names must be known
// before a missing visible list can be rebuilt from them, and the items must exist before the
// visibility is applied to them.
void CLayoutManager::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    build();
    fetchLayoutList();
    loadLayouts();
    loadVisibleLayoutList();
    m_pLayoutList->setLayouts(m_layouts, true);
}

void CLayoutManager::fetchLayoutList()
{
    log(Logsink::Warning, QStringLiteral("LayoutManager: fetchLayoutList"));
    // Layouts kept unsent go first, so that the lists name them.
    CLayoutFileManager::sendUnsentLayouts();
    m_defaultServerLayouts.clear();
    m_customServerLayouts.clear();
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    int result = CFileTransferHelper::getSystemFileList(client, CLayoutFileManager::kViewerLayouts,
                                                        &m_defaultServerLayouts);
    // The flag tells an empty list from one that could not be fetched; changedVisibleLayoutList()
    // treats the two differently.
    m_bDefaultsListed = result == 0;
    // If the default list fails, the custom list is not asked for and stays empty.
    if (result != 0) {
        log(Logsink::Warning, QStringLiteral("Failed to get viewer layout list: %1").arg(result));
        return;
    }
    result = CFileTransferHelper::getSystemFileList(client, CLayoutFileManager::kCustomLayouts, &m_customServerLayouts);
    m_bCustomsListed = result == 0;
    if (result != 0)
        log(Logsink::Warning, QStringLiteral("Failed to get viewer custrom layout list: %1").arg(result));
}

// Deletes the items of an earlier call before the folders are read again, so pointers to them must
// not be used after this.
void CLayoutManager::loadLayouts()
{
    qDeleteAll(m_layouts);
    m_layouts.clear();
    loadLayoutFolder(getViewerLayoutFolder(), true);
    loadLayoutFolder(getCustomLayoutFolder(), false);
}

void CLayoutManager::loadLayoutFolder(const QString& folder, bool defaultFolder)
{
    const QStringList names =
        QDir(folder).entryList(QStringList {QStringLiteral("*.lay")}, QDir::Files, QDir::Unsorted);
    for (const QString& name : names) {
        // The temporary layout the viewer writes by itself is not offered here. The comparison
        // ignores case, as file names may differ in it.
        if (name.compare(QLatin1String("User_Temparovlak.lay"), Qt::CaseInsensitive) == 0)
            continue;
        CLCLayoutItem* layout = createLayoutItem(folder, name);
        layout->setCustom(!defaultFolder);
        // A starting value only: once the visible list is applied, it decides for each layout.
        if (defaultFolder)
            layout->setVisible(true);
        m_layouts.append(layout);
    }
}

CLCLayoutItem* CLayoutManager::createLayoutItem(const QString& folder, const QString& fileName)
{
    // The caller takes ownership. Without setting data the favourite and default marks are left as
    // the constructor set them.
    auto* layout = new CLCLayoutItem(folder, fileName);
    if (CSettingData* all = settings()) {
        const auto* environment = all->getSharingSettingData()->getEnvironment();
        const QString key = layout->isCustom() ? QStringLiteral("Custom/%1").arg(fileName) : fileName;
        layout->setFavorite(environment->getFavoriteLayout().contains(key));
        layout->setDefault(environment->getDefaultLayoutViewer() == key);
    }
    return layout;
}

// Takes the names from the local list file. A file that is missing and one that cannot be parsed
// end the same way: the list is rebuilt from the server's names and written, so the next opening
// finds a readable file. What was read is kept in m_readDefaults and m_readCustoms as the base for
// the comparison on closing.
void CLayoutManager::loadVisibleLayoutList()
{
    const QString path = visibleListPath();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        CVisibleLayoutListReader reader;
        if (reader.read(&file)) {
            file.close();
            m_readDefaults = reader.getDefaultLayouts();
            m_readCustoms = reader.getCustomLayouts();
            applyVisibleLayoutList(m_readDefaults, m_readCustoms);
            return;
        }
        log(Logsink::Debug, QStringLiteral("Visible Layout list file parsing error :%1").arg(path));
        file.close();
    } else {
        log(Logsink::Debug, QStringLiteral("Visible Layout list file loading error :%1").arg(path));
    }
    // Rebuilt from the server: every layout it has is visible.
    m_readDefaults = toList(m_defaultServerLayouts);
    m_readCustoms = toList(m_customServerLayouts);
    writeVisibleLayoutList(m_readDefaults, m_readCustoms);
    applyVisibleLayoutList(m_readDefaults, m_readCustoms);
}

// A name in either list makes the layout visible. One in neither is hidden, even if loading its
// folder had set it visible.
void CLayoutManager::applyVisibleLayoutList(const QStringList& defaults, const QStringList& customs)
{
    for (CLCLayoutItem* layout : qAsConst(m_layouts))
        layout->setVisible(defaults.contains(layout->getFileName()) || customs.contains(layout->getFileName()));
}

bool CLayoutManager::writeVisibleLayoutList(const QStringList& defaults, const QStringList& customs)
{
    QDir().mkpath(getViewerLayoutFolder());
    CVisibleLayoutListWriter writer(defaults, customs);
    if (!writer.writeFile(visibleListPath())) {
        log(Logsink::Debug, QStringLiteral("Visible Layout list file loading error :%1").arg(visibleListPath()));
        return false;
    }
    return true;
}

// Works out the two lists to store and returns whether they differ from those read. The results
// are written through the pointers before the comparison, so they may be filled even when the
// answer is false; callers should use them only after true.
bool CLayoutManager::changedVisibleLayoutList(QStringList* defaults, QStringList* customs) const
{
    if (!m_pLayoutList)
        return false;
    QStringList shownDefaults;
    QStringList shownCustoms;
    // All names present here, shown or not. This separates a layout the user has hidden from one
    // this computer does not have.
    QStringList held;
    for (const CLCLayoutItem* layout : m_pLayoutList->getLayouts()) {
        held << layout->getFileName();
        // A built-in layout that is the default or a favourite is listed even when its visible
        // mark is off. The second branch is therefore reached with a visible mark by custom
        // layouts alone.
        if (!layout->isCustom() && (layout->isDefault() || layout->isFavorite() || layout->isVisible()))
            shownDefaults << layout->getFileName();
        else if (layout->isVisible())
            shownCustoms << layout->getFileName();
    }
    // What this workstation does not hold (layouts not downloaded here) stays as read.
    auto merged = [&](const QStringList& read, const QStringList& shown) {
        // With A, B, C read, A, B, D held and B, D shown: A is dropped as hidden here, B stays, C
        // stays because it is not held, and D is appended, giving B, C, D. Had C been removed in
        // this dialog, it would go too. The order of the read list is kept.
        QStringList list;
        for (const QString& name : read) {
            if (held.contains(name) ? shown.contains(name) : !m_removedLayouts.contains(name))
                list << name;
        }
        for (const QString& name : shown) {
            if (!list.contains(name))
                list << name;
        }
        return list;
    };
    *defaults = merged(m_readDefaults, shownDefaults);
    *customs = merged(m_readCustoms, shownCustoms);
    // QStringList compares the order as well. It works because merged() keeps the order read, so
    // an untouched list comes out equal.
    if (*defaults == m_readDefaults && *customs == m_readCustoms)
        return false;
    // Only layouts the server holds are named (while its list is unknown, those read).
    // A layout kept here unsent counts: it goes to the server before the list does.
    const QStringList unsent = CLayoutFileManager::unsentLayouts();
    auto onServer = [&unsent](const QStringList& list, const QVector<QString>& server, bool listed,
                              const QStringList& read) {
        QStringList kept;
        for (const QString& name : list) {
            if (server.contains(name) || unsent.contains(name) || (!listed && read.contains(name)))
                kept << name;
        }
        return kept;
    };
    *defaults = onServer(*defaults, m_defaultServerLayouts, m_bDefaultsListed, m_readDefaults);
    *customs = onServer(*customs, m_customServerLayouts, m_bCustomsListed, m_readCustoms);
    // Compared again, since the server filter may have taken out the very names that made the
    // difference.
    return !(*defaults == m_readDefaults && *customs == m_readCustoms);
}

bool CLayoutManager::isEditing() const
{
    return m_pView && m_pView->isEditMode();
}

// Asks only while a layout is being edited; otherwise it goes straight to the save. Declining
// returns false and writes nothing.
bool CLayoutManager::confirmSaveChanges()
{
    if (isEditing()
        && showMessageBox(msg("NOTICE"), msg("Changes have been made on the layout information. Save changes?"),
                          kIconQuestion, this, true, true)
               != 1)
        return false;
    return slotSaveLayout();
}

// Adding and editing are off while a layout is in edit mode, and saving and adding a view window
// are on only then. It has to be called after each change of the edit mode or of m_bEditable.
void CLayoutManager::updateButtonStates()
{
    if (!m_pLayoutList)
        return;
    const bool editing = isEditing();
    m_pLayoutList->getAddButton()->setEnabled(!editing);
    m_pLayoutList->getEditButton()->setEnabled(!editing && m_bEditable);
    m_pLayoutList->getSaveButton()->setEnabled(editing);
    m_pViewWindowItem->button()->setEnabled(editing);
}

// The new layout exists in memory and in the list only; its file is first written by
// slotSaveLayout(). It starts in edit mode with the program's version and locale, if the settings
// are there.
void CLayoutManager::slotAddLayout()
{
    CLayoutNameDialog dialog(CLayoutNameDialog::eAdd, this);
    dialog.setLayoutNames(m_layouts, QString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto* layout = new CLCLayoutItem(getCustomLayoutFolder(), dialog.getLayoutName() + QStringLiteral(".lay"));
    auto* info = new CLayoutInfo;
    info->setName(dialog.getLayoutName());
    if (CSettingData* all = settings()) {
        info->setVersion(all->getLocalSettingData()->getVersion());
        info->setLocale(all->getLocalSettingData()->getLocale());
    }
    layout->setLayoutInfo(info);
    m_pView->showLayout(layout);
    m_pCurrent = layout;
    layout->setCustom(true);
    m_bEditable = true;
    m_pView->setEditMode(true);
    m_layouts.append(layout);
    layout->setVisible(true);
    {
        // Keeps the list's signals from reaching slotSelectLayout() while the row is added; the
        // view, m_pCurrent and m_bEditable have already been set above.
        const QSignalBlocker blocker(m_pLayoutList);
        m_pLayoutList->addLayout(layout, true);
    }
    updateButtonStates();
}

void CLayoutManager::slotEditLayout()
{
    m_pView->setEditMode(!m_pView->isEditMode());
    updateButtonStates();
}

void CLayoutManager::slotSelectLayout(CLCLayoutItem* layout)
{
    if (!layout)
        return;
    m_pView->showLayout(layout);
    m_pCurrent = layout;
    // Layouts named in the server's default list can be viewed but not edited, so the Edit button
    // is greyed out for them.
    m_bEditable = !m_defaultServerLayouts.contains(layout->getFileName());
    updateButtonStates();
}

void CLayoutManager::slotAddViewWindow()
{
    CLayoutModalityDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        m_pView->addViewWindow(dialog.getModality());
}

// Sends the layout file first and its thumbnails after it, and returns the names the server did
// not take; an empty list means all arrived. If the layout goes and the first of two thumbnails
// too, but the second fails, the result is that second name alone.
QStringList CLayoutManager::uploadLayout(CLCLayoutItem* layout)
{
    const QStringList thumbnails = layout->getThumbnailPaths();
    QStringList unsent;
    // Marked unsent before they go, each mark taken when its file is stored:
    // what the server lacks stays marked, also for what runs while a transfer waits.
    for (const QString& path : QStringList {layout->getPath()} + thumbnails)
        CLayoutFileManager::setUnsent(path, true, layout->serverBase());
    for (const QString& path : thumbnails)
        unsent << lastPart(path);
    // Nothing goes after a failure: thumbnails of a layout the server lacks would be orphans.
    if (CLayoutFileManager::uploadSystemFile(CLayoutFileManager::kCustomLayouts, layout->getPath(),
                                             layout->getFileName())
        != 0)
        return QStringList {layout->getFileName()} + unsent;
    CLayoutFileManager::setUnsent(layout->getPath(), false);
    // The base moves to the file just stored, so the next save compares the server's copy with
    // this version and does not take the user's own upload for a change made elsewhere.
    layout->setServerBase(CServerCopyGuard::baseOfFile(layout->getPath()));
    if (!m_customServerLayouts.contains(layout->getFileName()))
        m_customServerLayouts.append(layout->getFileName());
    m_removedLayouts.removeAll(layout->getFileName());
    for (const QString& path : thumbnails) {
        if (CLayoutFileManager::uploadSystemFile(CLayoutFileManager::kCustomThumbnails, path, lastPart(path)) != 0)
            return unsent;
        CLayoutFileManager::setUnsent(path, false);
        // Names were added in the order of this loop, so the first entry is the thumbnail just
        // stored.
        unsent.removeFirst();
    }
    return {};
}

// Gives up the local version for the server's. The download goes into the layout's own folder
// under the same name, and the item, the view and the thumbnails are then renewed from it.
void CLayoutManager::keepServersLayout(CLCLayoutItem* layout)
{
    log(Logsink::Info, QStringLiteral("Layout %1 changed on another workstation: kept").arg(layout->getFileName()));
    const int result = CFileTransferHelper::downloadSystemFileFromServer(
        CCommonstore::getInstance().getHttpClient(), CLayoutFileManager::kCustomLayouts, layout->getFileName(),
        layout->getFolder());
    // The marks belong to the version being given up; left in place, they would have these files
    // sent to the server later.
    for (const QString& path : QStringList {layout->getPath()} + layout->getThumbnailPaths())
        CLayoutFileManager::setUnsent(path, false);
    if (result != 0 || !layout->loadLayoutInfo()) {
        notice(msg("The other workstation's layout could not be read."), kIconWarning);
        return;
    }
    m_pView->showLayout(layout);
    m_pView->setEditMode(false);
    m_pView->createThumbnails(layout);
    updateButtonStates();
}

// Returns the names the server has not deleted yet. The layout's name leaves the known server list
// only when its own deletion went through.
QStringList CLayoutManager::deleteFromServer(const QString& fileName, const QStringList& thumbnailPaths)
{
    QStringList thumbnails;
    for (const QString& path : thumbnailPaths)
        thumbnails << lastPart(path);
    // The layout and its thumbnails: one kept deletion, which the outbox
    // finishes where the server does not take it now.
    const QStringList failed = CLayoutFileManager::deleteLayout(fileName, thumbnails);
    if (!failed.contains(fileName))
        m_customServerLayouts.removeAll(fileName);
    // Noted even when the deletion failed, so that the merge on closing does not keep the name as
    // a layout merely not held here.
    if (!m_removedLayouts.contains(fileName))
        m_removedLayouts << fileName;
    return failed;
}

QString CLayoutManager::undeletedText(const QString& fileName, const QStringList& failed)
{
    return COutbox::keptMessage(msg("The removal of %1 from the server").arg(failed.join(QStringLiteral(", "))),
                                COutbox::holds(COutbox::eLayout, fileName));
}

// Checks the design, then the server's copy, writes the file and thumbnails here, and uploads
// them. True means the editing is finished, which includes files waiting to be sent and the
// server's version being kept; false means that the layout is not settled and the user has to act.
bool CLayoutManager::slotSaveLayout()
{
    switch (m_pView->checkLayout()) {
    case CLCView::eValid:
        break;
    case CLCView::eBlank:
        notice(msg("There are blank spaces in the layout. Please resize and reposition the view windows so there are "
                   "no blank spaces in the layout."),
               kIconWarning);
        return false;
    case CLCView::eOverlap:
        notice(msg("There are overlapping areas in the layout. Please resize and reposition the view windows so there "
                   "are no overlapping areas in the layout."),
               kIconWarning);
        return false;
    default:
        notice(msg("The layout has been designed improperly. Please position its view windows again."), kIconWarning);
        return false;
    }
    if (!m_pCurrent || !m_pCurrent->getLayoutInfo()) {
        notice(msg("The layout file could not be read, so the layout cannot be saved."), kIconWarning);
        return false;
    }
    // Nothing changed and nothing of it waiting to be sent: it stays as stored.
    const QStringList files = QStringList {m_pCurrent->getPath()} + m_pCurrent->getThumbnailPaths();
    // Both conditions are needed: the view still shows what is stored, and each file exists and is
    // not waiting to be sent. A missing thumbnail is thus enough to save again.
    if (m_pView->holdsLayout(m_pCurrent)
        && std::all_of(files.cbegin(), files.cend(), [](const QString& path) {
               return QFileInfo::exists(path) && !CLayoutFileManager::isUnsent(path);
           })) {
        m_pView->setEditMode(false);
        updateButtonStates();
        return true;
    }
    // A layout another workstation stored since it was read here is replaced only when the user says so.
    if (m_customServerLayouts.contains(m_pCurrent->getFileName())) {
        bool changed = false;
        // A check that fails, a result other than 0, does not stop the save; the question comes
        // only when the comparison worked and found a change.
        if (CLayoutFileManager::checkServerCopy(m_pCurrent->getFileName(), m_pCurrent->serverBase(), &changed) == 0
            && changed
            && !CServerCopyGuard::askReplace(this, CServerCopyGuard::eLayout, m_pCurrent->getLayoutInfo()->getName())) {
            keepServersLayout(m_pCurrent);
            return true;
        }
    }
    if (!m_pView->saveLayout(m_pCurrent)) {
        notice(msg("The layout could not be saved: its file could not be written."), kIconWarning);
        return false;
    }
    m_pView->setEditMode(false);
    updateButtonStates();
    // Drawn before the upload, because uploadLayout() sends the thumbnail files from disk.
    const bool thumbnails = m_pView->createThumbnails(m_pCurrent);
    const QStringList failed = uploadLayout(m_pCurrent);
    // Kept only when every file the server lacks is in the outbox.
    bool kept = true;
    // For example, with a layout stored and one thumbnail failed, kept stays true only if that
    // thumbnail is marked unsent. Files that arrived do not count against it.
    for (const QString& path : QStringList {m_pCurrent->getPath()} + m_pCurrent->getThumbnailPaths())
        kept = kept && (!failed.contains(QFileInfo(path).fileName()) || CLayoutFileManager::isUnsent(path));
    if (!failed.isEmpty() && thumbnails && !kept) {
        // Neither on the server nor kept here: it stays in edit mode to be saved again.
        m_pView->setEditMode(true);
        updateButtonStates();
        notice(COutbox::keptMessage(msg("The layout %1").arg(m_pCurrent->getLayoutInfo()->getName()), false,
                                    QFileInfo(m_pCurrent->getPath()).absolutePath()),
               kIconWarning);
        return false;
    }
    if (!failed.isEmpty() && thumbnails) {
        // What the server did not take is kept here, marked unsent: it goes
        // with the next save or once the server is back.
        notice(COutbox::keptMessage(msg("The layout %1").arg(m_pCurrent->getLayoutInfo()->getName()), true),
               kIconWarning);
        return true;
    }
    // Both branches above took the failures with thumbnails written, so a failure seen here means
    // the thumbnails could not be written.
    if (failed.contains(m_pCurrent->getFileName())) {
        // Without its thumbnails the layout is not kept: it stays in edit mode to be saved again.
        for (const QString& path : QStringList {m_pCurrent->getPath()} + m_pCurrent->getThumbnailPaths())
            CLayoutFileManager::setUnsent(path, false);
        m_pView->setEditMode(true);
        updateButtonStates();
        notice(msg("The layout was saved on this computer, but not on the server. Please save it again."),
               kIconWarning);
        return false;
    }
    // The layout file itself is on the server by now. What can be missing is the thumbnails, here
    // or there, and the message names whichever applies.
    if (!thumbnails || !failed.isEmpty()) {
        QString text = msg("The layout was saved on this computer, but not completely on the server.");
        if (!thumbnails)
            text += QLatin1Char(' ') + msg("The thumbnails could not be written.");
        if (!failed.isEmpty())
            text += QLatin1Char(' ') + msg("Not stored on the server: %1.").arg(failed.join(QStringLiteral(", ")));
        notice(text, kIconWarning);
        return true;
    }
    notice(msg("The layout was saved successfully."), kIconInformation);
    return true;
}

// Stores the layout under the new name first and removes the old copies after that has worked. If
// any upload fails, the new copies are withdrawn and the old name is put back, so the layout is
// not left under two names.
void CLayoutManager::slotRenameLayout(CLCLayoutItem* layout, QString name)
{
    if (!layout || !layout->getLayoutInfo()) {
        notice(msg("The layout file could not be read, so the layout cannot be renamed."), kIconWarning);
        return;
    }
    // Taken before rename(), after which the item gives the new path and thumbnail names; the way
    // back and the removal of the old files both need these.
    const QString oldFileName = layout->getFileName();
    const QString oldName = layout->getLayoutInfo()->getName();
    const QString oldPath = layout->getPath();
    const QStringList oldThumbnails = layout->getThumbnailPaths();
    if (!layout->rename(name)) {
        notice(msg("The layout cannot be given this name."), kIconWarning);
        return;
    }
    // The new copies first: the old ones go only when the new ones are stored.
    if (layout == m_pCurrent)
        m_pView->saveLayout(layout);
    else if (!layout->saveLayoutInfo())
        log(Logsink::Warning, QStringLiteral("Failed to write the renamed layout %1").arg(layout->getPath()));
    // A separate view draws the thumbnails, so the layout the user has open in the dialog is not
    // exchanged for the renamed one.
    CLCView scratch(this);
    scratch.showLayout(layout);
    const bool thumbnails = scratch.createThumbnails(layout);
    // Without thumbnails nothing is uploaded. The layout's own name then stands as the failure,
    // which leads into the way back and also tells it that the server has no new copy to delete.
    const QStringList failed = thumbnails ? uploadLayout(layout) : QStringList {layout->getFileName()};
    if (!failed.isEmpty()) {
        // Back to the old name alone, here and on the server: the new name's
        // unsent copies leave the outbox before its deletion is kept there.
        const QString newFileName = layout->getFileName();
        const QStringList newThumbnails = layout->getThumbnailPaths();
        // If the path did not change, these are the layout's own files and must stay.
        if (layout->getPath() != oldPath) {
            for (const QString& path : QStringList {layout->getPath()} + newThumbnails) {
                QFile::remove(path);
                CLayoutFileManager::setUnsent(path, false);
            }
        }
        // Under the old name the server's copy is the layout's own.
        if (!failed.contains(newFileName) && newFileName != oldFileName)
            deleteFromServer(newFileName, newThumbnails);
        layout->rename(oldFileName);
        layout->getLayoutInfo()->setName(oldName);
        notice(msg("The renamed layout could not be stored on the server (%1). The layout keeps its old name.")
                   .arg(failed.join(QStringLiteral(", "))),
               kIconWarning);
    } else {
        const QStringList undeleted = deleteFromServer(oldFileName, oldThumbnails);
        QFile::remove(oldPath);
        for (const QString& path : oldThumbnails)
            QFile::remove(path);
        if (!undeleted.isEmpty())
            notice(undeletedText(oldFileName, undeleted), kIconWarning);
    }
    // Runs after success and after the way back alike, so the row shows the name the item has now.
    m_pLayoutList->renameLayout(layout);
}

// Removes the local files and their unsent marks first, so that nothing of the layout can be
// uploaded again, then the server's copies, and last the item from the list.
void CLayoutManager::slotDeleteLayout(CLCLayoutItem* layout)
{
    if (!layout)
        return;
    const QString fileName = layout->getFileName();
    const QStringList thumbnails = layout->getThumbnailPaths();
    for (const QString& path : QStringList {layout->getPath()} + thumbnails) {
        QFile::remove(path);
        CLayoutFileManager::setUnsent(path, false);
    }
    const QStringList failed = deleteFromServer(fileName, thumbnails);
    m_pView->setEditMode(false);
    if (m_pLayoutList->removeLayout(layout)) {
        // Out of m_layouts before it is deleted, since the destructor deletes what is still in
        // there. The current pointer and the view let go of it as well, and deleteLater() leaves
        // the item alive until the signal that brought it here has returned.
        m_layouts.removeAll(layout);
        if (m_pCurrent == layout) {
            m_pCurrent = nullptr;
            m_pView->showLayout(nullptr);
        }
        layout->deleteLater();
    }
    updateButtonStates();
    if (!failed.isEmpty())
        notice(undeletedText(fileName, failed), kIconWarning);
}

// Settles an open edit, then stores the visible list if it changed. A valid design can be saved or
// dropped, and closing goes on either way. For a design that is not valid the user can cancel, and
// the dialog stays open.
void CLayoutManager::slotClose()
{
    if (isEditing()) {
        if (m_pView->checkLayout() == CLCView::eValid) {
            confirmSaveChanges(); // OK saves, Cancel discards: closing goes on
        } else if (showMessageBox(msg("WARNING"), msg("All unsaved progress will be lost. Exit the dialog?"),
                                  kIconWarning, this, true, true)
                   != 1) {
            return;
        }
    }
    QStringList defaults;
    QStringList customs;
    if (!changedVisibleLayoutList(&defaults, &customs)) {
        accept();
        return;
    }
    // The upload sends this local file, so it is tried only after the file was written. The lists
    // read at the start go along as the base for finding what others changed.
    const bool written = writeVisibleLayoutList(defaults, customs);
    // What another workstation changed in the list since it was read here stays.
    const bool uploaded = written
        && CLayoutFileManager::storeVisibleLayoutList(
               visibleListPath(), CLayoutFileManager::visibleLayoutListBytes(m_readDefaults, m_readCustoms))
               == 0;
    // A list written here and refused is marked unsent: it is sent again before the next download.
    if (!uploaded)
        notice(msg("The list of visible layouts could not be stored on the server; other workstations keep the "
                   "previous list."),
               kIconWarning);
    // Closes even when the list was not uploaded; the user has been told by then.
    accept();
}

// QDialog calls this for Escape and for the window's close button, so both take the same way as
// the Close button. slotClose() ends with accept(), so it does not come back here.
void CLayoutManager::reject()
{
    slotClose();
}

// Writes a layout and its thumbnails to disk without the dialog and without uploading them. The
// name picks the folder: "VWR_Frame1x2.lay" goes to the viewer folder, "User_Temparovlak.lay" to
// the custom one. The prefix test is case-sensitive.
bool saveLayoutWithThumbnails(const CLayoutInfo& info, const QString& fileName)
{
    const QString folder = fileName.startsWith(QLatin1String("VWR")) ? getViewerLayoutFolder() : getCustomLayoutFolder();
    QDir().mkpath(folder);
    CLCView view(nullptr);
    // This view is not shown, so no window layout gives it a size; it needs one of its own to draw
    // in.
    view.resize(600, 480);
    CLCLayoutItem layout(folder, fileName);
    layout.setLayoutInfo(new CLayoutInfo(info));
    view.showLayout(&layout);
    layout.setCustom(true);
    const bool saved = view.saveLayout(&layout);
    // Tried even when the save failed; the result is true only if both worked.
    const bool thumbnails = view.createThumbnails(&layout);
    return saved && thumbnails;
}

} // namespace kalvora
