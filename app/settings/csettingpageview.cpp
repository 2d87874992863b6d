/*
 * Builds the page's two tabs of controls, partly from constant tables, and ties them to the CView
 * inside the setting data. Construction runs in a fixed order: the modality names are fetched, the
 * form is built, the stored values are loaded, and only then are the signals connected. m_selected
 * and m_all hold the modality lists; the two table widgets only draw them. The button slots
 * therefore change m_selected, let refreshTables redraw both tables and store the box, and then
 * set the current row again.
 */
#include "settings/csettingpageview.h"

#include "chttpclient.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "transfer/crequestgroup.h"
#include "translation.h"
#include "zezedor/cgetrecordsetmodalities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using CView = kalvora::CSharingSettingData::CView;

namespace {

using kalvora::msg;

// slotClickedRemove refuses these names, so the user cannot take them out of the box, though they
// can still be moved up and down. The list does not put them there: a name absent from the loaded
// box is not added from here.
const QStringList kFixedInBox = {"Cephalo_Lateral", "Photo_Lateral", "Cephalo_PA", "Photo_PA", "ModelPhoto", "Cephalo_SMV"};

// The server image kinds in the order they are stored, with their boxes.
const std::pair<const char*, const char*> kServerKinds[] = {
    {"Panorama", "chkSetModalityPanorama"}, {"Cephalo", "chkSetModalityCephalo"},
    {"DSLR", "chkSetModalityDSLR"},         {"IO Camera", "chkSetModalityIOCamera"},
    {"IO Sensor", "chkSetModalityIOSensor"}, {"IO Scanner", "chkSetModalityIOScanner"},
};

// Each row ties a check box to the getter and setter of one flag of the view. buildForm creates
// the boxes in this order, so box i in m_displayBoxes belongs to row i, and loadSetting and
// connectControls rely on that index. The texts are only marked for translation here; msg
// translates them when the form is built.
const struct
{
    const char* name = nullptr;
    const char* text = nullptr;
    // Pointers to members let one loop serve all the items; the view is supplied at the call, as
    // in (view->*get)().
    bool (CView::*get)() const = nullptr;
    void (CView::*set)(bool) = nullptr;
} kDisplay[] = {
    {"chkPatientInfoName", QT_TRANSLATE_NOOP("messages", "Patient Name"), &CView::isDisplayPatientName, &CView::setDisplayPatientName},
    {"chkPatientInfoChart", QT_TRANSLATE_NOOP("messages", "Chart Number"), &CView::isDisplayChartNumber, &CView::setDisplayChartNumber},
    {"chkPatientInfoAge", QT_TRANSLATE_NOOP("messages", "Age"), &CView::isDisplayAge, &CView::setDisplayAge},
    {"chkPatientInfoBirth", QT_TRANSLATE_NOOP("messages", "Date of Birth"), &CView::isDisplayDateOfBirth, &CView::setDisplayDateOfBirth},
    {"chkPatientInfoGender", QT_TRANSLATE_NOOP("messages", "Gender"), &CView::isDisplayGender, &CView::setDisplayGender},
    {"chkPatientInfoDoctor", QT_TRANSLATE_NOOP("messages", "Doctor"), &CView::isDisplayDoctor, &CView::setDisplayDoctor},
    {"chkPatientInfoRace", QT_TRANSLATE_NOOP("messages", "Race"), &CView::isDisplayRace, &CView::setDisplayRace},
    {"chkPatientInfoOccupation", QT_TRANSLATE_NOOP("messages", "Occupation"), &CView::isDisplayOccupation, &CView::setDisplayOccupation},
};

// Makes a one-column table without rows, from which one row at a time can be selected but not
// edited. The parent owns it, and refreshTables fills it.
QTableWidget* table(QWidget* parent, const char* name, const char* header)
{
    auto* t = new QTableWidget(0, 1, parent);
    t->setObjectName(QLatin1String(name));
    t->setHorizontalHeaderLabels({msg(header)});
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setHighlightSections(false);
    t->verticalHeader()->hide();
    t->setShowGrid(false);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without focus the arrow keys cannot move the current row, but a mouse click still sets it,
    // and currentRow is what the button slots act on.
    t->setFocusPolicy(Qt::NoFocus);
    return t;
}

} // namespace

