/*
 * Keeps chart thumbnails in a tree of groups, with the picture and the SChartInfo stored in column
 * 1 of each item. The delegate draws from these roles and the look-ups search them; group headings
 * have neither, which is how they are told from charts. updateThumbnail renews a known chart and
 * hands an unknown one to addThumbnail, which also creates the group. With m_bNumbered set, column
 * 0 carries a running number and a name may occur more than once in a group.
 */
#include "cchartthumbnailwidget.h"

#include <QHeaderView>
#include <QPainter>

namespace {

// False for a null item and for a group heading, as both give a QVariant without chart info.
bool isValidChart(const QTreeWidgetItem* item)
{
    return CChartThumbnailWidget::chartInfoOf(item).canConvert<SChartInfo>();
}

// Gives a default SChartInfo where there is none, so callers check isValidChart first.
SChartInfo chartOf(const QTreeWidgetItem* item)
{
    return CChartThumbnailWidget::chartInfoOf(item).value<SChartInfo>();
}

} // namespace

void CChartThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    // Selection and hover are shown on the picture column only.
    if (index.column() != 1)
        opt.state = QStyle::State_None;
    if (index.data(CChartThumbnailWidget::kNumberedRole).toBool())
        opt.state &= QStyle::State_Enabled;
    // A heading gets a grey line of 2 pixels with a white one below it. Having no thumbnail, it
    // then goes on to the default painting for its text.
    if (!index.parent().isValid()) {
        QRect r = opt.rect.translated(0, 1);
        painter->save();
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 2), QColor(QStringLiteral("#666666")));
        r.translate(0, 2);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(QStringLiteral("#ffffff")));
        painter->restore();
        opt.rect.setBottom(opt.rect.top() + 30);
    }
    const QVariant thumb = index.data(CChartThumbnailWidget::kThumbnailRole);
    if (!thumb.canConvert<QPixmap>() || thumb.value<QPixmap>().isNull()) {
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }
    QRect rect = opt.rect;
    // The first chart of a group starts 8 pixels lower, in the space that sizeHint adds for it.
    if (index.row() == 0)
        rect.setTop(rect.top() + 8);
    if (!index.sibling(index.row() + 1, 0).isValid())
        rect.setBottom(rect.bottom() - 16);
    // The 160 by 160 here, the icon size and the column width of 166 belong together and must be
    // changed together.
    const QRect picture(rect.left() + 1, rect.top() + 1, 160, 160);
    const bool selected = opt.state & QStyle::State_Selected;
    const bool hovered = opt.state & QStyle::State_MouseOver;
    const QColor background(selected ? QStringLiteral("#92cbb3") : QStringLiteral("#bfbfbf"));
    QColor border(QStringLiteral("#999999"));
    if (selected)
        border = QColor(hovered ? QStringLiteral("#29996c") : QStringLiteral("#26805c"));
    else if (hovered)
        border = QColor(QStringLiteral("#52806d"));
    painter->save();
    // Shows through wherever makeThumbnail left the picture transparent.
    painter->fillRect(picture, background);
    painter->drawPixmap(picture, thumb.value<QPixmap>());
    QPen pen(border, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(picture);
    painter->restore();
}

QSize CChartThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.parent().isValid())
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 30);
    const QVariant thumb = index.data(CChartThumbnailWidget::kThumbnailRole);
    if (!thumb.canConvert<QPixmap>() || thumb.value<QPixmap>().isNull())
        return QStyledItemDelegate::sizeHint(option, index);
    // The 6 extra pixels make room for the border. A thumbnail of 160 gives a row height of 166,
    // the first row 174, the last 182 and an only child 190.
    QSize size = thumb.value<QPixmap>().size() + QSize(6, 6);
    if (index.row() == 0)
        size.rheight() += 8;
    if (!index.sibling(index.row() + 1, 0).isValid())
        size.rheight() += 16;
    return size;
}

CChartThumbnailWidget::CChartThumbnailWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    qRegisterMetaType<SChartInfo>("SChartInfo");
    setObjectName(QStringLiteral("ChartThumbnailWidget"));
    setIconSize(QSize(160, 160));
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setStretchLastSection(false);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(2);
    // Just an indent while charts are unnumbered; addThumbnail widens it to fit the numbers.
    setColumnWidth(0, 10);
    setColumnWidth(1, 166);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new CChartThumbnailDelegate(this));
    connect(this, &QTreeWidget::itemCollapsed, this, &CChartThumbnailWidget::slotCheckItemCollapsed);
    connect(this, &QTreeWidget::itemExpanded, this, &CChartThumbnailWidget::slotCheckItemCollapsed);
}

QVariant CChartThumbnailWidget::chartInfoOf(const QTreeWidgetItem* item)
{
    return item ? item->data(1, kChartInfoRole) : QVariant();
}

