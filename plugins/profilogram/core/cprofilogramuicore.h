#pragma once
// The profilogram tab's UI core: the tab page with its recordset, options and
// image items, the normal data of the server (asked for once), the first
// lateral cephalogram of the chosen recordset with its tracing and the
// landmarks "Ricketts" constructs from it, and the drawing of the patient's
// profilogram against the normal polygons of the patient's sex and age,
// laid on Nasion or Sella and turned parallel to the FH or S-N line.

#include "ccephanalyzing.h"
#include "csimulationuicore.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "simagefileinfo.h"
#include "soverlayinfo.h"
#include "zezedor/sprofilogramnormaldata.h"

#include <QKeySequence>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>
#include <QTransform>
#include <QVector2D>
#include <QVector>

class CControlitemImage;
class CControlitemProfilogram;
class CControlitemRecordset;
class CUIFXControlPanelitemContainer;

namespace viewdeck {
class CView;
class CView2D;
}

namespace kalvora {

class CTagInfo;

using SProfilogramNormalData = kpquellarclient::zezedor::SProfilogramNormalData;
// Landmark name to its normal position, x then y.
using NormalPointMap = QMap<QString, QVector<double>>;

class CProfilogramUICore : public CSimulationUICore
{
    Q_OBJECT
public:
    explicit CProfilogramUICore(QObject* plugin);
    ~CProfilogramUICore() override;

    CUIFXTabPage* createTabPage() override;
    void onActivate();
    void onDeactivate();
    void updateGenderFromPatient();
    void requestNormalData();

    // Image loading and analysis.
    void loadImageToView(viewdeck::CView* view, CRecordset recordset, CRecordsetImage image);
    void reloadShownImage();
    void clearView();
    void setupImageAnalysis(viewdeck::CView* view, const QString& modality);
    bool hasProfilogramLandmarks() const;
    viewdeck::SOverlayInfo findImageOverlay(const QString& name) const;
    void showPatientInfoOverlay(const QSharedPointer<CTagInfo>& tagInfo, viewdeck::CView* view);
    void savePatientInfoOverlay();

    // Normal data and alignment.
    NormalPointMap normalPoints(int gender, double age) const;
    double currentAgeValue() const;
    void scaleNormalPoints(NormalPointMap& map) const;
    void updateNormalRotation(const NormalPointMap& map);
    void updateNormalTranslation(const NormalPointMap& map);
    QVector<QVector2D> mapNormalPoints(const NormalPointMap& map) const;
    QString originLandmarkName() const;
    QString parallelLineStartName() const;
    QString parallelLineEndName() const;
    // The age class of a recordset: 8.5 without a stage, else by the Hellman
    // stage of the stored dental age (dental-age setting 1) or by the whole years.
    static double ageClassValue(const QString& stage, int dentalAgeSetting, int dentalAge, int years);
    // The built-in normal table of a gender (0 male, any other value female).
    static NormalPointMap builtInNormalPoints(int gender);

    // Drawing.
    void refreshProfilogram();
    void drawPatientProfilogram();
    void drawCurrentAgeNormal();
    void drawAllAgeNormals();
    void addProfilogramLines(const QVector<QVector2D>& polygon, const viewdeck::SOverlayStyleInfo& style);
    void showAgeLegend(bool show);
    void showProfilogramLegend(bool show);

    static const QStringList& profilogramLandmarks();
    const QVector<double>& ageClasses() const { return m_vecAgeClasses; }
    const QVector<SProfilogramNormalData>& normalData() const { return m_vecNormalData; }
    void setNormalData(const QVector<SProfilogramNormalData>& data) { m_vecNormalData = data; }
    const QVector<viewdeck::SOverlayInfo>& imageOverlays() const { return m_vecImageOverlays; }
    double scale() const { return m_dScale; }
    QTransform rotationTransform() const { return m_rotation; }
    QTransform translationTransform() const { return m_translation; }
    CControlitemRecordset* recordsetItem() const { return m_pRecordsetItem; }
    CControlitemProfilogram* optionsItem() const { return m_pOptionsItem; }
    CControlitemImage* imageItem() const { return m_pImageItem; }

public slots:
    void slotRecordsetSelectionChanged(VBOOL bFromActive) override;
    void slotUpdate();
    void slotRecordsetSelected();
    void slotAddImageToView(viewdeck::CView* view, QString modality);
    void slotResizeTabpage();
    void slotClickedXray(VBOOL bChecked);
    void slotHandleShortCut(const QKeySequence& key);

private:
    CUIFXControlPanelitemContainer* createRecordsetItem();
    CUIFXControlPanelitemContainer* createProfilogramOptionItem();
    CUIFXControlPanelitemContainer* createImageItem();
    void onNormalDataError(int code);
    viewdeck::CView2D* selectedView2D() const;
    QSharedPointer<CTagInfo> shownImageTag(viewdeck::CView* view) const;
    void drawNormal(int gender, double age);

    CControlitemRecordset* m_pRecordsetItem = nullptr;
    CControlitemProfilogram* m_pOptionsItem = nullptr;
    CCephAnalyzing m_analyzing;
    QVector<SProfilogramNormalData> m_vecNormalData;
    QVector<double> m_vecAgeClasses;
    QVector<viewdeck::SOverlayInfo> m_vecImageOverlays;
    QTransform m_translation;
    QTransform m_rotation;
    double m_dScale = 11.0;
    bool m_bActivating = false;
    viewdeck::SImageFileInfo m_shownImage;
    QString m_strLastChartNo;
};

} // namespace kalvora
