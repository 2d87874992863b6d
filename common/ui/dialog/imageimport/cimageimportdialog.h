#pragma once
// "MANAGE RECORDSETS": the current patient's recordsets and the modality slots
// of the chosen one. Local files, dropped files and server images fill the
// slots; every change waits in the import's Save (CImportSave) until Save
// carries it out on the server in order (3D models and unassigned server
// images aside, which go at once), and Restore drops it. The dialog asks and
// shows; the Save and its outcome are the Save object's.

#include "cimageimportform.h"
#include "cimportimageedits.h"
#include "cimportsave.h"
#include "cuifxdialogbase.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "simageeditresult.h"

class CControlitemImageList;
class CControlitemRecordsetImport;
class CManageRecordsetGuide;
class CRecordsetImageListWidgetItem;
class CThumbPane;
class CThumbnailWidget;
class CUIFXControlPanel;
class KpDICOMFile;
class QLabel;
class QListWidgetItem;
class QMimeData;

class CImageImportDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CImageImportDialog(QWidget* parent = nullptr);
    ~CImageImportDialog() override;

    // The local copy's name: "dd_HHmmss_zzz_zzz" of the time, a point and the suffix as it is.
    static QString makeLocalFileName(const QDateTime& when, const QString& suffix);

signals:
    void signalAddRecordsetImageComplete(kalvora::CRecordsetImage image);
    void signalUpdateProgress(int percent);
    void signalFinishProgress();
    void signalStartProgress(QString title);

public slots:
    void slotRecordsetAdd();
    void slotRecordsetEdit(kalvora::CRecordset recordset);
    void slotRecordsetDelete(kalvora::CRecordset recordset);
    void slotRecordsetImageClicked(QListWidgetItem* item);
    void slotChooseFile(QListWidgetItem* item);
    bool slotDrop(QListWidgetItem* item, const QMimeData* mimeData);
    void slotRecordsetSelected();
    void slotThumbSizeUp();
    void slotThumbSizeDn();
    void slotThumbSliderChanged(int value);
    void slotRecordsetImageListUpdated(QString chartNo, kalvora::SRecordsetKey key);
    void slotAddRecordsetImageComplete(kalvora::CRecordsetImage image);
    void slotSmartRecordset(CThumbPane* pane);
    void slotRecordsetAdded();
    void slotDeleteServerImage(QString fileName);
    void slotRecordsetSave();
    void slotRecordsetRestore();
    void slotRecordsetCurrentItemChagned(QListWidgetItem* current, QListWidgetItem* previous);
    void slotRecordsetSelectItemDelayed();
    void slotUpdateServerImageList();
    void slotUpdateProgress(int percent);
    void slotFinishProgress();
    void slotStartProgress(QString title);
    void slotContextMenu(const QPoint& position, QListWidgetItem* item);

public:
    // Escape asks about unsaved images as closing does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void connectControls();
    void logDebug(const QString& text) const;
    void resetThumbnailSlots();
    void initThumbnailSize();
    void setSaveRestoreEnabled(bool enabled);

    // The recordset and server lists.
    void downloadRecordsetImageList(const kalvora::SRecordsetKey& key);
    void updateThumbnailList(const kalvora::SRecordsetKey& key);
    void reloadServerImageList();
    void reloadRecordsetList();
    void selectRecordset(const kalvora::CRecordset& recordset);
    void handServerImagesToList();
    kalvora::CRecordset currentRecordset() const;
    bool hasCurrentRecordset() const;

    // Adding and removing images.
    bool importLocalFile(kalvora::CRecordsetImage slotImage, const QString& path);
    bool importModelFile(const QString& path, QListWidgetItem* slotItem);
    // A server image placed in the slot; the words of its tag and thumbnail
    // sends the server did not take (waiting in the outbox) go into *notSent.
    bool registerServerImage(const QString& fileName, kalvora::CRecordsetImage slotImage, bool emitComplete,
                             QStringList* notSent);
    // Tells the user of the sends that wait in the outbox, when there are any.
    void showNotSent(const QStringList& notSent);
    bool dropOnSlot(QListWidgetItem* item, const QMimeData* mimeData);
    bool dropLocalFile(const kalvora::CRecordsetImage& slotImage, const QString& path);
    int addImageToCurrentRecordset(const kalvora::CRecordsetImage& image);
    int removeFromCurrentRecordset(const kalvora::CRecordsetImage& image);
    void deleteServerImage(const QString& fileName);
    CImportImageEdits imageEdits();
    void addEditChange(const kalvora::CRecordsetImage& image, const SImageEditResult& result);
    bool isSupportedImageFile(const QString& path);
    QString chooseFile(const QString& patterns);
    void show3DPhotoNotice();
    void showUnsupportedFormat();
    static kalvora::CRecordsetImage slotImageOf(const QListWidgetItem* item);

    // Pending changes.
    void markModified();
    void makeClean();
    bool confirmUnsavedChanges(bool reloadOnDiscard);
    void reloadChangedLists();
    void showSaveOutcome(const CImportSave::SOutcome& outcome);

    bool m_bModified = false;
    QListWidgetItem* m_pReselectItem = nullptr;
    // The images, the pending changes and their Save.
    CImportSave m_save;
    kalvora::SRecordsetKey m_currentKey;
    SImageImportForm m_form;
};

// The acquisition time of a DICOM file: kalvora::readDicomDateTime of "dicomtext.h".
