/*
 * Builds a five-tab form, mostly from two tables whose rows pair a control with a function that
 * reads a setting and one that writes it. Row i of a table belongs to widget i of the matching
 * list, and loading and storing both rely on that. The constructor builds the form, loads the
 * values and then connects the signals, in that order. Preset comments take their own path:
 * m_presets is the working list, and after an add, delete or move the list widget is rebuilt from
 * it and the whole list is written to the settings.
 */
#include "settings/csettingpagetools.h"

#include "ccolorbutton.h"
#include "kpserverconfig.h"
#include "settings/csettingdata.h"
#include "translation.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

using CTools = kalvora::CSharingSettingData::CTools;

namespace {

using kalvora::msg;

// Limits the preset list in two places: the Add button goes off at this count, and the add slot
// checks it again.
constexpr int kMaxPresets = 15;

// One combo box: where it sits, its entries and the setting it shows and writes.
struct SCombo
{
    // An ETab value, used in buildForm as a position in the list of tab forms.
    int tab = 0;
    // The untranslated text; buildForm passes it through msg() when it makes the row.
    const char* label = nullptr;
    const char* name = nullptr;
    // The text shown and the value kept as item data. The value is what gets stored, not the
    // position in the list.
    QList<QPair<QString, QVariant>> entries;
    // The type of the returned QVariant matters: a float or double makes loadSetting compare with
    // a tolerance instead of as integers.
    std::function<QVariant(const CTools&)> load;
    std::function<void(CTools&, const QVariant&)> store;
};

// The values are kept as int even for rows that store a float. A stored 3.0f still finds the entry
// 3, because loadSetting compares both as floats.
QList<QPair<QString, QVariant>> pixels(std::initializer_list<int> values)
{
    QList<QPair<QString, QVariant>> entries;
    for (int value : values)
        entries.append({QStringLiteral("%1px").arg(value), value});
    return entries;
}

// Counts in whole percents and divides once per entry, so rounding errors do not add up. Starting
// at 10 gives ten entries, 0.1 to 1.0; starting at 0 gives eleven, with 0.0 in front.
QList<QPair<QString, QVariant>> percents(int first)
{
    QList<QPair<QString, QVariant>> entries;
    for (int percent = first; percent <= 100; percent += 10)
        entries.append({QStringLiteral("%1%").arg(percent), float(percent) / 100.0f});
    return entries;
}

// The number beside a text is the stored value and need not match its position: the annotation
// line types start at 1, so their first entry stores 1.
QList<QPair<QString, QVariant>> words(std::initializer_list<std::pair<const char*, int>> values)
{
    QList<QPair<QString, QVariant>> entries;
    for (const auto& [text, value] : values)
        entries.append({msg(text), value});
    return entries;
}

// The order must match the tab titles in buildForm, because these values index the forms made from
// them.
enum ETab { eGeneral, eView, eMeasurement, eAnnotation, eMemo };

const QList<SCombo>& comboTable()
{
    // Built on the first call and kept from then on, including the entry texts that words() has
    // translated by that time. The row order sets the position in m_combos and the order of the
    // rows on a tab.
    static const QList<SCombo> table = {
        {eView, QT_TRANSLATE_NOOP("messages", "Magnifier Size"), "cmbSetViewMagnifierSize",
         {{"200X200", 0}, {"300X300", 1}, {"400X400", 2}},
         [](const CTools& t) { return QVariant(int(t.getMagnifyEnhancementToolSize())); },
         [](CTools& t, const QVariant& v) { t.setMagnifyEnhancementToolSize(kalvora::EMagnifierSize(v.toInt())); }},
        {eView, QT_TRANSLATE_NOOP("messages", "Spacing"), "cmbSetViewGridSpacing",
         [] {
             // This lambda is called on the spot, so the entries are made once, while the table is
             // being built.
             QList<QPair<QString, QVariant>> entries;
             for (int mm : {1, 2, 5, 10, 15, 20, 30, 40, 50})
                 entries.append({QStringLiteral("%1mm").arg(mm), mm});
             return entries;
         }(),
         [](const CTools& t) { return QVariant(t.getGrid()->getSpacing()); },
         [](CTools& t, const QVariant& v) { t.getGrid()->setSpacing(v.toInt()); }},
        {eView, QT_TRANSLATE_NOOP("messages", "Line Thickness"), "cmbSetViewGridThick", pixels({1, 2, 3, 4, 5}),
         [](const CTools& t) { return QVariant(t.getGrid()->getStrokeThickness()); },
         [](CTools& t, const QVariant& v) { t.getGrid()->setStrokeThickness(v.toFloat()); }},
        {eView, QT_TRANSLATE_NOOP("messages", "Line Opacity"), "cmbSetViewGridOpacity", percents(10),
         [](const CTools& t) { return QVariant(t.getGrid()->getStrokeOpacity()); },
         [](CTools& t, const QVariant& v) { t.getGrid()->setStrokeOpacity(v.toFloat()); }},
        {eMeasurement, QT_TRANSLATE_NOOP("messages", "Font Size"), "cmbSetMeasureFont",
         [] {
             QList<QPair<QString, QVariant>> entries;
             for (int size : {6, 8, 9, 10, 11, 12, 14, 16, 18, 20})
                 entries.append({QString::number(size), size});
             return entries;
         }(),
         [](const CTools& t) { return QVariant(t.getMeasurementFontSize()); },
         [](CTools& t, const QVariant& v) { t.setMeasurementFontSize(v.toInt()); }},
        {eMeasurement, QT_TRANSLATE_NOOP("messages", "Measurement Line Thickness"), "cmbSetMeasureThick", pixels({1, 2, 3, 4, 5}),
         [](const CTools& t) { return QVariant(t.getMeasurementAngle()->getStrokeThickness()); },
         [](CTools& t, const QVariant& v) {
             // One box drives two settings. Loading reads the angle's thickness, and a choice here
             // gives angle and length the same value.
             t.getMeasurementAngle()->setStrokeThickness(v.toFloat());
             t.getMeasurementLength()->setStrokeThickness(v.toFloat());
         }},
        {eMeasurement, QT_TRANSLATE_NOOP("messages", "Place of Decimal"), "cmbSetMeasureDecimal", {{"0", 0}, {"1", 1}, {"2", 2}},
         [](const CTools& t) { return QVariant(t.getMeasurementPlaceOfDecimal()); },
         [](CTools& t, const QVariant& v) { t.setMeasurementPlaceOfDecimal(v.toInt()); }},
        {eAnnotation, QT_TRANSLATE_NOOP("messages", "Line Type"), "cmbSetAnnotationLine",
         words({{QT_TRANSLATE_NOOP("messages", "Thin Line"), 1},
                {QT_TRANSLATE_NOOP("messages", "Middle Line"), 2},
                {QT_TRANSLATE_NOOP("messages", "Thick Line"), 3}}),
         [](const CTools& t) { return QVariant(t.getAnnotation()->getLineStyle()); },
         [](CTools& t, const QVariant& v) { t.getAnnotation()->setLineStyle(v.toInt()); }},
        {eAnnotation, QT_TRANSLATE_NOOP("messages", "Pointer Line Thickness"), "cmbSetPointerThick", pixels({1, 2, 3, 4, 5, 7, 10, 15, 20, 30, 50}),
         [](const CTools& t) { return QVariant(t.getPointer()->getStrokeThickness()); },
         [](CTools& t, const QVariant& v) { t.getPointer()->setStrokeThickness(v.toFloat()); }},
        {eMemo, QT_TRANSLATE_NOOP("messages", "Memo Line Type"), "cmbSetMemoLine",
         words({{QT_TRANSLATE_NOOP("messages", "No Line"), 0},
                {QT_TRANSLATE_NOOP("messages", "Thin Line"), 1},
                {QT_TRANSLATE_NOOP("messages", "Middle Line"), 2},
                {QT_TRANSLATE_NOOP("messages", "Thick Line"), 3},
                {QT_TRANSLATE_NOOP("messages", "Dot Line"), 4},
                {QT_TRANSLATE_NOOP("messages", "Dash Line"), 5}}),
         [](const CTools& t) { return QVariant(t.getMemoGraphicProps()->getLineStyle()); },
         [](CTools& t, const QVariant& v) { t.getMemoGraphicProps()->setLineStyle(v.toInt()); }},
        {eMemo, QT_TRANSLATE_NOOP("messages", "Memo Background Opacity"), "cmbSetMemoBackOpacity", percents(0),
         [](const CTools& t) { return QVariant(t.getMemoGraphicProps()->getFillOpacity()); },
         [](CTools& t, const QVariant& v) { t.getMemoGraphicProps()->setFillOpacity(v.toFloat()); }},
    };
    return table;
}

// One colour button and the colour it shows and writes.
struct SColour
{
    int tab = 0;
    const char* label = nullptr;
    const char* name = nullptr;
    // The colour travels as a string in both directions, straight between the settings and the
    // button's colour name.
    std::function<QString(const CTools&)> load;
    std::function<void(CTools&, const QString&)> store;
};

const QList<SColour>& colourTable()
{
    // Row order sets the position in m_colours. Colour rows appear below the combo boxes of the
    // same tab, since buildForm adds them afterwards.
    static const QList<SColour> table = {
        {eView, QT_TRANSLATE_NOOP("messages", "Line Color"), "btnSetViewGridColor", [](const CTools& t) { return t.getGrid()->getStroke(); },
         [](CTools& t, const QString& c) { t.getGrid()->setStroke(c); }},
        {eMeasurement, QT_TRANSLATE_NOOP("messages", "Angle Color"), "btnSetMeasureAngleColor",
         [](const CTools& t) { return t.getMeasurementAngle()->getStroke(); },
         [](CTools& t, const QString& c) { t.getMeasurementAngle()->setStroke(c); }},
        {eMeasurement, QT_TRANSLATE_NOOP("messages", "Length Color"), "btnSetMeasureLengthColor",
         [](const CTools& t) { return t.getMeasurementLength()->getStroke(); },
         [](CTools& t, const QString& c) { t.getMeasurementLength()->setStroke(c); }},
        {eAnnotation, QT_TRANSLATE_NOOP("messages", "Line Color"), "btnSetAnnotationColor", [](const CTools& t) { return t.getAnnotation()->getStroke(); },
         [](CTools& t, const QString& c) { t.getAnnotation()->setStroke(c); }},
        {eAnnotation, QT_TRANSLATE_NOOP("messages", "Pointer Color"), "btnSetPointerColor", [](const CTools& t) { return t.getPointer()->getStroke(); },
         [](CTools& t, const QString& c) { t.getPointer()->setStroke(c); }},
        {eMemo, QT_TRANSLATE_NOOP("messages", "Memo Line Color"), "btnSetMemoLineColor",
         [](const CTools& t) { return t.getMemoGraphicProps()->getStroke(); },
         [](CTools& t, const QString& c) { t.getMemoGraphicProps()->setStroke(c); }},
        {eMemo, QT_TRANSLATE_NOOP("messages", "Memo Background Color"), "btnSetMemoBackColor",
         [](const CTools& t) { return t.getMemoGraphicProps()->getFillColor(); },
         [](CTools& t, const QString& c) { t.getMemoGraphicProps()->setFillColor(c); }},
    };
    return table;
}

// Qt makes radio buttons with the same parent exclusive of one another. That works here because
// each tab holds at most one set; a second set on a tab would need its own QButtonGroup or parent
// widget.
QRadioButton* radio(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QRadioButton(msg(text), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// The settings pointer must be valid already at this point, since loading follows it at once.
CSettingPageTools::CSettingPageTools(kalvora::CSettingData* settingData, QWidget* parent)
    : QWidget(parent)
    , m_pSettingData(settingData)
{
    buildForm();
    // Runs before the signals are connected, so showing the stored values does not set off the
    // handlers that write them. After that, a reload does pass through those handlers.
    loadSetting();
    connectControls();
}

// The child widgets are deleted by their Qt parents. The settings object is not owned here and is
// left alone.
CSettingPageTools::~CSettingPageTools() = default;

// Follows the chain from the settings pointer on each call instead of keeping the result. No step
// is checked for null.
CTools* CSettingPageTools::tools() const
{
    return m_pSettingData->getSharingSettingData()->getTools();
}

// Meant to run once: a second run would append to the widget lists, and their positions would no
// longer match the table rows.
void CSettingPageTools::buildForm()
{
    setObjectName(QStringLiteral("CSettingPageTools"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("wdgSettingTab"));
    layout->addWidget(tabs);
    QList<QFormLayout*> forms;
    for (const char* title : {
        QT_TRANSLATE_NOOP("messages", "General"),
        QT_TRANSLATE_NOOP("messages", "View"),
        QT_TRANSLATE_NOOP("messages", "Measurement"),
        QT_TRANSLATE_NOOP("messages", "Annotation"),
        QT_TRANSLATE_NOOP("messages", "Memo"),
    }) {
        auto* tab = new QWidget(tabs);
        tabs->addTab(tab, msg(title));
        // Forms are added in tab order, which makes the list position equal to the ETab value.
        forms << new QFormLayout(tab);
    }
    // Gives the tab widget a form is installed on, so that controls get the tab as their parent
    // from the start.
    auto parentOf = [&forms](int tab) { return forms.at(tab)->parentWidget(); };

    auto* groups = new QVBoxLayout;
    // The position is the stored value: button i is saved as EFavoriteToolbarGroup(i), so View, in
    // second place, stores 1. Reordering these rows would change the meaning of saved settings.
    const char* const groupNames[][2] = {
        {"rdoSetToolsNone", QT_TRANSLATE_NOOP("messages", "None")},
        {"rdoSetToolsView", QT_TRANSLATE_NOOP("messages", "View")},
        {"rdoSetToolsMeasurement", QT_TRANSLATE_NOOP("messages", "Measurement")},
        {"rdoSetToolsAnnotation", QT_TRANSLATE_NOOP("messages", "Annotation")},
        {"rdoSetToolsCapture", QT_TRANSLATE_NOOP("messages", "Capture")},
        {"rdoSetToolsEtc", QT_TRANSLATE_NOOP("messages", "Etc")},
    };
    for (const auto& entry : groupNames) {
        QRadioButton* button = radio(parentOf(eGeneral), entry[0], entry[1]);
        groups->addWidget(button);
        m_groupButtons << button;
    }
    forms.at(eGeneral)->addRow(msg("Toolbar Favorite Group"), groups);

    m_pRdoUnitShow = radio(parentOf(eMeasurement), "rdoSetMeasureUnitShow", "Show");
    m_pRdoUnitHide = radio(parentOf(eMeasurement), "rdoSetMeasureUnitHide", "Hide");
    auto* unit = new QHBoxLayout;
    unit->addWidget(m_pRdoUnitShow);
    unit->addWidget(m_pRdoUnitHide);
    forms.at(eMeasurement)->addRow(msg("Measurement Unit"), unit);

    // Shared by all the combo boxes. setItemDelegate does not take ownership, so the page is the
    // parent that deletes it.
    auto* delegate = new QStyledItemDelegate(this);
    for (const SCombo& row : comboTable()) {
        auto* combo = new QComboBox(parentOf(row.tab));
        combo->setObjectName(QLatin1String(row.name));
        for (const auto& entry : row.entries)
            combo->addItem(entry.first, entry.second);
        combo->setItemDelegate(delegate);
        forms.at(row.tab)->addRow(msg(row.label), combo);
        // Appended in table order; the handlers and loadSetting find the table row through this
        // position.
        m_combos << combo;
    }
    for (const SColour& row : colourTable()) {
        auto* button = new CColorButton(parentOf(row.tab));
        button->setObjectName(QLatin1String(row.name));
        forms.at(row.tab)->addRow(msg(row.label), button);
        m_colours << button;
    }

    QWidget* memo = parentOf(eMemo);
    m_pRdoPresetUse = radio(memo, "rdoSetMemoPresetUse", "Use");
    m_pRdoPresetNone = radio(memo, "rdoSetMemoPresetNone", "None");
    auto* use = new QHBoxLayout;
    use->addWidget(m_pRdoPresetUse);
    use->addWidget(m_pRdoPresetNone);
    forms.at(eMemo)->addRow(msg("Preset Memo"), use);
    m_pEdtComment = new QLineEdit(memo);
    m_pEdtComment->setObjectName(QStringLiteral("edtSetMemoComment"));
    // Typed or pasted text is cut off at 256 characters.
    m_pEdtComment->setMaxLength(256);
    m_pEdtComment->setValidator(new QRegExpValidator(kalvora::makeInputRegExp(0, 512), m_pEdtComment));
    // Takes finished text rather than a key to translate, because the two arrow buttons show plain
    // symbols.
    auto button = [memo](const char* name, const QString& text) {
        auto* push = new QPushButton(text, memo);
        push->setObjectName(QLatin1String(name));
        return push;
    };
    m_pBtnAdd = button("btnSetMemoCommentAdd", msg("Add"));
    m_pBtnDelete = button("btnSetMemoCommentDelete", msg("Delete"));
    m_pBtnDelete->setEnabled(false);
    m_pBtnUp = button("btnSetMemoListUp", QStringLiteral("\u25b2"));
    m_pBtnDown = button("btnSetMemoListDown", QStringLiteral("\u25bc"));
    m_pLstPreset = new QListWidget(memo);
    m_pLstPreset->setObjectName(QStringLiteral("lstSetMemoPreset"));
    auto* commentRow = new QHBoxLayout;
    commentRow->addWidget(m_pEdtComment);
    commentRow->addWidget(m_pBtnAdd);
    commentRow->addWidget(m_pBtnDelete);
    commentRow->addWidget(m_pBtnUp);
    commentRow->addWidget(m_pBtnDown);
    forms.at(eMemo)->addRow(msg("Preset Comment"), commentRow);
    forms.at(eMemo)->addRow(m_pLstPreset);
    tabs->setCurrentIndex(0);
}

// Must run once, after the lists are filled. The lambdas capture i by value, as the loop variable
// is gone by the time a signal arrives.
void CSettingPageTools::connectControls()
{
    for (int i = 0; i < m_groupButtons.size(); ++i) {
        // A switch fires toggled twice, once for the button going off and once for the one coming
        // on. Only the second carries a group to store.
        connect(m_groupButtons.at(i), &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                tools()->setFavoriteToolbarGroup(kalvora::EFavoriteToolbarGroup(i));
        });
    }
    // One connection covers both buttons: choosing Hide switches Show off, which arrives here as
    // false.
    connect(m_pRdoUnitShow, &QRadioButton::toggled, this, [this](bool show) { tools()->setShowMeasurementUnit(show); });
    for (int i = 0; i < m_combos.size(); ++i) {
        // The index is -1 when loadSetting finds no entry for a stored value. Skipping it leaves
        // that value in the settings unchanged.
        connect(m_combos.at(i), QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, i](int index) {
            if (index >= 0)
                comboTable().at(i).store(*tools(), m_combos.at(i)->itemData(index));
        });
    }
    for (int i = 0; i < m_colours.size(); ++i) {
        connect(m_colours.at(i), &CColorButton::signalColorChanged, this,
                [this, i] { colourTable().at(i).store(*tools(), m_colours.at(i)->getColorName()); });
    }
    connect(m_pRdoPresetUse, &QRadioButton::toggled, this, &CSettingPageTools::slotChangedSettingPresetUse);
    connect(m_pBtnAdd, &QPushButton::clicked, this, &CSettingPageTools::slotClickedMemoCommentAdd);
    connect(m_pBtnDelete, &QPushButton::clicked, this, &CSettingPageTools::slotClickedMemoCommentDelete);
    connect(m_pBtnUp, &QPushButton::clicked, this, &CSettingPageTools::slotClickedMemoListUp);
    connect(m_pBtnDown, &QPushButton::clicked, this, &CSettingPageTools::slotClickedtMemoListDown);
    connect(m_pLstPreset, &QListWidget::itemClicked, this, &CSettingPageTools::slotClickedtMemoList);
    // Also fires when code clears the field, and the add slot relies on that to switch Add off.
    connect(m_pEdtComment, &QLineEdit::textChanged, this, &CSettingPageTools::slotMemoCommentChanged);
}

// Can be called again at any time to show the current settings; the preset list then loses its
// selection.
void CSettingPageTools::loadSetting()
{
    const CTools* t = tools();
    const int group = int(t->getFavoriteToolbarGroup());
    // A number outside the buttons' range changes no button.
    if (group >= 0 && group < m_groupButtons.size())
        m_groupButtons.at(group)->setChecked(true);
    (t->isShowMeasurementUnit() ? m_pRdoUnitShow : m_pRdoUnitHide)->setChecked(true);
    for (int i = 0; i < m_combos.size(); ++i) {
        const QVariant stored = comboTable().at(i).load(*t);
        int found = -1;
        // One decimal side is enough for a float comparison; the entry's own type is tested below
        // as well.
        const bool decimal = stored.userType() == QMetaType::Float || stored.userType() == QMetaType::Double;
        for (int entry = 0; entry < m_combos.at(i)->count() && found < 0; ++entry) {
            const QVariant data = m_combos.at(i)->itemData(entry);
            // qFuzzyCompare works relative to the size of its arguments, so near 0 it would reject
            // tiny differences. Adding 1 to both sides avoids that for an opacity of 0. A stored
            // 0.35 becomes 1.35 and matches neither 1.3 nor 1.4.
            const bool match = decimal || data.userType() == QMetaType::Float
                                   ? qFuzzyCompare(data.toFloat() + 1.0f, stored.toFloat() + 1.0f)
                                   : data.toInt() == stored.toInt();
            if (match)
                found = entry;
        }
        // With no match this is -1 and the box shows no selection, as for a font size of 7.
        m_combos.at(i)->setCurrentIndex(found);
    }
    for (int i = 0; i < m_colours.size(); ++i)
        m_colours.at(i)->setColorName(colourTable().at(i).load(*t));
    // Must come before refreshPresets, which fills the list widget from m_presets and writes the
    // same list back to the settings.
    m_presets = t->getMemoPresetWording();
    refreshPresets();
    const bool use = t->isMemoUsePreset();
    // Qt ignores a request to uncheck the checked button of an exclusive set. Of these two calls,
    // the one that passes true makes the switch.
    m_pRdoPresetUse->setChecked(use);
    m_pRdoPresetNone->setChecked(!use);
    // Called directly because toggled does not reach the slot on the first load, and does not fire
    // later if the choice stays the same.
    updatePresetControls(use);
}

void CSettingPageTools::setEditable(bool editable)
{
    QList<QWidget*> controls = {m_pRdoUnitShow, m_pRdoUnitHide, m_pRdoPresetUse, m_pRdoPresetNone, m_pEdtComment,
                                m_pBtnAdd,      m_pBtnUp,       m_pBtnDown,      m_pLstPreset};
    // qAsConst keeps the loop from detaching, and so copying, the shared list.
    for (QRadioButton* button : qAsConst(m_groupButtons))
        controls << button;
    for (QComboBox* combo : qAsConst(m_combos))
        controls << combo;
    for (CColorButton* button : qAsConst(m_colours))
        controls << button;
    for (QWidget* control : qAsConst(controls))
        control->setEnabled(editable);
    // These three buttons act on the selected row, so this second pass overrides the general one
    // for Up and Down and is the one place here that sets Delete. currentRow() is -1 when nothing
    // is selected.
    const bool current = m_pLstPreset->currentRow() >= 0;
    for (QPushButton* button : {m_pBtnDelete, m_pBtnUp, m_pBtnDown})
        button->setEnabled(current && editable);
}

// Preset comments ------------------------------------------------------------

void CSettingPageTools::refreshPresets()
{
    // Clearing also drops the selection, so a caller that wants a row selected must set it again
    // afterwards.
    m_pLstPreset->clear();
    for (const CPreset& preset : qAsConst(m_presets))
        m_pLstPreset->addItem(preset.getPreset());
    tools()->setMemoPresetWording(m_presets);
    // Looks at the count alone, not at the comment text: with 14 presets Add goes on, with 15 it
    // goes off.
    m_pBtnAdd->setEnabled(m_presets.size() < kMaxPresets);
}

void CSettingPageTools::updatePresetControls(bool use)
{
    if (!use) {
        // setChecked does nothing if the state is already right, so a call that comes from the
        // toggled slot does not loop.
        m_pRdoPresetUse->setChecked(false);
        m_pRdoPresetNone->setChecked(true);
        // The casts give the braced list one element type, which the loop needs because the
        // widgets are of different classes.
        for (QWidget* control : {static_cast<QWidget*>(m_pEdtComment), static_cast<QWidget*>(m_pBtnAdd),
                                 static_cast<QWidget*>(m_pBtnDelete), static_cast<QWidget*>(m_pBtnUp),
                                 static_cast<QWidget*>(m_pBtnDown), static_cast<QWidget*>(m_pLstPreset)})
            control->setEnabled(false);
        return;
    }
    // Switches everything on first; the steps below then take back what the selection, the count
    // or an empty field rules out.
    for (QWidget* control : {static_cast<QWidget*>(m_pEdtComment), static_cast<QWidget*>(m_pBtnAdd),
                             static_cast<QWidget*>(m_pBtnDelete), static_cast<QWidget*>(m_pBtnUp),
                             static_cast<QWidget*>(m_pBtnDown), static_cast<QWidget*>(m_pLstPreset)})
        control->setEnabled(true);
    if (m_pLstPreset->currentRow() < 0) {
        m_pBtnUp->setEnabled(false);
        m_pBtnDown->setEnabled(false);
        m_pBtnDelete->setEnabled(false);
    }
    // Add needs both room and text: 14 presets and a typed comment switch it on, while an empty
    // field or 15 presets keep it off.
    m_pBtnAdd->setEnabled(m_presets.size() < kMaxPresets && !m_pEdtComment->text().isEmpty());
}

// Receives the toggled signal of Use; choosing None arrives as false. The presets themselves stay
// in m_presets while they are switched off.
void CSettingPageTools::slotChangedSettingPresetUse(bool use)
{
    tools()->setMemoUsePreset(use);
    updatePresetControls(use);
}

void CSettingPageTools::slotClickedMemoCommentAdd()
{
    const QString text = m_pEdtComment->text();
    // The comparison is exact and case-sensitive, so "Note" and "note" can both be kept. For a
    // duplicate the typed text stays in the field.
    if (!m_pLstPreset->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        return;
    if (text.isEmpty()) {
        slotClickedtMemoList();
        return;
    }
    if (m_presets.size() >= kMaxPresets)
        return;
    CPreset preset;
    // Taken before the append, so it equals the new zero-based position: with four presets
    // present, the new one gets "4".
    preset.setIndex(QString::number(m_presets.size()));
    preset.setPreset(text);
    m_presets.append(preset);
    refreshPresets();
    // Selects the new entry at the end, since the rebuild has dropped the selection.
    m_pLstPreset->setCurrentRow(m_pLstPreset->count() - 1);
    m_pBtnDelete->setEnabled(true);
    // Triggers slotMemoCommentChanged with empty text, which switches Add off again while there is
    // still room.
    m_pEdtComment->clear();
    slotClickedtMemoList();
}

void CSettingPageTools::slotClickedMemoCommentDelete()
{
    const int row = m_pLstPreset->currentRow();
    // Covers the case of no selection, where the row is -1.
    if (row < 0 || row >= m_presets.size())
        return;
    m_presets.removeAt(row);
    refreshPresets();
    // Selects the entry that moved into the gap, or the new last one: deleting row 2 of three
    // gives min(2, 1) = 1. When the list becomes empty this is -1, no selection.
    m_pLstPreset->setCurrentRow(qMin(row, m_pLstPreset->count() - 1));
    slotClickedtMemoList();
}

// Both positions must be valid; the Up and Down slots check that before calling.
void CSettingPageTools::movePreset(int from, int to)
{
    // Both values are copied before the swap, so that they can go back to their places. Moving B
    // from 1 to 0 in A "0", B "1" gives B "0", A "1".
    const QString fromIndex = m_presets.at(from).getIndex();
    const QString toIndex = m_presets.at(to).getIndex();
    m_presets.swapItemsAt(from, to);
    // Each position keeps its "Index".
    m_presets[from].setIndex(fromIndex);
    m_presets[to].setIndex(toIndex);
    refreshPresets();
    // The selection follows the moved entry, so repeated clicks carry it further.
    m_pLstPreset->setCurrentRow(to);
    slotClickedtMemoList();
}

void CSettingPageTools::slotClickedMemoListUp()
{
    const int row = m_pLstPreset->currentRow();
    // Rules out the first row and also -1, when nothing is selected.
    if (row > 0)
        movePreset(row, row - 1);
}

void CSettingPageTools::slotClickedtMemoListDown()
{
    const int row = m_pLstPreset->currentRow();
    // The list widget's count can stand in for the size of m_presets, because refreshPresets
    // rebuilds the widget from it after a change.
    if (row >= 0 && row < m_pLstPreset->count() - 1)
        movePreset(row, row + 1);
}

// Handles clicks on an entry and is also called directly after changes to the list, because
// setCurrentRow does not emit itemClicked.
void CSettingPageTools::slotClickedtMemoList()
{
    const int count = m_pLstPreset->count();
    const int row = m_pLstPreset->currentRow();
    // A single entry has nowhere to move. Delete goes on without a look at the row, which the
    // delete slot checks itself.
    if (count == 1) {
        m_pBtnDelete->setEnabled(true);
        m_pBtnUp->setEnabled(false);
        m_pBtnDown->setEnabled(false);
        return;
    }
    // With three entries, row 0 can move only down, row 2 only up and row 1 both ways; a row of -1
    // switches all three off.
    m_pBtnDelete->setEnabled(row >= 0);
    m_pBtnUp->setEnabled(row > 0);
    m_pBtnDown->setEnabled(row >= 0 && row < count - 1);
}

void CSettingPageTools::slotMemoCommentChanged(const QString& text)
{
    // With presets switched off or the list full, Add keeps its state, so typing cannot switch it
    // on.
    if (m_pRdoPresetUse->isChecked() && m_presets.size() < kMaxPresets)
        m_pBtnAdd->setEnabled(!text.isEmpty());
}
