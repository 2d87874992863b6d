/*
 * Builds the control panel item that picks where pictures come from, the server or a local folder,
 * and fills the matching thumbnail area in a layout handed in by the creator. Server pictures
 * arrive through setServerImageList, are kept as entries, and rebuildPanes turns those that pass
 * the date, modality and hide filters into one pane per day. Local pictures come from a loader
 * thread that lists the folder selected in the tree; each listing has a number, so late items of
 * an earlier folder can be told apart and dropped. Source, hide box and last folder are written to
 * the local settings, and the constructor starts from the stored source and hide box. Smart
 * recordsets and server deletion are only requested by signal; the item itself does neither.
 */
#include "ccontrolitemimagelist.h"
#include "showntext.h"

#include "analysis/imagetypes.h"
#include "cdirectorytreewidget.h"
#include "cfeaturesecurity.h"
#include "clocalimageupdater.h"
#include "cpatientsmartrecordset.h"
#include "csecuritycodedialog.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnaillistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "itemform.h"
#include "logsink.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "sthumbnailinfo.h"
#include "thumbnail/cthumbnailmanager.h"
#include "translation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

using kpquellarclient::x9ds::SImageInfo;

namespace {

using kalvora::msg;

// Null while no setting data exists, so callers check the result before reading or writing.
kalvora::CLocalSettingData* localSettings()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getLocalSettingData() : nullptr;
}

// Names are matched against modalityName(), so the fallback used without setting data has to be
// spelled exactly as in that table.
QStringList importableModalities()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    if (!settings)
        return {QStringLiteral("Panorama"), QStringLiteral("Cephalo"), QStringLiteral("DSLR")};
    return settings->getSharingSettingData()->getView()->getImportedImagesFromServer();
}



} // namespace

// One server picture that passed the modality check. The entries outlive the panes, so a filter
// change can rebuild the view without a new list from the server.
struct CControlitemImageList::SServerEntry
{
    // The url texts carry the data the other methods read back: 0 is the file name, 1 the type
    // text, 2 the acquisition time.
    SThumbnailInfo info;
    // Kept apart from info.text, which may be replaced by the image type's text; the modality
    // filter compares this one.
    QString modalityName; // the name the entry was made from
    // Used for sorting, because a day's text in the configured format need not sort in calendar
    // order.
    QDate date;
};

