/*
 * Lets the user pick which consultation contents to load, by a short list or by two dependent
 * combos, and shows creates whose outcome is still open. signalCategoryReady rebuilds the list and
 * the strip, while the combos are refilled from the data manager's model when refreshCategories is
 * called. A change of the first combo refills the second, and the second's own index change then
 * requests the contents. Since filling a combo fires the same signals as a user's choice,
 * setSubCategories is guarded against being entered again while it runs.
 */
#include "ccontrolitemconsultcontents.h"

#include "ccontrolitemconsultcart.h"
#include "cconsultdtman.h"
#include "createoutcome.h"
#include "cunsettledstrip.h"
#include "itemform.h"
#include "translation.h"

#include <QComboBox>
#include <QIcon>
#include <QListWidget>
#include <QStyledItemDelegate>

namespace {

// One second-level refill at a time; a refill asked for during one is kept
// (only the last) and done after it.
struct SSubRefillGuard
{
    bool running = false;
    // Empty means that no refill is waiting.
    QVector<SConsultCategory> pending;
};

SSubRefillGuard& subRefillGuard()
{
    static SSubRefillGuard guard;
    return guard;
}

QComboBox* makeCombo(const char* name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->setFixedHeight(26);
    return combo;
}

} // namespace

CControlitemConsultContents::CControlitemConsultContents(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlitemConsultContents"));
    resize(282, 140);
    setMinimumWidth(282);
    setMaximumWidth(282);
    setWindowTitle(QStringLiteral("Form"));
    QGridLayout* grid = buildItemPanel(this);
    m_pList = new QListWidget;
    m_pList->setObjectName(QStringLiteral("lstControlConsultContents"));
    m_pList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pList->setFixedHeight(52);
    grid->addWidget(m_pList, 0, 0);
    m_pCmbTop = makeCombo("cmbControlConsultCategoryA");
    grid->addWidget(m_pCmbTop, 1, 0);
    m_pCmbSub = makeCombo("cmbControlConsultCategoryB");
    grid->addWidget(m_pCmbSub, 2, 0);
    m_pUnsettled = new CUnsettledStrip(QStringLiteral("UnsettledConsult"), QMargins(0, 4, 0, 4), this);
    grid->addWidget(m_pUnsettled, 3, 0);
    m_pDelegate = new QStyledItemDelegate(this);
    m_pCmbTop->setItemDelegate(m_pDelegate);
    m_pCmbSub->setItemDelegate(m_pDelegate);

    connect(CConsultDtMan::getInstance(), &CConsultDtMan::signalCategoryReady, this,
            [this](bool, QVector<SConsultCategory> list) {
                setRecentAndFavorites(list);
                showUnsettled();
            });
    connect(m_pList, &QListWidget::itemClicked, this, &CControlitemConsultContents::onListItemClicked);
    // currentIndexChanged also fires when code moves the index. Adding the first row to an empty
    // combo selects row 0 and runs the slot; clearing a filled one runs it with -1.
    connect(m_pCmbTop, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CControlitemConsultContents::onTopCategoryChanged);
    connect(m_pCmbSub, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CControlitemConsultContents::onSubCategoryChanged);
}

void CControlitemConsultContents::showUnsettled()
{
    m_pUnsettled->clear();
    for (const CConsultDtMan::SUnsettledCreate& create : CConsultDtMan::unsettledCreates()) {
        QString what;
        if (create.content) {
            const SConsultCategory category = CConsultDtMan::getInstance()->findCategoryById(create.categoryId);
            // Without a known category the text names the content alone. With one, both names go
            // into a single arg call: chained calls would replace a "%2" inside the content's own
            // name.
            what = category.nCategoryId > 0 ? kalvora::msg("The content \"%1\" in \"%2\"")
                                                  .arg(create.name, CConsultDtMan::getCategoryDisplayName(category))
                                            : kalvora::msg("The content \"%1\"").arg(create.name);
        } else {
            what = kalvora::msg("The category \"%1\"").arg(create.name);
        }
        // The entry and its text are captured by copy, because both belong to this loop and the
        // button is pressed long after it has ended.
        m_pUnsettled->addRow(kalvora::msg("%1 may have been stored \u2014 being checked.").arg(what), [this, create, what] {
            int outcome = 0;
            const int result = CConsultDtMan::getInstance()->checkUnsettled(create, &outcome);
            kalvora::tellCreateOutcome(outcome, result, what, window());
            // The lists are read again; the strip follows them.
            CConsultDtMan::getInstance()->requestCategories();
            // Redrawn here as well, so the strip shows the result of the check without depending
            // on when the categories arrive.
            showUnsettled();
        });
    }
}

void CControlitemConsultContents::setRecentAndFavorites(QVector<SConsultCategory> list)
{
    m_pList->clear();
    // This row gets no category record. onListItemClicked then reads a default one, whose empty
    // name is not "Favorites", and so asks for the recent contents.
    new QListWidgetItem(kalvora::msg("Recent List"), m_pList);
    for (const SConsultCategory& category : list) {
        // The first match ends the search, so there is at most one such row; without a match the
        // list holds the recent row alone.
        if (category.strCategoryName.compare(QLatin1String("Favorites"), Qt::CaseInsensitive) == 0) {
            auto* row = new QListWidgetItem(kalvora::msg("Favorites"), m_pList);
            row->setData(CConsultDtMan::kCategoryRole, QVariant::fromValue(category));
            break;
        }
    }
}

