/*
 * Builds a two-tab item for choosing how the tracings are superimposed and reports each choice
 * through signals. The constructor creates the widgets, loads both lists and connects the slots
 * last, so that building the item does not run them. m_bAnalysisType, set by the tab slot, decides
 * which list the getters read, and m_bPanRotate holds the state shown by the checkable button. The
 * analysis list is filled at once from the shared store, while the guideline list is filled by the
 * handler of a server reply.
 */
#include "ccontrolitemsimulationtype.h"

#include "analysis/canalysis.h"
#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"
#include "itemform.h"
#include "translation.h"
#include "zezedor/cgetsuperimpositionsp2.h"

#include "chttpclient.h"

#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>

namespace {

// The grid is installed as the page's layout, so the page owns it.
QGridLayout* pageGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

} // namespace

CControlitemSimulationType::CControlitemSimulationType(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlitemSimulationType"));
    resize(282, 300);
    setMinimumSize(282, 0);
    // 16777215 is Qt's own limit for a widget's size: the width is fixed at 282 while the height
    // can grow freely.
    setMaximumSize(282, 16777215);
    setWindowTitle(QStringLiteral("Form"));
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(8);
    outer->setContentsMargins(10, 8, 10, 8);
    auto* custom = new QWidget(this);
    custom->setObjectName(QStringLiteral("wdgCustomTabWidget"));
    outer->addWidget(custom, 0, 0);
    auto* customGrid = new QGridLayout(custom);
    customGrid->setContentsMargins(0, 0, 0, 0);
    m_pTab = new QTabWidget(custom);
    m_pTab->setObjectName(QStringLiteral("tabSuperimpositionType"));
    customGrid->addWidget(m_pTab, 0, 0);

    auto* guidePage = new QWidget;
    guidePage->setObjectName(QStringLiteral("tabControlItemGuideline"));
    m_pLstGuide = new QListWidget(guidePage);
    m_pLstGuide->setObjectName(QStringLiteral("lstControlitemSimulationGuide"));
    pageGrid(guidePage)->addWidget(m_pLstGuide, 0, 0);

    auto* analysisPage = new QWidget;
    analysisPage->setObjectName(QStringLiteral("tabControlItemAnalysis"));
    QGridLayout* analysisGrid = pageGrid(analysisPage);
    analysisGrid->setHorizontalSpacing(0);
    analysisGrid->setVerticalSpacing(8);
    m_pLstAnalysis = new QListWidget(analysisPage);
    m_pLstAnalysis->setObjectName(QStringLiteral("lstControlitemSimulationAnalysis"));
    // The list spans columns 0 to 4; the row below uses only 1 to 3, for button, gap and button.
    analysisGrid->addWidget(m_pLstAnalysis, 0, 0, 1, 5);
    m_pBtnPanRotate = new QPushButton(analysisPage);
    m_pBtnPanRotate->setObjectName(QStringLiteral("btnControlItemReOrientation"));
    m_pBtnPanRotate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pBtnPanRotate->setMinimumHeight(26);
    analysisGrid->addWidget(m_pBtnPanRotate, 1, 1);
    analysisGrid->addItem(new QSpacerItem(8, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 2);
    m_pBtnReset = new QPushButton(analysisPage);
    m_pBtnReset->setObjectName(QStringLiteral("btnControlItemReset"));
    m_pBtnReset->setMinimumSize(80, 26);
    analysisGrid->addWidget(m_pBtnReset, 1, 3);

    // addTab() takes over both pages, which were created without a parent. Their order matters:
    // slotTypeTabCurrentChanged() and setTypeSelectionEnabled() take index 0 for the guidelines.
    m_pTab->addTab(guidePage, kalvora::msg("Guideline"));
    m_pTab->addTab(analysisPage, kalvora::msg("Analysis"));
    m_pTab->setCurrentIndex(0);
    // A doubled ampersand shows as one; a single one would mark a shortcut key.
    m_pBtnPanRotate->setText(kalvora::msg("Pan && Rotate"));
    m_pBtnReset->setText(kalvora::msg("Reset"));
    m_pBtnPanRotate->setCheckable(true);
    m_pBtnPanRotate->setChecked(false);
    m_pBtnReset->setEnabled(false);

    loadGuidelineList();
    loadAnalysisList();
    m_bAnalysisType = false;

    // Adding the first page to an empty tab widget already emits currentChanged, so an earlier
    // connection would run the slot during construction.
    connect(m_pTab, &QTabWidget::currentChanged, this, &CControlitemSimulationType::slotTypeTabCurrentChanged);
    connect(m_pLstGuide, &QListWidget::currentItemChanged, this, &CControlitemSimulationType::slotCurrentItemChanged);
    connect(m_pLstAnalysis, &QListWidget::currentItemChanged, this,
            &CControlitemSimulationType::slotCurrentItemChanged);
    connect(m_pBtnPanRotate, &QPushButton::clicked, this, &CControlitemSimulationType::slotPanRotateClicked);
    connect(m_pBtnReset, &QPushButton::clicked, this, &CControlitemSimulationType::slotResetClicked);
}

CControlitemSimulationType::~CControlitemSimulationType() = default;

// Follows the flag, not the tab widget. The result is null when the active list has no current
// row.
QListWidgetItem* CControlitemSimulationType::getCurrentListItem() const
{
    return m_bAnalysisType ? m_pLstAnalysis->currentItem() : m_pLstGuide->currentItem();
}

QString CControlitemSimulationType::getCurrentItemData(int nRole) const
{
    const QListWidgetItem* item = getCurrentListItem();
    return item ? item->data(nRole).toString() : QString();
}

// setChecked() does not emit clicked(), so slotPanRotateClicked() does not run and flip the flag
// back. The signal is therefore sent here, even if the state was the same before.
void CControlitemSimulationType::setPanRotateChecked(bool bChecked)
{
    m_bPanRotate = bChecked;
    m_pBtnPanRotate->setChecked(bChecked);
    emit signalPanRotateClicked(m_bPanRotate);
}

void CControlitemSimulationType::setResetEnabled(bool bEnabled)
{
    m_pBtnReset->setEnabled(bEnabled);
}

// Leaves both buttons of the analysis tab usable. If the guideline tab is current when it gets
// disabled, Qt moves on to the analysis tab, which runs slotTypeTabCurrentChanged(); enabling it
// again does not switch back.
void CControlitemSimulationType::setTypeSelectionEnabled(bool bEnabled)
{
    m_pTab->setTabEnabled(0, bEnabled);
    m_pLstAnalysis->setEnabled(bEnabled);
}

// With its signals blocked the list does not report the new row, so a caller that depends on it
// must refresh by itself.
void CControlitemSimulationType::selectFirstGuideline()
{
    m_pLstGuide->blockSignals(true);
    m_pLstGuide->clearSelection();
    if (m_pLstGuide->count() > 0) {
        m_pLstGuide->setCurrentRow(0);
        m_pLstGuide->item(0)->setSelected(true);
    }
    m_pLstGuide->blockSignals(false);
}

// Neither the tab nor m_bAnalysisType changes. On the analysis tab getCurrentListItem() therefore
// returns null afterwards.
void CControlitemSimulationType::resetSelection()
{
    selectFirstGuideline();
    m_pLstAnalysis->blockSignals(true);
    m_pLstAnalysis->clearSelection();
    m_pLstAnalysis->setCurrentItem(nullptr);
    m_pLstAnalysis->blockSignals(false);
}

// The old rows go at once; after a failed send or reply the list stays empty.
void CControlitemSimulationType::loadGuidelineList()
{
    m_pLstGuide->blockSignals(true);
    m_pLstGuide->clear();
    auto* request =
        new kpquellarclient::zezedor::CGetSuperimpositionsP2(kalvora::CCommonstore::getInstance().getHttpClient());
    // An item closed before the reply takes its request with it.
    request->setParent(this);
    if (request->send() != 0) {
        delete request;
    } else {
        // Becomes null if the list is destroyed before the reply, and the handler then adds
        // nothing.
        QPointer<QListWidget> list = m_pLstGuide;
        connect(request, &kpquellarclient::CApiBase::signalFinished, this, [request, list](bool bOk) {
            if (bOk && list) {
                for (const auto& entry : request->superimpositions) {
                    auto* item = new QListWidgetItem(entry.label, list);
                    item->setData(Qt::UserRole, entry.name);
                }
            }
            // The handler runs inside the request's own signal, so the request must outlive this
            // call.
            request->deleteLater();
        });
    }
    m_pLstGuide->blockSignals(false);
}

// Runs only from the constructor. Without analysis data in the store the list stays empty.
void CControlitemSimulationType::loadAnalysisList()
{
    m_pLstAnalysis->blockSignals(true);
    m_pLstAnalysis->clear();
    if (const kalvora::CAnalysisData* data = kalvora::CCommonstore::getInstance().getAnalysisData()) {
        for (const kalvora::CAnalysis* analysis : data->getAnalysesByModality(QStringLiteral("Cephalo_Lateral"))) {
            auto* item = new QListWidgetItem(analysis->getLabel(), m_pLstAnalysis);
            item->setData(Qt::UserRole, analysis->getName());
        }
    }
    m_pLstAnalysis->blockSignals(false);
}

// The flag is set before the signal goes out, so that receivers calling the getters already read
// the new tab's list.
void CControlitemSimulationType::slotTypeTabCurrentChanged(int nIndex)
{
    if (nIndex == 0) {
        m_bAnalysisType = false;
        emit signalTypeGuideline();
    } else {
        m_bAnalysisType = true;
        emit signalTypeAnalysis();
    }
}

void CControlitemSimulationType::slotGuideLineListCurrentItemChanged(QListWidgetItem*, QListWidgetItem*)
{
    emit signalTypeCurrentItemChanged();
}

void CControlitemSimulationType::slotAnalysisListCurrentItemChanged(QListWidgetItem*, QListWidgetItem*)
{
    emit signalTypeCurrentItemChanged();
}

// Serves both lists. The rows are not passed on; receivers ask the getters instead.
void CControlitemSimulationType::slotCurrentItemChanged(QListWidgetItem*, QListWidgetItem*)
{
    emit signalTypeCurrentItemChanged();
}

// The click has already toggled the button. With the flag at false, the button turns on, the flag
// becomes true and setChecked(true) changes nothing more.
void CControlitemSimulationType::slotPanRotateClicked()
{
    m_bPanRotate = !m_bPanRotate;
    m_pBtnPanRotate->setChecked(m_bPanRotate);
    emit signalPanRotateClicked(m_bPanRotate);
}

void CControlitemSimulationType::slotResetClicked()
{
    emit signalResetClicked();
}
