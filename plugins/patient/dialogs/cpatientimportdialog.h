#pragma once
// Brings a patient export package back into the server: asks for the zip
// (and its password when protected), unzips it into "<app data>/patientImport/",
// reads "patientExport.xml", checks the chart number against the server and
// either merges the ticked fields, recordsets and charts into the server
// patient of that chart number (shown side by side) or adds the package as a
// new patient with its recordsets, images, side files, simulation entries and
// charts.

#include "cuifxdialogbase.h"
#include "spatientdisplayinfo.h"
#include "szipbound.h"
#include "transfer/coutbox.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <memory>

class CUIProgressDialog;
class CThumbPane;
class CThumbSet;
class CThumbnailWidget;
class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
struct SThumbnailInfo;

namespace kalvora {

class CPatientExportData;
class CPatientExportImage;
class CPatientExportItem;
class CPatientExportRecordSet;
class CPatientInfo;
class CRecordset;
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

    // What a patient package may unpack. It holds every image of a patient's
    // visits: 20 GiB in all. Its largest file is a 3D photo package, which
    // unpacks to at most 1 GiB (k3DPhotoZipBound) and is at most that stored;
    // a DICOM image the viewer can open holds less (its pixels take 30 bytes
    // and more each on their 2 GiB way to the screen, so its stored samples
    // are some hundred megabytes at most). So 1 GiB a file. The export
    // writes a few files an image; a patient has some thousands of images.
    static constexpr SZipBound kPatientZipBound {quint64(20) << 30, quint64(1) << 30, 200000};

    explicit CPatientImportDialog(QWidget* parent = nullptr);
    ~CPatientImportDialog() override;

    // Runs the whole import; returns when the user is done.
    void openZipFile();
    int unzipPatientPackage(const QString& password, const QString& zipPath);
    void showPasswordDialog(const QString& zipPath);
    // The message for a package the zip helper refused as too large, too big
    // for the disk or damaged; false for any other result.
    bool showRefusedPackage(int result);
    // The first entry of the package that leads out of its folder, when the
    // entries that stay inside hold no patient information; empty otherwise.
    // Names are read without the password, so this is told before one is asked.
    static QString escapingEntryOfPackage(const QString& zipPath);
    // Whether an entry of the package is enciphered: a read error of one
    // that is not is damage, never a wrong password.
    static bool packageIsEncrypted(const QString& zipPath);
    void VerifyChartNumber();
    void addNewPatient(const QString& chartNo);
    CPatientInfo makeNewPatientInfo();
    // The side-by-side view of the package and the server patient; OK merges.
    int execMergeDialog();

    // The patient fields of the merge view, in the order of its rows.
    enum EField {
        ePhoto, eName, eGender, eBirth, eRace, eDoctor1, eDoctor2, eJob, eSocialID, ePhone, eMobile, eEmail,
        eAddress, eZipcode, eFieldCount
    };
    QCheckBox* fieldCheckBox(EField field) const { return m_fields[field].check; }
    QLineEdit* serverFieldEdit(EField field) const { return m_fields[field].orthoEdit; }
    QLabel* serverPhotoLabel() const { return m_pOrthoPhoto; }
    QCheckBox* selectAllCheckBox() const { return m_pChkAll; }
    CThumbSet* importThumbSet() const { return m_pImportThumbSet; }
    CThumbSet* serverThumbSet() const { return m_pOrthoThumbSet; }
    CThumbPane* importChartPane() const { return m_pImportChartPane; }
    CThumbPane* serverChartPane() const { return m_pOrthoChartPane; }

    QString importFolder() const { return m_importFolder; }
    const CPatientExportData* exportData() const { return m_pExportData.get(); }

