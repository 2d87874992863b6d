#include "settings/csettingpagesimulation.h"

#include "ccolorbutton.h"
#include "settings/csettingdata.h"
#include "translation.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

using kalvora::CSharingSettingData;

namespace {

using kalvora::msg;

// A stored list shorter than the page needs is padded with the default lines,
// so the page never reads past its end.
QList<CSharingSettingData::CLine> padded(QList<CSharingSettingData::CLine> lines, bool superimposition)
{
    const int needed = superimposition ? 9 : 2;
    if (lines.size() >= needed)
        return lines;
    kalvora::CSettingData defaults(nullptr);
    defaults.setDefaultSharingSettings();
    const CSharingSettingData::CSimulation* simulation = defaults.getSharingSettingData()->getSimulation();
    const QList<CSharingSettingData::CLine> source =
        superimposition ? simulation->getSuperimposition() : simulation->getProfilogram();
    for (int i = lines.size(); i < needed && i < source.size(); ++i)
        lines.append(source.at(i));
    return lines;
}

} // namespace

CSettingPageSimulation::CSettingPageSimulation(kalvora::CSettingData* settingData, QWidget* parent)
    : QWidget(parent)
    , m_pSettingData(settingData)
{
    buildForm();
    loadSettings();
    connectSignals();
}

CSettingPageSimulation::~CSettingPageSimulation() = default;

CSharingSettingData::CSimulation* CSettingPageSimulation::simulation() const
{
    return m_pSettingData->getSharingSettingData()->getSimulation();
}

