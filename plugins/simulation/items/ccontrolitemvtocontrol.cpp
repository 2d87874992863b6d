/*
 * Offers two exclusive radio buttons and reports the user's choice as one of two signals. The
 * slots sit between button and signal so that only a checked state is passed on.
 */
#include "ccontrolitemvtocontrol.h"
#include "translation.h"

#include <QRadioButton>
#include <QVBoxLayout>

CControlitemVTOControl::CControlitemVTOControl(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlitemVTOControl"));
    setFixedWidth(320);
    resize(320, 76);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(10, 8, 10, 8);
    m_pRdoLandmarkMovement = new QRadioButton(kalvora::msg("Landmark Movement"), this);
    m_pRdoLandmarkMovement->setObjectName(QStringLiteral("rdoControlLandmarkMovement"));
    m_pRdoAnalysisResult = new QRadioButton(kalvora::msg("Analysis Result"), this);
    m_pRdoAnalysisResult->setObjectName(QStringLiteral("rdoControlAnalysisResult"));
    // Radio buttons with the same parent exclude each other by default, so no button group is
    // needed.
    for (QRadioButton* button : {m_pRdoLandmarkMovement, m_pRdoAnalysisResult}) {
        button->setFixedHeight(26);
        layout->addWidget(button);
    }
    // Sends no signal: setChecked does not emit clicked, so listeners have to start out in this
    // state themselves.
    m_pRdoLandmarkMovement->setChecked(true);
    connect(m_pRdoLandmarkMovement, &QRadioButton::clicked, this, &CControlitemVTOControl::slotLandmarkMovement);
    connect(m_pRdoAnalysisResult, &QRadioButton::clicked, this, &CControlitemVTOControl::slotAnalysisResult);
}

CControlitemVTOControl::~CControlitemVTOControl() = default;

// Clicking the button that is already checked emits clicked(true) again, so receivers can get the
// same signal twice in a row.
void CControlitemVTOControl::slotLandmarkMovement(bool checked)
{
    if (checked)
        emit signalLandmarkMovement();
}

void CControlitemVTOControl::slotAnalysisResult(bool checked)
{
    if (checked)
        emit signalAnalysisResult();
}
