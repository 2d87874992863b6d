/*
 * Wraps a list widget with a title and keeps the list's grid and its delegate's cell size in step.
 * Size changes end in setThumbnailRatio(), which multiplies the base size by a clamped ratio and
 * updates both. Items are created here but owned by the list, so pointers returned by the add and
 * insert methods die when the item is removed or the list is cleared. List signals are passed on
 * as signals of this widget, so users need not connect to the list itself.
 */
#include "cthumbnailwidget.h"

#include "cthumbnaillistwidget.h"
#include "cthumbnaillistwidgetdelegate.h"
#include "cthumbnaillistwidgetitem.h"
#include "crecordsetimagelistwidgetitem.h"
#include "data/recordset/crecordsetimage.h"
#include "labeltext.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

CThumbnailWidget::CThumbnailWidget(const SThumbnailStyle& style, QWidget* parent, CThumbnailListWidget* list)
    : QWidget(parent)
    , m_pList(list ? list : new CThumbnailListWidget)
    , m_style(style)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CThumbnailWidget"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pLblTitle = new QLabel(this);
    m_pLblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_pLblTitle->setFixedHeight(m_style.titleHeight);
    QFont font = m_pLblTitle->font();
    font.setPixelSize(m_style.titleFontSize);
    m_pLblTitle->setFont(font);
    m_pLblTitle->clear();
    grid->addWidget(m_pLblTitle, 0, 0);
    auto* listArea = new QWidget(this);
    listArea->setObjectName(QStringLiteral("wdgThumbnailList"));
    auto* listGrid = new QGridLayout(listArea);
    listGrid->setObjectName(QStringLiteral("grlThumbnailList"));
    listGrid->setSpacing(0);
    listGrid->setContentsMargins(0, 0, 0, 0);
    listGrid->addWidget(m_pList, 0, 0); // the layout parents the list
    grid->addWidget(listArea, 1, 0);
    // The spacer row takes up spare height, so the title and list stay at the top.
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    m_pList->setViewMode(QListView::IconMode);
    // Icon mode turns on moving items about; the list keeps its own drag and
    // drop rules, and drops only when its drag-and-drop mode says so.
    m_pList->setMovement(QListView::Static);
    m_pList->viewport()->setAcceptDrops(m_pList->acceptDrops());
    m_pList->setFrameShape(QFrame::NoFrame);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pDelegate = new CThumbnailListWidgetDelegate(m_style, m_pList); // the list's child
    m_pList->setItemDelegate(m_pDelegate);

    connect(m_pList, &QWidget::customContextMenuRequested, this, &CThumbnailWidget::slotContextMenu);
    connect(m_pList, &QListWidget::itemClicked, this, &CThumbnailWidget::slotItemClicked);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, &CThumbnailWidget::signalItemSelectionChanged);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CThumbnailWidget::signalItemDoubleClicked);
    connect(m_pList, &QListWidget::itemPressed, this, &CThumbnailWidget::signalItemPressed);
    connect(m_pList, &QListWidget::currentItemChanged, this, &CThumbnailWidget::signalCurrentItemChanged);
    connect(m_pList, &CThumbnailListWidget::signalDrop, this, &CThumbnailWidget::signalDrop);
    connect(m_pList, &CThumbnailListWidget::signalHeightAdjusted, this, &CThumbnailWidget::signalHeightAdjusted);
    // Must come after the delegate is created, because the call writes the cell size into it.
    setThumbnailRatio(1.0f);
}

void CThumbnailWidget::setTitle(const QString& title)
{
    // The title is kept even when the label is hidden, here or by hideTitle(), and title() goes on
    // returning it; CThumbPane::countSelectedItems() sorts widgets by that text.
    m_title = title;
    if (title.isEmpty()) {
        m_pLblTitle->hide();
        return;
    }
    kalvora::setPlainLabelText(m_pLblTitle, title);
    m_pLblTitle->show();
}

void CThumbnailWidget::hideTitle()
{
    m_pLblTitle->hide();
}

void CThumbnailWidget::setThumbnailSize(int width, int height)
{
    // A new base size drops any earlier zoom, since the ratio goes back to 1.
    m_baseSize = QSize(width, height);
    setThumbnailRatio(1.0f);
}

float CThumbnailWidget::setThumbnailRatio(float ratio)
{
    m_ratio = qBound(0.1f, ratio, 8.0f);
    // Fractions of a pixel are cut off: a base of 160 at ratio 1.25 gives 200, and at 0.33 gives
    // 52. Grid and delegate must get the same size, or cells would be painted smaller or larger
    // than their grid places.
    const QSize cell(static_cast<int>(m_baseSize.width() * m_ratio), static_cast<int>(m_baseSize.height() * m_ratio));
    m_pList->setGridSize(cell);
    m_pDelegate->setItemSize(cell.width(), cell.height());
    emit m_pList->signalCalcHeight();
    return m_ratio;
}

float CThumbnailWidget::growThumbnails(int percent)
{
    // The percentage applies to the current ratio, so steps compound: 10 percent up and then 10
    // percent down leaves 0.99, while 25 up and 20 down returns to 1. The product is a float, so
    // dividing by 100 loses no fraction.
    return setThumbnailRatio(m_ratio * (100 + percent) / 100);
}

