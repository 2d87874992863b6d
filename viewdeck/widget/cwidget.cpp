/*
 * Shows the tiles of one layout in a Qt Quick scene and passes that layout's events on as the
 * widget's own signals. The constructor settles the OpenGL format, makes a one-tile default layout
 * and then loads main.qml, which can reach the tile model through the context property
 * _currentLayout. setLayout swaps layouts: it publishes the model, keeps the pointer the view
 * calls delegate to, and links the signals. That pointer clears itself when the layout is deleted,
 * and the view calls then answer empty or null. Captures whiten the view backgrounds for one grab;
 * toasts go to a view or the root object.
 */
#include "widget/cwidget.h"

#include "layout/clayout.h"
#include "layout/layoutmodel.h"
#include "logsink.h"
#include "view/cview.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "view/cviewvideo.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "quickpartsplugin.h"

namespace viewdeck {

namespace {
const char* const kLogComponent = "Main";
} // namespace

// Shared by all widgets of the process, so one successful probe serves them all.
int CWidget::m_openGLVerMajor = 0;
int CWidget::m_openGLVerMinor = 0;

CWidget::CWidget()
    : QQuickWidget(static_cast<QWidget*>(nullptr))
{
    QSurfaceFormat surface = format();
    if (isAvailableOpenGL32()) {
        surface.setVersion(3, 2);
        surface.setProfile(QSurfaceFormat::CoreProfile);
    } else {
        Logsink::GetInstance().Log(kLogComponent, Logsink::Warning, QStringLiteral("OpenGL 3.2 is not available."));
        surface.setProfile(QSurfaceFormat::CompatibilityProfile);
    }
    surface.setSamples(16);
    setFormat(surface);
    engine()->addImportPath(QStringLiteral("qrc:/"));
    // The module's plug-in is the library this program linked, wherever it lies.
    engine()->addPluginPath(QuickpartsPlugin::libraryFolder());
    setResizeMode(QQuickWidget::SizeRootObjectToView);
    setClearColor(QColor::fromRgbF(0.3, 0.3, 0.3));
    initDefaultLayout();
    // Loaded last, so that the import path, the plug-in path and _currentLayout are already in
    // place when the QML resolves them.
    setSource(QUrl(QStringLiteral("qrc:/main.qml")));
}

// "Desktop OpenGL" here is Qt's LibGL module type.
bool CWidget::isAvailableOpenGL32()
{
    if (QOpenGLContext::openGLModuleType() != QOpenGLContext::LibGL)
        return false;
    // Zero for both numbers means no probe has succeeded yet. A failed probe leaves them at zero,
    // so the next widget tries again.
    if (m_openGLVerMajor == 0 && m_openGLVerMinor == 0) {
        QOffscreenSurface surface;
        surface.create();
        // Declared after the surface, so the context is destroyed first.
        QOpenGLContext context;
        if (context.create() && context.makeCurrent(&surface)) {
            const QPair<int, int> version = context.format().version();
            m_openGLVerMajor = version.first;
            m_openGLVerMinor = version.second;
            context.doneCurrent();
        }
        Logsink::GetInstance().Log(kLogComponent, Logsink::Info,
                                   QStringLiteral("opengl version %1.%2").arg(m_openGLVerMajor).arg(m_openGLVerMinor));
    }
    // 3.1 fails and 3.2 passes by the second half; 4.0 passes by the first, whatever its minor
    // number. A failed probe, 0.0, counts as not available.
    return m_openGLVerMajor > 3 || (m_openGLVerMajor == 3 && m_openGLVerMinor > 1);
}

// The delete runs in the body, before the base class ends, so engine() still works when the
// layout's destroyed handler resets _currentLayout. If another layout was set, the pointer is null
// and nothing is deleted; that layout stays with its owner.
CWidget::~CWidget()
{
    // While the scene is still there to let go of its model.
    delete m_defaultLayout.data();
}

void CWidget::initDefaultLayout()
{
    auto* layout = new CLayout();
    // The model has to exist before setLayout, which hands layoutModel() to the scene. The
    // rectangle is in fractions of the widget: from 0,0 with width and height 1 it covers
    // everything.
    layout->createLayoutModel({STileInfo{QString(), QRectF(0, 0, 1, 1)}});
    // Called while m_defaultLayout still names an earlier default layout, if there is one, so that
    // setLayout can dispose of it. Only then does the pointer take the new one.
    setLayout(layout);
    m_defaultLayout = layout;
    // Comes after setLayout, so signals the layout emits while making its views already reach the
    // widget's listeners.
    layout->createViewsByLayout();
}

void CWidget::setLayout(CLayout* layout)
{
    // Null is ignored: the layout shown so far stays.
    if (!layout)
        return;
    // The widget's own layout goes once another one is shown; the scene
    // lets go of its items on its next pass.
    if (m_defaultLayout && m_defaultLayout != layout) {
        m_defaultLayout->deleteLater();
        // Cleared at once, though the object lives until the event loop deletes it: from here on
        // the widget has no layout of its own.
        m_defaultLayout = nullptr;
    }
    m_layout = layout;
    engine()->rootContext()->setContextProperty(QStringLiteral("_currentLayout"),
                                                QVariant::fromValue(layout->layoutModel()));
    // Deleted while shown: the scene lets go of its model at once.
    connect(layout, &QObject::destroyed, this, [this, layout] {
        // A QPointer is already null when destroyed is emitted, so null here means the layout
        // shown has gone. If a newer layout is shown, m_layout points to that one and its model
        // stays; this is the case when the default layout's deferred deletion comes through.
        if (m_layout.isNull() || m_layout.data() == layout)
            engine()->rootContext()->setContextProperty(QStringLiteral("_currentLayout"),
                                                        QVariant::fromValue<QObject*>(nullptr));
    });
    // Signal to signal, with the arguments unchanged. A new layout signal reaches the widget's
    // listeners only if it gets its own line here.
    connect(layout, &CLayout::signalRequestImageFromLayout, this, &CWidget::signalRequestImage);
    connect(layout, &CLayout::signalRequestMeshFromLayout, this, &CWidget::signalRequestMesh);
    connect(layout, &CLayout::signalRequestVideoFromLayout, this, &CWidget::signalRequestVideo);
    connect(layout, &CLayout::signalOverlayCreated, this, &CWidget::signalOverlayCreated);
    connect(layout, &CLayout::signalOverlayCreatingCanceled, this, &CWidget::signalOverlayCreatingCanceled);
    connect(layout, &CLayout::signalRequestOverlayContextMenu, this, &CWidget::signalRequestOverlayContextMenu);
    connect(layout, &CLayout::signalMouseEventOnView, this, &CWidget::signalMouseEventOnView);
    connect(layout, &CLayout::signalMouseEventOnTitle, this, &CWidget::signalMouseEventOnTitle);
    connect(layout, &CLayout::signalSplineKeypointAdded, this, &CWidget::signalSplineKeypointAdded);
    connect(layout, &CLayout::signalSplineKeypointMoved, this, &CWidget::signalSplineKeypointMoved);
    connect(layout, &CLayout::signalSplineKeypointSelected, this, &CWidget::signalSplineKeypointSelected);
    connect(layout, &CLayout::signalSplineKeypointDragged, this, &CWidget::signalSplineKeypointDragged);
    connect(layout, &CLayout::signalSelectedViewChanged, this, &CWidget::signalSelectedViewChanged);
    connect(layout, &CLayout::signalSelectedOverlayChanged, this, &CWidget::signalSelectedOverlayChanged);
    connect(layout, &CLayout::signalHoveredOverlayChanged, this, &CWidget::signalHoveredOverlayChanged);
    connect(layout, &CLayout::signalLandmarkDragged, this, &CWidget::signalLandmarkDragged);
    connect(layout, &CLayout::signalLandmarkDraggingFinished, this, &CWidget::signalLandmarkDraggingFinished);
    connect(layout, &CLayout::signalLandmarkDraggedNotChangePos, this, &CWidget::signalLandmarkDraggedNotChangePos);
    connect(layout, &CLayout::signalViewToBeChanged, this, &CWidget::signalViewToBeChanged);
    connect(layout, &CLayout::signalRubberbandRegionSelected, this, &CWidget::signalRubberbandRegionSelected);
    connect(layout, &CLayout::signalImageMappingRegionSelected, this, &CWidget::signalImageMappingRegionSelected);
    connect(layout, &CLayout::signalSelectedImageMoved, this, &CWidget::signalSelectedImageMoved);
    connect(layout, &CLayout::signalSelectedImageZoomed, this, &CWidget::signalSelectedImageZoomed);
    connect(layout, &CLayout::signalSelectedImageRotated, this, &CWidget::signalSelectedImageRotated);
    connect(layout, &CLayout::signalVideoRepeatOneEnabledChanged, this, &CWidget::signalVideoRepeatOneEnabledChanged);
    connect(layout, &CLayout::signalVideoRepeatAllEnabledChanged, this, &CWidget::signalVideoRepeatAllEnabledChanged);
    connect(layout, &CLayout::signalVideoPlayingFinished, this, &CWidget::signalVideoPlayingFinished);
    connect(layout, &CLayout::signalImageBrightnessChanged, this, &CWidget::signalImageBrightnessChanged);
    connect(layout, &CLayout::signalImageContrastChanged, this, &CWidget::signalImageContrastChanged);
    connect(layout, &CLayout::signalMorphingRunningChanged, this, &CWidget::signalMorphingRunningChanged);
    connect(layout, &CLayout::signalOverlaysUnderCursor, this, &CWidget::signalOverlaysUnderCursor);
    connect(layout, &CLayout::signalLandmarksUnderCursor, this, &CWidget::signalLandmarksUnderCursor);
    connect(layout, &CLayout::signalRequestShowContextMenu, this, &CWidget::signalRequestShowContextMenu);
    connect(layout, &CLayout::signalCreatingLandmarkMoving, this, &CWidget::signalCreatingLandmarkMoving);
    connect(layout, &CLayout::signalMorph3DExportProgressUpdate, this, &CWidget::signalMorph3DExportProgressUpdate);
    connect(layout, &CLayout::signalMorph3DExportFinished, this, &CWidget::signalMorph3DExportFinished);
    connect(layout, &CLayout::signalMagnifierViewerMoved, this, &CWidget::signalMagnifierViewerMoved);
    connect(layout, &CLayout::signalDropRefused, this, &CWidget::signalDropRefused);
}

void CWidget::createViewsByLayout()
{
    if (m_layout)
        m_layout->createViewsByLayout();
}

// An empty list without a layout, so loops over the views, as in grabFramebuffer, simply do
// nothing.
QList<CView*> CWidget::views() const { return m_layout ? m_layout->views() : QList<CView*>(); }

CView* CWidget::selectedView() const { return m_layout ? m_layout->selectedView() : nullptr; }

CView* CWidget::viewByDedicatedModality(const QString& modality) const
{
    return m_layout ? m_layout->viewByDedicatedModality(modality) : nullptr;
}

CView* CWidget::replaceSelectedView(EViewType type) { return m_layout ? m_layout->replaceSelectedView(type) : nullptr; }

// Hides the base class function of the same name, which is not virtual: a call through a
// QQuickWidget pointer gets the capture without white backgrounds.
QImage CWidget::grabFramebuffer()
{
    const QList<CView*> all = views();
    QList<QColor> backgrounds;
    bool other = false;
    for (CView* view : all) {
        // Saved in the order of the view list, since the restoring loop pairs colours and views by
        // index.
        backgrounds.append(view->backgroundColor());
        view->setBackgroundColor(Qt::white);
        // One view that is not 2D is enough; with 2D views only, the event loop passes below are
        // skipped.
        other = other || view->viewType() != ViewType2D;
    }
    // A 3-D (Qt 3D) or video scene takes the white background only through
    // the event loop; a grab renders at once but shows the old colour there.
    // The user's clicks and keys wait until the capture is done.
    if (other) {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Needed even where the render target's image replaces this one, because this call renders the
    // frame that is then read. Without a window or target, this image is the result.
    QImage image = QQuickWidget::grabFramebuffer();
    // Mesa's read-back of a multisampled widget is black; the render target is right.
    if (QOpenGLFramebufferObject* target = quickWindow() ? quickWindow()->renderTarget() : nullptr)
        image = target->toImage();
    // Restored only after the image has been copied out, so the white stays out of the user's
    // settings.
    for (int i = 0; i < all.size(); ++i)
        all.at(i)->setBackgroundColor(backgrounds.at(i));
    return image;
}

void CWidget::showToastPopup(SToastPopupInfo info, CView* view)
{
    // A view shows the toast itself; the scene's own toast object is left as it is.
    if (view) {
        view->showToastPopup(info);
        return;
    }
    // Searched by object name in the whole tree under the root. There is no root object if the QML
    // failed to load, and the toast is then dropped silently.
    QQuickItem* toast = rootObject() ? rootObject()->findChild<QQuickItem*>(QStringLiteral("toastPopup")) : nullptr;
    if (!toast)
        return;
    // Hidden first, so that the last line is a real change of visibility even while an earlier
    // toast is up, and the new texts and colours are set out of sight.
    toast->setProperty("visible", false);
    toast->setProperty("positionProp", int(info.position));
    toast->setProperty("textProp", info.strText);
    toast->setProperty("timeoutProp", info.timeout);
    toast->setProperty("textFamilyProp", info.font.family());
    toast->setProperty("textPixelSizeProp", info.font.pixelSize());
    // The popup takes only bold or not: weight 57 is still plain, 58 is bold.
    toast->setProperty("textBoldProp", info.font.weight() > 57);
    toast->setProperty("textColorProp", info.strTextColor);
    toast->setProperty("horizontalAlignProp", info.horizontalAlignment);
    toast->setProperty("textStyleProp", int(info.textStyle));
    toast->setProperty("textStyleColorProp", info.strTextStyleColor);
    toast->setProperty("bgColor", info.strBackgroundColor);
    toast->setProperty("borderColor", info.strBorderColor);
    toast->setProperty("borderWidthPop", info.borderWidth);
    toast->setProperty("visible", true);
}

void CWidget::showToastPopup(QString text, CView* view, EToastPopupPosition position, int timeout)
{
    // Fields not set here keep what the record starts with. The other overload then chooses
    // between view and widget, so a null view means the same in both.
    SToastPopupInfo info;
    info.strText = text;
    info.position = position;
    info.timeout = timeout;
    showToastPopup(info, view);
}

// Lets other code raise the request as if a layout had made it; setLayout links the signals
// directly and does not pass through here.
void CWidget::slotRequestImageFromLayout(CView2D* view, SImageFileInfo imageInfo) { emit signalRequestImage(view, imageInfo); }

void CWidget::slotRequestMeshFromLayout(CView3D* view, SMeshFileInfo meshInfo) { emit signalRequestMesh(view, meshInfo); }

} // namespace viewdeck

namespace {
// Widget and layout signals name the views unqualified; plug-ins connect by that text.
void registerViewTypes()
{
    // The text has to match the signal signatures, which leave out the namespace; under the
    // qualified name alone, Qt would not find the type when it looks up an argument by its text.
    qRegisterMetaType<viewdeck::CView*>("CView*");
    qRegisterMetaType<viewdeck::CView2D*>("CView2D*");
    qRegisterMetaType<viewdeck::CView3D*>("CView3D*");
    qRegisterMetaType<viewdeck::CViewVideo*>("CViewVideo*");
}
} // namespace

// Runs when the library is loaded, so the names are known before the first widget or connection
// exists.
Q_CONSTRUCTOR_FUNCTION(registerViewTypes)