// The order matters: the widgets and the first combo entries exist before the signals are
// connected, and the stored state is applied last, since slotImageServer and slotImageLocal use
// the stack, the tree and both thumbnail widgets.
CControlitemImageList::CControlitemImageList(QLayout* thumbnailLayout, QWidget* parent)
    : CUIFXControlPanelitem(parent)
    , m_pThumbnailLayout(thumbnailLayout)
    , m_pLoader(new CLocalImageUpdater)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemImageList"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 300);
    setFixedWidth(282);
    // Narrower side margins than the other items: the check box's text needs 245 of the 282 px.
    grid->setContentsMargins(6, 8, 6, 8);
    m_pRdoServer = new QRadioButton(msg("Server"));
    m_pRdoServer->setObjectName(QStringLiteral("rdoControlImageServer"));
    m_pRdoLocal = new QRadioButton(msg("Local"));
    m_pRdoLocal->setObjectName(QStringLiteral("rdoControlImageLocal"));
    for (QRadioButton* button : {m_pRdoServer, m_pRdoLocal})
        button->setFixedHeight(26);
    grid->addWidget(m_pRdoServer, 0, 0);
    grid->addWidget(m_pRdoLocal, 0, 1);

    m_pStack = new QStackedWidget;
    m_pStack->setObjectName(QStringLiteral("stwControlImageSource"));
    auto* serverPage = new QWidget;
    serverPage->setObjectName(QStringLiteral("wdgControlImageServer"));
    auto* serverColumn = new QVBoxLayout(serverPage);
    serverColumn->setContentsMargins(0, 0, 0, 0);
    m_pCmbDate = new QComboBox;
    m_pCmbDate->setObjectName(QStringLiteral("cmbControlRecordset"));
    m_pCmbModality = new QComboBox;
    m_pCmbModality->setObjectName(QStringLiteral("cmbControlModality"));
    m_pChkHide = new QCheckBox(msg("Hide the Image included in Recordset"));
    m_pChkHide->setObjectName(QStringLiteral("chkControlHideRecsetImage"));
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pCmbDate, m_pCmbModality, m_pChkHide}) {
        widget->setFixedHeight(26);
        serverColumn->addWidget(widget);
    }
    serverColumn->addStretch(1);
    auto* localPage = new QWidget;
    localPage->setObjectName(QStringLiteral("wdgControlImageLocal"));
    auto* localColumn = new QVBoxLayout(localPage);
    localColumn->setContentsMargins(0, 0, 0, 0);
    m_pEdtPath = new QLineEdit;
    m_pEdtPath->setObjectName(QStringLiteral("edtControlImagePath"));
    m_pEdtPath->setFixedHeight(26);
    localColumn->addWidget(m_pEdtPath);
    auto* folderArea = new QWidget;
    folderArea->setObjectName(QStringLiteral("wdgControlDirectory"));
    auto* folderGrid = new QGridLayout(folderArea);
    folderGrid->setObjectName(QStringLiteral("grlControlDirectory"));
    folderGrid->setContentsMargins(0, 0, 0, 0);
    localColumn->addWidget(folderArea, 1);
    // The page order is fixed: index 0 is the server and 1 the local folder, as slotImageServer
    // and slotImageLocal set it.
    m_pStack->addWidget(serverPage);
    m_pStack->addWidget(localPage);
    grid->addWidget(m_pStack, 1, 0, 1, 2);

    // 1. The tree, the local thumbnails and the pane set.
    m_pTree = new CDirectoryTreeWidget(folderArea);
    folderGrid->addWidget(m_pTree, 0, 0);
    SThumbnailStyle localStyle;
    localStyle.captionAlignment = 132;
    localStyle.captionBold = true;
    // White names on a dark band, readable over light pictures too.
    localStyle.captionBackColor.fill(QColor(QStringLiteral("#000000")));
    localStyle.captionBackOpacity.fill(0.65f);
    localStyle.captionTextColor.fill(QColor(QStringLiteral("#ffffff")));
    localStyle.captionTextOpacity.fill(1.0f);
    m_pLocalThumbnails = new CThumbnailWidget(localStyle, nullptr, new CThumbnailListWidget);
    m_pLocalThumbnails->setObjectName(QStringLiteral("wdgLocalThumbnails"));
    m_pThumbSet = new CThumbSet;
    m_pThumbSet->setObjectName(QStringLiteral("wdgServerThumbnails"));
    m_pThumbSet->setCollapsible(true);
    m_pThumbSet->setMultiSelection(false);
    // The thumbnails are shown outside this item, in the layout passed in; only one of the two is
    // visible at a time.
    if (m_pThumbnailLayout) {
        m_pThumbnailLayout->addWidget(m_pLocalThumbnails);
        m_pThumbnailLayout->addWidget(m_pThumbSet);
    }

    // 2, 3. Texts and filters.
    m_pStack->setCurrentIndex(0);
    m_pEdtPath->setReadOnly(false);
    // The data "*" means no filter, while the text is translated; rebuildPanes looks only at the
    // data. Adding the first entry moves the index from -1 to 0, which would already start a
    // rebuild if the combo were connected here.
    m_pCmbModality->addItem(msg("Modality All"), QStringLiteral("*"));
    m_pCmbDate->addItem(msg("Date All"), QStringLiteral("*"));
    for (QComboBox* combo : {m_pCmbModality, m_pCmbDate})
        combo->setItemDelegate(new QStyledItemDelegate(combo)); // the combo owns it

    // 4. The help of the Smart Recordset button.
    for (const char* step : {
        // QT_TRANSLATE_NOOP only marks the text for the translation tools; the lookup itself is
        // left to msg() in the loop body.
        QT_TRANSLATE_NOOP("messages", "Set the image list option to [Server]."),
        QT_TRANSLATE_NOOP("messages", "Select a lateral cephalometric radiograph."),
        QT_TRANSLATE_NOOP("messages", "Click the [Smart Recordset] button."),
        QT_TRANSLATE_NOOP("messages", "Enter recordset information in the Smart Recordset window."),
        QT_TRANSLATE_NOOP("messages", "Images acquired on the same date with the cephalometric image are registered to the recordset."),
    })
        m_smartRecordsetSteps << msg(step);

    // The buttons and the check box are connected by clicked, not toggled, so the setChecked calls
    // further down run no slot and show no message box.
    connect(m_pRdoServer, &QRadioButton::clicked, this, &CControlitemImageList::slotImageServer);
    connect(m_pRdoLocal, &QRadioButton::clicked, this, &CControlitemImageList::slotImageLocal);
    connect(m_pTree, &CDirectoryTreeWidget::signalDirectorySelected, this, &CControlitemImageList::slotDirectorySelected);
    connect(m_pEdtPath, &QLineEdit::returnPressed, this, &CControlitemImageList::slotImagePathEntered);
    // Connected before slotHideImageInRecordset, so directly connected receivers hear of the click
    // before the panes are rebuilt.
    connect(m_pChkHide, &QCheckBox::clicked, this, &CControlitemImageList::signalHideImageInRecordset);
    connect(m_pCmbModality, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CControlitemImageList::slotModalityChanged);
    connect(m_pCmbDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CControlitemImageList::slotDateChanged);
    connect(m_pChkHide, &QCheckBox::clicked, this, &CControlitemImageList::slotHideImageInRecordset);
    // Queued, so the item is added to the list widget in the GUI thread and not in the loader's.
    // Items can therefore still be waiting when another folder is chosen, which slotNewLocalImage
    // handles by the listing number.
    connect(m_pLoader.get(), &CLocalImageUpdater::signalNewImage, this, &CControlitemImageList::slotNewLocalImage,
            Qt::QueuedConnection);

    // 5, 6. The source and the hide box from the local settings.
    kalvora::CLocalSettingData* local = localSettings();
    // Without local settings the server is the source and the hide box stays unticked.
    const bool server = !local || local->isImportImageFromServer();
    m_pRdoServer->setChecked(server);
    m_pRdoLocal->setChecked(!server);
    m_pChkHide->setChecked(local && local->isHideImageInRecordset());
    if (server) {
        slotImageServer();
    } else {
        slotImageLocal();
        // Lists the folder the tree ended up on directly, so the first listing does not depend on
        // selectPath emitting signalDirectorySelected.
        slotDirectorySelected(m_pTree->currentPath());
    }
}

