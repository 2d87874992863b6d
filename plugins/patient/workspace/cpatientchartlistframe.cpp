/*
 * Lists the charts of the current patient in a two-column table and opens the chart dialog on one
 * of them. A reload empties the table, asks the server for the charts while waiting in place, and
 * then appends the charts kept on this computer. Each row carries its full chart record in its
 * first cell, and both ways of opening a chart read that record back instead of the shown text.
 * When the server list could not be read, a message appears and the button is disabled, though
 * kept charts can still be opened by double click. Closing the dialog triggers another reload.
 */
#include "cpatientchartlistframe.h"
#include "showntext.h"

#include "chttpclient.h"
#include "cpatientchartdialog.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "spatientdisplayinfo.h"
#include "patient/cunsentcharts.h"
#include "translation.h"
#include "zezedor/cgetpatientcharts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Patient", level, text); }

// Empty text counts as the current time. Text that is not an ISO date gives an invalid QDateTime,
// which findNewestChart passes over.
QDateTime parseChartTime(const QString& text)
{
    return text.isEmpty() ? kalvora::currentDateTime() : QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

CPatientChartListFrame::CPatientChartListFrame(QWidget* parent)
    : QWidget(parent)
{
    qRegisterMetaType<SPatientChartInfo>("SPatientChartInfo");
    setObjectName(QStringLiteral("CPatientChartListFrame"));
    setFixedWidth(358);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("grdPatientFrameInfo"));
    grid->setSpacing(0);
    grid->setContentsMargins(20, 12, 20, 20);
    outer->addLayout(grid, 0, 0);
    // The expanding spacer in the row below takes the spare height, so the title, table and button
    // stay together at the top.
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);

    auto* title = new QLabel(kalvora::msg("Patient Chart"), this);
    title->setObjectName(QStringLiteral("lblPatientIChartListTitle"));
    title->setFixedHeight(26);
    grid->addWidget(title, 0, 0, 1, 3);
    grid->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0, 1, 3);
    m_pTable = new QTableWidget(0, 2, this);
    m_pTable->setObjectName(QStringLiteral("tbwPatientChartList"));
    m_pTable->setMaximumHeight(220);
    m_pTable->setShowGrid(false);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    m_pTable->setHorizontalHeaderLabels({kalvora::msg("Date"), kalvora::msg("Type")});
    // The date and time read whole, in the font the skin gives them; the type takes the rest.
    m_pTable->horizontalHeader()->setMinimumSectionSize(60);
    m_pTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    // Above the table while the chart list could not be read; the table then
    // holds only the charts this computer keeps, if any.
    m_pLblUnreadable = new QLabel(kalvora::msg("The charts could not be read from the server."), this);
    m_pLblUnreadable->setObjectName(QStringLiteral("lblPatientChartListUnreadable"));
    m_pLblUnreadable->setWordWrap(true);
    m_pLblUnreadable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pLblUnreadable->hide();
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(6);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(m_pLblUnreadable);
    listColumn->addWidget(m_pTable);
    grid->addLayout(listColumn, 2, 0, 1, 3);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 1);
    m_pBtnOpen = new QPushButton(kalvora::msg("Manage Patient Chart"), this);
    m_pBtnOpen->setObjectName(QStringLiteral("btnOpenPatientChart"));
    m_pBtnOpen->setFixedHeight(26);
    grid->addWidget(m_pBtnOpen, 4, 0, 1, 3);

    connect(m_pTable, &QTableWidget::doubleClicked, this, &CPatientChartListFrame::slotDoubleClicked);
    connect(m_pBtnOpen, &QPushButton::clicked, this, &CPatientChartListFrame::slotOpenPatientChart);
    // Runs last because it uses the table, the label and the button made above. The constructor
    // returns only after the server wait has ended.
    reloadChartList();
}

// Brings the frame back to its empty state: no rows, no message, table visible. The button stays
// disabled until reloadChartList finds a chart number, because showUnreadable(false) never enables
// it.
void CPatientChartListFrame::clearChartList()
{
    m_pTable->setRowCount(0);
    m_pTable->scrollToTop();
    m_pTable->clearSelection();
    m_pBtnOpen->setEnabled(false);
    showUnreadable(false);
}

