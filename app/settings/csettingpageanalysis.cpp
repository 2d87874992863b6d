/*
 * Shows the drawing options for an analysis on three tabs and writes the user's choices straight
 * into the shared settings held by the caller's settings object. Two static tables pair a control
 * name with a load and a store function, and a third arranges the controls in titled groups,
 * finding them by that name. The constructor creates the controls, fills them from the settings
 * and only then connects them. After that, a control's position in its member list is the row
 * number in its table, so loading and storing both go by index. A later reload runs with the
 * connections in place and can therefore store values too.
 */
#include "settings/csettingpageanalysis.h"

#include "ccolorbutton.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

using CAnalysis = kalvora::CSharingSettingData::CAnalysis;

namespace {

using kalvora::msg;

using Entries = QList<QPair<QString, QVariant>>;

// Steps of 0.5 from 0.5px to 7.0px; step 3 gives the text "1.5px" with the data 1.5f. The data
// must stay a float, because loadSettings picks its way of comparing from the type of the entry's
// data.
Entries thicknesses()
{
    Entries entries;
    for (int step = 1; step <= 14; ++step)
        entries.append({QString::number(step * 0.5, 'f', 1) + QStringLiteral("px"), step * 0.5f});
    return entries;
}

// The data is an int, so loadSettings compares whole numbers. A stored size that is not listed,
// such as 13, matches nothing and leaves the box without a selection.
Entries fontSizes()
{
    Entries entries;
    for (int size : {6, 8, 9, 10, 11, 12, 14, 16, 18, 20})
        entries.append({QString::number(size), size});
    return entries;
}

// The text is a percentage but the data is the fraction that gets stored: 30 gives "30%" and 0.3f.
// The cast comes before the division because dividing as integers would turn everything below 100
// into 0.
Entries opacities()
{
    Entries entries;
    for (int percent = 0; percent <= 100; percent += 10)
        entries.append({QStringLiteral("%1%").arg(percent), float(percent) / 100.0f});
    return entries;
}

// The values are used as indexes into the lists of pages and columns in buildForm, so their order
// must match the order in which the tabs are created there.
enum ETab { eTracing, eTracing2, eAnalysisChart };

// One combo box: where it goes, what it offers and how its value is read and written. The type
// that load returns has to convert to the type of the entries' data, or loadSettings cannot find
// the current entry.
struct SCombo
{
    int tab = 0;
    // Becomes the object name and is also the key by which groupTable finds the box, so a change
    // here must be made there as well.
    const char* name = nullptr;
    Entries entries;
    std::function<QVariant(const CAnalysis&)> load;
    std::function<void(CAnalysis&, const QVariant&)> store;
};

// A stroke thickness of one of the five tracing parts.
SCombo thickness(const char* name, kalvora::CSharingSettingData::CGraphicProps* (CAnalysis::*part)(),
                 const kalvora::CSharingSettingData::CGraphicProps* (CAnalysis::*constPart)() const)
{
    // Both forms of the getter are needed: load sees a const CAnalysis, store a mutable one.
    // Callers pass the same name twice and the parameter types select the overload.
    return {eTracing, name, thicknesses(),
            [constPart](const CAnalysis& a) { return QVariant((a.*constPart)()->getStrokeThickness()); },
            [part](CAnalysis& a, const QVariant& v) { (a.*part)()->setStrokeThickness(v.toFloat()); }};
}

// The row order fixes the order of m_combos, and the handlers and loadSettings look rows up by
// that index. The table is built on the first call and kept until the program ends, so texts
// obtained through msg here stay as they were at that moment.
const QList<SCombo>& comboTable()
{
    static const QList<SCombo> table = {
        thickness("cmbSetTracingLandmarkThick", &CAnalysis::getTracingLandmark, &CAnalysis::getTracingLandmark),
        {eTracing, "cmbSetTracingLandmarkFont", fontSizes(),
         [](const CAnalysis& a) { return QVariant(a.getTracingLandmark()->getFontSize()); },
         [](CAnalysis& a, const QVariant& v) { a.getTracingLandmark()->setFontSize(v.toInt()); }},
        {eTracing, "cmbSetTracingLandmarkNameOnOff",
         {{msg("Landmark Short Name Off"), false}, {msg("Landmark Short Name On"), true}},
         [](const CAnalysis& a) { return QVariant(a.getTracingLandmarkNameOnOff()); },
         [](CAnalysis& a, const QVariant& v) { a.setTracingLandmarkNameOnOff(v.toBool()); }},
        thickness("cmbSetTracingGuideThick", &CAnalysis::getTracingGuideline, &CAnalysis::getTracingGuideline),
        thickness("cmbSetTracingToothThick", &CAnalysis::getTracingTooth, &CAnalysis::getTracingTooth),
        {eTracing, "cmbSetTracingToothOpacity", opacities(),
         [](const CAnalysis& a) { return QVariant(a.getTracingTooth()->getFillOpacity()); },
         [](CAnalysis& a, const QVariant& v) { a.getTracingTooth()->setFillOpacity(v.toFloat()); }},
        thickness("cmbSetTracingTissueThick", &CAnalysis::getTracingSoftTissue,
                  &CAnalysis::getTracingSoftTissue),
        thickness("cmbSetTracingOutlineThick", &CAnalysis::getTracingOutline, &CAnalysis::getTracingOutline),
        {eTracing2, "cmbSetChartFontSize", fontSizes(),
         [](const CAnalysis& a) { return QVariant(a.getChartFontSize()); },
         [](CAnalysis& a, const QVariant& v) { a.setChartFontSize(v.toInt()); }},
        {eAnalysisChart, "cmbSetAnalysisChartFontSize", fontSizes(),
         [](const CAnalysis& a) { return QVariant(a.getAnalysisChartFontSize()); },
         [](CAnalysis& a, const QVariant& v) { a.setAnalysisChartFontSize(v.toInt()); }},
    };
    return table;
}

// One colour button. The colour travels as a string in both directions, so there is no list of
// entries to match as there is for a combo box.
struct SColour
{
    int tab = 0;
    const char* name = nullptr;
    std::function<QString(const CAnalysis&)> load;
    std::function<void(CAnalysis&, const QString&)> store;
};

// The row order fixes the order of m_colours in the same way. It has no effect on the layout,
// which follows groupTable.
const QList<SColour>& colourTable()
{
    static const QList<SColour> table = {
        {eTracing, "btnSetTracingLandmarkColor", [](const CAnalysis& a) { return a.getTracingLandmark()->getStroke(); },
         [](CAnalysis& a, const QString& c) { a.getTracingLandmark()->setStroke(c); }},
        {eTracing, "btnSetTracingGuideColor", [](const CAnalysis& a) { return a.getTracingGuideline()->getStroke(); },
         [](CAnalysis& a, const QString& c) { a.getTracingGuideline()->setStroke(c); }},
        {eTracing, "btnSetTracingToothLineColor", [](const CAnalysis& a) { return a.getTracingTooth()->getStroke(); },
         [](CAnalysis& a, const QString& c) { a.getTracingTooth()->setStroke(c); }},
        // The tooth fill is "Fill", not "FillColor".
        {eTracing, "btnSetTracingToothFillColor", [](const CAnalysis& a) { return a.getTracingTooth()->getFill(); },
         [](CAnalysis& a, const QString& c) { a.getTracingTooth()->setFill(c); }},
        {eTracing, "btnSetTracingOutlineColor", [](const CAnalysis& a) { return a.getTracingOutline()->getStroke(); },
         [](CAnalysis& a, const QString& c) { a.getTracingOutline()->setStroke(c); }},
        {eTracing, "btnSetTracingTissueColor", [](const CAnalysis& a) { return a.getTracingSoftTissue()->getStroke(); },
         [](CAnalysis& a, const QString& c) { a.getTracingSoftTissue()->setStroke(c); }},
        {eTracing2, "btnSetChartUnderColor",
         [](const CAnalysis& a) { return a.getChartUnderTextColor(); },
         [](CAnalysis& a, const QString& c) { a.setChartUnderTextColor(c); }},
        {eTracing2, "btnSetChartMeanColor", [](const CAnalysis& a) { return a.getChartMeanTextColor(); },
         [](CAnalysis& a, const QString& c) { a.setChartMeanTextColor(c); }},
        {eTracing2, "btnSetChartOverColor",
         [](const CAnalysis& a) { return a.getChartOverTextColor(); },
         [](CAnalysis& a, const QString& c) { a.setChartOverTextColor(c); }},
    };
    return table;
}

// Each group of a tab: its title, then its labels above their controls, two
// to a row.
struct SCell
{
    const char* labelName = nullptr;
    const char* label = nullptr;
    const char* control = nullptr; // empty: a label alone
};

// The cells fill the grid from left to right, then downwards, so their order decides both position
// and keyboard order.
struct SGroup
{
    int tab = 0;
    const char* titleName = nullptr;
    const char* title = nullptr;
    QVector<SCell> cells;
};

// Control names must equal a name in comboTable or colourTable; one that matches neither yields a
// label with nothing beneath it. The texts are only marked for translation here and pass through
// msg when buildForm creates the labels.
const QVector<SGroup>& groupTable()
{
    static const QVector<SGroup> table = {
        {eTracing, "lblSetTracingLandmark", QT_TRANSLATE_NOOP("messages", "Landmark"),
         {{"lblSetTracingLandmarkThick", QT_TRANSLATE_NOOP("messages", "Line Thickness"), "cmbSetTracingLandmarkThick"},
          {"lblSetTracingLandmarkColor", QT_TRANSLATE_NOOP("messages", "Line Color"), "btnSetTracingLandmarkColor"},
          {"lblSetTracingLandmarkFont", QT_TRANSLATE_NOOP("messages", "Font Size"), "cmbSetTracingLandmarkFont"},
          {"lblSetTracingLandmarkNameOnOff", QT_TRANSLATE_NOOP("messages", "Landmark Name On/Off"), "cmbSetTracingLandmarkNameOnOff"}}},
        {eTracing, "lblSetTracingGuide", QT_TRANSLATE_NOOP("messages", "Guide Line"),
         {{"lblSetTracingGuideThick", QT_TRANSLATE_NOOP("messages", "Line Thickness"), "cmbSetTracingGuideThick"},
          {"lblSetTracingGuideColor", QT_TRANSLATE_NOOP("messages", "Line Color"), "btnSetTracingGuideColor"}}},
        {eTracing, "lblSetTracingTooth", QT_TRANSLATE_NOOP("messages", "Tooth"),
         {{"lblSetTracingToothThick", QT_TRANSLATE_NOOP("messages", "Line Thickness"), "cmbSetTracingToothThick"},
          {"lblSetTracingToothColor", QT_TRANSLATE_NOOP("messages", "Line Color"), "btnSetTracingToothLineColor"},
          {"lblSetTracingToothFillColor", QT_TRANSLATE_NOOP("messages", "Fill Color"), "btnSetTracingToothFillColor"},
          {"lblSetTracingToothOpacity", QT_TRANSLATE_NOOP("messages", "Fill Opacity"), "cmbSetTracingToothOpacity"}}},
        {eTracing, "lblSetTracingTissue", QT_TRANSLATE_NOOP("messages", "Soft Tissue"),
         {{"lblSetTracingTissueThick", QT_TRANSLATE_NOOP("messages", "Line Thickness"), "cmbSetTracingTissueThick"},
          {"lblSetTracingTissueColor", QT_TRANSLATE_NOOP("messages", "Line Color"), "btnSetTracingTissueColor"}}},
        {eTracing, "lblSetTracingOutline", QT_TRANSLATE_NOOP("messages", "Outline"),
         {{"lblSetTracingOutlineThick", QT_TRANSLATE_NOOP("messages", "Line Thickness"), "cmbSetTracingOutlineThick"},
          {"lblSetTracingOutlineColor", QT_TRANSLATE_NOOP("messages", "Line Color"), "btnSetTracingOutlineColor"}}},
        {eTracing2, "lblSetChartResult", QT_TRANSLATE_NOOP("messages", "Analysis Result"),
         {{"lblSetChartUnderColor", QT_TRANSLATE_NOOP("messages", "Text Color (Below Average)"), "btnSetChartUnderColor"},
          {"lblSetChartMeanColor", QT_TRANSLATE_NOOP("messages", "Text Color (Average)"), "btnSetChartMeanColor"},
          {"lblSetChartOverColor", QT_TRANSLATE_NOOP("messages", "Text Color (Over Average)"), "btnSetChartOverColor"},
          {"lblSetChartFontSize", QT_TRANSLATE_NOOP("messages", "Font Size"), "cmbSetChartFontSize"}}},
        {eAnalysisChart, "lblSetAnalysisChart", QT_TRANSLATE_NOOP("messages", "Font"),
         {{"lblSetAnalysisChartFontSize", QT_TRANSLATE_NOOP("messages", "Font Size"), "cmbSetAnalysisChartFontSize"},
          {"lblSetAnalysisChartDummy", QT_TRANSLATE_NOOP("messages", ""), ""}}},
    };
    return table;
}

} // namespace

