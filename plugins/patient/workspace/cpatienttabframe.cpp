/*
 * Builds the patient tab from three frames and joins them to the outside: calls to update or reset
 * go down to each frame, and the thumbnail frame's signals come up and are sent on as the tab's
 * own. The one link made here between the frames is slotAddedRecordset, which refreshes the
 * information frame when the thumbnail frame reports a new recordset.
 */
#include "cpatienttabframe.h"

#include "cpatientchartlistframe.h"
#include "cpatientinfoframe.h"
#include "cpatientthumbnailframe.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Returns the area and hands its layout back through the last argument, which must not be null.
// The layout belongs to the area, so the caller adds a frame to it and deletes neither.
QWidget* makeArea(const char* name, const char* layoutName, QWidget* parent, QGridLayout** layout)
{
    auto* area = new QWidget(parent);
    area->setObjectName(QLatin1String(name));
    *layout = new QGridLayout(area);
    (*layout)->setObjectName(QLatin1String(layoutName));
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(0);
    return area;
}

} // namespace

CPatientTabFrame::CPatientTabFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CPatientTabFrame"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    QGridLayout* infoLayout = nullptr;
    QWidget* info = makeArea("wdgPatientTabInfo", "grlPatientTabInfo", this, &infoLayout);
    // Two pixels wider than the 358 that the information frame fixes for itself.
    info->setFixedWidth(360);
    auto* chartLine = new QFrame(this);
    chartLine->setObjectName(QStringLiteral("lineChartSeparate"));
    chartLine->setFrameShape(QFrame::HLine);
    chartLine->setFrameShadow(QFrame::Sunken);
    QGridLayout* chartLayout = nullptr;
    QWidget* charts = makeArea("wdgPatientChartList", "grlPatientChartList", this, &chartLayout);
    auto* sideLine = new QFrame(this);
    sideLine->setObjectName(QStringLiteral("linePatientSeparate"));
    sideLine->setFrameShape(QFrame::VLine);
    sideLine->setFrameShadow(QFrame::Sunken);
    sideLine->setFixedWidth(2);
    sideLine->setLineWidth(2);
    QGridLayout* thumbLayout = nullptr;
    QWidget* thumbs = makeArea("wdgPatientTaThumbnail", "grlPatientTabThumbnail", this, &thumbLayout);

    grid->addWidget(info, 0, 0);
    grid->addWidget(chartLine, 1, 0);
    grid->addWidget(charts, 2, 0);
    grid->addWidget(sideLine, 0, 1, 3, 1);
    grid->addWidget(thumbs, 0, 2, 3, 1);
    // The thumbnails take the spare width and the charts the spare height; the information area
    // above them keeps the height it needs.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);

    m_pInfoFrame = new CPatientInfoFrame(info);
    infoLayout->addWidget(m_pInfoFrame);
    m_pChartListFrame = new CPatientChartListFrame(charts);
    chartLayout->addWidget(m_pChartListFrame);
    m_pThumbnailFrame = new CPatientThumbnailFrame(thumbs);
    thumbLayout->addWidget(m_pThumbnailFrame);

    // Signal is joined to signal here, so the arguments pass through unchanged. Only the last
    // connection, for an added recordset, ends in a slot of the tab.
    connect(m_pThumbnailFrame, &CPatientThumbnailFrame::signalThumbRecordsetSelectionChanged, this,
            &CPatientTabFrame::signalThumbRecordsetSelectionChanged);
    connect(m_pThumbnailFrame, &CPatientThumbnailFrame::signalThumbnailViewChanged, this,
            &CPatientTabFrame::signalThumbnailViewChanged);
    connect(m_pThumbnailFrame, &CPatientThumbnailFrame::signalOpenViewerTabImage, this,
            &CPatientTabFrame::signalOpenViewerTabImage);
    connect(m_pThumbnailFrame, &CPatientThumbnailFrame::signalEditRecordset, this,
            &CPatientTabFrame::signalEditRecordset);
    connect(m_pThumbnailFrame, &CPatientThumbnailFrame::signalDeleteRecordset, this,
            &CPatientTabFrame::signalDeleteRecordset);
    connect(m_pThumbnailFrame, &CPatientThumbnailFrame::signalAddedRecordset, this,
            &CPatientTabFrame::slotAddedRecordset);
}

// The information frame reads the patient from the common store, so the store must hold the new
// patient before this call.
void CPatientTabFrame::updatePatientInfo()
{
    if (m_pInfoFrame)
        m_pInfoFrame->updatePatientInfo();
    if (m_pChartListFrame)
        m_pChartListFrame->reloadChartList();
    if (m_pThumbnailFrame)
        m_pThumbnailFrame->updatePatientInfo();
}

void CPatientTabFrame::resetPatientInfo()
{
    if (m_pInfoFrame)
        m_pInfoFrame->resetPatientInfo();
    if (m_pThumbnailFrame)
        m_pThumbnailFrame->resetPatientInfo();
    if (m_pChartListFrame)
        m_pChartListFrame->clearChartList();
}

CPatientThumbnail* CPatientTabFrame::getCurrentThumbnail() const
{
    return m_pThumbnailFrame ? m_pThumbnailFrame->getCurrentThumbnail() : nullptr;
}

// Only the information fields are read again; this slot leaves the charts and thumbnails as they
// are.
void CPatientTabFrame::slotAddedRecordset()
{
    if (m_pInfoFrame)
        m_pInfoFrame->updatePatientInfo();
}
