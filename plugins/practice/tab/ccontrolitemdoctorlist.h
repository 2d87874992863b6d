#pragma once
// The doctor list of the practice tab's side panel: one row per doctor with a
// check box and the doctor's colour, a first row for schedules without a
// doctor, "Schedule" to check every row at once and "Add Clinic Schedule".
// The doctor records belong to the practice UI core; a row's check changes
// the very record the UI core reads.

#include "cuifxcontrolpanelitem.h"
#include "scheduledata.h"

#include <QColor>
#include <QVector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kalvora {

// The colour of the doctor at `index` of the doctor list; grey for -1.
QColor doctorColor(int index);

class CWidgetColorCircle : public QWidget
{
    Q_OBJECT
public:
    CWidgetColorCircle(const QColor& fill, const QColor& outline, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_outline;
};

class CListWidgetItemDoctor : public QWidget
{
    Q_OBJECT
public:
    CListWidgetItemDoctor(const DoctorSchVisible* doctor, const QColor& color, bool noneDoctor,
                          QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return m_pCkbDoctor; }
    QString doctorName() const;
    QColor color() const { return m_color; }
    bool isNoneDoctor() const { return m_bNoneDoctor; }

signals:
    void signalCheckedDoctor(QString strDoctor, bool bChecked, bool bNoneDoctor);

public slots:
    void slotClickCheck(bool bChecked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCheckBox* m_pCkbDoctor = nullptr;
    QLabel* m_pLblDoctorName = nullptr;
    QColor m_color;
    bool m_bNoneDoctor = false;
};

class CControlitemDoctorList : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemDoctorList(QWidget* parent = nullptr);
    ~CControlitemDoctorList() override;

    void setDoctors(const QVector<DoctorSchVisible*>& doctors);
    void showDoctor(const QString& name);

    // The doctors, then the entry for schedules without a doctor.
    QVector<DoctorSchVisible*> visibilityEntries() const;
    const QVector<DoctorSchVisible*>& doctors() const { return m_doctors; }
    DoctorSchVisible* noneDoctor() const { return m_pNoneDoctor; }
    QCheckBox* scheduleCheckBox() const { return m_pChkSchedule; }
    QPushButton* addClinicButton() const { return m_pBtnAddClinic; }
    QListWidget* listWidget() const { return m_pList; }
    CListWidgetItemDoctor* row(int index) const;

signals:
    void signalCheckedDoctor(DoctorSchVisible* pDoctor);
    void signalAddClinicSchedule();

public slots:
    void slotCheckedDoctor(QString strDoctor, bool bChecked, bool bNoneDoctor);
    void slotCheckedDoctorAll(bool bChecked);
    void slotAddClinicSchedule(bool bChecked);

private:
    void setUpNoneDoctor();
    void rebuildRows();
    void updateAllShown();

    QCheckBox* m_pChkSchedule = nullptr;
    QPushButton* m_pBtnAddClinic = nullptr;
    QListWidget* m_pList = nullptr;
    QVector<DoctorSchVisible*> m_doctors;
    DoctorSchVisible* m_pNoneDoctor = nullptr;
};

} // namespace kalvora
