#pragma once
// The right-hand side of the patient tab: the recordset and timeline views,
// the switch between them, the thumbnail size in seven steps (stored in the
// local settings, shared with the image dialogs) and the recordset guide, or
// the words that the recordsets could not be read.

#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;

namespace kalvora {
class CRecordset;
}
class CPatientRecordsetGuide;
class CUnsettledStrip;
class CPatientThumbnail;
class CPatientThumbnailRecordset;
class CPatientThumbnailTimeline;
#include "cthumbpane.h"

class CPatientThumbnailFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CPatientThumbnailFrame(QWidget* parent = nullptr);
    ~CPatientThumbnailFrame() override;

    virtual void updatePatientInfo();
    virtual void resetPatientInfo();
    virtual void updateRecordsets();
    // True when the patient's recordset list was read; one that could not be
    // read is read again, and when it still cannot the user is told: false.
    bool readableRecordsets();
    void setImportEnabled(bool enabled);

    CPatientThumbnail* getCurrentThumbnail() const { return m_pShown; }
    CPatientThumbnailRecordset* recordsetView() const { return m_pRecordset; }
    CPatientThumbnailTimeline* timelineView() const { return m_pTimeline; }

    // Step 0..6 stands for (20 * step + 40) / 100; the text is the setting's.
    static float scaleOfStep(int step);
    static int stepOfScale(float scale);
    static QString scaleText(float scale);

signals:
    void signalThumbRecordsetSelectionChanged(CThumbPane* pane, bool bSelected);
    void signalThumbnailViewChanged(int nIndex);
    void signalOpenViewerTabImage(kalvora::SRecordsetKey key, kalvora::CRecordsetImage rsImage);
    void signalDoImageImport();
    void signalAddedRecordset();
    void signalEditRecordset();
    void signalDeleteRecordset();
    void signalRecordsetImageListUpdated(QString strChartNo, kalvora::SRecordsetKey key);
    void signalRecordsetImageUpdated(QString strChartNo, kalvora::SRecordsetKey key, QString strImageFilename);
    void signalRecordsetVTOSTOUpdated(QString strChartNo, kalvora::SRecordsetKey key);

public slots:
    void slotImageImport();
    void slotThumbSizeUp();
    void slotThumbSizeDn();
    void slotThumbSliderChanged(int step);
    void slotViewChanged();
    void slotUpdateZoomSlider();

protected:
    void wheelEvent(QWheelEvent* event) override;
    // Control with the wheel zooms also over the scrolling lists inside,
    // which would otherwise take the wheel first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void storeZoom(float scale);
    // The recordset notifications the frame passes on to one of its views.
    void passUpdatesTo(CPatientThumbnail* view);

    int m_nZoomStep = 3;
    CPatientThumbnail* m_pShown = nullptr;
    CPatientThumbnailRecordset* m_pRecordset = nullptr;
    CPatientThumbnailTimeline* m_pTimeline = nullptr;
    CPatientRecordsetGuide* m_pRecordsetGuide = nullptr;
    CPatientRecordsetGuide* m_pTimelineGuide = nullptr;
    QLabel* m_pRecordsetUnreadable = nullptr;
    QLabel* m_pTimelineUnreadable = nullptr;
    QRadioButton* m_pRadioRecordset = nullptr;
    QRadioButton* m_pRadioTimeline = nullptr;
    QPushButton* m_pBtnImport = nullptr;
    QStackedWidget* m_pStack = nullptr;
    // The recordsets whose create may have been stored, each with its "Check again".
    CUnsettledStrip* m_pUnsettled = nullptr;
    // The images placed in a recordset whose row may have been stored.
    CUnsettledStrip* m_pUnsettledImages = nullptr;
    void showUnsettledRecordsets();
    void checkUnsettledRecordset(const kalvora::CRecordset& sent);
    QSlider* m_pSlider = nullptr;
};
