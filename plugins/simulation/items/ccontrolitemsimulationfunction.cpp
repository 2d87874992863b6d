/*
 * Builds a column of three buttons and relays their clicks directly to the panel's signals. It
 * keeps no state and no pointers to the buttons; what a click leads to is up to whoever connects
 * to the signals.
 */
#include "ccontrolitemsimulationfunction.h"

#include "controlitemform.h"
#include "translation.h"

CControlitemSimulationFunction::CControlitemSimulationFunction(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlitemSimulationFunction"));
    setFixedWidth(282);
    resize(282, 110);
    QVBoxLayout* layout = simulationform::column(this);
    connect(simulationform::button(this, layout, kalvora::msg("Create 3D Photo"), "btnControlCreate3DPhoto"),
            &QPushButton::clicked, this, &CControlitemSimulationFunction::signalCreate3DPhoto);
    connect(simulationform::button(this, layout, kalvora::msg("Morphing"), "btnControlSimulationMorphing"),
            &QPushButton::clicked, this, &CControlitemSimulationFunction::signalMorphing);
    connect(simulationform::button(this, layout, kalvora::msg("Comparing"), "btnControlSimulationCompare"),
            &QPushButton::clicked, this, &CControlitemSimulationFunction::signalComparing);
}