// The order matters. Loading needs the controls that buildForm creates, and connecting last keeps
// the first fill from being stored back as if the user had made the changes.
CSettingPageAnalysis::CSettingPageAnalysis(kalvora::CSettingData* settingData, QWidget* parent)
    : QWidget(parent)
    , m_pSettingData(settingData)
{
    buildForm();
    loadSettings();
    connectControls();
}

// The settings object is only borrowed and is not deleted here; the child widgets go with their Qt
// parents.
CSettingPageAnalysis::~CSettingPageAnalysis() = default;

// Creates the controls from the two value tables first, then places them by walking groupTable. It
// appends to m_combos and m_colours, so a second call would put them out of step with their
// tables.
void CSettingPageAnalysis::buildForm()
{
    setObjectName(QStringLiteral("CSettingPageAnalysis"));
    resize(667, 659);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("wdgSettingTab"));
    layout->addWidget(tabs);
    QList<QWidget*> pages;
    // Object name and title of the tabs, in the order of ETab.
    const char* const names[][2] = {{"wdgSettingTabTracing", QT_TRANSLATE_NOOP("messages", "Tracing")},
                                    {"wdgSettingTabChart", QT_TRANSLATE_NOOP("messages", "Tracing 2")},
                                    {"wdgSettingTabAnalysisChart", QT_TRANSLATE_NOOP("messages", "Analysis Chart")}};
    for (const auto& page : names) {
        auto* tab = new QWidget(tabs);
        tab->setObjectName(QLatin1String(page[0]));
        tabs->addTab(tab, msg(page[1]));
        pages << tab;
    }
    // Lets the layout pass below find a control by name, whichever table it came from.
    QHash<QString, QWidget*> controls;
    auto* delegate = new QStyledItemDelegate(this);
    for (const SCombo& row : comboTable()) {
        auto* combo = new QComboBox(pages.at(row.tab));
        combo->setObjectName(QLatin1String(row.name));
        combo->setFixedHeight(26);
        for (const auto& entry : row.entries)
            combo->addItem(entry.first, entry.second);
        combo->setItemDelegate(delegate);
        controls.insert(combo->objectName(), combo);
        m_combos << combo;
    }
    for (const SColour& row : colourTable()) {
        auto* button = new CColorButton(pages.at(row.tab));
        button->setObjectName(QLatin1String(row.name));
        button->setFixedHeight(26);
        controls.insert(button->objectName(), button);
        m_colours << button;
    }

    QList<QVBoxLayout*> columns;
    for (QWidget* page : qAsConst(pages)) {
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        columns << column;
    }
    QWidget* previous = tabs;
    for (const SGroup& group : groupTable()) {
        QWidget* page = pages.at(group.tab);
        QVBoxLayout* column = columns.at(group.tab);
        // Puts a line between groups but none above the first one of a tab.
        if (column->count() > 0) {
            auto* line = new QFrame(page);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            column->addWidget(line);
        }
        auto* grid = new QGridLayout;
        grid->setContentsMargins(20, 12, 20, 16);
        grid->setHorizontalSpacing(20);
        grid->setVerticalSpacing(0);
        auto* title = new QLabel(msg(group.title), page);
        title->setObjectName(QLatin1String(group.titleName));
        title->setFixedHeight(24);
        QFont heading = title->font();
        heading.setBold(true);
        title->setFont(heading);
        grid->addWidget(title, 0, 0, 1, 2);
        for (int i = 0; i < group.cells.size(); ++i) {
            const SCell& cell = group.cells.at(i);
            // Row 0 holds the title, and a pair of cells takes two rows, labels above controls.
            // For i = 3 this gives row 3 and column 1, with the control in row 4.
            const int row = 1 + (i / 2) * 2;
            const int col = i % 2;
            auto* label = new QLabel(msg(cell.label), page);
            label->setObjectName(QLatin1String(cell.labelName));
            label->setFixedHeight(24);
            grid->addWidget(label, row, col);
            // An unknown name yields a null pointer, and the cell then keeps just its label.
            if (QWidget* control = controls.value(QLatin1String(cell.control))) {
                label->setBuddy(control);
                grid->addWidget(control, row + 1, col);
                // Chains the keyboard order along the groups as displayed. Without this it would
                // follow creation, with the combo boxes ahead of the colour buttons.
                QWidget::setTabOrder(previous, control);
                previous = control;
            }
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        column->addLayout(grid);
    }
    // The stretch takes up the spare height, so the groups stay together at the top of a tab.
    for (QVBoxLayout* column : qAsConst(columns))
        column->addStretch(1);
    tabs->setCurrentIndex(0);
}

