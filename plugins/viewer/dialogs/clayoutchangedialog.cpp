/*
 * Fetches layout names from the server, builds one tile per name and keeps the user's marks in the
 * tiles until OK is pressed. The constructor builds the form and then runs the fetch for its mode;
 * a successful fetch ends in fillLayoutList(), and closing the Layout Manager repeats it. Marks
 * are read from the sharing settings at each fill, changed on the tiles by the context menu and
 * stored by slotAccept(), which writes the setting files only if something differs. The caller
 * learns the chosen layout from getSelectedLayoutName(), which follows the list's current item.
 */
#include "clayoutchangedialog.h"

#include "clayoutfilemanager.h"
#include "clayoutinfo.h"
#include "clayoutinforeader.h"
#include "clayoutitemdelegate.h"
#include "clayoutlistwidgetitem.h"
#include "clayoutmanager.h"
#include "cuifxmessagedialog.h"
#include "cvisiblelayoutlist.h"
#include "hub/ccommonstore.h"
#include "layoutkeys.h"
#include "logsink.h"
#include "programfolders.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "analysis/imagetypes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace kalvora {

namespace {

// Compared without regard to case: menuTile() gives this layout no context menu, so it cannot be
// marked from here, and a double-click on it closes the dialog as cancelled.
const QString kTemporaryLayout = QStringLiteral("User_Temparovlak.lay");

// Null while the store holds no setting data, so callers test the result before they read or store
// marks.
CSharingSettingData::CEnvironment* environment()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData()->getEnvironment() : nullptr;
}

// A "Custom…" server name is stored by its file name.
QString storedName(const QString& fileName)
{
    // The part after the last slash is kept: "Custom/Mine.lay" gives "Mine.lay". A name that
    // starts with "Custom" but has no slash comes back whole.
    return fileName.startsWith(QLatin1String("Custom")) ? fileName.section(QLatin1Char('/'), -1) : fileName;
}

// The favourites as stored and in their order, those the list shows only
// while still chosen; then those newly chosen, in the list's order.
QStringList favoritesInStoredOrder(const QStringList& stored, const QStringList& chosen, const QStringList& listed)
{
    // With stored A, B, X, chosen D, A and listed A, B, D, the first loop keeps A, drops B (listed
    // but no longer chosen) and keeps X (not listed, so the user could not unmark it). The second
    // loop adds D, which gives A, X, D.
    QStringList favorites;
    for (const QString& name : stored)
        if (chosen.contains(name) || !listed.contains(name))
            favorites << name;
    for (const QString& name : chosen)
        if (!favorites.contains(name))
            favorites << name;
    return favorites;
}

} // namespace

CLayoutChangeDialog::CLayoutChangeDialog(QWidget* parent, int mode, const QString& currentLayout)
    : CUIFXDialogBase(parent)
    , m_mode(mode)
    , m_currentLayout(currentLayout)
{
    // The form comes first because the fetch fills m_pList.
    buildForm();
    fetchLists();
}

