/*
 * Shows the soft-tissue movement values kept on the server per classification and landmark, and
 * lets the user change them. The constructor builds the widgets, reads the settings and only then
 * connects the signals. The two boxes pick one entry of m_vecSettings, whose movements are written
 * into the rows. Save reads the rows back, merges the changed numbers into a freshly read server
 * record and pushes the result. Reading and pushing wait inside the call, and the dialog can be
 * destroyed meanwhile, so a QPointer is tested before members are used again.
 */
#include "cvtostosettingdialog.h"

#include "chttpclient.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "transfer/crequestgroup.h"
#include "transfer/cservercopyguard.h"
#include "zezedor/cgetvtostosettings.h"
#include "zezedor/cputvtostosettings.h"
#include "translation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

const char* const kOwner = "CommonModule";

// Captions the rows carry until showSetting writes the labels of a real setting over them. The
// order is the row order.
const char* const kDefaultLandmarks[Ui_CVTOSTOSettingDialog::kRowCount] = {
    "Columella point", "Subnasale", "Soft Tissue A-point", "Labrale superior", "Upper lip",
    "Stomion superius", "Upper embrasure", "Lower embrasure", "Stomion inferius", "Lower lip",
    "Labrale inferius", "Point 3", "Soft Tissue B-point", "Mentonlabial sulcus", "Soft Tissue pogonion",
    "soft Tissue gnathion", "Soft Menton", "Point 4", "Cervical point"};

void log(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(kOwner, level, text);
}

// Reading and pushing share this wait, so a save that does both can last up to two of them.
int settingsWait()
{
    return kalvora::CWaits::get("VTOSTOSETTINGS", 90000);
}

QLabel* axisLabel(QWidget* parent, const QString& name, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    label->setMaximumSize(24, 24);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit* valueEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedSize(60, 26);
    edit->setMaxLength(255);
    return edit;
}

} // namespace

