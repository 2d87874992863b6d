#pragma once
// The centred check box of the layout list's "Show" column; tells its row and
// the new state once per click.

#include <QWidget>

class QCheckBox;

class CLCTableItemCheckbox : public QWidget
{
    Q_OBJECT
public:
    CLCTableItemCheckbox(int index, bool bChecked, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return m_checkBox; }

signals:
    void signalCheckStateChange(int index, bool bChecked);

private slots:
    void slotStateChange(bool bChecked);

private:
    int m_index;
    QCheckBox* m_checkBox;
};
