/*
 * Fills three dependent combos with the recordsets that have an image of the modality belonging to
 * the analysis type. A rebuild runs through fillChartData, whose last step selects the first
 * entry; that runs slotIndexChanged1st, which refills the second combo, and a change there refills
 * the third. blockSignals is applied to this item and not to the combos, so the dependent slots
 * keep running while signalChartDataSelectionChanged is held back until the lists are consistent.
 * The recordsets are read once, in the constructor; the treatment-simulation entries are read from
 * the shared store at each fill.
 */
#include "ccontrolitemchartdata.h"

#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "itemform.h"
#include "translation.h"
#include "vtosto/crecordsetvtosto.h"

#include <QComboBox>
#include <QLabel>
#include <QSpacerItem>
#include <QStyledItemDelegate>

namespace {

kalvora::CRecordsetData* hubRecordsets() { return kalvora::CCommonstore::getInstance().getRecordsetData(); }

// The modality whose images an analysis type charts.
QString modalityOfType(int type)
{
    // Type 0 and any unknown type fall to the lateral modality.
    switch (type) {
    case 1:
        return QStringLiteral("Cephalo_PA");
    case 2:
        return QStringLiteral("Cephalo_SMV");
    case 3:
        return QStringLiteral("ModelPhoto");
    default:
        return QStringLiteral("Cephalo_Lateral");
    }
}

// With nothing selected the text comes back empty and the variant invalid, which is how a caller
// can tell an unused data set.
QVariant currentDataOf(const QComboBox* combo, QString& text)
{
    text = combo->currentText();
    return combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
}

} // namespace

CControlitemChartData::CControlitemChartData(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemChartData"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 178);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    auto* delegate = new QStyledItemDelegate(this);
    // Each row holds the address of a member, so the loop below can store the combo it creates.
    // Labels land on grid rows 0, 3 and 6, combos on 1, 4 and 7, spacers on 2 and 5.
    const struct {
        const char* label = nullptr;
        const char* combo = nullptr;
        const char* text = nullptr;
        QComboBox** target = nullptr;
    } rows[] = {
        {"lblControlChartData1st", "cmbControlChartData1st", QT_TRANSLATE_NOOP("messages", "1st Chart Data"), &m_pCmb1st},
        {"lblControlChartData2nd", "cmbControlChartData2nd", QT_TRANSLATE_NOOP("messages", "2nd Chart Data"), &m_pCmb2nd},
        {"lblControlChartData3rd", "cmbControlChartData3rd", QT_TRANSLATE_NOOP("messages", "3rd Chart Data"), &m_pCmb3rd},
    };
    int row = 0;
    for (const auto& entry : rows) {
        if (row > 0)
            grid->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), row++, 0);
        auto* label = new QLabel(kalvora::msg(entry.text));
        label->setObjectName(QString::fromLatin1(entry.label));
        label->setFixedHeight(24);
        grid->addWidget(label, row++, 0);
        auto* combo = new QComboBox;
        combo->setObjectName(QString::fromLatin1(entry.combo));
        combo->setFixedHeight(26);
        combo->setItemDelegate(delegate);
        grid->addWidget(combo, row++, 0);
        *entry.target = combo;
    }
    for (QComboBox* combo : {m_pCmb1st, m_pCmb2nd, m_pCmb3rd})
        combo->setCurrentIndex(-1);
    m_pCmb2nd->setEnabled(false);
    m_pCmb3rd->setEnabled(false);

    kalvora::CRecordsetData* data = hubRecordsets();
    if (data)
        connect(data, &kalvora::CRecordsetData::signalVTOSTODataListUpdated, this,
                &CControlitemChartData::slotLoadVtoData);
    const std::pair<QComboBox*, void (CControlitemChartData::*)(const QString&)> handlers[] = {
        {m_pCmb1st, &CControlitemChartData::slotIndexChanged1st},
        {m_pCmb2nd, &CControlitemChartData::slotIndexChanged2nd},
        {m_pCmb3rd, &CControlitemChartData::slotIndexChanged3rd}};
    for (const auto& [combo, slot] : handlers) {
        // The init-captures are needed because C++17 does not allow a structured binding to be
        // captured by its plain name. An index of -1 yields an empty text.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, combo = combo, slot = slot](int index) { (this->*slot)(combo->itemText(index)); });
    }
    // Requested only after signalVTOSTODataListUpdated is connected, so that an update, whenever
    // it is announced, refills the combos.
    if (data) {
        m_recordsets = data->getRecordsets();
        for (const kalvora::CRecordset& recordset : qAsConst(m_recordsets))
            data->loadRecordsetVTOSTODataListFromServer(recordset.getRecordsetKey());
    }
    fillChartData();
}

CControlitemChartData::~CControlitemChartData() = default;

bool CControlitemChartData::hasImageOfType(const kalvora::CRecordset& recordset) const
{
    kalvora::CRecordsetData* data = hubRecordsets();
    if (!data)
        return false;
    const QString modality = modalityOfType(m_nAnalysisType);
    for (const kalvora::CRecordsetImage& image : data->getRecordsetImages(recordset.getRecordsetKey())) {
        if (image.getModality() == modality)
            return true;
    }
    return false;
}

void CControlitemChartData::appendEntries(QComboBox* combo, const QStringList& taken) const
{
    kalvora::CRecordsetData* data = hubRecordsets();
    for (const kalvora::CRecordset& recordset : m_recordsets) {
        if (!hasImageOfType(recordset))
            continue;
        const QString text = recordset.toString(kalvora::CRecordset::eDetailFormat);
        // Each entry is tested on its own: if a recordset is taken, its simulation entries are
        // still offered.
        if (!taken.contains(text))
            combo->addItem(text, QVariant::fromValue(recordset));
        if (m_nAnalysisType != 0 || !data)
            continue;
        for (const kalvora::CRecordsetVTOSTO& entry : data->getRecordsetVTOSTODataList(recordset.getRecordsetKey())) {
            const QString entryText = entry.toString();
            if (!taken.contains(entryText))
                combo->addItem(entryText, QVariant::fromValue(entry));
        }
    }
}

