#pragma once
// The "Others" page of the settings dialog: the privacy policy switch and its
// seventeen anonymisation switches (thirteen for what the screen shows, four
// for data that leaves the program). Each toggle goes at once into the
// dialog's working copy.

#include <QList>
#include <QWidget>

class QCheckBox;
class QRadioButton;

namespace kalvora {
class CSettingData;
}

class CSettingPageOthers : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingPageOthers(kalvora::CSettingData* settingData, QWidget* parent = nullptr);
    ~CSettingPageOthers() override;

    void loadSettings();
    void setPageEnabled(bool enabled);
    // The names the dialog frame calls on every page.
    void loadSetting() { loadSettings(); }
    void setEditable(bool editable) { setPageEnabled(editable); }

private slots:
    void slotChangedPrivacyEnable(bool enabled);
    void slotChangedAnonymizeName(bool on) { apply(0, on); }
    void slotChangedAnonymizeGender(bool on) { apply(1, on); }
    void slotChangedAnonymizeDateOfBirth(bool on) { apply(2, on); }
    void slotChangedAnonymizeAge(bool on) { apply(3, on); }
    void slotChangedAnonymizeSocialID(bool on) { apply(4, on); }
    void slotChangedAnonymizeRace(bool on) { apply(5, on); }
    void slotChangedAnonymizeJob(bool on) { apply(6, on); }
    void slotChangedAnonymizeMobile(bool on) { apply(7, on); }
    void slotChangedAnonymizePhone(bool on) { apply(8, on); }
    void slotChangedAnonymizeEmail(bool on) { apply(9, on); }
    void slotChangedAnonymizeAddress(bool on) { apply(10, on); }
    void slotChangedAnonymizeZipCode(bool on) { apply(11, on); }
    void slotChangedAnonymizeProfilePhoto(bool on) { apply(12, on); }
    void slotChangedAnonymizeExport(bool on) { apply(13, on); }
    void slotChangedAnonymizeSendEmail(bool on) { apply(14, on); }
    void slotChangedAnonymizeExportChart(bool on) { apply(15, on); }
    void slotChangedAnonymizePrint(bool on) { apply(16, on); }

private:
    void buildForm();
    void connectSignals();
    void apply(int row, bool on);

    kalvora::CSettingData* m_pSettingData = nullptr;
    QRadioButton* m_pRdoEnable = nullptr;
    QRadioButton* m_pRdoDisable = nullptr;
    QList<QCheckBox*> m_boxes; // in slot order
};
