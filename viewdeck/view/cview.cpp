/*
 * Carries out the calls made on a view by passing them to the tile or to the controller the tile
 * holds at that moment. Geometry and modality live in the tile, while look, tools, information
 * boxes and toast live in the controller, so the view itself keeps little more than its type and
 * title. controller() is the gate for the second group and informationModel() builds on it for the
 * boxes. Most of the forwarding methods are generated by macros that add the null check.
 */
#include "view/cview.h"

#include "controller/cviewcontroller.h"
#include "controller/cviewtitle.h"
#include "view/ctile.h"

namespace viewdeck {

CView::CView(CTile* tile)
    : CView(tile, ViewType2D)
{
}

// The view gets no QObject parent, so the tile does not delete it.
CView::CView(CTile* tile, EViewType type)
    : QObject(nullptr)
    , m_viewType(type)
    , m_tile(tile)
{
}

// The view owns the title given to setTitle; deleting a null title does nothing.
CView::~CView() { delete m_title; }

CViewController* CView::controller() const
{
    // Looked up on each call instead of being stored, because the tile can change its controller.
    // The cast also gives null for a controller of another type.
    return m_tile ? qobject_cast<CViewController*>(m_tile->controller()) : nullptr;
}

InformationModel* CView::informationModel(EInformationPos pos) const
{
    CViewController* c = controller();
    return c ? c->informationModel(int(pos)) : nullptr;
}

void CView::setAllOverllayVisible(bool visible)
{
    // Relies on the enum running without gaps from InfoTopLeft (0) to InfoTopList (6). A position
    // added after InfoTopList would be missed here.
    for (int pos = InfoTopLeft; pos <= InfoTopList; ++pos)
        setInfoVisible(EInformationPos(pos), visible);
}

bool CView::getAllOverlayVisibleState() { return true; }

void CView::toggleAllOverllayVisible() {}

Layout::Tile* CView::layoutTile() const { return m_tile; }

QSizeF CView::size() const { return m_tile ? QSizeF(m_tile->width(), m_tile->height()) : QSizeF(); }

void CView::setSize(const QSizeF& size)
{
    if (!m_tile)
        return;
    m_tile->setWidth(size.width());
    m_tile->setHeight(size.height());
}

QPointF CView::position() const
{
    if (!m_tile)
        return QPointF(0, 0);
    const QSizeF s = size();
    return QPointF(s.width() * m_tile->leftNorm(), s.height() * m_tile->topNorm());
}

void CView::setPosition(const QPointF& position)
{
    if (!m_tile)
        return;
    // Uses the same width and height as position(), so the two methods convert in opposite
    // directions. An axis with no extent yet is skipped to avoid dividing by zero, and its old
    // fraction stays.
    const QSizeF s = size();
    if (s.width() > 0)
        m_tile->setLeftNorm(float(position.x() / s.width()));
    if (s.height() > 0)
        m_tile->setTopNorm(float(position.y() / s.height()));
}

EUIStatus CView::uiState() const
{
    // Asks the tile's controller directly and not through controller(), so the status of a
    // controller that is not a CViewController is reported too.
    if (!m_tile || !m_tile->controller())
        return UINormal;
    switch (m_tile->controller()->status()) {
    case Layout::ViewController::Disabled:
        return UIDisabled;
    case Layout::ViewController::Hover:
        return UIHover;
    case Layout::ViewController::Selected:
        return UISelected;
    default:
        return UINormal;
    }
}

// The modality is stored in the tile, so it does not depend on which controller is shown, or on
// there being one.
QString CView::dedicatedModality() const { return m_tile ? m_tile->acceptableModality() : QString(); }

void CView::setDedicatedModality(QString modality)
{
    if (m_tile)
        m_tile->setAcceptableModality(modality);
}

void CView::setTitle(CViewTitle* title) { m_title = title; }

// Defines a setter that hands its value to the controller. Target is named separately because some
// controller methods are called differently: setRefLineHorizontalEnabled forwards to
// setRefLineAddHorizontalEnabled.
#define KALVORA_FORWARD_SET(Name, Type, Target)       \
    void CView::Name(Type value)                      \
    {                                                 \
        if (CViewController* c = controller())        \
            c->Target(value);                         \
    }
// Defines a getter that reads the controller's method of the same name, or answers Fallback when
// there is no suitable controller.
#define KALVORA_FORWARD_GET(Name, Type, Fallback)    \
    Type CView::Name() const                         \
    {                                                \
        CViewController* c = controller();           \
        return c ? c->Name() : Fallback;             \
    }

// A value set while no suitable controller is there is dropped, not kept for the next one. Getters
// then answer the fallback: setBorderThickness(5) on an empty tile still reads back as 2.0.
KALVORA_FORWARD_GET(backgroundColor, QColor, QColor())
KALVORA_FORWARD_SET(setBackgroundColor, QColor, setBackgroundColor)
KALVORA_FORWARD_GET(borderThickness, float, 2.0f)
KALVORA_FORWARD_SET(setBorderThickness, float, setBorderThickness)
KALVORA_FORWARD_GET(gridLineEnabled, bool, false)
KALVORA_FORWARD_SET(setGridLineEnabled, bool, setGridLineEnabled)
KALVORA_FORWARD_SET(setGridLineColor, const QString&, setGridLineColor)
KALVORA_FORWARD_SET(setGridLineOpacity, float, setGridLineOpacity)
KALVORA_FORWARD_SET(setGridLineThickness, int, setGridLineThickness)
KALVORA_FORWARD_SET(setDefaultGridSize, int, setDefaultGridSize)
KALVORA_FORWARD_GET(refLineEnabled, bool, false)
KALVORA_FORWARD_SET(setRefLineEnabled, bool, setRefLineEnabled)
KALVORA_FORWARD_GET(refLineVisible, bool, false)
KALVORA_FORWARD_SET(setRefLineVisible, bool, setRefLineVisible)
KALVORA_FORWARD_SET(setRefLineHorizontalEnabled, bool, setRefLineAddHorizontalEnabled)
KALVORA_FORWARD_SET(setRefLineVerticalEnabled, bool, setRefLineAddVerticalEnabled)
KALVORA_FORWARD_SET(setRefLineRemoveEnabled, bool, setRefLineRemoveEnabled)
KALVORA_FORWARD_SET(setPointerEnabled, bool, setPointerEnabled)
KALVORA_FORWARD_SET(setPointerBrushColor, QString, setPointerBrushColor)
KALVORA_FORWARD_SET(setPointerBrushSize, int, setPointerBrushSize)
KALVORA_FORWARD_SET(setPointerDrawMode, int, setPointerDrawMode)
KALVORA_FORWARD_SET(setPanningEnabled, bool, setPanningEnabled)
KALVORA_FORWARD_SET(setZoomingEnabled, bool, setZoomingEnabled)
KALVORA_FORWARD_SET(setShortcutPanEnabled, bool, setShortcutPanEnabled)
KALVORA_FORWARD_SET(setShortcutRotateEnabled, bool, setShortcutRotateEnabled)
KALVORA_FORWARD_SET(setShortcutZoomEnabled, bool, setShortcutZoomEnabled)
KALVORA_FORWARD_SET(setCaptureEnabled, bool, setCaptureEnabled)

#undef KALVORA_FORWARD_SET
#undef KALVORA_FORWARD_GET

void CView::toggleRefLineResetAll()
{
    if (CViewController* c = controller())
        c->toggleRefLineResetAll();
}

void CView::resetPointer()
{
    if (CViewController* c = controller())
        c->resetPointer();
}

// Call is pasted behind "m->" and may use the parameter "value", which lets a line convert the
// type on the way, as setFontSize(double(value)) does.
#define KALVORA_INFO_SET(Name, Type, Call)                     \
    void CView::Name(EInformationPos pos, Type value)          \
    {                                                          \
        if (InformationModel* m = informationModel(pos))       \
            m->Call;                                           \
    }

KALVORA_INFO_SET(setInfoText, QString, setText(value))
KALVORA_INFO_SET(setInfoVisible, bool, setVisible(value))
KALVORA_INFO_SET(setInfoColor, QString, setColor(value))
KALVORA_INFO_SET(setInfoBackgroundColor, QString, setBackgroundColor(value))
KALVORA_INFO_SET(setInfoBorderColor, QString, setBorderColor(value))
KALVORA_INFO_SET(setInfoBorderWidth, int, setBorderWidth(value))
KALVORA_INFO_SET(setInfoFontFamily, QString, setFontFamily(value))
KALVORA_INFO_SET(setInfoFontSize, int, setFontSize(double(value)))
KALVORA_INFO_SET(setInfoTextBold, bool, setTextBold(value))
KALVORA_INFO_SET(setInfoTextStyle, EInfoTextStyle, setTextStyle(int(value)))
KALVORA_INFO_SET(setInfoTextStyleColor, QString, setTextStyleColor(value))
KALVORA_INFO_SET(setInfoHorizontalAlignment, Qt::Alignment, setHorizontalAlignment(value))

#undef KALVORA_INFO_SET

QString CView::getInfoText(EInformationPos pos)
{
    InformationModel* m = informationModel(pos);
    return m ? m->text() : QString();
}

QString CView::getInfoBackgroundColor(EInformationPos pos) const
{
    InformationModel* m = informationModel(pos);
    return m ? m->backgroundColor() : QString();
}

// A box that cannot be reached counts as hidden.
bool CView::getInfoTextVisible(EInformationPos pos)
{
    InformationModel* m = informationModel(pos);
    return m ? m->visible() : false;
}

void CView::setInfoEmptyBackground(EInformationPos pos, bool transparent)
{
    InformationModel* m = informationModel(pos);
    // A box with text keeps its colours, so call this after the text has been set or cleared.
    if (!m || !m->text().isEmpty())
        return;
    const qreal alpha = transparent ? 0.0 : 1.0;
    // Only the alpha is replaced and the red, green and blue parts stay, so a hidden box can get
    // its colour back later. "#202020" turns into "#00202020" when transparent and "#ff202020"
    // when opaque; a half-transparent colour therefore comes back fully opaque.
    QColor background(m->backgroundColor());
    background.setAlphaF(alpha);
    m->setBackgroundColor(background.name(QColor::HexArgb));
    QColor border(m->borderColor());
    border.setAlphaF(alpha);
    m->setBorderColor(border.name(QColor::HexArgb));
}

void CView::showToastPopup(SToastPopupInfo info)
{
    CViewController* c = controller();
    if (!c)
        return;
    ToastPopupModel* toast = c->toastPopup();
    // Hidden first, so that a toast still on screen goes from false to true again at the end, and
    // so that the fields below do not change in view of the user.
    toast->setVisible(false);
    toast->setText(info.strText);
    toast->setToastPos(int(info.position));
    toast->setToastTimeout(info.timeout);
    toast->setFontFamily(info.font.family());
    // QFont::pixelSize() gives -1 for a font sized in points, so the record's font has to be set
    // in pixels.
    toast->setFontSize(info.font.pixelSize());
    // The model takes a flag instead of a weight: 57 itself is not bold, anything above it is.
    toast->setTextBold(info.font.weight() > 57);
    toast->setColor(info.strTextColor);
    toast->setHorizontalAlignment(Qt::Alignment(info.horizontalAlignment));
    toast->setTextStyle(int(info.textStyle));
    toast->setTextStyleColor(info.strTextStyleColor);
    toast->setBackgroundColor(info.strBackgroundColor);
    toast->setBorderColor(info.strBorderColor);
    toast->setBorderWidth(info.borderWidth);
    // Comes last, so the toast appears with its text, place and timeout already written.
    toast->setVisible(true);
}

} // namespace viewdeck