    static QString makeRecordsetTitle(const QString& stage, const QString& date);
    static QString thumbnailFileName(const QString& fileName, const SRecordsetKey& key);
    static int unzipProgressCallback(int current, int total, void* data);
    // Finishes an import into a new patient, or a merge into an existing one,
    // that an earlier run kept and did not live to end (the outbox's sender of
    // the kind, see CPatientImportSave): 0 once every step is stored.
    static int finishKeptImport(const COutbox::SItem& item);

signals:
    void signalPasswordEnteredCorrect();
    void signalImportPatientDone(QString strCharNo);

public slots:
    void slotPasswordEntered(QString strPassword, QString strZipPath);
    void slotClickedChkPatientAll(bool bIsAll);
    void slotClickedChkImportPatientAddress(bool bIsChecked) { showField(eAddress, bIsChecked); }
    void slotClickedChkImportPatientZipcode(bool bIsChecked) { showField(eZipcode, bIsChecked); }
    void slotClickedChkImportPatientBirth(bool bIsChecked) { showField(eBirth, bIsChecked); }
    void slotClickedChkImportPatientSocialID(bool bIsChecked) { showField(eSocialID, bIsChecked); }
    void slotClickedChkImportPatientPhoto(bool bIsChecked) { showField(ePhoto, bIsChecked); }
    void slotClickedChkImportPatientRace(bool bIsChecked) { showField(eRace, bIsChecked); }
    void slotClickedChkImportPatientPhone(bool bIsChecked) { showField(ePhone, bIsChecked); }
    void slotClickedChkImportPatientDoctor2(bool bIsChecked) { showField(eDoctor2, bIsChecked); }
    void slotClickedChkImportPatientDoctor1(bool bIsChecked) { showField(eDoctor1, bIsChecked); }
    void slotClickedChkImportPatientGender(bool bIsChecked) { showField(eGender, bIsChecked); }
    void slotClickedChkImportPatientEmail(bool bIsChecked) { showField(eEmail, bIsChecked); }
    void slotClickedChkImportPatientName(bool bIsChecked) { showField(eName, bIsChecked); }
    void slotClickedChkImportPatientMobile(bool bIsChecked) { showField(eMobile, bIsChecked); }
    void slotClickedChkImportPatientJob(bool bIsChecked) { showField(eJob, bIsChecked); }
    void slotClickedButtonBox(QAbstractButton* pButton);
    void slotPaneToggleSelected(CThumbPane* pSelectedPane, bool bIsSelected);
    void slotImportProgressUpdate(float fprogress);
    void slotImportProgressIncrease(float fprogressInCrease);

private:
    struct SFieldRow {
        QCheckBox* check = nullptr;
        QLineEdit* importEdit = nullptr;
        QLabel* orthoLabel = nullptr;
        QLineEdit* orthoEdit = nullptr;
    };

    // The merge view.
    void buildForm();
    void showField(EField field, bool checked);
    QString importFieldText(EField field) const;
    QString serverFieldText(EField field) const;
    // The package marks the field withheld (anonymised), or has no value for it.
    bool isWithheld(EField field) const;
    bool importFieldEmpty(EField field) const;
    static void showPicture(QLabel* label, const QString& path);
    void updateImportPatientInfoUI();
    void updateKalvoraPatientInfoUI();
    void updateImportPatientRecordsetChartUI();
    void loadServerRecordsetUI();
    void loadServerPatientCharts();
    void onServerRecordsetImagesLoaded(const QString& chartNo, const SRecordsetKey& key);
    void onServerVTOSTOLoaded(const QString& chartNo, const SRecordsetKey& key);
    struct SServerChart {
        QString created;
        QString updated;
        int type = 0;
        QString fileName;
    };
    void onServerChartsFetched(bool ok, const QVector<SServerChart>& charts);
    // A server file in the import folder's "server/" subfolder, fetched when missing; empty when it cannot be.
    QString serverFile(int fileType, const QString& name);
    QString downloadServerPatientPhoto(const QString& photoName) { return serverFile(10, photoName); }
    CThumbSet* makeThumbSet(bool withSignal);
    CThumbPane* addNamedPane(CThumbSet* set, const QString& name);
    CThumbPane* makeChartPane(CThumbSet* set, QVBoxLayout* place, bool selectable);
    static CThumbnailWidget* categoryWidget(CThumbPane* pane, int key, bool titled = true);
    static QString categoryTitle(int key);
    static int imageCategory(const CRecordsetImage& image);
    void fillExportedRecordsetPane(CThumbPane* pane, const CPatientExportRecordSet& recordSet);
    void addImageItems(CThumbPane* pane, const CRecordsetImage& image);
    SThumbnailInfo makeImageInfo(const CRecordsetImage& image, bool traced) const;
    static SThumbnailInfo makeSimulationInfo(const CRecordsetVTOSTO& entry, const SRecordsetKey& key);
    SThumbnailInfo makeChartThumbnailInfo(int chartType, const QString& created, const QString& updated,
                                          const QString& fileName, const QString& thumbnail, bool server) const;
    void mergeRecordsetPaneUI(CThumbPane* pane);
    void mergeChartPaneUI(CThumbPane* pane);
    void mergeThumbnailWidgetUI(CThumbPane* pane, int key, int index);
    static void copyPaneWidgets(CThumbPane* from, CThumbPane* to, const char* owner);
    static QString noneIfEmpty(const QString& text);