// Creates the widgets under the given dialog, which owns them through Qt's parent chain.
// retranslateUi has to come last, because it writes into labels and buttons created here.
void Ui_CVTOSTOSettingDialog::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("CVTOSTOSettingDialog"));
    dialog->setMinimumWidth(714);
    dialog->setMaximumWidth(714);
    dialog->resize(714, 551);
    auto* outer = new QGridLayout(dialog);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(6, 6, 6, 0);
    wdgDialogCenter = new QWidget(dialog);
    wdgDialogCenter->setObjectName(QStringLiteral("wdgDialogCenter"));
    outer->addWidget(wdgDialogCenter, 0, 0);
    auto* centerGrid = new QGridLayout(wdgDialogCenter);
    centerGrid->setObjectName(QStringLiteral("gridLayout_3"));
    centerGrid->setSpacing(0);
    centerGrid->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridCenter"));
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(20, 12, 20, 16);
    centerGrid->addLayout(grid, 0, 0);

    lblVTOSettingClassTitle = new QLabel(wdgDialogCenter);
    lblVTOSettingClassTitle->setObjectName(QStringLiteral("lblVTOSettingClassTitle"));
    lblVTOSettingClassTitle->setFixedHeight(24);
    lblVTOSettingLandmarkTitle = new QLabel(wdgDialogCenter);
    lblVTOSettingLandmarkTitle->setObjectName(QStringLiteral("lblVTOSettingLandmarkTitle"));
    lblVTOSettingLandmarkTitle->setFixedHeight(24);
    grid->addWidget(lblVTOSettingClassTitle, 0, 0);
    grid->addWidget(lblVTOSettingLandmarkTitle, 0, 1);
    cmbVTOSettingClassTitle = new QComboBox(wdgDialogCenter);
    cmbVTOSettingClassTitle->setObjectName(QStringLiteral("cmbVTOSettingClassTitle"));
    cmbVTOSettingClassTitle->setFixedSize(242, 26);
    cmbVTOSettingLandmarkTitle = new QComboBox(wdgDialogCenter);
    cmbVTOSettingLandmarkTitle->setObjectName(QStringLiteral("cmbVTOSettingLandmarkTitle"));
    cmbVTOSettingLandmarkTitle->setFixedSize(242, 26);
    grid->addWidget(cmbVTOSettingClassTitle, 1, 0);
    grid->addWidget(cmbVTOSettingLandmarkTitle, 1, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    grbVTOSTOSetting = new QGroupBox(wdgDialogCenter);
    grbVTOSTOSetting->setObjectName(QStringLiteral("grbVTOSTOSetting"));
    grid->addWidget(grbVTOSTOSetting, 3, 0, 1, 3);

    auto* rowsGrid = new QGridLayout(grbVTOSTOSetting);
    rowsGrid->setObjectName(QStringLiteral("gridLayout"));
    rowsGrid->setHorizontalSpacing(0);
    rowsGrid->setVerticalSpacing(8);
    rowsGrid->setContentsMargins(10, 10, 10, 10);
    for (int i = 0; i < kRowCount; ++i) {
        const int number = i + 1;
        // Rows fill the grid in pairs, left then right. For i = 3, gridRow is 1 and column is 7,
        // so the fourth row stands at the right of the second line, and its X field is named
        // edtVTOSettingLandmark_4X.
        const int gridRow = i / 2;
        const int column = (i % 2) * 7;
        const QString base = QStringLiteral("VTOSettingLandmark_%1").arg(number);
        SSettingRow& row = rows[i];
        row.landmark = new QLabel(grbVTOSTOSetting);
        row.landmark->setObjectName(QStringLiteral("lbl") + base);
        row.xLabel = axisLabel(grbVTOSTOSetting, QStringLiteral("lbl") + base + QStringLiteral("X"), "X");
        row.x = valueEdit(grbVTOSTOSetting, QStringLiteral("edt") + base + QStringLiteral("X"));
        row.yLabel = axisLabel(grbVTOSTOSetting, QStringLiteral("lbl") + base + QStringLiteral("Y"), "Y");
        row.y = valueEdit(grbVTOSTOSetting, QStringLiteral("edt") + base + QStringLiteral("Y"));
        rowsGrid->addWidget(row.landmark, gridRow, column);
        // One spacer in the first line is enough, since its width holds for the whole grid column.
        if (gridRow == 0)
            rowsGrid->addItem(new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, column + 1);
        rowsGrid->addWidget(row.xLabel, gridRow, column + 2);
        rowsGrid->addWidget(row.x, gridRow, column + 3);
        rowsGrid->addWidget(row.yLabel, gridRow, column + 4);
        rowsGrid->addWidget(row.y, gridRow, column + 5);
    }
    // Column 6 is the gap between the halves: the left one uses columns 0 to 5, the right one 7 to
    // 12.
    rowsGrid->addItem(new QSpacerItem(40, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 6);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnVTOSettingModify = new QPushButton(grbVTOSTOSetting);
    btnVTOSettingModify->setObjectName(QStringLiteral("btnVTOSettingModify"));
    btnVTOSettingSave = new QPushButton(grbVTOSTOSetting);
    btnVTOSettingSave->setObjectName(QStringLiteral("btnVTOSettingSave"));
    btnVTOSettingCancel = new QPushButton(grbVTOSTOSetting);
    btnVTOSettingCancel->setObjectName(QStringLiteral("btnVTOSettingCancel"));
    for (QPushButton* button : {btnVTOSettingModify, btnVTOSettingSave, btnVTOSettingCancel}) {
        button->setFixedHeight(26);
        buttons->addWidget(button);
    }
    // Spans all 13 columns. Row 10 lies below the value rows while kRowCount is at most 20, as
    // index 19 lands in grid row 9; more rows need a higher number here.
    rowsGrid->addLayout(buttons, 10, 0, 1, 13);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setCenterButtons(true);
    buttonBox->setFixedHeight(46);
    buttonBox->setStandardButtons(QDialogButtonBox::Close);
    outer->addWidget(buttonBox, 1, 0);
    retranslateUi(dialog);
}

// Sets plain English texts. initDialog then replaces the title, the headings and the button texts
// with translated ones, so a text added here needs its counterpart there.
void Ui_CVTOSTOSettingDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    lblVTOSettingClassTitle->setText(QStringLiteral("Classification"));
    lblVTOSettingLandmarkTitle->setText(QStringLiteral("Landmark"));
    btnVTOSettingModify->setText(QStringLiteral("Modify"));
    btnVTOSettingSave->setText(QStringLiteral("Save"));
    btnVTOSettingCancel->setText(QStringLiteral("Cancel"));
    for (int i = 0; i < kRowCount; ++i)
        rows[i].landmark->setText(QString::fromLatin1(kDefaultLandmarks[i]));
}