float CThumbnailWidget::shrinkThumbnails(int percent)
{
    return setThumbnailRatio(m_ratio * (100 - percent) / 100);
}

CThumbnailListWidgetItem* CThumbnailWidget::addItem(const SThumbnailInfo& info)
{
    auto* item = new CThumbnailListWidgetItem(info);
    m_pList->addItem(item); // the list owns it
    return item;
}

CThumbnailListWidgetItem* CThumbnailWidget::insertItem(int row, const SThumbnailInfo& info)
{
    auto* item = new CThumbnailListWidgetItem(info);
    m_pList->insertItem(row, item); // the list owns it
    return item;
}

// Searches from the top and returns the first match, or null. Id and text must match exactly, slot
// 0 without regard to case; entries of other item classes are skipped.
CThumbnailListWidgetItem* CThumbnailWidget::findItem(const SThumbnailInfo& info) const
{
    const QString file = info.urlText(0);
    for (int row = 0; row < m_pList->count(); ++row) {
        auto* item = dynamic_cast<CThumbnailListWidgetItem*>(m_pList->item(row));
        if (!item)
            continue;
        const SThumbnailInfo data = item->itemData();
        if (data.id == info.id && data.text == info.text && data.urlText(0).compare(file, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

CThumbnailListWidgetItem* CThumbnailWidget::addOrUpdateItem(const SThumbnailInfo& info)
{
    if (CThumbnailListWidgetItem* item = findItem(info)) {
        // The image and name can be refreshed this way, but a record whose id or text has changed
        // no longer matches and is appended as a new item.
        item->setThumbnailInfo(info);
        return item;
    }
    return addItem(info);
}

bool CThumbnailWidget::removeItem(const SThumbnailInfo& info)
{
    CThumbnailListWidgetItem* item = findItem(info);
    if (!item)
        return false;
    // takeItem() hands ownership back to the caller, so the item must be deleted here.
    delete m_pList->takeItem(m_pList->row(item));
    return true;
}

void CThumbnailWidget::removeItemsByUrlText(const QString& text)
{
    // Runs from the last row up because taking a row moves the later ones down: after row 2 goes,
    // the old row 3 is row 2, and a forward loop would step over it.
    for (int row = m_pList->count() - 1; row >= 0; --row) {
        auto* item = dynamic_cast<CThumbnailListWidgetItem*>(m_pList->item(row));
        // Unlike findItem(), this compares slot 1 and respects case.
        if (item && item->itemData().urlText(1) == text)
            delete m_pList->takeItem(row);
    }
}

CRecordsetImageListWidgetItem* CThumbnailWidget::addRecordsetImage(const kalvora::CRecordsetImage& image)
{
    auto* item = new CRecordsetImageListWidgetItem(image);
    m_pList->addItem(item); // the list owns it
    return item;
}

CRecordsetImageListWidgetItem* CThumbnailWidget::insertRecordsetImage(int row, const kalvora::CRecordsetImage& image)
{
    auto* item = new CRecordsetImageListWidgetItem(image);
    m_pList->insertItem(row, item); // the list owns it
    return item;
}

void CThumbnailWidget::updateRecordsetImage(const kalvora::CRecordsetImage& image)
{
    for (int row = 0; row < m_pList->count(); ++row) {
        auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(m_pList->item(row));
        // The loop does not stop at a match, so several items with the same caption are all
        // updated.
        if (item && item->text() == image.getModality())
            item->setRecordsetImage(image);
    }
}

QString CThumbnailWidget::makeItemCaption(const QString& text, const QDateTime& when)
{
    return CThumbnailListWidgetItem::makeItemCaption(text, when);
}

void CThumbnailWidget::clear()
{
    m_pList->clear();
}

void CThumbnailWidget::setDragDropMode(int mode)
{
    // This call also sets the view's own accept-drops flag, which the viewport line then copies,
    // so the order matters.
    m_pList->setDragDropMode(static_cast<QAbstractItemView::DragDropMode>(mode));
    // Drops arrive at the viewport; a static icon list leaves it refusing them.
    m_pList->viewport()->setAcceptDrops(m_pList->acceptDrops());
}

void CThumbnailWidget::setWrapping(bool wrapping)
{
    m_pList->setWrapping(wrapping);
}

void CThumbnailWidget::setThumbnailsDisabled(bool disabled)
{
    // Disabling blocks input to the list, while the delegate flag makes the cells paint in their
    // normal state.
    setDisabled(disabled);
    m_pDelegate->setDisabledLook(disabled);
}

void CThumbnailWidget::slotContextMenu(const QPoint& point)
{
    // The point arrives in viewport coordinates, which both calls expect. The item is null when
    // the point lies on empty space.
    emit signalContextMenu(m_pList->viewport()->mapToGlobal(point), m_pList->itemAt(point));
}

void CThumbnailWidget::slotItemClicked(QListWidgetItem* item)
{
    emit signalItemClicked(item);
}

void CThumbnailWidget::resizeEvent(QResizeEvent* event)
{
    // A new width can change how many cells fit in a row, so the height signal follows the base
    // handling.
    QWidget::resizeEvent(event);
    emit m_pList->signalCalcHeight();
}

void CThumbnailWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit m_pList->signalCalcHeight();
}
