/*
 * Shows the carted categories as rows and turns a click on a row into a request for that
 * category's contents. The constructor subscribes to CConsultDtMan and then asks for the cart;
 * each signalCartedCategoryReady rebuilds the rows through setCartedCategories. A row carries its
 * whole category record, which onCategoryClicked reads back to choose the request. The panel only
 * asks: it does not listen for the contents itself.
 */
#include "ccontrolitemconsultcart.h"

#include "cconsultdtman.h"
#include "itemform.h"
#include "translation.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>

CControlitemConsultCart::CControlitemConsultCart(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlitemConsultCart"));
    resize(282, 300);
    setMinimumWidth(282);
    setMaximumWidth(282);
    setWindowTitle(QStringLiteral("Form"));
    QGridLayout* grid = buildItemPanel(this);
    m_pList = new QListWidget;
    m_pList->setObjectName(QStringLiteral("lstControlConsultCart"));
    m_pList->setMinimumHeight(120);
    grid->addWidget(m_pList, 0, 0);
    m_pBtnEdit = new QPushButton;
    m_pBtnEdit->setObjectName(QStringLiteral("btnControlConsultEdit"));
    m_pBtnEdit->setFixedHeight(26);
    m_pBtnEdit->setText(kalvora::msg("Edit Consult Contents"));
    grid->addWidget(m_pBtnEdit, 1, 0);

    CConsultDtMan* man = CConsultDtMan::getInstance();
    connect(m_pBtnEdit, &QPushButton::clicked, this, [this](bool) { emit signalConsultContentsEdit(); });
    // Connected before the request below, so that an answer given during that call is not lost.
    // The bool is not read: the rows become whatever list comes with the signal.
    connect(man, &CConsultDtMan::signalCartedCategoryReady, this,
            [this](bool, QVector<SConsultCategory> list) { setCartedCategories(list); });
    connect(m_pList, &QListWidget::itemClicked, this, &CControlitemConsultCart::onCategoryClicked);
    man->requestCartedCategories();
}

bool CControlitemConsultCart::isFavoritesCategory(const SConsultCategory& category)
{
    // Both tests count: an unlocked category called "favorites" is an ordinary one, and its
    // contents come through requestContents.
    return category.bIsLocked && category.strCategoryName.compare(QLatin1String("Favorites"), Qt::CaseInsensitive) == 0;
}

void CControlitemConsultCart::setCartedCategories(QVector<SConsultCategory> list)
{
    m_pList->clear();
    // Rows follow the id, not the order of arrival: ids 7, 3, 5 show as 3, 5, 7. The list is this
    // method's own copy, so the sender's order stays as it was.
    std::stable_sort(list.begin(), list.end(), [](const SConsultCategory& a, const SConsultCategory& b) {
        return a.nCategoryId < b.nCategoryId;
    });
    for (const SConsultCategory& category : list) {
        // Type 1 categories get no row, even when they arrive in the carted list.
        if (category.nCategoryType == 1)
            continue;
        auto* row = new QListWidgetItem(CConsultDtMan::getCategoryDisplayName(category), m_pList);
        row->setData(CConsultDtMan::kCategoryRole, QVariant::fromValue(category));
    }
}

void CControlitemConsultCart::onCategoryClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const auto category = item->data(CConsultDtMan::kCategoryRole).value<SConsultCategory>();
    if (isFavoritesCategory(category))
        CConsultDtMan::getInstance()->requestFavoritedContents(category.nCategoryId, category.nCategoryType);
    else
        CConsultDtMan::getInstance()->requestContents(category.nCategoryId, category.nCategoryType);
}
