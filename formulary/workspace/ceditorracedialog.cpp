#include "ceditorracedialog.h"

#include "ceditornamedialog.h"
#include "ccreatebase.h"
#include "createoutcome.h"
#include "cunsettledstrip.h"

#include <algorithm>
#include "cuifxmessagedialog.h"
#include "editorworkspacesupport.h"
#include "translation.h"
#include "cblockingrequest.h"
#include "chttpclient.h"
#include "racechanges.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QSpacerItem>
#include <QTableWidget>

using kalvora::SRaceInfo;

namespace {

using kalvora::msg;

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether `name` equals, ignoring case, the name or label of a race of `list`.
bool listHolds(const QVector<SRaceInfo>& list, const QString& name)
{
    for (const SRaceInfo& race : list)
        if (sameText(race.name, name) || sameText(race.label, name))
            return true;
    return false;
}

} // namespace

CEditorRaceDialog::CEditorRaceDialog(kprestclient::CHttpClient* client, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_ui(new SForm)
    , m_client(client)
{
    setOwner("Formulary");
    buildForm();
    m_race = new kalvora::CRace(m_client);
    m_races = m_race->getRaceList();
    m_originalRaces = m_races;

    setWindowTitle(msg("Race"));
    m_ui->btnEditorRaceAdd->setText(msg("Add"));
    m_ui->btnEditorRaceCopy->setText(msg("Copy && Add"));
    m_ui->btnEditorRaceRename->setText(msg("Rename"));
    m_ui->btnEditorRaceDelete->setText(msg("Delete"));
    m_ui->btnEditorRaceAdd->setEnabled(true);
    m_ui->btnEditorRaceCopy->setEnabled(false);
    m_ui->btnEditorRaceRename->setEnabled(false);
    m_ui->btnEditorRaceDelete->setEnabled(false);

    QTableWidget* table = m_ui->tbwEditorRaceList;
    table->setColumnCount(1);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(msg("Race Name")));
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setHighlightSections(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    translateButtonBox(m_ui->buttonBox);

    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &CEditorRaceDialog::reject);
    connect(m_ui->btnEditorRaceAdd, &QPushButton::clicked, this, &CEditorRaceDialog::slotAdd);
    connect(m_ui->btnEditorRaceCopy, &QPushButton::clicked, this, &CEditorRaceDialog::slotCopy);
    connect(m_ui->btnEditorRaceRename, &QPushButton::clicked, this, &CEditorRaceDialog::slotRename);
    connect(m_ui->btnEditorRaceDelete, &QPushButton::clicked, this, &CEditorRaceDialog::slotDelete);
    connect(table, &QTableWidget::itemSelectionChanged, this, &CEditorRaceDialog::slotListSelectionChanged);
    updateList();
    showUnsettledRaces();
}

CEditorRaceDialog::~CEditorRaceDialog()
{
    delete m_race;
    delete m_ui;
}

void CEditorRaceDialog::buildForm()
{
    setObjectName(QStringLiteral("CEditorRaceDialog"));
    resize(584, 435);
    setFixedWidth(584);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(6, 6, 6, 0);
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    auto* centerGrid = new QGridLayout(center);
    centerGrid->setObjectName(QStringLiteral("gridLayout_2"));
    centerGrid->setSpacing(8);
    centerGrid->setContentsMargins(20, 16, 20, 16);
    const auto button = [center, centerGrid](const char* name, int column) {
        auto* b = new QPushButton(center);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(100, 26);
        b->setFixedHeight(26);
        centerGrid->addWidget(b, 0, column);
        return b;
    };
    m_ui->btnEditorRaceAdd = button("btnEditorRaceAdd", 0);
    m_ui->btnEditorRaceCopy = button("btnEditorRaceCopy", 1);
    m_ui->btnEditorRaceRename = button("btnEditorRaceRename", 2);
    m_ui->btnEditorRaceDelete = button("btnEditorRaceDelete", 3);
    centerGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);
    m_ui->tbwEditorRaceList = new QTableWidget(center);
    m_ui->tbwEditorRaceList->setObjectName(QStringLiteral("tbwEditorRaceList"));
    m_ui->tbwEditorRaceList->setShowGrid(false);
    centerGrid->addWidget(m_ui->tbwEditorRaceList, 1, 0, 1, 5);
    m_ui->unsettled = new CUnsettledStrip(QStringLiteral("UnsettledRace"), QMargins(0, 4, 0, 0), center);
    centerGrid->addWidget(m_ui->unsettled, 2, 0, 1, 5);
    grid->addWidget(center, 0, 0);
    m_ui->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_ui->buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_ui->buttonBox->setCenterButtons(true);
    m_ui->buttonBox->setFixedHeight(46);
    grid->addWidget(m_ui->buttonBox, 1, 0);
}

