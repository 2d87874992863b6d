#pragma once
// Brings a patient export package back into the server: asks for the zip
// (and its password when protected), unzips it into "<app data>/patientImport/",
// reads "patientExport.xml", checks the chart number against the server and
// adds the package as a new patient with its recordsets, images, side
// files, simulation entries and charts.

#include "cuifxdialogbase.h"

#include <QMap>
#include <QStringList>

#include <memory>

class CUIProgressDialog;

namespace kalvora {

class CPatientExportData;
class CPatientExportImage;
class CPatientExportItem;
class CPatientExportRecordSet;
class CPatientInfo;
class CRecordsetData;
class CRecordsetImage;
class CRecordsetVTOSTO;
struct SRecordsetKey;

class CPatientImportDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    // unzipPatientPackage's own results beside the zip helper's codes.
    enum EUnzipResult { eUnzipOk = 0, eUnzipNothing = 104, eUnzipNotPackage = 107, eUnzipIndexUnreadable = 108 };

    explicit CPatientImportDialog(QWidget* parent = nullptr);
    ~CPatientImportDialog() override;

    // Runs the whole import; returns when the user is done.
    void openZipFile();
    int unzipPatientPackage(const QString& password, const QString& zipPath);
    void showPasswordDialog(const QString& zipPath);
    void VerifyChartNumber();
    void addNewPatient(const QString& chartNo);
    CPatientInfo makeNewPatientInfo();

    QString importFolder() const { return m_importFolder; }
    const CPatientExportData* exportData() const { return m_pExportData.get(); }

    static QString makeRecordsetTitle(const QString& stage, const QString& date);
    static QString thumbnailFileName(const QString& fileName, const SRecordsetKey& key);
    static int unzipProgressCallback(int current, int total, void* data);

signals:
    void signalPasswordEnteredCorrect();
    void signalImportPatientDone(QString strCharNo);

public slots:
    void slotPasswordEntered(QString strPassword, QString strZipPath);
    void slotImportProgressUpdate(float fprogress);
    void slotImportProgressIncrease(float fprogressInCrease);

private:
    bool openPatientInfoXml(const QString& path);
    CRecordsetImage makeRecordsetImage(const CPatientExportImage& image, const SRecordsetKey& key) const;
    static CRecordsetVTOSTO makeRecordsetVTOSTO(const CPatientExportItem& entry);
    // The path of a file this package extracted, for a name from the index;
    // empty (and reported) for a name that is not a bare file name.
    QString packageFile(const QString& name, const QString& what, bool report = true);
    void uploadNewRecordSet(const CPatientExportRecordSet& recordSet, const QString& chartNo, float step);
    bool uploadImage(const CPatientExportImage& image, const SRecordsetKey& key, const QString& chartNo, float step,
                     QString* serverFileName);
    int uploadRecordsetThumbnail(const QString& serverFileName, const QString& fileName, const SRecordsetKey& key);
    void uploadImageSideFiles(const QString& fileName, const QString& serverFileName, const SRecordsetKey& key,
                              const QString& modality);
    void repairRegisteredNames(const SRecordsetKey& key);
    void uploadPatientCharts(const QVector<CPatientExportItem>& charts, const QString& chartNo);
    int updatePatientChartOnServer(const QString& chartNo, const QString& updatedDateTime, const QString& chartFileName,
                                   const QString& createdDateTime, int chartType);
    void endImport();
    void removeImportFolder();

    std::unique_ptr<CPatientExportData> m_pExportData;
    QString m_importFolder;
    std::unique_ptr<CRecordsetData> m_pOrthoRecordsetData;
    ::CUIProgressDialog* m_pProgressDialog = nullptr;
    float m_fProgress = 0;
    QMap<QString, QString> m_mapUploadedFileName;
    QMap<QString, QString> m_mapRegisteredFileName;
    // What could not be stored or read, shown once at the end of an import.
    QStringList m_failures;
    QString m_uploadedPhoto;
};

} // namespace kalvora
