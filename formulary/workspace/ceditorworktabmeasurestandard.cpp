// The Standard Data page of the measurement-group tab: the norm values of the
// shown measurement for one race, dental-age type and gender, as defaults or
// as the selected analysis's own, and the editing of the analysis's own.
#include "ceditorworktabmeasure.h"
#include "editorworkspacesupport.h"

#include "canalysisdata.h"
#include "cuifxmessagedialog.h"
#include "standardvalue.h"
#include "translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using kalvora::CStandardData;

namespace {

using kalvora::msg;

// Row lengths: ages 9 to 18 make 10 values, stages II A to V A make 8. A stored list shorter than
// its row is shown as having no values, so a greater length here would blank the lists already
// stored.
const int kChronologicCount = 10;
const int kHellmanCount = 8;
// The order is that of the values in a stored list. Swapping two stages would show their values
// under each other's heading.
const char* const kHellmanStages[kHellmanCount] = {"II A", "II C", "III A", "III B", "III C", "IV A", "IV C", "V A"};

// A minimumWidth of 0 leaves the width to the layout; the row labels for mean and SD pass 80.
QLabel* pageLabel(const QString& name, const QString& text, QWidget* parent, int minimumWidth = 0)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFixedHeight(24);
    if (minimumWidth > 0)
        label->setMinimumWidth(minimumWidth);
    return label;
}

// The field comes without validator or connections. setValueValidators() and
// connectStandardDataPage() add them later to the fields kept in the four value lists.
QLineEdit* valueField(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedHeight(26);
    // Room for a norm value such as "88.88" in the slim cell the skin draws.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("88.88")) + 6);
    return edit;
}

// Qt treats radio buttons under one parent as one exclusive group, so the parent chosen here
// decides which buttons switch each other off. A positive minimumWidth also selects a height of 26
// instead of 25.
QRadioButton* radio(const char* name, const QString& text, QWidget* parent, int minimumWidth = 0)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(minimumWidth > 0 ? 26 : 25);
    if (minimumWidth > 0)
        button->setMinimumWidth(minimumWidth);
    return button;
}

// One page of values: headings in row 0, means in row 1, SDs in row 2.
QWidget* valuePage(const char* pageName, const char* gridName, const QString& prefix, const QStringList& headings,
                   const QStringList& suffixes, QVector<QLineEdit*>& means, QVector<QLineEdit*>& sds)
{
    // Created without a parent; the stacked widget takes ownership when the caller adds the page.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(pageName));
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QLatin1String(gridName));
    grid->setSpacing(4);
    grid->setContentsMargins(0, 12, 0, 0);
    grid->addWidget(pageLabel(prefix + QStringLiteral("Age"), msg("Age"), page), 0, 0);
    grid->addWidget(pageLabel(prefix + QStringLiteral("Mean"), msg("Mean"), page, 80), 1, 0);
    grid->addWidget(pageLabel(prefix + QStringLiteral("SD"), msg("SD"), page, 80), 2, 0);
    // Column 0 holds the row labels, so value i goes to column i + 1. The suffixes must be at
    // least as many as the headings, since both are read at i.
    for (int i = 0; i < headings.size(); ++i) {
        QLabel* heading = pageLabel(prefix + QStringLiteral("Age_") + suffixes.at(i), headings.at(i), page);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, i + 1);
        QString meanName = prefix + QStringLiteral("Mean_") + suffixes.at(i);
        QString sdName = prefix + QStringLiteral("SD_") + suffixes.at(i);
        // The fields take the label prefix with "lbl" turned into "edt": "lblEditorChronologic"
        // with suffix "09" gives "edtEditorChronologicMean_09".
        meanName.replace(QStringLiteral("lbl"), QStringLiteral("edt"));
        sdName.replace(QStringLiteral("lbl"), QStringLiteral("edt"));
        // Appending in heading order makes the index in these lists equal the place in the stored
        // value lists, which showing, comparing and reading all rely on.
        means.append(valueField(meanName, page));
        sds.append(valueField(sdName, page));
        grid->addWidget(means.last(), 1, i + 1);
        grid->addWidget(sds.last(), 2, i + 1);
    }
    return page;
}

// The headings of a row of values: the ages, or the Hellman stages.
QStringList valueHeadings(bool chronologic)
{
    QStringList headings;
    if (chronologic) {
        // Gives 9 to 18: the first age is fixed and the last follows from the row length.
        for (int age = 9; age < 9 + kChronologicCount; ++age)
            headings << QString::number(age);
    } else {
        for (const char* stage : kHellmanStages)
            headings << QLatin1String(stage);
    }
    return headings;
}

// The value at `place` as the page shows it: a list shorter than its row
// shows no value at all.
QString shownValue(const QVector<float>& values, int place, int count)
{
    // The size is tested against the whole row, not against the place: with a count of 10, a list
    // of 8 values gives an empty text even at place 0. The test also keeps at() in range.
    return values.size() < count ? QString() : formulary::valueText(values.at(place));
}

