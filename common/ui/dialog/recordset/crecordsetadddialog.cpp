/*
 * Builds the form, fills it from the hub and, on Ok, runs either a create or an edit against the
 * hub's recordset data. Control passes from slotAccepted to accepting, which puts the form's
 * values into m_recordset, has checkDateAndType judge them and then calls addNewRecordsetToServer
 * or updateRecordsetToServer; these read m_recordset, so it must be set first. An edit compares
 * the form with m_filled, so setRecordset has to run before Ok. A create is framed by an outbox
 * item under m_attemptId, which also covers storing the race.
 */
#include "crecordsetadddialog.h"

#include "appfolders.h"
#include "ccreatebase.h"
#include "createoutcome.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/cnewrecordsetsave.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetlist.h"
#include "hub/ccommonstore.h"
#include "labeltext.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "recordsetfields.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

#include <memory>

using kalvora::CRecordset;
using kalvora::SRecordsetKey;
namespace fields = kalvora::recordsetfields;

namespace {
using kalvora::msg;
// Null when the hub has no recordset data; both server methods then return -1 without sending.
kalvora::CRecordsetData* hubRecordsets() { return kalvora::CCommonstore::getInstance().getRecordsetData(); }

// The locally cached tag files of these images under both keys, so that
// they are fetched again.
void removeCachedTags(const QStringList& names, const SRecordsetKey& oldKey, const SRecordsetKey& newKey)
{
    // A tag file's name depends on the key as well as the image, so a date change leaves files
    // under the old key. With an unchanged date both keys are equal and the second pass finds
    // nothing left to remove.
    for (const QString& name : names) {
        for (const SRecordsetKey& key : {oldKey, newKey}) {
            const QString path = kalvora::getImagesFolder() + QLatin1Char('/')
                                 + kalvora::CRecordsetImage::getKVATagFileName(key, name);
            if (QFile::exists(path))
                QFile::remove(path);
        }
    }
}

// The images' names missing from `known`, each once and in list order: with a and b known, the
// images a, c, c give just c.
QStringList newImageNames(const QVector<kalvora::CRecordsetImage>& images, const QStringList& known)
{
    QStringList names;
    for (const kalvora::CRecordsetImage& image : images)
        if (!known.contains(image.getFileName()) && !names.contains(image.getFileName()))
            names << image.getFileName();
    return names;
}
} // namespace

// The attempt id is drawn once per dialog, not per press, so a second Ok after a failed create
// refers to the same create and the same outbox item.
CRecordsetAddDialog::CRecordsetAddDialog(int mode, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_nMode(mode)
    , m_attemptId(kpquellarclient::CCreateBase::newAttemptId())
{
    setObjectName(QStringLiteral("CRecordsetAddDialog"));
    resize(484, 420);
    setFixedWidth(484);
    setMaximumHeight(420);
    auto* grid = new QGridLayout(this);
    // Returns the label because the dental age row needs it later, to be enabled or disabled
    // together with its combo.
    auto addRow = [this, grid](int row, const char* labelName, const char* text, QWidget* field, const char* fieldName) {
        auto* label = new QLabel(msg(text));
        label->setObjectName(QLatin1String(labelName));
        label->setFixedSize(180, 24);
        field->setObjectName(QLatin1String(fieldName));
        // The description is exempt from the fixed height, so it takes up the space the other rows
        // leave.
        if (!qobject_cast<QPlainTextEdit*>(field))
            field->setFixedHeight(26);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(field, row, 1);
        return label;
    };
    m_pCmbType = new QComboBox;
    m_pDteDate = new QDateEdit;
    m_pCmbClass = new QComboBox;
    m_pCmbAge = new QComboBox;
    m_pCmbRace = new QComboBox;
    m_pTxtDescription = new QPlainTextEdit;
    addRow(0, "lblRecordsetAddType", "Recordset Type", m_pCmbType, "cmbRecordsetAddType");
    addRow(1, "lblRecordsetAddDate", "Created Date", m_pDteDate, "dteRecordsetAddDate");
    addRow(2, "lblRecordsetAddClass", "Classification", m_pCmbClass, "cmbRecordsetAddClass");
    m_pLblAge = addRow(3, "lblRecordsetAddAge", "Dental Age", m_pCmbAge, "cmbRecordsetAddAge");
    addRow(4, "lblRecordsetRace", "Race", m_pCmbRace, "cmbRecordsetRace");
    addRow(5, "lblRecordsetAddDescription", "Description", m_pTxtDescription, "txtRecordsetAddDescription");
    // Made inside the dialog, so that the skin's text-only buttons apply as
    // its standard buttons are made.
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    m_pButtonBox->setCenterButtons(true);
    grid->addWidget(m_pButtonBox, 6, 0, 1, 2);
    // Runs after all the widgets exist, since it uses them without a check, and before the signals
    // are connected.
    initControls();
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &CRecordsetAddDialog::slotAccepted);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pTxtDescription, &QPlainTextEdit::textChanged, this, &CRecordsetAddDialog::slotDescriptionChanged);
}