// The wait in stopLoader is limited, and destroying a QThread that still runs ends the program. A
// busy loader is therefore released from its owner and deletes itself once it has finished.
CControlitemImageList::~CControlitemImageList()
{
    stopLoader();
    // A loader still busy after the wait ends on its own; its items are dropped.
    if (m_pLoader->isRunning()) {
        disconnect(m_pLoader.get(), nullptr, this, nullptr);
        CLocalImageUpdater* loader = m_pLoader.release();
        connect(loader, &QThread::finished, loader, &QObject::deleteLater);
        // The receiver is the loader itself, as this item is about to vanish; without the
        // connection nobody would free items that are still emitted.
        connect(loader, &CLocalImageUpdater::signalNewImage, loader, [](QListWidgetItem* item) { delete item; });
    }
}

// The position in the table is the modality number, the same numbering as the cases in
// imageTypeOf: 1 gives "Cephalo", while -1 or 12 gives an empty name.
QString CControlitemImageList::modalityName(int modality)
{
    static const char* const names[] = {"Panorama", "Cephalo",  "CT",      "IO Sensor",  "IO Camera", "IO X-Ray",
                                        "DSLR",     "3D Photo", "Impression", "IO Scanner", "Capture",  "Other"};
    return modality >= 0 && modality < 12 ? QLatin1String(names[modality]) : QString();
}

