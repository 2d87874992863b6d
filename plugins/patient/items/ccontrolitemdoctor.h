#pragma once
// The doctor filter: "All", the server's doctor names in its order, "None".
// Only a choice by the user emits signalDoctorChanged.

#include "cuifxcontrolpanelitem.h"

#include <QStringList>

class QComboBox;

class CControlitemDoctor : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemDoctor(QWidget* parent = nullptr);
    ~CControlitemDoctor() override;

    // Fetches the names again; the list is refilled when they arrive.
    void requestDoctorList();
    void fillDoctorList(const QStringList& names);
    // With an entry current: its kind, and its text for a named doctor.
    void getDoctorSelection(QString& name, int& kind) const;
    void selectDoctor(const QString& name, int kind);
    void selectAllDoctors();
    void selectNoDoctor();
    void selectDefaultDoctor();
    void setSelectDefaultOnFill(bool bSelect) { m_bSelectDefaultOnFill = bSelect; }
    QComboBox* getComboBox() const { return m_pCmbDoctor; }

signals:
    void signalDoctorChanged(QString strDoctorName);

public slots:
    void slotDoctorChanged(int nIndex);
    void slotUnFreeze();

private:
    void selectKind(int kind);

    QComboBox* m_pCmbDoctor = nullptr;
    bool m_bSelectDefaultOnFill = false;
};
