/*
 * Makes the module's C++ types known to QML, all as version 1.0 under the URI the engine passes
 * in, and reports the folder the library lies in. Creatable types can be written as elements in a
 * QML file. The uncreatable ones are known by name only, so that QML can use their enums and
 * properties on instances that C++ hands out.
 */
#include "quickpartsplugin.h"

#include "cursor/overridecursor.h"
#include "dragdrop/objectdroparea.h"
#include "gridlines/gridlinesitem.h"
#include "gridlines/gridlinesmodel.h"
#include "gridlines/reflineitem.h"
#include "images/facewarp.h"
#include "images/image.h"
#include "images/imagesmodel.h"
#include "layout/layoutmodel.h"
#include "layout/tile.h"
#include "layout/viewcontroller.h"
#include "libraryfolder.h"
#include "magnifier/magnifierbaseitem.h"
#include "mesh/cameracontroller.h"
#include "mesh/morphmesh.h"
#include "mesh/transformedmesh.h"
#include "mesh/walledtexture.h"
#include "overlays/label.h"
#include "overlays/overlaybackgrounditem.h"
#include "overlays/overlayitem.h"
#include "painting/paintmodel.h"
#include "painting/paintoverlay.h"
#include "tracking/scalerotationtracker.h"

#include <QtQml>

// Called by the QML engine when an import loads the plug-in. The quoted names are what QML files
// write, so changing one breaks those files, while a C++ class can be renamed without touching
// them.
void QuickpartsPlugin::registerTypes(const char* uri)
{
    qmlRegisterType<Overlays::OverlayItem>(uri, 1, 0, "OverlayBaseItem");
    qmlRegisterType<Overlays::OverlayBackgroundItem>(uri, 1, 0, "OverlayBackgroundItem");
    // The last argument is the error text QML reports when a file tries to create the type.
    qmlRegisterUncreatableType<Overlays::LabelsModel>(uri, 1, 0, "LabelsModel", QStringLiteral("Inernal to Overlay Renderer"));
    const QString layoutInternal = QStringLiteral("Internal to Layout Management");
    qmlRegisterUncreatableType<Layout::LayoutModel>(uri, 1, 0, "LayoutModel", layoutInternal);
    qmlRegisterUncreatableType<Layout::Tile>(uri, 1, 0, "Tile", layoutInternal);
    qmlRegisterUncreatableType<Layout::ViewController>(uri, 1, 0, "ViewController", layoutInternal);
    qmlRegisterType<Images::ImagesModel>(uri, 1, 0, "ImagesModel");
    qmlRegisterUncreatableType<Images::Image>(uri, 1, 0, "Image", QStringLiteral("Internal to ImagesModel"));
    qmlRegisterType<Images::FaceWarp>(uri, 1, 0, "FaceWarp");
    qmlRegisterType<DragDrop::ObjectDropArea>(uri, 1, 0, "ObjectDropArea");
    qmlRegisterType<SimpleMesh>(uri, 1, 0, "SimpleMesh");
    qmlRegisterType<MorphMesh>(uri, 1, 0, "MorphMesh");
    qmlRegisterType<WalledTexture>(uri, 1, 0, "WalledTexture");
    qmlRegisterType<CameraController>(uri, 1, 0, "CameraController");
    qmlRegisterType<MagnifierBaseItem>(uri, 1, 0, "MagnifierBaseItem");
    qmlRegisterType<GridLines::GridLinesModel>(uri, 1, 0, "GridLinesModel");
    // QML name and class name differ here and in the next two lines, so a search for one does not
    // find the other.
    qmlRegisterType<GridLines::FixedCountGridLinesModel>(uri, 1, 0, "FixedGridLinesModel");
    qmlRegisterType<GridLines::FixedWidthGridLinesModel>(uri, 1, 0, "FixedWidthLinesModel");
    qmlRegisterType<GridLines::GridLinesItem>(uri, 1, 0, "GridLinesItemImpl");
    qmlRegisterType<GridLines::RefLineItem>(uri, 1, 0, "RefLineItem");
    qmlRegisterType<Painting::PaintOverlay>(uri, 1, 0, "PaintOverlay");
    qmlRegisterType<Painting::PaintModel>(uri, 1, 0, "PaintModel");
    qmlRegisterType<ScaleRotationTracker>(uri, 1, 0, "ScaleRotationTracker");
    qmlRegisterType<OverrideCursor>(uri, 1, 0, "OverrideCursor");
}

// Static, so the folder can be asked for before an engine or a plug-in instance exists.
QString QuickpartsPlugin::libraryFolder()
{
    return quickpartsLibraryFolder();
}
