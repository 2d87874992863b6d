/*
 * Shows the tree of consult categories beside the contents of the selected one, and lets the user
 * create, rename, cart and delete categories and add, rename, mark and delete contents. In capture
 * mode it shows one picture instead and asks for its name and category. Requests go to the
 * CConsultDtMan instance, whose signals, connected in connectSignals, bring the answers back; a
 * changed category list leads to rebuildTree, a changed selection to a request for contents. What
 * must outlast such a round trip, such as the selection path or the files of a folder, waits in
 * members.
 */
#include "cconsultcontentseditdialog.h"

#include "cconsulttitletable.h"

#include "cconsultfoldersave.h"
#include "imagefile/imagefileloading.h"

#include "ccreatebase.h"
#include "createoutcome.h"

#include "ccontentlistwidget.h"
#include "ccontentlistwidgetitem.h"
#include "cconsultcategoryname.h"
#include "cconsultdtman.h"
#include "cthumbnaillistwidgetdelegate.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "sthumbnailstyle.h"
#include "thumbnail/cthumbnailmanager.h"
#include "translation.h"
#include "widget/labeltext.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStack>

#include <utility>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kCategoryRole = CConsultDtMan::kCategoryRole;
constexpr int kUserType = CConsultDtMan::kUserCategoryType;
constexpr int kInformationIcon = 1;
constexpr int kWarningIcon = 2;

using kalvora::msg;

QPushButton* makeButton(const char* name, int width, int height)
{
    auto* button = new QPushButton;
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    return button;
}

// Null while there is no settings object. Reading the last path then gives an empty string, and
// writing it does nothing.
kalvora::CLocalSettingData* localSettings()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getLocalSettingData() : nullptr;
}

QString lastContentPath()
{
    kalvora::CLocalSettingData* local = localSettings();
    return local ? local->getLocalSelectedPath()->getLastContentPath() : QString();
}

void setLastContentPath(const QString& path)
{
    if (kalvora::CLocalSettingData* local = localSettings())
        local->getLocalSelectedPath()->setLastContentPath(path);
}

bool askToDelete(const QString& text, QWidget* parent)
{
    return kalvora::showMessageBox(msg("WARNING"), text, kWarningIcon, parent, true, true) == QDialog::Accepted;
}

} // namespace