// Built at the first call and shared by later ones: 21 names written out, then Extra1 to Extra15,
// 36 in all. The order shows on screen, since refreshTables lists m_all from front to back.
const QStringList& CSettingPageView::fixedModalities()
{
    static const QStringList names = [] {
        QStringList list = {"Photo_Lateral",   "Photo_PA",        "Photo_A45",        "Photo_Smile",      "3D_Photo",
                            "Intraoral_Right", "Intraoral_Front", "Intraoral_Left",   "Intraoral_Upper",  "Intraoral_Lower",
                            "Cephalo_PA",      "Cephalo_SMV",     "Panorama",         "TMJ",              "Cephalo_Carpus",
                            "ModelPhoto",      "ModelPhoto_Right", "ModelPhoto_Front", "ModelPhoto_Left", "ModelPhoto_Upper",
                            "ModelPhoto_Lower"};
        for (int i = 1; i <= 15; ++i)
            list << QStringLiteral("Extra%1").arg(i);
        return list;
    }();
    return names;
}

CSettingPageView::CSettingPageView(kalvora::CSettingData* settingData, QWidget* parent)
    : QWidget(parent)
    , m_pSettingData(settingData)
{
    // fetchServerModalities assigns m_all only on success, so after a failure it is still empty
    // and the fixed names become the whole list.
    if (fetchServerModalities() == -1)
        m_all += fixedModalities();
    // loadSetting runs the same correction on the stored box, so refreshTables compares names that
    // have both been through it.
    kalvora::CSharingSettingData::CView::correctImageModalityBoxForCompatibility(m_all);
    buildForm();
    // Loading before connecting keeps the first fill from running the slots. A later loadSetting
    // does run them, so they write to the view while it is being read.
    loadSetting();
    connectControls();
}

CSettingPageView::~CSettingPageView() = default;