// The values of the entry `key` (analysis, race, age type, gender) the page
// edits, merged one by one: the mean and the SD at each age or stage. A value
// copied into a measurement that lacks the entry makes it, every other value
// of it none; the entry then holds a value the user set.
QVector<editorworkspace::SDefinitionField<kalvora::CMeasurement>> entryValueFields(const CStandardData& key)
{
    using kalvora::CMeasurement;
    using FList = QVector<float> (CStandardData::*)() const;
    using FSetList = void (CStandardData::*)(const QVector<float>&);
    // The age type fixes the number of fields returned: 10 means and 10 SDs for chronological
    // ages, 8 and 8 for Hellman stages.
    const bool chronologic = key.getDentalAgeType() == kalvora::eChronologicAge;
    const int count = chronologic ? kChronologicCount : kHellmanCount;
    const QStringList headings = valueHeadings(chronologic);
    // The key is captured by value, and the lambdas below copy this one in turn, so the returned
    // fields do not depend on the caller's entry staying alive.
    const auto find = [key](const CMeasurement& m) {
        return m.findStandardData(key.getAnalysisName(), key.getRace(), key.getDentalAgeType(), key.getGender());
    };
    // Pairs each wording with the getter and setter of its list, so one loop body serves means and
    // SDs. The macro only marks the wording for translation; the age or stage that belongs to %1
    // travels as the last member of the field.
    const struct
    {
        const char* words = nullptr;
        FList get = nullptr;
        FSetList set = nullptr;
    } lists[] = {{QT_TRANSLATE_NOOP("messages", "mean at %1"), &CStandardData::getMeanList, &CStandardData::setMeanList},
                 {QT_TRANSLATE_NOOP("messages", "SD at %1"), &CStandardData::getSDList, &CStandardData::setSDList}};
    QVector<editorworkspace::SDefinitionField<CMeasurement>> fields;
    for (const auto& list : lists) {
        for (int place = 0; place < count; ++place) {
            const FList get = list.get;
            const FSetList set = list.set;
            fields.append({list.words,
                           [=](const CMeasurement& m) { return shownValue((find(m).*get)(), place, count); },
                           [=](CMeasurement& to, const CMeasurement& from) {
                               // Starts from the key for its identity: analysis, measurement name,
                               // race, age type and gender.
                               CStandardData entry = key;
                               if (to.indexOfStandardData(key.getAnalysisName(), key.getRace(),
                                                          key.getDentalAgeType(), key.getGender())
                                   >= 0) {
                                   // An existing entry is taken as it stands, so its values at the
                                   // other places survive the copying of this one.
                                   entry = find(to);
                               } else {
                                   // The key passed in when saving also carries the edited values.
                                   // Without emptying both lists, copying a single value into a
                                   // new entry would bring all the others along.
                                   entry.setMeanList({});
                                   entry.setSDList({});
                               }
                               QVector<float> values = (entry.*get)();
                               // A short list counts as no values and is replaced as a whole,
                               // which also keeps the write at this place within range.
                               if (values.size() < count)
                                   values = QVector<float>(count, formulary::kNoStandardValue);
                               const QVector<float> own = (find(from).*get)();
                               // A source without a full list hands over "no value", so a cleared
                               // value is carried across too. For the mean at age 11 the place is
                               // 2: an empty target list becomes ten times kNoStandardValue, then
                               // index 2 takes the source's value and the other nine stay without
                               // one.
                               values[place] = own.size() < count ? formulary::kNoStandardValue : own.at(place);
                               (entry.*set)(values);
                               entry.setUserUpdated(true);
                               // The entry is a local copy, so the change reaches the target
                               // measurement only through this call.
                               to.storeStandardData(entry);
                           },
                           headings.at(place)});
        }
    }
    return fields;
}

} // namespace

