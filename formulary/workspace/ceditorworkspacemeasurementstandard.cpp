// The standard-data half of the measurement workspace: the values of the
// shown measurement by race, dental-age scheme and gender (for the filtered
// analysis, or the default ones), edited with the measurement, and the race
// setting.
#include "ceditorworkspacemeasurement.h"

#include "canalysisdata.h"
#include "ceditorracedialog.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "standardvalue.h"
#include "translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>

using kalvora::CMeasurement;
using kalvora::CStandardData;

namespace {

using kalvora::msg;

// Column headings of the Hellman page in field order. The loop over eight stages in
// buildStandardDataArea() and the count of 8 in showStandardValues() must match this array.
const char* const kStages[] = {"II A", "II C", "III A", "III B", "III C", "IV A", "IV C", "V A"};

// Builds one page as a grid: headings in row 0, means in row 1, SDs in row 2, with column 0 for
// the row labels. The fields are appended to `means` and `sds`, so list index i is grid column i +
// 1. `suffixes` needs at least as many entries as `headings`, since both are read with the same
// index. The page has no parent until the caller puts it into the stack.
QWidget* valuePage(const QString& pageName, const QString& prefix, const QStringList& headings,
                   const QStringList& suffixes, QVector<QLineEdit*>& means, QVector<QLineEdit*>& sds)
{
    auto* page = new QWidget;
    page->setObjectName(pageName);
    auto* grid = new QGridLayout(page);
    grid->setSpacing(4);
    const auto label = [page](const QString& name, const QString& text) {
        auto* l = new QLabel(text, page);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    grid->addWidget(label(QStringLiteral("lbl") + prefix + QStringLiteral("Age"), msg("Age")), 0, 0);
    grid->addWidget(label(QStringLiteral("lbl") + prefix + QStringLiteral("Mean"), msg("Mean")), 1, 0);
    grid->addWidget(label(QStringLiteral("lbl") + prefix + QStringLiteral("SD"), msg("SD")), 2, 0);
    for (int i = 0; i < headings.size(); ++i) {
        grid->addWidget(label(QStringLiteral("lbl") + prefix + QStringLiteral("Age_") + suffixes.at(i), headings.at(i)), 0,
                        i + 1);
        auto* mean = new QLineEdit(page);
        // The object name joins prefix, row and suffix: "EditorChronologic" and "09" give
        // "edtEditorChronologicMean_09".
        mean->setObjectName(QStringLiteral("edt") + prefix + QStringLiteral("Mean_") + suffixes.at(i));
        mean->setAlignment(Qt::AlignRight);
        auto* sd = new QLineEdit(page);
        sd->setObjectName(QStringLiteral("edt") + prefix + QStringLiteral("SD_") + suffixes.at(i));
        sd->setAlignment(Qt::AlignRight);
        grid->addWidget(mean, 1, i + 1);
        grid->addWidget(sd, 2, i + 1);
        means << mean;
        sds << sd;
    }
    return page;
}

} // namespace

// Creates the widgets and stores them in m_ui without connecting anything. It has to run before
// connectStandardDataArea(), installStandardValueValidator(), fillRaceList() and the show
// functions, which use these pointers and lists without checking them.
QWidget* CEditorWorkspaceMeasurement::buildStandardDataArea()
{
    SForm& ui = *m_ui;
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("wdgEditorStandardData"));
    auto* grid = new QGridLayout(area);
    // In line with the fields above; the row of choices needs the width.
    QMargins margins = grid->contentsMargins();
    margins.setLeft(0);
    margins.setRight(0);
    grid->setContentsMargins(margins);
    auto* heading = new QLabel(msg("Standard Data"), area);
    heading->setObjectName(QStringLiteral("lblEditorStandardData"));
    grid->addWidget(heading, 0, 0, 1, 4);
    auto* raceLabel = new QLabel(msg("Race"), area);
    raceLabel->setObjectName(QStringLiteral("lblEditorRace"));
    grid->addWidget(raceLabel, 1, 0);
    ui.cmbEditorRace = new QComboBox(area);
    ui.cmbEditorRace->setObjectName(QStringLiteral("cmbEditorRace"));
    grid->addWidget(ui.cmbEditorRace, 2, 0);
    ui.btnEditorMeasureRaceSetting = new QPushButton(msg("Race Setting"), area);
    ui.btnEditorMeasureRaceSetting->setObjectName(QStringLiteral("btnEditorMeasureRaceSetting"));
    ui.btnEditorMeasureRaceSetting->setToolTip(msg("Race Setting"));
    grid->addWidget(ui.btnEditorMeasureRaceSetting, 2, 1);
    auto* ageLabel = new QLabel(msg("Age Type"), area);
    ageLabel->setObjectName(QStringLiteral("lblEditorAgeType"));
    grid->addWidget(ageLabel, 1, 2);
    // The age types and the genders each get a container of their own, because radio buttons
    // exclude each other among siblings of one parent. With `area` as the common parent, choosing
    // a gender would clear the age type.
    auto* ages = new QWidget(area);
    auto* agesLayout = new QHBoxLayout(ages);
    agesLayout->setContentsMargins(0, 0, 0, 0);
    ui.rdoEditorHellmanAge = new QRadioButton(msg("Hellman Age"), ages);
    ui.rdoEditorHellmanAge->setObjectName(QStringLiteral("rdoEditorHellmanAge"));
    ui.rdoEditorChrolonologic = new QRadioButton(msg("Chronological Age"), ages);
    ui.rdoEditorChrolonologic->setObjectName(QStringLiteral("rdoEditorChrolonologic"));
    agesLayout->addWidget(ui.rdoEditorHellmanAge);
    agesLayout->addWidget(ui.rdoEditorChrolonologic);
    grid->addWidget(ages, 2, 2);
    auto* genderLabel = new QLabel(msg("Gender"), area);
    genderLabel->setObjectName(QStringLiteral("lblEditorGenderType"));
    // Below the race: beside it the two age types would not fit the width.
    grid->addWidget(genderLabel, 3, 0, 1, 2);
    auto* genders = new QWidget(area);
    auto* gendersLayout = new QHBoxLayout(genders);
    gendersLayout->setContentsMargins(0, 0, 0, 0);
    ui.rdoEditorMale = new QRadioButton(msg("Male"), genders);
    ui.rdoEditorMale->setObjectName(QStringLiteral("rdoEditorMale"));
    ui.rdoEditorFemale = new QRadioButton(msg("Female"), genders);
    ui.rdoEditorFemale->setObjectName(QStringLiteral("rdoEditorFemale"));
    gendersLayout->addWidget(ui.rdoEditorMale);
    gendersLayout->addWidget(ui.rdoEditorFemale);
    grid->addWidget(genders, 4, 0, 1, 2);