// The form is built first because the later steps work on its widgets. The signals are connected
// before the categories are requested, since an answer can arrive inside the request and would
// find no receiver. The attempt id made here serves the first creation; the handler of
// signalPostCategories renews it.
CConsultContentsEditDialog::CConsultContentsEditDialog(QWidget* parent, int mode, const QString& capturePath,
                                                       const SConsultContent& initialContent)
    : CUIFXDialogBase(parent)
    , m_mode(mode)
    , m_nameFilters({QStringLiteral("*.dcm"), QStringLiteral("*.png"), QStringLiteral("*.tif"),
                     QStringLiteral("*.tiff"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp"),
                     QStringLiteral("*.avi"), QStringLiteral("*.mov"), QStringLiteral("*.mp4"),
                     QStringLiteral("*.wmv"), QStringLiteral("*.doc"), QStringLiteral("*.docx"),
                     QStringLiteral("*.ppt"), QStringLiteral("*.pptx"), QStringLiteral("*.pdf")})
    , m_capturePath(capturePath)
    , m_initialContent(initialContent)
    , m_categoryAttemptId(kpquellarclient::CCreateBase::newAttemptId())
    , m_ui(new SForm)
{
    buildForm();
    m_ui->list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The mode is also the page number: 0 is the content list and 1 the picture, in the order
    // buildForm adds them. Changing that order or the mode constants alone would show the wrong
    // page.
    m_ui->pages->setCurrentIndex(m_mode);
    if (m_mode == kCaptureMode) {
        m_ui->name->setReadOnly(false);
        m_ui->name->setEnabled(true);
        m_ui->close->setText(msg("Cancel"));
    } else {
        m_ui->name->setReadOnly(true);
        m_ui->ok->hide();
        m_ui->close->setText(msg("Close"));
        m_ui->list->setViewMode(QListView::IconMode);
        SThumbnailStyle style;
        auto* delegate = new CThumbnailListWidgetDelegate(style, m_ui->list); // the list owns it
        m_ui->list->setItemDelegate(delegate);
        // A row of thumbnails with their names fits the preview.
        constexpr int kPreviewFrame = 24;
        m_ui->pages->setMinimumHeight(delegate->itemSize().height() + kPreviewFrame);
    }
    m_ui->tree->setHeaderLabels({msg("Cart"), msg("Consult Category")});
    setWindowTitle(msg("CONSULT EDITOR"));
    kalvora::adjustButtonText(m_ui->addContent);
    kalvora::adjustButtonText(m_ui->addFolder);

    connectSignals();
    CConsultDtMan::getInstance()->requestCategories();
}

// Only the struct of pointers is freed here. The widgets are children of the dialog and are
// deleted by Qt afterwards, in the base class destructor.
CConsultContentsEditDialog::~CConsultContentsEditDialog() { delete m_ui; }

// Widgets created without a parent belong to the dialog once their layout hangs below column; one
// left out of the layouts would have no owner.
void CConsultContentsEditDialog::buildForm()
{
    setObjectName(QStringLiteral("CConsultContentsEditDialog"));
    setFixedWidth(884);
    auto* column = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_ui->create = makeButton("BtnConsultCategoryAdd", 86, 26);
    m_ui->create->setText(msg("Create"));
    m_ui->modify = makeButton("BtnConsultCategoryModify", 86, 26);
    m_ui->modify->setText(msg("Modify"));
    m_ui->remove = makeButton("BtnConsultCategoryDelete", 86, 26);
    m_ui->remove->setText(msg("Delete"));
    m_ui->addContent = makeButton("BtnConsultCategoryAddContent", 120, 26);
    m_ui->addContent->setText(msg("Add Content"));
    m_ui->addFolder = makeButton("BtnConsultCategoryAddContentFolder", 150, 26);
    m_ui->addFolder->setText(msg("Add Content Folder"));
    top->addWidget(m_ui->create);
    top->addWidget(m_ui->modify);
    top->addWidget(m_ui->remove);
    top->addStretch();
    top->addWidget(m_ui->addContent);
    top->addWidget(m_ui->addFolder);
    column->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* category = new QLabel(msg("Category"));
    category->setObjectName(QStringLiteral("LblFavorites"));
    left->addWidget(category);
    m_ui->tree = new QTreeWidget;
    m_ui->tree->setObjectName(QStringLiteral("TblConsultCategory"));
    m_ui->tree->setColumnCount(2);
    m_ui->tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->tree->setAutoScrollMargin(20);
    m_ui->tree->setTabKeyNavigation(false);
    m_ui->tree->setAutoExpandDelay(7);
    m_ui->tree->setAllColumnsShowFocus(true);
    left->addWidget(m_ui->tree);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* preview = new QLabel(msg("Preview"));
    preview->setObjectName(QStringLiteral("LblConsultCategoryPreview"));
    right->addWidget(preview);
    m_ui->pages = new QStackedWidget;
    auto* pageList = new QWidget;
    pageList->setObjectName(QStringLiteral("pageList"));
    auto* listLayout = new QGridLayout(pageList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    m_ui->list = new CContentListWidget;
    m_ui->list->setObjectName(QStringLiteral("listWidget"));
    m_ui->list->setContextMenuPolicy(Qt::CustomContextMenu);
    scroll->setWidget(m_ui->list);
    listLayout->addWidget(scroll, 0, 0);
    m_ui->pages->addWidget(pageList);
    auto* pageAdd = new QWidget;
    pageAdd->setObjectName(QStringLiteral("pageAdd"));
    auto* addLayout = new QGridLayout(pageAdd);
    m_ui->preview = new QLabel;
    m_ui->preview->setObjectName(QStringLiteral("LblPreview"));
    m_ui->preview->setAlignment(Qt::AlignCenter);
    addLayout->addWidget(m_ui->preview, 0, 0);
    m_ui->pages->addWidget(pageAdd);
    right->addWidget(m_ui->pages);
    auto* imageName = new QLabel(msg("Image Name"));
    imageName->setObjectName(QStringLiteral("LblConsultCategoryImageName"));
    right->addWidget(imageName);
    m_ui->name = new QLineEdit;
    m_ui->name->setObjectName(QStringLiteral("EditConsultCategoryImageName"));
    m_ui->name->setFixedHeight(26);
    right->addWidget(m_ui->name);
    body->addLayout(right);
    column->addLayout(body);

    auto* bottom = new QHBoxLayout;
    m_ui->ok = new QPushButton(QStringLiteral("OK"));
    m_ui->ok->setObjectName(QStringLiteral("btnOK"));
    m_ui->ok->setMinimumSize(100, 18);
    m_ui->close = new QPushButton;
    m_ui->close->setObjectName(QStringLiteral("btnClose"));
    m_ui->close->setMinimumSize(100, 18);
    bottom->addStretch();
    bottom->addWidget(m_ui->ok);
    bottom->addWidget(m_ui->close);
    bottom->addStretch();
    column->addLayout(bottom);
}

// The dialog is the context of every connection, so Qt drops them when it is destroyed and
// CConsultDtMan does not call into a dead dialog.
void CConsultContentsEditDialog::connectSignals()
{
    CConsultDtMan* man = CConsultDtMan::getInstance();
    connect(m_ui->tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                if (current)
                    onCurrentCategoryChanged(current);
            });
    // Queued, so that the cart requests start only after the tree has finished handling the click:
    // the last answer leads to a rebuild, which deletes the very item that was clicked.
    connect(m_ui->tree, &QTreeWidget::itemChanged, this, &CConsultContentsEditDialog::onCartCheckChanged,
            Qt::QueuedConnection);
    connect(m_ui->list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { showContentOfItem(current, true); });
    // A click on the content that is already current does not change the current item, so this
    // puts its name back into the edit without touching the read-only state.
    connect(m_ui->list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showContentOfItem(item, false); });
    connect(m_ui->list, &QWidget::customContextMenuRequested, this, &CConsultContentsEditDialog::showContentMenu);
    connect(m_ui->name, &QLineEdit::editingFinished, this, &CConsultContentsEditDialog::onNameEditingFinished);
    connect(m_ui->create, &QPushButton::clicked, this, &CConsultContentsEditDialog::onCreateClicked);
    connect(m_ui->modify, &QPushButton::clicked, this, &CConsultContentsEditDialog::onModifyClicked);
    connect(m_ui->remove, &QPushButton::clicked, this, &CConsultContentsEditDialog::onDeleteClicked);
    connect(m_ui->addContent, &QPushButton::clicked, this, &CConsultContentsEditDialog::onAddContentClicked);
    connect(m_ui->addFolder, &QPushButton::clicked, this, &CConsultContentsEditDialog::onAddContentFolderClicked);
    connect(m_ui->ok, &QPushButton::clicked, this, &CConsultContentsEditDialog::onOkClicked);
    connect(m_ui->close, &QPushButton::clicked, this, &QDialog::reject);

    connect(man, &CConsultDtMan::signalCategoryReady, this, &CConsultContentsEditDialog::rebuildTree);
    connect(man, &CConsultDtMan::signalContentReady, this, &CConsultContentsEditDialog::onContentsReady);
    // onCartCheckChanged sets the counter to the number of requests it sends. With three, the
    // answers count it down 2, 1, 0, and only the last one reloads the categories, instead of one
    // rebuild per answer.
    connect(man, &CConsultDtMan::signalCarted, this, [this](bool, int, bool) {
        --m_pendingCartChanges;
        m_changed = true;
        if (m_pendingCartChanges == 0)
            CConsultDtMan::getInstance()->requestCategories();
    });
    connect(man, &CConsultDtMan::signalPostCategories, this, [this](bool bSuccess, SConsultCategory category) {
        CConsultDtMan* manager = CConsultDtMan::getInstance();
        // The attempt id is renewed once the outcome is something other than eUnchecked. Until
        // then the id stays, so that the next try repeats the same attempt instead of starting a
        // second one.
        if (manager->lastCreateOutcome() != kpquellarclient::CCreateBase::eUnchecked)
            m_categoryAttemptId = kpquellarclient::CCreateBase::newAttemptId();
        const QString what = msg("The category \"%1\"")
                                 .arg(bSuccess ? category.strCategoryName : manager->lastCreateName());
        if (!bSuccess) {
            // In doubt, the outbox (or the next try) finishes the folder; settled, it is done.
            if (!m_folderSaveId.isEmpty() && kpquellarclient::CCreateBase::inDoubt(manager->lastCreateOutcome()))
                CConsultFolderSave::release(std::exchange(m_folderSaveId, QString()));
            else if (!m_folderSaveId.isEmpty())
                CConsultFolderSave::take(std::exchange(m_folderSaveId, QString()));
            // Emptied on failure, or the next category created by hand would receive the files of
            // this folder.
            m_folderFiles.clear();
            kalvora::tellCreateOutcome(manager->lastCreateOutcome(), manager->lastCreateCode(), what, this);
            return;
        }
        // A create whose lost answer was found on the server says so once the tree shows it.
        m_createdText = kalvora::createOutcomeText(manager->lastCreateOutcome(), 0, what);
        // Must be set before the categories are requested: rebuildTree sees it, selects that
        // category and shows the success message.
        m_createdCategoryName = category.strCategoryName;
        // The files need the id of the new category, which is looked up by name. This comes before
        // the tree is reloaded, since the rebuild may select the new category, and the handler of
        // the lookup compares m_currentCategoryId with the parent.
        if (!m_folderFiles.isEmpty())
            CConsultDtMan::getInstance()->requestCategoryByName(m_createdCategoryName);
        CConsultDtMan::getInstance()->requestCategories();
        m_changed = true;
    });
    // The files and the save id are moved into locals first, so a nested or later answer cannot
    // store them twice. The files are stored only while the parent is still selected: with
    // category 5 selected and a found category whose parent is 7, they are not.
    connect(man, &CConsultDtMan::signalCategoryReadyByName, this, [this](bool bSuccess, SConsultCategory category) {
        const QList<QFileInfo> files = m_folderFiles;
        m_folderFiles.clear();
        const QString folderSave = std::exchange(m_folderSaveId, QString());
        if (bSuccess && m_ui->tree->currentItem() && m_currentCategoryId == category.nParentsId) {
            if (!folderSave.isEmpty())
                CConsultFolderSave::noteCategory(folderSave, category.nCategoryId);
            addFiles(category, files, folderSave);
        }
        // The user was told of every file not stored; what is left is done.
        if (!folderSave.isEmpty())
            CConsultFolderSave::take(folderSave);
    });
    connect(man, &CConsultDtMan::signalPatchCategoriesByIDAndNewName, this, [this](bool bSuccess) {
        if (!bSuccess)
            return;
        CConsultDtMan::getInstance()->requestCategories();
        m_changed = true;
    });
    connect(man, &CConsultDtMan::signalPatchContentsByIDAndNewName, this, [this](bool bSuccess) {
        m_lastRenameOk = bSuccess;
        if (!bSuccess || !m_currentContentItem)
            return;
        // The stored name: the one typed, or another workstation's the user kept.
        SConsultContent content = CContentListWidgetItem::contentOf(m_currentContentItem);
        content.strStoredName = CConsultDtMan::getInstance()->lastRenamedName();
        content.strContentName = kalvora::CConsultTitleTable::lookup(content.strStoredName);
        m_ui->name->setText(content.strContentName);
        // The stored content must follow the new name: onNameEditingFinished compares the edit
        // with it and would otherwise send the same rename at each loss of focus.
        m_currentContentItem->setData(CContentListWidgetItem::kContentRole, QVariant::fromValue(content));
        m_currentContentItem->setText(content.strContentName);
        m_changed = true;
    });
}

