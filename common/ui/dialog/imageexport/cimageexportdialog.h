#pragma once
// Export of chosen recordset images of the current patient to a folder or to
// a CD/DVD: as they are or converted to BMP, JPG, PNG or TIF, optionally with
// an information text file beside each image, with the patient attributes of
// DICOM files anonymised when the privacy policy asks for it, and optionally
// packed into a zip with a password. Run it through kalvora::execExportDialog.

#include "cuifxdialogbase.h"
#include "data/recordset/crecordsetimage.h"

#include <QAbstractItemDelegate>
#include <QStringList>
#include <QVector>

class CUIProgressDialog;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

class CImageExportDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CImageExportDialog(const QVector<kalvora::CRecordsetImage>& images, QWidget* parent = nullptr);
    ~CImageExportDialog() override;

    // What the last export did: delivered to its destination (or handed to
    // the disc writer); false when it stopped, failed or the folder chooser
    // was cancelled.
    bool isDelivered() const { return m_bDelivered; }
    // The images with the file names the export gave them (renamed, converted).
    QVector<kalvora::CRecordsetImage> images() const { return m_images; }

signals:
    void signalUpdateProgress(int index);
    void signalFinishReadyExport();

private slots:
    void slotButtonBox(QAbstractButton* button);
    void slotCheckedShowZipPassword(bool checked);
    void slotCheckedZipFile(bool checked);
    void slotShowContextMenu(const QPoint& position);
    void slotRenameItem();
    void slotListWidgetEditEnd(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void slotDataCommited(QWidget* editor);
    void slotFinishReadyExport();
    void slotUpdateProgress(int value);
    void slotFileFormatChanged(const QString& text);

private:
    void buildForm();
    void copyImagesToTemp();
    void initControls();
    void connectSignals();
    void fillImageList();

    void runExport();
    // Fills the export folder; false (with the file in m_strFailedFile) when a
    // copy or a conversion failed. Touches no widget: it may run on a pool thread.
    bool readyExport(const QString& format);
    bool convertImages(const QString& format);
    void finishExport();

    void writeImageInfoFiles(const QString& folder, bool anonymize);
    void writeImageInfoFile(const QString& filePath, bool anonymize);
    void writeDicomInfoFile(const QString& filePath, bool anonymize);
    void saveInfoText(const QString& imageFilePath, const QStringList& lines);
    kalvora::CRecordsetImage findImageByFileName(const QString& filePath) const;
    // False, with the file named to the user, when a DICOM file cannot be anonymised.
    bool anonymizeDicomFiles(const QString& folder);
    bool anonymizeDicomFile(const QString& filePath);
    bool createZipFile();
    // Number of files delivered; 0 when cancelled or nothing could be copied.
    int saveToLocalFolder();
    bool burnToDisc();

    void warn(const QString& text);

    QString m_strCopyFolder;
    QStringList m_listCopies;
    QString m_strExportFolder;
    QString m_strDestinationFolder;
    QString m_strZipFilePath;
    bool m_bHas3DPhoto = false;
    QVector<kalvora::CRecordsetImage> m_images;
    QString m_strFileFormat;
    CUIProgressDialog* m_pProgressDialog = nullptr;
    QStringList m_listInfoFiles; // written by this export; never taken for DICOM
    QString m_strFailedFile; // written by the export worker, read after it returned
    QString m_strFailedReason; // why, where the writer said it
    bool m_bDelivered = false;

    QDialogButtonBox* m_pButtonBox = nullptr;
    QRadioButton* m_pRdoLocal = nullptr;
    QRadioButton* m_pRdoCD = nullptr;
    QListWidget* m_pLstImages = nullptr;
    QCheckBox* m_pChkInfoFile = nullptr;
    QLabel* m_pLblType = nullptr;
    QLabel* m_pLblFormat = nullptr;
    QComboBox* m_pCmbFormat = nullptr;
    QCheckBox* m_pChkZip = nullptr;
    QLabel* m_pLblPassword = nullptr;
    QLineEdit* m_pEdtPassword = nullptr;
    QCheckBox* m_pChkShowPassword = nullptr;
    QLabel* m_pLblAnonymizeTitle = nullptr;
    QGroupBox* m_pGrbAnonymize = nullptr;
    QRadioButton* m_pRdoAnonymizeUse = nullptr;
    QRadioButton* m_pRdoAnonymizeNot = nullptr;
};

namespace kalvora {

// Runs the dialog when the logged-in user may export data; otherwise the
// user is told and -99 is returned without showing it.
int execExportDialog(QDialog* dialog);

} // namespace kalvora
