#pragma once
// "MANAGE RECORDSETS": the current patient's recordsets and the modality slots
// of the chosen one. Local files, dropped files and server images fill the
// slots; every change waits in a list until Save carries it out on the server
// in order (3D models and unassigned server images aside, which go at once),
// and Restore drops the list.

#include "cuifxdialogbase.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "simageeditresult.h"
#include "transfer/cdurablegroup.h"
#include "x9ds/simageinfo.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>

#include <memory>

class CControlitemImageList;
class CControlitemRecordsetImport;
class CManageRecordsetGuide;
class CRecordsetImageListWidgetItem;
class CThumbPane;
class CThumbnailWidget;
class CUIFXControlPanel;
class CUIProgressDialog;
class KpDICOMFile;
class QLabel;
class QListWidgetItem;
class QMimeData;
class QPushButton;
class QSlider;
class QGridLayout;
class QVBoxLayout;

struct SPendingImageChange;
class CImportSaveRequests;

class CImageImportDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    enum EPendingChange { eNone = 0, eRegister = 1, eRemove = 2, eEdit = 3, eImport = 4, eDeleteServerImage = 5 };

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
    void slotCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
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
    void setupControls();
    QWidget* createThumbnailListView();
    QWidget* createSaveRestoreRow();
    QWidget* createThumbnailContainer();
    void createControlPanel();
    void createRecordsetContainer();
    void createImageListContainer(CUIFXControlPanel* panel);
    void createThumbnailWidget();
    void resetThumbnailSlots();
    void initThumbnailSize();
    void applyThumbnailRatio(float ratio);
    void setSaveRestoreEnabled(bool enabled);

    // The recordset and server lists.
    void downloadRecordsetImageList(const kalvora::SRecordsetKey& key);
    void updateThumbnailList(const kalvora::SRecordsetKey& key);
    void reloadServerImageList();
    void reloadRecordsetList();
    void selectRecordset(const kalvora::CRecordset& recordset);
    void handServerImagesToList();
    int indexOfServerImage(const QString& fileName) const;
    int indexOfRecordsetImage(const QString& fileName) const;
    int indexOfModality(const QString& modality) const;
    kalvora::CRecordset currentRecordset() const;
    bool hasCurrentRecordset() const;
    QListWidgetItem* recordsetRowOf(const kalvora::SRecordsetKey& key) const;

    // Adding and removing images.
    bool importLocalFile(kalvora::CRecordsetImage slotImage, const QString& path);
    bool importModelFile(const QString& path, QListWidgetItem* slotItem);
    bool registerServerImage(const QString& fileName, kalvora::CRecordsetImage slotImage, bool emitComplete);
    bool dropOnSlot(QListWidgetItem* item, const QMimeData* mimeData);
    bool dropLocalFile(const kalvora::CRecordsetImage& slotImage, const QString& path);
    void addRegisterChange(const kalvora::CRecordsetImage& image);
    int addImageToCurrentRecordset(const kalvora::CRecordsetImage& image);
    void addRemoveChange(const kalvora::CRecordsetImage& image);
    int removeFromCurrentRecordset(const kalvora::CRecordsetImage& image);
    void deleteServerImage(const QString& fileName);
    void checkCalibration(const kalvora::CRecordsetImage& image);
    void checkRegistration(const kalvora::CRecordsetImage& image);
    void openImageEditor(kalvora::CRecordsetImage image, bool registration);
    void addEditChange(const kalvora::CRecordsetImage& image, const SImageEditResult& result);
    kalvora::CRecordsetImage partnerPhotoOf(const QString& modality);
    kalvora::CRecordsetImage partnerCephOf(const QString& modality);
    bool createKVATagForImage(kalvora::CRecordsetImage& image);
    bool isSupportedImageFile(const QString& path);
    QString modelThumbnailPath(int modalityIndex) const;
    void chooseImageFile(const kalvora::CRecordsetImage& slotImage);
    void chooseModelFile(QListWidgetItem* slotItem);
    void show3DPhotoNotice();
    void showUnsupportedFormat();
    static kalvora::CRecordsetImage slotImageOf(const QListWidgetItem* item);
    // The slots' context menu.
    void confirmRemove(const kalvora::CRecordsetImage& image);
    QVector<kalvora::CRecordsetImage> selectedRecordsetImages();
    void exportImages();
    void copyToClipboard(kalvora::CRecordsetImage image);
    void sendEmail();
    void showFileInformation(const kalvora::CRecordsetImage& image);
    void pasteOnSlot(QListWidgetItem* item);

    // Pending changes.
    void markModified();
    void addPendingChange(SPendingImageChange* change);
    void clearPendingChanges();
    void makeClean();
    bool confirmUnsavedChanges(bool reloadOnDiscard);
    void reloadAfterDiscard();
    int updateImageOnServer(const kalvora::CRecordsetImage& image);
    bool carryOut(SPendingImageChange* change, const QString& chartNo, QStringList* failedNames);
    // Keeps an import in the outbox (into `group`) before its upload goes.
    void keepImport(const SPendingImageChange* change, kalvora::CDurableGroup* group);
    // Sends the side files that `change` must follow (all of them without
    // one), waits for them and finishes them.
    void finishSideSendsBefore(const SPendingImageChange* change, QStringList* failedNames,
                               QList<const SPendingImageChange*>* failed);

    CThumbnailWidget* m_pThumbnailWidget = nullptr;
    CControlitemRecordsetImport* m_pRecordsetItem = nullptr;
    CControlitemImageList* m_pImageListItem = nullptr;
    CManageRecordsetGuide* m_pGuide = nullptr;
    bool m_bModified = false;
    QListWidgetItem* m_pReselectItem = nullptr;
    QVector<kalvora::CRecordsetImage> m_vecRecordsetImages;
    QVector<kpquellarclient::x9ds::SImageInfo> m_vecServerImages;
    QStringList m_lstUnassignedImages;
    QList<SPendingImageChange*> m_lstPendingChanges;
    // The requests of the Save that runs, or nullptr.
    CImportSaveRequests* m_pRequests = nullptr;
    // Imports of that Save whose upload may have been stored (local names).
    QStringList m_maybeStored;
    // Imports a Save kept in the outbox and has not finished: local name to
    // the image's present name (the server's once uploaded).
    QHash<QString, QString> m_keptImports;
    // What the drops wrote without a sync: the next Save makes it durable
    // with its first group, before its first upload.
    std::unique_ptr<kalvora::CDurableGroup> m_pDroppedFiles;
    kalvora::SRecordsetKey m_currentKey;
    CUIProgressDialog* m_pProgressDialog = nullptr;

    // The form.
    QVBoxLayout* m_pGrlControlPanel = nullptr;
    QGridLayout* m_pGrlThumbnailListView = nullptr;
    QGridLayout* m_pGrlThumbnail = nullptr;
    QPushButton* m_pBtnSave = nullptr;
    QPushButton* m_pBtnRestore = nullptr;
    QPushButton* m_pBtnSizeDn = nullptr;
    QPushButton* m_pBtnSizeUp = nullptr;
    QSlider* m_pSldSize = nullptr;
    QLabel* m_pLblInfo = nullptr;
    QLabel* m_pLblInfoText = nullptr;
};

// One change that waits for Save; the dialog owns the records.
struct SPendingImageChange
{
    int kind = CImageImportDialog::eNone;
    QString fileName;
    QString sourceName; // an import's file as the user chose it
    QString localName; // an import's copy in the images folder, its outbox item's name
    kalvora::CRecordsetImage image;
    kpquellarclient::x9ds::SImageInfo serverImage;
    SImageEditResult editResult {};
    QFuture<QByteArray> uploadThumbnail; // an import's JPEG thumbnail for its upload, made beside the drop
};

// The acquisition time of a DICOM file: kalvora::readDicomDateTime of "dicomtext.h".