    // The merge upload: its choices read from the view into a plan (false
    // when the server's patient or its images could not be read), then
    // stored step by step, as one kept item where it can be kept.
    bool makeMergePlan(QJsonObject* plan);
    void storeMergeInto(const QString& chartNo, const QJsonObject& plan);
    void updatePatientInfoOnServer(const QString& chartNo, const QJsonObject& plan);
    void updateRecordSetToServer(const QJsonObject& plan);
    void updateExportRecordSetToServer(const CPatientExportRecordSet& recordSet, const QJsonObject& planned, float step);
    void updateChartToServer(const QJsonObject& plan);
    void reportFailure(const QString& what, const QString& name);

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
    // True when every chart was stored and registered.
    bool uploadPatientCharts(const QVector<CPatientExportItem>& charts, const QString& chartNo);
    int updatePatientChartOnServer(const QString& chartNo, const QString& updatedDateTime, const QString& chartFileName,
                                   const QString& createdDateTime, int chartType);
    // The package's recordsets and charts stored into the new patient, as
    // one kept item where it can be kept; the item taken when every step
    // was stored, else left to the outbox.
    void storePackageInto(const QString& chartNo);
    // Called by the add dialog before each press's add: the import is kept
    // (first press) or takes that press's patient.
    void keepBeforeAdd(const CPatientInfo& patient, const QString& addId);
    // After a restart: the new patient the item was kept for, added where
    // its add was not stored, or the patient it goes into; 0 once the server
    // holds it.
    static int addKeptPatient(const COutbox::SItem& item);
    // The kept item taken when every step was stored, else left to the outbox.
    void settleKept();
    QJsonObject keptDetails() const;
    // A recordset of the patient on the server with the day and fields of
    // `record`: 1, 0 when there is none, -1 when the list could not be read.
    int findStoredRecordset(const CRecordset& record);
    void endImport();
    void removeImportFolder();

    std::unique_ptr<CPatientExportData> m_pExportData;
    QString m_importFolder;
    // The dialog's own recordset data of the chart number it works on.
    std::unique_ptr<CRecordsetData> m_pOrthoRecordsetData;
    SPatientDisplayInfo m_serverDisplayInfo;
    QString m_serverBirthText;
    CThumbSet* m_pImportThumbSet = nullptr;
    CThumbSet* m_pOrthoThumbSet = nullptr;
    // Hidden, filled like m_pOrthoThumbSet from the server, for reverting the preview.
    CThumbSet* m_pOrthoThumbSetCopy = nullptr;
    // The chart panes (their headers are hidden, so they have no name to be found by).
    CThumbPane* m_pImportChartPane = nullptr;
    CThumbPane* m_pOrthoChartPane = nullptr;
    CThumbPane* m_pOrthoChartPaneCopy = nullptr;
    bool m_serverPatientLoaded = false;
    bool m_chartsSelecting = false;
    bool m_closing = false;
    ::CUIProgressDialog* m_pProgressDialog = nullptr;
    float m_fProgress = 0;
    QMap<QString, QString> m_mapUploadedFileName;
    QMap<QString, QString> m_mapRegisteredFileName;
    // What could not be stored or read, shown once at the end of an import.
    QStringList m_failures;
    QString m_indexFile;
    // The kept item of the import under way; empty when it is not kept.
    QString m_keptImport;
    // After a restart: each step looks on the server before it stores.
    bool m_finishing = false;
    // A step the server did not take (not a refused package file).
    bool m_unsent = false;
    // What the server held before a merge: never taken for what it stored.
    QSet<QString> m_imagesBefore;
    QSet<QString> m_chartsBefore;

    // The form of the merge view.
    SFieldRow m_fields[eFieldCount];
    QCheckBox* m_pChkAll = nullptr;
    QLabel* m_pImportPhoto = nullptr;
    QLabel* m_pOrthoPhoto = nullptr;
    QLabel* m_pLblImportChart = nullptr;
    QLabel* m_pLblImportChartKalvora = nullptr;
    QLabel* m_pLblImportRecordsetTitle = nullptr;
    QLabel* m_pLblImportChartTitle = nullptr;
    QLabel* m_pLblOrthoRecordsetTitle = nullptr;
    QLabel* m_pLblOrthoPatientChart = nullptr;
    QVBoxLayout* m_pVblImportRecordset = nullptr;
    QVBoxLayout* m_pVblImportChart = nullptr;
    QVBoxLayout* m_pVblOrthoRecordset = nullptr;
    QVBoxLayout* m_pVblOrthoPatientChart = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};

} // namespace kalvora
