/*
 * Shows a single button and passes its click on as signalVTOSettings, leaving the reaction to the
 * receiver.
 */
#include "ccontrolitemvtosettings.h"

#include "controlitemform.h"
#include "translation.h"

CControlitemVTOSettings::CControlitemVTOSettings(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlitemVTOSettings"));
    setFixedWidth(282);
    // 42 is the 26 px button plus 8 px margins above and below.
    resize(282, 42);
    QVBoxLayout* layout = simulationform::column(this);
    connect(simulationform::button(this, layout, kalvora::msg("VTO/STO Settings"), "btnControlVTOSettings"),
            &QPushButton::clicked, this, &CControlitemVTOSettings::signalVTOSettings);
}
