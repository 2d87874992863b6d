#pragma once
// The layout designer's "LAYOUT" item: the layout entries in a table with a
// "Show" check box, the Add Layout, Edit and Save buttons, and Rename and
// Delete for custom layouts.

#include "cuifxcontrolpanelitem.h"

#include <QVector>

class QPushButton;
class QTableWidget;

namespace kalvora {

class CLCLayoutItem;

// What the list asks of the designer that owns it.
class ILayoutEditor
{
public:
    virtual ~ILayoutEditor() = default;
    virtual bool isEditing() const = 0;
    // Asks to save or drop pending edits; false when the user cancelled.
    virtual bool confirmSaveChanges() = 0;
};

class CControlitemLayoutList : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    // The entries belong to the designer; the list keeps pointers in step with it.
    explicit CControlitemLayoutList(QWidget* parent = nullptr, ILayoutEditor* editor = nullptr);

    void setLayouts(const QVector<CLCLayoutItem*>& layouts, bool bRefill);
    void addLayout(CLCLayoutItem* layout, bool bSelect);
    bool removeLayout(CLCLayoutItem* layout);
    bool renameLayout(CLCLayoutItem* layout);
    // "Custom/<file>" for custom entries, else the file name.
    QList<QString> getFavoriteLayoutNames() const;
    QString getDefaultLayoutName() const;
    bool saveFavoritesAndDefault();

    const QVector<CLCLayoutItem*>& getLayouts() const { return m_layouts; }
    QPushButton* getAddButton() const { return m_pBtnAdd; }
    QPushButton* getEditButton() const { return m_pBtnEdit; }
    QPushButton* getSaveButton() const { return m_pBtnSave; }
    QTableWidget* table() const { return m_pTable; }
    int selectedRow() const { return m_nSelectedRow; }

signals:
    void signalClickAddLayout();
    void signalClickEditLayout();
    void signalClickSaveLayout();
    void signalSelectLayout(kalvora::CLCLayoutItem* layout);
    void signalChangeLayoutList();
    void signalRenameLayout(kalvora::CLCLayoutItem* layout, QString name);
    void signalDeleteLayout(kalvora::CLCLayoutItem* layout);

public slots:
    void slotLayoutShowStateChange(int row, bool bChecked);
    void slotLayoutSelectionChanged();
    void slotLayoutItemContextMenu(const QPoint& pos);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void appendRow(CLCLayoutItem* layout, bool bSelect);
    static QString storedName(const CLCLayoutItem* layout);

    QVector<CLCLayoutItem*> m_layouts;
    ILayoutEditor* m_pEditor = nullptr;
    int m_nSelectedRow = -1;
    QTableWidget* m_pTable = nullptr;
    QPushButton* m_pBtnAdd = nullptr;
    QPushButton* m_pBtnEdit = nullptr;
    QPushButton* m_pBtnSave = nullptr;
};

} // namespace kalvora