CRecordsetAddDialog::~CRecordsetAddDialog() = default;

// Fills the choices and defaults for both modes. fillRaces asks the server and waits, so the
// constructor returns only after the race list has come or its wait has ended. The race can be
// chosen only for a new recordset; the edit path does not read it.
void CRecordsetAddDialog::initControls()
{
    setWindowTitle(m_nMode == 0 ? msg("ADD TREATMENT RECORDSET") : msg("EDIT TREATMENT RECORDSET"));
    m_pCmbRace->setEnabled(m_nMode == 0);
    translateButtonBox(m_pButtonBox);
    // The stage is stored as item data too, because setRecordset finds it with findData and shown
    // reads it with currentData; the classifications below work the same way.
    for (const QString& stage : kalvora::CRecordsetData::getRecordsetStages())
        m_pCmbType->addItem(stage, stage);
    m_pDteDate->setCalendarPopup(true);
    m_pDteDate->calendarWidget()->setFixedSize(280, 220);
    m_pDteDate->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    m_pDteDate->setDate(QDate::currentDate());
    for (const QString& classification : kalvora::CRecordsetData::getClassifications())
        m_pCmbClass->addItem(classification, classification);
    fields::fillDentalAge(m_pLblAge, m_pCmbAge);
    fields::fillRaces(m_pCmbRace, getOwner());

    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    QString race = hub.getPatientData() ? hub.getPatientData()->getPatientInfo().getRace() : QString();
    // The patient's own race goes first. Without one, a new recordset proposes the race of the
    // sharing settings, while an edit shows "None".
    if (race.isEmpty()) {
        race = QStringLiteral("None");
        if (m_nMode == 0 && hub.getSettingData())
            race = hub.getSettingData()->getSharingSettingData()->getEnvironment()->getRace();
    }
    // A race missing from the list, for instance after a failed fetch, gives -1 and falls back to
    // index 0, which is the "None" that fillRaces adds first.
    const int index = m_pCmbRace->findData(race);
    m_pCmbRace->setCurrentIndex(index >= 0 ? index : 0);
    for (QComboBox* combo : {m_pCmbType, m_pCmbClass, m_pCmbAge, m_pCmbRace})
        combo->setItemDelegate(new QStyledItemDelegate(combo)); // the combo owns it
}

// Loads a recordset for editing. A stage or classification that is not among the choices leaves
// its combo where it was, so the form can differ from the stored recordset; m_recordset keeps the
// stored values.
void CRecordsetAddDialog::setRecordset(const CRecordset& recordset)
{
    m_recordset = recordset;
    const int type = m_pCmbType->findData(recordset.getStage());
    if (type >= 0)
        m_pCmbType->setCurrentIndex(type);
    m_pDteDate->setDate(recordset.getCreatedDate());
    const int classification = m_pCmbClass->findData(recordset.getClassification());
    if (classification >= 0)
        m_pCmbClass->setCurrentIndex(classification);
    m_pCmbAge->setCurrentIndex(CRecordset::getHellmanAgeIndex(recordset.getDentalAge()));
    m_pTxtDescription->setPlainText(recordset.getDescription());
    // Must come last: it records what the widgets really show, including values they could not
    // take over. Taken earlier, it would make untouched fields look changed at Ok.
    m_filled = shown();
}