// Sends one request and waits for it here, so building the page can take as long as the MODALITIES
// wait. Every path that returns -1 leaves m_all as it was.
int CSettingPageView::fetchServerModalities()
{
    auto* request = new kpquellarclient::zezedor::CGetRecordsetModalities(
        kalvora::CCommonstore::getInstance().getHttpClient());
    const int wait = kalvora::CWaits::get("MODALITIES", kalvora::CWaits::kRequest);
    request->setTimeout(wait);
    kalvora::CRequestGroup group;
    QStringList names;
    int networkError = 0;
    int errorCode = 0;
    const int member = group.add(request, QStringLiteral("CGetRecordsetModalities"), [&, request](bool ok, int net, int code) {
        if (ok) {
            for (const auto& modality : request->modalities)
                names << modality.name;
            return;
        }
        networkError = net;
        // The check after the wait takes two zeros as success, so a failure that carries neither a
        // network error nor a server code is turned into -1. With net 3 and code 0 the code stays
        // 0, and networkError alone marks the failure.
        errorCode = net == 0 && code == 0 ? -1 : code;
        Logsink::GetInstance().Log(
            "Main", Logsink::Info,
            QStringLiteral("CGetRecordsetModalities : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                .arg(networkError)
                .arg(errorCode));
    });
    if (group.outcome(member).state == kalvora::CRequestGroup::eNotSent)
        return -1;
    const kalvora::CRequestGroup::EState state = group.wait(wait).outcomes.value(0).state;
    // When the time runs out the callback may not have run, and both error values are then still
    // 0. Without this test a silent server would pass for one that knows no modalities, and the
    // fixed list would not be used.
    if (state == kalvora::CRequestGroup::eTimedOut) {
        Logsink::GetInstance().Log("Main", Logsink::Debug, QStringLiteral("CGetRecordsetModalities : Not responding"));
        return -1;
    }
    if (networkError != 0 || errorCode != 0)
        return -1;
    // An answer without names still counts as success: the list is then empty, and the constructor
    // does not add the fixed names.
    m_all = names;
    return 0;
}

// Creates the widgets without stored values or signal connections. Qt parents own them, so the
// member pointers need no delete. It must run before loadSetting and connectControls, which use
// those pointers and the two box lists without a check.
void CSettingPageView::buildForm()
{
    setObjectName(QStringLiteral("CSettingPageView"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("wdgSettingTab"));
    layout->addWidget(tabs);
    auto* general = new QWidget(tabs);
    tabs->addTab(general, msg("General"));
    auto* form = new QFormLayout(general);
    auto* delegate = new QStyledItemDelegate(this);
    auto combo = [general, delegate](const char* name) {
        auto* box = new QComboBox(general);
        box->setObjectName(QLatin1String(name));
        box->setItemDelegate(delegate);
        return box;
    };
    form->addRow(new QLabel(msg("Image"), general));
    m_pCmbImageOption = combo("cmbSetImageOption");
    // loadSetting and the slots go by the item's index and not by the attached data, so the order
    // of the items carries the meaning.
    m_pCmbImageOption->addItem(msg("DICOM Tag"), 0);
    m_pCmbImageOption->addItem(msg("User Define"), 1);
    form->addRow(msg("Windowing Option"), m_pCmbImageOption);
    m_pEdtWidth = new QLineEdit(general);
    m_pEdtWidth->setObjectName(QStringLiteral("edtImageWidth"));
    // Width takes the range of an unsigned 16-bit number and level that of a signed one, so only a
    // level may be negative. Both fields start disabled until loadSetting knows the windowing
    // type.
    m_pEdtWidth->setValidator(new QIntValidator(0, 65535, m_pEdtWidth));
    m_pEdtWidth->setMaxLength(256);
    m_pEdtWidth->setEnabled(false);
    form->addRow(msg("Windowing Width"), m_pEdtWidth);
    m_pEdtLevel = new QLineEdit(general);
    m_pEdtLevel->setObjectName(QStringLiteral("edtImageLevel"));
    m_pEdtLevel->setValidator(new QIntValidator(-32768, 32767, m_pEdtLevel));
    m_pEdtLevel->setMaxLength(256);
    m_pEdtLevel->setEnabled(false);
    form->addRow(msg("Windowing Level"), m_pEdtLevel);
    form->addRow(new QLabel(msg("Overlay"), general));
    m_pCmbPatientInformation = combo("cmbSetPatientInformation");
    m_pCmbPatientInformation->addItem(msg("Patient Information On"), 0);
    m_pCmbPatientInformation->addItem(msg("Patient Information Off"), 1);
    form->addRow(msg("Patient Information On/Off"), m_pCmbPatientInformation);
    m_pCmbRatio = combo("cmbSetRatioOnScreen");
    // Must stay the first item: its text is translated, so the page recognises it by index 0.
    m_pCmbRatio->addItem(msg("Fit"));
    for (const char* ratio : {"40%", "60%", "80%", "100%", "120%", "140%", "160%"})
        m_pCmbRatio->addItem(QLatin1String(ratio));
    form->addRow(msg("Ratio on Screen"), m_pCmbRatio);
    form->addRow(new QLabel(msg("All Image"), general));
    auto* items = new QGroupBox(msg("Patient Information Item"), general);
    items->setObjectName(QStringLiteral("grbDisplayPatientInfo"));
    auto* itemGrid = new QGridLayout(items);
    for (const auto& entry : kDisplay) {
        auto* box = new QCheckBox(msg(entry.text), items);
        box->setObjectName(QLatin1String(entry.name));
        // The list's size before the append is the new box's index, which gives four boxes a row:
        // the sixth box has index 5 and goes to row 5 / 4 = 1, column 5 % 4 = 1.
        itemGrid->addWidget(box, m_displayBoxes.size() / 4, m_displayBoxes.size() % 4);
        m_displayBoxes << box;
    }
    form->addRow(items);

    auto* modality = new QWidget(tabs);
    tabs->addTab(modality, msg("Modality"));
    auto* grid = new QGridLayout(modality);
    grid->addWidget(new QLabel(msg("Server Image Modality"), modality), 0, 0, 1, 3);
    for (const auto& kind : kServerKinds) {
        auto* box = new QCheckBox(QLatin1String(kind.first), modality);
        box->setObjectName(QLatin1String(kind.second));
        // Three boxes a row below the heading: index 4 goes to row 1 + 4 / 3 = 2, column 1. The
        // six kinds fill rows 1 and 2, so a seventh would land in row 3 with the next heading
        // unless the widgets below move down.
        grid->addWidget(box, 1 + m_serverBoxes.size() / 3, m_serverBoxes.size() % 3);
        m_serverBoxes << box;
    }
    grid->addWidget(new QLabel(msg("Image Modality"), modality), 3, 0, 1, 3);
    m_pTblSelected = table(modality, "tbwSetModalityListImport", "Selected Modalities");
    m_pTblAll = table(modality, "tbwSetModalityListAll", "All Modalities");
    auto button = [modality](const char* name, const QString& text) {
        auto* push = new QPushButton(text, modality);
        push->setObjectName(QLatin1String(name));
        return push;
    };
    // The arrows follow the layout: the selected table stands in column 0 and the table of all
    // modalities in column 2, so adding points left and removing points right.
    m_pBtnAdd = button("btnSetModalityAdd", QStringLiteral("\u25c0"));
    m_pBtnRemove = button("btnSetModalityRemove", QStringLiteral("\u25b6"));
    m_pBtnUp = button("btnSetModalityUp", QStringLiteral("\u25b2"));
    m_pBtnDown = button("btnSetModalityDown", QStringLiteral("\u25bc"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* push : {m_pBtnUp, m_pBtnDown, m_pBtnAdd, m_pBtnRemove})
        buttons->addWidget(push);
    buttons->addStretch();
    grid->addWidget(m_pTblSelected, 4, 0);
    grid->addLayout(buttons, 4, 1);
    grid->addWidget(m_pTblAll, 4, 2);
    tabs->setCurrentIndex(0);
}

// Meant to be called once; a second call would connect every signal again and run each slot twice.
void CSettingPageView::connectControls()
{
    using P = CSettingPageView;
    connect(m_pCmbImageOption, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &P::slotChangedImageOption);
    connect(m_pEdtLevel, &QLineEdit::editingFinished, this, &P::slotSetImageLevel);
    connect(m_pEdtWidth, &QLineEdit::editingFinished, this, &P::slotSetImageWidth);
    connect(m_pCmbPatientInformation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &P::slotChangedPatientInformation);
    connect(m_pCmbRatio, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &P::slotChangedRatioOnScreen);
    for (int i = 0; i < m_displayBoxes.size(); ++i) {
        // The index is captured by value and finds the setter in kDisplay. The view is fetched at
        // each toggle instead of being kept, so the write goes to the one the setting data holds
        // at that moment.
        connect(m_displayBoxes.at(i), &QCheckBox::toggled, this, [this, i](bool on) {
            (m_pSettingData->getSharingSettingData()->getView()->*kDisplay[i].set)(on);
        });
    }
    for (QCheckBox* box : qAsConst(m_serverBoxes))
        connect(box, &QCheckBox::toggled, this, &P::slotChangedServerImageModality);
    connect(m_pBtnUp, &QPushButton::clicked, this, &P::slotClickedUp);
    connect(m_pBtnDown, &QPushButton::clicked, this, &P::slotClickedDown);
    connect(m_pBtnAdd, &QPushButton::clicked, this, &P::slotClickedAdd);
    connect(m_pBtnRemove, &QPushButton::clicked, this, &P::slotClickedRemove);
}

void CSettingPageView::loadSetting()
{
    const CView* view = m_pSettingData->getSharingSettingData()->getView();
    const int type = view->getWindowingType();
    // An unknown type leaves the combo without a selection: with two items, a stored 2 gives -1.
    // The two fields are enabled in that case, since they depend only on the type not being 0.
    m_pCmbImageOption->setCurrentIndex(type >= 0 && type < m_pCmbImageOption->count() ? type : -1);
    m_pEdtWidth->setEnabled(type != 0);
    m_pEdtLevel->setEnabled(type != 0);
    m_pEdtWidth->setText(QString::number(view->getWindowingWidth()));
    m_pEdtLevel->setText(QString::number(view->getWindowingCenter()));
    m_pCmbPatientInformation->setCurrentIndex(view->isPatientInformationOn() ? 0 : 1);
    for (int i = 0; i < m_displayBoxes.size(); ++i)
        m_displayBoxes.at(i)->setChecked((view->*kDisplay[i].get)());
    const QString ratio = view->getRatioOnScreen();
    // The stored word is the untranslated Fit, in any case; other values must equal an item
    // exactly. A stored 75% is not in the list, so nothing is selected, and the slot ignores that
    // index.
    m_pCmbRatio->setCurrentIndex(ratio.compare(QLatin1String("Fit"), Qt::CaseInsensitive) == 0
                                     ? 0
                                     : m_pCmbRatio->findText(ratio, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Taken as a local list before the loop, because on a reload each box that changes makes its
    // slot overwrite the stored kinds with a half-loaded state.
    const QStringList imported = view->getImportedImagesFromServer();
    for (int i = 0; i < m_serverBoxes.size(); ++i)
        m_serverBoxes.at(i)->setChecked(imported.contains(QLatin1String(kServerKinds[i].first)));
    m_selected.clear();
    QList<QString> box = view->getImageModalityBox();
    CView::correctImageModalityBoxForCompatibility(box);
    // Keeps the first of several equal names: A, B, A becomes A, B. slotClickedRemove takes out a
    // single entry and so relies on names being unique.
    for (const QString& name : qAsConst(box)) {
        if (!m_selected.contains(name))
            m_selected << name;
    }
    refreshTables();
}

// Redraws both tables from the lists. Emptying a table deletes its items and loses the current
// row, so callers read the row and its text before the call and set the row afterwards.
void CSettingPageView::refreshTables()
{
    m_pTblSelected->setRowCount(0);
    for (const QString& name : qAsConst(m_selected)) {
        const int row = m_pTblSelected->rowCount();
        m_pTblSelected->insertRow(row);
        m_pTblSelected->setItem(row, 0, new QTableWidgetItem(name));
    }
    m_pTblAll->setRowCount(0);
    for (const QString& name : qAsConst(m_all)) {
        // Rows of this table do not match indexes of m_all. With A, B, C in m_all and B selected,
        // C is in row 1 but at index 2, so slotClickedAdd goes by the text.
        if (m_selected.contains(name))
            continue;
        const int row = m_pTblAll->rowCount();
        m_pTblAll->insertRow(row);
        m_pTblAll->setItem(row, 0, new QTableWidgetItem(name));
    }
    // loadSetting ends here too, so the corrected box without duplicates reaches the view even if
    // the user changes nothing.
    m_pSettingData->getSharingSettingData()->getView()->setImageModalityBox(m_selected);
}

// Switches the controls one by one instead of the whole page, so the tabs can still be turned
// while editing is off.
void CSettingPageView::setEditable(bool editable)
{
    QList<QWidget*> controls = {m_pCmbImageOption, m_pCmbPatientInformation, m_pCmbRatio, m_pBtnAdd, m_pBtnRemove,
                                m_pBtnUp,          m_pBtnDown,               m_pTblSelected, m_pTblAll, m_pEdtWidth,
                                m_pEdtLevel};
    for (QCheckBox* box : qAsConst(m_serverBoxes))
        controls << box;
    for (QCheckBox* box : qAsConst(m_displayBoxes))
        controls << box;
    for (QWidget* control : qAsConst(controls))
        control->setEnabled(editable);
}

// Stores 1 for every index except 0, also for -1, when nothing is selected.
void CSettingPageView::slotChangedImageOption(int index)
{
    m_pSettingData->getSharingSettingData()->getView()->setWindowingType(index != 0 ? 1 : 0);
    m_pEdtWidth->setEnabled(index != 0);
    m_pEdtLevel->setEnabled(index != 0);
}

// Runs when editing ends, by Enter or loss of focus, and not at each key. Text that is no whole
// number leaves the stored value alone.
void CSettingPageView::slotSetImageLevel()
{
    bool ok = false;
    const int level = m_pEdtLevel->text().toInt(&ok);
    if (ok)
        m_pSettingData->getSharingSettingData()->getView()->setWindowingCenter(level);
}

void CSettingPageView::slotSetImageWidth()
{
    bool ok = false;
    const int width = m_pEdtWidth->text().toInt(&ok);
    if (ok)
        m_pSettingData->getSharingSettingData()->getView()->setWindowingWidth(width);
}

void CSettingPageView::slotChangedPatientInformation(int index)
{
    m_pSettingData->getSharingSettingData()->getView()->setPatientInformationOn(index == 0);
}

void CSettingPageView::slotChangedRatioOnScreen(int index)
{
    if (index < 0)
        return;
    m_pSettingData->getSharingSettingData()->getView()->setRatioOnScreen(index == 0 ? QStringLiteral("Fit")
                                                                                    : m_pCmbRatio->itemText(index));
}

// Rebuilds the whole list from the boxes, so the stored order is that of kServerKinds and not of
// the clicks: ticking DSLR and then Panorama stores Panorama first.
void CSettingPageView::slotChangedServerImageModality()
{
    QStringList kinds;
    for (int i = 0; i < m_serverBoxes.size(); ++i) {
        if (m_serverBoxes.at(i)->isChecked())
            kinds << QLatin1String(kServerKinds[i].first);
    }
    m_pSettingData->getSharingSettingData()->getView()->setImportedImagesFromServer(kinds);
}

void CSettingPageView::slotClickedAdd()
{
    const int row = m_pTblAll->currentRow();
    if (row < 0 || !m_pTblAll->item(row, 0))
        return;
    m_selected << m_pTblAll->item(row, 0)->text();
    refreshTables();
    // The next name has moved into the freed row, so repeated clicks add one name after another.
    // After the last of five rows, row 4, is added, four are left and row 3 becomes current; an
    // emptied table gives -1, no current cell.
    m_pTblAll->setCurrentCell(qMin(row, m_pTblAll->rowCount() - 1), 0);
}

void CSettingPageView::slotClickedRemove()
{
    const int row = m_pTblSelected->currentRow();
    if (row < 0 || !m_pTblSelected->item(row, 0))
        return;
    const QString name = m_pTblSelected->item(row, 0)->text();
    if (kFixedInBox.contains(name))
        return;
    // The name shows up in the other table only if m_all contains it.
    m_selected.removeOne(name);
    refreshTables();
    m_pTblSelected->setCurrentCell(qMin(row, m_pTblSelected->rowCount() - 1), 0);
}

void CSettingPageView::slotClickedUp()
{
    const int row = m_pTblSelected->currentRow();
    // Covers both no current row (-1) and the first row, which cannot move up. Rows of this table
    // equal indexes of m_selected, so the row can be used for the swap directly.
    if (row <= 0 || row >= m_selected.size())
        return;
    m_selected.swapItemsAt(row, row - 1);
    refreshTables();
    m_pTblSelected->setCurrentCell(row - 1, 0);
}

void CSettingPageView::slotClickedDown()
{
    const int row = m_pTblSelected->currentRow();
    // The last row cannot move down: with three names, row 2 is refused. The moved name stays
    // current afterwards, so further clicks carry it on.
    if (row < 0 || row >= m_selected.size() - 1)
        return;
    m_selected.swapItemsAt(row, row + 1);
    refreshTables();
    m_pTblSelected->setCurrentCell(row + 1, 0);
}