// Maps modality and acquisition mode to the image type number, or -1 if the pair has none; the
// caller then keeps the modality name as text. Modality 1 with "lateral" gives 11, with an
// unlisted mode -1.
int CControlitemImageList::imageTypeOf(int modality, const QString& acquisitionMode)
{
    // Compares the whole text, ignoring case, so "Right" does not match "Model Right": with
    // modality 6 they give 5 and 20.
    auto is = [&acquisitionMode](const char* text) {
        return acquisitionMode.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    };
    struct SMode
    {
        const char* mode = nullptr;
        int type = 0;
    };
    auto lookUp = [&is](std::initializer_list<SMode> modes) {
        for (const SMode& m : modes)
            if (is(m.mode))
                return m.type;
        return -1;
    };
    switch (modality) {
    case 0:
        // The only case that searches within the mode, and the only mode-dependent one that never
        // yields -1: any text containing "TMJ" gives 15, everything else, an empty mode included,
        // gives 14.
        return acquisitionMode.contains(QLatin1String("TMJ"), Qt::CaseInsensitive) ? 15 : 14;
    case 1:
        return lookUp({{"Lateral", 11}, {"PA", 12}, {"SMV", 13}, {"Carpus", 16}});
    case 6:
        return lookUp({{"Facial Lateral", 0}, {"Facial PA", 1}, {"Facial A45", 2}, {"Facial Smile", 3},
                       {"Right", 5}, {"Front", 6}, {"Left", 7}, {"Upper", 8}, {"Lower", 9}, {"Bite", 10},
                       {"Model", 19}, {"Model Right", 20}, {"Model Front", 21}, {"Model Left", 22},
                       {"Model Upper", 23}, {"Model Lower", 24}});
    case 7:
        return 4;
    case 9:
        return lookUp({{"Upper", 17}, {"Lower", 18}});
    case 10:
        return 40;
    default:
        return -1;
    }
}

// The types imageTypeOf gives for modalities 0 and 1. They decide whether a pane's Smart Recordset
// button is enabled and which of its pictures go into the dialog.
bool CControlitemImageList::isSmartRecordsetType(int type)
{
    return type == 11 || type == 12 || type == 13 || type == 16 || type == 14 || type == 15;
}

// Takes the first ten characters as the day, so "2024-03-05T10:20:30" is read as 2024-03-05 and
// then written in the configured format. The result is both the key of a pane and the value the
// date filter compares.
QString CControlitemImageList::dateTextOf(const QString& acquisitionTime)
{
    return kalvora::dateToString(kalvora::dateFromString(acquisitionTime.left(10), QStringLiteral("yyyy-MM-dd")),
                                 kalvora::getDateFormat());
}

