/*
 * Offers the analysis types in a combo and announces the type stored with the chosen entry, not
 * its position. Selecting through selectAnalysisType takes the same path as a user's choice, so it
 * is announced too if the entry changes.
 */
#include "ccontrolitemanalysistype.h"

#include "itemform.h"
#include "translation.h"

#include <QComboBox>
#include <QStyledItemDelegate>

CControlitemAnalysisType::CControlitemAnalysisType(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemAnalysisType"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 42);
    m_pCmbType = new QComboBox;
    m_pCmbType->setObjectName(QStringLiteral("cmbControlAnalysisType"));
    m_pCmbType->setFixedHeight(26);
    m_pCmbType->setItemDelegate(new QStyledItemDelegate(m_pCmbType));
    grid->addWidget(m_pCmbType, 0, 0);
    m_pCmbType->addItem(kalvora::msg("Lateral Analysis"), 0);
    m_pCmbType->addItem(kalvora::msg("PA Analysis"), 1);
    m_pCmbType->addItem(kalvora::msg("Model Analysis"), 3);
    // addItem makes the first entry current, so the selection is cleared here, before the
    // connection exists and could announce it.
    m_pCmbType->setCurrentIndex(-1);
    connect(m_pCmbType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CControlitemAnalysisType::slotIndexChanged);
}

CControlitemAnalysisType::~CControlitemAnalysisType() = default;

void CControlitemAnalysisType::selectAnalysisType(int nType)
{
    // Type 3 is found at index 2; type 2 gives -1 and is ignored.
    const int at = m_pCmbType->findData(nType);
    if (at >= 0)
        m_pCmbType->setCurrentIndex(at);
}

void CControlitemAnalysisType::slotIndexChanged(int nIndex)
{
    if (nIndex >= 0)
        emit signalAnalysisTypeChanged(m_pCmbType->itemData(nIndex).toInt());
}
