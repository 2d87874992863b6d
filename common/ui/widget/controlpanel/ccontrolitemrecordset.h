#pragma once
// Picks the recordset of the current patient that a tab works on: a combo of
// the hub's recordsets, the selected recordset's images as thumbnails and a
// button that asks the tab to manage recordsets. It keeps the hub's selected
// recordset in step with the combo and reports only by signals.

#include "cuifxcontrolpanelitem.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"
#include "sthumbnailstyle.h"

#include <QStringList>

class QComboBox;
class QGridLayout;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class CThumbPane;
class CThumbnailWidget;

class CControlitemRecordset : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    CControlitemRecordset(QWidget* parent, int nListMode);
    ~CControlitemRecordset() override;

    void updateRecordsetList();
    bool selectRecordset(const kalvora::CRecordset& recordset);
    kalvora::CRecordset getSelectedRecordset() const;
    void syncWithSelectedRecordset();
    void clearRecordsetList();
    void setModalityFilter(const QStringList& filter) { m_modalityFilter = filter; }
    void refreshThumbnails();
    void showRecordsetImages(const kalvora::SRecordsetKey& key);
    void onRecordsetImageListUpdated(const QString& chartNo, const kalvora::SRecordsetKey& key,
                                     const QString& fileName);

    // Names other callers use for the same operations.
    void clearRecordsets() { clearRecordsetList(); }
    void refreshImageList() { refreshThumbnails(); }

    CThumbnailWidget* getThumbWidget(int key);
    void addThumbnailWithOrder(CThumbnailWidget* widget, const kalvora::CRecordsetImage& image);

    CThumbPane* thumbPane() const { return m_pThumbPane; }

    // Shows or hides the import button or the thumbnail area, nothing else.
    void setImportButtonVisible(bool bVisible);
    void setThumbnailAreaVisible(bool bVisible);

    // Set by the owner right after construction for 133 x 122 thumbnails without header.
    bool m_bCompactThumbnail = false;

signals:
    void signalImportRecordset();
    void signalCurrentIndexChanged(int nIndex);
    void signalItemDoubleClicked(QListWidgetItem* item);
    void signalRecordsetSelected();

private slots:
    void slotSelectedRecordset(int nIndex);

private:
    bool isThumbnailAreaVisible() const;
    // Shows the thumbnails of the current patient's package that has ended.
    void showArrivedThumbnails(const QString& chartNo, const QStringList& thumbnailFileNames);
    int findRecordset(const kalvora::SRecordsetKey& key) const;
    static int modalityPlace(const QStringList& order, const QString& modality);

    SThumbnailStyle m_thumbnailStyle;
    CThumbPane* m_pThumbPane = nullptr;
    int m_nListMode = 0;
    // Counts the fillings of the thumbnail area; one started while another
    // waits for a thumbnail takes over.
    int m_nThumbnailFilling = 0;
    QStringList m_modalityFilter;

    QComboBox* m_pCmbRecordset = nullptr;
    QWidget* m_pWdgThumbnail = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QGridLayout* m_pGrlThumbnail = nullptr;
    QPushButton* m_pBtnImport = nullptr;
};