    ui.stwEditorStandardData = new QStackedWidget(area);
    ui.stwEditorStandardData->setObjectName(QStringLiteral("stwEditorStandardData"));
    QStringList ages9to18, ageSuffixes, stages, stageSuffixes;
    for (int age = 9; age <= 18; ++age) {
        ages9to18 << QString::number(age);
        // Padded to two digits, so age 9 gives "09" and age 18 gives "18".
        ageSuffixes << QStringLiteral("%1").arg(age, 2, 10, QLatin1Char('0'));
    }
    for (int i = 0; i < 8; ++i) {
        stages << QLatin1String(kStages[i]);
        stageSuffixes << QString::number(i + 1);
    }
    // The order of the two pages matters: showStandardData() selects page 0 for chronological age
    // and page 1 for Hellman age.
    ui.stwEditorStandardData->addWidget(valuePage(QStringLiteral("wdgEditorChronologic"), QStringLiteral("EditorChronologic"),
                                                  ages9to18, ageSuffixes, ui.chronologicMeans, ui.chronologicSDs));
    ui.stwEditorStandardData->addWidget(valuePage(QStringLiteral("wdgEditorHellmanAge"), QStringLiteral("EditorHellman"),
                                                  stages, stageSuffixes, ui.hellmanMeans, ui.hellmanSDs));
    grid->addWidget(ui.stwEditorStandardData, 5, 0, 1, 4);
    auto* applyAll = new QWidget(area);
    applyAll->setObjectName(QStringLiteral("wdgEditorApplyAll"));
    auto* applyLayout = new QHBoxLayout(applyAll);
    ui.chkApplyAllMean = new QCheckBox(msg("Apply the Mean to All"), applyAll);
    ui.chkApplyAllMean->setObjectName(QStringLiteral("chkApplyAllMean"));
    ui.chkApplyAllSD = new QCheckBox(msg("Apply the SD to All"), applyAll);
    ui.chkApplyAllSD->setObjectName(QStringLiteral("chkApplyAllSD"));
    applyLayout->addWidget(ui.chkApplyAllMean);
    applyLayout->addWidget(ui.chkApplyAllSD);
    applyLayout->addStretch();
    grid->addWidget(applyAll, 6, 0, 1, 4);
    return area;
}

