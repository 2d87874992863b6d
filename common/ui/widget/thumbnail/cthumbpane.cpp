/*
 * Stacks thumbnail widgets, held by an integer key, under one header and treats them as a group.
 * Selection mode and drag-and-drop mode are stored here, applied to the widgets present and given
 * to those added later. A press in one list normally clears the selection in the others, so the
 * pane acts like a single list. Header clicks only ask for a collapse or expansion by signal; the
 * pane changes when collapse() or expand() is called. The constructor must build the layout and
 * header before it sets their state.
 */
#include "cthumbpane.h"

#include "cdpushbutton.h"
#include "cthumbheaderframe.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnaillistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "translation.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

CThumbPane::CThumbPane(const QString& name, bool showHeader, bool collapsible, QWidget* parent)
    : QWidget(parent)
    , m_collapsible(collapsible)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CThumbPane"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("wdgThumbPane"));
    auto* column = new QVBoxLayout(pane);
    column->setObjectName(QStringLiteral("vblThumbPane"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_pWdgHeader = new QWidget(pane);
    m_pWdgHeader->setObjectName(QStringLiteral("wdgHeader"));
    auto* headerGrid = new QGridLayout(m_pWdgHeader);
    headerGrid->setObjectName(QStringLiteral("grlHeader"));
    headerGrid->setSpacing(0);
    headerGrid->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pWdgHeader);
    m_pWdgContainer = new QWidget(pane);
    m_pWdgContainer->setObjectName(QStringLiteral("wdgContainer"));
    m_pContainerLayout = new QVBoxLayout(m_pWdgContainer);
    m_pContainerLayout->setObjectName(QStringLiteral("vblContainer"));
    m_pContainerLayout->setSpacing(0);
    m_pContainerLayout->setContentsMargins(20, 12, 20, 20);
    // Remembered so that setShowHeader() can bring the margins back after a spell without a header
    // has set them to zero.
    m_containerMargins = m_pContainerLayout->contentsMargins();
    column->addWidget(m_pWdgContainer);
    grid->addWidget(pane, 0, 0);

    // Created expanded: marked collapsed, then expanded, so the expand
    // button shows the expanded look.
    m_collapsed = true;
    m_pHeader = new CThumbHeaderFrame(name, m_pWdgHeader);
    headerGrid->addWidget(m_pHeader, 0, 0);
    m_pHeader->setExpandButtonVisible(collapsible);
    expand();
    setShowHeader(showHeader);

    connect(m_pHeader, &CThumbHeaderFrame::signalIconClicked, this, &CThumbPane::slotHeaderIconClicked);
    connect(m_pHeader, &CThumbHeaderFrame::signalMenuClicked, this, &CThumbPane::signalHeaderMenuClicked);
    connect(m_pHeader, &CThumbHeaderFrame::signalLabelClicked, this, &CThumbPane::slotHeaderLabelClicked);
    connect(m_pHeader, &CThumbHeaderFrame::signalLabelDoubleClicked, this, &CThumbPane::slotHeaderDoubleClicked);
    connect(m_pHeader, &CThumbHeaderFrame::signalSmartRecordsetClicked, this, &CThumbPane::slotSmartRecordsetClicked);
    connect(m_pHeader, &CThumbHeaderFrame::signalSmartRecordsetHelpClicked, this,
            &CThumbPane::signalSmartRecordsetHelpClicked);
}

CThumbPane::~CThumbPane()
{
    // Tells listeners that the selection is gone before the pane disappears. The flag is cleared
    // first, but the object is already being destroyed, so receivers should not keep or use it
    // further.
    if (m_headerSelected) {
        m_headerSelected = false;
        emit signalHeaderSelectionChanged(false);
    }
}

// Any key other than 1, 2 or 3 gets the general title. The title for 3 is the one
// countSelectedItems() compares with, so the two texts must stay the same.
QString CThumbPane::thumbnailGroupTitle(int key)
{
    switch (key) {
    case 1:
        return kalvora::msg("Captured");
    case 2:
        return kalvora::msg("Charts");
    case 3:
        return kalvora::msg("User Generated");
    default:
        return kalvora::msg("Images");
    }
}

