/*
 * Puts a single button into the common item frame and passes its click on as a signal, leaving the
 * reaction to the receiver.
 */
#include "ccontrolitemanalysischart.h"

#include "itemform.h"
#include "translation.h"

#include <QPushButton>

CControlitemAnalysisChart::CControlitemAnalysisChart(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemAnalysisChart"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 42);
    setMinimumWidth(282);
    auto* button = new QPushButton(kalvora::msg("Analysis Chart"));
    button->setObjectName(QStringLiteral("btnControlButtonChart"));
    button->setFixedHeight(26);
    grid->addWidget(button, 0, 0);
    // Connected signal to signal; the checked flag of clicked is dropped, as signalAnalysisChart
    // takes no argument.
    connect(button, &QPushButton::clicked, this, &CControlitemAnalysisChart::signalAnalysisChart);
}

CControlitemAnalysisChart::~CControlitemAnalysisChart() = default;