// Covers each field an edit can store. A field left out here would make an edit of that field
// alone close the dialog with nothing stored.
bool CRecordsetAddDialog::SShown::operator==(const SShown& other) const
{
    return stage == other.stage && createdDate == other.createdDate && classification == other.classification
        && dentalAge == other.dentalAge && description == other.description;
}

// Without the Hellman setting the age is computed from the date shown, so moving the date can
// change two fields. For a birth on 2010-06-15, a move from 2020-06-14 to 2020-06-15 turns the age
// from 9 into 10, and both are stored.
CRecordsetAddDialog::SShown CRecordsetAddDialog::shown() const
{
    const QDate created = m_pDteDate->date();
    return {m_pCmbType->currentData().toString(), created, m_pCmbClass->currentData().toString(),
            fields::dentalAge(m_pCmbAge, created), m_pTxtDescription->toPlainText()};
}

void CRecordsetAddDialog::slotDescriptionChanged()
{
    // Cutting the text changes it and would emit textChanged again, so the slot is disconnected
    // while the limit is applied.
    disconnect(m_pTxtDescription, &QPlainTextEdit::textChanged, this, &CRecordsetAddDialog::slotDescriptionChanged);
    kalvora::limitPlainTextLength(m_pTxtDescription, fields::kMaxDescription, fields::kMaxDescription);
    connect(m_pTxtDescription, &QPlainTextEdit::textChanged, this, &CRecordsetAddDialog::slotDescriptionChanged);
}

// Judges m_recordset, not the form, and tells the user the reason before it returns false. The
// date is checked first, so one message appears even when both rules are broken.
bool CRecordsetAddDialog::checkDateAndType()
{
    const fields::ECheckFor checkFor = m_nMode == 0 ? fields::ECheckFor::eNewRecordset : fields::ECheckFor::eMovedRecordset;
    if (fields::hasRecordsetOnDate(m_recordset.getCreatedDate(), checkFor)) {
        kalvora::showMessageBox(QStringLiteral("WARNING"), msg("Please select another day."), 2, this);
        return false;
    }
    // The count is taken before the recordset is added: 99 of the type still let a new one
    // through, 100 refuse it.
    if (fields::recordsetsOfStage(m_recordset.getStage(), m_recordset.getCreatedDate(), checkFor)
        >= fields::kMaxRecordsetsOfStage) {
        kalvora::showMessageBox(
            QStringLiteral("WARNING"),
            msg("Maximum number allowed for this Recordset Type has been exceeded. Please select another type."), 2,
            this);
        return false;
    }
    return true;
}

// accepting waits for the server and returns from many places. Wrapping it here keeps the buttons
// disabled against a second press during the save and enables them again on each of those paths.
void CRecordsetAddDialog::slotAccepted()
{
    m_pButtonBox->setEnabled(false);
    accepting();
    m_pButtonBox->setEnabled(true);
}

