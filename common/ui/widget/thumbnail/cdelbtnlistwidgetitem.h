#pragma once
// A list row's item widget with a "Del" button; a click reports the row it
// was bound to. The widget does not own that row.

#include <QWidget>

class QLabel;
class QListWidgetItem;
class QPushButton;

class CDelBtnListWidgetItem : public QWidget
{
    Q_OBJECT
public:
    explicit CDelBtnListWidgetItem(QWidget* parent = nullptr);

    void setListWidgetItem(QListWidgetItem* item) { m_pListWidgetItem = item; }
    QListWidgetItem* listWidgetItem() const { return m_pListWidgetItem; }

signals:
    void ClickedDelBtn(QListWidgetItem* item);

private slots:
    void slotClickedDelBtn();

private:
    QLabel* m_pLblText = nullptr;
    QPushButton* m_pBtnDel = nullptr;
    QListWidgetItem* m_pListWidgetItem = nullptr;
};