// Creates the page and sets its pointers in m_ui, but connects no signal and loads no value. The
// returned page has no parent, so the caller has to put it where something owns it. It must run
// once: the value lists are appended to, and a second run would leave 20 fields in a row meant for
// 10.
QWidget* CEditorWorkTabMeasure::buildStandardDataPage()
{
    SForm& ui = *m_ui;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabEditorAnalysisSD"));
    auto* pageGrid = new QGridLayout(page);
    pageGrid->setObjectName(QStringLiteral("gridLayout_11"));
    pageGrid->setSpacing(0);
    pageGrid->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(page);
    content->setObjectName(QStringLiteral("wdgEditorStandardData"));
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    pageGrid->addWidget(content, 0, 0);
    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout_6"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 12, 0, 16);

    auto* head = new QGridLayout;
    head->setObjectName(QStringLiteral("gridLayout_15"));
    head->setHorizontalSpacing(20);
    head->setVerticalSpacing(0);
    head->setContentsMargins(0, 0, 0, 12);
    head->addWidget(pageLabel(QStringLiteral("lblEditorMeasureNameData"), msg("Name"), content), 0, 0);
    head->addWidget(pageLabel(QStringLiteral("lblEditorStandardData"), msg("Data Type"), content), 0, 1);
    // The text of this read-only field is more than display: updateStandardData() does nothing
    // while it is empty, and saveSpecificStandardData() takes the measurement name from it.
    ui.edtEditorMeasureNameData = new QLineEdit(content);
    ui.edtEditorMeasureNameData->setObjectName(QStringLiteral("edtEditorMeasureNameData"));
    ui.edtEditorMeasureNameData->setReadOnly(true);
    ui.edtEditorMeasureNameData->setMinimumWidth(242);
    ui.edtEditorMeasureNameData->setFixedHeight(26);
    ui.edtEditorMeasureNameData->setMaxLength(256);
    head->addWidget(ui.edtEditorMeasureNameData, 1, 0);
    // Data type, age type and gender each get a box of their own. With a common parent their radio
    // buttons would form one exclusive group, and choosing a gender would clear the age type.
    auto* typeBox = new QWidget(content);
    typeBox->setObjectName(QStringLiteral("wdgEditorSDType"));
    auto* typeLayout = new QHBoxLayout(typeBox);
    typeLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    typeLayout->setSpacing(20);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    ui.rdoSDTypeDefault = radio("rdoSDTypeDefault", msg("Default"), typeBox);
    ui.rdoSDTypeSpecific = radio("rdoSDTypeSpecific", msg("Specific data for the selected Analysis"), typeBox);
    typeLayout->addWidget(ui.rdoSDTypeDefault);
    typeLayout->addWidget(ui.rdoSDTypeSpecific);
    typeLayout->addStretch();
    head->addWidget(typeBox, 1, 1);
    grid->addLayout(head, 0, 1, 1, 4);

    auto* line = new QFrame(content);
    line->setObjectName(QStringLiteral("lineFrameHorizontal_3"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    grid->addWidget(line, 3, 0, 1, 6);

    grid->addWidget(pageLabel(QStringLiteral("lblEditorRace"), msg("Race"), content), 5, 1);
    ui.cmbEditorRace = new QComboBox(content);
    ui.cmbEditorRace->setObjectName(QStringLiteral("cmbEditorRace"));
    ui.cmbEditorRace->setFixedHeight(26);
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 6, 0);
    grid->addWidget(ui.cmbEditorRace, 6, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 6, 2);

    grid->addWidget(pageLabel(QStringLiteral("lblEditorAgeType"), msg("Age Type"), content), 8, 1);
    grid->addWidget(pageLabel(QStringLiteral("lblEditorGenderType"), msg("Gender"), content), 8, 4);
    auto* ageBox = new QWidget(content);
    ageBox->setObjectName(QStringLiteral("wdgEditorAgeType"));
    auto* ageLayout = new QHBoxLayout(ageBox);
    ageLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    ageLayout->setSpacing(20);
    ageLayout->setContentsMargins(0, 0, 0, 0);
    ui.rdoEditorHellmanAge = radio("rdoEditorHellmanAge", msg("Hellman Age"), ageBox, 100);
    ui.rdoEditorChrolonologic = radio("rdoEditorChrolonologic", msg("Chronological Age"), ageBox, 100);
    ageLayout->addWidget(ui.rdoEditorHellmanAge);
    ageLayout->addWidget(ui.rdoEditorChrolonologic);
    ageLayout->addStretch();
    grid->addWidget(ageBox, 9, 1, 1, 3);
    auto* genderBox = new QWidget(content);
    genderBox->setObjectName(QStringLiteral("wdgEditorGender"));
    auto* genderLayout = new QHBoxLayout(genderBox);
    genderLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    genderLayout->setSpacing(8);
    genderLayout->setContentsMargins(0, 0, 0, 0);
    ui.rdoEditorMale = radio("rdoEditorMale", msg("Male"), genderBox, 100);
    ui.rdoEditorFemale = radio("rdoEditorFemale", msg("Female"), genderBox, 100);
    genderLayout->addWidget(ui.rdoEditorMale);
    genderLayout->addWidget(ui.rdoEditorFemale);
    grid->addWidget(genderBox, 9, 4);

    // The order of adding gives the page indexes that updateStandardData() uses: 0 for the
    // chronological ages, 1 for the Hellman stages. A page inserted before them would shift both.
    ui.stwEditorStandardData = new QStackedWidget(content);
    ui.stwEditorStandardData->setObjectName(QStringLiteral("stwEditorStandardData"));
    const QStringList ages = valueHeadings(true);
    const QStringList stages = valueHeadings(false);
    QStringList ageSuffixes, stageSuffixes;
    // Pads to two digits: 9 becomes "09", while 10 to 18 stay as they are. The Hellman suffixes
    // below are the plain numbers 1 to 8.
    for (const QString& age : ages)
        ageSuffixes << QStringLiteral("%1").arg(age.toInt(), 2, 10, QLatin1Char('0'));
    for (int i = 0; i < kHellmanCount; ++i)
        stageSuffixes << QString::number(i + 1);
    ui.stwEditorStandardData->addWidget(valuePage("wdgEditorChronologic", "gridLayout_8",
                                                  QStringLiteral("lblEditorChronologic"), ages, ageSuffixes,
                                                  ui.chronologicMeans, ui.chronologicSDs));
    ui.stwEditorStandardData->addWidget(valuePage("wdgEditorHellmanAge", "gridLayout_9", QStringLiteral("lblEditorHellman"),
                                                  stages, stageSuffixes, ui.hellmanMeans, ui.hellmanSDs));
    // The third page is part of the form only: nothing shows or reads it.
    auto* model = new QWidget;
    model->setObjectName(QStringLiteral("wdgEditorModel"));
    auto* modelGrid = new QGridLayout(model);
    modelGrid->setObjectName(QStringLiteral("gridLayout_10"));
    modelGrid->setSpacing(4);
    modelGrid->setContentsMargins(0, 12, 0, 0);
    modelGrid->addWidget(pageLabel(QStringLiteral("lblEditorModelAge"), QStringLiteral("Age"), model), 0, 0);
    modelGrid->addWidget(pageLabel(QStringLiteral("lblEditorModelAgeAll"), QStringLiteral("All"), model), 0, 1);
    modelGrid->addWidget(pageLabel(QStringLiteral("lblEditorModelMean"), QStringLiteral("Mean"), model, 80), 1, 0);
    modelGrid->addWidget(pageLabel(QStringLiteral("lblEditorModelSD"), QStringLiteral("S.D"), model, 80), 2, 0);
    ui.edtEditorModelMean = valueField(QStringLiteral("edtEditorModelMean"), model);
    ui.edtEditorModelSD = valueField(QStringLiteral("edtEditorModelSD"), model);
    modelGrid->addWidget(ui.edtEditorModelMean, 1, 1);
    modelGrid->addWidget(ui.edtEditorModelSD, 2, 1);
    ui.stwEditorStandardData->addWidget(model);
    // Starts on the Hellman page. updateStandardData() chooses the page from the age type, but not
    // before a measurement is shown.
    ui.stwEditorStandardData->setCurrentIndex(1);
    grid->addWidget(ui.stwEditorStandardData, 10, 1, 1, 4);

    auto* applyAll = new QWidget(content);
    applyAll->setObjectName(QStringLiteral("wdgEditorApplyAll"));
    auto* applyLayout = new QVBoxLayout(applyAll);
    applyLayout->setObjectName(QStringLiteral("verticalLayout"));
    applyLayout->setSpacing(0);
    applyLayout->setContentsMargins(84, 2, 8, 1);
    // One pair of boxes serves both value pages; their slots switch the fields of both rows but
    // copy only within the row of the chosen age type.
    ui.chkApplyAllMean = new QCheckBox(msg("Apply the Mean to All"), applyAll);
    ui.chkApplyAllMean->setObjectName(QStringLiteral("chkApplyAllMean"));
    ui.chkApplyAllMean->setFixedHeight(26);
    ui.chkApplyAllSD = new QCheckBox(msg("Apply the SD to All"), applyAll);
    ui.chkApplyAllSD->setObjectName(QStringLiteral("chkApplyAllSD"));
    ui.chkApplyAllSD->setFixedHeight(26);
    applyLayout->addWidget(ui.chkApplyAllMean);
    applyLayout->addWidget(ui.chkApplyAllSD);
    grid->addWidget(applyAll, 12, 1, 2, 3);
    ui.btnEditorAnalysisMeasureSpecificEdit = new QPushButton(msg("Edit"), content);
    ui.btnEditorAnalysisMeasureSpecificEdit->setObjectName(QStringLiteral("btnEditorAnalysisMeasureSpecificEdit"));
    ui.btnEditorAnalysisMeasureSpecificEdit->setMinimumSize(100, 26);
    grid->addWidget(ui.btnEditorAnalysisMeasureSpecificEdit, 12, 4);
    return page;
}

// Needs the finished form: besides this page it uses Save and Cancel, which are built elsewhere,
// and setTabOrder() requires widgets of the same window. A second call would connect the slots
// twice.
void CEditorWorkTabMeasure::connectStandardDataPage()
{
    const SForm& ui = *m_ui;
    // The clicked signal comes from the user's action and not from setChecked(), so code that sets
    // one of these buttons has to call updateStandardData() itself.
    for (QRadioButton* button : {ui.rdoEditorHellmanAge, ui.rdoEditorChrolonologic, ui.rdoEditorMale, ui.rdoEditorFemale})
        connect(button, &QRadioButton::clicked, this, QOverload<>::of(&CEditorWorkTabMeasure::slotUpdateStandardData));
    // Unlike clicked, this signal also fires when code changes the index, for instance while
    // fillRaceCombo() empties and refills the combo.
    connect(ui.cmbEditorRace, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            QOverload<int>::of(&CEditorWorkTabMeasure::slotUpdateStandardData));
    connect(ui.rdoSDTypeDefault, &QRadioButton::clicked, this, &CEditorWorkTabMeasure::slotUpdateStandardDataDefault);
    connect(ui.rdoSDTypeSpecific, &QRadioButton::clicked, this, &CEditorWorkTabMeasure::slotUpdateStandardDataSpecific);
    connect(ui.btnEditorAnalysisMeasureSpecificEdit, &QPushButton::clicked, this, &CEditorWorkTabMeasure::slotSpecificEdit);
    for (const QVector<QLineEdit*>* fields : {&ui.chronologicMeans, &ui.chronologicSDs, &ui.hellmanMeans, &ui.hellmanSDs}) {
        for (QLineEdit* edit : *fields) {
            // The last SD field of either row ends the entry and leads to Save. From the other
            // fields Return moves on to the next one, so the last mean leads to the first SD.
            if (edit == ui.chronologicSDs.last() || edit == ui.hellmanSDs.last())
                connect(edit, &QLineEdit::returnPressed, this, &CEditorWorkTabMeasure::slotSetFocusSave);
            else
                connect(edit, &QLineEdit::returnPressed, this, &CEditorWorkTabMeasure::slotReturnPressed);
        }
    }
    connect(ui.chkApplyAllMean, &QCheckBox::stateChanged, this, &CEditorWorkTabMeasure::slotChangedMeanAll);
    connect(ui.chkApplyAllSD, &QCheckBox::stateChanged, this, &CEditorWorkTabMeasure::slotChangedSDAll);
    // Only the first field of each row is linked to a copying slot, so the texts written into the
    // other fields do not start another copy.
    connect(ui.chronologicMeans.first(), &QLineEdit::textChanged, this,
            &CEditorWorkTabMeasure::slotChangedMeanChronologicUpdate);
    connect(ui.hellmanMeans.first(), &QLineEdit::textChanged, this, &CEditorWorkTabMeasure::slotChangedMeanHellmanUpdate);
    connect(ui.chronologicSDs.first(), &QLineEdit::textChanged, this,
            &CEditorWorkTabMeasure::slotChangedSDChronologicUpdate);
    connect(ui.hellmanSDs.first(), &QLineEdit::textChanged, this, &CEditorWorkTabMeasure::slotChangedSDHellmanUpdate);

    // Tab order: the selectors, the chronological values, Save and Cancel,
    // then the Hellman values.
    QList<QWidget*> order {ui.rdoSDTypeDefault, ui.rdoSDTypeSpecific, ui.cmbEditorRace, ui.rdoEditorHellmanAge,
                           ui.rdoEditorChrolonologic, ui.rdoEditorMale, ui.rdoEditorFemale};
    for (QLineEdit* edit : ui.chronologicMeans + ui.chronologicSDs)
        order << edit;
    order << ui.btnEditorAnalysisMeasureSave << ui.btnEditorAnalysisMeasureCancel;
    for (QLineEdit* edit : ui.hellmanMeans + ui.hellmanSDs)
        order << edit;
    // Linked from front to back, since each call places the second widget right after the first.
    // slotReturnPressed() moves along this same chain, so a change of order here also changes
    // where Return leads.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// One validator owned by the tab serves all 36 fields of the two rows. It accepts "82.5" or
// "-1234.56" and blocks a fifth digit before the point. "82" can be typed but is not yet complete,
// and Qt sends returnPressed only for complete input, so Return moves on only after a decimal has
// been entered. Texts set by code are not checked.
void CEditorWorkTabMeasure::setValueValidators()
{
    auto* validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[-]?[0-9]{1,4}[.][0-9]{1,2}$")), this);
    const SForm& ui = *m_ui;
    for (QLineEdit* edit : ui.chronologicMeans + ui.chronologicSDs + ui.hellmanMeans + ui.hellmanSDs)
        edit->setValidator(validator);
}

// Rebuilds the list from the analysis data and leaves it empty when there is none. Once connected,
// emptying and refilling can change the current index and so run updateStandardData() on the way.
void CEditorWorkTabMeasure::fillRaceCombo()
{
    QComboBox* combo = m_ui->cmbEditorRace;
    combo->clear();
    if (!m_analysisData)
        return;
    // The label is what the user sees; the name is stored as item data, and currentData() returns
    // it as the race part of the key.
    for (const kalvora::SRaceInfo& race : m_analysisData->getRaces())
        combo->addItem(race.label, race.name);
}

// Looks only at the tree's current item and the data type. updateStandardData() also requires that
// group editing is off, so the two can give different results while m_editable is set.
void CEditorWorkTabMeasure::updateSpecificEditButton()
{
    m_ui->btnEditorAnalysisMeasureSpecificEdit->setEnabled(m_ui->trwEditorAnalysisMeasure->currentItem()
                                                           && m_ui->rdoSDTypeSpecific->isChecked());
}

// Looks up the entry for the current selectors and fills the matching row. Each selector slot ends
// here, so the fields follow any change of race, age type, gender or data type.
void CEditorWorkTabMeasure::updateStandardData()
{
    const SForm& ui = *m_ui;
    // Comes before the early return below, so the button is right even when no measurement is
    // shown.
    ui.btnEditorAnalysisMeasureSpecificEdit->setEnabled(!m_editable && ui.rdoSDTypeSpecific->isChecked()
                                                        && ui.trwEditorAnalysisMeasure->currentItem());
    if (!m_measurement || ui.edtEditorMeasureNameData->text().isEmpty())
        return;
    const QString race = ui.cmbEditorRace->currentData().toString();
    // Only this button and the one for male are asked. With neither checked, the page shows the
    // Hellman values for female, and saveSpecificStandardData() must decide the same way to store
    // under the key shown.
    const bool chronologic = ui.rdoEditorChrolonologic->isChecked();
    const auto type = chronologic ? kalvora::eChronologicAge : kalvora::eHellmanAge;
    ui.stwEditorStandardData->setCurrentIndex(chronologic ? 0 : 1);
    const auto gender = ui.rdoEditorMale->isChecked() ? kalvora::eMale : kalvora::eFemale;
    // The defaults are found without an analysis name; the analysis's own values need
    // m_analysisName as part of the key.
    const CStandardData entry = ui.rdoSDTypeDefault->isChecked()
                                    ? m_measurement->findDefaultStandardData(race, type, gender)
                                    : m_measurement->findStandardData(m_analysisName, race, type, gender);
    showStandardValues(entry.getMeanList(), entry.getSDList(), type);
}

// Fills only the row of the given age type and leaves the other as it is. Means and SDs are tested
// separately, so a full mean list with an empty SD list shows the means above blank SD fields.
void CEditorWorkTabMeasure::showStandardValues(const QVector<float>& means, const QVector<float>& sds, int dentalAgeType)
{
    const SForm& ui = *m_ui;
    const bool hellman = dentalAgeType == kalvora::eHellmanAge;
    const int count = hellman ? kHellmanCount : kChronologicCount;
    const QVector<QLineEdit*>& meanFields = hellman ? ui.hellmanMeans : ui.chronologicMeans;
    const QVector<QLineEdit*>& sdFields = hellman ? ui.hellmanSDs : ui.chronologicSDs;
    // Index 0 has to come first. Changing that field sends textChanged, and while the Apply box is
    // disabled the slot copies the text over the rest of the row; the later passes then write the
    // proper values. In reverse order the first value would end up in every field.
    for (int k = 0; k < count; ++k) {
        if (means.size() < count)
            meanFields.at(k)->clear();
        else
            formulary::setValueText(meanFields.at(k), means.at(k));
    }
    // The same front-to-back order is needed here, as the first SD field has a copying slot as
    // well.
    for (int k = 0; k < count; ++k) {
        if (sds.size() < count)
            sdFields.at(k)->clear();
        else
            formulary::setValueText(sdFields.at(k), sds.at(k));
    }
}

// Clearing the name along with the values also stops updateStandardData() from filling the rows
// until a name is shown again.
void CEditorWorkTabMeasure::clearStandardValues()
{
    const SForm& ui = *m_ui;
    ui.edtEditorMeasureNameData->clear();
    for (QLineEdit* edit : ui.chronologicMeans + ui.chronologicSDs + ui.hellmanMeans + ui.hellmanSDs)
        edit->clear();
}

// Switches everything that differs between viewing and editing the analysis's own values. It does
// not touch the Edit button, so callers have to set that themselves.
void CEditorWorkTabMeasure::setSpecificEditMode(bool b)
{
    const SForm& ui = *m_ui;
    for (QLineEdit* edit : ui.chronologicMeans + ui.chronologicSDs + ui.hellmanMeans + ui.hellmanSDs)
        edit->setEnabled(b);
    // These widgets choose the measurement and the key of the entry. Locking them during editing
    // keeps the typed values tied to the entry they were loaded from, because saving reads the key
    // from the selectors again.
    for (QWidget* widget : std::initializer_list<QWidget*> {ui.trwEditorAnalysisMeasure, ui.tbwEditorAnalysisMeasureAll,
                                                             ui.cmbEditorRace, ui.rdoSDTypeDefault, ui.rdoSDTypeSpecific,
                                                             ui.rdoEditorChrolonologic, ui.rdoEditorHellmanAge,
                                                             ui.rdoEditorFemale, ui.rdoEditorMale})
        widget->setEnabled(!b);
    // Group editing keeps its own Save and Cancel.
    ui.btnEditorAnalysisMeasureSave->setEnabled(b || m_editable);
    ui.btnEditorAnalysisMeasureCancel->setEnabled(b || m_editable);
    m_specificEdit = b;
    emit signalSetSepcificEdit(b);
    // The boxes are disabled before they are unchecked below. Their slots return at once for a
    // disabled box; if it were still enabled, unchecking would enable the fields from the second
    // on, which were disabled above.
    ui.chkApplyAllMean->setEnabled(b);
    ui.chkApplyAllSD->setEnabled(b);
    if (!b) {
        ui.chkApplyAllMean->setChecked(false);
        ui.chkApplyAllSD->setChecked(false);
    }
}

// Tests the texts alone, so a field holding "0.0" counts as filled. Fields disabled by an Apply
// box are included, as they hold the copied value.
void CEditorWorkTabMeasure::isStandardDataEmpty(int dentalAgeType, bool& meansEmpty, bool& sdsEmpty) const
{
    const SForm& ui = *m_ui;
    const bool hellman = dentalAgeType == kalvora::eHellmanAge;
    const auto allEmpty = [](const QVector<QLineEdit*>& fields) {
        return std::all_of(fields.begin(), fields.end(), [](const QLineEdit* e) { return e->text().isEmpty(); });
    };
    meansEmpty = allEmpty(hellman ? ui.hellmanMeans : ui.chronologicMeans);
    sdsEmpty = allEmpty(hellman ? ui.hellmanSDs : ui.chronologicSDs);
}

// Stores the shown row under the current key in three steps: it stops if nothing changed, builds
// the new entry, then writes it through a merge with what the server holds. A failed write is
// undone in memory, so the measurement does not keep values that were never saved.
bool CEditorWorkTabMeasure::saveSpecificStandardData()
{
    if (!m_measurement)
        return true;
    const SForm& ui = *m_ui;
    const QString race = ui.cmbEditorRace->currentData().toString();
    const bool chronologic = ui.rdoEditorChrolonologic->isChecked();
    const auto type = chronologic ? kalvora::eChronologicAge : kalvora::eHellmanAge;
    const auto gender = ui.rdoEditorMale->isChecked() ? kalvora::eMale : kalvora::eFemale;
    // The key is built from the same selectors, with the same fallbacks, as in
    // updateStandardData().
    CStandardData entry;
    entry.setAnalysisName(m_analysisName);
    entry.setMeasurementName(ui.edtEditorMeasureNameData->text());
    entry.setRace(race);
    entry.setDentalAgeType(type);
    entry.setGender(gender);
    // The values shown as they were: nothing to store.
    const CStandardData shown = m_measurement->findStandardData(m_analysisName, race, type, gender);
    // Both rows must match to stop here. This keeps an untouched entry from being marked as set by
    // the user and avoids a needless write.
    if (formulary::showsValues(chronologic ? ui.chronologicMeans : ui.hellmanMeans, shown.getMeanList())
        && formulary::showsValues(chronologic ? ui.chronologicSDs : ui.hellmanSDs, shown.getSDList()))
        return true;

    bool meansEmpty = false;
    bool sdsEmpty = false;
    isStandardDataEmpty(type, meansEmpty, sdsEmpty);
    // Both rows have to be blank. With the means cleared but one SD left, the fields are read as
    // they stand in the other branch.
    if (meansEmpty && sdsEmpty) {
        // Every field cleared: the analysis's values go back to the defaults.
        const CStandardData defaults = m_measurement->findDefaultStandardData(race, type, gender);
        if (defaults.getMeanList().isEmpty() && defaults.getSDList().isEmpty())
            return true;
        // The default values are copied into the analysis's own entry. The entry itself remains,
        // so a later change of the defaults does not reach it through this code.
        entry.setMeanList(defaults.getMeanList());
        entry.setSDList(defaults.getSDList());
    } else {
        entry.setMeanList(formulary::readValues(chronologic ? ui.chronologicMeans : ui.hellmanMeans, shown.getMeanList()));
        entry.setSDList(formulary::readValues(chronologic ? ui.chronologicSDs : ui.hellmanSDs, shown.getSDList()));
    }
    entry.setUserUpdated(true);
    // The measurement as this page showed it: the base of the merge onto
    // what another workstation stored since.
    kalvora::CMeasurement loaded(nullptr);
    loaded = *m_measurement;
    // Must follow the copy into loaded. If the entry were stored first, the base of the merge
    // would already contain the edit and there would be no difference left to tell it by.
    m_measurement->storeStandardData(entry);
    // Without analysis data there is nowhere to write to; the entry stays in the measurement and
    // this counts as saved.
    if (!m_analysisData)
        return true;
    kalvora::CMeasurement scratch(nullptr);
    const editorworkspace::EStoreOutcome outcome = editorworkspace::storeMerging(
        *m_analysisData, *m_measurement, loaded, scratch, entryValueFields(entry),
        kalvora::CServerCopyGuard::eStandardData, this,
        [this] { return m_analysisData->modifyMeasurement(m_measurement); });
    if (outcome == editorworkspace::EStoreOutcome::eFailed) {
        // Nothing unsaved may look saved: what the server holds comes back,
        // or the measurement as shown when the server cannot be read.
        if (!m_analysisData->keepStored(m_measurement))
            *m_measurement = loaded;
        kalvora::showMessageBox(msg("WARNING"), msg("The standard data could not be saved."), 2, this);
        return false;
    }
    // Any outcome other than stored gives false. One that is neither stored nor failed does so
    // without the message above and without restoring the measurement here.
    return outcome == editorworkspace::EStoreOutcome::eStored;
}

void CEditorWorkTabMeasure::slotUpdateStandardData()
{
    updateStandardData();
}

void CEditorWorkTabMeasure::slotUpdateStandardData(int)
{
    updateStandardData();
}

void CEditorWorkTabMeasure::slotUpdateStandardDataDefault()
{
    updateStandardData();
}

// updateStandardData() may enable the Edit button, so the check of m_listSelected has to come
// after it to keep the button off.
void CEditorWorkTabMeasure::slotUpdateStandardDataSpecific()
{
    updateStandardData();
    if (m_listSelected)
        m_ui->btnEditorAnalysisMeasureSpecificEdit->setEnabled(false);
}

// The mode is switched first because a disabled field cannot take the focus, and the value fields
// are enabled only by that call.
void CEditorWorkTabMeasure::slotSpecificEdit()
{
    setSpecificEditMode(true);
    m_ui->btnEditorAnalysisMeasureSpecificEdit->setEnabled(false);
    // Starts in the row on view: the first field of the other row lies on a hidden page.
    QLineEdit* first = m_ui->rdoEditorHellmanAge->isChecked() ? m_ui->hellmanMeans.first()
                                                               : m_ui->chronologicMeans.first();
    first->setFocus(Qt::OtherFocusReason);
}

// Follows the tab order and passes over disabled fields. With the mean applied to all, Return in
// the first mean therefore leads straight to the first SD.
void CEditorWorkTabMeasure::slotReturnPressed()
{
    focusNextChild();
}

void CEditorWorkTabMeasure::slotSetFocusSave()
{
    m_ui->btnEditorAnalysisMeasureSave->setFocus(Qt::OtherFocusReason);
}

// Starts at 1 because field 0 is the source. An empty text is copied too, so clearing the first
// field clears the row.
void CEditorWorkTabMeasure::copyFirstValue(const QVector<QLineEdit*>& fields, const QString& text)
{
    for (int i = 1; i < fields.size(); ++i)
        fields.at(i)->setText(text);
}

// Runs when the box is checked or unchecked. While it is checked only the first field of a row can
// be edited, and the others follow it.
void CEditorWorkTabMeasure::slotChangedMeanAll()
{
    const SForm& ui = *m_ui;
    // A disabled box means that setSpecificEditMode(false) is resetting it. Going on would enable
    // fields that have just been locked.
    if (!ui.chkApplyAllMean->isEnabled())
        return;
    const bool all = ui.chkApplyAllMean->isChecked();
    // Both rows are switched although only one is visible; the first field stays enabled as the
    // source of the copies.
    for (const QVector<QLineEdit*>* fields : {&ui.chronologicMeans, &ui.hellmanMeans})
        for (int i = 1; i < fields->size(); ++i)
            fields->at(i)->setEnabled(!all);
    if (!all)
        return;
    // Only the row of the chosen age type takes the value at once. The hidden row keeps its
    // values, and since the age type is locked during editing it is not the row being saved.
    if (ui.rdoEditorChrolonologic->isChecked())
        slotChangedMeanChronologicUpdate(ui.chronologicMeans.first()->text());
    else
        slotChangedMeanHellmanUpdate(ui.hellmanMeans.first()->text());
}

// Works as slotChangedMeanAll() does, with its own box, so means and SDs can be applied to all
// independently of each other.
void CEditorWorkTabMeasure::slotChangedSDAll()
{
    const SForm& ui = *m_ui;
    if (!ui.chkApplyAllSD->isEnabled())
        return;
    const bool all = ui.chkApplyAllSD->isChecked();
    for (const QVector<QLineEdit*>* fields : {&ui.chronologicSDs, &ui.hellmanSDs})
        for (int i = 1; i < fields->size(); ++i)
            fields->at(i)->setEnabled(!all);
    if (!all)
        return;
    if (ui.rdoEditorChrolonologic->isChecked())
        slotChangedSDChronologicUpdate(ui.chronologicSDs.first()->text());
    else
        slotChangedSDHellmanUpdate(ui.hellmanSDs.first()->text());
}

// Runs while the first field is typed in and once when the box is checked.
void CEditorWorkTabMeasure::slotChangedMeanChronologicUpdate(const QString& textValue)
{
    // Stops only for a box that is enabled and unchecked. With a disabled box the copy goes ahead,
    // which is why showStandardValues() must write the first field before the others.
    if (m_ui->chkApplyAllMean->isEnabled() && !m_ui->chkApplyAllMean->isChecked())
        return;
    copyFirstValue(m_ui->chronologicMeans, textValue);
}

// The Hellman row depends on the same box as the chronological one, but copies only among its own
// eight fields.
void CEditorWorkTabMeasure::slotChangedMeanHellmanUpdate(const QString& textValue)
{
    if (m_ui->chkApplyAllMean->isEnabled() && !m_ui->chkApplyAllMean->isChecked())
        return;
    copyFirstValue(m_ui->hellmanMeans, textValue);
}

// Depends on the SD box alone, so typing the first SD leaves the others as they are even while the
// mean is applied to all.
void CEditorWorkTabMeasure::slotChangedSDChronologicUpdate(const QString& textValue)
{
    if (m_ui->chkApplyAllSD->isEnabled() && !m_ui->chkApplyAllSD->isChecked())
        return;
    copyFirstValue(m_ui->chronologicSDs, textValue);
}

// With the box checked, "2.5" typed in the first field for II A appears at the seven other stages
// up to V A, character by character as it is typed.
void CEditorWorkTabMeasure::slotChangedSDHellmanUpdate(const QString& textValue)
{
    if (m_ui->chkApplyAllSD->isEnabled() && !m_ui->chkApplyAllSD->isChecked())
        return;
    copyFirstValue(m_ui->hellmanSDs, textValue);
}