void CRecordsetAddDialog::accepting()
{
    const QDate created = m_pDteDate->date();
    if (!created.isValid()) {
        kalvora::showMessageBox(QStringLiteral("WARNING"), msg("Please select another day."), 2, this);
        return;
    }
    const int dentalAge = fields::dentalAge(m_pCmbAge, created);
    if (m_nMode != 0) {
        // The recordset as loaded, with the fields the user changed replaced:
        // a stage, class or age the form cannot show stays as stored.
        const SShown now = shown();
        // Compared with the form as filled, not with m_recordset: a stored stage missing from the
        // list leaves the combo on another one, which would otherwise count as the user's change
        // and overwrite the stored stage.
        if (now == m_filled) {
            accept(); // nothing changed, nothing to store
            return;
        }
        // The untouched copy serves twice: as the base that the changes are measured against, and
        // to restore m_recordset after a refusal, so that the next Ok starts again from the loaded
        // values.
        const CRecordset before = m_recordset;
        const SRecordsetKey oldKey = m_recordset.getRecordsetKey();
        // Only the date part of the key is replaced; the number stays, so the key differs from
        // oldKey exactly when the date was changed.
        if (now.createdDate != m_filled.createdDate)
            m_recordset.setRecordsetKey(SRecordsetKey(created, oldKey.number));
        if (now.stage != m_filled.stage)
            m_recordset.setStage(now.stage);
        if (now.classification != m_filled.classification)
            m_recordset.setClassification(now.classification);
        if (now.description != m_filled.description)
            m_recordset.setDescription(now.description);
        if (now.dentalAge != m_filled.dentalAge)
            m_recordset.setDentalAge(now.dentalAge);
        // With its old date the recordset would find itself in the patient's list and be refused,
        // so the check runs only for a new key.
        if (m_recordset.getRecordsetKey() != oldKey && !checkDateAndType()) {
            m_recordset = before;
            return;
        }
        const int result = updateRecordsetToServer(before);
        if (result != 0) {
            m_recordset = before;
            kalvora::showMessageBox(QStringLiteral("WARNING"),
                                    result == kalvora::CRecordsetList::kGone
                                        ? msg("The recordset was removed or given another date on another "
                                              "workstation since it was shown here; it was not changed.")
                                        : msg("The recordset could not be changed."),
                                    2, this);
            return;
        }
        accept();
        return;
    }
    // Number 1 fits because the check below refuses a day on which the patient already has a
    // listed recordset.
    m_recordset = CRecordset(m_pCmbType->currentData().toString(), SRecordsetKey(created, 1), dentalAge,
                             m_pCmbClass->currentData().toString(), m_pTxtDescription->toPlainText());
    if (!checkDateAndType())
        return;
    kalvora::CPatientData* patients = kalvora::CCommonstore::getInstance().getPatientData();
    const QString chosenRace = m_pCmbRace->currentData().toString();
    // The reverse of initControls, which shows an empty race as "None": the choice "None" is
    // stored as an empty text.
    const QString race = chosenRace.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0 ? QString() : chosenRace;
    // The recordset and then the race: one outbox item from before the first
    // step, so that a program ended between them finishes the save after its restart.
    bool keptSave = false;
    if (patients && !patients->getPatientInfo().getChartNo().isEmpty()) {
        kalvora::CNewRecordsetSave::SSave save {patients->getPatientInfo().getChartNo(), m_recordset, race, m_attemptId, {}, false};
        if (kalvora::CRecordsetData* data = hubRecordsets()) {
            // The keys listed ahead of the create go into the item. They count as known only if
            // the hub's list belongs to this chart number and could be read; an empty list alone
            // would not show the difference.
            save.beforeKnown = data->getChartNo() == save.chartNo && !data->isRecordsetListUnreadable();
            for (const CRecordset& listed : data->getRecordsets())
                save.before.append(listed.getRecordsetKey());
        }
        // Has to precede the create. When nothing was kept, keptSave stays false and the later
        // outbox steps are skipped.
        keptSave = kalvora::CNewRecordsetSave::keep(save);
    }
    // Preset because addNewRecordsetToServer returns early without touching it when the hub has no
    // recordset data.
    int outcome = kpquellarclient::CCreateBase::eNotSent;
    const int result = addNewRecordsetToServer(&outcome);
    // A lost answer was settled on the server: the user learns what was found.
    const QString what = msg("The recordset \"%1, %2\"").arg(m_pCmbType->currentText(), created.toString(Qt::ISODate));
    if (result != 0) {
        // In doubt, the outbox (or the next OK) finishes the save; settled, it is done.
        if (keptSave && kpquellarclient::CCreateBase::inDoubt(outcome))
            kalvora::CNewRecordsetSave::release(m_attemptId);
        else if (keptSave)
            kalvora::CNewRecordsetSave::take(m_attemptId);
        // The patient keeps the race it had: nothing was added.
        if (outcome == kpquellarclient::CCreateBase::eFoundEarlier) {
            // Stored by an earlier press, without this press's changes: another press would add a second one.
            kalvora::tellCreateOutcome(outcome, result, what, this);
            accept();
            return;
        }
        // Unsettled and not-found outcomes get their own wording; other failures get the plain
        // message. In both cases the dialog stays open with the values entered.
        if (kpquellarclient::CCreateBase::inDoubt(outcome) || outcome == kpquellarclient::CCreateBase::eNotFound)
            kalvora::tellCreateOutcome(outcome, result, what, this);
        else
            kalvora::showMessageBox(QStringLiteral("WARNING"), msg("The recordset could not be added."), 2, this);
        return;
    }
    kalvora::tellCreateOutcome(outcome, result, what, this);
    // Noted before the race is sent, so that the item already tells the recordset is stored if the
    // program ends during the next step.
    if (keptSave)
        kalvora::CNewRecordsetSave::noteStored(m_attemptId);
    // Without patient data there is no race to store, which counts as done. A failed race does not
    // hold the dialog open, since the recordset itself is already stored.
    const bool raceStored = !patients
                            || kalvora::CNewRecordsetSave::storeRace(patients->getPatientInfo().getChartNo(), race, patients)
                                   == 0;
    // A race the server did not take is sent by the outbox.
    if (keptSave && raceStored)
        kalvora::CNewRecordsetSave::take(m_attemptId);
    else if (keptSave)
        kalvora::CNewRecordsetSave::release(m_attemptId);
    accept();
}