void CSettingPageSimulation::buildForm()
{
    setObjectName(QStringLiteral("CSettingPageSimulation"));
    resize(704, 582);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("wdgSettingTab"));
    layout->addWidget(tabs);
    auto* delegate = new QStyledItemDelegate(this);

    auto page = [tabs](const char* name, const char* title, const char* gridName) {
        auto* tab = new QWidget(tabs);
        tab->setObjectName(QLatin1String(name));
        tabs->addTab(tab, msg(title));
        auto* column = new QVBoxLayout(tab);
        auto* grid = new QGridLayout;
        grid->setObjectName(QLatin1String(gridName));
        grid->setHorizontalSpacing(20);
        grid->setVerticalSpacing(0);
        grid->setContentsMargins(20, 12, 20, 16);
        column->addLayout(grid);
        auto* line = new QFrame(tab);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        column->addWidget(line);
        column->addStretch();
        return grid;
    };
    auto label = [](QWidget* parent, const char* name, const QString& text) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setFixedHeight(24);
        return l;
    };
    auto colour = [](QWidget* parent, const char* name) {
        auto* button = new CColorButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setFixedHeight(26);
        return button;
    };
    auto thickness = [delegate](QWidget* parent, const char* name) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QLatin1String(name));
        combo->setFixedHeight(26);
        for (int step = 1; step <= 14; ++step) {
            const float value = step * 0.5f;
            combo->addItem(QString::number(value, 'f', 1) + QStringLiteral("px"), value);
        }
        combo->setItemDelegate(delegate);
        return combo;
    };

    QGridLayout* vto = page("wdgSettingTabTracing", "VTO/STO", "grlSetTracingLandmark");
    QWidget* t = vto->parentWidget();
    vto->addWidget(label(t, "lblSetTracingLandmark", msg("VTO/STO Overlay")), 0, 0, 1, 3);
    vto->addWidget(label(t, "lblSetTracingLandmarkThick", msg("Hidden Line Color")), 1, 0);
    vto->addWidget(label(t, "lblSetTracingLandmarkColor", msg("Hidden Line Thickness")), 1, 1);
    vto->addWidget(label(t, "lblSetTracingLandmarkFont", msg("Fill Color")), 1, 2);
    m_pBtnVTOSTOLineColor = colour(t, "btnSetVTOSTOLineColor");
    m_pCmbVTOSTOLineThick = thickness(t, "cmbSetVTOSTOLineThick");
    m_pBtnVTOSTOFillColor = colour(t, "btnSetVTOSTOFillColor");
    vto->addWidget(m_pBtnVTOSTOLineColor, 2, 0);
    vto->addWidget(m_pCmbVTOSTOLineThick, 2, 1);
    vto->addWidget(m_pBtnVTOSTOFillColor, 2, 2);

    QGridLayout* sup = page("wdgSettingTabSuperimposition", "Superimposition", "grlSetSuperimposition");
    QWidget* s = sup->parentWidget();
    sup->addWidget(label(s, "lblSetSuperimpositionLine", msg("Superimposition Overlay")), 0, 0, 1, 2);
    sup->addWidget(label(s, "lblSetSuperimpositionLineThick", msg("Line Thickness")), 1, 0);
    sup->addWidget(label(s, "lblSetSuperimpositionLineColor", msg("Line Color")), 1, 1);
    m_pCmbSuperimpositionLineThick = thickness(s, "cmbSetSuperimpositionLineThick");
    sup->addWidget(m_pCmbSuperimpositionLineThick, 2, 0, Qt::AlignTop);
    auto* colours = new QGridLayout;
    colours->setObjectName(QStringLiteral("gridLayout_4"));
    colours->addWidget(label(s, "lblSetSuperimpositionPast", msg("Past")), 0, 1);
    for (int i = 1; i <= 9; ++i) {
        const QByteArray labelName = "lblSetSuperimpositionColor_" + QByteArray::number(i);
        const QByteArray buttonName = "btnSetSuperimpositionColor_" + QByteArray::number(i);
        colours->addWidget(label(s, labelName.constData(), msg("Color") + QLatin1Char(' ') + QString::number(i)), i, 0);
        CColorButton* button = colour(s, buttonName.constData());
        colours->addWidget(button, i, 1);
        m_superimpositionButtons << button;
    }
    colours->addWidget(label(s, "lblSetSuperimpositionRecent", msg("Recent")), 10, 1);
    sup->addLayout(colours, 2, 1);

    QGridLayout* pro = page("wdgSettingTabProfilogram", "Profilogram", "grlSetProfilogram");
    QWidget* p = pro->parentWidget();
    pro->addWidget(label(p, "lblSetProfilogram", msg("Profilogram Overlay")), 0, 0, 1, 3);
    pro->addWidget(label(p, "lblSetProfilogramAverage", msg("Average Line Color")), 1, 0);
    pro->addWidget(label(p, "lblSetProfilogramPatient", msg("Patient Line Color")), 1, 1);
    pro->addWidget(label(p, "lblSetProfilogramLine", msg("Line Thickness")), 1, 2);
    m_pBtnProfilogramAverageColor = colour(p, "btnSetProfilogramAverageColor");
    m_pBtnProfilogramPatientColor = colour(p, "btnSetProfilogramPatientColor");
    m_pCmbProfilogramLineThick = thickness(p, "cmbSetProfilogramLineThick");
    pro->addWidget(m_pBtnProfilogramAverageColor, 2, 0);
    pro->addWidget(m_pBtnProfilogramPatientColor, 2, 1);
    pro->addWidget(m_pCmbProfilogramLineThick, 2, 2);
}

void CSettingPageSimulation::connectSignals()
{
    using P = CSettingPageSimulation;
    connect(m_pBtnVTOSTOLineColor, &CColorButton::signalColorChanged, this, &P::slotClickedVTOSTOLineColor);
    connect(m_pBtnVTOSTOFillColor, &CColorButton::signalColorChanged, this, &P::slotClickedVTOSTOFillColor);
    connect(m_pCmbVTOSTOLineThick, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &P::slotChangedVTOSTOLineThick);
    connect(m_pCmbSuperimpositionLineThick, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &P::slotChangedSuperimpositionLineThick);
    void (P::*colours[])() = {&P::slotClickedSuperimpositionColor_1, &P::slotClickedSuperimpositionColor_2,
                              &P::slotClickedSuperimpositionColor_3, &P::slotClickedSuperimpositionColor_4,
                              &P::slotClickedSuperimpositionColor_5, &P::slotClickedSuperimpositionColor_6,
                              &P::slotClickedSuperimpositionColor_7, &P::slotClickedSuperimpositionColor_8,
                              &P::slotClickedSuperimpositionColor_9};
    for (int i = 0; i < m_superimpositionButtons.size(); ++i)
        connect(m_superimpositionButtons.at(i), &CColorButton::signalColorChanged, this, colours[i]);
    connect(m_pCmbProfilogramLineThick, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &P::slotChangedProfilogramLineThick);
    connect(m_pBtnProfilogramAverageColor, &CColorButton::signalColorChanged, this, &P::slotClickedProfilogramAverageColor);
    connect(m_pBtnProfilogramPatientColor, &CColorButton::signalColorChanged, this, &P::slotClickedProfilogramPatientColor);
}

