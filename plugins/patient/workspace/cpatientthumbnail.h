#pragma once
// The common base of the patient tab's two thumbnail views: the item records,
// the thumbnail groups and their order, the pop-up and pane menus, opening an
// image by double click, the selection rules, the thumbnail size and the
// hold-back of painting while many thumbnails arrive.

#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"
#include "sthumbnailinfo.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class QListWidgetItem;
class QMenu;
class QTimer;
class CThumbnailWidget;
#include "cthumbpane.h"
class CThumbSet;

namespace kalvora {
class CRecordsetVTOSTO;
}

class CPatientThumbnail : public QWidget
{
    Q_OBJECT
public:
    // Group keys of the panes.
    enum EGroup { eGroupImages = 0, eGroupCaptured = 1, eGroupUserGenerated = 3 };

    explicit CPatientThumbnail(QWidget* parent);
    ~CPatientThumbnail() override;

    virtual void updatePatientInfo();
    virtual void resetPatientInfo();
    virtual void updateRecordsets();
    virtual void clearThumbnails();
    virtual void loadThumbnails();
    // Copies the caller owns.
    virtual QList<kalvora::CRecordset*> getSelectedRecordsets();

    int getSelectedItemCount() const;
    bool isOnlyUserGeneratedSelected() const;
    // The export dialog for the selected images; the file information of the first.
    void exportSelectedImages();
    // The selected images as e-mail attachments.
    void sendSelectedImagesByEmail();
    void showFileInformation();
    void showFileInformationOf(const SThumbnailInfo& item);
    // The image edit dialog for the item's image (with its film counterpart).
    void editImage(const SThumbnailInfo& item);

    CThumbSet* thumbSet() const { return m_pThumbSet; }
    float thumbnailRatio() const { return m_fRatio; }

    // The pop-up menu of a selected item, as it would be shown (null otherwise);
    // the caller owns it.
    QMenu* createThumbnailContextMenu(QListWidgetItem* item, bool reloadAfterChange);
    // The selected upper and lower 3D models to the linked aligner program
    // through the linkage file; true when the program was started.
    bool handModelsToViewer(const QString& viewer);

    // Item records (URL slots: 0 file or entry name, 1 modality, 2 imported or
    // created, 3 "TRACED", 4 traced, 5 recordset date, 6 recordset number).
    // The thumbnail decoded here, on the caller's side.
    static SThumbnailInfo makeImageItem(kalvora::CRecordsetImage image, const kalvora::SRecordsetKey& key);
    // The same record with the loading placeholder while the thumbnail is
    // decoded on the pictures' worker; the image's items show it once it is
    // made, unless the panes were cleared or another patient came meanwhile.
    SThumbnailInfo makeShownImageItem(kalvora::CRecordsetImage image, const kalvora::SRecordsetKey& key);
    static SThumbnailInfo makeAnalysisItem(const SThumbnailInfo& imageItem, const kalvora::CRecordsetImage& image);
    static SThumbnailInfo makeSimulationItem(const kalvora::CRecordsetVTOSTO& entry, const kalvora::SRecordsetKey& key);
    static int groupOfImage(const kalvora::CRecordsetImage& image);
    static bool isSameItem(const SThumbnailInfo& a, const SThumbnailInfo& b);
    static kalvora::SRecordsetKey keyOfItem(const SThumbnailInfo& info);
    static QString currentChartNo();

signals:
    void signalSizeUp();
    void signalSizeDn();
    void signalSizeSet(float fScale);
    void signalOpenViewerTabImage(kalvora::SRecordsetKey key, kalvora::CRecordsetImage rsImage);
    void signalEditRecordset();
    void signalDeleteRecordset();

public slots:
    void slotSizeUp();
    void slotSizeDn();
    void slotSizeSet(float fScale);
    void slotShowThumbset();
    virtual void slotRecordsetImageListUpdated(QString strChartNo, kalvora::SRecordsetKey key);
    virtual void slotRecordsetImageUpdated(QString strChartNo, kalvora::SRecordsetKey key, QString strImageFilename);
    virtual void slotVTOSTODataListUpdated(QString strChartNo, kalvora::SRecordsetKey key);
    virtual void slotThumbWidgetContextMenu(QPoint pt, QListWidgetItem* pItem);
    void slotThumbWidgetItemPressed(QListWidgetItem* pItem);
    void slotThumbWidgetItemDoubleClicked(QListWidgetItem* pItem);
    void slotUpdateRecordset();
    void slotPaneMenuClicked(CThumbPane* pPane, QPoint pt);

protected:
    int findOrAddPane(const QString& title, bool sorted);
    CThumbnailWidget* groupWidget(CThumbPane* pane, int key);
    CThumbnailWidget* groupWidgetOfImage(CThumbPane* pane, const kalvora::CRecordsetImage& image);
    void updateOrInsertItem(CThumbnailWidget* widget, const SThumbnailInfo& info);
    void insertItemInModalityOrder(CThumbnailWidget* widget, const SThumbnailInfo& info);
    void arrangeGroups(const QList<int>& keys);
    void showThumbnailContextMenu(QPoint pt, QListWidgetItem* item, bool reloadAfterChange);
    void addModelViewerMenu(QMenu* menu);
    QVector<kalvora::CRecordsetImage> selectedImageRecords() const;
    void runImageEdit(kalvora::CRecordsetImage image, bool hasCounterpart, const kalvora::SRecordsetKey& key);
    void startShowTimer();
    void shortenShowTimer();
    // False, with the log line, for a notification about another patient.
    bool checkChartNo(const QString& chartNo) const;
    // Shows the thumbnails of the current patient's package that has ended.
    void showArrivedThumbnails(const QString& chartNo, const QStringList& thumbnailFileNames);

private:
    static SThumbnailInfo makeImageItemWithoutThumbnail(const kalvora::CRecordsetImage& image,
                                                        const kalvora::SRecordsetKey& key);
    // Starts the decode of the image's thumbnail for its items; false when
    // there was nothing to decode (the image holds what it has).
    bool decodeThumbnailForItems(kalvora::CRecordsetImage* image, const kalvora::SRecordsetKey& key);
    // A decoded thumbnail put into the image's own items still loading.
    void showDecodedThumbnail(quint64 filling, const QString& chartNo, const kalvora::SRecordsetKey& key,
                              const kalvora::CRecordsetImage& image);

    bool confirmRemoval();
    void copyToClipboard(const SThumbnailInfo& info);
    void removeFromRecordset(const SThumbnailInfo& info, bool reloadAfterChange, bool captured);
    void removeSelectedFromRecordset();
    void deleteSimulation(const SThumbnailInfo& info, bool reloadAfterChange);
    void reportRefusal(const QString& name, int result);

    float m_fRatio = 1.0f;
    CThumbSet* m_pThumbSet = nullptr;
    QTimer* m_pShowTimer = nullptr;
    // Counts the clearings of the panes: a decode begun before one is dropped.
    quint64 m_nFilling = 0;
};
