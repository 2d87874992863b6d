#pragma once
// A date field changed only through its calendar pop-up: typing does nothing.

#include <QDateEdit>

class CPopupDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit CPopupDateEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
