/*
 * Builds the analysis chart's button row around a zoom box whose list is refilled for each new
 * zoom. Zoom runs two ways: setZoom writes a percentage into the box with signals blocked, while a
 * choice in the box goes through slotZoomComboIndexChanged and leaves as signalZoomChanged, a
 * factor with 1.0 for 100%. The blocking keeps the two from feeding each other. The box exists
 * only after createToolBar, so earlier setZoom calls do nothing.
 */
#include "canalysischarttoolbar.h"

#include "toolbarbuttons.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

QLabel* makeDivider(QWidget* parent)
{
    auto* divider = new QLabel(parent);
    divider->setPixmap(QPixmap(QStringLiteral(":/images/res/divider_toolbar.png")));
    return divider;
}

} // namespace

CAnalysisChartToolBar::CAnalysisChartToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
}

CUIFXToolBarEx* CAnalysisChartToolBar::createToolBar(int nToolBarId)
{
    if (nToolBarId != 1)
        return nullptr;
    QVector<SToolBarButton> buttons = {
        {eCapture, "btn_captureviewframe", QT_TRANSLATE_NOOP("messages", "Capture"), false, false},
        {ePrint, "btn_print", QT_TRANSLATE_NOOP("messages", "Print"), false, false},
        {eExportFile, "btn_exportpdf", QT_TRANSLATE_NOOP("messages", "Export to File"), false, false},
        {eExportCsv, "btn_export_excel", QT_TRANSLATE_NOOP("messages", "Export to CSV"), false, false},
    };
    // The optional button is added ahead of eFitVertical, so the divider placed before that action
    // closes the export group with or without it.
    if (m_bPmsButton)
        buttons.append({eSendToPms, "btn_upload_pms", "Send Analysis Chart to PMS", false, false});
    buttons.append({eFitVertical, "btn_fitvertical", "Fit Vertical", false, false});
    buttons.append({eFitHorizontal, "btn_fithorizontal", "Fit Horizontal", false, false});
    buttons.append({eZoom, "btn_zoom", "Zoom", true, false});
    buttons.append({eAnalysisImage, "btn_analysisimage", "With Analysis Image", true, false});
    CUIFXToolBar* bar = buildToolBar(this, QStringLiteral("AnalysisChart"), buttons.constData(), buttons.size());

    bar->insertWidget(bar->findAction(eFitVertical), makeDivider(this));

    m_pZoomBox = makeZoomBox(this);
    // Passes the item's text, not its index: an extra level inserted by setZoom shifts the indexes
    // behind it.
    connect(m_pZoomBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slotZoomComboIndexChanged(m_pZoomBox->itemText(index)); });
    bar->insertWidget(bar->findAction(eAnalysisImage), m_pZoomBox);

    QLabel* divider = makeDivider(this);
    divider->setContentsMargins(12, 0, 0, 0);
    // Inserted before the same action as the zoom box but after it, so it lands between the box
    // and the analysis image button.
    bar->insertWidget(bar->findAction(eAnalysisImage), divider);

    setZoom(10000);
    return bar;
}

QString CAnalysisChartToolBar::zoomText(double percent)
{
    // Whole values drop the decimal: 100 reads "100%", 33.3 reads "33.3%".
    const bool whole = std::floor(percent) == percent;
    return QString::number(percent, 'f', whole ? 0 : 1) + QStringLiteral("%");
}

void CAnalysisChartToolBar::setZoom(double percent)
{
    if (!m_pZoomBox)
        return;
    m_pZoomBox->blockSignals(true);
    m_pZoomBox->clear();
    // One decimal kept, further ones cut off.
    const float target = static_cast<float>(static_cast<int>(percent * 10.0)) / 10.0f;
    const bool isLevel = m_listZoomLevels.contains(static_cast<double>(target));
    int current = -1;
    bool placed = false;
    for (double level : qAsConst(m_listZoomLevels)) {
        // A zoom that is no level gets its own entry before the first larger one: 33.37 becomes
        // 33.3 and lands at index 2, between 25% and 50%. The flag stops later levels from adding
        // it again.
        if (!placed && level > static_cast<double>(target)) {
            placed = true;
            if (!isLevel) {
                m_pZoomBox->addItem(zoomText(static_cast<double>(target)));
                current = m_pZoomBox->count() - 1;
            }
        }
        m_pZoomBox->addItem(zoomText(level));
        if (level == static_cast<double>(target))
            current = m_pZoomBox->count() - 1;
    }
    m_pZoomBox->setCurrentIndex(current < 0 ? 0 : current);
    m_pZoomBox->blockSignals(false);
}

void CAnalysisChartToolBar::slotZoomComboIndexChanged(QString strZoom)
{
    const int percentSign = strZoom.indexOf(QLatin1Char('%'));
    const QString number = percentSign >= 0 ? strZoom.left(percentSign) : strZoom;
    bool ok = false;
    double scale = number.toDouble(&ok);
    if (!ok)
        scale = 0.0;
    // "150%" gives 1.5; text that is no number counts as 0 and ends at 0.1, and "1000%" is held at
    // 8.0.
    scale = qBound(0.1, scale / 100.0, 8.0);
    emit signalZoomChanged(scale);
}
