#pragma once
// The "CART" item: the categories put into the consult cart. A click asks the
// data manager for the category's contents (the favourites for the locked
// "Favorites" category); the edit button opens the contents editor.

#include "consultds/sconsultcategory.h"
#include "cuifxcontrolpanelitem.h"

#include <QVector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

class CControlitemConsultCart : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemConsultCart(QWidget* parent = nullptr);

    QListWidget* list() const { return m_pList; }
    QPushButton* editButton() const { return m_pBtnEdit; }

    // Locked and named "Favorites" in any case.
    static bool isFavoritesCategory(const SConsultCategory& category);

signals:
    void signalConsultContentsEdit();

public slots:
    void setCartedCategories(QVector<SConsultCategory> list);
    void onCategoryClicked(QListWidgetItem* item);

private:
    QListWidget* m_pList = nullptr;
    QPushButton* m_pBtnEdit = nullptr;
};
