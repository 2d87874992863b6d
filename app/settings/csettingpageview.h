#pragma once
// The "View" page of the settings dialog: windowing, the patient overlay and
// its items, the ratio on screen, which image kinds come from the server, and
// the ordered image modality box. The modalities the server knows are asked
// for once, when the page is built; a silent or failing server gives a fixed
// list. Every change goes at once into the dialog's working copy.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvora {
class CSettingData;
}

class CSettingPageView : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingPageView(kalvora::CSettingData* settingData, QWidget* parent = nullptr);
    ~CSettingPageView() override;

    void loadSetting();
    void setEditable(bool editable);
    void loadSettings() { loadSetting(); }
    void setPageEnabled(bool enabled) { setEditable(enabled); }

    // 0 with the server's names in the list of all modalities, -1 otherwise.
    int fetchServerModalities();
    static const QStringList& fixedModalities();

private slots:
    void slotChangedImageOption(int index);
    void slotSetImageLevel();
    void slotSetImageWidth();
    void slotChangedPatientInformation(int index);
    void slotChangedRatioOnScreen(int index);
    void slotChangedServerImageModality();
    void slotClickedUp();
    void slotClickedDown();
    void slotClickedAdd();
    void slotClickedRemove();

private:
    void buildForm();
    void connectControls();
    void refreshTables();

    kalvora::CSettingData* m_pSettingData = nullptr;
    QStringList m_selected;
    QStringList m_all;

    QComboBox* m_pCmbImageOption = nullptr;
    QLineEdit* m_pEdtWidth = nullptr;
    QLineEdit* m_pEdtLevel = nullptr;
    QComboBox* m_pCmbPatientInformation = nullptr;
    QComboBox* m_pCmbRatio = nullptr;
    QList<QCheckBox*> m_displayBoxes; // name, chart, age, birth, gender, doctor, race, occupation
    QList<QCheckBox*> m_serverBoxes;  // in the stored order
    QTableWidget* m_pTblSelected = nullptr;
    QTableWidget* m_pTblAll = nullptr;
    QPushButton* m_pBtnAdd = nullptr;
    QPushButton* m_pBtnRemove = nullptr;
    QPushButton* m_pBtnUp = nullptr;
    QPushButton* m_pBtnDown = nullptr;
};