int CRecordsetAddDialog::addNewRecordsetToServer(int* outcome)
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("CRecordsetAddDialog : addNewRecordsetToServer %1").arg(m_recordset.toString(1)));
    kalvora::CRecordsetData* data = hubRecordsets();
    if (!data)
        return -1;
    const int result = data->addRecordsetToServer(m_recordset, outcome, m_attemptId);
    if (result != 0)
        return result;
    // The hub selects by index, so the new recordset's place is looked up by key in the list as it
    // stands after the add. If the key is not listed, the selection stays as it was.
    const QVector<CRecordset> recordsets = data->getRecordsets();
    for (int i = 0; i < recordsets.size(); ++i)
        if (recordsets.at(i).getRecordsetKey() == m_recordset.getRecordsetKey())
            data->setSelectedRecordsetIdx(i);
    return 0;
}

// Stores the edit and drops the cached tags of the images concerned. It can return 0 while the
// images under the new key are still awaited; their tags are then removed by the connection made
// at the end.
int CRecordsetAddDialog::updateRecordsetToServer(const CRecordset& loaded)
{
    const SRecordsetKey oldKey = loaded.getRecordsetKey();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("CRecordsetAddDialog : updateRecordsetToServer %1").arg(m_recordset.toString(1)));
    kalvora::CRecordsetData* data = hubRecordsets();
    if (!data)
        return -1;
    // A new date clears the hub's lists: the image names are taken first.
    QStringList names;
    for (const kalvora::CRecordsetImage& image : data->getRecordsetImages(oldKey))
        names << image.getFileName();
    // Only this dialog's changes go onto the server's current recordset; it
    // holds what is stored after.
    CRecordset stored;
    const int result = data->updateChangedOnServer(loaded, m_recordset, this, &stored);
    if (result != 0)
        return result;
    // The key is read only after this assignment, because the stored recordset, not the form,
    // decides under which key the images are looked up.
    m_recordset = stored;
    const SRecordsetKey newKey = m_recordset.getRecordsetKey();
    removeCachedTags(names, oldKey, newKey);
    // With the list at hand, only images that were not known before the update remain to be
    // handled; the known ones were done just above.
    if (data->readyRecordsetImages(newKey)) {
        removeCachedTags(newImageNames(data->getRecordsetImages(newKey), names), oldKey, newKey);
        return 0;
    }
    // A new date reloads the patient's lists: the images under the new key
    // come later, and their cached tags go when they do. Another patient's
    // list ends the wait.
    const QString chartNo = data->getChartNo();
    // The handler must disconnect itself, but its connection exists only once connect has
    // returned; the shared pointer lets it read the handle later. The context is the hub's data
    // and the captures are copies, so the wait outlives this dialog.
    auto arrived = std::make_shared<QMetaObject::Connection>();
    *arrived = connect(data, &kalvora::CRecordsetData::signalRecordsetImageListUpdated, data,
                       [data, arrived, chartNo, oldKey, newKey, names](const QString& chart, const SRecordsetKey& key) {
                           if (data->getChartNo() != chartNo) {
                               QObject::disconnect(*arrived);
                               return;
                           }
                           // Updates for another key, or before the list is ready, leave the
                           // connection in place for a later signal.
                           if (chart != chartNo || key != newKey || !data->readyRecordsetImages(newKey))
                               return;
                           // One matching update is enough; left connected, each later one would
                           // delete tags fetched since.
                           QObject::disconnect(*arrived);
                           removeCachedTags(newImageNames(data->getRecordsetImages(newKey), names), oldKey, newKey);
                       });
    return 0;
}