void CLayoutChangeDialog::buildForm()
{
    setObjectName(QStringLiteral("CLayoutChangeDialog"));
    setWindowTitle(msg("CHANGE LAYOUT"));
    setFixedSize(709, 530);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* thumbnails = new QWidget(this);
    thumbnails->setObjectName(QStringLiteral("wdgLayoutThumbnail"));
    auto* thumbnailGrid = new QGridLayout(thumbnails);
    thumbnailGrid->setObjectName(QStringLiteral("grlLayoutThumbnail"));
    thumbnailGrid->setContentsMargins(6, 6, 6, 6);
    m_pList = new QListWidget(thumbnails);
    m_pList->setObjectName(QStringLiteral("lstControlLayoutList"));
    m_pList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pList->setViewMode(QListView::IconMode);
    m_pList->setWrapping(true);
    m_pList->setSpacing(0);
    m_pList->setResizeMode(QListView::Adjust);
    // In icon mode the user could otherwise drag tiles about; static movement keeps them where the
    // list lays them out.
    m_pList->setMovement(QListView::Static);
    m_pList->setDragEnabled(false);
    // Makes the list emit customContextMenuRequested; without this policy slotContextMenu() would
    // not be called.
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pList->setItemDelegate(new CLayoutItemDelegate(m_pList));
    thumbnailGrid->addWidget(m_pList, 0, 0);
    grid->addWidget(thumbnails, 0, 0, 1, 2);

    m_pBtnLayoutManager = new QPushButton(msg("Layout Manager"), this);
    m_pBtnLayoutManager->setObjectName(QStringLiteral("btnChangeLayoutManager"));
    m_pBtnLayoutManager->setMinimumWidth(160);
    m_pBtnLayoutManager->setFixedHeight(26);
    // The button is created in both modes, so layoutManagerButton() does not return null for a
    // consultation dialog, where it is just hidden.
    m_pBtnLayoutManager->setVisible(m_mode == eViewer);
    grid->addWidget(m_pBtnLayoutManager, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setCenterButtons(true);
    buttons->setFixedHeight(46);
    translateButtonBox(buttons);
    grid->addWidget(buttons, 1, 1);

    // OK goes through slotAccept(), which stores the marks. A double-click goes through
    // slotItemDoubleClicked(), which picks the layout and closes the dialog without that step.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CLayoutChangeDialog::slotItemDoubleClicked);
    connect(m_pList, &QListWidget::customContextMenuRequested, this, &CLayoutChangeDialog::slotContextMenu);
    connect(m_pBtnLayoutManager, &QPushButton::clicked, this, &CLayoutChangeDialog::slotBtnChangeLayoutManagerClicked);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLayoutChangeDialog::slotAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLayoutChangeDialog::reject);
}

void CLayoutChangeDialog::logLine(int level, const QString& text) const
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Level(level), text);
}

void CLayoutChangeDialog::fetchLists()
{
    // m_mode is a plain int. A value outside EMode would fetch the viewer's lists here but fail
    // the eViewer tests in fillLayoutList(), so the caller has to pass one of the two.
    if (m_mode == eConsult)
        fetchConsultLayoutList();
    else
        fetchViewerLayoutList();
}

void CLayoutChangeDialog::fetchViewerLayoutList()
{
    // Layouts kept unsent go first, so that the server's list names them;
    // those it still lacks are offered as this computer keeps them.
    CLayoutFileManager::sendUnsentLayouts();
    const QStringList unsent = CLayoutFileManager::unsentLayouts();
    // Serves the two failure paths: unsent names join the last known custom list without
    // duplicates. With nothing unsent the tiles stay as they are.
    const auto offerUnsent = [&] {
        for (const QString& name : unsent) {
            if (!m_customLayouts.contains(name))
                m_customLayouts << name;
        }
        if (!unsent.isEmpty())
            fillLayoutList();
    };
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    QVector<QString> names;
    int result = CFileTransferHelper::getSystemFileList(client, CLayoutFileManager::kViewerLayouts, &names);
    if (result != 0) {
        // The lists as last read stay.
        logLine(Logsink::Warning, QStringLiteral("Failed to get viewer layout list: %1").arg(result));
        offerUnsent();
        return;
    }
    // Replaced only after a successful answer. If the second request then fails, the built-in
    // names are new while the custom ones are still those of the previous fetch.
    m_builtInLayouts = QStringList(names.begin(), names.end());
    names.clear();
    result = CFileTransferHelper::getSystemFileList(client, CLayoutFileManager::kCustomLayouts, &names);
    if (result != 0) {
        logLine(Logsink::Warning, QStringLiteral("Failed to get viewer custom layout list: %1").arg(result));
        offerUnsent();
        return;
    }
    m_customLayouts = QStringList(names.begin(), names.end());

    // Fetched before it is read, so that the filter works on the current list. If the file cannot
    // be opened or parsed, no filter applies and the custom layouts named by the server all stay.
    CLayoutFileManager::downloadLayouts(CLayoutFileManager::kVisibleLayoutList);
    QFile file(getViewerLayoutFolder() + QLatin1Char('/') + layoutkeys::VISIBLE_LAYOUT_LIST_FILE);
    CVisibleLayoutListReader reader;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text) && reader.read(&file)) {
        const QStringList visible = reader.getCustomLayouts();
        QStringList kept;
        for (const QString& name : qAsConst(m_customLayouts)) {
            if (visible.contains(name))
                kept << name;
        }
        m_customLayouts = kept;
    }
    // Has to follow the visibility filter, which would drop an unsent layout that the visible list
    // does not name. The contains() test prevents a second tile for a name already there.
    for (const QString& name : unsent) {
        if (!m_customLayouts.contains(name))
            m_customLayouts << name;
    }
    fillLayoutList();
}