void CPatientChartListFrame::reloadChartList()
{
    clearChartList();

    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    kalvora::CPatientData* patient = hub.getPatientData();
    // Copied before the wait, so that the answer can later be matched against whichever patient is
    // current by then. Without a patient, or with an empty number, the list stays empty and the
    // button disabled.
    const QString chartNo = patient ? patient->getPatientInfo().getChartNo() : QString();
    if (chartNo.isEmpty())
        return;
    auto* request = new kpquellarclient::zezedor::CGetPatientCharts(hub.getHttpClient());
    request->chartNo = chartNo;
    m_pBtnOpen->setEnabled(true);
    // Becomes null if the frame is destroyed during the wait; testing "this" could not show that.
    const QPointer<CPatientChartListFrame> self(this);
    QVector<kpquellarclient::zezedor::SPatientChartInfo> charts;
    bool read = false;
    connect(request, &kpquellarclient::CApiBase::signalError, this, [](QNetworkReply::NetworkError error) {
        log(Logsink::Info, QStringLiteral("Failed to fetch Patient chart file: %1").arg(int(error)));
    });
    // The callback captures these locals by reference and touches no member of the frame, so it
    // does no harm if the frame goes during the wait. It must not run after this function has
    // returned. Only a successful answer sets read; an error or a timeout without an answer leaves
    // it false and ends in the unread branch below.
    const kalvora::SServerWait wait = kalvora::CBlockingCall::wait(
        request, kalvora::CWaits::transfer(), [] {}, [&](bool ok, int networkError, int errorCode) {
            if (ok) {
                charts = request->patientCharts;
                read = true;
            } else {
                log(Logsink::Info, QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                       .arg(networkError)
                                       .arg(errorCode));
            }
        });
    if (!wait.sent) {
        log(Logsink::Critical, QStringLiteral("Failed to fetch Patient chart file"));
        // The kept charts go in first, because showUnreadable looks at the row count to decide
        // whether the table stays visible.
        addKeptCharts(chartNo);
        showUnreadable(true);
        return;
    }
    if (wait.timedOut())
        log(Logsink::Debug, QStringLiteral("CGetPatientCharts : Not responding"));
    // The frame, and the patient it lists the charts of, may have gone meanwhile:
    // a later patient is listed by its own reload.
    if (!self)
        return;
    // Fetched again, since the pointer taken before the wait may no longer be valid.
    kalvora::CPatientData* current = hub.getPatientData();
    if (!current || current->getPatientInfo().getChartNo() != chartNo)
        return;
    // Unread is not "no charts": the editor opened from here would start a
    // new chart beside the ones the server holds.
    if (!read) {
        addKeptCharts(chartNo);
        showUnreadable(true);
        return;
    }
    // Newest first, compared as text before parsing. ISO times written in one format sort
    // correctly that way: "2024-03-05T10:00:00" comes before "2024-03-05T09:30:00". Charts with
    // equal times keep the server's order.
    std::stable_sort(charts.begin(), charts.end(),
                     [](const auto& a, const auto& b) { return a.createdDateTime > b.createdDateTime; });
    for (const auto& chart : qAsConst(charts)) {
        SPatientChartInfo info;
        info.createdDateTime = parseChartTime(chart.createdDateTime);
        info.updatedDateTime = parseChartTime(chart.updatedDateTime);
        info.chartType = chart.chartType;
        info.chartFileName = chart.chartFileName;
        addChartRow(info);
    }
    // These rows follow the server's charts and are not sorted in with them, so the top row need
    // not be the newest chart.
    addKeptCharts(chartNo);
}

// Call this after the rows are in place: with the message on, an empty table is hidden and a
// filled one stays. Turning the message on also disables the button; turning it off leaves the
// button as it was.
void CPatientChartListFrame::showUnreadable(bool unreadable)
{
    m_pLblUnreadable->setVisible(unreadable);
    m_pTable->setVisible(!unreadable || m_pTable->rowCount() > 0);
    if (unreadable)
        m_pBtnOpen->setEnabled(false);
}

