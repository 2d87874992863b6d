/*
 * Builds a row of tool bars and forwards button calls to the bar that holds the button. Subclasses
 * supply the bars through createToolBar() and name them through getToolBarIds() and the first,
 * main and last ids. initialize() creates the bars and fills m_mapButtons, which maps a button id
 * to its tool-bar id. Calls that take just a button id look the bar up there, then go through
 * fixedBar() to a fixed bar or to the grouped one. Until initialize() has run there are no bars
 * and the map is empty, so these calls do nothing or return false.
 */
#include "cuifxtoolbarcontainer.h"

#include "cuifxgroupedtoolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace {

QLabel* makeDivider(QWidget* parent)
{
    auto* divider = new QLabel(parent);
    divider->setPixmap(QPixmap(QStringLiteral(":/images/res/divider_toolbar.png")));
    return divider;
}

} // namespace

// Builds no bars: initialize() calls pure virtual methods, which can't reach the subclass while
// this base constructor runs. The arguments are stored so that reinitialize() can use them.
CUIFXToolBarContainer::CUIFXToolBarContainer(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent,
                                             int nToolBarIds)
    : QWidget(parent)
    , m_pEventHandler(pHandler)
    , m_nToolBarIds(nToolBarIds)
{
    kalvoraInitUifxResources();
    setObjectName(QStringLiteral("ToolBarContainer"));
}

CUIFXToolBarContainer::~CUIFXToolBarContainer() = default;

// Three outcomes: a bar; null with grouped false, when the id is a fixed one whose bar wasn't
// created or no grouped bar exists; null with grouped true for other ids. Callers do nothing in
// the second case. An unknown id also counts as grouped.
CUIFXToolBarEx* CUIFXToolBarContainer::fixedBar(int nToolBarId, bool* grouped)
{
    *grouped = false;
    if (nToolBarId == mainToolBarId())
        return m_pMainToolBar;
    if (nToolBarId == firstToolBarId())
        return m_pFirstToolBar;
    if (nToolBarId == lastToolBarId())
        return m_pLastToolBar;
    *grouped = m_pGroupedToolBar != nullptr;
    return nullptr;
}

int CUIFXToolBarContainer::toolBarIdOf(int nButtonId) const
{
    const auto it = m_mapButtons.find(nButtonId);
    return it == m_mapButtons.end() ? -1 : it->second;
}

void CUIFXToolBarContainer::uncheckButton(int nToolBarId, int nButtonId)
{
    bool grouped = false;
    if (CUIFXToolBarEx* bar = fixedBar(nToolBarId, &grouped))
        bar->uncheckItem(nButtonId);
    else if (grouped)
        m_pGroupedToolBar->uncheckItem(nToolBarId, nButtonId);
}

void CUIFXToolBarContainer::checkButton(int nToolBarId, int nButtonId)
{
    bool grouped = false;
    if (CUIFXToolBarEx* bar = fixedBar(nToolBarId, &grouped))
        bar->checkItem(nButtonId);
    else if (grouped)
        m_pGroupedToolBar->checkItem(nToolBarId, nButtonId);
}

// Releases auto-release items in the bars other than the source. keepIds reaches the first bar
// only when the source is one of the grouped bars: with keepIds {2} and a grouped source, item 2
// of the first bar stays checked, while a main-bar source releases it if it is auto-release. The
// main and last bars ignore keepIds. A source that is no CUIFXToolBarEx becomes null, and then no
// fixed bar is skipped.
void CUIFXToolBarContainer::uncheckOtherToolBars(QWidget* pSourceBar, QVector<int> keepIds)
{
    auto* source = qobject_cast<CUIFXToolBarEx*>(pSourceBar);
    bool sourceGrouped = false;
    if (m_pGroupedToolBar) {
        const QMap<int, CUIFXToolBarEx*> bars = m_pGroupedToolBar->getToolBars();
        for (CUIFXToolBarEx* bar : bars)
            sourceGrouped = sourceGrouped || (source && bar == source);
        m_pGroupedToolBar->releaseItemsExcept(source, keepIds);
    }
    for (CUIFXToolBarEx* bar : {m_pFirstToolBar, m_pMainToolBar, m_pLastToolBar}) {
        if (!bar || bar == source)
            continue;
        if (bar == m_pFirstToolBar && sourceGrouped)
            bar->releaseItemsExcept(keepIds);
        else
            bar->releaseAllItems();
    }
}