void CEditorRaceDialog::updateList()
{
    QTableWidget* table = m_ui->tbwEditorRaceList;
    table->clearContents();
    table->setRowCount(0);
    for (const SRaceInfo& race : qAsConst(m_races)) {
        const int row = table->rowCount();
        table->insertRow(row);
        auto* item = new QTableWidgetItem(race.label);
        item->setData(Qt::UserRole, race.userAdded);
        table->setItem(row, 0, item);
    }
    slotListSelectionChanged();
}

void CEditorRaceDialog::showUnsettledRaces()
{
    editorworkspace::showUnsettled(
        m_ui->unsettled, m_client, kalvora::EDefinitionKind::eRace, QString(), [this] { takeStoredRaces(); },
        [this](const QString& name) {
            const QVector<SRaceInfo> races = m_race->getRaceList();
            return std::any_of(races.begin(), races.end(), [&name](const SRaceInfo& race) { return race.name == name; });
        },
        this);
}

void CEditorRaceDialog::takeStoredRaces()
{
    if (m_race->loadDataFromServer() != 0)
        return;
    for (const SRaceInfo& race : m_race->getRaceList()) {
        if (!listHolds(m_originalRaces, race.name))
            m_originalRaces.append(race);
        if (!listHolds(m_races, race.name))
            m_races.append(race);
    }
    updateList();
}

void CEditorRaceDialog::selectRow(int row)
{
    if (row >= 0 && row < m_ui->tbwEditorRaceList->rowCount())
        m_ui->tbwEditorRaceList->selectRow(row);
}

QString CEditorRaceDialog::raceNameOfRow(int row) const
{
    return row >= 0 && row < m_races.size() ? m_races.at(row).name : QString();
}

void CEditorRaceDialog::slotListSelectionChanged()
{
    QTableWidgetItem* current = m_ui->tbwEditorRaceList->currentItem();
    const bool selected = current != nullptr;
    const bool userAdded = selected && current->data(Qt::UserRole).toBool();
    m_ui->btnEditorRaceCopy->setEnabled(selected);
    m_ui->btnEditorRaceRename->setEnabled(userAdded);
    m_ui->btnEditorRaceDelete->setEnabled(userAdded);
}

bool CEditorRaceDialog::isTaken(const QString& name) const
{
    return listHolds(m_races, name);
}

bool CEditorRaceDialog::askName(const char* title, const QString& preset, QString* name)
{
    CEditorNameDialog dialog(msg(title), msg("Race"), this);
    dialog.setText(preset);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString text = dialog.getText().trimmed();
    if (text.isEmpty()) {
        kalvora::showMessageBox(msg("WARNING"), msg("Race is empty. Please check the race."), 2, this);
        return false;
    }
    if (isTaken(text)) {
        kalvora::showMessageBox(msg("WARNING"), msg("Same race or label already exists."), 2, this);
        return false;
    }
    *name = text;
    return true;
}

void CEditorRaceDialog::slotAdd()
{
    QString name;
    if (!askName("ADD RACE", QString(), &name))
        return;
    m_races.append(SRaceInfo {name, name, true});
    updateList();
    selectRow(m_races.size() - 1);
}

void CEditorRaceDialog::slotCopy()
{
    QTableWidgetItem* current = m_ui->tbwEditorRaceList->currentItem();
    if (!current)
        return;
    const QString source = raceNameOfRow(current->row());
    QString proposal = current->text().trimmed();
    const auto labelTaken = [this](const QString& text) {
        for (const SRaceInfo& race : qAsConst(m_races))
            if (sameText(race.label, text))
                return true;
        return false;
    };
    while (labelTaken(proposal))
        proposal += QStringLiteral(" copy");
    QString name;
    if (!askName("COPY RACE", proposal, &name))
        return;
    m_races.append(SRaceInfo {name, name, true});
    updateList();
    m_copyRaces.insert(source, name);
    selectRow(m_races.size() - 1);
}

