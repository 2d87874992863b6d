#pragma once
// Tells the user how to start a recordset: a title and three steps with
// arrows between them. Passive: no signals, slots or operations.

#include <QWidget>

class CManageRecordsetGuide : public QWidget
{
    Q_OBJECT
public:
    explicit CManageRecordsetGuide(QWidget* parent = nullptr);
    ~CManageRecordsetGuide() override;
};
