/*
 * Stacks panes in a vertical layout and keeps a vector of them in the same order, so one index
 * serves both. New panes pass through placePane, which wires their signals to the rules on
 * selection and collapsing, and panes leave through removePane; both announce the new count once
 * the vector is up to date. The set's ratio, drag mode and multi-selection flag are copied into
 * panes it makes, while a pane handed in by the caller keeps what it has. Bulk operations walk the
 * vector and pass the work to the panes.
 */
#include "cthumbset.h"

#include "cthumbpane.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

CThumbSet::CThumbSet(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CThumbSet"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("widget"));
    m_pPanesLayout = new QVBoxLayout(column);
    m_pPanesLayout->setObjectName(QStringLiteral("vblPanes"));
    m_pPanesLayout->setSpacing(20);
    m_pPanesLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_pPanesLayout->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(column, 0, 0);
    // Takes the spare height below the column, which keeps the panes at the top instead of
    // spreading them.
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    // Connected here, ahead of outside listeners, so the lone pane of a set that is not
    // collapsible is already expanded when they hear the count.
    connect(this, &CThumbSet::signalNumberOfContentPanesChanged, this, &CThumbSet::slotNumberOfPanesChanged);
}

CThumbPane* CThumbSet::createPane(const QString& name)
{
    // Made in the column that lays the panes out, so that placing it does not
    // move (and style) it once more.
    auto* pane = new CThumbPane(name, m_showHeaders, m_collapsible, m_pPanesLayout->parentWidget());
    pane->setThumbnailRatio(m_ratio);
    pane->setMultiSelection(m_multiSelection);
    pane->setDragDropMode(m_dragDropMode);
    return pane;
}

void CThumbSet::placePane(int index, CThumbPane* pane)
{
    m_pPanesLayout->insertWidget(index, pane);
    m_panes.insert(index, pane);
    // The flag is read when the signal arrives: a set that is not collapsible still reopens a
    // collapsed pane but leaves an open one open.
    connect(pane, &CThumbPane::signalContentCollapseExpandChanged, this, [this, pane]() {
        if (pane->isCollapsed())
            pane->expand();
        else if (m_collapsible)
            pane->collapse();
    });
    // A press leaves the selection in one pane only, unless multi-selection is on and Ctrl is
    // held, which lets selections in several panes add up.
    connect(pane, &CThumbPane::signalItemPressed, this, [this, pane]() {
        if (m_multiSelection && (QApplication::keyboardModifiers() & Qt::ControlModifier))
            return;
        for (CThumbPane* other : qAsConst(m_panes)) {
            if (other && other != pane)
                other->clearSelection();
        }
    });
    connect(pane, &CThumbPane::signalHeaderSelectionChanged, this, &CThumbSet::slotHeaderSelectionChanged);
    connect(pane, &CThumbPane::signalHeaderMenuClicked, this,
            [this, pane](const QPoint& point) { emit signalPaneMenuClicked(pane, point); });
    emit signalNumberOfContentPanesChanged(m_panes.size());
}

int CThumbSet::addPane(const QString& name, bool sorted)
{
    return insertPane(name, nullptr, sorted);
}

int CThumbSet::insertPane(const QString& name, CThumbPane* pane, bool sorted)
{
    // The name test applies to non-empty names only, so several unnamed panes can be added.
    if ((!name.isEmpty() && indexOfPane(name, nullptr) >= 0) || (pane && m_panes.contains(pane)))
        return -1;
    if (!pane)
        pane = createPane(name);
    int index = m_panes.size();
    if (sorted) {
        const QString key = pane->getName().isEmpty() ? name : pane->getName();
        index = 0;
        // Keeps descending order, a new pane going after equal names: with "2024-03" and "2024-01"
        // present, "2024-02" stops at index 1.
        while (index < m_panes.size() && m_panes.at(index)->getName().compare(key, Qt::CaseSensitive) >= 0)
            ++index;
    }
    placePane(index, pane);
    return index;
}

// Does not test for a repeated name; the inline insertPane(index, name) does that before calling
// here.
bool CThumbSet::insertPaneAt(int index, const QString& name, CThumbPane* pane)
{
    if (index < 0 || (index > m_panes.size() && index != 0))
        return false;
    if (pane && m_panes.contains(pane))
        return false;
    if (!pane)
        pane = createPane(name);
    placePane(index, pane);
    return true;
}

bool CThumbSet::removePane(bool deletePane, int index, const QString& name, CThumbPane* pane)
{
    if (index == -1)
        index = indexOfPane(name, pane);
    if (index < 0 || index >= m_panes.size())
        return false;
    CThumbPane* found = m_panes.at(index);
    m_pPanesLayout->removeWidget(found);
    if (deletePane) {
        // Cleared before the delete, so that a press or header signal raised while the pane is
        // destroyed finds null in the vector, which those handlers skip, and not a dangling
        // pointer.
        m_panes[index] = nullptr;
        delete found;
    }
    m_panes.remove(index);
    emit signalNumberOfContentPanesChanged(m_panes.size());
    return true;
}