SConsultCategory CConsultContentsEditDialog::categoryOf(const QTreeWidgetItem* item)
{
    return item ? item->data(1, kCategoryRole).value<SConsultCategory>() : SConsultCategory();
}

// Compares the untranslated name that rebuildTree keeps in the item data, so the test holds
// whatever language the tree shows.
bool CConsultContentsEditDialog::isRootCategory(const SConsultCategory& category)
{
    return category.strCategoryName.compare(QLatin1String("Consult Category"), Qt::CaseInsensitive) == 0;
}

bool CConsultContentsEditDialog::getCurrentCategory(SConsultCategory& category) const
{
    const QTreeWidgetItem* item = m_ui->tree->currentItem();
    if (!item)
        return false;
    category = categoryOf(item);
    return true;
}

QString CConsultContentsEditDialog::getContentName() const { return m_ui->name->text().trimmed(); }

void CConsultContentsEditDialog::warn(const QString& text)
{
    kalvora::showMessageBox(msg("WARNING"), text, kWarningIcon, this);
}

// Replaces the whole tree with the categories of the shared model and then restores a selection.
// One of three rules picks it: the category of the initial content, the former selection path, or
// a category just created.
void CConsultContentsEditDialog::rebuildTree()
{
    // clear and setCheckState would otherwise emit currentItemChanged and itemChanged, and the
    // latter would be taken for clicks on the cart boxes. The signals are on again before the
    // selection below, so that a change of the current item reaches onCurrentCategoryChanged.
    m_ui->tree->blockSignals(true);
    m_ui->tree->clear();
    QStandardItemModel* model = CConsultDtMan::getInstance()->getModel();
    // Calls itself for the children, which is why it is a named std::function captured by
    // reference. Level 0 is the top, and the recursion ends at level 2, so a category on a fourth
    // level of the model is not shown.
    const std::function<void(const QStandardItem*, QTreeWidgetItem*, int)> add =
        [&](const QStandardItem* source, QTreeWidgetItem* parent, int level) {
            SConsultCategory category = CConsultDtMan::getItemCategory(source);
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_ui->tree);
            item->setData(1, kCategoryRole, QVariant::fromValue(category));
            item->setData(1, kLevelRole, level);
            if (level == 2 || source->rowCount() == 0)
                item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
            SConsultCategory shown = category;
            CConsultDtMan::translateCategoryName(shown);
            item->setText(1, level > 0 ? CConsultDtMan::getCategoryDisplayName(shown) : shown.strCategoryName);
            item->setCheckState(0, category.bIsCarted ? Qt::Checked : Qt::Unchecked);
            for (int row = 0; level < 2 && row < source->rowCount(); ++row)
                add(source->child(row), item, level + 1);
        };
    for (int row = 0; row < model->rowCount(); ++row)
        add(model->item(row, 0), nullptr, 0);
    m_ui->tree->expandAll();
    updateButtons();
    m_ui->tree->blockSignals(false);

    // Runs once. m_initialContent must still be set while setCurrentItem runs, because the
    // contents can arrive inside that call and onContentsReady looks for the content to select; it
    // is cleared right after.
    if (m_initialContent.nContentId != 0 && m_initialContent.nCategoryId != 0) {
        if (QTreeWidgetItem* item = findCategoryItem(m_initialContent.nCategoryId))
            m_ui->tree->setCurrentItem(item);
        m_initialContent = SConsultContent();
    } else if (m_createdCategoryName.isEmpty()) {
        if (m_selectionPath.isEmpty())
            m_selectionPath.append({0, 0});
        QTreeWidgetItem* found = nullptr;
        int column = 0;
        // The path runs from the selected item up to the top, so it is walked from its end. For
        // rows 2, 1, 0 that means top-level item 0, its child 1, then that one's child 2. The walk
        // stops at the first row that no longer exists and keeps the ancestor reached; after a
        // deletion this gives the item now in that row, or else the parent.
        for (int i = m_selectionPath.size() - 1; i >= 0; --i) {
            const QPair<int, int> step = m_selectionPath.at(i);
            QTreeWidgetItem* next = found ? found->child(step.first) : m_ui->tree->topLevelItem(step.first);
            if (!next || step.second < 0 || step.second >= m_ui->tree->columnCount())
                break;
            found = next;
            column = step.second;
        }
        // Cleared before the selection, because in edit mode onCurrentCategoryChanged writes the
        // new path during setCurrentItem, and clearing later would lose it.
        m_selectionPath.clear();
        if (found)
            m_ui->tree->setCurrentItem(found, column);
    } else if (QTreeWidgetItem* first = m_ui->tree->topLevelItem(0)) {
        QTreeWidgetItem* created = nullptr;
        // Goes backwards through the two levels below the first top-level item, so of several
        // siblings with the same name the last is taken. No match leaves the selection alone, but
        // the message still appears.
        for (int i = first->childCount() - 1; i >= 0 && !created; --i) {
            QTreeWidgetItem* child = first->child(i);
            if (categoryOf(child).strCategoryName == m_createdCategoryName) {
                created = child;
                break;
            }
            for (int j = child->childCount() - 1; j >= 0 && !created; --j) {
                if (categoryOf(child->child(j)).strCategoryName == m_createdCategoryName)
                    created = child->child(j);
            }
        }
        if (created)
            m_ui->tree->setCurrentItem(created);
        // Name and text are emptied before the message box, which waits for the user, so that
        // another rebuild during it does not announce the category a second time.
        m_createdCategoryName.clear();
        const QString text = std::exchange(m_createdText, QString());
        kalvora::showMessageBox(msg("INFORMATION"), text.isEmpty() ? msg("The category is created successfully.") : text,
                                kInformationIcon, this);
    } else {
        m_createdCategoryName.clear();
    }
}

