#include "cmagnifierwidget.h"

#include "translation.h"
#include "view/cview2d.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>

CMagnifierWidget::CMagnifierWidget(QWidget* parent)
    : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CMagnifierWidget"));
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    resize(320, 340);

    m_pBar = new QFrame(this);
    m_pBar->setObjectName(QStringLiteral("wdgUtility"));
    m_pBar->setFixedHeight(kBarHeight);
    m_pBar->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
    auto* row = new QHBoxLayout(m_pBar);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(20);
    row->setContentsMargins(9, 0, 0, 0);
    m_pChkEnhancement = new QCheckBox(kalvora::msg("Enhancement"), m_pBar);
    m_pChkEnhancement->setObjectName(QStringLiteral("chkEnhancement"));
    m_pCmbZoom = new QComboBox(m_pBar);
    m_pCmbZoom->setObjectName(QStringLiteral("cmdZoomRatio"));
    m_pCmbZoom->setFixedHeight(20);
    m_pCmbZoom->setMaximumWidth(100);
    row->addWidget(m_pChkEnhancement);
    row->addWidget(m_pCmbZoom);
    row->addStretch(1);

    m_pBtnClose = new QPushButton(this);
    m_pBtnClose->setObjectName(QStringLiteral("btnMagnifierClose"));
    m_pBtnClose->setFixedSize(32, 21);
    m_pBtnClose->move(width() - m_pBtnClose->width(), 0);

    for (int percent = 110; percent <= 200; percent += 10)
        m_pCmbZoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0f);
    m_pCmbZoom->setCurrentIndex(0);
    m_pCmbZoom->setItemDelegate(new QStyledItemDelegate(m_pCmbZoom));

    connect(m_pCmbZoom, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { emit zoomRatioChanged(m_pCmbZoom->itemData(index).toFloat()); });
    connect(m_pChkEnhancement, &QCheckBox::clicked, this, [this](bool checked) { emit enhancementChanged(checked); });
    connect(m_pBtnClose, &QPushButton::pressed, this, &CMagnifierWidget::closeBtnClicked);
}

void CMagnifierWidget::setView(viewdeck::CView2D* pView)
{
    if (pView == m_pView)
        return;
    for (const QMetaObject::Connection& c : qAsConst(m_forwards))
        disconnect(c);
    m_forwards.clear();
    m_pView = pView;
    if (!pView)
        return;
    m_forwards << connect(this, &CMagnifierWidget::zoomRatioChanged, pView, &viewdeck::CView2D::setMagnifierZoomRatio)
               << connect(this, &CMagnifierWidget::enhancementChanged, pView,
                          &viewdeck::CView2D::setMagnifierZoomEnhan);
}

viewdeck::CView2D* CMagnifierWidget::view() const
{
    return m_pView;
}

void CMagnifierWidget::placeOver(const QRect& area)
{
    setGeometry(area.x(), area.y(), area.width(), area.height() + kBarHeight);
    m_pBtnClose->move(area.width() - m_pBtnClose->width(), 0);
    m_pBar->setFixedSize(area.width(), kBarHeight);
    m_pBar->move(0, height() - kBarHeight);
}

void CMagnifierWidget::showEvent(QShowEvent* event)
{
    if (m_pView) {
        m_pView->setMagnifierZoomRatio(m_pCmbZoom->currentData().toFloat());
        m_pView->setMagnifierZoomEnhan(m_pChkEnhancement->isChecked());
    }
    event->accept();
}

void CMagnifierWidget::hideEvent(QHideEvent* event)
{
    if (m_pView)
        m_pView->setMagnifierViewerEnabled(false);
    event->accept();
}