void CSettingPageSimulation::selectThickness(QComboBox* combo, float value)
{
    int found = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toFloat() == value)
            found = i;
    }
    combo->setCurrentIndex(found);
}

void CSettingPageSimulation::loadSettings()
{
    // The page's copies only: the stored lists change when the user changes a control.
    m_superimpositionLines = padded(simulation()->getSuperimposition(), true);
    m_profilogramLines = padded(simulation()->getProfilogram(), false);
    const CSharingSettingData::CGraphicProps* hidden = simulation()->getVTOSTOHidden();
    m_pBtnVTOSTOLineColor->setColorName(hidden->getStroke());
    selectThickness(m_pCmbVTOSTOLineThick, hidden->getStrokeThickness());
    m_pBtnVTOSTOFillColor->setColorName(hidden->getFill());
    for (int i = 0; i < m_superimpositionButtons.size(); ++i)
        m_superimpositionButtons.at(i)->setColorName(m_superimpositionLines.at(i).getStroke());
    selectThickness(m_pCmbSuperimpositionLineThick, m_superimpositionLines.at(8).getStrokeThickness());
    m_pBtnProfilogramAverageColor->setColorName(m_profilogramLines.at(0).getStroke());
    m_pBtnProfilogramPatientColor->setColorName(m_profilogramLines.at(1).getStroke());
    selectThickness(m_pCmbProfilogramLineThick, m_profilogramLines.at(0).getStrokeThickness());
}

void CSettingPageSimulation::setPageEnabled(bool enabled)
{
    QList<QWidget*> controls = {m_pBtnVTOSTOLineColor, m_pCmbVTOSTOLineThick, m_pBtnVTOSTOFillColor,
                                m_pCmbSuperimpositionLineThick, m_pBtnProfilogramAverageColor,
                                m_pBtnProfilogramPatientColor, m_pCmbProfilogramLineThick};
    for (CColorButton* button : qAsConst(m_superimpositionButtons))
        controls << button;
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

void CSettingPageSimulation::slotClickedVTOSTOLineColor()
{
    simulation()->getVTOSTOHidden()->setStroke(m_pBtnVTOSTOLineColor->getColorName());
}

void CSettingPageSimulation::slotClickedVTOSTOFillColor()
{
    simulation()->getVTOSTOHidden()->setFill(m_pBtnVTOSTOFillColor->getColorName());
}

void CSettingPageSimulation::slotChangedVTOSTOLineThick(int index)
{
    if (index >= 0)
        simulation()->getVTOSTOHidden()->setStrokeThickness(m_pCmbVTOSTOLineThick->itemData(index).toFloat());
}

void CSettingPageSimulation::slotChangedSuperimpositionLineThick(int index)
{
    if (index < 0)
        return;
    const float value = m_pCmbSuperimpositionLineThick->itemData(index).toFloat();
    for (CLine& line : m_superimpositionLines)
        line.setStrokeThickness(value);
    simulation()->setSuperimposition(m_superimpositionLines);
}

void CSettingPageSimulation::superimpositionColor(int line)
{
    m_superimpositionLines[line].setStroke(m_superimpositionButtons.at(line)->getColorName());
    simulation()->setSuperimposition(m_superimpositionLines);
}

void CSettingPageSimulation::slotChangedProfilogramLineThick(int index)
{
    if (index < 0)
        return;
    const float value = m_pCmbProfilogramLineThick->itemData(index).toFloat();
    m_profilogramLines[0].setStrokeThickness(value);
    m_profilogramLines[1].setStrokeThickness(value);
    simulation()->setProfilogram(m_profilogramLines);
}

void CSettingPageSimulation::slotClickedProfilogramAverageColor()
{
    m_profilogramLines[0].setStroke(m_pBtnProfilogramAverageColor->getColorName());
    simulation()->setProfilogram(m_profilogramLines);
}

void CSettingPageSimulation::slotClickedProfilogramPatientColor()
{
    m_profilogramLines[1].setStroke(m_pBtnProfilogramPatientColor->getColorName());
    simulation()->setProfilogram(m_profilogramLines);
}
