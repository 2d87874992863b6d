#pragma once
// The superimposition's "COMPARING" dialog: the lateral photos of the checked
// data sets side by side, one tile per data set (at most nine), a treatment
// simulation's photo warped to the soft-tissue profile it predicts. Images are
// looked up by their view keys in the recordset-image list the tab hands over.

#include "ccomparingtoolbar.h"
#include "cuifxdialogbase.h"

#include "data/recordset/crecordsetimage.h"
#include "svtostorecords.h"
#include "vtosto/ssimulationdataitem.h"

#include <QImage>
#include <QKeySequence>
#include <QSharedPointer>
#include <QSize>
#include <QVector>

#include <memory>

class CDialogViewTools;
class QRadioButton;

namespace viewdeck {
class CLayout;
class CView2D;
class CWidget;
struct STileInfo;
} // namespace viewdeck

namespace kalvora {
class CTagInfo;
}

class CComparingDialog : public CUIFXDialogBase, public CComparingToolBar::IEventHandler
{
    Q_OBJECT
public:
    // Tool-bar buttons.
    enum EButton { eBtnPanning = 0, eBtnZoom = 1, eBtnCaptureViewFrame = 2, eBtnPointer = 3 };
    // Image keys inside a tile.
    static const QString kPhotoKey;      // "LAYER_WAPPING_TARGET"
    static const QString kCephalogramKey; // "LAYER_CEPHALO_FOREGROUND"

    // nToolBarFlag: 0 the short tool bar (capture, pointer), else the full one.
    explicit CComparingDialog(int nToolBarFlag = 0, QWidget* parent = nullptr);
    ~CComparingDialog() override;

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    // Called in this order before exec.
    void setDimensionChoiceVisible(bool bVisible);
    bool isDimensionChoiceVisible() const;
    // The first data set's recordset takes the captures.
    void setSimulationDataList(const SSimulationDataList& dataSets);
    SSimulationDataList simulationDataList() const { return m_dataSets; }
    void setAnalysisName(const QString& name) { m_analysisName = name; }
    QString analysisName() const { return m_analysisName; }
    void setRecordsetImageList(const QVector<kalvora::CRecordsetImage*>& images) { m_recordsetImages = images; }
    QVector<kalvora::CRecordsetImage*> recordsetImageList() const { return m_recordsetImages; }
    void setControlPointList(const QVector<SVtoStoControlPoint>& points) { m_controlPoints = points; }
    QVector<SVtoStoControlPoint> controlPointList() const { return m_controlPoints; }
    void setSimulationSettingList(const QVector<SVtoStoSetting>& settings) { m_settings = settings; }
    QVector<SVtoStoSetting> simulationSettingList() const { return m_settings; }

    // Columns (width) and rows (height) of the grid for n tiles.
    static QSize gridSize(int n);
    // One tile per data set with a lateral photo, row by row.
    static QVector<viewdeck::STileInfo> tileInfos(const SSimulationDataList& dataSets);

    void showComparison();
    void fitImagesToViews();
    bool isComparisonEmpty() const;
    // The key's image file's calibrated spacing; 0.0818136 when it has none.
    double getPixelSpacing(const QString& fileName) const;
    kalvora::CRecordsetImage findRecordsetImage(const QString& fileName) const;
    QImage getImage(const QString& fileName) const;
    QSharedPointer<kalvora::CTagInfo> getTagInfo(const QString& fileName) const;

    CComparingToolBar* toolBar() const { return m_pToolBar; }
    CDialogViewTools* viewTools() const { return m_pViewTools; }
    viewdeck::CWidget* viewWidget() const { return m_pViewWidget; }
    // The 2D tile of the data set with that key name, else null.
    viewdeck::CView2D* viewOfDataSet(const QString& name) const;

public slots:
    void slotCaptureViewFrame(bool bChecked);
    void slotCaptureComplete();
    void slotCaptureCancelled();
    void slotPointer(bool bChecked);
    void slotPointerExit();
    void slotPointerCaptureViewFrame(bool bChecked);
    void slotHandleShortCut(const QKeySequence& key);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The tile's key name: its title, else its acceptable modality.
    static QString tileName(viewdeck::CView2D* view);
    void showDataSet(viewdeck::CView2D* view, const SSimulationDataItem& dataSet);

    CComparingToolBar* m_pToolBar = nullptr;
    CDialogViewTools* m_pViewTools = nullptr;
    QWidget* m_pDimensionChoice = nullptr;
    QRadioButton* m_pRadio2D = nullptr;
    QRadioButton* m_pRadio3D = nullptr;
    viewdeck::CWidget* m_pViewWidget = nullptr;
    std::unique_ptr<viewdeck::CLayout> m_layout;

    SSimulationDataList m_dataSets;
    QString m_analysisName;
    QVector<kalvora::CRecordsetImage*> m_recordsetImages;
    QVector<SVtoStoControlPoint> m_controlPoints;
    QVector<SVtoStoSetting> m_settings;
};