// Replaces all entries by the given images. "unassigned" holds the file names that stay visible
// while the hide box is ticked. While updates are disabled the call changes nothing, and the list
// passed is not kept for later.
void CControlitemImageList::setServerImageList(const QVector<SImageInfo>& images, const QStringList& unassigned)
{
    if (!m_bUpdatesEnabled)
        return;
    m_lstModalityNames.clear();
    m_lstDateTexts.clear();
    m_vecEntries.clear();
    m_lstUnassigned = unassigned;
    const QStringList importable = importableModalities();
    QVector<QDate> dates;
    for (const SImageInfo& image : images) {
        const QString name = modalityName(image.modality);
        // CT and IO Scanner are left out even if the settings list them as importable.
        if (!importable.contains(name) || name == QLatin1String("CT") || name == QLatin1String("IO Scanner"))
            continue;
        SServerEntry entry;
        entry.modalityName = name;
        entry.info.text = name;
        entry.info.name = CThumbnailWidget::makeItemCaption(name, QDateTime::fromString(image.dtAcqTime, Qt::ISODate));
        entry.info.image = kalvora::CThumbnailManager::getThumbByImageFilename(image.strImgFileName);
        // A missing thumbnail is only logged; the entry stays in the list and can still be
        // filtered and deleted.
        if (entry.info.image.isNull())
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                       QStringLiteral("updateImageList : getThumbByImageFilename - imgThumbnail is null (%1)")
                                           .arg(image.strImgFileName));
        if (!m_lstModalityNames.contains(name))
            m_lstModalityNames << name;
        // Parsed from the same ten characters as in dateTextOf, so that the sort date and the
        // pane's text belong to the same day.
        entry.date = kalvora::dateFromString(image.dtAcqTime.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!dates.contains(entry.date))
            dates << entry.date;
        entry.info.setUrlText(0, image.strImgFileName);
        const int type = imageTypeOf(image.modality, image.strAcqMode);
        // The type's text replaces the modality name only if a type was found. A "Cephalo" picture
        // with an unlisted mode keeps "Cephalo" as its text.
        if (type >= 0)
            entry.info.text = kalvora::imageTypeToString(type);
        // Read back through imageTypeFromString when the Smart Recordset button and dialog look
        // for usable pictures, so it has to be the text from imageTypeToString.
        entry.info.setUrlText(1, entry.info.text);
        entry.info.setUrlText(2, image.dtAcqTime);
        m_vecEntries.append(entry);
    }
    // Days by the date itself, newest first; shown in the configured format.
    std::sort(dates.begin(), dates.end(), [](const QDate& a, const QDate& b) { return a > b; });
    // Uses the same format as dateTextOf; otherwise a chosen day would equal no pane's text and
    // the filter would show nothing.
    for (const QDate& date : qAsConst(dates))
        m_lstDateTexts << kalvora::dateToString(date, kalvora::getDateFormat());
    rebuildPanes();
    {
        // clear() and the first addItem both move the current index, and each would run
        // slotDateChanged with a rebuild.
        const QSignalBlocker blocker(m_pCmbDate);
        m_pCmbDate->clear();
        m_pCmbDate->addItem(msg("Date All"), QStringLiteral("*"));
        for (const QString& text : qAsConst(m_lstDateTexts))
            m_pCmbDate->addItem(text, text);
        m_pCmbDate->setCurrentIndex(0);
    }
    {
        const QSignalBlocker blocker(m_pCmbModality);
        m_pCmbModality->clear();
        m_pCmbModality->addItem(msg("Modality All"), QStringLiteral("*"));
        // Sorted as a copy, so m_lstModalityNames keeps the order in which the names arrived.
        QStringList names = m_lstModalityNames;
        names.sort(Qt::CaseSensitive);
        for (const QString& name : qAsConst(names))
            m_pCmbModality->addItem(name, name);
        m_pCmbModality->setCurrentIndex(0);
    }
}

// Removes the first entry with exactly this file name, case included, and leaves the filters as
// they are. An unknown name removes nothing, but the panes are still rebuilt.
void CControlitemImageList::removeServerImage(const QString& fileName)
{
    for (int i = 0; i < m_vecEntries.size(); ++i) {
        if (m_vecEntries.at(i).info.urlText(0) == fileName) {
            m_vecEntries.removeAt(i);
            break;
        }
    }
    rebuildPanes();
}