CVTOSTOSettingDialog::CVTOSTOSettingDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_pUi(new Ui_CVTOSTOSettingDialog)
{
    m_pUi->setupUi(this);
    initDialog();
    connectSignals();
}

CVTOSTOSettingDialog::~CVTOSTOSettingDialog()
{
    // Frees just the struct of pointers. The widgets are children of the dialog and go with it
    // afterwards.
    delete m_pUi;
}

// The order matters: buildRows fills m_vecRows, which the validator loop, setEditMode and
// showSetting walk through. With an empty m_vecRows they would do nothing, and the fields would
// have no validator.
void CVTOSTOSettingDialog::initDialog()
{
    setWindowTitle(kalvora::msg("VTO/STO Setting"));
    translateButtonBox(m_pUi->buttonBox);
    m_pUi->lblVTOSettingClassTitle->setText(kalvora::msg("Classification"));
    m_pUi->lblVTOSettingLandmarkTitle->setText(kalvora::msg("Landmark"));
    m_pUi->btnVTOSettingModify->setText(kalvora::msg("Modify"));
    m_pUi->btnVTOSettingSave->setText(kalvora::msg("Save"));
    m_pUi->btnVTOSettingCancel->setText(kalvora::msg("Cancel"));
    buildRows();
    auto* delegate = new QStyledItemDelegate(this);
    m_pUi->cmbVTOSettingClassTitle->setItemDelegate(delegate);
    m_pUi->cmbVTOSettingLandmarkTitle->setItemDelegate(delegate);
    auto* validator = new QDoubleValidator(-999999.0, 999999.0, 6, this);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    for (SSettingRow* row : qAsConst(m_vecRows)) {
        row->x->setValidator(validator);
        row->y->setValidator(validator);
    }
    // Set before the fetch, so that the fields are already locked while the call waits for the
    // server.
    setEditMode(false);
    if (!fetchSettings())
        kalvora::showMessageBox(kalvora::msg("WARNING"), kalvora::msg("Failed to load the VTO/STO settings from the server."), 2, this);
    m_bSaved = false;
}

void CVTOSTOSettingDialog::buildRows()
{
    m_vecRows.clear();
    // The reference is essential: the vector holds the addresses of the elements in m_pUi->rows,
    // valid until the destructor deletes m_pUi. A copy per turn would leave dangling pointers.
    for (SSettingRow& row : m_pUi->rows)
        m_vecRows.append(&row);
}

// Runs after initDialog. If it ran earlier, clear() and addItem() in fillSelectors would already
// trigger slotComboBoxItemChanged while the boxes are half filled.
void CVTOSTOSettingDialog::connectSignals()
{
    connect(m_pUi->btnVTOSettingModify, &QPushButton::clicked, this, &CVTOSTOSettingDialog::slotClickedModifyBtn);
    connect(m_pUi->btnVTOSettingSave, &QPushButton::clicked, this, &CVTOSTOSettingDialog::slotClickedSaveBtn);
    connect(m_pUi->btnVTOSettingCancel, &QPushButton::clicked, this, &CVTOSTOSettingDialog::slotClickedCancelBtn);
    connect(m_pUi->cmbVTOSettingLandmarkTitle, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CVTOSTOSettingDialog::slotComboBoxItemChanged);
    connect(m_pUi->cmbVTOSettingClassTitle, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CVTOSTOSettingDialog::slotComboBoxItemChanged);
    connect(m_pUi->buttonBox, &QDialogButtonBox::clicked, this, &CVTOSTOSettingDialog::slotClickedButtonBox);
}

// Loads the settings into m_vecSettings and the boxes. When the read fails, the fetched list is
// empty, the boxes are filled from whatever is held, and false makes initDialog show the warning.
bool CVTOSTOSettingDialog::fetchSettings()
{
    QVector<SVTOSTOSetting> fetched;
    const QPointer<CVTOSTOSettingDialog> self(this);
    const bool succeeded = readServerSettings(&fetched);
    // The dialog went with its tab meanwhile.
    if (!self)
        return false;
    // Appends instead of replacing, so a further call would hold the settings twice. It is called
    // once, from initDialog.
    m_vecSettings += fetched;
    fillSelectors();
    return succeeded;
}