// Drops the present choices: afterwards the first entry is current, or nothing if no recordset
// qualifies.
void CControlitemChartData::fillChartData()
{
    const bool wasBlocked = blockSignals(true);
    m_pCmb1st->clear();
    m_pCmb2nd->clear();
    m_pCmb3rd->clear();
    kalvora::CRecordsetData* data = hubRecordsets();
    for (const kalvora::CRecordset& recordset : qAsConst(m_recordsets)) {
        if (!hasImageOfType(recordset))
            continue;
        m_pCmb1st->addItem(recordset.toString(kalvora::CRecordset::eDetailFormat), QVariant::fromValue(recordset));
        m_pCmb2nd->setEnabled(m_nAnalysisType != 3);
        m_pCmb3rd->setEnabled(m_nAnalysisType != 3);
        if (m_nAnalysisType == 0 && data) {
            for (const kalvora::CRecordsetVTOSTO& entry :
                 data->getRecordsetVTOSTODataList(recordset.getRecordsetKey()))
                m_pCmb1st->addItem(entry.toString(), QVariant::fromValue(entry));
        }
    }
    for (QComboBox* combo : {m_pCmb1st, m_pCmb2nd, m_pCmb3rd})
        combo->setCurrentIndex(-1);
    m_pCmb2nd->setEnabled(false);
    m_pCmb3rd->setEnabled(false);
    blockSignals(wasBlocked);
    // The index goes from -1 to 0 after the block is lifted, so the whole refill is announced
    // once; an empty list announces nothing.
    if (m_pCmb1st->count() > 0)
        m_pCmb1st->setCurrentIndex(0);
}

void CControlitemChartData::setAnalysisType(int nType)
{
    m_nAnalysisType = nType;
    fillChartData();
}

QVariant CControlitemChartData::getFirstChartData(QString& text) const { return currentDataOf(m_pCmb1st, text); }
QVariant CControlitemChartData::getSecondChartData(QString& text) const { return currentDataOf(m_pCmb2nd, text); }
QVariant CControlitemChartData::getThirdChartData(QString& text) const { return currentDataOf(m_pCmb3rd, text); }

void CControlitemChartData::selectFirstChartData(const QString& fallbackText, const QString& preferredText)
{
    // An empty preferred text is not searched for; if neither text matches exactly, the selection
    // stays as it is.
    int at = preferredText.isEmpty() ? -1 : m_pCmb1st->findText(preferredText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at < 0)
        at = m_pCmb1st->findText(fallbackText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        m_pCmb1st->setCurrentIndex(at);
}

void CControlitemChartData::slotIndexChanged1st(const QString& strCurrent)
{
    // Read before clear() wipes it. If the first combo goes from A to C while the second shows B,
    // B is still offered and is selected again; if it goes to B, the second is left without a
    // choice.
    const QString remembered = m_pCmb2nd->currentText();
    if (m_nAnalysisType != 3) {
        const bool wasBlocked = blockSignals(true);
        m_pCmb2nd->clear();
        // slotIndexChanged2nd remembers the third choice by its text, so after this a new first
        // choice leaves the third combo unselected.
        m_pCmb3rd->clear();
        appendEntries(m_pCmb2nd, {strCurrent});
        m_pCmb2nd->setCurrentIndex(-1);
        m_pCmb2nd->setEnabled(true);
        m_pCmb3rd->setEnabled(true);
        if (!remembered.isEmpty())
            m_pCmb2nd->setCurrentText(remembered);
        // The changes above ran slotIndexChanged2nd, which may have enabled the third combo;
        // without a second choice it is closed again.
        if (m_pCmb2nd->currentIndex() < 0) {
            m_pCmb3rd->setCurrentIndex(-1);
            m_pCmb3rd->setEnabled(false);
        }
        if (m_pCmb2nd->count() == 0)
            m_pCmb2nd->setEnabled(false);
        if (m_pCmb3rd->count() == 0)
            m_pCmb3rd->setEnabled(false);
        // Restores the earlier state instead of passing false, so signals stay blocked when
        // fillChartData caused this call.
        blockSignals(wasBlocked);
    }
    emit signalChartDataSelectionChanged();
}

void CControlitemChartData::slotIndexChanged2nd(const QString& strCurrent)
{
    const QString remembered = m_pCmb3rd->currentText();
    if (m_nAnalysisType != 3) {
        const bool wasBlocked = blockSignals(true);
        m_pCmb3rd->clear();
        // With A first and B second, only entries other than A and B are left.
        appendEntries(m_pCmb3rd, {strCurrent, m_pCmb1st->currentText()});
        m_pCmb3rd->setCurrentIndex(-1);
        m_pCmb3rd->setEnabled(true);
        if (!remembered.isEmpty())
            m_pCmb3rd->setCurrentText(remembered);
        if (m_pCmb3rd->count() == 0)
            m_pCmb3rd->setEnabled(false);
        blockSignals(wasBlocked);
    }
    emit signalChartDataSelectionChanged();
}

void CControlitemChartData::slotIndexChanged3rd(const QString&) { emit signalChartDataSelectionChanged(); }

// New simulation entries rebuild all three lists, which also returns the selection to the first
// entry.
void CControlitemChartData::slotLoadVtoData() { fillChartData(); }