// The result always has the full icon size, with the picture centred: 320 by 160 becomes 160 by
// 80, drawn 40 pixels down. A null pixmap gives a transparent picture, not a null one, so the
// delegate still draws a framed chart.
QPixmap CChartThumbnailWidget::makeThumbnail(const QPixmap& pixmap) const
{
    QImage image(iconSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (!pixmap.isNull()) {
        const QPixmap scaled = pixmap.scaled(iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&image);
        painter.drawPixmap((image.width() - scaled.width()) / 2, (image.height() - scaled.height()) / 2, scaled);
    }
    return QPixmap::fromImage(image);
}

void CChartThumbnailWidget::addThumbnail(const QString& group, const QPixmap& pixmap, const SChartInfo& info,
                                         bool newestFirst)
{
    QTreeWidgetItem* groupItem = nullptr;
    for (int i = 0; i < topLevelItemCount() && !groupItem; ++i) {
        if (topLevelItem(i)->text(0) == group)
            groupItem = topLevelItem(i);
    }
    if (!groupItem) {
        groupItem = new QTreeWidgetItem();
        groupItem->setText(0, group);
        addTopLevelItem(groupItem);
        // Works only on an item that is already in the tree, hence after addTopLevelItem.
        groupItem->setFirstColumnSpanned(true);
        setTextElideMode(Qt::ElideNone);
    }
    const int n = groupItem->childCount();
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* child = groupItem->child(i);
        // Names are compared without case, and the page plays no part.
        if (!isValidChart(child) || chartOf(child).name.compare(info.name, Qt::CaseInsensitive) != 0)
            continue;
        // Unnumbered, a name may occur once per group, so the call ends without a change.
        if (!m_bNumbered)
            return;
        // Numbered, a repeated name is left out only if that child already has the number due
        // next. With children 1, 2 and 4 the next is 4, so the name of number 4 is not added
        // again. The trim removes the blanks appended below.
        if (child->data(0, kNumberedRole).toBool() && child->text(0).trimmed() == QString::number(n + 1))
            return;
    }
    auto* item = new QTreeWidgetItem();
    if (m_bNumbered) {
        item->setText(0, QString::number(n + 1) + QStringLiteral("     "));
        item->setData(0, kNumberedRole, true);
        item->setTextAlignment(0, Qt::AlignLeft | Qt::AlignTop);
    }
    const QPixmap thumbnail = makeThumbnail(pixmap);
    item->setData(1, kThumbnailRole, thumbnail);
    item->setIcon(1, QIcon(thumbnail));
    item->setData(1, kChartInfoRole, QVariant::fromValue(info));
    groupItem->addChild(item);
    if (m_bNumbered)
        resizeColumnToContents(0);
    // The new chart was appended last and is now moved to the front.
    if (newestFirst && !m_bNumbered) {
        if (groupItem->childCount() > 1) {
            // Makes the heading current, so a caller who wants the new chart selected has to
            // select it afterwards.
            setCurrentItem(groupItem);
            groupItem->insertChild(0, groupItem->takeChild(groupItem->childCount() - 1));
        }
        // Puts the groups in order of their names. Unnumbered charts have no text in column 0, so
        // they tie and keep their order. Sorting is switched off again so that later inserts stay
        // where they are put.
        setSortingEnabled(true);
        sortByColumn(0, Qt::AscendingOrder);
        setSortingEnabled(false);
    }
    groupItem->setExpanded(true);
}

void CChartThumbnailWidget::updateThumbnail(const QString& group, const QPixmap& pixmap, const SChartInfo& info)
{
    // A current chart that has no name yet takes over the info first. The search below can then
    // find it by its new name and page, and no second item is added.
    QTreeWidgetItem* current = currentItem();
    if (current && isValidChart(current) && chartOf(current).name.isEmpty())
        current->setData(1, kChartInfoRole, QVariant::fromValue(info));
    if (QTreeWidgetItem* item = findChartItem(info.name, info.page)) {
        const QPixmap thumbnail = makeThumbnail(pixmap);
        item->setData(1, kThumbnailRole, thumbnail);
        item->setIcon(1, QIcon(thumbnail));
        return;
    }
    addThumbnail(group, pixmap, info, true);
}

QTreeWidgetItem* CChartThumbnailWidget::findChartItem(const QString& name, int page) const
{
    // The iterator takes only a non-const tree; nothing is changed through it. The name must match
    // in case here, and so must the page; the first match wins.
    for (QTreeWidgetItemIterator it(const_cast<CChartThumbnailWidget*>(this)); *it; ++it) {
        if (!isValidChart(*it))
            continue;
        const SChartInfo info = chartOf(*it);
        if (info.name == name && info.page == page)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem* CChartThumbnailWidget::selectChart(const QString& name, int page)
{
    QTreeWidgetItem* item = findChartItem(name, page);
    // An unknown chart leaves the current item as it is and returns null.
    if (item)
        setCurrentItem(item, 1);
    return item;
}

void CChartThumbnailWidget::selectFirstChart(bool)
{
    QTreeWidgetItem* group = topLevelItem(0);
    // Looks at the first group only; if that has no chart, the selection stays.
    if (group && group->childCount() > 0 && isValidChart(group->child(0)))
        setCurrentItem(group->child(0), 1);
}

void CChartThumbnailWidget::removeEmptyGroups()
{
    // Goes backwards because each removal moves the later groups up by one. takeTopLevelItem gives
    // up ownership, so the item is deleted here.
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        if (topLevelItem(i)->childCount() == 0)
            delete takeTopLevelItem(i);
    }
}

void CChartThumbnailWidget::slotCheckItemCollapsed(QTreeWidgetItem*)
{
    // The picture column fills the width only while no group is open; a tree without groups counts
    // as collapsed too.
    bool allCollapsed = true;
    for (int i = 0; i < topLevelItemCount() && allCollapsed; ++i)
        allCollapsed = !topLevelItem(i)->isExpanded();
    header()->setStretchLastSection(allCollapsed);
}