void CLayoutChangeDialog::fetchConsultLayoutList()
{
    logLine(Logsink::Warning, QStringLiteral("CLayoutChangeDialog: fetchConsultLayoutList"));
    // Unlike the viewer's fetch, this one empties the names before it asks. After a failure they
    // stay empty, while tiles already shown remain, since fillLayoutList() is not reached.
    m_builtInLayouts.clear();
    m_customLayouts.clear();
    QVector<QString> names;
    const int result
        = CFileTransferHelper::getSystemFileList(CCommonstore::getInstance().getHttpClient(), 16, &names);
    if (result != 0) {
        logLine(Logsink::Warning, QStringLiteral("Failed to get consult layout list: %1").arg(result));
        return;
    }
    m_builtInLayouts = QStringList(names.begin(), names.end());
    fillLayoutList();
}

// Rebuilds the tiles from the name lists and the settings, not from the old tiles: marks not yet
// stored give way to the stored ones, and the selection returns to m_currentLayout. clear()
// deletes the old items, so no tile pointer may be kept across a call.
void CLayoutChangeDialog::fillLayoutList()
{
    m_pList->clear();
    const CSharingSettingData::CEnvironment* env = environment();
    const QStringList favorites = env && m_mode == eViewer ? env->getFavoriteLayout() : QStringList();
    const QString defaultName
        = env ? (m_mode == eViewer ? env->getDefaultLayoutViewer() : env->getDefaultLayoutConsult()) : QString();
    QStringList names = m_builtInLayouts;
    if (m_mode == eViewer)
        names += m_customLayouts;
    for (const QString& name : qAsConst(names)) {
        // Passing m_pList as the parent puts the tile into the list, which then owns it; no
        // addItem() is needed.
        auto* item = new CLayoutListWidgetItem(name, name, m_pList);
        if (m_mode == eViewer)
            item->loadViewerThumbnails(name);
        else
            item->loadConsultThumbnails(name);
        item->setFavorite(favorites.contains(name));
        item->setDefault(name == defaultName);
    }
    // selectLayout() stands first because it also does the marking, which both modes need. If the
    // viewer's current layout is in neither list, it gets a tile of its own so that it can still
    // be shown as current; "Mine.v2.lay" is then titled "Mine". An empty name adds nothing.
    if (!selectLayout(m_currentLayout) && m_mode == eViewer && !m_currentLayout.isEmpty()) {
        auto* item = new CLayoutListWidgetItem(m_currentLayout, m_currentLayout.section(QLatin1Char('.'), 0, 0), m_pList);
        item->loadViewerThumbnails(m_currentLayout);
        selectLayout(m_currentLayout);
    }
}

// Goes on after a match so that the mark of an earlier choice is cleared on the remaining tiles.
// Case is ignored; if two tiles match, both are marked and the later one becomes the current item.
bool CLayoutChangeDialog::selectLayout(const QString& name)
{
    bool found = false;
    for (int row = 0; row < m_pList->count(); ++row) {
        CLayoutListWidgetItem* tile = tileAt(row);
        const bool current = tile && tile->getFileName().compare(name, Qt::CaseInsensitive) == 0;
        if (!tile)
            continue;
        tile->setCurrent(current);
        if (current) {
            m_pList->setCurrentItem(tile);
            m_pList->scrollToItem(tile);
            found = true;
        }
    }
    return found;
}

// Null for a row outside the list or an item of another type, so callers test the result.
CLayoutListWidgetItem* CLayoutChangeDialog::tileAt(int row) const
{
    return dynamic_cast<CLayoutListWidgetItem*>(m_pList->item(row));
}

QString CLayoutChangeDialog::getSelectedLayoutName() const
{
    auto* tile = dynamic_cast<CLayoutListWidgetItem*>(m_pList->currentItem());
    return tile ? tile->getFileName() : QString();
}

