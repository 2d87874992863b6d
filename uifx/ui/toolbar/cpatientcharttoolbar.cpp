/*
 * Builds the patient chart's tool row and keeps its zoom box in step with the chart.
 * updateZoomList and setZoomFactor write a zoom into the box without a signal; a chosen item or,
 * through applyZoomText, typed text goes to slotZoomComboIndexChanged, which emits it as a factor.
 * The box holds percentages, while setZoomFactor and the signal use factors. The box is made in
 * createToolBar; before that, the two writers and applyZoomText have no effect.
 */
#include "cpatientcharttoolbar.h"

#include "toolbarbuttons.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

QLabel* makeDivider(QWidget* parent)
{
    auto* divider = new QLabel(parent); // the tool bar takes it over in insertWidget
    divider->setPixmap(QPixmap(QStringLiteral(":/images/res/divider_toolbar.png")));
    return divider;
}

QString zoomText(double value)
{
    const bool whole = value == std::floor(value);
    return QStringLiteral("%1%2").arg(QString::number(value, 'f', whole ? 0 : 1), QStringLiteral("%"));
}

} // namespace

CPatientChartToolBar::CPatientChartToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
    , m_listZoomPresets({10, 25, 50, 75, 100, 125, 150, 200, 400, 800})
{
}

CPatientChartToolBar::~CPatientChartToolBar() = default;

CUIFXToolBarEx* CPatientChartToolBar::createToolBar(int nToolBarId)
{
    if (nToolBarId != 1)
        return nullptr;
    static const SToolBarButton buttons[] = {
        {eNewChart, "btn_newchart", QT_TRANSLATE_NOOP("messages", "New Chart"), false, false},
        {eSaveChart, "btn_save", QT_TRANSLATE_NOOP("messages", "Save Chart"), false, false},
        {eCapture, "btn_captureviewframe", QT_TRANSLATE_NOOP("messages", "Capture"), false, false},
        {ePrint, "btn_print", QT_TRANSLATE_NOOP("messages", "Print"), false, false},
        {eExportPdf, "btn_exportpdf", QT_TRANSLATE_NOOP("messages", "Export to PDF"), false, false},
        {eFitVertical, "btn_fitvertical", QT_TRANSLATE_NOOP("messages", "Fit Vertical"), false, false},
        {eFitHorizontal, "btn_fithorizontal", QT_TRANSLATE_NOOP("messages", "Fit Horizontal"), false, false},
        {eZoom, "btn_zoom", QT_TRANSLATE_NOOP("messages", "Zoom"), true, false},
        {eFreeDraw, "btn_freedraw", QT_TRANSLATE_NOOP("messages", "Free Draw"), true, true},
        {eLine, "btn_line", QT_TRANSLATE_NOOP("messages", "Line"), true, true},
        {eEllipse, "btn_ellipse", QT_TRANSLATE_NOOP("messages", "Ellipse"), true, true},
        {eRectangle, "btn_rectangle", QT_TRANSLATE_NOOP("messages", "Rectangle"), true, true},
        {eGrid, "btn_grid", QT_TRANSLATE_NOOP("messages", "Grid"), true, false}};
    // 13 is the number of rows in the table and must change with it.
    CUIFXToolBar* bar = buildToolBar(this, QStringLiteral("PatientChart"), buttons, 13);
    bar->insertWidget(bar->findAction(eFitVertical), makeDivider(this));

    m_pZoomBox = makeZoomBox(this);
    updateZoomList(100);
    QAction* freeDraw = bar->findAction(eFreeDraw);
    bar->insertWidget(freeDraw, m_pZoomBox);
    QLabel* divider = makeDivider(this);
    divider->setContentsMargins(12, 0, 0, 0);
    bar->insertWidget(freeDraw, divider);
    // The slot gets the item's text because an index changes its meaning when the list holds an
    // extra zoom.
    connect(m_pZoomBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slotZoomComboIndexChanged(m_pZoomBox->itemText(index)); });
    return bar;
}

void CPatientChartToolBar::updateZoomList(double percent)
{
    if (!m_pZoomBox)
        return;
    // Clearing and refilling change the current index; without the blocker these changes would
    // come back as signalZoomChanged once the box is connected.
    const QSignalBlocker blocker(m_pZoomBox);
    m_pZoomBox->clear();
    // Keeps one decimal and cuts the rest: 33.37 becomes 333, then 33.3.
    const float target = static_cast<float>(static_cast<long long>(percent * 10.0)) / 10.0f;
    bool isPreset = false;
    // Compared as floats, the type of target. This pass runs before the fill because a zoom equal
    // to a preset must not get an entry of its own.
    for (double preset : m_listZoomPresets)
        isPreset = isPreset || static_cast<float>(preset) == target;
    int current = -1;
    for (double preset : m_listZoomPresets) {
        // 33.3 goes in at index 2, before 50%; current is then no longer negative, so the zoom is
        // added once. A preset such as 150 is found by the equality test below instead, at index
        // 6.
        if (!isPreset && current < 0 && static_cast<float>(preset) > target) {
            current = m_pZoomBox->count();
            m_pZoomBox->addItem(zoomText(static_cast<double>(target)));
        }
        if (static_cast<float>(preset) == target)
            current = m_pZoomBox->count();
        m_pZoomBox->addItem(zoomText(preset));
    }
    m_pZoomBox->setCurrentIndex(current < 0 ? 0 : current);
}

void CPatientChartToolBar::setZoomFactor(double factor)
{
    updateZoomList(factor * 100.0);
}

bool CPatientChartToolBar::applyZoomText()
{
    // While the user types, the focus may be on the box's line edit and not on the box, so both
    // are asked.
    const bool focused = m_pZoomBox && (m_pZoomBox->hasFocus() || (m_pZoomBox->lineEdit() && m_pZoomBox->lineEdit()->hasFocus()));
    if (!focused)
        return false;
    // For an editable box currentText is the typed text, even if no item matches it.
    slotZoomComboIndexChanged(m_pZoomBox->currentText());
    return true;
}

void CPatientChartToolBar::slotZoomComboIndexChanged(const QString& text)
{
    const QString sign = kalvora::msg("%");
    const int at = text.indexOf(sign);
    const double value = (at < 0 ? text : text.left(at)).toDouble();
    emit signalZoomChanged(qBound(0.1, value / 100.0, 8.0));
}
