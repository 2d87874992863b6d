#pragma once
// The "Practice" page of the settings dialog: the clinic's own data, kept only
// on the imaging server (clinic record with its logo, opening hours with the
// calendar clock, treatment chairs). The page reads the three records when it
// is built, creates a record the server definitely does not have, and on OK
// writes back only what the user changed, and only where clinic data may be
// edited (the server runs on this computer and the location is "Local").

#include "zezedor/spracticehour.h"
#include "zezedor/spracticeinfo.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>

class CLabelWithButton;

namespace kalvora {
class CSettingData;
}

class CSettingPagePractice : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingPagePractice(kalvora::CSettingData* settingData, QWidget* parent = nullptr);
    ~CSettingPagePractice() override;

    void loadSettings();
    void setPageEnabled(bool allowed);
    void resetSettings();
    void loadPracticeData();
    // Each changed record goes onto the server's copy as it is now (a value
    // both workstations changed is the user's choice). False when a changed
    // record could not be stored; the user has been told which.
    bool savePracticeData();
    // The name the settings dialog frame calls.
    bool savePracticeInfo() { return savePracticeData(); }

    void fillTimeLists(bool twelveHour);
    void updateChairNameEdits(int count);

    // "127.0.0.1", then every IPv4 address of this computer other than loopback.
    static QStringList localAddressList();
    // The 49 labels of each clock: every half hour, then one minute before midnight.
    static QStringList timeLabels24();
    static QStringList timeLabels12();

    bool isEditable() const { return m_bEditable; }
    // Whether the clinic's data may be edited and stored from here: with
    // this computer's own settings (`localSettings`, the location "Local")
    // and on the computer where the imaging server runs. The page's OK and
    // a kept OK sent after a restart (for the user then logged in) ask this.
    static bool mayEditClinicData(bool localSettings);

private slots:
    void slotChangedClinicLogoFont(int index);
    void slotClinicLogoOpen();
    void slotChangedClinicLogoType(bool text);
    void slotChangedCalendar12H(bool twelveHour);
    void slotChangedCalendarSunday(bool checked) { changedDay(0, checked); }
    void slotChangedCalendarMonday(bool checked) { changedDay(1, checked); }
    void slotChangedCalendarTuesday(bool checked) { changedDay(2, checked); }
    void slotChangedCalendarWednesday(bool checked) { changedDay(3, checked); }
    void slotChangedCalendarThursday(bool checked) { changedDay(4, checked); }
    void slotChangedCalendarFriday(bool checked) { changedDay(5, checked); }
    void slotChangedCalendarSaturday(bool checked) { changedDay(6, checked); }
    void slotChangedSundayStart(int index) { changedStart(0, index); }
    void slotChangedMondayStart(int index) { changedStart(1, index); }
    void slotChangedTuesdayStart(int index) { changedStart(2, index); }
    void slotChangedWednesdayStart(int index) { changedStart(3, index); }
    void slotChangedThursdayStart(int index) { changedStart(4, index); }
    void slotChangedFridayStart(int index) { changedStart(5, index); }
    void slotChangedSaturdayStart(int index) { changedStart(6, index); }
    void slotChangedSundayEnd(int index) { changedEnd(0, index); }
    void slotChangedMondayEnd(int index) { changedEnd(1, index); }
    void slotChangedTuesdayEnd(int index) { changedEnd(2, index); }
    void slotChangedWendnesdayEnd(int index) { changedEnd(3, index); }
    void slotChangedThursdayEnd(int index) { changedEnd(4, index); }
    void slotChangedFridayEnd(int index) { changedEnd(5, index); }
    void slotChangedSaturdayEnd(int index) { changedEnd(6, index); }
    void slotChangedNumberOfChair(int index);
    void slotTextChanged();

private:
    struct SForm;
    // What one record of the page stands for: as the server holds it, and as the page showed it.
    template <typename R>
    struct SLoaded
    {
        bool known = false; // read, or created because the server had none
        R record;
        R shown;
    };
    using SPracticeInfo = kpquellarclient::zezedor::SPracticeInfo;
    using SPracticeHour = kpquellarclient::zezedor::SPracticeHour;
    using SPracticeChair = kpquellarclient::zezedor::SPracticeChair;

    void initControls();
    void connectSignals();
    void changedDay(int day, bool checked);
    void changedStart(int day, int index);
    void changedEnd(int day, int index);
    void showLogoImage(const QImage& image, const QString& path);

    SPracticeInfo practiceFromPage() const;
    SPracticeHour hoursFromPage() const;
    QVector<SPracticeChair> chairsFromPage() const;
    void showPractice(const SPracticeInfo& practice);
    bool showHours(const SPracticeHour& hours);
    void showChairs(const QVector<SPracticeChair>& chairs);

    std::unique_ptr<SForm> ui;
    kalvora::CSettingData* m_pSettingData = nullptr;
    CLabelWithButton* m_pLabelClinicLogo = nullptr;
    QStringList m_listCalendarTime12H;
    QStringList m_listCalendarTime24H;
    bool m_bChangingTimeList = false;
    bool m_bEditable = false;
    // The logo image as loaded or as chosen (encoded file bytes), kept so a
    // file that cannot be read again never turns into empty bytes.
    QByteArray m_logoBytes;
    SLoaded<SPracticeInfo> m_practice;
    SLoaded<SPracticeHour> m_hours;
    SLoaded<QVector<SPracticeChair>> m_chairs;
};