// Reads the complete list of settings and waits for the answer. It works on locals and on the
// caller's vector and touches no member after the wait, because the dialog may be gone by then.
// When the request is not sent, *out stays as it was; when it fails later, *out becomes empty.
bool CVTOSTOSettingDialog::readServerSettings(QVector<SVTOSTOSetting>* out)
{
    auto* request = new kpquellarclient::zezedor::CGetVTOSTOSettings(kalvora::CCommonstore::getInstance().getHttpClient());
    kalvora::CRequestGroup group;
    // With the group as context object, the connection ends when the group leaves scope, even if
    // the request lives longer.
    connect(request, &kpquellarclient::CApiBase::signalError, &group, [](QNetworkReply::NetworkError error) {
        log(Logsink::Info, QStringLiteral("Failed to fetch VTO STO setting: %1").arg(int(error)));
    });
    bool succeeded = false;
    QVector<SVTOSTOSetting> fetched;
    const int member = group.add(request, QStringLiteral("CGetVTOSTOSettings"),
                                 [&, request](bool ok, int networkError, int errorCode) {
                                     // Two conditions have to hold: the group reports ok and the
                                     // reply itself carries error code 0.
                                     if (ok && request->errorCode == 0) {
                                         log(Logsink::Info, QStringLiteral("Fetch VTO STO setting succeeded: %1")
                                                                .arg(request->settings.size()));
                                         fetched = request->settings;
                                         succeeded = true;
                                     } else {
                                         log(Logsink::Info,
                                             QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                                 .arg(networkError)
                                                 .arg(errorCode));
                                     }
                                 });
    // A request that was not sent gets no answer, so this returns before the wait.
    if (group.outcome(member).state == kalvora::CRequestGroup::eNotSent) {
        log(Logsink::Critical, QStringLiteral("Failed to fetch VTO STO setting"));
        return false;
    }
    // A timeout is only logged here; the result depends on whether the callback has set succeeded.
    if (group.wait(settingsWait()).outcomes.value(0).state == kalvora::CRequestGroup::eTimedOut)
        log(Logsink::Debug, QStringLiteral("CGetVTOSTOSettings : Not responding"));
    *out = fetched;
    return succeeded;
}