// Replaces whatever is stored under the key; a null widget just removes it. Do not pass the widget
// already stored there, since the old one is closed and scheduled for deletion.
void CThumbPane::setThumbnailWidget(int key, CThumbnailWidget* widget)
{
    if (CThumbnailWidget* old = m_widgets.take(key)) {
        old->close();
        m_pContainerLayout->removeWidget(old);
        // Deletion waits for the event loop, so a replacement made while the old widget is
        // handling a signal does not destroy it under its own call.
        old->deleteLater();
    }
    if (!widget)
        return;
    m_widgets.insert(key, widget);
    m_pContainerLayout->addWidget(widget); // the container parents it
    // A widget that arrives late takes over the modes set on the pane earlier.
    widget->listWidget()->setSelectionMode(m_multiSelection ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
    widget->setDragDropMode(m_dragDropMode);
    connect(widget, &CThumbnailWidget::signalItemPressed, this, &CThumbPane::slotItemPressed);
    connect(widget, &CThumbnailWidget::signalItemSelectionChanged, this, &CThumbPane::signalItemSelectionChanged);
}

void CThumbPane::removeThumbnailWidget(int key)
{
    CThumbnailWidget* widget = m_widgets.take(key);
    if (!widget)
        return;
    widget->close();
    m_pContainerLayout->removeWidget(widget);
    widget->deleteLater();
}

// Deletes at once instead of through deleteLater(), so it must not be called from a signal of one
// of these widgets. The stored pointers are stale until clear() runs.
void CThumbPane::clearThumbnailWidgets()
{
    for (CThumbnailWidget* widget : qAsConst(m_widgets)) {
        m_pContainerLayout->removeWidget(widget);
        delete widget;
    }
    m_widgets.clear();
}

// Takes all widgets out of the layout and adds them back in the given order. Keys without a widget
// are skipped; a widget whose key is missing from the list stays stored but out of the layout, so
// pass every key that should remain in the column.
void CThumbPane::orderThumbnailWidgets(const QList<int>& keys)
{
    for (CThumbnailWidget* widget : qAsConst(m_widgets))
        m_pContainerLayout->removeWidget(widget);
    for (int key : keys) {
        if (CThumbnailWidget* widget = m_widgets.value(key, nullptr))
            m_pContainerLayout->addWidget(widget);
    }
}

QString CThumbPane::getName() const
{
    // With the header hidden the name is empty, even though the header still holds its title.
    return m_showHeader && m_pHeader ? m_pHeader->getTitle() : QString();
}

// Qt does not re-evaluate style sheet rules when a dynamic property changes, so the styles are
// removed and applied again.
void CThumbPane::repolishContainer()
{
    style()->unpolish(this);
    style()->polish(this);
    m_pWdgContainer->style()->unpolish(m_pWdgContainer);
    m_pWdgContainer->style()->polish(m_pWdgContainer);
    update();
}

void CThumbPane::setShowHeader(bool show)
{
    m_showHeader = show;
    m_pContainerLayout->setContentsMargins(show ? m_containerMargins : QMargins());
    // The property has to be set before repolishing, or rules that select on it would still see
    // the old value.
    m_pWdgContainer->setProperty("title", show);
    repolishContainer();
    m_pHeader->setVisible(show);
    m_pWdgHeader->setVisible(show);
}

void CThumbPane::collapse()
{
    // A pane that is already collapsed is left alone, so repeated calls are harmless; expand() has
    // the matching test.
    if (m_collapsed)
        return;
    m_pWdgContainer->hide();
    m_pHeader->setExpanded(false);
    m_collapsed = true;
}

void CThumbPane::expand()
{
    if (!m_collapsed)
        return;
    m_pWdgContainer->show();
    m_collapsed = false;
    m_pHeader->setExpanded(true);
}

void CThumbPane::setHeaderSelectable(bool selectable)
{
    m_pHeader->setSelectable(selectable);
}

void CThumbPane::setHeaderSelected(bool selected)
{
    // Does nothing while the header is not selectable. Unlike a click on the label, this does not
    // emit signalHeaderSelectionChanged itself.
    if (!m_pHeader->isSelectable())
        return;
    m_headerSelected = selected;
    m_pHeader->setTitleChecked(selected);
}

void CThumbPane::setMultiSelection(bool multi)
{
    m_multiSelection = multi;
    for (CThumbnailWidget* widget : qAsConst(m_widgets)) {
        widget->listWidget()->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
    }
}

void CThumbPane::setDragDropMode(int mode)
{
    m_dragDropMode = mode;
    for (CThumbnailWidget* widget : qAsConst(m_widgets))
        widget->setDragDropMode(mode);
}

// The pane keeps no ratio of its own, so widgets added later are not affected.
void CThumbPane::setThumbnailRatio(float ratio)
{
    for (CThumbnailWidget* widget : qAsConst(m_widgets))
        widget->setThumbnailRatio(ratio);
}

float CThumbPane::growThumbnails(int percent)
{
    // Each widget scales from its own ratio; the result is that of the last one visited, or 1 when
    // there are none.
    float ratio = 1.0f;
    for (CThumbnailWidget* widget : qAsConst(m_widgets))
        ratio = widget->growThumbnails(percent);
    return ratio;
}

float CThumbPane::shrinkThumbnails(int percent)
{
    float ratio = 1.0f;
    for (CThumbnailWidget* widget : qAsConst(m_widgets))
        ratio = widget->shrinkThumbnails(percent);
    return ratio;
}

void CThumbPane::clearSelection()
{
    for (CThumbnailWidget* widget : qAsConst(m_widgets))
        widget->listWidget()->clearSelection();
}

QList<CThumbnailListWidgetItem*> CThumbPane::selectedThumbnailItems() const
{
    QList<CThumbnailListWidgetItem*> items;
    for (CThumbnailWidget* widget : m_widgets) {
        for (QListWidgetItem* entry : widget->listWidget()->selectedItems()) {
            // Selected entries of other item classes are left out, while countSelectedItems()
            // counts them, so the two totals can differ.
            if (auto* item = dynamic_cast<CThumbnailListWidgetItem*>(entry))
                items.append(item);
        }
    }
    return items;
}

QPair<int, int> CThumbPane::countSelectedItems() const
{
    const QString userGenerated = kalvora::msg("User Generated");
    // The first number counts items in widgets titled as user generated, the second all others: 2
    // selected there, 3 in captured images and 1 in charts give (2, 4).
    QPair<int, int> counts(0, 0);
    for (CThumbnailWidget* widget : m_widgets) {
        const int selected = widget->listWidget()->selectedItems().size();
        if (widget->title() == userGenerated)
            counts.first += selected;
        else
            counts.second += selected;
    }
    return counts;
}

void CThumbPane::setSmartRecordsetButtonsVisible(bool visible)
{
    m_pHeader->smartRecordsetButton()->setVisible(visible);
    m_pHeader->helpButton()->setVisible(visible);
}

void CThumbPane::setMenuButtonVisible(bool visible)
{
    m_pHeader->menuButton()->setVisible(visible);
}

QPushButton* CThumbPane::getSmartRecordsetButton() const
{
    return m_pHeader->smartRecordsetButton();
}

QPushButton* CThumbPane::getHelpButton() const
{
    return m_pHeader->helpButton();
}

void CThumbPane::slotHeaderIconClicked()
{
    if (m_collapsible)
        emit signalContentCollapseExpandChanged();
}

void CThumbPane::slotHeaderLabelClicked()
{
    const bool selected = m_pHeader->isTitleChecked();
    // A header that is not selectable keeps the earlier flag, and the signal below still goes out
    // with that value.
    if (m_pHeader->isSelectable()) {
        m_headerSelected = selected;
        m_pHeader->setTitleChecked(selected);
    }
    if (m_headerSelected && m_collapsible && m_collapsed) {
        emit signalContentCollapseExpandChanged();
        // The first click of a double click already asks a collapsed pane to expand, so the second
        // would ask for the opposite. For 500 ms the guard makes slotHeaderDoubleClicked() ignore
        // it: a double click 200 ms later has no effect, one after 600 ms does. Using the pane as
        // the timer's context cancels the call if the pane is destroyed first.
        m_doubleClickGuard = true;
        QTimer::singleShot(500, this, [this]() { m_doubleClickGuard = false; });
    }
    emit signalHeaderSelectionChanged(m_headerSelected);
}

void CThumbPane::slotHeaderDoubleClicked()
{
    if (m_collapsible && !m_doubleClickGuard)
        emit signalContentCollapseExpandChanged();
}

void CThumbPane::slotItemPressed(QListWidgetItem* item)
{
    // A right press leaves selections in the other lists intact for a context menu, and
    // signalItemPressed is not emitted.
    if (QApplication::mouseButtons() & Qt::RightButton)
        return;
    // Only Ctrl in multi-selection mode keeps the other lists' selections; a Shift press clears
    // them.
    const bool keep = m_multiSelection && (QApplication::keyboardModifiers() & Qt::ControlModifier);
    if (!keep) {
        for (CThumbnailWidget* widget : qAsConst(m_widgets)) {
            // The list that was pressed is spared, since it manages its own selection; a null item
            // clears them all.
            if (!item || item->listWidget() != widget->listWidget())
                widget->listWidget()->clearSelection();
        }
    }
    emit signalItemPressed();
}

void CThumbPane::slotSmartRecordsetClicked()
{
    emit signalSmartRecordsetClicked(this);
}
