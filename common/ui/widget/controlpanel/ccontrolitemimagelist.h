#pragma once
// The "IMAGE LIST" box of the image import dialog. "Server": the patient's
// images on the imaging server, one collapsible pane per acquisition day,
// filtered by modality, day and "not in a recordset", each pane with a
// "Smart Recordset" button. "Local": the image files of a folder, listed by a
// background loader. The thumbnails go into a layout the dialog hands in.

#include "cuifxcontrolpanelitem.h"
#include "x9ds/simageinfo.h"

#include <QStringList>
#include <QVector>

#include <memory>

class CDirectoryTreeWidget;
class CLocalImageUpdater;
class CPatientSmartRecordset;
class CThumbPane;
class CThumbSet;
class CThumbnailWidget;
class QCheckBox;
class QComboBox;
class QLayout;
class QLineEdit;
class QListWidgetItem;
class QRadioButton;
class QStackedWidget;
struct SThumbnailInfo;

class CControlitemImageList : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    CControlitemImageList(QLayout* thumbnailLayout, QWidget* parent = nullptr);
    ~CControlitemImageList() override;

    // Rebuilds the entries, both filters and the panes; ignored while updates are off.
    void setServerImageList(const QVector<kpquellarclient::x9ds::SImageInfo>& images, const QStringList& unassigned);
    void setServerListUpdatesEnabled(bool enabled) { m_bUpdatesEnabled = enabled; }
    void removeServerImage(const QString& fileName);
    // A new, not yet shown dialog with the pane's radiographs; null for a null
    // pane or one without thumbnails. The caller owns and runs it.
    CPatientSmartRecordset* createSmartRecordsetDialog(CThumbPane* pane);
    void setThumbnailRatio(float ratio);

    CThumbSet* thumbSet() const { return m_pThumbSet; }
    CThumbnailWidget* localThumbnails() const { return m_pLocalThumbnails; }
    CDirectoryTreeWidget* directoryTree() const { return m_pTree; }
    QString smartRecordsetHelp() const;
    bool isLoadingLocalImages() const;

    // Names the dialog's services use for the same members.
    void setUpdatesAccepted(bool enabled) { setServerListUpdatesEnabled(enabled); }
    CPatientSmartRecordset* createSmartRecordset(CThumbPane* pane) { return createSmartRecordsetDialog(pane); }

    // Modality name by the server's modality number; empty for an unknown one.
    static QString modalityName(int modality);
    // Index into the image-type list for a server image, or -1.
    static int imageTypeOf(int modality, const QString& acquisitionMode);
    static bool isSmartRecordsetType(int type);

signals:
    void signalSmartRecordset(CThumbPane* pane);
    void signalHideImageInRecordset(bool hide);
    void signalRecordsetAdded();
    void signalDeleteServerImage(QString fileName);

public slots:
    void slotImageServer();
    void slotImageLocal();
    void slotDirectorySelected(const QString& path);
    void slotImagePathEntered();
    void slotModalityChanged(int index);
    void slotDateChanged(int index);
    void slotHideImageInRecordset(bool checked);
    void slotSmartRecordset(CThumbPane* pane);
    void slotSmartRecordsetHelp(const QPoint& global);
    void slotServerImageContextMenu(const QPoint& global, QListWidgetItem* item);
    void slotNewLocalImage(QListWidgetItem* item);

private:
    struct SServerEntry;

    void rebuildPanes();
    CThumbPane* addDatePane(const QString& dateText);
    void updateSmartRecordsetButtons();
    void stopLoader();
    void askDeleteServerImage(const QString& fileName);
    static QString dateTextOf(const QString& acquisitionTime);

    QStringList m_lstModalityNames;
    QStringList m_lstDateTexts;
    QVector<SServerEntry> m_vecEntries;
    QStringList m_lstUnassigned;
    bool m_bUpdatesEnabled = true;
    QStringList m_smartRecordsetSteps; // the help's steps, translated
    QLayout* m_pThumbnailLayout = nullptr;
    float m_fRatio = 1.0f;
    std::unique_ptr<CLocalImageUpdater> m_pLoader;
    int m_nListing = 0;

    CDirectoryTreeWidget* m_pTree = nullptr;
    CThumbnailWidget* m_pLocalThumbnails = nullptr;
    CThumbSet* m_pThumbSet = nullptr;
    QRadioButton* m_pRdoServer = nullptr;
    QRadioButton* m_pRdoLocal = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QComboBox* m_pCmbDate = nullptr;
    QComboBox* m_pCmbModality = nullptr;
    QCheckBox* m_pChkHide = nullptr;
    QLineEdit* m_pEdtPath = nullptr;
};