// Makes the panes anew from m_vecEntries under the current filters; the entries themselves are not
// changed. A picture is shown only if it passes the hide, modality and date checks, and a day
// without such a picture gets no pane.
void CControlitemImageList::rebuildPanes()
{
    const QString dateFilter = m_pCmbDate->currentData().toString();
    const QString modalityFilter = m_pCmbModality->currentData().toString();
    const bool hide = m_pChkHide->isChecked();
    // Every pane is replaced here, so a CThumbPane pointer from before the call must not be used
    // afterwards.
    m_pThumbSet->clearPanes();

    // Panes in the order of their days, newest first.
    QVector<int> order(m_vecEntries.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indexes instead of the entries, and stably: pictures of the same day keep the order in
    // which the server list gave them.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return m_vecEntries.at(a).date > m_vecEntries.at(b).date; });
    for (int i : qAsConst(order)) {
        const SServerEntry& entry = m_vecEntries.at(i);
        const QString dateText = dateTextOf(entry.info.urlText(2));
        // Case is ignored for the file names here, unlike in removeServerImage.
        if (hide && !m_lstUnassigned.contains(entry.info.urlText(0), Qt::CaseInsensitive))
            continue;
        if (modalityFilter != QLatin1String("*") && modalityFilter != entry.modalityName)
            continue;
        if (dateFilter != QLatin1String("*") && dateFilter != dateText)
            continue;
        // The first visible picture of a day creates its pane, and later ones find it by the day's
        // text. Because the entries come newest first, appending the panes already gives the right
        // order.
        int index = m_pThumbSet->indexOfPane(dateText, nullptr);
        CThumbPane* pane = index >= 0 ? m_pThumbSet->getPane(index) : addDatePane(dateText);
        if (!pane)
            continue;
        CThumbnailWidget* widget = pane->getThumbnailWidget(0);
        if (!widget) {
            widget = new CThumbnailWidget(SThumbnailStyle(), pane, new CThumbnailListWidget);
            connect(widget, &CThumbnailWidget::signalContextMenu, this, &CControlitemImageList::slotServerImageContextMenu);
            pane->setThumbnailWidget(0, widget);
            // A list made just now has not been given the current ratio yet, so it is applied
            // again after the widget is in its pane.
            m_pThumbSet->setThumbnailRatio(m_fRatio);
            m_pLocalThumbnails->setThumbnailRatio(m_fRatio);
        }
        widget->addItem(entry.info);
    }
    // Has to follow the filling, as the buttons depend on the pictures that are now in the panes.
    updateSmartRecordsetButtons();
}

// Returns null if the set refuses the pane; rebuildPanes then skips that picture.
CThumbPane* CControlitemImageList::addDatePane(const QString& dateText)
{
    // Added in day order by the caller, so no sorting by the text here.
    const int index = m_pThumbSet->addPane(dateText, false);
    if (index < 0)
        return nullptr;
    CThumbPane* pane = m_pThumbSet->getPane(index);
    pane->setHeaderSelectable(false);
    pane->setSmartRecordsetButtonsVisible(true);
    pane->getSmartRecordsetButton()->setText(msg("Smart Recordset"));
    pane->getHelpButton()->setToolTip(kalvora::stepsToolTip(msg("Create a Smart Recordset"), m_smartRecordsetSteps));
    connect(pane, &CThumbPane::signalSmartRecordsetClicked, this, &CControlitemImageList::slotSmartRecordset);
    connect(pane, &CThumbPane::signalSmartRecordsetHelpClicked, this, &CControlitemImageList::slotSmartRecordsetHelp);
    return pane;
}

// Enables a pane's button if at least one picture in it has a type that isSmartRecordsetType
// accepts. Only shown pictures count, so a filter can disable the button of a day that has
// suitable pictures.
void CControlitemImageList::updateSmartRecordsetButtons()
{
    for (int i = 0; i < m_pThumbSet->paneCount(); ++i) {
        CThumbPane* pane = m_pThumbSet->getPane(i);
        CThumbnailWidget* widget = pane ? pane->getThumbnailWidget(0) : nullptr;
        if (!widget)
            continue;
        bool any = false;
        for (int row = 0; row < widget->listWidget()->count() && !any; ++row)
            if (auto* item = dynamic_cast<CThumbnailListWidgetItem*>(widget->listWidget()->item(row)))
                any = isSmartRecordsetType(kalvora::imageTypeFromString(item->itemData().urlText(1)));
        pane->getSmartRecordsetButton()->setEnabled(any);
    }
}

// Returns null if the pane is null or has no thumbnail widget. Otherwise the dialog is filled but
// not shown; that is left to the caller.
CPatientSmartRecordset* CControlitemImageList::createSmartRecordsetDialog(CThumbPane* pane)
{
    CThumbnailWidget* widget = pane ? pane->getThumbnailWidget(0) : nullptr;
    if (!widget)
        return nullptr;
    QVector<SThumbnailInfo> chosen;
    for (int row = 0; row < widget->listWidget()->count(); ++row)
        if (auto* item = dynamic_cast<CThumbnailListWidgetItem*>(widget->listWidget()->item(row)))
            if (isSmartRecordsetType(kalvora::imageTypeFromString(item->itemData().urlText(1))))
                chosen << item->itemData();
    auto* dialog = new CPatientSmartRecordset(parentWidget());
    dialog->setOwner(getOwner());
    // All pictures of a pane share one day, so the first one gives the date for all. Without a
    // suitable picture no date is set and the dialog gets an empty list.
    if (!chosen.isEmpty())
        dialog->setCreatedDate(dateTextOf(chosen.first().urlText(2)));
    dialog->setImages(chosen);
    return dialog;
}

void CControlitemImageList::setThumbnailRatio(float ratio)
{
    // Remembered because panes come and go: rebuildPanes applies it to thumbnail widgets made
    // later.
    m_fRatio = ratio;
    m_pThumbSet->setThumbnailRatio(ratio);
    m_pLocalThumbnails->setThumbnailRatio(ratio);
}

void CControlitemImageList::slotSmartRecordset(CThumbPane* pane) { emit signalSmartRecordset(pane); }

QString CControlitemImageList::smartRecordsetHelp() const
{
    return kalvora::stepsToolTip(msg("Create a Smart Recordset"), m_smartRecordsetSteps);
}

void CControlitemImageList::slotSmartRecordsetHelp(const QPoint& global)
{
    QToolTip::showText(global, kalvora::stepsToolTip(msg("Create a Smart Recordset"), m_smartRecordsetSteps), this);
}

void CControlitemImageList::slotModalityChanged(int) { rebuildPanes(); }

void CControlitemImageList::slotDateChanged(int) { rebuildPanes(); }

// The message appears only when the box is being ticked, and it merely informs: whatever the
// answer, the filter takes effect and is stored.
void CControlitemImageList::slotHideImageInRecordset(bool checked)
{
    kalvora::CLocalSettingData* local = localSettings();
    if (checked && local && local->isShowMessageBoxWhenUncheckShowAllImage()) {
        bool ticked = false;
        const int answer = kalvora::showMessageBoxWithCheckBox(
            msg("Message"), msg("Enabling this option only shows images that have not been assigned to Recordsets."),
            msg("Do not show again"), 1, &ticked, this);
        // The message is switched off only if it was answered with 1 and its box was ticked;
        // closing it any other way keeps it for the next time.
        local->setShowMessageBoxWhenUncheckShowAllImage(!(answer == 1 && ticked));
    }
    rebuildPanes();
    if (local)
        local->setHideImageInRecordset(checked);
}

void CControlitemImageList::slotServerImageContextMenu(const QPoint& global, QListWidgetItem* item)
{
    // A null item, or one of another class, leaves the file name empty, and no menu is opened.
    auto* thumb = dynamic_cast<CThumbnailListWidgetItem*>(item);
    const QString fileName = thumb ? thumb->itemData().urlText(0) : QString();
    if (fileName.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* remove = menu.addAction(msg("Delete Image from Server"));
    remove->setShortcut(QKeySequence());
    // exec returns null if the menu is dismissed, which never equals the action.
    if (menu.exec(global) == remove)
        askDeleteServerImage(fileName);
}

// Access is checked first; after that the user passes exactly one more step, the security code if
// it is enabled for deletion, or else the warning, where only the answer 1 goes on. No entry is
// removed here: the picture stays in its pane until removeServerImage is called.
void CControlitemImageList::askDeleteServerImage(const QString& fileName)
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("Delete Image from Server"));
    CFeatureSecurity security(this);
    if (!security.checkAccess(CFeatureSecurity::eDeleteData))
        return;
    if (security.isAskEnabled(CFeatureSecurity::eDeleteData)) {
        CSecurityCodeDialog dialog(this);
        dialog.setOwner(getOwner());
        if (dialog.exec() != QDialog::Accepted)
            return;
    } else if (kalvora::showMessageBox(QStringLiteral("WARNING"),
                                       msg("Are you sure you want to delete the image from the server completely?"), 2,
                                       this, true, true) != 1) {
        return;
    }
    emit signalDeleteServerImage(fileName);
}