// The value fields of both schemes, 10 + 10 chronological and 8 + 8 Hellman, 36 in all, whichever
// page is showing.
QVector<QLineEdit*> CEditorWorkspaceMeasurement::valueFields() const
{
    return m_ui->chronologicMeans + m_ui->chronologicSDs + m_ui->hellmanMeans + m_ui->hellmanSDs;
}

void CEditorWorkspaceMeasurement::installStandardValueValidator()
{
    // One validator, owned by the workspace, serves all the fields. "82.5" and "-3.25" are
    // complete; "82" and an empty field count as unfinished; a fifth digit before the point cannot
    // be typed. QLineEdit emits returnPressed only for complete text, so Return does not leave a
    // field that holds just "82".
    auto* validator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[-]?[0-9]{1,4}[.][0-9]{1,2}$")), this);
    for (QLineEdit* edit : valueFields())
        edit->setValidator(validator);
}

void CEditorWorkspaceMeasurement::connectStandardDataArea()
{
    const SForm& ui = *m_ui;
    // clicked is emitted for the user's choice but not for setChecked(), so code can preset these
    // buttons without filing or redrawing values. The race list differs: currentIndexChanged also
    // fires when code changes the index, so code that must not trigger the slot blocks the signal.
    for (QRadioButton* button : {ui.rdoEditorHellmanAge, ui.rdoEditorChrolonologic, ui.rdoEditorMale, ui.rdoEditorFemale})
        connect(button, &QRadioButton::clicked, this, QOverload<>::of(&CEditorWorkspaceMeasurement::slotUpdateStandardData));
    connect(ui.cmbEditorRace, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            QOverload<int>::of(&CEditorWorkspaceMeasurement::slotUpdateStandardData));
    connect(ui.btnEditorMeasureRaceSetting, &QPushButton::clicked, this, &CEditorWorkspaceMeasurement::slotClickedRaceSetting);
    connect(ui.chkApplyAllMean, &QCheckBox::stateChanged, this, &CEditorWorkspaceMeasurement::slotChangedMeanAll);
    connect(ui.chkApplyAllSD, &QCheckBox::stateChanged, this, &CEditorWorkspaceMeasurement::slotChangedSDAll);
    // Only the first field of each row feeds the apply-to-all copying. first() needs filled lists,
    // hence a form already built.
    connect(ui.chronologicMeans.first(), &QLineEdit::textChanged, this,
            &CEditorWorkspaceMeasurement::slotChangedMeanChronologicUpdate);
    connect(ui.hellmanMeans.first(), &QLineEdit::textChanged, this,
            &CEditorWorkspaceMeasurement::slotChangedMeanHellmanUpdate);
    connect(ui.chronologicSDs.first(), &QLineEdit::textChanged, this,
            &CEditorWorkspaceMeasurement::slotChangedSDChronologicUpdate);
    connect(ui.hellmanSDs.first(), &QLineEdit::textChanged, this, &CEditorWorkspaceMeasurement::slotChangedSDHellmanUpdate);
    for (QLineEdit* edit : valueFields()) {
        // Return in the last SD of either page goes to the Save button; in the other fields it
        // moves to the next widget.
        if (edit == ui.chronologicSDs.last() || edit == ui.hellmanSDs.last())
            connect(edit, &QLineEdit::returnPressed, this, &CEditorWorkspaceMeasurement::slotSetFocusSave);
        else
            connect(edit, &QLineEdit::returnPressed, this, &CEditorWorkspaceMeasurement::slotReturnPressed);
    }
}

