#pragma once
// Exports the current patient as a patient export package: the chosen
// personal fields (anonymised when the privacy policy asks), the chosen
// recordsets with their images and side files, the charts and optional image
// information files, gathered in "<app data>/patientExport/", indexed by
// "patientExport.xml" and packed into one flat zip, optionally protected by
// a password; saved to a local disk or handed to the disc writer.

#include "cuifxdialogbase.h"

#include <QStringList>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace kalvora {

class CPatientExportData;
class CPatientExportImage;
class CPatientExportRecordSet;
struct SRecordsetKey;

class CPatientExportDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CPatientExportDialog(QWidget* parent = nullptr);
    ~CPatientExportDialog() override;

    // The work folder, ending in a slash.
    QString tempFolder() const { return m_tempFolder; }
    // The zip the last disc export handed to the disc writer.
    QString discZipPath() const { return m_discZipPath; }

public slots:
    void slotClickedButtonBox(QAbstractButton* button);
    void slotClickedChkInfoAll(bool checked);
    void slotClickedChkRecordsetAll(bool checked);
    void slotClickedChkShowPW(bool checked);

private:
    void buildForm();
    void initializeUI();
    bool collectPatientExportInfo();
    void collectPatientInfo();
    bool collectRecordSetInfo();
    bool fetchPatientCharts();
    bool writePatientExportTempXmlFile();
    bool exportToLocalDisk();
    void exportToDisc(QAbstractButton* button);
    int createZipFile(const QString& zipPath);
    QString makeExportSummary() const;

    // An anonymised package's copies of the image and its tags, without the patient's identity.
    void anonymizeImageFiles(const SRecordsetKey& key, const QString& name);
    void collectImageFiles(const CPatientExportRecordSet& recordSet, const SRecordsetKey& key,
                           CPatientExportImage& image);
    // Downloads one patient file into the work folder unless it is there
    // already (always when `always`); a failure is noted as missing unless
    // `optional` and the server has no such file. The result code.
    int fetchFile(int fileType, const QString& name, bool always, bool optional, const QString& what);
    bool isAnonymize() const;
    // Empties the work folder (keeping the zip handed to the disc writer).
    void cleanTempFolder(bool keepDiscZip);

    QDialogButtonBox* buttonBox = nullptr;
    QRadioButton* rdoExportLocal = nullptr;
    QRadioButton* rdoExportCD = nullptr;
    QCheckBox* chkExportPatientChart = nullptr;
    QCheckBox* chkExportPatientRecordsetAll = nullptr;
    QListWidget* listWidgetRecordSet = nullptr;
    QCheckBox* chkExportImageInformation = nullptr;
    QCheckBox* chkExportPatientAll = nullptr;
    QGroupBox* grbPatientInfo = nullptr;
    QCheckBox* chkExportPatientNme = nullptr;
    QCheckBox* chkExportPatientBirth = nullptr;
    QCheckBox* chkExportPatientGender = nullptr;
    QCheckBox* chkExportPatientSocialID = nullptr;
    QCheckBox* chkExportPatientAddress = nullptr;
    QCheckBox* chkExportPatientZipCode = nullptr;
    QCheckBox* chkExportPatientEmail = nullptr;
    QCheckBox* chkExportPatientMobile = nullptr;
    QCheckBox* chkExportPatientPhone = nullptr;
    QCheckBox* chkExportPatientJob = nullptr;
    QCheckBox* chkExportPatientRace = nullptr;
    QCheckBox* chkExportPatientDoctor_1 = nullptr;
    QCheckBox* chkExportPatientDoctor_2 = nullptr;
    QCheckBox* chkExportPatientPhoto = nullptr;
    QComboBox* cmbExportPatientFormat = nullptr;
    QLineEdit* edtlExportPatientFilePW = nullptr;
    QCheckBox* chkExportPatientFilePWShow = nullptr;
    QWidget* wdgAnonymize = nullptr;
    QRadioButton* rdoExportAnonymizeUse = nullptr;
    QRadioButton* rdoExportAnonymizeNot = nullptr;

    QString m_tempFolder;
    std::unique_ptr<CPatientExportData> m_pExportData;
    int m_recordsetCount = 0;
    // What could not be fetched during one export, as the user reads it.
    QStringList m_missing;
    QString m_discZipPath;
};

} // namespace kalvora