// The button id matters to the grouped bars alone; a fixed bar is either the source and skipped,
// or releases its auto-release items.
void CUIFXToolBarContainer::uncheckOtherToolBarsExcept(QWidget* pSourceBar, int nButtonId)
{
    auto* source = qobject_cast<CUIFXToolBarEx*>(pSourceBar);
    if (m_pGroupedToolBar)
        m_pGroupedToolBar->releaseAllItemsBut(source, nButtonId);
    for (CUIFXToolBarEx* bar : {m_pFirstToolBar, m_pMainToolBar, m_pLastToolBar}) {
        if (bar && bar != source)
            bar->releaseAllItems();
    }
}

void CUIFXToolBarContainer::uncheckAllToolBars()
{
    for (CUIFXToolBarEx* bar : {m_pFirstToolBar, m_pMainToolBar, m_pLastToolBar}) {
        if (bar)
            bar->releaseAllItems();
    }
    if (m_pGroupedToolBar)
        m_pGroupedToolBar->releaseItemsExcept(nullptr, QVector<int>());
}

// Rebuilds with the handler and mask of the last initialize() call, or of the constructor if there
// was none.
void CUIFXToolBarContainer::reinitialize()
{
    initialize(m_pEventHandler, m_nToolBarIds);
}

// Can be called repeatedly. The old bars are deleted at once, not through deleteLater(), so don't
// call this while one of them is still reporting a change to the handler. Pointers obtained from
// the getters earlier are invalid afterwards.
void CUIFXToolBarContainer::initialize(CUIFXToolBarEx::IEventHandler* pHandler, int nToolBarIds)
{
    m_pEventHandler = pHandler;
    m_nToolBarIds = nToolBarIds;
    setContentsMargins(12, 0, 0, 0);

    // A rebuild starts from nothing.
    delete layout();
    // On the first call these pointers are null, and deleting null does nothing.
    for (QWidget* old : {static_cast<QWidget*>(m_pGroupedToolBar), static_cast<QWidget*>(m_pFirstToolBar),
                         static_cast<QWidget*>(m_pMainToolBar), static_cast<QWidget*>(m_pLastToolBar)})
        delete old;
    // The dividers have no member pointers, so they are found by the object name given below. The
    // search stays at direct children to leave labels inside other widgets alone.
    const QList<QLabel*> dividers = findChildren<QLabel*>(QStringLiteral("lblToolBarDivider"), Qt::FindDirectChildrenOnly);
    qDeleteAll(dividers);
    m_pFirstToolBar = m_pMainToolBar = m_pLastToolBar = nullptr;
    m_mapButtons.clear();

    m_pGroupedToolBar = new CUIFXGroupedToolBar(this);

    std::vector<int> ids;
    getToolBarIds(ids);
    for (int id : ids) {
        // The mask and the ids are compared bit by bit: a mask of 5 selects ids 1 and 4 and skips
        // 2. An id of 0 is never selected.
        if (!(nToolBarIds & id))
            continue;
        CUIFXToolBarEx* bar = createToolBar(id);
        if (!bar)
            continue;
        std::list<int> buttons;
        bar->getItemIds(buttons);
        for (int button : buttons)
            m_mapButtons.insert(std::make_pair(button, id)); // an earlier bar keeps its button
        bar->setEventHandler(pHandler);
        bar->setToolBarId(id);
        // Tests the ids in the same order as fixedBar(): main, first, last. If two roles share an
        // id, both places then choose the same bar.
        if (id == mainToolBarId())
            m_pMainToolBar = bar;
        else if (id == firstToolBarId())
            m_pFirstToolBar = bar;
        else if (id == lastToolBarId())
            m_pLastToolBar = bar;
        else
            m_pGroupedToolBar->appendToolBar(id, bar);
    }
    // Without bars to switch the selector would show an empty button.
    if (m_pGroupedToolBar->getToolBars().isEmpty())
        m_pGroupedToolBar->hide();

    // The old layout had to be deleted first, because Qt doesn't install a second layout on a
    // widget that has one. The order of the row is set here, not by getToolBarIds().
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_pFirstToolBar)
        row->addWidget(m_pFirstToolBar);
    if (m_pMainToolBar) {
        QLabel* divider = makeDivider(this);
        divider->setObjectName(QStringLiteral("lblToolBarDivider"));
        row->addWidget(divider);
        row->addWidget(m_pMainToolBar);
    }
    // Added even when hidden, as a hidden widget takes no room in the row.
    row->addWidget(m_pGroupedToolBar);
    if (m_pLastToolBar) {
        QLabel* divider = makeDivider(this);
        divider->setObjectName(QStringLiteral("lblToolBarDivider"));
        row->addWidget(divider);
        row->addWidget(m_pLastToolBar);
    }
    // The stretch takes the spare width, which keeps the bars together at the start of the row.
    row->addStretch(1);
}