// The handlers keep the analysis pointer fetched here, so that object must stay in place for as
// long as the controls can send signals. The index i is captured by value and selects both the
// control and its table row.
void CSettingPageAnalysis::connectControls()
{
    CAnalysis* analysis = m_pSettingData->getSharingSettingData()->getAnalysis();
    for (int i = 0; i < m_combos.size(); ++i) {
        connect(m_combos.at(i), QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, analysis, i](int index) {
            // The index is -1 when the selection is cleared, which happens when a stored value is
            // not among the entries. Skipping it keeps that stored value instead of overwriting it
            // with an empty one.
            if (index >= 0)
                comboTable().at(i).store(*analysis, m_combos.at(i)->itemData(index));
        });
    }
    for (int i = 0; i < m_colours.size(); ++i) {
        connect(m_colours.at(i), &CColorButton::signalColorChanged, this,
                [this, analysis, i] { colourTable().at(i).store(*analysis, m_colours.at(i)->getColorName()); });
    }
}

// Selects in every box the first entry equal to the stored value. On a reload after connecting, a
// changed selection triggers the store handler, which writes the entry's own value back.
void CSettingPageAnalysis::loadSettings()
{
    const CAnalysis* analysis = m_pSettingData->getSharingSettingData()->getAnalysis();
    for (int i = 0; i < m_combos.size(); ++i) {
        const QVariant stored = comboTable().at(i).load(*analysis);
        QComboBox* combo = m_combos.at(i);
        int found = -1;
        for (int entry = 0; entry < combo->count() && found < 0; ++entry) {
            const QVariant data = combo->itemData(entry);
            bool match = false;
            // A relative comparison breaks down near zero: 0 and 0.000001 would count as
            // different. Adding 1 to both sides compares 1 with 1.000001, which counts as equal,
            // so an opacity of 0% is found despite rounding.
            if (data.userType() == QMetaType::Float)
                match = qFuzzyCompare(data.toFloat() + 1.0f, stored.toFloat() + 1.0f);
            else if (data.userType() == QMetaType::Bool)
                match = data.toBool() == stored.toBool();
            else
                match = data.toInt() == stored.toInt();
            if (match)
                found = entry;
        }
        // With no match this is -1 and the box shows no selection, rather than a neighbouring
        // value that is not the stored one.
        combo->setCurrentIndex(found);
    }
    for (int i = 0; i < m_colours.size(); ++i)
        m_colours.at(i)->setColorName(colourTable().at(i).load(*analysis));
}

// Switches the controls one by one instead of the whole page, so the tabs can still be changed and
// the values read while editing is disabled.
void CSettingPageAnalysis::setPageEnabled(bool enabled)
{
    for (QComboBox* combo : qAsConst(m_combos))
        combo->setEnabled(enabled);
    for (CColorButton* button : qAsConst(m_colours))
        button->setEnabled(enabled);
}
