#pragma once
// Treatment categories: the chart item that shows up to three levels joined
// by " > ", the dialog that picks them from the practice's tree on the
// server, and the setting dialog (with its model and name dialog) in which
// the user edits that tree and puts the changes onto the server's.

#include "cchartitemlabel.h"
#include "cuifxdialogbase.h"
#include "zezedor/streatmentcategoryinfo.h"

#include <QAbstractItemModel>
#include <QVector>

class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace kpquellarclient {
namespace zezedor {
using STreatmentCategory = STreatmentCategoryInfo;
}
} // namespace kpquellarclient

namespace kalvora {
// Selects the entry of exactly this text, appending it when there is none.
void selectComboText(QComboBox* combo, const QString& text);
} // namespace kalvora

class CChartItemTreatmentCategory : public CChartItemLabel
{
    Q_OBJECT
public:
    enum { eTypeTreatmentCategory = QGraphicsItem::UserType + 5 };

    explicit CChartItemTreatmentCategory(QGraphicsItem* parent = nullptr);

    QString getTypeName() const override;
    bool isEmpty() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void setCategories(const QString& category1, const QString& category2, const QString& category3);
    QString getCategory1() const { return m_strCategory1; }
    QString getCategory2() const { return m_strCategory2; }
    QString getCategory3() const { return m_strCategory3; }

private:
    QString m_strCategory1;
    QString m_strCategory2;
    QString m_strCategory3;
};

class CChartCategoryDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CChartCategoryDialog(QWidget* parent = nullptr);

    void setCategory1(const QString& text);
    void setCategory2(const QString& text);
    void setCategory3(const QString& text);
    // False when the tree could not be read (the user has been told).
    bool treeLoaded() const { return m_bLoaded; }
    QComboBox* list(int level) const { return m_pList[level]; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

    QString m_strCategory1;
    QString m_strCategory2;
    QString m_strCategory3;
    QVector<kpquellarclient::zezedor::STreatmentCategory> m_vecCategory;

public slots:
    void slotClickedButtonBox(QAbstractButton* button);
    void slotCmbTreatmentCategory1(const QString& text);
    void slotCmbTreatmentCategory2(const QString& text);

private:
    bool fetchTreatmentCategories();
    void updateOk();

    QLabel* m_pLabel[3] = {};
    QComboBox* m_pList[3] = {};
    QDialogButtonBox* m_pButtonBox = nullptr;
    bool m_bLoaded = false;
};

// A category as the setting dialog leaves it, with the name it was read
// under (empty for one added here): what the dialog changed, to be put onto
// the server's tree as it is when the dialog closes.
struct STreatmentCategoryEdit
{
    QString readName;
    QString name;
    bool visible = false;
    bool userAdded = false;
    QVector<STreatmentCategoryEdit> children;
};

class CTreatmentCategoryItem
{
public:
    CTreatmentCategoryItem(const QVector<QVariant>& data, CTreatmentCategoryItem* parent);
    ~CTreatmentCategoryItem();

    QVector<CTreatmentCategoryItem*> m_vecChildItems;
    QVector<QVariant> m_vecItemData;
    CTreatmentCategoryItem* m_pParentItem = nullptr;
    // The name the category was read under; empty for one added here.
    QString m_strReadName;
    // The categories below the third level, which the model does not show:
    // kept as they came and sent back with their third-level category.
    QVector<kpquellarclient::zezedor::STreatmentCategory> m_vecHiddenChildren;

    int row() const;
    int ancestorCount() const;
};

class CTreatmentCategoryDataModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    CTreatmentCategoryDataModel(const QVector<kpquellarclient::zezedor::STreatmentCategory>& categories,
                                QObject* parent = nullptr);
    ~CTreatmentCategoryDataModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool insertRows(int position, int count, const QModelIndex& parent = QModelIndex()) override;
    bool insertColumns(int position, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int position, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeColumns(int position, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QModelIndex addCategory(const QModelIndex& parent, const kpquellarclient::zezedor::STreatmentCategory& category);
    bool renameCategory(const QModelIndex& index, const QString& name);
    void removeCategory(const QModelIndex& index);
    void collectCategories(QVector<kpquellarclient::zezedor::STreatmentCategory>& categories) const;
    void collectEdits(QVector<STreatmentCategoryEdit>& edits) const;
    CTreatmentCategoryItem* itemOf(const QModelIndex& index) const;

private:
    void setupModelData(const QVector<kpquellarclient::zezedor::STreatmentCategory>& categories);
    void setVisibleBelow(CTreatmentCategoryItem* item, bool visible);

    CTreatmentCategoryItem* m_pRootItem = nullptr;
};

class CChartCategoryAddDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    enum EMode { eAdd = 0, eRename = 1 };
    explicit CChartCategoryAddDialog(int mode, QWidget* parent = nullptr);

    void setCategoryName(const QString& name);
    QString categoryName() const;
    QLineEdit* editor() const { return m_pEdit; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

    int m_nMode = eAdd;
    QString m_strCategoryName;

public slots:
    void slotClickedButtonBox(QAbstractButton* button);
    void slotTextChanged(const QString& text);

private:
    QLineEdit* m_pEdit = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};

class CChartCategorySettingDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CChartCategorySettingDialog(QWidget* parent = nullptr);

    CTreatmentCategoryDataModel* model() const { return m_pModel; }
    QTreeView* view() const { return m_pView; }
    QPushButton* addButton() const { return m_pAdd; }
    QPushButton* renameButton() const { return m_pRename; }
    QPushButton* deleteButton() const { return m_pDelete; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

    bool m_bModified = false;
    QVector<kpquellarclient::zezedor::STreatmentCategory> m_vecCategory;

public slots:
    void slotClickedButtonBox(QAbstractButton* button);
    void slotItemClicked(const QModelIndex& index);
    void slotSelectionChanged();
    void slotAddCategory();
    void slotRenameCategory();
    void slotDeleteCategory();

private:
    bool fetchTreatmentCategories();
    // Puts what this dialog changed onto the server's tree as it is now (a
    // category both workstations changed is the user's choice).
    bool updateTreatmentCategories();
    void createModel();
    void updateButtons();

    CTreatmentCategoryDataModel* m_pModel = nullptr;
    QTreeView* m_pView = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pRename = nullptr;
    QPushButton* m_pDelete = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    // The tree as the server holds it: as read, or as last sent.
    QVector<kpquellarclient::zezedor::STreatmentCategory> m_vecStoredCategory;
};