void CUIFXToolBarContainer::setButtonEnabled(int nToolBarId, int nButtonId, bool bEnabled)
{
    bool grouped = false;
    if (CUIFXToolBarEx* bar = fixedBar(nToolBarId, &grouped))
        bar->setItemEnabled(nButtonId, bEnabled);
    else if (grouped)
        m_pGroupedToolBar->setItemEnabled(nToolBarId, nButtonId, bEnabled);
}

void CUIFXToolBarContainer::setGroupedToolBarsEnabled(bool bEnabled)
{
    if (m_pGroupedToolBar)
        m_pGroupedToolBar->setAllEnabled(bEnabled);
}

void CUIFXToolBarContainer::setToolBarEnabled(int nToolBarId, bool bEnabled)
{
    bool grouped = false;
    if (CUIFXToolBarEx* bar = fixedBar(nToolBarId, &grouped))
        bar->setItemsEnabled(bEnabled);
    else if (grouped)
        m_pGroupedToolBar->setToolBarEnabled(nToolBarId, bEnabled);
}

void CUIFXToolBarContainer::setButtonVisible(int nButtonId, bool bVisible)
{
    const int toolBarId = toolBarIdOf(nButtonId);
    if (toolBarId != -1)
        setButtonVisible(toolBarId, nButtonId, bVisible);
}

void CUIFXToolBarContainer::setButtonVisible(int nToolBarId, int nButtonId, bool bVisible)
{
    bool grouped = false;
    if (CUIFXToolBarEx* bar = fixedBar(nToolBarId, &grouped))
        bar->setItemVisible(nButtonId, bVisible);
    else if (grouped)
        m_pGroupedToolBar->setItemVisible(nToolBarId, nButtonId, bVisible);
}

// False means disabled, unknown to the map, or without a bar.
bool CUIFXToolBarContainer::isButtonEnabled(int nButtonId)
{
    const int toolBarId = toolBarIdOf(nButtonId);
    if (toolBarId == -1)
        return false;
    bool grouped = false;
    if (CUIFXToolBarEx* bar = fixedBar(toolBarId, &grouped))
        return bar->isItemEnabled(nButtonId);
    return grouped && m_pGroupedToolBar->isItemEnabled(toolBarId, nButtonId);
}

void CUIFXToolBarContainer::checkButton(int nButtonId)
{
    const int toolBarId = toolBarIdOf(nButtonId);
    if (toolBarId != -1)
        checkButton(toolBarId, nButtonId);
}

void CUIFXToolBarContainer::uncheckButton(int nButtonId)
{
    const int toolBarId = toolBarIdOf(nButtonId);
    if (toolBarId != -1)
        uncheckButton(toolBarId, nButtonId);
}

// Goes through the bar's action group, so a real change is reported to the handler, unlike
// CUIFXToolBarEx::setItemChecked().
void CUIFXToolBarContainer::setButtonChecked(int nButtonId, bool bChecked)
{
    if (bChecked)
        checkButton(nButtonId);
    else
        uncheckButton(nButtonId);
}

void CUIFXToolBarContainer::setButtonEnabled(int nButtonId, bool bEnabled)
{
    const int toolBarId = toolBarIdOf(nButtonId);
    if (toolBarId != -1)
        setButtonEnabled(toolBarId, nButtonId, bEnabled);
}

bool CUIFXToolBarContainer::isButtonChecked(int nButtonId)
{
    const int toolBarId = toolBarIdOf(nButtonId);
    if (toolBarId == -1)
        return false;
    bool grouped = false;
    if (CUIFXToolBarEx* bar = fixedBar(toolBarId, &grouped))
        return bar->isItemChecked(nButtonId);
    return grouped && m_pGroupedToolBar->isItemChecked(toolBarId, nButtonId);
}

// The id is reset last, so an id that the handler stores through setCheckedButton() during the
// uncheck is overwritten with -1.
void CUIFXToolBarContainer::clearCheckedButton()
{
    if (toolBarIdOf(m_nCheckedButtonId) != -1)
        uncheckButton(m_nCheckedButtonId);
    m_nCheckedButtonId = -1;
}

// Hides the grouped bars only. A later initialize() replaces them with a new widget, which is
// hidden only if it has no bars.
void CUIFXToolBarContainer::hideToolBar()
{
    if (m_pGroupedToolBar)
        m_pGroupedToolBar->hide();
}