// Shows each race's label and keeps its name as item data; the name is the key that lookups and
// stored entries use. The list is left on its first race, so a caller wanting another one has to
// select it afterwards.
void CEditorWorkspaceMeasurement::fillRaceList()
{
    QComboBox* combo = m_ui->cmbEditorRace;
    // clear() and the first addItem() change the current index. Unblocked, each change would run
    // slotUpdateStandardData() on a half-filled list and, during an edit, file values.
    const QSignalBlocker blocker(combo);
    combo->clear();
    if (!m_pAnalysisData)
        return;
    for (const kalvora::SRaceInfo& race : m_pAnalysisData->getRaces())
        combo->addItem(race.label, race.name);
}

// Presets the age type and race from the shared settings and leaves the gender alone. Without
// settings the present choices stay.
void CEditorWorkspaceMeasurement::applyStandardDataDefaults()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    if (!settings)
        return;
    const kalvora::CSharingSettingData::CEnvironment* environment = settings->getSharingSettingData()->getEnvironment();
    if (environment->getDentalAge() == kalvora::eHellmanAge)
        m_ui->rdoEditorHellmanAge->setChecked(true);
    else
        m_ui->rdoEditorChrolonologic->setChecked(true);
    // Set after the age type, because a changed index runs slotUpdateStandardData(), which reads
    // the radio buttons. A race missing from the list gives index -1, hence an empty race, and
    // showStandardData() then loads no values.
    m_ui->cmbEditorRace->setCurrentIndex(m_ui->cmbEditorRace->findData(environment->getRace()));
}

// Fills the means and SDs of one scheme. Each row is judged by itself: a list shorter than the
// scheme, including the empty one of a key without an entry, blanks its whole row. Eight Hellman
// means with no SDs therefore show the means above empty SD fields.
void CEditorWorkspaceMeasurement::showStandardValues(const QVector<float>& means, const QVector<float>& sds, bool hellman)
{
    const SForm& ui = *m_ui;
    const int count = hellman ? 8 : 10;
    const QVector<QLineEdit*>& meanFields = hellman ? ui.hellmanMeans : ui.chronologicMeans;
    const QVector<QLineEdit*>& sdFields = hellman ? ui.hellmanSDs : ui.chronologicSDs;
    // Field 0 has to be written first. With an apply-to-all box ticked, its text change is copied
    // into the rest of the row, and the later passes then put the entry's own values back.
    for (int k = 0; k < count; ++k) {
        if (means.size() < count)
            meanFields.at(k)->clear();
        else
            setValueText(meanFields.at(k), means.at(k));
        if (sds.size() < count)
            sdFields.at(k)->clear();
        else
            setValueText(sdFields.at(k), sds.at(k));
    }
}

namespace {

// Returns the first entry matching all four parts of the key, or null. An empty `analysis` finds
// the default entry; the race is compared without regard to case, the analysis name exactly.
// Callers use the pointer at once and do not keep it.
const CStandardData* findEntry(const CMeasurement& measurement, const QString& analysis, const QString& race, int type,
                               int gender)
{
    for (const CStandardData& entry : measurement.getStandardData())
        if (entry.getAnalysisName() == analysis && entry.getRace().compare(race, Qt::CaseInsensitive) == 0
            && int(entry.getDentalAgeType()) == type && int(entry.getGender()) == gender)
            return &entry;
    return nullptr;
}

} // namespace

// The analysis whose entry the form shows and files for a key: under an
// analysis filter that analysis's own entry, else the default entry it falls
// back to (as the analysis takes its norms); a key with neither gets the
// analysis's own. Without a filter, and for a measurement being added (no
// analysis uses it yet), the default entry.
QString CEditorWorkspaceMeasurement::standardDataAnalysis(const QString& race, int type, int gender) const
{
    const QComboBox* filter = m_ui->cmbEditorAnalysisType;
    // Index 0 is the row without a filter and -1 means nothing is selected; edit action 1 is an
    // add.
    if (filter->currentIndex() <= 0 || (m_bEditing && m_nEditAction == 1))
        return QString();
    const QString analysis = filter->currentData().toString();
    // Under filter "X", a key with an "X" entry yields "X", a key with only a default entry yields
    // the empty name, and a key with neither yields "X". In the second case values typed under the
    // filter are filed into the default entry.
    if (!m_pMeasurement || findEntry(*m_pMeasurement, analysis, race, type, gender)
        || !findEntry(*m_pMeasurement, QString(), race, type, gender))
        return analysis;
    return QString();
}