bool CThumbSet::removePaneAt(bool deletePane, int index)
{
    return removePane(deletePane, index, QString(), nullptr);
}

void CThumbSet::clearPanes()
{
    // The count is taken before the loop, as the vector shrinks with each pass; from three panes,
    // listeners hear 2, 1 and 0.
    for (int n = m_panes.size(); n > 0; --n)
        removePaneAt(true, 0);
}

int CThumbSet::indexOfPane(const QString& name, CThumbPane* pane) const
{
    int index = -1;
    if (!name.isEmpty()) {
        for (int i = 0; i < m_panes.size(); ++i) {
            if (m_panes.at(i) && m_panes.at(i)->getName() == name) {
                index = i;
                break;
            }
        }
    }
    // A pane found in the set overrides the name: a name at index 0 with a pane at index 2 gives
    // 2. An unknown pane leaves the name's result.
    if (pane) {
        const int at = m_panes.indexOf(pane);
        if (at >= 0)
            index = at;
    }
    return index;
}

CThumbPane* CThumbSet::getPane(int index) const
{
    return index >= 0 && index < m_panes.size() ? m_panes.at(index) : nullptr;
}

QList<CThumbnailListWidgetItem*> CThumbSet::selectedItems() const
{
    QList<CThumbnailListWidgetItem*> items;
    for (CThumbPane* pane : m_panes)
        items += pane->selectedThumbnailItems();
    return items;
}

void CThumbSet::clearSelection()
{
    for (CThumbPane* pane : qAsConst(m_panes))
        pane->clearSelection();
}

CThumbPane* CThumbSet::selectedPane() const
{
    CThumbPane* selected = nullptr;
    for (CThumbPane* pane : m_panes) {
        // With several headers selected, the last such pane in the column wins.
        if (pane->isHeaderSelected())
            selected = pane;
    }
    return selected;
}

void CThumbSet::selectPane(CThumbPane* pane, bool selected)
{
    if (!pane)
        return;
    if (selected && !m_multiHeaderSelection) {
        for (CThumbPane* other : qAsConst(m_panes)) {
            const bool wanted = other == pane;
            if (other->isHeaderSelected() != wanted)
                other->setHeaderSelected(wanted);
        }
    }
    emit signalPaneSelectionChanged(pane, selected);
}

void CThumbSet::countSelectedItems(int* userGenerated, int* others) const
{
    int generated = 0;
    int rest = 0;
    for (CThumbPane* pane : m_panes) {
        const QPair<int, int> counts = pane->countSelectedItems();
        generated += counts.first;
        rest += counts.second;
    }
    if (userGenerated)
        *userGenerated = generated;
    if (others)
        *others = rest;
}

void CThumbSet::setPanesExpanded(bool expanded)
{
    for (CThumbPane* pane : qAsConst(m_panes)) {
        if (!expanded)
            pane->collapse();
        else if (pane->thumbnailWidgetCount() > 0)
            pane->expand();
    }
}

void CThumbSet::setDragDropMode(int mode)
{
    m_dragDropMode = mode;
    for (CThumbPane* pane : qAsConst(m_panes))
        pane->setDragDropMode(mode);
}

void CThumbSet::setThumbnailRatio(float ratio)
{
    m_ratio = ratio;
    for (CThumbPane* pane : qAsConst(m_panes))
        pane->setThumbnailRatio(ratio);
}

// The ratio of the last pane that holds widgets becomes the set's, and so the start value of panes
// made later.
float CThumbSet::growThumbnails(int percent)
{
    // An empty pane has no ratio to give; the set keeps its own then.
    for (CThumbPane* pane : qAsConst(m_panes)) {
        const float ratio = pane->growThumbnails(percent);
        if (pane->thumbnailWidgetCount() > 0)
            m_ratio = ratio;
    }
    return m_ratio;
}

float CThumbSet::shrinkThumbnails(int percent)
{
    // An empty pane has no ratio to give; the set keeps its own then.
    for (CThumbPane* pane : qAsConst(m_panes)) {
        const float ratio = pane->shrinkThumbnails(percent);
        if (pane->thumbnailWidgetCount() > 0)
            m_ratio = ratio;
    }
    return m_ratio;
}

void CThumbSet::slotNumberOfPanesChanged(int number)
{
    if (number == 1 && !m_collapsible && !m_panes.isEmpty())
        m_panes.first()->expand();
}

// Relies on sender(), so it does nothing unless a pane's signal invoked it.
void CThumbSet::slotHeaderSelectionChanged(bool selected)
{
    auto* pane = qobject_cast<CThumbPane*>(sender());
    if (!pane)
        return;
    // Clearing another header may signal again; that nested call comes with false and skips this
    // loop, so it cannot recurse further.
    if (selected && !m_multiHeaderSelection) {
        for (CThumbPane* other : qAsConst(m_panes)) {
            if (other && other != pane && other->isHeaderSelected())
                other->setHeaderSelected(false);
        }
    }
    emit signalPaneSelectionChanged(pane, selected);
}
