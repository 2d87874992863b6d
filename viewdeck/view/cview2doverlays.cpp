// The overlays of a 2D view: each call goes to the tile's 2D controller, on
// the picture a key names or on the selected picture.
#include "controller/cviewcontroller2d.h"
#include "images/image.h"
#include "images/imagesmodel.h"
#include "layout/tile.h"
#include "overlays/label.h"
#include "overlays/overlayitem.h"
#include "view/cview2d.h"

#include <QColor>

namespace viewdeck {

namespace {

// A portrait A4 page's shape, large enough for the pictures and small enough
// that a text of the view reads on the page (the chart PDF's capture box).
const QSize kPaperLayout(660, 960);

} // namespace

// Runs one controller call and drops it silently when the tile has no 2D controller. It forms a
// whole function body: the semicolon comes with it, so uses add none, and the commas of a call
// stay inside that call's parentheses and count as one macro argument. The controller is named c
// here, so a parameter called c would be hidden by it.
#define WITH_CONTROLLER(call) \
    if (CViewController2D* c = controller2D()) \
        c->call;

void CView2D::addOverlay(const SOverlayInfo& info, const QString& key)
{
    // The controller is used without a null test of its own: this relies on target() giving a
    // picture only while there is a 2D controller. The same holds for the other methods here that
    // go through target().
    if (Images::Image* image = target(key))
        controller2D()->addOverlay(info, image);
}

void CView2D::setOverlays(const QVector<SOverlayInfo>& infos, QString key)
{
    if (Images::Image* image = target(key))
        controller2D()->setOverlays(image, infos);
}

// No picture gives an empty list, the same answer as a picture without overlays.
QVector<SOverlayInfo> CView2D::getOverlays(QString key) const
{
    Images::Image* image = target(key);
    return image ? controller2D()->overlays(image) : QVector<SOverlayInfo>();
}

SOverlayInfo CView2D::getOverlay(QString name, QString key) const
{
    // Names must match exactly, case included, and the first hit in the controller's order wins.
    // When asked for an empty name, a hit and a miss both return a record with an empty name, so
    // the caller cannot tell them apart by it.
    for (const SOverlayInfo& info : getOverlays(key))
        if (info.strName == name)
            return info;
    return SOverlayInfo();
}

void CView2D::deleteOverlays(EOverlayType type, QString key)
{
    // The empty name with false asks for the type alone; deleteOverlaysInType uses the same
    // controller call with a name and true.
    if (Images::Image* image = target(key))
        controller2D()->deleteOverlays(image, type, QString(), false);
}

void CView2D::deleteOverlaysInType(EOverlayType type, QString name, QString key)
{
    if (Images::Image* image = target(key))
        controller2D()->deleteOverlays(image, type, name, true);
}

bool CView2D::updateOverlay(const SOverlayInfo& info, const QString& key)
{
    Images::Image* image = target(key);
    // A missing picture also gives false. A caller that then falls back to addOverlay with the
    // same key does no harm, since that finds no picture either.
    return image && controller2D()->updateOverlay(image, info);
}

void CView2D::setOverlaysVisible(EOverlayType type, bool visible, QString key)
{
    if (Images::Image* image = target(key))
        controller2D()->setOverlaysVisible(image, type, visible);
}

void CView2D::setOverlayInTypeEnabled(EOverlayType type, const QString& name, bool enable, const QString& key, bool matchName)
{
    // The controller takes the flag before the name, the reverse of this method's own order.
    if (Images::Image* image = target(key))
        controller2D()->setOverlayInTypeEnable(image, type, enable, name, matchName);
}

void CView2D::setOverlayItemEnable(bool enable, QString key)
{
    if (Images::Image* image = target(key))
        controller2D()->setOverlayItemEnable(image, enable);
}

void CView2D::adjustOverlayPosition(EOverlayType type, QString key)
{
    if (Images::Image* image = target(key))
        controller2D()->adjustOverlayPosition(image, type);
}

void CView2D::resetPatientInfoPos(QString key)
{
    Images::Image* image = target(key);
    if (!image)
        return;
    // An item scales about its centre while its position is the top left corner of the unscaled
    // picture, so the centre is found first and the scaled edges are measured from it.
    const float s = image->scale();
    const int w = image->image().width();
    const int h = image->image().height();
    const float cx = image->position().x() + float(w / 2);
    const float cy = image->position().y() + float(h / 2);
    const float left = cx - s * float(w) * 0.5f;
    const float top = cy - s * float(h) * 0.5f - 20.0f;
    // The tile point (0, 20) expressed in picture pixels. A 1000 x 800 picture at (-300, -200)
    // with scale 0.5 has its centre at (200, 200), so left is -50 and top is 0 - 20 = -20; the
    // result is (100, 40). Dividing by the scale keeps the distance at 20 tile pixels whatever the
    // zoom.
    controller2D()->resetPatientInfoPos(image, QVector2D(-left / s, -top / s));
}

void CView2D::addPreviewOverlay(const SOverlayInfo& info) { WITH_CONTROLLER(addPreviewOverlay(info)) }
// False also when there is no 2D controller, so the caller's fallback of deleting and adding then
// does nothing as well.
bool CView2D::replacePreviewOverlay(const SOverlayInfo& info)
{
    CViewController2D* c = controller2D();
    return c && c->replacePreviewOverlay(info);
}
void CView2D::addLandmark(const SOverlayInfo& info, ELandmarkShape shape) { WITH_CONTROLLER(addLandmark(info, shape)) }
void CView2D::addLandmark(const QString& name, const QString& text, ELandmarkShape shape) { WITH_CONTROLLER(addLandmark(name, text, shape)) }
void CView2D::addLength(const QString& name) { WITH_CONTROLLER(addLength(name)) }
void CView2D::addSpline(const QString& name, const QVector<QString>& pointNames, bool skeleton) { WITH_CONTROLLER(addSpline(name, pointNames, skeleton)) }
// An empty list of point names goes through the longer overload, so both kinds of call reach the
// controller in the same way.
void CView2D::addSpline(const QString& name, bool skeleton) { addSpline(name, QVector<QString>(), skeleton); }
void CView2D::cancelCreatingOverlay() { WITH_CONTROLLER(cancelCreatingOverlay()) }
void CView2D::setCurrentEditingMemoText(const QString& text) { WITH_CONTROLLER(setCurrentEditingMemoText(text)) }
void CView2D::deleteOverlay(QString name) { WITH_CONTROLLER(deleteOverlay(name)) }
void CView2D::deleteSelectedOverlay() { WITH_CONTROLLER(deleteSelectedOverlay()) }
void CView2D::deleteLastOverlay() { WITH_CONTROLLER(deleteLastOverlay()) }

SOverlayInfo CView2D::getSelectedOverlay() const
{
    CViewController2D* c = controller2D();
    return c ? c->getSelectedOverlay() : SOverlayInfo();
}

bool CView2D::getOverlayVisible(QString name) const
{
    CViewController2D* c = controller2D();
    return c && c->getOverlayVisible(name);
}

void CView2D::setOverlayVisible(QString name, bool visible) { WITH_CONTROLLER(setOverlayVisible(name, visible)) }
void CView2D::setOverlayEnabled(QString name, bool enabled) { WITH_CONTROLLER(setOverlayEnabled(name, enabled)) }
void CView2D::setOverlaySelected(QString name, bool selected) { WITH_CONTROLLER(setOverlaySelected(name, selected)) }
void CView2D::repaintOverlay() { WITH_CONTROLLER(repaintOverlay()) }
void CView2D::changeStyle(SOverlayStyleInfo style) { WITH_CONTROLLER(changeStyle(style)) }
void CView2D::setLengthValue(QString name, QString text) { WITH_CONTROLLER(setLengthValue(name, text)) }
void CView2D::setLengthAutoUpdate(QString name, bool update) { WITH_CONTROLLER(setLengthAutoUpdate(name, update)) }
void CView2D::setSplineKeypoints(QString name, QVector<QVector2D> points, QVector<QString> names) { WITH_CONTROLLER(setSplineKeypoints(name, points, names)) }
void CView2D::setSplineKeypointPos(const QString& spline, const QString& point, const QVector2D& position) { WITH_CONTROLLER(setSplineKeypointPos(spline, point, position)) }
void CView2D::setSplineSkeletonType(const QString& name, bool skeleton) { WITH_CONTROLLER(setSplineSkeletonType(name, skeleton)) }
void CView2D::editCurrentSkeletonPoint(const QString& name, bool add) { WITH_CONTROLLER(editCurrentSkeletonPoint(name, add)) }
void CView2D::inciseSpline(QString name, QVector2D a, QVector2D b) { WITH_CONTROLLER(inciseSpline(name, a, b)) }

QVector<QVector2D> CView2D::keypointsInIncisedSplineGroup(QString name, int group) const
{
    CViewController2D* c = controller2D();
    return c ? c->keypointsInIncisedSplineGroup(name, group) : QVector<QVector2D>();
}

void CView2D::translateGroupInIncisedSpline(QString name, int group, QVector2D offset) { WITH_CONTROLLER(translateGroupInIncisedSpline(name, group, offset)) }
void CView2D::rotateGroupInIncisedSpline(QString name, int group, QVector2D centre, float angle) { WITH_CONTROLLER(rotateGroupInIncisedSpline(name, group, centre, angle)) }
void CView2D::setPolygonKeypoints(QString name, QVector<QVector2D> points) { WITH_CONTROLLER(setPolygonKeypoints(name, points)) }
// The three translate methods share one controller call and the three rotate methods another; the
// overlay type passed is what tells them apart, so it has to agree with the kind the method is
// named for.
void CView2D::translateLandmark(QString name, QVector2D offset) { WITH_CONTROLLER(translateOverlay(OverlayLandmark, name, offset)) }
void CView2D::translateSpline(QString name, QVector2D offset) { WITH_CONTROLLER(translateOverlay(OverlaySpline, name, offset)) }
void CView2D::translateIncisedSpline(QString name, QVector2D offset) { WITH_CONTROLLER(translateOverlay(OverlayIncisedSpline, name, offset)) }
void CView2D::rotateLandmark(QString name, QVector2D centre, float angle) { WITH_CONTROLLER(rotateOverlay(OverlayLandmark, name, centre, angle)) }
void CView2D::rotateSpline(QString name, QVector2D centre, float angle) { WITH_CONTROLLER(rotateOverlay(OverlaySpline, name, centre, angle)) }
void CView2D::rotateIncisedSpline(QString name, QVector2D centre, float angle) { WITH_CONTROLLER(rotateOverlay(OverlayIncisedSpline, name, centre, angle)) }

void CView2D::setDecimalPlaces(int places) { WITH_CONTROLLER(setDecimalPlaces(places)) }
void CView2D::setScaleFactor(float factor) { WITH_CONTROLLER(setScaleFactor(factor)) }
void CView2D::setVisibleUnit(bool visible) { WITH_CONTROLLER(setVisibleUnit(visible)) }
void CView2D::setMemoPreset(QStringList preset) { WITH_CONTROLLER(setMemoPreset(preset)) }
void CView2D::setDefaultLengthStyle(SOverlayStyleInfo s) { WITH_CONTROLLER(setDefaultLengthStyle(s)) }
void CView2D::setDefaultMultiLengthStyle(SOverlayStyleInfo s) { WITH_CONTROLLER(setDefaultMultiLengthStyle(s)) }
void CView2D::setDefaultAngleStyle(SOverlayStyleInfo s) { WITH_CONTROLLER(setDefaultAngleStyle(s)) }
void CView2D::setDefaultMemoStyle(SOverlayStyleInfo s) { WITH_CONTROLLER(setDefaultMemoStyle(s)) }
void CView2D::setDefaultEllipseStyle(SOverlayStyleInfo s) { WITH_CONTROLLER(setDefaultEllipseStyle(s)) }
void CView2D::setDefaultRectangleStyle(SOverlayStyleInfo s) { WITH_CONTROLLER(setDefaultRectangleStyle(s)) }
void CView2D::setDefaultLineStyle(SOverlayStyleInfo s) { WITH_CONTROLLER(setDefaultLineStyle(s)) }
void CView2D::setDefaultFreeDrawStyle(SOverlayStyleInfo s) { WITH_CONTROLLER(setDefaultFreeDrawStyle(s)) }
void CView2D::setDefaultLandmarkStyle(SOverlayStyleInfo s) { WITH_CONTROLLER(setDefaultLandmarkStyle(s)) }
void CView2D::setDefaultSplineStyle(SOverlayStyleInfo s) { WITH_CONTROLLER(setDefaultSplineStyle(s)) }

// The base class is told first, even without a 2D controller. After that each picture's overlays
// are switched, and the controller's overall state is stored last; without a controller that state
// is not kept.
void CView2D::setAllOverllayVisible(bool visible)
{
    CView::setAllOverllayVisible(visible);
    CViewController2D* c = controller2D();
    if (!c)
        return;
    // qAsConst keeps the loop from detaching, and so copying, the shared hash.
    for (Images::Image* image : qAsConst(m_images))
        c->setOverlaysVisible(image, OverlayAll, visible);
    c->setAllOverlayVisibleState(visible);
}

bool CView2D::getAllOverlayVisibleState()
{
    CViewController2D* c = controller2D();
    // Without a controller the overlays count as visible, so a toggle then asks for hidden each
    // time.
    return c ? c->getAllOverlayVisibleState() : true;
}

void CView2D::toggleAllOverllayVisible() { setAllOverllayVisible(!getAllOverlayVisibleState()); }

// Passes on the overall state alone, without the loop over the pictures that setAllOverllayVisible
// runs.
void CView2D::setAllOverlayVisibleState(bool visible) { WITH_CONTROLLER(setAllOverlayVisibleState(visible)) }

void CView2D::setLengthEnabled(bool v) { WITH_CONTROLLER(setLengthEnabled(v)) }
void CView2D::setMultiLengthEnabled(bool v) { WITH_CONTROLLER(setMultiLengthEnabled(v)) }
void CView2D::setAngleEnabled(bool v) { WITH_CONTROLLER(setAngleEnabled(v)) }
void CView2D::setMemoEnabled(bool v) { WITH_CONTROLLER(setMemoEnabled(v)) }
void CView2D::setEllipseEnabled(bool v) { WITH_CONTROLLER(setEllipseEnabled(v)) }
void CView2D::setRectangleEnabled(bool v) { WITH_CONTROLLER(setRectangleEnabled(v)) }
void CView2D::setLineEnabled(bool v) { WITH_CONTROLLER(setLineEnabled(v)) }
void CView2D::setFreeDrawEnabled(bool v) { WITH_CONTROLLER(setFreeDrawEnabled(v)) }
void CView2D::setEraserOverlayEnabled(bool v) { WITH_CONTROLLER(setEraserOverlayEnabled(v)) }
void CView2D::setLandmarkRotateCursorEnable(bool v) { WITH_CONTROLLER(setLandmarkRotateCursorEnable(v)) }

void CView2D::setManipulatorEnabled(bool v) { WITH_CONTROLLER(setManipulatorEnabled(v)) }
void CView2D::setRubberbandEnabled(bool v) { WITH_CONTROLLER(setRubberbandEnabled(v)) }
bool CView2D::rubberbandEnabled() const
{
    CViewController2D* c = controller2D();
    return c && c->rubberbandEnabled();
}
void CView2D::setMagnifierEnabled(bool v) { WITH_CONTROLLER(setMagnifierEnabled(v)) }
void CView2D::setMagnifierViewerEnabled(bool v) { WITH_CONTROLLER(setMagnifierViewerEnabled(v)) }
void CView2D::setMagnifierZoomEnhan(bool v) { WITH_CONTROLLER(setMagnifierZoomEnhan(v)) }
void CView2D::setMagnifierZoomRatio(float v) { WITH_CONTROLLER(setMagnifierZoomRatio(v)) }
void CView2D::setMagnifierRadius(float v) { WITH_CONTROLLER(setMagnifierRadius(v)) }
float CView2D::magnifierRadius() const
{
    CViewController2D* c = controller2D();
    // -1 stands for no controller.
    return c ? c->magnifierRadius() : -1.0f;
}
void CView2D::setGridSizeInMillimeter(float v) { WITH_CONTROLLER(setGridSizeInMillimeters(v)) }

void CView2D::setMappedImage(QString key)
{
    CViewController2D* c = controller2D();
    // Looked up directly rather than through target(), which would take an empty key for the
    // selected picture. value() also adds no entry for an unknown key.
    Images::Image* image = m_images.value(key, nullptr);
    if (c && !key.isEmpty() && image)
        c->setMappedImage(image);
}

// The empty layout means the tile's own size; in capture() it also turns off the rescaling, the
// opaque boxes and the label repair.
QImage CView2D::captureImage(ECaptureOption option, float scale) { return capture(option, scale, QSize()); }

QImage CView2D::capturePaperImage(ECaptureOption option, float scale)
{
    // For a tile under one pixel wide or high paperLayoutSize gives an empty size, and capture()
    // then works as it does for captureImage.
    return layoutTile() ? capture(option, scale, paperLayoutSize(QSizeF(layoutTile()->width(), layoutTile()->height())))
                        : QImage();
}

QSize CView2D::paperLayoutSize(const QSizeF& tile)
{
    if (tile.width() < 1 || tile.height() < 1)
        return QSize();
    // Scales up as well as down: 800 x 600 becomes 660 x 495, and 400 x 1200 becomes 320 x 960.
    const QSizeF fitted = tile.scaled(QSizeF(kPaperLayout), Qt::KeepAspectRatio);
    // A very flat or narrow tile would round to nothing: 3000 x 1 fits as 660 x 0.22, and the
    // lower bound makes that 660 x 1.
    return QSize(qMax(1, qRound(fitted.width())), qMax(1, qRound(fitted.height())));
}

// Changes the clone option and, for paper, the box colours of the live view, prints, then puts
// them back. A new early return between those steps would leave the shown view with the print's
// settings.
QImage CView2D::capture(ECaptureOption option, float scale, const QSize& layout)
{
    CViewController2D* c = controller2D();
    if (!c || !layoutTile())
        return QImage();
    // Later prints of the tile by other code keep the option they had.
    const CViewController2D::ECloneOption before = c->cloneOption() ? CViewController2D::CloneWithOverlays
                                                                    : CViewController2D::CloneImagesOnly;
    c->setCloneOption(option == CaptureImageOnly ? CViewController2D::CloneImagesOnly : CViewController2D::CloneWithOverlays);
    const QSizeF tile(layoutTile()->width(), layoutTile()->height());
    // Laid out at another size, the pictures keep their place in the tile:
    // scaled with it about the top left corner, centred where the shapes differ.
    float factor = 1.0f;
    QVector2D offset;
    if (!layout.isEmpty() && tile.width() >= 1 && tile.height() >= 1) {
        // The smaller ratio makes the whole tile fit, and the offset halves what is left over. For
        // a 1000 x 333 tile laid out at 660 x 220 the ratios are 0.66 and about 0.661, so the
        // factor is 0.66 and the offset is (0, 0.11), the trace of rounding 219.78 up to 220.
        factor = float(qMin(layout.width() / tile.width(), layout.height() / tile.height()));
        offset = QVector2D(float(layout.width() - tile.width() * double(factor)) / 2,
                           float(layout.height() - tile.height() * double(factor)) / 2);
    }
    // On paper a translucent box lets the white through, grey under its
    // text: the print's boxes are opaque.
    QHash<int, QString> grounds;
    // Walks the enum by number, so the positions have to stay consecutive from InfoTopLeft to
    // InfoTopList. An empty layout skips the loop.
    for (int pos = InfoTopLeft; !layout.isEmpty() && pos <= InfoTopList; ++pos) {
        const QString ground = getInfoBackgroundColor(EInformationPos(pos));
        QColor colour(ground);
        // Unreadable, fully transparent and already opaque colours stay as they are; only alpha 1
        // to 254 is changed.
        if (!colour.isValid() || colour.alpha() == 0 || colour.alpha() == 255)
            continue;
        // The text itself is kept, not the parsed colour, so the view gets back exactly what it
        // had. "#80204060", for instance, is stored here and replaced by "#ff204060" for the
        // print.
        grounds.insert(pos, ground);
        colour.setAlpha(255);
        setInfoBackgroundColor(EInformationPos(pos), colour.name(QColor::HexArgb));
    }
    // Only the print is white: the view shown keeps its colour and draws no extra frame.
    const QImage picture = layoutTile()->print(
        scale,
        [factor, offset](Layout::ViewController* clone) {
            auto* copy = qobject_cast<CViewController2D*>(clone);
            if (!copy)
                return;
            copy->setBackgroundColor(Qt::white);
            // At factor 1, as in each captureImage call, the pictures stay where they are and only
            // the background changes.
            if (qFuzzyCompare(factor, 1.0f) || !copy->images())
                return;
            // An item turns and scales about its centre, at its position.
            for (Images::Image* image : copy->images()->images()) {
                const QVector2D half(float(image->image().width()) / 2, float(image->image().height()) / 2);
                // The centre is moved, then turned back into a position with the same half size,
                // because the picture's pixel size does not change. With factor 0.5 and no offset,
                // a 1000 x 800 picture at (-300, -200) with scale 0.5 has its centre go from (200,
                // 200) to (100, 100), its position to (-400, -300) and its scale to 0.25; its
                // visible left edge moves from -50 to -25, half as before.
                const QVector2D centre = (image->position() + half) * factor + offset;
                image->setPosition(centre - half);
                image->setScale(image->scale() * factor);
            }
        },
        layout);
    c->setCloneOption(before);
    // Only the positions changed for the print are in the hash, so the others are not written
    // again.
    for (auto it = grounds.cbegin(); it != grounds.cend(); ++it)
        setInfoBackgroundColor(EInformationPos(it.key()), it.value());
    // The print's labels wrote their boxes into the labels they share with
    // the view shown: the view's own boxes take them back.
    if (!layout.isEmpty() && c->images()) {
        for (Images::Image* image : c->images()->images()) {
            QQuickItem* top = c->overlayItem(image);
            QList<QQuickItem*> open;
            if (top)
                open << top;
            // Walks the picture's whole item tree with a list used as a stack, so depth needs no
            // recursion. A picture without an overlay item leaves the list empty and is passed
            // over.
            while (!open.isEmpty()) {
                QQuickItem* item = open.takeLast();
                // Children are added before the name test, so labels nested below other items, or
                // below another label, are reached too.
                open << item->childItems();
                if (item->objectName() != QLatin1String("overlayLabel"))
                    continue;
                // The item is found by its object name and its label through the "lbl" property;
                // renaming either on the item's side would make this step pass over it without an
                // error. An item whose property holds no Label is skipped.
                if (auto* label = qobject_cast<Overlays::Label*>(item->property("lbl").value<QObject*>()))
                    label->followBox(item);
            }
        }
    }
    return picture;
}

#undef WITH_CONTROLLER

} // namespace viewdeck