void CEditorRaceDialog::slotRename()
{
    QTableWidgetItem* current = m_ui->tbwEditorRaceList->currentItem();
    if (!current || !current->data(Qt::UserRole).toBool())
        return;
    const int row = current->row();
    const QString oldName = raceNameOfRow(row);
    QString name;
    if (!askName("RENAME RACE", current->text().trimmed(), &name))
        return;
    m_races.remove(row);
    m_races.append(SRaceInfo {name, name, true});
    updateList();
    // The standard data follow the race: from the server's race, or from
    // the source of a pending copy whose new race this was.
    bool retargeted = false;
    for (auto it = m_copyRaces.begin(); it != m_copyRaces.end(); ++it) {
        if (sameText(it.value(), oldName)) {
            it.value() = name;
            retargeted = true;
        }
    }
    if (!retargeted && listHolds(m_originalRaces, oldName))
        m_copyRaces.insert(oldName, name);
    selectRow(row);
}

void CEditorRaceDialog::slotDelete()
{
    if (kalvora::showMessageBox(msg("Warning"), msg("Delete the race?"), 2, this, true, true) != QDialog::Accepted)
        return;
    QTableWidgetItem* current = m_ui->tbwEditorRaceList->currentItem();
    if (!current || !current->data(Qt::UserRole).toBool())
        return;
    const int row = current->row();
    const QString name = raceNameOfRow(row);
    m_copyRaces.remove(name);
    // A copy into the deleted race has nowhere to go.
    for (auto it = m_copyRaces.begin(); it != m_copyRaces.end();)
        it = sameText(it.value(), name) ? m_copyRaces.erase(it) : std::next(it);
    m_races.remove(row);
    updateList();
    selectRow(row == m_races.size() ? row - 1 : row);
}

void CEditorRaceDialog::reject()
{
    if (kalvora::showMessageBox(msg("WARNING"), msg("Cancel the save without applying the changes?"), 2, this, true,
                                true)
        != QDialog::Accepted)
        return;
    QDialog::reject();
}

QVector<SRaceInfo> CEditorRaceDialog::addedRaces() const
{
    QVector<SRaceInfo> out;
    for (const SRaceInfo& race : m_races)
        if (race.userAdded && !listHolds(m_originalRaces, race.name))
            out << race;
    return out;
}

QVector<SRaceInfo> CEditorRaceDialog::removedRaces() const
{
    QVector<SRaceInfo> out;
    for (const SRaceInfo& race : m_originalRaces)
        if (race.userAdded && !listHolds(m_races, race.name))
            out << race;
    return out;
}

QStringList CEditorRaceDialog::postAddedRaces()
{
    QStringList failed;
    for (const SRaceInfo& race : addedRaces())
        if (m_race->postRaceToServer(race) != 0)
            failed << race.name;
    return failed;
}

QStringList CEditorRaceDialog::deleteRemovedRaces()
{
    QStringList failed;
    for (const SRaceInfo& race : removedRaces())
        if (m_race->deleteRaceFromServer(race.name) != 0)
            failed << race.name;
    return failed;
}

QStringList CEditorRaceDialog::applyChanges()
{
    // One save kept in the outbox until it ends, finished at the next start
    // when the program does not live to end it.
    QStringList problems;
    kalvora::CRaceChanges::apply(
        m_client, *m_race, kalvora::CRaceChanges::plan(addedRaces(), m_copyRaces, removedRaces()), m_originalRaces,
        [&problems](const kalvora::SRaceStep& step, kalvora::EStepEnd end, int outcome) {
            if (end == kalvora::EStepEnd::eDone)
                return;
            switch (step.op) {
            case kalvora::SRaceStep::eAdd:
                // After a lost answer, what the server was found to hold.
                if (outcome == kpquellarclient::CCreateBase::eNotStored
                    || outcome == kpquellarclient::CCreateBase::eNotSent)
                    problems << msg("The race %1 could not be added.").arg(step.label);
                else
                    problems << kalvora::createOutcomeText(
                        outcome, -1, editorworkspace::definitionWords(kalvora::EDefinitionKind::eRace, step.label));
                break;
            case kalvora::SRaceStep::eCopy:
                problems << msg("The standard data of race %1 were not copied to race %2.").arg(step.source, step.race);
                break;
            case kalvora::SRaceStep::eDelete:
                problems << (end == kalvora::EStepEnd::eSkipped
                                 ? msg("The race %1 was kept because its standard data could not be copied.")
                                 : msg("The race %1 could not be deleted."))
                                .arg(step.label);
                break;
            }
        });
    return problems;
}
