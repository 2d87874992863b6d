/*
 * Keeps the state a view shows and turns calls on it into signals. The constructor builds the
 * paint model, the information boxes and the toast; after that the setters compare, store and then
 * emit. Mouse calls take a separate path: each picks an event type and button, and emitMouse()
 * packs them into one SMouseEventData for the view's or the title's signal. The reference-line
 * setters also switch each other off, so at most one of those tools is on.
 */
#include "controller/cviewcontroller.h"

#include "information/informationmodel.h"
#include "information/toastpopupmodel.h"
#include "painting/paintmodel.h"
#include "translation.h"

#include <QEvent>

namespace viewdeck {

namespace {

// Stores a value; true when it changed.
template <class T> bool store(T* member, const T& value)
{
    // Equality is exact, for floats too: even a tiny difference counts as a change. Returning
    // false here lets the setters stay silent on a repeated value, which stops two-way bindings
    // from echoing forever.
    if (*member == value)
        return false;
    *member = value;
    return true;
}

// Every box starts hidden and empty with the same look; only the alignment differs. The parent is
// the controller being constructed.
InformationModel* makeInformation(QObject* parent, Qt::Alignment alignment)
{
    auto* model = new InformationModel(parent);
    model->setVisible(false);
    model->setFontFamily(QStringLiteral("Monospace"));
    model->setFontSize(14);
    model->setColor(QStringLiteral("#ffff00"));
    model->setText(QString());
    model->setTextStyle(1);
    model->setTextStyleColor(QStringLiteral("black"));
    model->setHorizontalAlignment(alignment);
    return model;
}

} // namespace

CViewController::CViewController(const QString& qmlFile, const QString& title)
    : Layout::ViewController(qmlFile, nullptr)
    , m_title(title)
    , m_paintModel(new Painting::PaintModel(this))
    , m_topLeftInfo(makeInformation(this, Qt::AlignLeft))
    , m_topRightInfo(makeInformation(this, Qt::AlignRight))
    , m_bottomLeftInfo(makeInformation(this, Qt::AlignLeft))
    , m_bottomRightInfo(makeInformation(this, Qt::AlignRight))
    , m_topCenterInfo(makeInformation(this, Qt::AlignHCenter))
    , m_bottomCenterInfo(makeInformation(this, Qt::AlignHCenter))
    , m_topInfoList(makeInformation(this, Qt::AlignHCenter))
    , m_toastPopup(new ToastPopupModel(this))
{
    // The toast starts hidden and empty like the boxes, but with its own text colour and left
    // alignment.
    m_toastPopup->setVisible(false);
    m_toastPopup->setFontFamily(QStringLiteral("Monospace"));
    m_toastPopup->setFontSize(14);
    m_toastPopup->setHorizontalAlignment(Qt::AlignLeft);
    m_toastPopup->setColor(QStringLiteral("#ffffff"));
    m_toastPopup->setText(QString());
    m_toastPopup->setTextStyle(1);
    m_toastPopup->setTextStyleColor(QStringLiteral("black"));
    m_toastPopup->setToastPos(0);
    m_toastPopup->setToastTimeout(2000);
}

Layout::ViewController* CViewController::clone(QObject*) const
{
    // The constructor gives the copy new models of its own, and the grid, pointer and tool
    // settings start at the field defaults. A subclass that needs its own type or further state in
    // the copy has to override clone().
    auto* copy = new CViewController(qmlFile(), m_title);
    // Written straight to the field: nothing can be connected to the new object yet, so no signal
    // is needed.
    copy->m_backgroundColor = m_backgroundColor;
    return copy;
}

void CViewController::setup(QQuickItem*) {}

// Only the pointers are replaced. The source must outlive this controller's use of the boxes, and
// since their properties are CONSTANT, no signal tells QML about the swap: call this before QML
// reads them. The boxes made in the constructor are no longer reachable through the getters
// afterwards.
void CViewController::shareInformationModels(const CViewController& source)
{
    m_topLeftInfo = source.m_topLeftInfo;
    m_topRightInfo = source.m_topRightInfo;
    m_bottomLeftInfo = source.m_bottomLeftInfo;
    m_bottomRightInfo = source.m_bottomRightInfo;
    m_topCenterInfo = source.m_topCenterInfo;
    m_bottomCenterInfo = source.m_bottomCenterInfo;
}

InformationModel* CViewController::informationModel(int index) const
{
    // Built from the fields on each call, so after shareInformationModels() the indexes 0 to 5
    // give the source's boxes and 6 still gives our own. An index of -1 or 7 gives nullptr.
    InformationModel* const models[] = {m_topLeftInfo,   m_topRightInfo,     m_bottomLeftInfo, m_bottomRightInfo,
                                        m_topCenterInfo, m_bottomCenterInfo, m_topInfoList};
    return index >= 0 && index < 7 ? models[index] : nullptr;
}

QString CViewController::gridLineColor() const
{
    QColor color(m_gridLineColor);
    // Replaces any alpha the stored colour had. White with opacity 0.5 gives "#80ffffff", with
    // opacity 1.0 "#ffffffff".
    color.setAlphaF(m_gridLineOpacity);
    return color.name(QColor::HexArgb);
}

QString CViewController::translateStringNoImage() const { return kalvora::msg("No Image"); }

// The one-line setters store before they emit, so a handler that reads the getter already sees the
// new value. Setting the current value again emits nothing.
void CViewController::setPanningEnabled(bool v) { if (store(&m_panningEnabled, v)) emit panningEnabledChanged(v); }
void CViewController::setZoomingEnabled(bool v) { if (store(&m_zoomingEnabled, v)) emit zoomingEnabledChanged(v); }
void CViewController::setCaptureEnabled(bool v) { if (store(&m_captureEnabled, v)) emit captureEnabledChanged(v); }
void CViewController::setPointerEnabled(bool v) { if (store(&m_pointerEnabled, v)) emit pointerEnabledChanged(v); }
void CViewController::setPointerDrawMode(int v) { if (store(&m_pointerDrawMode, v)) emit pointerDrawModeChanged(v); }
void CViewController::setPointerBrushSize(int v) { if (store(&m_pointerBrushSize, v)) emit pointerBrushSizeChanged(v); }
void CViewController::setPointerBrushColor(const QString& v) { if (store(&m_pointerBrushColor, v)) emit pointerBrushColorChanged(v); }
void CViewController::setGridLineEnabled(bool v) { if (store(&m_gridLineEnabled, v)) emit gridLineEnabledChanged(v); }
void CViewController::setGridLineThickness(int v) { if (store(&m_gridLineThickness, v)) emit gridLineThicknessChanged(v); }
void CViewController::setDefaultGridSize(int v) { if (store(&m_defaultGridSize, v)) emit defaultGridSizeChanged(v); }
void CViewController::setRefLineEnabled(bool v) { if (store(&m_refLineEnabled, v)) emit refLineEnabledChanged(v); }
void CViewController::setRefLineVisible(bool v) { if (store(&m_refLineVisible, v)) emit refLineVisibleChanged(v); }
void CViewController::setRefLineCenterLineVisible(bool v) { if (store(&m_refLineCenterLineVisible, v)) emit refLineCenterLineVisibleChanged(v); }
void CViewController::setBorderThickness(float v) { if (store(&m_borderThickness, v)) emit borderThicknessChanged(v); }
void CViewController::setShortcutZoomEnabled(bool v) { if (store(&m_shortcutZoomEnabled, v)) emit shortcutZoomEnabledChanged(v); }
void CViewController::setShortcutRotateEnabled(bool v) { if (store(&m_shortcutRotateEnabled, v)) emit shortcutRotateEnabledChanged(v); }
void CViewController::setShortcutPanEnabled(bool v) { if (store(&m_shortcutPanEnabled, v)) emit shortcutPanEnabledChanged(v); }
void CViewController::setBackgroundColor(const QColor& v) { if (store(&m_backgroundColor, v)) emit backgroundColorChanged(v); }
void CViewController::setTitle(QString v) { if (store(&m_title, v)) emit titleChanged(v); }

void CViewController::setGridLineColor(const QString& color)
{
    if (store(&m_gridLineColor, color))
        emit gridLineColorChanged(m_gridLineColor);
}

void CViewController::setGridLineOpacity(float opacity)
{
    if (!store(&m_gridLineOpacity, opacity))
        return;
    emit gridLineOpacityChanged(opacity);
    // Bindings on the composed colour refresh too.
    emit gridLineColorChanged(gridLineColor());
}

// The reference-line tools exclude each other; the tool switched on reports last.
void CViewController::setRefLineAddHorizontalEnabled(bool v)
{
    if (!store(&m_refLineAddHorizontalEnabled, v))
        return;
    // Switching a tool off leaves the others alone, so all three may be off together.
    if (v) {
        if (store(&m_refLineAddVerticalEnabled, false))
            emit refLineAddVerticalEnabledChanged(false);
        if (store(&m_refLineRemoveEnabled, false))
            emit refLineRemoveEnabledChanged(false);
    }
    emit refLineaddHorizontalEnabledChanged(v);
}

// With the horizontal tool on, switching this one on stores true here, then the horizontal setter
// stores and reports false, and last this tool reports true. The remove tool was off already and
// stays silent.
void CViewController::setRefLineAddVerticalEnabled(bool v)
{
    if (!store(&m_refLineAddVerticalEnabled, v))
        return;
    if (v) {
        // Passing false skips the other setter's exclusion branch, so the two setters cannot call
        // each other in a loop.
        setRefLineAddHorizontalEnabled(false);
        if (store(&m_refLineRemoveEnabled, false))
            emit refLineRemoveEnabledChanged(false);
    }
    emit refLineAddVerticalEnabledChanged(v);
}

// This flag is already true while the two add tools are being switched off, so their handlers can
// see which tool replaces them.
void CViewController::setRefLineRemoveEnabled(bool v)
{
    if (!store(&m_refLineRemoveEnabled, v))
        return;
    if (v) {
        setRefLineAddHorizontalEnabled(false);
        setRefLineAddVerticalEnabled(false);
    }
    emit refLineRemoveEnabledChanged(v);
}

void CViewController::resetPointer() { m_paintModel->clear(); }

void CViewController::toggleRefLineResetAll() { emit signalRefLineResetAll(); }

// The signal is passed as a member pointer, so view and title events are filled in by the same
// code. The modifier bits go through unchanged.
void CViewController::emitMouse(void (CViewController::*signal)(SMouseEventData), int type, int button, float x,
                                float y, int modifier)
{
    SMouseEventData data;
    data.eventType = type;
    data.button = button;
    data.x = x;
    data.y = y;
    data.modifiers = modifier;
    emit(this->*signal)(data);
}

void CViewController::leftMouseBtnClicked(float x, float y, int modifier)
{
    // A click is reported as a button press; no release event is sent from here.
    emitMouse(&CViewController::mouseEventOnView, QEvent::MouseButtonPress, Qt::LeftButton, x, y, modifier);
}

void CViewController::rightMouseBtnClicked(float x, float y, int modifier)
{
    emitMouse(&CViewController::mouseEventOnView, QEvent::MouseButtonPress, Qt::RightButton, x, y, modifier);
}

void CViewController::leftMouseBtnDoubleClicked(float x, float y, int modifier)
{
    emitMouse(&CViewController::mouseEventOnView, QEvent::MouseButtonDblClick, Qt::LeftButton, x, y, modifier);
}

// For wheel events x and y carry the rotation distances, not a position, so receivers must look at
// eventType before using them.
void CViewController::wheelRotated(float distX, float distY, int modifier)
{
    emitMouse(&CViewController::mouseEventOnView, QEvent::Wheel, Qt::NoButton, distX, distY, modifier);
}

void CViewController::titleLeftMouseBtnDoubleClicked(float x, float y)
{
    // Title events have their own signal and report no modifiers.
    emitMouse(&CViewController::mouseEventOnTitle, QEvent::MouseButtonDblClick, Qt::LeftButton, x, y, 0);
}

} // namespace viewdeck