// Loads the fields for the race, age type and gender now selected, then records that key in the
// members. It does not save what the fields held before, so during an edit fileShownValues() must
// come first.
void CEditorWorkspaceMeasurement::showStandardData()
{
    const SForm& ui = *m_ui;
    const bool chronologic = ui.rdoEditorChrolonologic->isChecked();
    ui.stwEditorStandardData->setCurrentIndex(chronologic ? 0 : 1);
    const QString race = ui.cmbEditorRace->currentData().toString();
    // Without a measurement or a race only the page has changed; the values and the recorded key
    // stay as they were.
    if (!m_pMeasurement || race.isEmpty())
        return;
    // These numbers are cast to EGender and EDentalAgeType when the values are filed, so they have
    // to agree with those enums: 0 for male and chronological, 1 for female and Hellman.
    const int gender = ui.rdoEditorMale->isChecked() ? 0 : 1;
    const int type = chronologic ? 0 : 1;
    const QString analysis = standardDataAnalysis(race, type, gender);
    QVector<float> means, sds;
    if (const CStandardData* entry = findEntry(*m_pMeasurement, analysis, race, type, gender)) {
        means = entry->getMeanList();
        sds = entry->getSDList();
    }
    showStandardValues(means, sds, !chronologic);
    // From here on the members, not the widgets, say which key the fields belong to. They must
    // change together with the shown values, or the next filing would put the values into another
    // key's entry.
    m_strRace = race;
    m_nAgeType = type;
    m_nGender = gender;
    m_strStandardAnalysis = analysis;
}

// What the form shows for the key last shown goes into `target`'s entries
// when it differs from what they hold for that key: an unchanged key keeps its
// entry as read, and a key without an entry gets one only when a value was typed.
void CEditorWorkspaceMeasurement::fileShownValuesInto(CMeasurement* target) const
{
    // The recorded race is empty until a key has been shown, and then the fields belong to no
    // entry.
    if (!target || m_strRace.isEmpty())
        return;
    const SForm& ui = *m_ui;
    // The scheme comes from the recorded key, because the radio buttons may already stand on the
    // next one.
    const bool chronologic = m_nAgeType == 0;
    const QVector<QLineEdit*>& meanFields = chronologic ? ui.chronologicMeans : ui.hellmanMeans;
    const QVector<QLineEdit*>& sdFields = chronologic ? ui.chronologicSDs : ui.hellmanSDs;
    const int index = target->indexOfStandardData(m_strStandardAnalysis, m_strRace, kalvora::EDentalAgeType(m_nAgeType),
                                                  kalvora::EGender(m_nGender));
    QVector<float> storedMeans, storedSDs;
    if (index >= 0) {
        const CStandardData& stored = target->getStandardData().at(index);
        storedMeans = stored.getMeanList();
        storedSDs = stored.getSDList();
    }
    if (formulary::showsValues(meanFields, storedMeans) && formulary::showsValues(sdFields, storedSDs))
        return;
    CStandardData entry;
    // Taken from the name field rather than from `target`, so that an entry filed during a rename
    // carries the name as typed.
    entry.setMeasurementName(ui.edtEditorMeasureName->text());
    entry.setRace(m_strRace);
    entry.setAnalysisName(m_strStandardAnalysis);
    entry.setDentalAgeType(kalvora::EDentalAgeType(m_nAgeType));
    entry.setGender(kalvora::EGender(m_nGender));
    entry.setMeanList(formulary::readValues(meanFields, storedMeans));
    entry.setSDList(formulary::readValues(sdFields, storedSDs));
    entry.setUserUpdated(true);
    target->storeStandardData(entry);
}

