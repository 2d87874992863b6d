#pragma once
// The "CONSULT CONTENTS" item: the recent list, the favourites (when such a
// category exists) and a two-level choice of the users' categories. Every
// choice only asks the data manager for contents. Below them, the categories
// and contents whose create may have been stored, each with "Check again".

#include "consultds/sconsultcategory.h"
#include "cuifxcontrolpanelitem.h"

#include <QVector>

class CUnsettledStrip;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QStyledItemDelegate;

class CControlitemConsultContents : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemConsultContents(QWidget* parent = nullptr);

    // Refills the combos from the data manager's model; the argument is not read.
    void refreshCategories(const QVector<SConsultCategory>& list);

    void setTopCategories(const QVector<SConsultCategory>& list);
    void setSubCategories(QVector<SConsultCategory> list);
    QVector<SConsultCategory> getTopCategories() const;
    QVector<SConsultCategory> getSubCategories(int row) const;

    QListWidget* list() const { return m_pList; }
    QComboBox* topCombo() const { return m_pCmbTop; }
    QComboBox* subCombo() const { return m_pCmbSub; }
    // Shows again the creates that may have been stored.
    void showUnsettled();

public slots:
    void setRecentAndFavorites(QVector<SConsultCategory> list);
    void onListItemClicked(QListWidgetItem* item);
    void onTopCategoryChanged(int index);
    void onSubCategoryChanged(int index);

private:
    QListWidget* m_pList = nullptr;
    QComboBox* m_pCmbTop = nullptr;
    QComboBox* m_pCmbSub = nullptr;
    QStyledItemDelegate* m_pDelegate = nullptr;
    CUnsettledStrip* m_pUnsettled = nullptr;
};