// Answers from the layout file itself, so opening a context menu can cause a download. False also
// covers a file that could not be fetched, opened or parsed; menuEntries() then still offers the
// default entry.
bool CLayoutChangeDialog::hasPhoto3DView(const CLayoutListWidgetItem* item)
{
    if (m_mode == eConsult || !item)
        return false;
    const QString name = item->getFileName();
    const QString path = CLayoutFileManager::layoutPath(name);
    if (!CFileTransferHelper::isCacheUsable(path)) {
        kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
        const QString folder = QFileInfo(path).path();
        if (CFileTransferHelper::downloadSystemFileFromServer(client, CLayoutFileManager::kViewerLayouts, name, folder)
            != 0) {
            // Also logged for a custom layout that is about to be found: the built-in layouts are
            // asked first, the custom ones only after that fails.
            logLine(Logsink::Warning, QStringLiteral("Failed to download layout file: %1").arg(name));
            if (CFileTransferHelper::downloadSystemFileFromServer(client, CLayoutFileManager::kCustomLayouts, name,
                                                                  folder)
                != 0) {
                logLine(Logsink::Warning, QStringLiteral("Failed to download layout file: %1").arg(name));
                return false;
            }
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logLine(Logsink::Critical, QStringLiteral("Layout file open error :%1").arg(path));
        return false;
    }
    CLayoutInfo info;
    CLayoutInfoReader reader(&info);
    if (!reader.read(&file)) {
        logLine(Logsink::Critical, QStringLiteral("Layout file parsing error :%1").arg(path));
        return false;
    }
    const int photo3D = imageTypeFromString(QStringLiteral("Photo_3D"));
    for (int i = 0; i < info.getItemCount(); ++i) {
        // Compared as image types, not as text, so spellings that convert to the same type count
        // as equal. One such view is enough.
        if (imageTypeFromString(info.getItemAt(i).getModality()) == photo3D)
            return true;
    }
    return false;
}

// Null means that no menu opens: the click hit no tile, hit the temporary layout, or the setting
// location is "Server". Without setting data that last test is skipped and the tile is returned.
CLayoutListWidgetItem* CLayoutChangeDialog::menuTile(const QPoint& pos) const
{
    auto* tile = dynamic_cast<CLayoutListWidgetItem*>(m_pList->itemAt(pos));
    if (!tile || tile->getFileName().compare(kTemporaryLayout, Qt::CaseInsensitive) == 0)
        return nullptr;
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (settings
        && settings->getLocalSettingData()->getSettingLocation().compare(QLatin1String("Server"), Qt::CaseInsensitive)
               == 0)
        return nullptr;
    return tile;
}

QStringList CLayoutChangeDialog::menuEntries(const CLayoutListWidgetItem* tile)
{
    QStringList entries;
    if (m_mode == eViewer)
        entries << (tile->isFavorite() ? QStringLiteral("Remove from Favorites") : QStringLiteral("Add to Favorites"));
    // isDefault() is tested first, which spares the default tile the file read or download in
    // hasPhoto3DView(). In consultation mode that tile yields an empty list.
    if (!tile->isDefault() && !hasPhoto3DView(tile))
        entries << QStringLiteral("Set as Default");
    return entries;
}

void CLayoutChangeDialog::slotContextMenu(QPoint pos)
{
    CLayoutListWidgetItem* tile = menuTile(pos);
    if (!tile)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    for (const QString& entry : menuEntries(tile)) {
        // The text is translated, but the action carries the untranslated entry, which
        // runMenuAction() compares; the choice thus works in any language. An entry must be
        // spelled alike in menuEntries() and there.
        QAction* action = menu.addAction(msg(entry.toUtf8().constData()));
        action->setData(entry);
    }
    // The position arrives in viewport coordinates, so the viewport maps it to the screen. exec()
    // returns null when the menu is dismissed.
    QAction* chosen = menu.exec(m_pList->viewport()->mapToGlobal(pos));
    if (chosen)
        runMenuAction(tile, chosen->data().toString());
}

// Changes the tiles alone. Nothing reaches the settings before slotAccept(), so Cancel discards
// the marks.
void CLayoutChangeDialog::runMenuAction(CLayoutListWidgetItem* tile, const QString& entry)
{
    logLine(Logsink::Debug, entry);
    if (entry == QLatin1String("Add to Favorites")) {
        // Counts the tiles marked so far: with 8 the ninth is accepted, with 9 the next is refused
        // with a message.
        int favorites = 0;
        for (int row = 0; row < m_pList->count(); ++row)
            favorites += tileAt(row) && tileAt(row)->isFavorite() ? 1 : 0;
        if (favorites < kMaxFavorites) {
            tile->setFavorite(true);
        } else {
            showMessageBox(msg("NOTICE"),
                           msg("Maximum number of favorite layouts has been exceeded. The maximum number is %1.")
                               .arg(kMaxFavorites),
                           1, this);
        }
    } else if (entry == QLatin1String("Remove from Favorites")) {
        tile->setFavorite(false);
    } else if (entry == QLatin1String("Set as Default")) {
        // Clearing the other tiles first leaves one default at most.
        for (int row = 0; row < m_pList->count(); ++row) {
            if (CLayoutListWidgetItem* other = tileAt(row))
                other->setDefault(false);
        }
        tile->setDefault(true);
    }
    m_pList->viewport()->update();
}

void CLayoutChangeDialog::slotAccept()
{
    QStringList favorites;
    QStringList listed;
    QString defaultName;
    bool defaultFound = false;
    for (int row = 0; row < m_pList->count(); ++row) {
        CLayoutListWidgetItem* tile = tileAt(row);
        if (!tile)
            continue;
        const QString name = storedName(tile->getFileName());
        listed << name;
        if (tile->isFavorite())
            favorites << name;
        // The first marked tile wins. defaultFound records that there was one, so that the stored
        // default is kept below when no tile has the mark.
        if (tile->isDefault() && !defaultFound) {
            defaultName = name;
            defaultFound = true;
        }
    }
    // Without settings nothing is stored, yet the dialog still closes as accepted. The merge comes
    // before the comparison because string lists compare by order: stored B, A against tiles in
    // the order A, B would otherwise count as a change although the same two are marked.
    if (CSharingSettingData::CEnvironment* env = environment()) {
        // What the user did not change stays as stored: the favourites' order,
        // a default or favourite the list does not show.
        if (m_mode != eConsult)
            favorites = favoritesInStoredOrder(env->getFavoriteLayout(), favorites, listed);
        if (!defaultFound)
            defaultName = m_mode == eConsult ? env->getDefaultLayoutConsult() : env->getDefaultLayoutViewer();
        // The setting files are written only when a choice changed.
        const bool changed = m_mode == eConsult
                                 ? env->getDefaultLayoutConsult() != defaultName
                                 : env->getFavoriteLayout() != favorites || env->getDefaultLayoutViewer() != defaultName;
        // Set before writeSettingFiles(), which takes no arguments and so depends on what the
        // settings already hold. If writing fails, the new choice still stands in memory.
        if (m_mode == eConsult) {
            env->setDefaultLayoutConsult(defaultName);
        } else {
            env->setFavoriteLayout(favorites);
            env->setDefaultLayoutViewer(defaultName);
        }
        if (changed && !writeSettingFiles()) {
            logLine(Logsink::Warning, QStringLiteral("Failed to save the setting files"));
            // The user chose it, so learns that it was not kept for the next start.
            showMessageBox(msg("WARNING"),
                           msg("The favorite and default layouts could not be saved: the setting files could not be written."),
                           2, this);
        }
    }
    accept();
}

void CLayoutChangeDialog::slotItemDoubleClicked(QListWidgetItem* item)
{
    auto* tile = dynamic_cast<CLayoutListWidgetItem*>(item);
    if (tile && tile->getFileName().compare(kTemporaryLayout, Qt::CaseInsensitive) == 0)
        reject();
    else
        accept();
}

void CLayoutChangeDialog::slotBtnChangeLayoutManagerClicked()
{
    {
        // exec() returns once the designer is closed, and the inner block destroys it before the
        // lists are fetched again, so the tiles reflect what was changed there.
        CLayoutManager manager(this);
        manager.setOwner(getOwner());
        manager.exec();
    }
    fetchLists();
}

} // namespace kalvora