void CPatientChartListFrame::addKeptCharts(const QString& chartNo)
{
    // Charts the server did not take yet are listed as this computer keeps them.
    for (const kalvora::CUnsentCharts::SKept& kept : kalvora::CUnsentCharts::kept(chartNo)) {
        if (!kalvora::CUnsentCharts::isLocalName(kept.name))
            continue;
        SPatientChartInfo info;
        // A kept chart has a single time, which fills both fields.
        info.createdDateTime = kept.created;
        info.updatedDateTime = kept.created;
        // File type 8 becomes chart type 1, shown as a history chart; any other value becomes 0, a
        // treatment chart.
        info.chartType = kept.fileType == 8 ? 1 : 0;
        info.chartFileName = kept.name;
        addChartRow(info);
    }
}

void CPatientChartListFrame::addChartRow(const SPatientChartInfo& info)
{
    const int row = m_pTable->rowCount();
    m_pTable->insertRow(row);
    const QString when = kalvora::dateTimeToString(info.createdDateTime, kalvora::getDateTimeFormat(false));
    const QString kind = info.chartType == 0 ? kalvora::msg("Treatment Chart")
                                             : kalvora::msg("History Chart");
    auto* date = new QTableWidgetItem(when); // the table owns its cells
    // The whole record travels with the date cell in column 0. findNewestChart and
    // slotDoubleClicked depend on this column and role, so change them together.
    date->setData(Qt::UserRole, QVariant::fromValue(info));
    auto* type = new QTableWidgetItem(kind);
    for (QTableWidgetItem* cell : {date, type}) {
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cell->setToolTip(kalvora::plainToolTip(cell->text()));
    }
    m_pTable->setItem(row, 0, date);
    m_pTable->setItem(row, 1, type);
    m_pTable->setRowHeight(row, 24);
}

// Finds the latest treatment chart by checking all rows, as kept charts stand below the sorted
// ones. With a history chart of 10 May in row 0 and treatment charts of 8 May and 2 April below
// it, 2 April is taken first, 8 May replaces it and row 0 is skipped. If no row qualifies, a
// default-constructed record is returned.
SPatientChartInfo CPatientChartListFrame::findNewestChart() const
{
    QDateTime reference(QDate(1700, 1, 1), QTime(0, 0));
    SPatientChartInfo newest;
    for (int row = m_pTable->rowCount() - 1; row >= 0; --row) {
        const QTableWidgetItem* cell = m_pTable->item(row, 0);
        if (!cell)
            continue;
        const auto info = cell->data(Qt::UserRole).value<SPatientChartInfo>();
        if (info.chartType != 0 || !info.createdDateTime.isValid())
            continue;
        // The comparison is strict and the scan runs upwards, so of two charts with the same time
        // the lower row wins.
        if (info.createdDateTime > reference) {
            reference = info.createdDateTime;
            newest = info;
        }
    }
    return newest;
}

void CPatientChartListFrame::slotDoubleClicked(const QModelIndex& index)
{
    // An invalid index falls back to the current row. If there is none either, the row is -1,
    // item() returns null and nothing opens.
    const QTableWidgetItem* cell = m_pTable->item(index.isValid() ? index.row() : m_pTable->currentRow(), 0);
    if (!cell)
        return;
    // A copy, not a reference into the cell: the reload after the dialog deletes the table's
    // cells.
    const auto info = cell->data(Qt::UserRole).value<SPatientChartInfo>();
    openChartDialog(info.chartFileName, info.chartType);
}

void CPatientChartListFrame::slotOpenPatientChart()
{
    // isVisibleTo(this) tells whether the label itself is hidden, even while the whole frame is
    // off screen, where isVisible() would be false. The check also covers calls that do not come
    // from the button.
    if (m_pLblUnreadable->isVisibleTo(this))
        return;
    const SPatientChartInfo info = findNewestChart();
    openChartDialog(info.chartFileName, info.chartType);
}

void CPatientChartListFrame::openChartDialog(const QString& fileName, int chartType)
{
    log(Logsink::Info, QStringLiteral("Open Patient Chart Dialog with %1 : %2").arg(fileName).arg(chartType));
    {
        CPatientChartDialog dialog(fileName, chartType, this);
        dialog.exec();
    }
    reloadChartList();
}