void CControlitemConsultContents::onListItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const auto category = item->data(CConsultDtMan::kCategoryRole).value<SConsultCategory>();
    if (CControlitemConsultCart::isFavoritesCategory(category))
        CConsultDtMan::getInstance()->requestFavoritedContents(category.nCategoryId, category.nCategoryType);
    else
        CConsultDtMan::getInstance()->requestRecentContents();
}

void CControlitemConsultContents::refreshCategories(const QVector<SConsultCategory>&)
{
    // Both combos are emptied first, as setTopCategories only appends.
    m_pCmbTop->clear();
    m_pCmbSub->clear();
    setTopCategories(getTopCategories());
    // Runs onTopCategoryChanged for the current row now that the first combo is complete. With no
    // categories the index is -1 and the slot returns at once.
    emit m_pCmbTop->currentIndexChanged(m_pCmbTop->currentIndex());
}

QVector<SConsultCategory> CControlitemConsultContents::getTopCategories() const
{
    QVector<SConsultCategory> result;
    QStandardItemModel* model = CConsultDtMan::getInstance()->getModel();
    if (model->rowCount() == 0)
        return result;
    // The users' categories are the children of the model's single root item; their children in
    // turn form the second level.
    const QStandardItem* root = model->item(0, 0);
    for (int row = 0; root && row < root->rowCount(); ++row)
        result.append(CConsultDtMan::getItemCategory(root->child(row)));
    CConsultDtMan::translateCategoryNames(result);
    return result;
}

QVector<SConsultCategory> CControlitemConsultContents::getSubCategories(int row) const
{
    QVector<SConsultCategory> result;
    QStandardItemModel* model = CConsultDtMan::getInstance()->getModel();
    const QStandardItem* root = model->rowCount() ? model->item(0, 0) : nullptr;
    // A row outside the root's children gives no parent item, and so an empty list instead of an
    // access to a missing child.
    const QStandardItem* top = root && row >= 0 && row < root->rowCount() ? root->child(row) : nullptr;
    for (int i = 0; top && i < top->rowCount(); ++i)
        result.append(CConsultDtMan::getItemCategory(top->child(i)));
    return result;
}

void CControlitemConsultContents::setTopCategories(const QVector<SConsultCategory>& list)
{
    // The order must stay that of the model: onTopCategoryChanged passes the combo index to
    // getSubCategories as the model row. Sorting or skipping entries here would show the children
    // of another category.
    for (const SConsultCategory& category : list)
        m_pCmbTop->addItem(QIcon(), CConsultDtMan::getCategoryDisplayName(category), QVariant::fromValue(category));
}

void CControlitemConsultContents::onTopCategoryChanged(int index)
{
    if (index < 0)
        return;
    const QVector<SConsultCategory> children = getSubCategories(index);
    if (!children.isEmpty()) {
        // Filling the second combo is enough to load contents: with children of ids 14 and 15, row
        // 0 becomes current and onSubCategoryChanged requests 14.
        setSubCategories(children);
        return;
    }
    const auto top = m_pCmbTop->itemData(index).value<SConsultCategory>();
    SConsultCategory none;
    // The placeholder's -1 keeps onSubCategoryChanged from requesting anything for "None"; the
    // contents of the top category itself are requested below instead.
    none.nCategoryId = -1;
    none.strCategoryName = kalvora::msg("None");
    setSubCategories({none});
    CConsultDtMan::getInstance()->requestContents(top.nCategoryId, top.nCategoryType);
}

void CControlitemConsultContents::onSubCategoryChanged(int index)
{
    if (index < 0)
        return;
    const auto category = m_pCmbSub->itemData(index).value<SConsultCategory>();
    // Only the placeholder's negative id is held back; an id of 0 would still be requested.
    if (category.nCategoryId >= 0)
        CConsultDtMan::getInstance()->requestContents(category.nCategoryId, category.nCategoryType);
}

void CControlitemConsultContents::setSubCategories(QVector<SConsultCategory> list)
{
    SSubRefillGuard& guard = subRefillGuard();
    // Reached when a slot run by clear() or addItem() below leads back here. Filling at once would
    // mix two lists in the combo, so the newest list is kept: if B and then C arrive during A, C
    // replaces B and is shown after A.
    if (guard.running) {
        guard.pending = list;
        return;
    }
    // A refill that starts makes an older kept list obsolete. This also ends the chain of calls
    // below, since each one takes the kept list out.
    guard.pending.clear();
    guard.running = true;
    m_pCmbSub->clear();
    CConsultDtMan::translateCategoryNames(list);
    for (const SConsultCategory& category : list)
        m_pCmbSub->addItem(QIcon(), CConsultDtMan::getCategoryDisplayName(category), QVariant::fromValue(category));
    // Has to be reset before the call below, which would otherwise only store its list again and
    // leave the combo as it is.
    guard.running = false;
    if (!guard.pending.isEmpty())
        setSubCategories(QVector<SConsultCategory>(guard.pending));
}
