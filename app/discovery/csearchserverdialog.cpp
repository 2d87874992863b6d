/*
 * Runs the server search while the dialog is being constructed and lets the user pick one result.
 * The detector's signal leads to slotDetectIP, which copies the answers, sorts them, adds this
 * computer if it is absent and refills the table; this can happen during the blocking search and
 * again later, since the sockets stay open. A click copies the row's address, port and protocol
 * into strings that the getters return. Table rows and m_servers share the same index, so the two
 * must be changed together.
 */
#include "discovery/csearchserverdialog.h"
#include "showntext.h"

#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "discovery/ckpfmdetector.h"
#include "translation.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHostInfo>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {
// Wait for an answer per local address.
constexpr int kSearchTimeout = 1000;
const QString kLocalAddress = QStringLiteral("127.0.0.1");
// Port offered for the local entry that slotDetectIP adds without an answer behind it.
constexpr quint16 kLocalServerPort = 43112;

using kalvora::msg;
} // namespace

// The form and the connections must exist before FindOnPorts, because detected can fire inside
// that call and slotDetectIP writes to the table. The call blocks, so the dialog can appear only
// after the search. On failure m_nSearchPort keeps its 0.
CSearchServerDialog::CSearchServerDialog(const QList<int>& searchPorts, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_searchPorts(searchPorts)
{
    buildForm();
    m_pDetector = new CKpFMDetector(this);
    setWindowTitle(msg("Searching the IP Address of file server"));

    connect(m_pDetector, &CKpFMDetector::detected, this, &CSearchServerDialog::slotDetectIP);
    connect(m_pTable, &QTableWidget::itemClicked, this, &CSearchServerDialog::slotSelectedIP);
    connect(m_pTable, &QTableWidget::itemDoubleClicked, this, &CSearchServerDialog::slotDoubleClickedIP);
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CSearchServerDialog::slotClickedButtonBox);

    if (m_pDetector->FindOnPorts(m_searchPorts, &m_nSearchPort, kalvora::CWaits::get("SERVERSEARCH", kSearchTimeout)) != 0) {
        kalvora::showMessageBox(msg("WARNING"), msg("Failed to search the file server."), 2, this, true, false, false);
    }
    // With no answer so far m_servers is empty and the table gets no rows; a late answer still
    // fills it through slotDetectIP.
    fillTable();
}

CSearchServerDialog::~CSearchServerDialog() = default;

void CSearchServerDialog::buildForm()
{
    setObjectName(QStringLiteral("CSearchServerDialog"));
    resize(414, 310);
    setFixedWidth(414);
    setMaximumHeight(310);

    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(6, 6, 6, 0);

    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdtCenter"));
    auto* gridLayout4 = new QGridLayout(center);
    gridLayout4->setObjectName(QStringLiteral("gridLayout_4"));
    gridLayout4->setSpacing(0);
    gridLayout4->setContentsMargins(0, 0, 0, 0);
    auto* gridLayout3 = new QGridLayout();
    gridLayout3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout3->setSpacing(0);
    gridLayout3->setContentsMargins(20, 12, 20, 15);
    gridLayout4->addLayout(gridLayout3, 0, 0);

    m_pTable = new QTableWidget(center);
    m_pTable->setObjectName(QStringLiteral("tblSearchServerList"));
    m_pTable->setFixedSize(362, 231);
    m_pTable->setColumnCount(2);
    // The column order must match the cells list in fillTable.
    const QStringList headers {msg("IP Address"), msg("PC Name")};
    for (int column = 0; column < headers.size(); ++column) {
        auto* header = new QTableWidgetItem(headers.at(column));
        header->setToolTip(kalvora::plainToolTip(headers.at(column)));
        m_pTable->setHorizontalHeaderItem(column, header);
    }
    m_pTable->setColumnWidth(0, 160);
    m_pTable->setColumnWidth(1, 180);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click accepts the dialog, so it must not open a cell editor.
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setFocusPolicy(Qt::NoFocus);
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->verticalHeader()->setHighlightSections(false);
    m_pTable->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTable->horizontalHeader()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTable->verticalHeader()->setContextMenuPolicy(Qt::NoContextMenu);
    gridLayout3->addWidget(m_pTable, 0, 0);
    gridLayout->addWidget(center, 0, 0);

    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setCenterButtons(true);
    m_pButtonBox->setFixedHeight(46);
    translateButtonBox(m_pButtonBox);
    // Ok stays disabled until slotSelectedIP runs for a clicked row.
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    gridLayout->addWidget(m_pButtonBox, 1, 0);
}

// setItem hands each item to the table, which deletes the one it replaces, so repeated fills do
// not pile up. Sorting belongs in m_servers: the table's own sorting would break the link between
// row and index.
void CSearchServerDialog::fillTable()
{
    m_pTable->setRowCount(m_servers.size());
    for (int row = 0; row < m_servers.size(); ++row) {
        const SDetectedServer& server = m_servers.at(row);
        const QStringList cells {server.address.toString(), server.hostName};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            item->setToolTip(kalvora::plainToolTip(cells.at(column)));
            m_pTable->setItem(row, column, item);
        }
    }
}

void CSearchServerDialog::slotDetectIP()
{
    m_servers = m_pDetector->GetDetectedServers();
    std::stable_sort(m_servers.begin(), m_servers.end(), [](const SDetectedServer& a, const SDetectedServer& b) {
        return a.address.toIPv4Address() < b.address.toIPv4Address();
    });
    const bool hasLocal = std::any_of(m_servers.cbegin(), m_servers.cend(), [](const SDetectedServer& server) {
        return server.address.toString() == kLocalAddress;
    });
    // Added after the sort, so this entry lands in row 0 whatever the other addresses are.
    if (!hasLocal) {
        SDetectedServer local;
        local.isHttps = false;
        local.address = QHostAddress(kLocalAddress);
        local.port = kLocalServerPort;
        local.hostName = QHostInfo::localHostName();
        m_servers.prepend(local);
    }
    fillTable();
}

void CSearchServerDialog::slotSelectedIP(QTableWidgetItem* item)
{
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
    if (!item)
        return;
    const int row = item->row();
    if (row < 0 || row >= m_servers.size())
        return;
    // The values are copied, so a late answer that moves the rows does not change the choice
    // already made.
    const SDetectedServer& server = m_servers.at(row);
    m_strAddress = server.address.toString();
    m_strPort = QString::number(server.port);
    m_strProtocol = server.isHttps ? QStringLiteral("https") : QStringLiteral("http");
}

// The selection comes first, so the getters hold the clicked row once the dialog has closed.
void CSearchServerDialog::slotDoubleClickedIP(QTableWidgetItem* item)
{
    slotSelectedIP(item);
    accept();
}

void CSearchServerDialog::slotClickedButtonBox(QAbstractButton* button)
{
    if (m_pButtonBox->buttonRole(button) == QDialogButtonBox::AcceptRole)
        accept();
    else
        reject();
}

// The three strings are empty until a row is clicked. Cancel does not clear them, so the caller
// has to look at the dialog result first.
void CSearchServerDialog::getServerInfo(QString& address, QString& port, QString& protocol) const
{
    address = m_strAddress;
    port = m_strPort;
    protocol = m_strProtocol;
}