// While editing, what the form shows for the key last shown is filed into the
// working set before another key is shown, so typed values are kept.
void CEditorWorkspaceMeasurement::fileShownValues()
{
    // Outside an edit the fields are only a display, and nothing may flow back from them into the
    // measurement.
    if (m_bEditing)
        fileShownValuesInto(m_pMeasurement);
}

// Keeps the complete list of entries, for all keys, because one edit may file values under
// several. It has to be called before the first value is filed. The name is kept in place of the
// pointer, which a reload can make invalid.
void CEditorWorkspaceMeasurement::takeStandardDataBackup()
{
    if (!m_pMeasurement)
        return;
    m_vecStandardDataBackup = m_pMeasurement->getStandardData();
    m_strBackupName = m_pMeasurement->getName();
    m_bStandardDataBackup = true;
}

// Undoes everything filed since the backup. The flag makes it work once per backup: a second call
// does nothing, and the backup is dropped even when no measurement of that name is found.
void CEditorWorkspaceMeasurement::putStandardDataBackup()
{
    if (!m_bStandardDataBackup)
        return;
    // A reload meanwhile may have replaced the object: found again by name.
    if (CMeasurement* measurement = m_pAnalysisData->getMeasurementsByModalityAndName(m_strAnalysisType, m_strBackupName))
        measurement->setStandardData(m_vecStandardDataBackup);
    m_bStandardDataBackup = false;
    m_vecStandardDataBackup.clear();
}

void CEditorWorkspaceMeasurement::slotUpdateStandardData()
{
    // Filing comes first because the widgets already show the new choice while the members still
    // hold the old key. After a switch from male to female, m_nGender is still 0, so the typed
    // values go to the male entry before the female ones are loaded.
    fileShownValues();
    showStandardData();
}

// Overload for the race list. The index is not needed, since showStandardData() reads the current
// race itself.
void CEditorWorkspaceMeasurement::slotUpdateStandardData(int)
{
    fileShownValues();
    showStandardData();
}

void CEditorWorkspaceMeasurement::slotChangedMeanAll()
{
    const SForm& ui = *m_ui;
    // Without this check, unticking the box from code while it is disabled would enable the value
    // fields.
    if (!ui.chkApplyAllMean->isEnabled())
        return;
    const bool all = ui.chkApplyAllMean->isChecked();
    // One box serves both pages, so the fields of both schemes are switched. Index 0 stays as it
    // is, being the source of the copies.
    for (const QVector<QLineEdit*>* fields : {&ui.chronologicMeans, &ui.hellmanMeans})
        for (int i = 1; i < fields->size(); ++i)
            fields->at(i)->setEnabled(!all);
    // Only the scheme last shown is filled at once. Unticking enables the fields again but leaves
    // the copied values in them.
    if (all)
        (m_nAgeType == 0 ? slotChangedMeanChronologicUpdate(ui.chronologicMeans.first()->text())
                         : slotChangedMeanHellmanUpdate(ui.hellmanMeans.first()->text()));
}

// Works as slotChangedMeanAll() does, but on the SD rows with a box of their own, so one row can
// be uniform while the other is not.
void CEditorWorkspaceMeasurement::slotChangedSDAll()
{
    const SForm& ui = *m_ui;
    if (!ui.chkApplyAllSD->isEnabled())
        return;
    const bool all = ui.chkApplyAllSD->isChecked();
    for (const QVector<QLineEdit*>* fields : {&ui.chronologicSDs, &ui.hellmanSDs})
        for (int i = 1; i < fields->size(); ++i)
            fields->at(i)->setEnabled(!all);
    if (all)
        (m_nAgeType == 0 ? slotChangedSDChronologicUpdate(ui.chronologicSDs.first()->text())
                         : slotChangedSDHellmanUpdate(ui.hellmanSDs.first()->text()));
}

namespace {

// Starts at 1 because field 0 is the source. setText() also reaches disabled fields, which the
// others are while the box is ticked. Their own text changes are not connected to the copying, so
// it does not start again.
void copyToOthers(const QVector<QLineEdit*>& fields, const QString& text)
{
    for (int i = 1; i < fields.size(); ++i)
        fields.at(i)->setText(text);
}

} // namespace

