#pragma once
// A menu whose items carry integer ids; a click emits the item's id and calls
// the virtual slotMenuItemClicked.

#include <QMenu>

class QSignalMapper;

class CUIFXMenuEx : public QMenu
{
    Q_OBJECT
public:
    explicit CUIFXMenuEx(QWidget* parent = nullptr);
    ~CUIFXMenuEx() override;

    void appendMenuItem(int nItemId, const QString& text);
    QAction* findAction(int nItemId) const;
    void setItemEnabled(int nItemId, bool bEnable);
    void removeItem(int nItemId);

signals:
    void signalMenuItemClicked(int nItemId);

public slots:
    virtual void slotMenuItemClicked(int idItem);

private:
    QSignalMapper* m_pSignalMapper = nullptr;
};
