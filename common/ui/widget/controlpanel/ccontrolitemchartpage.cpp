/*
 * Keeps a zero-based page number and a page count and shows them as one-based text between two
 * buttons. setPageInfo stores both and refreshes text and buttons; a click goes through moveTo,
 * which stores the new page and emits signalChangePage without refreshing. The text and the
 * buttons therefore catch up when setPageInfo or updatePageText is called.
 */
#include "ccontrolitemchartpage.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

CControlitemChartPage::CControlitemChartPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CControlitemChartPage"));
    resize(588, 48);
    setMinimumWidth(248);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("wdgControlPanelitem_2"));
    outer->addWidget(panel, 0, 0);
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    m_pBtnBefore = new QPushButton;
    m_pBtnBefore->setObjectName(QStringLiteral("btnControlPageBefore"));
    m_pBtnBefore->setFixedSize(32, 26);
    m_pBtnBefore->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_pEdtPage = new QLineEdit;
    m_pEdtPage->setObjectName(QStringLiteral("edtControlChartPage"));
    m_pEdtPage->setFixedSize(182, 26);
    m_pEdtPage->setReadOnly(true);
    m_pEdtPage->setAlignment(Qt::AlignCenter);
    m_pBtnNext = new QPushButton;
    m_pBtnNext->setObjectName(QStringLiteral("btnControlPageNext"));
    m_pBtnNext->setFixedSize(32, 26);
    m_pBtnNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    grid->addWidget(m_pBtnBefore, 0, 1);
    grid->addWidget(m_pEdtPage, 0, 2);
    grid->addWidget(m_pBtnNext, 0, 3);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);

    // The text stays empty and both buttons stay disabled until the first refresh, normally by
    // setPageInfo.
    m_pBtnBefore->setEnabled(false);
    m_pBtnNext->setEnabled(false);
    connect(m_pBtnBefore, &QPushButton::clicked, this, &CControlitemChartPage::slotBefore);
    connect(m_pBtnNext, &QPushButton::clicked, this, &CControlitemChartPage::slotNext);
}

CControlitemChartPage::~CControlitemChartPage() = default;

void CControlitemChartPage::setPageInfo(int nCurrent, int nCount)
{
    m_nCurrentPage = nCurrent;
    m_nPageCount = nCount;
    updatePageText();
}

void CControlitemChartPage::updatePageText()
{
    // Page 0 of 3 shows "1/3" with only the next button enabled; page 2 of 3 shows "3/3" with only
    // the previous one enabled.
    m_pEdtPage->setText(QStringLiteral("%1/%2").arg(m_nCurrentPage + 1).arg(m_nPageCount));
    m_pBtnBefore->setEnabled(m_nCurrentPage > 0);
    m_pBtnNext->setEnabled(m_nCurrentPage + 1 < m_nPageCount);
}

void CControlitemChartPage::moveTo(int nPage)
{
    if (nPage == m_nCurrentPage)
        return;
    // Stored before the signal, because a receiver may call setPageInfo during the emit, and its
    // values must be the ones that last.
    m_nCurrentPage = nPage;
    emit signalChangePage(nPage);
}

void CControlitemChartPage::slotBefore() { moveTo(std::min(std::max(m_nCurrentPage - 1, 0), m_nPageCount - 1)); }

// On page 2 of 3 the step to 3 is clamped back to 2, and moveTo then announces nothing.
void CControlitemChartPage::slotNext() { moveTo(std::min(std::max(m_nCurrentPage + 1, 0), m_nPageCount - 1)); }
