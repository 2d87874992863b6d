#pragma once
// The selected patient's photo and details in read-only fields, with the
// privacy masks of the shared settings applied.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class CPatientInfoFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CPatientInfoFrame(QWidget* parent = nullptr);

    void updatePatientInfo();
    void resetPatientInfo();
    // The patient information dialog comes with a later build; until then
    // "View Details" stays disabled.
    static bool isDetailsDialogAvailable() { return false; }

public slots:
    void slotMoreDetails();

private:
    void setRaceText(const QString& race);
    void updatePhoto();
    void showDefaultPhoto();

    QLabel* m_pLblPhoto = nullptr;
    QLineEdit* m_pEdtChart = nullptr;
    QLineEdit* m_pEdtName = nullptr;
    QLineEdit* m_pEdtGender = nullptr;
    QLineEdit* m_pEdtBirth = nullptr;
    QLineEdit* m_pEdtDoctor = nullptr;
    QLineEdit* m_pEdtRace = nullptr;
    QPushButton* m_pBtnDetails = nullptr;
};