// Also called by the constructor, not only on a click, so it must work before any server list has
// arrived. The panes are kept while the local page is shown and simply reappear.
void CControlitemImageList::slotImageServer()
{
    m_pLocalThumbnails->hide();
    m_pThumbSet->show();
    m_pStack->setCurrentIndex(0);
    updateSmartRecordsetButtons();
    if (kalvora::CLocalSettingData* local = localSettings())
        local->setImportImageFromServer(true);
}

void CControlitemImageList::slotImageLocal()
{
    m_pThumbSet->hide();
    m_pLocalThumbnails->show();
    m_pStack->setCurrentIndex(1);
    kalvora::CLocalSettingData* local = localSettings();
    QString path;
    if (local) {
        local->setImportImageFromServer(false);
        path = local->getLocalSelectedPath()->getLastLocalPath();
    }
    // Used if no folder was stored or there are no local settings. locate gives an empty string if
    // the pictures folder does not exist.
    if (path.isEmpty())
        path = QStandardPaths::locate(QStandardPaths::PicturesLocation, QString(), QStandardPaths::LocateDirectory);
    m_pTree->selectPath(path);
}

// Only an existing folder is taken over, as an absolute path; for other input neither the tree nor
// the text changes. The path goes through the tree, so the tree's selection and the listed folder
// stay together.
void CControlitemImageList::slotImagePathEntered()
{
    const QFileInfo info(m_pEdtPath->text());
    if (!m_pEdtPath->text().isEmpty() && info.isDir())
        m_pTree->selectPath(info.absoluteFilePath());
}