QTreeWidgetItem* CConsultContentsEditDialog::findCategoryItem(int categoryId) const
{
    QStack<QTreeWidgetItem*> stack;
    for (int i = 0; i < m_ui->tree->topLevelItemCount(); ++i)
        stack.push(m_ui->tree->topLevelItem(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.pop();
        if (categoryOf(item).nCategoryId == categoryId)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            stack.push(item->child(i));
    }
    return nullptr;
}

// Sets which actions the current category allows. onContentsReady may narrow this afterwards: a
// category that holds contents takes no sub-categories.
void CConsultContentsEditDialog::updateButtons()
{
    if (!m_ui->tree->currentItem()) {
        QTreeWidgetItem* first = m_ui->tree->topLevelItem(0);
        if (!first) {
            for (QPushButton* button : {m_ui->create, m_ui->modify, m_ui->remove, m_ui->addContent, m_ui->addFolder})
                button->setEnabled(false);
            return;
        }
        // Something must be current for the rules below. Unless the tree's signals are blocked,
        // this calls the function again through onCurrentCategoryChanged; that inner call finds a
        // current item and goes straight on.
        m_ui->tree->setCurrentItem(first);
    }
    const QTreeWidgetItem* item = m_ui->tree->currentItem();
    const SConsultCategory category = categoryOf(item);
    const int level = item->data(1, kLevelRole).toInt();
    const bool user = category.nCategoryType == kUserType;
    const bool leaf = item->childCount() == 0;
    const bool root = isRootCategory(category);
    const bool parented = item->parent() != nullptr;
    // The tree shows three levels, 0 to 2. Under level 0 or 1 a category can still be created;
    // under level 2 it would not be shown.
    m_ui->create->setEnabled(level < 2);
    m_ui->modify->setEnabled(user && parented);
    m_ui->remove->setEnabled(user && parented);
    m_ui->addContent->setEnabled(m_mode == kEditMode && user && leaf && !root);
    m_ui->addFolder->setEnabled(m_mode == kEditMode && level < 2);
}

// Runs when another category becomes current, and is also called directly to reload the contents
// of the same one, for which the tree emits no signal.
void CConsultContentsEditDialog::onCurrentCategoryChanged(QTreeWidgetItem* item)
{
    const SConsultCategory category = categoryOf(item);
    m_currentCategoryId = category.nCategoryId;
    // Before the request, since onContentsReady then switches off creation for a category with
    // contents; afterwards this would switch it on again.
    updateButtons();
    if (m_mode != kEditMode)
        return;
    m_selectionPath.clear();
    // Records row and column from the selected item up to the top-level one, for rebuildTree to
    // find the place again after its items were deleted.
    for (QModelIndex index = m_ui->tree->selectionModel()->currentIndex(); index.isValid(); index = index.parent())
        m_selectionPath.append({index.row(), index.column()});
    // Cleared before asking: the reply (and the initial content's selection) arrives inside the request.
    m_ui->name->clear();
    m_currentContentItem = nullptr;
    CConsultDtMan::getInstance()->requestContents(category.nCategoryId, category.nCategoryType);
}

void CConsultContentsEditDialog::onContentsReady(bool bSuccess, bool, int, bool, QVector<SConsultContent> list)
{
    if (!bSuccess)
        return;
    m_currentContentItem = nullptr;
    m_ui->list->clear();
    if (!list.isEmpty()) {
        m_ui->create->setEnabled(false);
        m_ui->addFolder->setEnabled(false);
    }
    // Thumbnails not here yet (new contents among them) come from the server, as the tab's do.
    kalvora::CThumbnailManager::downloadConsultContentThumbnails(list);
    QListWidgetItem* initial = nullptr;
    for (const SConsultContent& content : list) {
        auto* item = new CContentListWidgetItem(content, m_ui->list, true);
        if (m_initialContent.nContentId != 0 && content.nContentId == m_initialContent.nContentId)
            initial = item;
    }
    if (initial)
        m_ui->list->setCurrentItem(initial);
}

// Shows the content's name and remembers its item for renaming. setText does not emit
// editingFinished, so this sends no rename. The read-only state is set only when the current item
// changes; a click keeps it.
void CConsultContentsEditDialog::showContentOfItem(QListWidgetItem* item, bool setReadOnly)
{
    if (!item) {
        m_currentContentItem = nullptr;
        return;
    }
    const SConsultContent content = CContentListWidgetItem::contentOf(item);
    if (setReadOnly)
        m_ui->name->setReadOnly(content.nCategoryType != kUserType);
    m_ui->name->setText(content.strContentName);
    m_currentContentItem = item;
}

// editingFinished comes with Enter and also when the edit loses focus, so an unchanged name has to
// be dropped here. The item keeps its old name until the answer arrives in the
// signalPatchContentsByIDAndNewName handler.
void CConsultContentsEditDialog::onNameEditingFinished()
{
    if (!m_currentContentItem)
        return;
    SConsultContent content = CContentListWidgetItem::contentOf(m_currentContentItem);
    const QString name = m_ui->name->text().trimmed();
    if (name == content.strContentName)
        return;
    content.strContentName = name;
    CConsultDtMan::getInstance()->renameContent(content);
}

// Passes the new state of a check box on to the whole subtree, leaving out categories whose stored
// state already agrees. Ticking a parent with two children, one of them carted already, gives two
// changes. The other boxes follow when the last answer reloads the tree.
void CConsultContentsEditDialog::onCartCheckChanged(QTreeWidgetItem* item, int column)
{
    if (!item)
        return;
    const bool carted = item->checkState(column) == Qt::Checked;
    QVector<QPair<int, bool>> changes;
    QStack<QTreeWidgetItem*> stack;
    stack.push(item);
    while (!stack.isEmpty()) {
        QTreeWidgetItem* next = stack.pop();
        const SConsultCategory category = categoryOf(next);
        if (category.bIsCarted != carted)
            changes.append({category.nCategoryId, carted});
        for (int i = 0; i < next->childCount(); ++i)
            stack.push(next->child(i));
    }
    // Set before the first request, because an answer that arrives inside it already counts down.
    m_pendingCartChanges = changes.size();
    for (const auto& change : changes)
        CConsultDtMan::getInstance()->setCategoryCarted(change.first, change.second);
}

// The new category is a copy of the current one with name, parent and type replaced. The tree is
// not touched; the answer triggers its reload.
void CConsultContentsEditDialog::onCreateClicked()
{
    QTreeWidgetItem* item = m_ui->tree->currentItem();
    if (!item)
        return;
    CConsultCategoryName dialog(0, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SConsultCategory category = categoryOf(item);
    QString name = dialog.getName();
    // A name of blanks only arrives here as empty; under a category named Heart it becomes "sub
    // Heart".
    if (name.isEmpty())
        name = QStringLiteral("sub ") + category.strCategoryName;
    category.strCategoryName = name;
    category.nParentsId = category.nCategoryId;
    category.nCategoryType = kUserType;
    CConsultDtMan::getInstance()->createCategory(category, m_categoryAttemptId);
}

void CConsultContentsEditDialog::onModifyClicked()
{
    QTreeWidgetItem* item = m_ui->tree->currentItem();
    if (!item)
        return;
    SConsultCategory category = categoryOf(item);
    CConsultCategoryName dialog(CConsultCategoryName::kModifyForm, this);
    dialog.setName(category.strCategoryName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    category.strCategoryName = dialog.getName();
    CConsultDtMan::getInstance()->renameCategory(category);
}

// Only a category without sub-categories gets as far as the question. eRefused and eNotRemoved
// both end with the category still there and its contents loaded again; the other results, eKept
// among them, are treated as deleted.
void CConsultContentsEditDialog::onDeleteClicked()
{
    QTreeWidgetItem* item = m_ui->tree->currentItem();
    if (!item)
        return;
    if (item->childCount() > 0) {
        warn(msg("The category has sub-categories. Delete them first."));
        return;
    }
    if (!askToDelete(msg("Deleted categories cannot be restored.\nDelete the category?"), this))
        return;
    const SConsultCategory category = categoryOf(m_ui->tree->currentItem());
    QVector<SConsultContent> contents;
    for (int row = 0; row < m_ui->list->count(); ++row)
        contents.append(CContentListWidgetItem::contentOf(m_ui->list->item(row)));
    // Its contents with their files and thumbnails, then the category: one kept deletion.
    QString refusal;
    const CConsultFolderSave::ERemoval removal = CConsultFolderSave::removeCategory(category, contents, &refusal);
    if (removal == CConsultFolderSave::ERemoval::eRefused) {
        // Its contents deleted here are gone; the category stays with what it holds now.
        warn(refusal);
        m_changed = true;
        if (m_ui->tree->currentItem())
            onCurrentCategoryChanged(m_ui->tree->currentItem());
        return;
    }
    if (removal == CConsultFolderSave::ERemoval::eNotRemoved) {
        warn(contents.isEmpty() ? msg("The category could not be deleted.")
                                : msg("Not every content of the category could be deleted, so the category is kept."));
        if (m_ui->tree->currentItem())
            onCurrentCategoryChanged(m_ui->tree->currentItem());
        return;
    }
    if (removal == CConsultFolderSave::ERemoval::eKept)
        warn(kalvora::COutbox::keptMessage(msg("The deletion of the category \"%1\"").arg(category.strCategoryName),
                                           true));
    m_ui->list->clear();
    m_ui->name->clear();
    m_currentContentItem = nullptr;
    CConsultDtMan::getInstance()->requestCategories();
    m_changed = true;
}

// Stores files in a category and reports those that did not get through. Without a save id they
// are stored directly, with one under the folder's kept save. doubts maps a path to the outcome of
// its check, which gets a message of its own.
void CConsultContentsEditDialog::addFiles(const SConsultCategory& category, const QList<QFileInfo>& files,
                                          const QString& folderSave)
{
    QStringList paths;
    for (const QFileInfo& file : files)
        paths << file.absoluteFilePath();
    QHash<QString, int> doubts;
    const QStringList notStored = folderSave.isEmpty()
                                      ? CConsultFolderSave::addFiles(category, paths, &doubts)
                                      : CConsultFolderSave::storeFiles(folderSave, category.nCategoryId, paths, &doubts);
    // A file whose answer was lost is named with what the check found, never as not stored.
    QStringList failed;
    QStringList checked;
    for (const QString& path : notStored) {
        const QFileInfo file(path);
        // A doubtful file is named without its last suffix, a failed one in full: for scan.01.png
        // that is scan.01 and scan.01.png.
        if (doubts.contains(path))
            checked << kalvora::createOutcomeText(doubts.value(path), 0,
                                                  msg("The content \"%1\"").arg(file.completeBaseName()));
        else
            failed << file.fileName();
    }
    if (!failed.isEmpty())
        warn(msg("These files could not be stored:") + QLatin1Char('\n') + failed.join(QLatin1Char('\n')));
    if (!checked.isEmpty())
        warn(checked.join(QStringLiteral("\n\n")));
}

void CConsultContentsEditDialog::onAddContentClicked()
{
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, msg("Contents"), lastContentPath(),
                                      msg("Contents") + QLatin1Char(' ') + m_nameFilters.join(QLatin1Char(' ')));
    if (paths.isEmpty())
        return;
    setLastContentPath(QFileInfo(paths.first()).absolutePath());
    QTreeWidgetItem* item = m_ui->tree->currentItem();
    if (!item)
        return;
    QList<QFileInfo> files;
    for (const QString& path : paths)
        files.append(QFileInfo(path));
    addFiles(categoryOf(item), files);
    m_changed = true;
    onCurrentCategoryChanged(item);
}

// Makes a sub-category named after the folder and starts a chain: createCategory, the answer in
// signalPostCategories, the lookup by name, then addFiles from the lookup's handler. m_folderFiles
// carries the files across these steps and so must be filled before createCategory.
void CConsultContentsEditDialog::onAddContentFolderClicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, msg("Contents"), lastContentPath(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    setLastContentPath(folder);
    const QDir dir(folder);
    m_folderFiles.clear();
    for (const QFileInfo& entry : dir.entryInfoList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase)) {
        if (!entry.isFile())
            continue;
        // QDir::match ignores case, so SCAN.PNG passes the filter *.png.
        if (QDir::match(m_nameFilters, entry.fileName()))
            m_folderFiles.append(entry);
    }
    QTreeWidgetItem* item = m_ui->tree->currentItem();
    if (!item)
        return;
    SConsultCategory category = categoryOf(item);
    category.strCategoryName = dir.dirName();
    category.nParentsId = m_currentCategoryId;
    category.nCategoryType = kUserType;
    // The category and then its files: one outbox item from before the first
    // step, so that a program ended between them finishes the folder after its restart.
    QStringList paths;
    for (const QFileInfo& file : qAsConst(m_folderFiles))
        paths << file.absoluteFilePath();
    // The save and the creation share one id. If nothing could be kept, m_folderSaveId is not set
    // here and addFiles later stores the files directly. A folder without matching files becomes
    // an empty category and needs no save.
    if (!m_folderFiles.isEmpty() && CConsultFolderSave::keep({category, m_categoryAttemptId, paths}))
        m_folderSaveId = m_categoryAttemptId;
    CConsultDtMan::getInstance()->createCategory(category, m_categoryAttemptId);
    m_changed = true;
}

void CConsultContentsEditDialog::showContentMenu(const QPoint& pos)
{
    QListWidgetItem* item = m_ui->list->itemAt(pos);
    if (!item)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    fillContentMenu(menu, item);
    // The position in this signal is relative to the viewport of a scrolling widget, not to the
    // widget itself, so the viewport maps it to the screen.
    menu.exec(m_ui->list->viewport()->mapToGlobal(pos));
}

void CConsultContentsEditDialog::fillContentMenu(QMenu& menu, QListWidgetItem* item)
{
    const SConsultContent content = CContentListWidgetItem::contentOf(item);
    const bool favorite = item->data(CContentListWidgetItem::kFavoriteRole).toBool();
    if (content.nCategoryType != 2) {
        QAction* remove = menu.addAction(msg("Delete"));
        remove->setShortcut(QKeySequence());
        // The content is captured by value, so the deletion keeps its data even if the list is
        // refilled while the question is open.
        connect(remove, &QAction::triggered, this, [this, content] { onDeleteContentTriggered(content); });
    }
    QAction* mark = menu.addAction(favorite ? msg("Remove from Favorites") : msg("Add to Favorites"));
    mark->setShortcut(QKeySequence());
    connect(mark, &QAction::triggered, this, [this, item] { onFavoriteTriggered(item); });
}

// Whatever the result, the contents are loaded again, so the list follows what was really deleted.
// Only eNotRemoved leaves m_changed alone; a refusal sets it too.
void CConsultContentsEditDialog::onDeleteContentTriggered(const SConsultContent& content)
{
    if (!askToDelete(msg("Deleted contents cannot be restored.\nDelete the content?"), this))
        return;
    // The content with its file and thumbnail: one kept deletion.
    QString refusal;
    const CConsultFolderSave::ERemoval removal = CConsultFolderSave::removeContent(content, &refusal);
    if (removal == CConsultFolderSave::ERemoval::eRefused)
        warn(refusal);
    else if (removal == CConsultFolderSave::ERemoval::eNotRemoved)
        warn(msg("The content could not be deleted."));
    else if (removal == CConsultFolderSave::ERemoval::eKept)
        warn(kalvora::COutbox::keptMessage(msg("The deletion of the content \"%1\"").arg(content.strContentName),
                                           true));
    if (removal != CConsultFolderSave::ERemoval::eNotRemoved)
        m_changed = true;
    if (m_ui->tree->currentItem())
        onCurrentCategoryChanged(m_ui->tree->currentItem());
}

// The item is updated only after the request succeeded. For an unmarked content bFavorite goes out
// as false, which asks for marking it, and then both the favourite role and the stored content
// become true.
void CConsultContentsEditDialog::onFavoriteTriggered(QListWidgetItem* item)
{
    if (!item || item->listWidget() != m_ui->list)
        return;
    const bool marked = item->data(CContentListWidgetItem::kFavoriteRole).toBool();
    SConsultContent content = CContentListWidgetItem::contentOf(item);
    content.bFavorite = marked; // the request carries the opposite
    if (!CConsultDtMan::getInstance()->setContentFavorite(nullptr, content)) {
        warn(msg("The favourite could not be changed."));
        return;
    }
    content.bFavorite = !marked;
    item->setData(CContentListWidgetItem::kFavoriteRole, !marked);
    item->setData(CContentListWidgetItem::kContentRole, QVariant::fromValue(content));
    m_changed = true;
}

// Lets the picture go only into a user category that is neither the root nor a parent; otherwise
// it warns and stays open. Nothing is stored here: accept ends the dialog, and getCurrentCategory
// and getContentName give the choice.
void CConsultContentsEditDialog::onOkClicked()
{
    QTreeWidgetItem* item = m_ui->tree->currentItem();
    if (!item)
        return;
    const SConsultCategory category = categoryOf(item);
    if (category.nCategoryType != kUserType)
        warn(msg("Cannot add the content to Favorites or Default category."));
    else if (isRootCategory(category))
        warn(msg("Cannot add the content to root category."));
    else if (item->childCount() == 0)
        accept();
    else
        warn(msg("Cannot add the content to parent category."));
}

// Reads the picture at show time, when the layout has given the preview label the size it is
// scaled to. An unreadable file leaves the label as it was.
void CConsultContentsEditDialog::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    if (m_mode == kCaptureMode) {
        const QImage image = kalvora::readPictureFile(m_capturePath);
        if (!image.isNull())
            m_ui->preview->setPixmap(QPixmap::fromImage(image).scaled(m_ui->preview->size(), Qt::KeepAspectRatio,
                                                                      Qt::FastTransformation));
        // The C locale keeps the digits the same for every user language, and the order from year
        // to second makes the names sort by time.
        m_ui->name->setText(QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd_hhmmss")));
    }
    updateButtons();
}