// Fills both boxes with the distinct names in m_vecSettings, in order of first appearance. Three
// settings A/1, A/2 and B/1 give the classes A, B and the landmarks 1, 2. The final call is needed
// because the signals are not connected yet during the first fill.
void CVTOSTOSettingDialog::fillSelectors()
{
    QComboBox* landmarks = m_pUi->cmbVTOSettingLandmarkTitle;
    QComboBox* classes = m_pUi->cmbVTOSettingClassTitle;
    landmarks->clear();
    classes->clear();
    for (const SVTOSTOSetting& setting : qAsConst(m_vecSettings)) {
        // Case-sensitive, so names that differ only in case get entries of their own, just as
        // selectedSetting compares them.
        if (landmarks->findText(setting.landmarkName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            landmarks->addItem(setting.landmarkName);
        if (classes->findText(setting.className, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            classes->addItem(setting.className);
    }
    showSelectedSetting();
}

// Returns the index of the first setting with both chosen names, or -1. The boxes are filled
// independently, so a pair such as B/2 can be chosen without a setting behind it; callers must
// test for -1 before indexing.
int CVTOSTOSettingDialog::selectedSetting() const
{
    const QString className = m_pUi->cmbVTOSettingClassTitle->currentText();
    const QString landmark = m_pUi->cmbVTOSettingLandmarkTitle->currentText();
    for (int i = 0; i < m_vecSettings.size(); ++i) {
        if (m_vecSettings.at(i).className == className && m_vecSettings.at(i).landmarkName == landmark)
            return i;
    }
    return -1;
}

void CVTOSTOSettingDialog::showSelectedSetting()
{
    const QString className = m_pUi->cmbVTOSettingClassTitle->currentText();
    const QString landmark = m_pUi->cmbVTOSettingLandmarkTitle->currentText();
    log(Logsink::Debug, QStringLiteral("CVTOSTOSettingDialog (ClassName : %1) (LandMark : %2).").arg(className, landmark));
    const int index = selectedSetting();
    if (index < 0)
        return;
    log(Logsink::Debug,
        QStringLiteral("CVTOSTOSettingDialog found! (ClassName : %1) (LandMark : %2).").arg(className, landmark));
    showSetting(m_vecSettings.at(index));
}

// Writes one setting into the rows and rebuilds m_rowMap, which links a movement's label to the
// row showing it. slotClickedSaveBtn relies on that map to find the typed values, so the two have
// to change together.
void CVTOSTOSettingDialog::showSetting(const SVTOSTOSetting& setting)
{
    m_rowMap.clear();
    // Brings back the rows hidden by the previous setting first; otherwise a longer setting after
    // a shorter one would fill rows that stay invisible.
    for (int number : qAsConst(m_hiddenRows)) {
        SSettingRow* row = m_vecRows.at(number);
        for (QWidget* w : {static_cast<QWidget*>(row->landmark), static_cast<QWidget*>(row->x),
                           static_cast<QWidget*>(row->y), static_cast<QWidget*>(row->xLabel),
                           static_cast<QWidget*>(row->yLabel)})
            w->setVisible(true);
    }
    m_hiddenRows.clear();
    int i = 0;
    for (const SSoftTissueMovement& movement : setting.softTissueLandmarkMovements) {
        if (m_rowMap.contains(movement.label))
            continue;
        // Movements beyond the last row get no entry in m_rowMap, so saving leaves their values
        // untouched.
        if (i >= m_vecRows.size())
            continue;
        SSettingRow* row = m_vecRows.at(i);
        row->landmark->setText(movement.label);
        // Six significant digits: a stored 1.23456789 appears as 1.23457. slotClickedSaveBtn
        // compares against exactly this format, so both places must use the same one.
        row->x->setText(QString::number(movement.x, 'g', 6));
        row->y->setText(QString::number(movement.y, 'g', 6));
        m_rowMap.insert(movement.label, row);
        ++i;
    }
    // i continues from the rows just filled. With 19 rows and 5 movements shown, rows 5 to 18 are
    // hidden and noted for the next call.
    for (; i < m_vecRows.size(); ++i) {
        m_hiddenRows.append(i);
        SSettingRow* row = m_vecRows.at(i);
        for (QWidget* w : {static_cast<QWidget*>(row->landmark), static_cast<QWidget*>(row->x),
                           static_cast<QWidget*>(row->y), static_cast<QWidget*>(row->xLabel),
                           static_cast<QWidget*>(row->yLabel)})
            w->setVisible(false);
    }
}

// Switches between looking and editing. The two boxes are locked while editing, so selectedSetting
// still names the setting whose values are in the fields when Save or Cancel is pressed.
void CVTOSTOSettingDialog::setEditMode(bool edit)
{
    for (SSettingRow* row : qAsConst(m_vecRows)) {
        for (QWidget* w : {static_cast<QWidget*>(row->landmark), static_cast<QWidget*>(row->x),
                           static_cast<QWidget*>(row->y), static_cast<QWidget*>(row->xLabel),
                           static_cast<QWidget*>(row->yLabel)})
            w->setEnabled(edit);
    }
    m_pUi->btnVTOSettingSave->setVisible(edit);
    m_pUi->btnVTOSettingCancel->setVisible(edit);
    m_pUi->btnVTOSettingModify->setVisible(!edit);
    m_pUi->lblVTOSettingClassTitle->setEnabled(!edit);
    m_pUi->lblVTOSettingLandmarkTitle->setEnabled(!edit);
    m_pUi->cmbVTOSettingClassTitle->setEnabled(!edit);
    m_pUi->cmbVTOSettingLandmarkTitle->setEnabled(!edit);
}

void CVTOSTOSettingDialog::slotClickedModifyBtn()
{
    setEditMode(true);
}

void CVTOSTOSettingDialog::slotClickedCancelBtn()
{
    // Typed text lives only in the fields until it is saved, so writing the held setting again
    // discards it.
    showSelectedSetting();
    setEditMode(false);
}

void CVTOSTOSettingDialog::slotComboBoxItemChanged(int)
{
    showSelectedSetting();
}

void CVTOSTOSettingDialog::slotClickedButtonBox(QAbstractButton*)
{
    // The dialog result tells the caller whether at least one save reached the server while it was
    // open. A later failed save does not reset the flag.
    if (m_bSaved)
        accept();
    else
        reject();
}

// Compares the fields with the held setting, stores the difference and leaves edit mode whatever
// the outcome. Without a selected setting nothing is stored.
void CVTOSTOSettingDialog::slotClickedSaveBtn()
{
    const int index = selectedSetting();
    if (index >= 0) {
        // The held setting is the server's as read, until the server took a change.
        const SVTOSTOSetting read = m_vecSettings.at(index);
        // Two copies are kept: read is the state before typing, typed the state after it.
        // storeOntoServerCopy tells the user's changes from the rest by their difference.
        SVTOSTOSetting typed = read;
        bool changed = false;
        // A field left as shown keeps the stored value, not its rounded text.
        const auto take = [&changed](const QLineEdit* field, double& value) {
            // Shown as 1.23457 and left alone, a stored 1.23456789 stays exact. Parsing the text
            // regardless would round it and count as a change.
            if (field->text() == QString::number(value, 'g', 6))
                return;
            value = field->text().toDouble();
            changed = true;
        };
        for (SSoftTissueMovement& movement : typed.softTissueLandmarkMovements) {
            // Null for a label without a row; such a movement keeps its stored value.
            if (SSettingRow* row = m_rowMap.value(movement.label)) {
                take(row->x, movement.x);
                take(row->y, movement.y);
            }
        }
        // Nothing typed stores nothing.
        const QPointer<CVTOSTOSettingDialog> self(this);
        SVTOSTOSetting stored;
        // changed is tested first, so a save without edits sends no request at all.
        const bool pushed = changed && storeOntoServerCopy(read, typed, &stored);
        // The dialog went with its tab during the wait: the server has the change.
        if (!self)
            return;
        if (pushed) {
            // Takes the merged record, which may also contain values from another workstation, so
            // showing it again can alter fields the user did not edit.
            m_vecSettings[index] = stored;
            m_bSaved = true;
            showSelectedSetting();
        } else if (changed) {
            kalvora::showMessageBox(kalvora::msg("WARNING"), kalvora::msg("Failed to save the VTO/STO settings on the server."), 2, this);
            // Puts the held values back into the fields, so the rows do not show numbers that were
            // not confirmed as stored.
            showSelectedSetting();
        }
    }
    setEditMode(false);
}

// A three-way merge of read, typed and the server's current record. Returns true with the pushed
// record in *stored. Returns false, leaving *stored alone, when the read or the push fails, the
// record is gone or the dialog was destroyed.
bool CVTOSTOSettingDialog::storeOntoServerCopy(const SVTOSTOSetting& read, const SVTOSTOSetting& typed,
                                               SVTOSTOSetting* stored)
{
    // The server's record as it is now: another workstation may have stored
    // other values of it since this dialog read it.
    QVector<SVTOSTOSetting> list;
    const QPointer<CVTOSTOSettingDialog> self(this);
    if (!readServerSettings(&list) || !self)
        return false;
    // Points into list, which therefore must stay unchanged until the merge is done.
    const SVTOSTOSetting* now = nullptr;
    for (const SVTOSTOSetting& setting : qAsConst(list)) {
        if (setting.raceName == read.raceName && setting.className == read.className
            && setting.landmarkName == read.landmarkName) {
            now = &setting;
            break;
        }
    }
    if (!now) {
        log(Logsink::Info, QStringLiteral("VTO STO setting %1/%2/%3 is no longer on the server")
                               .arg(read.raceName, read.className, read.landmarkName));
        return false;
    }
    // Only the values typed here go onto the server's; `theirs` keeps the
    // server's where both workstations changed one value.
    SVTOSTOSetting mine = *now;
    SVTOSTOSetting theirs = *now;
    // Set once both sides have changed a value differently; a single such value is enough to ask
    // the user.
    bool clash = false;
    // A movement is the same one by its label and its place among those of that label.
    const auto occurrence = [](const QVector<SSoftTissueMovement>& list, int at) {
        // Counts equal labels before position at. In the list A, B, A the last entry gives 1, the
        // first gives 0.
        int n = 0;
        for (int i = 0; i < at; ++i)
            n += list.at(i).label == list.at(at).label ? 1 : 0;
        return n;
    };
    const auto find = [](const QVector<SSoftTissueMovement>& list, const QString& label, int nth) {
        for (int i = 0; i < list.size(); ++i) {
            // nth is lowered only on a matching label, as && stops before it otherwise. Looking
            // for A with nth = 1 in A, A, B passes index 0 and returns 1.
            if (list.at(i).label == label && nth-- == 0)
                return i;
        }
        return -1;
    };
    // typed began as a copy of read and only its numbers were changed, so index i means the same
    // movement in both.
    for (int i = 0; i < typed.softTissueLandmarkMovements.size(); ++i) {
        const SSoftTissueMovement& before = read.softTissueLandmarkMovements.at(i);
        const SSoftTissueMovement& after = typed.softTissueLandmarkMovements.at(i);
        const int at = find(now->softTissueLandmarkMovements, after.label,
                            occurrence(typed.softTissueLandmarkMovements, i));
        // A movement the server no longer has is skipped and not added again.
        if (at < 0)
            continue;
        const SSoftTissueMovement& server = now->softTissueLandmarkMovements.at(at);
        // Handles x and y alike through a member pointer. With 0.5 read and 0.7 typed: if the
        // server still has 0.5, mine and theirs both get 0.7; if it has 0.6, mine gets 0.7, theirs
        // keeps 0.6 and clash is set; if it has 0.7 already, both hold 0.7 without a clash.
        const auto merge = [&](double SSoftTissueMovement::*value) {
            if (after.*value == before.*value)
                return;
            mine.softTissueLandmarkMovements[at].*value = after.*value;
            if (server.*value == before.*value)
                theirs.softTissueLandmarkMovements[at].*value = after.*value;
            else if (server.*value != after.*value)
                clash = true;
        };
        merge(&SSoftTissueMovement::x);
        merge(&SSoftTissueMovement::y);
    }
    if (clash) {
        const bool replace = kalvora::CServerCopyGuard::askReplace(this, kalvora::CServerCopyGuard::eSharedSettings);
        if (!self)
            return false;
        // Declining does not cancel the save: theirs still carries the typed values that met no
        // conflicting change, and it is pushed.
        if (!replace)
            mine = theirs;
    }
    // The dialog may be destroyed during this wait too. What follows writes only to the caller's
    // local through stored, and slotClickedSaveBtn makes the check.
    if (!pushSetting(mine))
        return false;
    *stored = mine;
    return true;
}

bool CVTOSTOSettingDialog::pushSetting(const SVTOSTOSetting& setting)
{
    auto* request = new kpquellarclient::zezedor::CPutVTOSTOSettings(kalvora::CCommonstore::getInstance().getHttpClient());
    request->raceName = setting.raceName;
    request->className = setting.className;
    request->landmarkName = setting.landmarkName;
    // The complete list of movements is sent, not just the changed ones. That is why
    // storeOntoServerCopy builds on the server's present record: pushing the held copy would put
    // older values over newer ones.
    request->softTissueLandmarkMovements = setting.softTissueLandmarkMovements;
    kalvora::CRequestGroup group;
    connect(request, &kpquellarclient::CApiBase::signalError, &group, [](QNetworkReply::NetworkError error) {
        log(Logsink::Info, QStringLiteral("Failed to push VTO STO setting: %1").arg(int(error)));
    });
    bool succeeded = false;
    // succeeded is captured by reference and stays false unless the callback confirms the push, so
    // a push without an answer counts as failed.
    const int member = group.add(request, QStringLiteral("CPutVTOSTOSettings"), [&succeeded, request](bool ok, int, int) {
        log(Logsink::Info, QStringLiteral("Push VTO STO setting status: %1, errorCode: %2, message: %3")
                               .arg(ok ? 1 : 0)
                               .arg(request->errorCode)
                               .arg(request->errorMessage));
        succeeded = ok && request->errorCode == 0;
    });
    // As in readServerSettings, a request that was not sent is reported at once instead of being
    // waited for.
    if (group.outcome(member).state == kalvora::CRequestGroup::eNotSent) {
        log(Logsink::Critical, QStringLiteral("Failed to push VTO STO setting"));
        return false;
    }
    if (group.wait(settingsWait()).outcomes.value(0).state == kalvora::CRequestGroup::eTimedOut)
        log(Logsink::Debug, QStringLiteral("CPutVTOSTOSettings : Not responding"));
    return succeeded;
}
