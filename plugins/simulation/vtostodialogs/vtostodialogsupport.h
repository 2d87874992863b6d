#pragma once
// Steps the simulation's morphing and comparing dialogs share: the recordset's
// image of a kind, the titles, the image layers with their calibration and
// stored edits, the movement model rebuilt from the history and the saved
// warped photograph.

#include "cdialogviewtools.h"
#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "dimensionchoice.h"
#include "swarpinghistoryitem.h"
#include "vtosto/crecordsetvtosto.h"

#include <QGridLayout>
#include <QImage>
#include <QString>
#include <QVector>

#include <functional>

class C3DPhotoModifier;
class CUIFXDialogBase;
class QRadioButton;
class QWidget;

namespace viewdeck {
class CView2D;
class CWidget;
}

namespace kalvora::vtostodialog {

// Image kinds of the fixed kind list.
enum EImageKind { eKindPhotoLateral = 0, eKindPhotoPA = 1, eKind3DPhoto = 4, eKindCephaloLateral = 11 };

// The recordset's first image of the kind, or an empty record.
CRecordsetImage recordsetImage(const CRecordset& recordset, int kind);
// "%1 (%2)" of the entry's name and creation date-time, or fallback for an unnamed entry.
QString entryTitle(const CRecordsetVTOSTO& entry, const QString& fallback);
// Adds the picture as the named layer with its calibration and the stored
// edits of its tag file, and selects it.
void addLayer(viewdeck::CView2D* view, const QString& layer, const QString& modality, CRecordsetImage& image,
              const QImage& pixels, const SRecordsetKey& key);
// Fits the photograph's layer to the tile and lays the cephalogram's layer
// over it as the simulation tab shows them: the same centre, the
// cephalogram's scale `cephalogramScale` times the photograph's (0: as tall
// as the photograph, as on a tile wider than both). Fitting each layer to the
// tile on its own would line them up by another edge on a tile of another
// shape and move the tracing off the face.
void fitCephalogramToPhoto(viewdeck::CView2D* view, const QString& photoLayer, const QString& cephLayer,
                           double cephalogramScale);
// The original set, then rows 1.. of the history in order.
void rebuildMovement(CVtoStoMovement& movement, const CVtoStoOverlay& original,
                     const QVector<SWarpingHistoryItem>& history);
// "<images folder>/<photo base name>_warped.jpg".
QString warpedPhotoPath(const CRecordsetImage& photo);
// Warps "LAYER_WAPPING_TARGET" for the movement, draws the moved tracing and
// saves the warped layer as it shows on the view (JPEG, quality 100); the
// saved path, empty when it could not be written.
QString warpAndSavePhoto(viewdeck::CView2D* view, CVtoStoMovement& movement, const CRecordsetImage& photo);
// The cephalogram and the photograph decoded; a missing view or picture is
// told to the user and gives false.
bool decodeImages(viewdeck::CView2D* view, CRecordsetImage& ceph, CRecordsetImage& photo, QImage& cephPixels,
                  QImage& photoPixels, QWidget* parent, const char* owner);
// A "Photo_3D" and a "Photo_PA" image, else the matching warning and false.
bool check3DPhotoImages(const CRecordset& recordset, QWidget* parent);
// The face model's file name: the base name of the 3D photo's tag file followed by ".fg".
QString faceModelFileName(const CRecordset& recordset);
// A 3D photo modifier owned by owner for the simulation, its mesh written to
// "<basePath>.obj"; the caller connects it and starts it.
// The 3D radio of both dialogs: shows the 3D page when the 3D photo is
// prepared or being prepared (false), or when a new preparation is to start
// (true; a cancelled modifier is deleted first); without the photos it goes
// back to 2D (false).
bool switchTo3D(bool prepared, C3DPhotoModifier*& modifier, const CRecordset& recordset, QWidget* page2D,
                QWidget* page3D, QRadioButton* radio2D, QWidget* parent);
C3DPhotoModifier* create3DPhotoModifier(QWidget* owner, const char* component, const CRecordset& recordset,
                                        CVtoStoMovement* movement, const QString& basePath,
                                        const QString& progressText);

// The dialogs' frame: a resizable window of at least 1000 × 680 with the
// tool bar's area over `toolBarColumns` columns, the 2D/3D choice beside it,
// the view area below and the close button.
struct SFrame
{
    SGridArea toolBarArea;
    SDimensionChoice dimension;
    SGridArea viewArea;
};
SFrame buildFrame(CUIFXDialogBase* dialog, const QString& objectName, const QString& title,
                  const QString& dialogName, int toolBarColumns);
// The 2D page (the 2D widget, and what `below2D` makes under it) and the
// hidden 3D page, one over the other in the view area.
void buildPages(const SGridArea& viewArea, viewdeck::CWidget* widget2D, viewdeck::CWidget* widget3D,
                QWidget*& page2D, QWidget*& page3D, const std::function<QWidget*(QWidget* page2D)>& below2D = {});

// The dialog's tool bar in the tool bar's area, without the panning and zoom buttons.
template <class ToolBar, class Dialog> ToolBar* addToolBar(Dialog* dialog, const SGridArea& area, int toolBarFlag)
{
    auto* toolBar = new ToolBar(dialog, area.widget, 1);
    toolBar->setFullSet(toolBarFlag != 0);
    toolBar->initialize(dialog, 1);
    toolBar->hideToolBar();
    area.grid->addWidget(toolBar, 0, 0);
    toolBar->setButtonVisible(Dialog::eBtnPanning, false);
    toolBar->setButtonVisible(Dialog::eBtnZoom, false);
    return toolBar;
}

// Pointer and capture of the dialog's tool bar, wired to its slots of the same names.
template <class Dialog>
CDialogViewTools* addViewTools(Dialog* dialog, viewdeck::CWidget* widget2D, CUIFXToolBarContainer* toolBar)
{
    auto* tools = new CDialogViewTools(dialog, widget2D, toolBar, Dialog::eBtnCaptureViewFrame);
    QObject::connect(tools, &CDialogViewTools::signalPointerCaptureViewFrame, dialog,
                     &Dialog::slotPointerCaptureViewFrame);
    QObject::connect(tools, &CDialogViewTools::signalPointerExit, dialog, &Dialog::slotPointerExit);
    QObject::connect(tools, &CDialogViewTools::signalCaptureComplete, dialog, &Dialog::slotCaptureComplete);
    QObject::connect(tools, &CDialogViewTools::signalCaptureCancelled, dialog, &Dialog::slotCaptureCancelled);
    QObject::connect(tools, &CDialogViewTools::signalShortcut, dialog, &Dialog::slotHandleShortCut);
    return tools;
}

} // namespace kalvora::vtostodialog
