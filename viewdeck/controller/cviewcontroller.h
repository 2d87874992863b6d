/*
 * Exposes a view's settings to QML as properties over private fields. Values come in through the
 * setters and the invokable mouse calls, and go out through change signals and the two mouse
 * signals. Nothing is drawn here: grid, reference-line, border and shortcut values are stored and
 * announced for whoever binds to them. A subclass that shares another controller's boxes should do
 * so before its QML reads them.
 */
#pragma once
// The controller base of every view: pointer, tools, grid and reference-line
// state, seven information boxes, the toast, the frame, and mouse reports.

#include "viewdeck_global.h"
#include "smouseeventdata.h"

#include "information/informationmodel.h"
#include "information/toastpopupmodel.h"
#include "layout/viewcontroller.h"
#include "painting/paintmodel.h"

#include <QColor>
#include <QString>

namespace viewdeck {

// Every writable property has a NOTIFY signal, so bindings follow it. The read-only ones are
// CONSTANT: QML gets no notice if what they return changes later. A new setting needs a field with
// a default, a getter, a setter that emits only on change, and the property line.
class VIEWDECK_EXPORT CViewController : public Layout::ViewController
{
    Q_OBJECT
    Q_PROPERTY(bool panningEnabled READ panningEnabled WRITE setPanningEnabled NOTIFY panningEnabledChanged)
    Q_PROPERTY(bool zoomingEnabled READ zoomingEnabled WRITE setZoomingEnabled NOTIFY zoomingEnabledChanged)
    Q_PROPERTY(bool captureEnabled READ captureEnabled WRITE setCaptureEnabled NOTIFY captureEnabledChanged)
    Q_PROPERTY(Painting::PaintModel* paintModel READ paintModel CONSTANT)
    Q_PROPERTY(bool pointerEnabled READ pointerEnabled WRITE setPointerEnabled NOTIFY pointerEnabledChanged)
    Q_PROPERTY(int pointerDrawMode READ pointerDrawMode WRITE setPointerDrawMode NOTIFY pointerDrawModeChanged)
    Q_PROPERTY(int pointerBrushSize READ pointerBrushSize WRITE setPointerBrushSize NOTIFY pointerBrushSizeChanged)
    Q_PROPERTY(QString pointerBrushColor READ pointerBrushColor WRITE setPointerBrushColor NOTIFY pointerBrushColorChanged)
    Q_PROPERTY(bool gridLineEnabled READ gridLineEnabled WRITE setGridLineEnabled NOTIFY gridLineEnabledChanged)
    Q_PROPERTY(int gridLineThickness READ gridLineThickness WRITE setGridLineThickness NOTIFY gridLineThicknessChanged)
    Q_PROPERTY(float gridLineOpacity READ gridLineOpacity WRITE setGridLineOpacity NOTIFY gridLineOpacityChanged)
    Q_PROPERTY(QString gridLineColor READ gridLineColor WRITE setGridLineColor NOTIFY gridLineColorChanged)
    Q_PROPERTY(int defaultGridSize READ defaultGridSize WRITE setDefaultGridSize NOTIFY defaultGridSizeChanged)
    Q_PROPERTY(bool refLineEnabled READ refLineEnabled WRITE setRefLineEnabled NOTIFY refLineEnabledChanged)
    Q_PROPERTY(bool refLineVisible READ refLineVisible WRITE setRefLineVisible NOTIFY refLineVisibleChanged)
    Q_PROPERTY(bool refLineAddHorizontalEnabled READ refLineAddHorizontalEnabled WRITE setRefLineAddHorizontalEnabled NOTIFY refLineaddHorizontalEnabledChanged)
    Q_PROPERTY(bool refLineAddVerticalEnabled READ refLineAddVerticalEnabled WRITE setRefLineAddVerticalEnabled NOTIFY refLineAddVerticalEnabledChanged)
    Q_PROPERTY(bool refLineRemoveEnabled READ refLineRemoveEnabled WRITE setRefLineRemoveEnabled NOTIFY refLineRemoveEnabledChanged)
    Q_PROPERTY(bool refLineCenterLineVisible READ refLineCenterLineVisible WRITE setRefLineCenterLineVisible NOTIFY refLineCenterLineVisibleChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(InformationModel* topLeftInfo READ topLeftInfo CONSTANT)
    Q_PROPERTY(InformationModel* topRightInfo READ topRightInfo CONSTANT)
    Q_PROPERTY(InformationModel* bottomLeftInfo READ bottomLeftInfo CONSTANT)
    Q_PROPERTY(InformationModel* bottomRightInfo READ bottomRightInfo CONSTANT)
    Q_PROPERTY(InformationModel* topCenterInfo READ topCenterInfo CONSTANT)
    Q_PROPERTY(InformationModel* bottomCenterInfo READ bottomCenterInfo CONSTANT)
    Q_PROPERTY(InformationModel* topInfoList READ topInfoList CONSTANT)
    Q_PROPERTY(ToastPopupModel* toastPopup READ toastPopup CONSTANT)
    Q_PROPERTY(float borderThickness READ borderThickness WRITE setBorderThickness NOTIFY borderThicknessChanged)
    Q_PROPERTY(bool shortcutZoomEnabled READ shortcutZoomEnabled WRITE setShortcutZoomEnabled NOTIFY shortcutZoomEnabledChanged)
    Q_PROPERTY(bool shortcutRotateEnabled READ shortcutRotateEnabled WRITE setShortcutRotateEnabled NOTIFY shortcutRotateEnabledChanged)
    Q_PROPERTY(bool shortcutPanEnabled READ shortcutPanEnabled WRITE setShortcutPanEnabled NOTIFY shortcutPanEnabledChanged)
    Q_PROPERTY(QString translateStringNoImage READ translateStringNoImage CONSTANT)
    Q_PROPERTY(QString translateStringNone READ translateStringNone CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)

public:
    // The title given here is only the starting one; setTitle() can replace it, and clone() passes
    // on the current one.
    CViewController(const QString& qmlFile, const QString& title);

    // A controller with the same file and title that keeps only the background.
    Layout::ViewController* clone(QObject* parent) const override;

    bool panningEnabled() const { return m_panningEnabled; }
    bool zoomingEnabled() const { return m_zoomingEnabled; }
    bool captureEnabled() const { return m_captureEnabled; }
    // Made in the constructor and never replaced, which fits its CONSTANT property.
    Painting::PaintModel* paintModel() const { return m_paintModel; }
    bool pointerEnabled() const { return m_pointerEnabled; }
    int pointerDrawMode() const { return m_pointerDrawMode; }
    int pointerBrushSize() const { return m_pointerBrushSize; }
    QString pointerBrushColor() const { return m_pointerBrushColor; }
    bool gridLineEnabled() const { return m_gridLineEnabled; }
    int gridLineThickness() const { return m_gridLineThickness; }
    // The plain factor, 1.0 for opaque; its effect on the colour shows in gridLineColor().
    float gridLineOpacity() const { return m_gridLineOpacity; }
    // The stored colour with the opacity as its alpha, "#AARRGGBB".
    QString gridLineColor() const;
    int defaultGridSize() const { return m_defaultGridSize; }
    // Enabled and visible are separate flags: setting one changes neither the other nor the tools
    // below.
    bool refLineEnabled() const { return m_refLineEnabled; }
    bool refLineVisible() const { return m_refLineVisible; }
    // At most one of the next three is true, and all three are false until a tool is chosen.
    bool refLineAddHorizontalEnabled() const { return m_refLineAddHorizontalEnabled; }
    bool refLineAddVerticalEnabled() const { return m_refLineAddVerticalEnabled; }
    bool refLineRemoveEnabled() const { return m_refLineRemoveEnabled; }
    bool refLineCenterLineVisible() const { return m_refLineCenterLineVisible; }
    QString title() const { return m_title; }
    // This and the next five getters may return boxes that belong to another controller, so
    // callers must not delete them or assume that changes stay within this view.
    InformationModel* topLeftInfo() const { return m_topLeftInfo; }
    InformationModel* topRightInfo() const { return m_topRightInfo; }
    InformationModel* bottomLeftInfo() const { return m_bottomLeftInfo; }
    InformationModel* bottomRightInfo() const { return m_bottomRightInfo; }
    InformationModel* topCenterInfo() const { return m_topCenterInfo; }
    InformationModel* bottomCenterInfo() const { return m_bottomCenterInfo; }
    // Belongs to this controller even after the other boxes are shared, so views with shared boxes
    // can still show different lists.
    InformationModel* topInfoList() const { return m_topInfoList; }
    // The boxes by the views' index: 0 top left, 1 top right, 2 bottom left,
    // 3 bottom right, 4 top centre, 5 bottom centre, 6 top list; none otherwise.
    InformationModel* informationModel(int index) const;
    ToastPopupModel* toastPopup() const { return m_toastPopup; }
    float borderThickness() const { return m_borderThickness; }
    bool shortcutZoomEnabled() const { return m_shortcutZoomEnabled; }
    bool shortcutRotateEnabled() const { return m_shortcutRotateEnabled; }
    bool shortcutPanEnabled() const { return m_shortcutPanEnabled; }
    // Looked up on each call, though as a CONSTANT property QML has no signal to read it again.
    QString translateStringNoImage() const;
    QString translateStringNone() const { return QString(); }
    QColor backgroundColor() const { return m_backgroundColor; }

    // The setters take any value of their type without a range check, so limits are up to the
    // caller.
    void setPanningEnabled(bool enabled);
    void setZoomingEnabled(bool enabled);
    void setCaptureEnabled(bool enabled);
    void setPointerEnabled(bool enabled);
    void setPointerDrawMode(int mode);
    void setPointerBrushSize(int size);
    void setPointerBrushColor(const QString& color);
    void setGridLineEnabled(bool enabled);
    void setGridLineThickness(int thickness);
    // Meant for 0.0 to 1.0, the range QColor takes for alpha. Changing it also announces
    // gridLineColor.
    void setGridLineOpacity(float opacity);
    // The text is stored as given and parsed only when gridLineColor() is read. Its own alpha has
    // no effect: "#80FF0000" with opacity 1.0 reads back as "#ffff0000", and so does "red".
    void setGridLineColor(const QString& color);
    void setDefaultGridSize(int size);
    void setRefLineEnabled(bool enabled);
    void setRefLineVisible(bool visible);
    // Switching on one of the three tools switches off whichever other was on and reports that
    // first. Switching one off does not bring back the tool used before it.
    void setRefLineAddHorizontalEnabled(bool enabled);
    void setRefLineAddVerticalEnabled(bool enabled);
    void setRefLineRemoveEnabled(bool enabled);
    void setRefLineCenterLineVisible(bool visible);
    void setBorderThickness(float thickness);
    void setShortcutZoomEnabled(bool enabled);
    void setShortcutRotateEnabled(bool enabled);
    void setShortcutPanEnabled(bool enabled);
    // Unlike the other appearance settings, this one is carried over by clone().
    void setBackgroundColor(const QColor& color);

    // Clears the pointer's scribbles.
    void resetPointer();
    // Keeps no state in spite of the word toggle: each call emits signalRefLineResetAll, and the
    // reset itself is up to the receivers.
    void toggleRefLineResetAll();

    // Invokable from QML with plain numbers; a caller that has no modifier keys to report can
    // leave out the last argument.
    Q_INVOKABLE void leftMouseBtnClicked(float x, float y, int modifier = 0);
    Q_INVOKABLE void rightMouseBtnClicked(float x, float y, int modifier = 0);
    Q_INVOKABLE void leftMouseBtnDoubleClicked(float x, float y, int modifier = 0);
    // Takes distances instead of a position; they travel in the same x and y fields as a click's
    // coordinates.
    Q_INVOKABLE void wheelRotated(float distX, float distY, int modifier = 0);
    // Reported through mouseEventOnTitle, so a listener on the view's signal does not see it.
    Q_INVOKABLE void titleLeftMouseBtnDoubleClicked(float x, float y);

public slots:
    // A slot, so a signal carrying a QString can be connected to it directly; it is the property's
    // WRITE function too.
    void setTitle(QString title);

signals:
    // The change signals carry the new value and are sent after it has been stored.
    void panningEnabledChanged(bool enabled);
    void zoomingEnabledChanged(bool enabled);
    void captureEnabledChanged(bool enabled);
    void pointerEnabledChanged(bool enabled);
    void pointerDrawModeChanged(int mode);
    void pointerBrushSizeChanged(int size);
    void pointerBrushColorChanged(QString color);
    void gridLineEnabledChanged(bool enabled);
    void gridLineThicknessChanged(int thickness);
    void gridLineOpacityChanged(float opacity);
    // Sent for a new colour and for a new opacity, since the property's value combines both.
    void gridLineColorChanged(QString color);
    void defaultGridSizeChanged(int size);
    void refLineEnabledChanged(bool enabled);
    void refLineVisibleChanged(bool visible);
    // The lower-case "add" is part of the name: the NOTIFY entry, the setters' emits and any
    // connection must spell it the same way.
    void refLineaddHorizontalEnabledChanged(bool enabled);
    void refLineAddVerticalEnabledChanged(bool enabled);
    void refLineRemoveEnabledChanged(bool enabled);
    void refLineCenterLineVisibleChanged(bool visible);
    void titleChanged(QString title);
    void borderThicknessChanged(float thickness);
    void shortcutZoomEnabledChanged(bool enabled);
    void shortcutRotateEnabledChanged(bool enabled);
    void shortcutPanEnabledChanged(bool enabled);
    void backgroundColorChanged(QColor color);
    // Carries presses, double clicks and wheel turns alike; eventType and button tell them apart,
    // and a wheel turn has Qt::NoButton.
    void mouseEventOnView(SMouseEventData data);
    void mouseEventOnTitle(SMouseEventData data);
    // Has no arguments, as this class holds no list of reference lines, only the flags about them.
    void signalRefLineResetAll();

protected:
    // Does nothing here and leaves the root item untouched; subclasses override it for views that
    // need preparation.
    void setup(QQuickItem* rootItem) override;
    // Shows the six corner and centre boxes of source (still owned by it); the top list stays our own.
    void shareInformationModels(const CViewController& source);

private:
    // The one place where SMouseEventData is filled: a new field has to be set here to reach both
    // mouse signals.
    void emitMouse(void (CViewController::*signal)(SMouseEventData), int type, int button, float x, float y, int modifier);

    // The fields from here to the toast are set in the constructor's initialiser list. C++
    // initialises them in the order declared here, so keep the two orders alike.
    QString m_title;
    Painting::PaintModel* m_paintModel;
    // This and the next five pointers start at our own boxes and may later point to another
    // controller's, so they must not be deleted here.
    InformationModel* m_topLeftInfo;
    InformationModel* m_topRightInfo;
    InformationModel* m_bottomLeftInfo;
    InformationModel* m_bottomRightInfo;
    InformationModel* m_topCenterInfo;
    InformationModel* m_bottomCenterInfo;
    InformationModel* m_topInfoList;
    ToastPopupModel* m_toastPopup;
    // Panning, zooming, capture and the pointer start off, so a view has to switch on what it
    // wants to offer.
    bool m_panningEnabled = false;
    bool m_zoomingEnabled = false;
    bool m_captureEnabled = false;
    bool m_pointerEnabled = false;
    int m_pointerDrawMode = 0;
    // Kept while the pointer is off, so size and colour can be set before it is enabled.
    int m_pointerBrushSize = 3;
    QString m_pointerBrushColor = QStringLiteral("red");
    bool m_gridLineEnabled = false;
    int m_gridLineThickness = 1;
    // Holds the colour without the opacity applied. Storing the composed text here instead would
    // mix the two settings, which have separate setters.
    QString m_gridLineColor = QStringLiteral("#FFFFFF");
    float m_gridLineOpacity = 1.0f;
    bool m_refLineEnabled = false;
    bool m_refLineVisible = false;
    int m_defaultGridSize = 50;
    // The all-off start keeps the rule of at most one active tool. Write these three flags only
    // through their setters or together with the matching signals, or QML shows a stale tool
    // state.
    bool m_refLineAddHorizontalEnabled = false;
    bool m_refLineAddVerticalEnabled = false;
    bool m_refLineRemoveEnabled = false;
    // On by default, while m_refLineVisible starts off; the two are stored independently.
    bool m_refLineCenterLineVisible = true;
    float m_borderThickness = 2.0f;
    // The shortcut flags start on, unlike the panning and zooming flags above, and no setter here
    // links the two groups.
    bool m_shortcutZoomEnabled = true;
    bool m_shortcutPanEnabled = true;
    bool m_shortcutRotateEnabled = true;
    // Has an opaque default, so a view has a background even if nobody sets one.
    QColor m_backgroundColor = QColor(QStringLiteral("#a5a8aa"));
};

} // namespace viewdeck
