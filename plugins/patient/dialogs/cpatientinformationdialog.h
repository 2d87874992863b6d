#pragma once
// Adds, edits or shows one patient: chart number, names, gender, date of
// birth, race, two attending doctors, contact data and a photo. An accepted
// add or edit has stored the patient on the server.

#include "cuifxdialogbase.h"
#include "patient/cpatientinfo.h"

#include <QMap>
#include <QStringList>

#include <functional>

class CLabelWithButton;
class QAbstractButton;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace kalvora {

class CPatientInformationDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    enum EDialogMode { eAdd = 0, eEdit = 1, eView = 2 };

    explicit CPatientInformationDialog(EDialogMode mode, QWidget* parent = nullptr);
    ~CPatientInformationDialog() override;

    void setPatientInfo(const CPatientInfo& patient);
    QString getChartNo() const { return m_patientInfo.getChartNo(); }
    CPatientInfo getPatientInfo() const { return m_patientInfo; }
    EDialogMode getMode() const { return m_mode; }
    // Called with the patient as the add sends it and the add's identity
    // before each press's first step (the photo's upload, else the add) and
    // again just before its add goes out: a save the add is a step of keeps
    // it so.
    using FBeforeAdd = std::function<void(const CPatientInfo& patient, const QString& attemptId)>;
    void setBeforeAdd(FBeforeAdd beforeAdd) { m_beforeAdd = std::move(beforeAdd); }
    // A photo given with the patient (a package's), shown and uploaded at OK
    // as one the user chose.
    void setChosenPhoto(const QString& path);

    // Shared with the patient tab's information frame.
    // The local file of a photo, downloaded when missing; empty when that fails.
    static QString getPhotoFilePath(const QString& photoIDName);
    // Race name to label, asked once per process (an empty answer is not kept).
    // `read` (when given) says whether the server's races were read.
    static QMap<QString, QString> getRaceList(bool* read = nullptr);
    // The server's attending doctors of the patient; `read` says whether the
    // server answered (an empty list is then the patient's).
    static QStringList getAttendingDoctors(const QString& chartNo, bool* read = nullptr);
    static int getLastErrorCode();

    // The form, for the tab's tests and the skin.
    QLineEdit* chartNoEdit() const { return m_pEdtChart; }
    QLineEdit* nameFirstEdit() const { return m_pEdtNameFirst; }
    QLineEdit* nameLastEdit() const { return m_pEdtNameLast; }
    QComboBox* genderCombo() const { return m_pCmbGender; }
    QDateEdit* birthEdit() const { return m_pDteBirth; }
    QLineEdit* birthTextEdit() const { return m_pEdtBirthText; }
    QComboBox* raceCombo() const { return m_pCmbRace; }
    QComboBox* doctor1Combo() const { return m_pCmbDoctor1; }
    QComboBox* doctor2Combo() const { return m_pCmbDoctor2; }
    QLineEdit* edit(const char* objectName) const;
    CLabelWithButton* photoLabel() const { return m_pPhotoLabel; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }
    QString allowedCharacters() const { return m_strAllowedCharacters; }

public slots:
    void slotClickedButtonBox(QAbstractButton* pButton);
    void slotPhotOpenClicked(bool checked);
    void slotDoctorIndexChanged(int index);
    void slotDOBChanged(QDate date);
    void slotChangedChartNo(QString text);

private:
    void buildForm();
    void buildIdentityRows(QGridLayout* grid, QWidget* center);
    void buildDoctorRows(QGridLayout* grid, QWidget* center);
    void buildContactRows(QGridLayout* grid, QWidget* center);
    void requestDoctors();
    void fillDoctorCombos(const QStringList& names);
    void selectDoctors(const QStringList& names);
    QStringList doctorsToShow() const;
    void selectRace(const QString& race);
    void applyNameOption(const QString& firstName, const QString& lastName);
    void setPhoto(const QString& path);
    void fillForm();
    QStringList formDoctors() const;
    // The record with what the form shows.
    CPatientInfo formValues() const;
    void collectPatientInfo();
    bool checkInput();
    bool checkBirthDate(const QDate& date);
    // The clinic's rule; false when it could not be read.
    bool loadAllowedCharacters();
    bool storePatient();
    bool putAttendingDoctors(const QString& chartNo, const QStringList& names);
    void warn(const QString& title, const QString& text);

    QString m_strAllowedCharacters;
    CLabelWithButton* m_pPhotoLabel = nullptr;
    EDialogMode m_mode;
    // The patient this dialog adds, across every press and edit.
    QString m_attemptId;
    FBeforeAdd m_beforeAdd;
    CPatientInfo m_patientInfo;

    QLineEdit* m_pEdtChart = nullptr;
    QLineEdit* m_pEdtNameFirst = nullptr;
    QLineEdit* m_pEdtNameLast = nullptr;
    QLabel* m_pLblNameFirst = nullptr;
    QLabel* m_pLblNameLast = nullptr;
    QLabel* m_pLblDoctorsUnread = nullptr;
    QComboBox* m_pCmbGender = nullptr;
    QDateEdit* m_pDteBirth = nullptr;
    QLineEdit* m_pEdtBirthText = nullptr;
    QComboBox* m_pCmbRace = nullptr;
    QComboBox* m_pCmbDoctor1 = nullptr;
    QComboBox* m_pCmbDoctor2 = nullptr;
    QWidget* m_pWdgPhoto = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    QString m_strShownPhoto;
    bool m_bPhotoChosen = false;
    // The form as setPatientInfo filled it, to tell what the user changed.
    CPatientInfo m_filledForm;
    bool m_bFormFilled = false;
    bool m_bRuleUnread = false;
};

} // namespace kalvora
