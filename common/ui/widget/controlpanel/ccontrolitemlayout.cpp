#include "ccontrolitemlayout.h"

#include "clayoutitemdelegate.h"
#include "clayoutlistwidgetitem.h"
#include "translation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>

CControlitemLayout::CControlitemLayout(QWidget* parent)
    : CUIFXControlPanelitem(parent)
    , m_pDelegate(new CLayoutItemDelegate(this))
{
    setObjectName(QStringLiteral("CControlitemLayout"));
    resize(282, 339);
    setFixedWidth(282);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(8);
    grid->setContentsMargins(8, 10, 5, 10);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("scrollAreaControllPanel"));
    m_pScrollArea->setFixedSize(267, 232);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->horizontalScrollBar()->setEnabled(false);
    m_pScrollArea->verticalScrollBar()->setEnabled(false);
    m_pScrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_pScrollArea->setWidgetResizable(false);
    m_pScrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_pList = new QListWidget;
    m_pList->setObjectName(QStringLiteral("lstControlLayoutList"));
    m_pList->setFixedSize(276, 236);
    m_pList->setFrameShape(QFrame::NoFrame);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->setAutoScrollMargin(0);
    m_pList->setViewMode(QListView::IconMode);
    m_pList->setWrapping(true);
    m_pList->setSpacing(0);
    m_pList->setResizeMode(QListView::Adjust);
    m_pList->setDragEnabled(false);
    m_pList->setMovement(QListView::Static);
    m_pList->setMouseTracking(true);
    m_pList->setItemDelegate(m_pDelegate);
    m_pScrollArea->setWidget(m_pList); // the scroll area owns the list
    grid->addWidget(m_pScrollArea, 0, 0);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("hblScrollButton"));
    buttons->addStretch();
    m_pBtnUp = new QPushButton(this);
    m_pBtnUp->setObjectName(QStringLiteral("btnScrollUp"));
    m_pBtnUp->setFixedWidth(26);
    m_pBtnDown = new QPushButton(this);
    m_pBtnDown->setObjectName(QStringLiteral("btnScrollDown"));
    m_pBtnDown->setFixedWidth(26);
    buttons->addWidget(m_pBtnUp);
    buttons->addWidget(m_pBtnDown);
    grid->addLayout(buttons, 2, 0, 2, 1);
    grid->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0);
    auto* change = new QPushButton(kalvora::msg("Change Layout"), this);
    change->setObjectName(QStringLiteral("btnControlChangeLayout"));
    change->setFixedHeight(26);
    grid->addWidget(change, 5, 0);
    grid->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);

    connect(change, &QPushButton::clicked, this, &CControlitemLayout::signalChangeLayout);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CControlitemLayout::signalItemDoubleClicked);
    connect(m_pBtnUp, &QPushButton::clicked, this, &CControlitemLayout::slotScrollUp);
    connect(m_pBtnDown, &QPushButton::clicked, this, &CControlitemLayout::slotScrollDown);
    connect(this, &CControlitemLayout::signalCheckScrollButtonState, this,
            &CControlitemLayout::slotCheckScrollButtonState);
    m_pList->installEventFilter(this);
    m_pList->viewport()->installEventFilter(this);
    slotCheckScrollButtonState();
}

void CControlitemLayout::setLayoutListVisible(bool bVisible)
{
    m_pScrollArea->setVisible(bVisible);
    m_pBtnUp->setVisible(bVisible);
    m_pBtnDown->setVisible(bVisible);
}

bool CControlitemLayout::addLayout(const QString& fileName, const QString& text)
{
    auto* item = new CLayoutListWidgetItem(fileName, text);
    if (!item->loadViewerThumbnails(fileName)) {
        delete item;
        return false;
    }
    m_pList->addItem(item); // the list owns it
    return true;
}

void CControlitemLayout::clearLayouts()
{
    m_pList->clear();
}

bool CControlitemLayout::selectLayout(const QString& name)
{
    bool found = false;
    for (int i = 0; i < m_pList->count(); ++i) {
        auto* item = static_cast<CLayoutListWidgetItem*>(m_pList->item(i));
        if (!found && item->getFileName().compare(name, Qt::CaseInsensitive) == 0) {
            found = true;
            m_pList->setCurrentItem(item);
            item->setCurrent(true);
            m_pList->scrollToItem(item);
        } else {
            item->setCurrent(false);
        }
    }
    return found;
}

bool CControlitemLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList || watched == m_pList->viewport())
        QTimer::singleShot(1, this, &CControlitemLayout::signalCheckScrollButtonState);
    return CUIFXControlPanelitem::eventFilter(watched, event);
}

void CControlitemLayout::slotCheckScrollButtonState()
{
    if (m_pList->count() == 0) {
        m_pBtnUp->setEnabled(false);
        m_pBtnDown->setEnabled(false);
        return;
    }
    const QRect viewport = m_pList->viewport()->rect();
    m_pBtnUp->setEnabled(m_pList->visualItemRect(m_pList->item(0)).top() < 0);
    m_pBtnDown->setEnabled(m_pList->visualItemRect(m_pList->item(m_pList->count() - 1)).bottom() > viewport.bottom());
}

int CControlitemLayout::firstVisibleIndex() const
{
    for (int i = 0; i < m_pList->count(); i += 4) {
        if (m_pList->visualItemRect(m_pList->item(i)).top() >= 0)
            return i;
    }
    return -1;
}

void CControlitemLayout::scrollToShow(int index, bool down)
{
    if (index >= 0 && index < m_pList->count())
        m_pList->scrollToItem(m_pList->item(index), QAbstractItemView::EnsureVisible);
    else if (down)
        m_pList->scrollToBottom();
    else
        m_pList->scrollToTop();
    slotCheckScrollButtonState();
}

void CControlitemLayout::slotScrollDown()
{
    const int first = firstVisibleIndex();
    if (first >= 0)
        scrollToShow(first + 6, true);
}

void CControlitemLayout::slotScrollUp()
{
    const int first = firstVisibleIndex();
    if (first >= 0)
        scrollToShow(first - 4, false);
}