// Runs on every text change of the first field, so the others follow each keystroke: typing "82.5"
// for age 9 leaves "82.5" in ages 10 to 18. The box is checked here because the connection exists
// whether or not it is ticked.
void CEditorWorkspaceMeasurement::slotChangedMeanChronologicUpdate(const QString& textValue)
{
    if (m_ui->chkApplyAllMean->isChecked())
        copyToOthers(m_ui->chronologicMeans, textValue);
}

void CEditorWorkspaceMeasurement::slotChangedMeanHellmanUpdate(const QString& textValue)
{
    if (m_ui->chkApplyAllMean->isChecked())
        copyToOthers(m_ui->hellmanMeans, textValue);
}

void CEditorWorkspaceMeasurement::slotChangedSDChronologicUpdate(const QString& textValue)
{
    if (m_ui->chkApplyAllSD->isChecked())
        copyToOthers(m_ui->chronologicSDs, textValue);
}

void CEditorWorkspaceMeasurement::slotChangedSDHellmanUpdate(const QString& textValue)
{
    if (m_ui->chkApplyAllSD->isChecked())
        copyToOthers(m_ui->hellmanSDs, textValue);
}

// Disabled fields are skipped, so with both boxes ticked Return passes over the fields that only
// repeat the first.
void CEditorWorkspaceMeasurement::slotReturnPressed()
{
    focusNextChild();
}

void CEditorWorkspaceMeasurement::slotSetFocusSave()
{
    // StrongFocus lets both Tab and a click reach the button; this slot does not put the earlier
    // policy back.
    m_ui->btnEditorMeasureSave->setFocusPolicy(Qt::StrongFocus);
    m_ui->btnEditorMeasureSave->setFocus(Qt::OtherFocusReason);
}

// Lets the user edit the races, then reloads races and measurements while keeping a running edit
// alive. Typed values are filed into the old object, its working set is copied out, and the copy
// is put into the object found after the reload.
void CEditorWorkspaceMeasurement::slotClickedRaceSetting()
{
    if (!m_pAnalysisData)
        return;
    CEditorRaceDialog dialog(m_pAnalysisData->getHttpClient(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Remembered by name, as the list is rebuilt below and positions in it may shift.
    const QString race = m_ui->cmbEditorRace->currentData().toString();
    // The form of a running edit: what was typed for the shown key is kept.
    const bool editing = m_nEditAction != 0;
    QString name;
    if (editing) {
        fileShownValues();
        name = m_ui->edtEditorMeasureName->text();
    }
    const QStringList problems = dialog.applyChanges();
    // Keeps the user out of the form while its race list and measurement are being replaced.
    setEnabled(false);
    m_pAnalysisData->loadRacesFromServer();
    fillRaceList();
    // Name and working set are copied before the reload, after which the old pointer may no longer
    // be valid.
    const QString measurementName = m_pMeasurement ? m_pMeasurement->getName() : QString();
    const QVector<CStandardData> working = m_pMeasurement ? m_pMeasurement->getStandardData() : QVector<CStandardData>();
    m_pAnalysisData->reloadMeasurements();
    m_pMeasurement = m_pAnalysisData->getMeasurementsByModalityAndName(m_strAnalysisType, measurementName);
    // Puts the values of the running edit over those just loaded, which would otherwise replace
    // them. Without an edit the loaded values stand.
    if (editing && m_pMeasurement)
        m_pMeasurement->setStandardData(working);
    setEnabled(true);
    if (editing)
        m_ui->edtEditorMeasureName->setText(name);
    {
        // Unblocked, selecting the race would run slotUpdateStandardData(), which during an edit
        // files the fields again before loading. A race that is gone gives index -1, and
        // showStandardData() then leaves the values as they are.
        const QSignalBlocker blocker(m_ui->cmbEditorRace);
        m_ui->cmbEditorRace->setCurrentIndex(m_ui->cmbEditorRace->findData(race));
    }
    showStandardData();
    // Reported last, when the form is enabled and filled again; problems with some changes do not
    // stop the reload.
    if (!problems.isEmpty())
        kalvora::showMessageBox(msg("WARNING"), problems.join(QLatin1Char('\n')), 2, this);
}
