/*
 * Fills a combo whose entries show the label of an analysis and carry its name as item data, and
 * reports that name when the selection changes. Both ways of filling start from resetToNone, so
 * index 0 is "None" with an empty name. Callers that refill or select without wanting a report
 * block the combo's signals around it.
 */
#include "ccontrolitemanalysis.h"

#include "analysis/canalysis.h"
#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"
#include "itemform.h"
#include "translation.h"

#include <QComboBox>
#include <QStyledItemDelegate>

CControlitemAnalysis::CControlitemAnalysis(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemAnalysis"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 42);
    m_pCmbAnalysis = new QComboBox;
    m_pCmbAnalysis->setObjectName(QStringLiteral("cmbControlAnalysis"));
    m_pCmbAnalysis->setFixedHeight(26);
    m_pCmbAnalysis->setItemDelegate(new QStyledItemDelegate(m_pCmbAnalysis));
    grid->addWidget(m_pCmbAnalysis, 0, 0);
    // Filled before the connect, so construction reports nothing.
    resetToNone();
    connect(m_pCmbAnalysis, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CControlitemAnalysis::slotSelectedAnalysis);
}

CControlitemAnalysis::~CControlitemAnalysis() = default;

void CControlitemAnalysis::resetToNone()
{
    // Adding the first entry to the emptied combo selects it, so a refill reports an empty name
    // unless signals are blocked.
    m_pCmbAnalysis->clear();
    m_pCmbAnalysis->addItem(kalvora::msg("None"), QString());
}

void CControlitemAnalysis::setAnalysesByModality(const QString& modality)
{
    resetToNone();
    kalvora::CAnalysisData* data = kalvora::CCommonstore::getInstance().getAnalysisData();
    if (!data)
        return;
    for (const kalvora::CAnalysis* analysis : data->getAnalysesByModality(modality))
        m_pCmbAnalysis->addItem(analysis->getLabel(), analysis->getName());
}

void CControlitemAnalysis::setAnalysisList(const QStringList& labels, const QStringList& names, const QString& current)
{
    resetToNone();
    // value() gives an empty name where names is shorter than labels.
    for (int i = 0; i < labels.size(); ++i)
        m_pCmbAnalysis->addItem(labels.at(i), names.value(i));
    // An unknown current leaves "None"; an empty one selects the first analysis, if there is one.
    if (!current.isEmpty())
        selectAnalysisByName(current);
    else if (m_pCmbAnalysis->count() > 1)
        m_pCmbAnalysis->setCurrentIndex(1);
}

void CControlitemAnalysis::selectAnalysisByName(const QString& name)
{
    // Runs from the end, so the last of several matches wins; without a match the selection stays.
    for (int i = m_pCmbAnalysis->count() - 1; i >= 0; --i) {
        if (m_pCmbAnalysis->itemData(i).toString().compare(name, Qt::CaseInsensitive) == 0) {
            m_pCmbAnalysis->setCurrentIndex(i);
            return;
        }
    }
}

void CControlitemAnalysis::selectAnalysisByText(const QString& text)
{
    const int at = m_pCmbAnalysis->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Unlike the search by name, an unknown text falls back to "None".
    m_pCmbAnalysis->setCurrentIndex(at >= 0 ? at : 0);
}

QString CControlitemAnalysis::getSelectedAnalysis() const { return m_pCmbAnalysis->currentData().toString(); }

// Returns the previous state, so the caller can restore it.
bool CControlitemAnalysis::blockComboSignals(bool bBlock) { return m_pCmbAnalysis->blockSignals(bBlock); }

void CControlitemAnalysis::slotSelectedAnalysis(int nIndex)
{
    // Clearing the combo gives index -1, which is not reported.
    if (nIndex >= 0)
        emit signalChangedAnalysis(m_pCmbAnalysis->itemData(nIndex).toString());
}
