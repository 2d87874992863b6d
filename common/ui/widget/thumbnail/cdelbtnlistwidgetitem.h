#pragma once
// A list row with a text and a "Del" button; a click reports the row it
// decorates (set by the owner, not owned).

#include <QWidget>

class QLabel;
class QListWidgetItem;
class QPushButton;

class CDelBtnListWidgetItem : public QWidget
{
    Q_OBJECT
public:
    explicit CDelBtnListWidgetItem(QWidget* parent = nullptr);

    void setListWidgetItem(QListWidgetItem* item) { m_pItem = item; }
    QListWidgetItem* listWidgetItem() const { return m_pItem; }
    QLabel* textLabel() const { return m_pLblText; }

signals:
    void ClickedDelBtn(QListWidgetItem* item);

public slots:
    void slotClickedDelBtn();

private:
    QLabel* m_pLblText = nullptr;
    QPushButton* m_pBtnDel = nullptr;
    QListWidgetItem* m_pItem = nullptr;
};