bool CControlitemImageList::isLoadingLocalImages() const { return m_pLoader && m_pLoader->isRunning(); }

// Asks the loader to stop and waits for a limited time, so it can return while the thread is still
// running. Callers have to check isRunning() before they reuse or destroy the loader.
void CControlitemImageList::stopLoader()
{
    if (!m_pLoader || !m_pLoader->isRunning())
        return;
    m_pLoader->setStop(true);
    m_pLoader->wait(kalvora::CWaits::localImages());
}

// The loader is stopped first, because its directory and listing number may only be changed while
// it is not running. An empty path clears the view but does not overwrite the stored last folder.
void CControlitemImageList::slotDirectorySelected(const QString& path)
{
    stopLoader();
    if (!path.isEmpty())
        if (kalvora::CLocalSettingData* local = localSettings())
            local->getLocalSelectedPath()->setLastLocalPath(path);
    m_pEdtPath->setText(path);
    m_pLocalThumbnails->clear();
    // Items of an earlier listing that still wait in the event queue are dropped.
    ++m_nListing;
    // The number is raised before this return, so items a busy loader still delivers for the old
    // folder do not land in the cleared list.
    if (m_pLoader->isRunning())
        return; // still busy after the wait: it ends on its own, this folder is not listed
    QDir dir(path);
    dir.setNameFilters({QStringLiteral("*.dcm"), QStringLiteral("*.png"), QStringLiteral("*.tif"),
                        QStringLiteral("*.tiff"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                        QStringLiteral("*.bmp"), QStringLiteral("*.stl")});
    dir.setFilter(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    m_pLoader->setDirectory(path.isEmpty() ? QDir(QString()) : dir);
    m_pLoader->setListing(m_nListing);
    m_pLoader->start(QThread::InheritPriority);
}

// Takes ownership of the item: it is either handed to the list or deleted here.
void CControlitemImageList::slotNewLocalImage(QListWidgetItem* item)
{
    if (!item)
        return;
    // If folder A was listing 4 and folder B is listing 5, an item marked 4 that arrives after the
    // switch is deleted and does not show up among B's pictures.
    if (item->data(CLocalImageUpdater::kListingRole).toInt() != m_nListing) {
        delete item;
        return;
    }
    m_pLocalThumbnails->listWidget()->addItem(item); // the list owns it
}
