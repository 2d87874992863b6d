// Scenario: the edit tour's tracing — a landmark dragged in an edited
// tracing and saved, landmarks pressed beside the one selected or waiting,
// one dragged and dropped again with the analysis chart opened on the way,
// lengths drawn in the viewer and in the analysis tab, and a photo
// calibrated by a drawn reference length; each judged by exactly what it
// stored, then shown again after a restart.

#include "edittour.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>
#include <utility>

using namespace clinicday;

namespace {

const QString kAnalysis = QStringLiteral("Analysis");
const QString kViewer = QStringLiteral("Viewer");

// K0002's first visit, traced; its tracing edited with the Ricketts analysis.
const QString kFirstVisit = QStringLiteral("Initial : 2024-03-05");
const QString kFirstCeph = QStringLiteral("20240305_0001.dcm");
const QString kFirstTag = QStringLiteral("OTG/20240305_0001_rs20240305_1.kavrtag");
const QString kFirstImagingTag = QStringLiteral("TAG/20240305_0001.tag");
const QPointF kSellaMove(14, -9);
// Its marks dragged in an edited Steiner tracing: a profile point the S-line
// is built on, a point of the mandible's outline, and two profile points a
// few pixels from other marks (the upper embrasure 2 from the lower one, 4.5
// from stomion superius and 13 from the upper incisor's tip; the upper lip 10
// from labrale superius, which comes first on the profile).
const QPointF kPronasaleMove(8, -6);
const QPointF kMandibleMove(6, -7);
constexpr int kMandiblePoint = 4;
const QPointF kEmbrasureMove(6, 3);
const QPointF kUpperLipMove(7, 3);
// Bony landmarks pressed with another one selected in the landmark list, 10
// to 15 pixels from the pressed one: Pogonion 11 from Gnathion, Maxilla 1
// root 10 from A-Point. And Menton marked again where Gnathion lies 12
// pixels away, the press moving 2 screen pixels before it is let go.
const QPointF kPogonionMove(7, -5);
const QPointF kIncisorRootMove(-6, -4);
const QPointF kMentonMarked(1, -1);
const QPointF kJitter(2, 0);

// K0002's simulation visit, traced, with the data set Plan A.
const QString kSimulationVisit = QStringLiteral("Progress : 2024-09-10");
const QString kSimulationCeph = QStringLiteral("20240910_0001.dcm");
const QPointF kNasionMove(-11, 7);

// K0001's untraced cephalogram, without a tag of its own at first.
const QString kUntracedVisit = QStringLiteral("Initial : 2024-02-01");
const QString kUntracedCeph = QStringLiteral("20240201_0001.dcm");
const QString kUntracedTag = QStringLiteral("OTG/20240201_0001_rs20240201_1.kavrtag");
// Lengths drawn on it, in its pixels: in the viewer, then in the analysis tab.
const QPointF kViewerLengthFrom(100, 300);
const QPointF kViewerLengthTo(260, 330);
const QPointF kAnalysisLengthFrom(120, 140);
const QPointF kAnalysisLengthTo(300, 200);

// K0001's frontal photo, uncalibrated; the reference line and the length
// measured after the calibration, in its pixels (320 x 240).
const QString kPhotoVisit = QStringLiteral("Progress : 2024-08-20");
const QString kFrontalPhoto = QStringLiteral("20240820_0001.jpg");
const QString kFrontalPhotoTag = QStringLiteral("TAG/20240820_0001.tag");
const QPointF kReferenceFrom(100, 200);
const QPointF kReferenceTo(220, 215);
const QPointF kLengthFrom(40, 60);
const QPointF kLengthTo(40, 180);
constexpr double kReferenceMillimetres = 50.0;

const QString kStartQuestion = QStringLiteral("^Previous tracing information exists");
const QString kSaveQuestion = QStringLiteral("^Do you want to save your landmark changes\\?$");

QString escaped(const QString& text) { return QRegularExpression::escape(text); }

// A number within a tenth of the whole number v >= 1, as a tag writes it.
QString about(int v)
{
    return QStringLiteral("(?:%1(?:\\.0\\d*)?|%2\\.9\\d*)").arg(v).arg(v - 1);
}

// The points of a length as the tag keeps them ("x,y x,y").
QString lengthPoints(const QPointF& from, const QPointF& to)
{
    return QStringLiteral("%1,%2 %3,%4")
        .arg(about(qRound(from.x())), about(qRound(from.y())), about(qRound(to.x())), about(qRound(to.y())));
}

// The lines of a stored file (storeChanges), by the file's key.
QString fileLine(const QString& file, const QString& line)
{
    return QStringLiteral("^files/") + escaped(file) + QLatin1Char(' ') + line;
}

// The lines a length drawn from `from` to `to` adds to the untraced cephalogram's tag.
QStringList lengthLines(const QPointF& from, const QPointF& to)
{
    return {fileLine(kUntracedTag, QStringLiteral("\\+<Length [^>]*>$")),
            fileLine(kUntracedTag, QStringLiteral("\\+<Points>%1</Points>$").arg(lengthPoints(from, to))),
            fileLine(kUntracedTag, QStringLiteral("\\+<Text [^>]*>$")), fileLine(kUntracedTag, QStringLiteral("\\+</Length>$"))};
}

QJsonObject pointJson(const QPointF& p) { return QJsonObject {{"x", p.x()}, {"y", p.y()}}; }
QPointF jsonPoint(const QJsonValue& v) { return QPointF(v[QStringLiteral("x")].toDouble(), v[QStringLiteral("y")].toDouble()); }
QString pointText(const QPointF& p) { return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2); }

QComboBox* shownCombo(QWidget* page, const QString& name)
{
    for (QComboBox* box : page->findChildren<QComboBox*>(name))
        if (box->isVisible())
            return box;
    return nullptr;
}

// The analysis of that entry chosen in the tab's analysis box, as a user chooses it.
QString chooseAnalysis(CEditTour& tour, const QString& entry)
{
    QComboBox* box = shownCombo(tour.tabs().page(kAnalysis), QStringLiteral("cmbControlAnalysis"));
    const int index = box ? box->findText(entry) : -1;
    if (index < 0)
        return QStringLiteral("no %1 in the analysis box").arg(entry);
    if (index != box->currentIndex() && !apptest::chooseInPopup(box, index))
        return QStringLiteral("%1 could not be chosen").arg(entry);
    tour.tabs().settled(kAnalysis);
    return QString();
}

// Where the view shows a mark: the landmark of that name (a profile's key
// point among them), or key point `keypoint` of the outline of that name.
bool markShown(viewdeck::CView2D* view, const QString& picture, const QString& name, int keypoint, QPointF* at)
{
    if (keypoint < 0)
        return landmarkShown(view, picture, name, at);
    for (const viewdeck::SOverlayInfo& overlay : view ? view->getOverlays(picture) : QVector<viewdeck::SOverlayInfo>())
        if (overlay.type == viewdeck::OverlaySpline && overlay.strName == name && keypoint < overlay.points.size()) {
            *at = overlay.points.at(keypoint).toPointF();
            return true;
        }
    return false;
}

// Start Tracing (answered Edit Tracing by the row); the tab's landmark list.
QListWidget* startEditedTracing(CEditTour& tour, QString* failed)
{
    QWidget* page = tour.tabs().page(kAnalysis);
    auto* start = page->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
    if (!start || !start->isVisible() || !start->isEnabled()) {
        *failed = QStringLiteral("no Start Tracing button");
        return nullptr;
    }
    QTest::mouseClick(start, Qt::LeftButton);
    auto* list = page->findChild<QListWidget*>(QStringLiteral("lstControlLandmark"));
    if (!QTest::qWaitFor([&] { return list && list->isVisible() && list->currentItem(); }, 20000)) {
        *failed = QStringLiteral("the landmark list did not show");
        return nullptr;
    }
    tour.tabs().settled(kAnalysis);
    return list;
}

// The row of that text in the landmark list, scrolled into sight; its centre.
QListWidgetItem* landmarkRow(QListWidget* list, const QString& text, QPoint* centre)
{
    const QList<QListWidgetItem*> rows = list->findItems(text, Qt::MatchExactly);
    if (rows.isEmpty())
        return nullptr;
    list->scrollToItem(rows.first());
    *centre = list->visualItemRect(rows.first()).center();
    return rows.first();
}

// The landmark of that name picked by a click on its row (of that text) in the
// landmark list: selected on the picture.
QString pickInLandmarkList(CEditTour& tour, QListWidget* list, const QString& picture, const QString& row,
                           const QString& landmark)
{
    QPoint at;
    if (!landmarkRow(list, row, &at))
        return QStringLiteral("no %1 in the landmark list").arg(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (!QTest::qWaitFor([&] {
            viewdeck::CView2D* view = tour.viewShowing(picture, kAnalysis);
            return view && view->getSelectedOverlay().strName == landmark;
        }, 5000))
        return QStringLiteral("%1 is not selected by its row in the list").arg(landmark);
    tour.tabs().settled(kAnalysis);
    return QString();
}

// Start Tracing (answered Edit Tracing by the row), the landmark of row
// `picked` picked in the landmark list when given, then the mark of that
// name (markShown) dragged by a press on it and a move; where it was and where it went.
QString dragInEditedTracing(CEditTour& tour, const QString& picture, const QString& landmark, const QPointF& move,
                            QPointF* from, QPointF* to, int keypoint = -1, const QPair<QString, QString>& picked = {})
{
    QString failed;
    QListWidget* list = startEditedTracing(tour, &failed);
    if (!list)
        return failed;
    if (!picked.first.isEmpty() && !(failed = pickInLandmarkList(tour, list, picture, picked.first, picked.second)).isEmpty())
        return failed;
    viewdeck::CWidget* widget = tour.viewWidgetOf(kAnalysis);
    viewdeck::CView2D* view = tour.viewShowing(picture, kAnalysis);
    if (!markShown(view, picture, landmark, keypoint, from))
        return QStringLiteral("no %1 on the picture").arg(landmark);
    *to = *from + move;
    const QPointF pressed = pictureOnScreen(widget, view, picture, *from);
    const QPointF released = pictureOnScreen(widget, view, picture, *to);
    if (pressed.x() < 0 || released.x() < 0)
        return QStringLiteral("the picture does not show");
    QTest::qWait(600);
    CViewPointer(widget).drag(pressed, released);
    QPointF now;
    if (!QTest::qWaitFor([&] {
            return markShown(tour.viewShowing(picture, kAnalysis), picture, landmark, keypoint, &now)
                   && QLineF(now, *to).length() <= 0.5;
        }, 5000))
        return QStringLiteral("%1 did not follow the drag: at %2, dragged to %3").arg(landmark, pointText(now), pointText(*to));
    return QString();
}

// End Tracing, answered by the row; waits until tracing has ended.
QString endTracing(CEditTour& tour)
{
    QWidget* page = tour.tabs().page(kAnalysis);
    auto* end = page->findChild<QPushButton*>(QStringLiteral("btnControlTracingEnd"));
    auto* start = page->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
    if (!end || !end->isVisible() || !end->isEnabled())
        return QStringLiteral("no End Tracing button");
    tour.confirming();
    QTest::mouseClick(end, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return start->isEnabled(); }, 30000))
        return QStringLiteral("tracing did not end");
    tour.tabs().settled(kAnalysis);
    return QString();
}

// The landmark the analysis tab shows after the restart at the place remembered.
QString landmarkShownAt(CEditTour& tour, const QString& visit, const QString& picture, const QString& landmark,
                        const QString& key)
{
    if (!tour.openVisit(kAnalysis, QStringLiteral("K0002"), visit))
        return QStringLiteral("K0002's %1 not on the analysis tab").arg(visit);
    const QPointF want = jsonPoint(tour.remembered(key));
    QPointF shown;
    if (!landmarkShown(tour.viewShowing(picture, kAnalysis), picture, landmark, &shown))
        return QStringLiteral("no %1 shown").arg(landmark);
    if (QLineF(shown, want).length() > 0.5)
        return QStringLiteral("%1 shows at %2, stored at %3").arg(landmark, pointText(shown), pointText(want));
    return QString();
}

// Plain geometry: the angle at b between a and c, in degrees.
double angleAt(const QPointF& a, const QPointF& b, const QPointF& c)
{
    const QPointF u = a - b;
    const QPointF v = c - b;
    const double cosine = (u.x() * v.x() + u.y() * v.y()) / (std::hypot(u.x(), u.y()) * std::hypot(v.x(), v.y()));
    return std::acos(std::max(-1.0, std::min(1.0, cosine))) * 180.0 / M_PI;
}

// Says how the value the view shows for that measurement differs from `want`
// beyond its last shown decimal (empty when it does not).
QString valueDiffers(viewdeck::CView2D* view, const QString& picture, const QString& measurement, double want)
{
    const QString shown = valueShown(view, picture, measurement);
    const QRegularExpressionMatch value =
        QRegularExpression(QStringLiteral("^(-?[0-9]+\\.([0-9]+))(?:mm)?[+-]?$")).match(shown);
    if (!value.hasMatch()
        || std::abs(value.captured(1).toDouble() - want) > 0.5 * std::pow(10.0, -value.captured(2).size()) + 1e-4)
        return QStringLiteral("%1 shows \"%2\", plain geometry gives %3").arg(measurement, shown).arg(want, 0, 'f', 4);
    return QString();
}

// Plain geometry: c's distance from the line through a and b, negative when c
// lies at smaller x than its foot on the line.
double distanceFromLine(const QPointF& a, const QPointF& b, const QPointF& c)
{
    const QPointF d = b - a;
    const double t = QPointF::dotProduct(c - a, d) / QPointF::dotProduct(d, d);
    const QPointF foot = a + t * d;
    const double distance = QLineF(foot, c).length();
    return c.x() < foot.x() ? -distance : distance;
}

// The Steiner values the soft-tissue profile carries, Ls-SL and Li-SL, as
// K0002's first cephalogram shows them, against plain geometry of the points
// it shows: each lip's distance from the S-line (soft tissue pogonion to the
// middle of subnasale and pronasale) in millimetres, by the image's
// calibration and the practice's image scale.
QString sLineValuesWrong(CEditTour& tour)
{
    viewdeck::CView2D* view = tour.viewShowing(kFirstCeph, kAnalysis);
    QMap<QString, QPointF> at;
    for (const QString& name : {QStringLiteral("Soft tissue pogonion"), QStringLiteral("Subnasale"), QStringLiteral("Pronasale"),
                                QStringLiteral("Labrale superior"), QStringLiteral("Labrale inferius")})
        if (!landmarkShown(view, kFirstCeph, name, &at[name]))
            return QStringLiteral("no %1 shown").arg(name);
    bool calibrated = false;
    double spacing = 0;
    if (!tagCalibration(kFirstImagingTag, &calibrated, &spacing) || !calibrated || spacing <= 0)
        return QStringLiteral("the cephalogram's calibration does not read");
    const QRegularExpressionMatch scale = QRegularExpression(QStringLiteral("<ImageScale>\\s*([0-9]+)\\s*</ImageScale>"))
                                              .match(QString::fromUtf8(storedFile(QStringLiteral("SET/KalvoraSharingSetting.xml"))));
    if (!scale.hasMatch() || scale.captured(1).toInt() <= 0)
        return QStringLiteral("no image scale in the practice's settings");
    const double millimetres = spacing * scale.captured(1).toDouble() / 100.0;
    const QPointF pogonion = at.value(QStringLiteral("Soft tissue pogonion"));
    const QPointF sLinePoint = (at.value(QStringLiteral("Subnasale")) + at.value(QStringLiteral("Pronasale"))) / 2.0;
    for (const auto& [measurement, lip] : {std::make_pair(QStringLiteral("Ls-SL"), QStringLiteral("Labrale superior")),
                                           std::make_pair(QStringLiteral("Li-SL"), QStringLiteral("Labrale inferius"))}) {
        const QString wrong = valueDiffers(view, kFirstCeph, measurement,
                                           distanceFromLine(pogonion, sLinePoint, at.value(lip)) * millimetres);
        if (!wrong.isEmpty())
            return wrong;
    }
    return QString();
}

// The points of an outline's path in a tag file ("x,y x,y").
QStringList tagPath(const QByteArray& tag, const QString& outline)
{
    const QRegularExpressionMatch path =
        QRegularExpression(QStringLiteral("<Landmark Name=\"%1\"[^>]* Path=\"([^\"]*)\"").arg(escaped(outline)))
            .match(QString::fromUtf8(tag));
    return path.hasMatch() ? path.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

// A mark of K0002's first cephalogram dragged in its edited Steiner tracing
// (markShown: a landmark, a profile's key point, or an outline's key point),
// saved with Yes: the tag's line of that mark changes and nothing else;
// after a restart it shows where it was dragged, and `shown` judges what
// else the screen shows.
// A landmark picked in the list first (row text and name) is selected while
// the mark is pressed; it stays where it was. The values `kept` read after
// the restart as they read before the edit.
struct SPressed
{
    QString analysis = QStringLiteral("Steiner Analysis");
    QPair<QString, QString> picked {};
    QStringList kept {};
};

SEditRow markDraggedRow(const QString& name, const QString& mark, int keypoint, const QPointF& move, const QString& line,
                        std::function<QString(CEditTour& tour)> shown = {}, const SPressed& pressed = {})
{
    const QString key = mark + QStringLiteral(" dragged");
    const QString pickedKey = pressed.picked.second + QStringLiteral(" before");
    return SEditRow {
        name,
        [=](CEditTour& tour) -> QString {
            if (!tour.openVisit(kAnalysis, QStringLiteral("K0002"), kFirstVisit))
                return QStringLiteral("K0002's first visit not on the analysis tab");
            if (keypoint >= 0)
                tour.remember(mark + QStringLiteral(" path before"), QJsonArray::fromStringList(tagPath(storedFile(kFirstTag), mark)));
            QString failed = chooseAnalysis(tour, pressed.analysis);
            viewdeck::CView2D* view = tour.viewShowing(kFirstCeph, kAnalysis);
            for (const QString& value : pressed.kept)
                tour.remember(value + QStringLiteral(" before"), valueShown(view, kFirstCeph, value));
            if (!pressed.picked.first.isEmpty()) {
                QPointF picked;
                if (!landmarkShown(view, kFirstCeph, pressed.picked.second, &picked))
                    failed = QStringLiteral("no %1 on the picture").arg(pressed.picked.second);
                tour.remember(pickedKey, pointJson(picked));
            }
            QPointF from;
            QPointF to;
            if (failed.isEmpty())
                failed = dragInEditedTracing(tour, kFirstCeph, mark, move, &from, &to, keypoint, pressed.picked);
            if (failed.isEmpty())
                failed = endTracing(tour);
            tour.remember(key, pointJson(to));
            return failed;
        },
        {QStringLiteral("^POST /api/v1/fs/files\\w* 20240305_0001_rs20240305_1\\.kavrtag$")},
        {fileLine(kFirstTag, QStringLiteral("-") + line + QLatin1Char('$')), fileLine(kFirstTag, QStringLiteral("\\+") + line + QLatin1Char('$'))},
        {QStringLiteral("^db/files/") + escaped(kFirstTag) + QStringLiteral(" (updated|size): "), fileLine(kFirstTag, QStringLiteral("-$"))},
        {{kStartQuestion, QStringLiteral("Edit Tracing")}, {kSaveQuestion, QStringLiteral("Yes")}},
        [=](CEditTour& tour) -> QString {
            if (!tour.openVisit(kAnalysis, QStringLiteral("K0002"), kFirstVisit))
                return QStringLiteral("K0002's first visit not on the analysis tab");
            if (QString failed = chooseAnalysis(tour, pressed.analysis); !failed.isEmpty())
                return failed;
            viewdeck::CView2D* view = tour.viewShowing(kFirstCeph, kAnalysis);
            const QPointF want = jsonPoint(tour.remembered(key));
            QPointF at;
            if (!markShown(view, kFirstCeph, mark, keypoint, &at))
                return QStringLiteral("no %1 shown").arg(mark);
            if (QLineF(at, want).length() > 0.5)
                return QStringLiteral("%1 shows at %2, dragged to %3").arg(mark, pointText(at), pointText(want));
            if (!pressed.picked.first.isEmpty()) {
                const QPointF was = jsonPoint(tour.remembered(pickedKey));
                if (!landmarkShown(view, kFirstCeph, pressed.picked.second, &at) || QLineF(at, was).length() > 0.01)
                    return QStringLiteral("%1, selected, shows at %2, was at %3").arg(pressed.picked.second, pointText(at), pointText(was));
            }
            for (const QString& value : pressed.kept) {
                const QString was = tour.remembered(value + QStringLiteral(" before")).toString();
                if (valueShown(view, kFirstCeph, value) != was || was.isEmpty())
                    return QStringLiteral("%1 shows \"%2\", showed \"%3\"").arg(value, valueShown(view, kFirstCeph, value), was);
            }
            return shown ? shown(tour) : QString();
        },
    };
}

// The tag's line of a landmark or profile point of that name and type code.
QString landmarkLine(const QString& name, const QString& type)
{
    return QStringLiteral("<Landmark Name=\"%1\" Type=\"%2\" X=\"[^\"]*\" Y=\"[^\"]*\" Path=\"\" Spline=\"false\"/>")
        .arg(escaped(name), type);
}

// A length drawn with the Length tool of the page by two clicks on the
// picture, the second being the confirmation (unless it only looks, after the
// edit: then it confirms nothing); the label it shows.
QString drawLength(CEditTour& tour, const QString& tab, const QString& picture, const QPointF& from, const QPointF& to,
                   QString* label, bool confirms = true)
{
    QAbstractButton* tool = toolButton(tour.tabs().page(tab), QStringLiteral("Length"));
    if (!tool)
        return QStringLiteral("no Length tool");
    if (!tool->isChecked())
        QTest::mouseClick(tool, Qt::LeftButton);
    viewdeck::CWidget* widget = tour.viewWidgetOf(tab);
    CViewPointer pointer(widget);
    for (const QPointF& point : {from, to}) {
        QTest::qWait(600);
        const QPointF at = pictureOnScreen(widget, tour.viewShowing(picture, tab), picture, point);
        if (at.x() < 0)
            return QStringLiteral("the picture does not show");
        if (point == to && confirms)
            tour.confirming();
        pointer.click(at);
    }
    const auto drawn = [&] {
        for (const viewdeck::SOverlayInfo& line : lengthsOn(tour.viewShowing(picture, tab), picture))
            if (QLineF(line.points.at(0).toPointF(), from).length() <= 1.0 && QLineF(line.points.at(1).toPointF(), to).length() <= 1.0
                && labelMillimetres(line) > 0) {
                *label = line.texts.value(0);
                return true;
            }
        return false;
    };
    if (!QTest::qWaitFor(drawn, 10000))
        return QStringLiteral("no length with its millimetres shown");
    return QString();
}

// The label of the length from `from` to `to` the tab shows on the picture after the restart.
QString lengthShownAgain(CEditTour& tour, const QString& tab, const QString& picture, const QPointF& from,
                         const QPointF& to, const QString& key)
{
    const QString want = tour.remembered(key).toString();
    QStringList seen;
    for (const viewdeck::SOverlayInfo& line : lengthsOn(tour.viewShowing(picture, tab), picture)) {
        if (QLineF(line.points.at(0).toPointF(), from).length() <= 1.0 && QLineF(line.points.at(1).toPointF(), to).length() <= 1.0
            && line.texts.value(0) == want)
            return QString();
        seen << line.texts.value(0);
    }
    return QStringLiteral("the length drawn as \"%1\" shows as \"%2\"").arg(want, seen.join(QStringLiteral("\", \"")));
}

// K0001's frontal photo on the viewer, its view selected.
QString frontalPhotoSelected(CEditTour& tour)
{
    if (!tour.openVisit(kViewer, QStringLiteral("K0001"), kPhotoVisit))
        return QStringLiteral("K0001's progress visit not on the viewer");
    if (!tour.viewShowing(kFrontalPhoto) && !tour.doubleClickThumbnail(kFrontalPhoto))
        return QStringLiteral("no thumbnail of the frontal photo");
    viewdeck::CWidget* widget = tour.viewWidgetOf(kViewer);
    if (!QTest::qWaitFor([&] {
            return pictureOnScreen(widget, tour.viewShowing(kFrontalPhoto), kFrontalPhoto, kReferenceFrom).x() >= 0;
        }, 20000))
        return QStringLiteral("the frontal photo does not show");
    tour.tabs().settled(kViewer);
    viewdeck::CView2D* view = tour.viewShowing(kFrontalPhoto);
    CViewPointer(widget).click(pictureOnScreen(widget, view, kFrontalPhoto, QPointF(20, 20)));
    if (!QTest::qWaitFor([&] { return widget->selectedView() == view; }, 5000))
        return QStringLiteral("the photo's view is not selected by a click");
    return QString();
}

// Start Tracing (answered Edit Tracing by the row), the landmark of that row
// marked again from the list's menu, then placed by a press at `at` (a
// picture pixel) that moves by `jitter` screen pixels before it is let go.
// Where it was placed.
QString markAgainWithJitter(CEditTour& tour, const QString& picture, const QString& row, const QString& landmark,
                            const QPointF& at, const QPointF& jitter, QPointF* placed)
{
    QString failed;
    QListWidget* list = startEditedTracing(tour, &failed);
    if (!list)
        return failed;
    QPoint centre;
    if (!landmarkRow(list, row, &centre))
        return QStringLiteral("no %1 in the landmark list").arg(row);
    {
        CMenuChooser chooser(QStringLiteral("Remark Landmark"));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, centre, list->viewport()->mapToGlobal(centre));
        QApplication::sendEvent(list->viewport(), &menu);
        if (!chooser.chosen())
            return QStringLiteral("the list's menu offered no Remark Landmark");
    }
    QPointF none;
    if (!QTest::qWaitFor([&] { return !landmarkShown(tour.viewShowing(picture, kAnalysis), picture, landmark, &none); }, 5000))
        return QStringLiteral("%1 still shows after Remark Landmark").arg(landmark);
    tour.tabs().settled(kAnalysis);
    viewdeck::CWidget* widget = tour.viewWidgetOf(kAnalysis);
    const QPointF pressed = pictureOnScreen(widget, tour.viewShowing(picture, kAnalysis), picture, at);
    if (pressed.x() < 0)
        return QStringLiteral("the picture does not show");
    QTest::qWait(600);
    CViewPointer(widget).drag(pressed, pressed + jitter, Qt::LeftButton, 2);
    if (!QTest::qWaitFor([&] { return landmarkShown(tour.viewShowing(picture, kAnalysis), picture, landmark, placed); }, 5000))
        return QStringLiteral("%1 was not placed by a press that moved %2 pixels").arg(landmark).arg(QLineF(QPointF(), jitter).length());
    if (QLineF(*placed, at).length() > 1.0)
        return QStringLiteral("%1 placed at %2, pressed at %3").arg(landmark, pointText(*placed), pointText(at));
    return QString();
}

} // namespace

QList<SEditRow> clinicday::tracingRows()
{
    QList<SEditRow> rows;
    // The rows added since the last part named are that part.
    const auto part = [&rows](const QString& name) {
        for (SEditRow& row : rows)
            if (row.part.isEmpty())
                row.part = name;
    };

    // Sella dragged in an edited Ricketts tracing, saved with Yes: only its
    // coordinates change in the tag (and the tag's modification time).
    rows << SEditRow {
        QStringLiteral("landmark dragged in an edited tracing"),
        [](CEditTour& tour) -> QString {
            if (!tour.openVisit(kAnalysis, QStringLiteral("K0002"), kFirstVisit))
                return QStringLiteral("K0002's first visit not on the analysis tab");
            QString failed = chooseAnalysis(tour, QStringLiteral("Ricketts Analysis"));
            QPointF from;
            QPointF to;
            if (failed.isEmpty())
                failed = dragInEditedTracing(tour, kFirstCeph, QStringLiteral("S"), kSellaMove, &from, &to);
            if (failed.isEmpty())
                failed = endTracing(tour);
            tour.remember(QStringLiteral("S dragged"), pointJson(to));
            return failed;
        },
        {QStringLiteral("^POST /api/v1/fs/files\\w* 20240305_0001_rs20240305_1\\.kavrtag$")},
        {fileLine(kFirstTag, QStringLiteral("-<Landmark Name=\"S\" Type=\"HL\" X=\"[^\"]*\" Y=\"[^\"]*\" Path=\"\" Spline=\"false\"/>$")),
         fileLine(kFirstTag, QStringLiteral("\\+<Landmark Name=\"S\" Type=\"HL\" X=\"[^\"]*\" Y=\"[^\"]*\" Path=\"\" Spline=\"false\"/>$"))},
        // The seeded file ends with a line end, the tag writer ends at the root.
        {QStringLiteral("^db/files/") + escaped(kFirstTag) + QStringLiteral(" (updated|size): "), fileLine(kFirstTag, QStringLiteral("-$"))},
        {{kStartQuestion, QStringLiteral("Edit Tracing")}, {kSaveQuestion, QStringLiteral("Yes")}},
        [](CEditTour& tour) -> QString {
            const QString wrong = landmarkShownAt(tour, kFirstVisit, kFirstCeph, QStringLiteral("S"), QStringLiteral("S dragged"));
            if (!wrong.isEmpty())
                return wrong;
            // SNA, the angle at N from S to A-Point, by the shown points.
            if (QString failed = chooseAnalysis(tour, QStringLiteral("Steiner Analysis")); !failed.isEmpty())
                return failed;
            viewdeck::CView2D* view = tour.viewShowing(kFirstCeph, kAnalysis);
            QPointF s;
            QPointF n;
            QPointF a;
            if (!landmarkShown(view, kFirstCeph, QStringLiteral("S"), &s) || !landmarkShown(view, kFirstCeph, QStringLiteral("N"), &n)
                || !landmarkShown(view, kFirstCeph, QStringLiteral("A-Point"), &a))
                return QStringLiteral("S, N or A-Point not shown");
            return valueDiffers(view, kFirstCeph, QStringLiteral("SNA"),
                                angleAt(jsonPoint(tour.remembered(QStringLiteral("S dragged"))), n, a));
        },
    };

    // A soft-tissue profile point dragged: asked, stored, and the values on
    // the S-line follow it.
    rows << markDraggedRow(QStringLiteral("profile point dragged in an edited tracing"), QStringLiteral("Pronasale"), -1,
                           kPronasaleMove, landmarkLine(QStringLiteral("Pronasale"), QStringLiteral("SL")), &sLineValuesWrong);

    // A key point of the mandible's outline dragged: its path changes at
    // that point only.
    rows << markDraggedRow(
        QStringLiteral("outline point dragged in an edited tracing"), QStringLiteral("Mandible"), kMandiblePoint, kMandibleMove,
        QStringLiteral("<Landmark Name=\"Mandible\" Type=\"KO\" X=\"0\" Y=\"0\" Path=\"[^\"]*\" Spline=\"true\"/>"),
        [](CEditTour& tour) -> QString {
            const QStringList before = tour.remembered(QStringLiteral("Mandible path before")).toVariant().toStringList();
            const QStringList now = tagPath(storedFile(kFirstTag), QStringLiteral("Mandible"));
            const QPointF want = jsonPoint(tour.remembered(QStringLiteral("Mandible dragged")));
            QStringList wrong;
            if (now.size() != before.size() || before.size() <= kMandiblePoint)
                return QStringLiteral("the outline's path was \"%1\", is \"%2\"").arg(before.join(QLatin1Char(' ')), now.join(QLatin1Char(' ')));
            for (int i = 0; i < now.size(); ++i) {
                const QStringList xy = now.at(i).split(QLatin1Char(','));
                const bool moved = xy.size() == 2 && QLineF(QPointF(xy.at(0).toDouble(), xy.at(1).toDouble()), want).length() <= 0.5;
                if (i == kMandiblePoint ? !moved : now.at(i) != before.at(i))
                    wrong << QStringLiteral("point %1: \"%2\", was \"%3\"").arg(i).arg(now.at(i), before.at(i));
            }
            return wrong.join(QStringLiteral("; "));
        });
    part(QStringLiteral("dragged"));

    // Profile points pressed where other marks lie a few pixels away: the
    // pressed one moves, nothing else is moved or placed.
    rows << markDraggedRow(QStringLiteral("profile point pressed beside other marks"), QStringLiteral("Upper embrasure"), -1,
                           kEmbrasureMove, landmarkLine(QStringLiteral("Upper embrasure"), QStringLiteral("SL")));
    rows << markDraggedRow(QStringLiteral("profile point pressed beside the one before it"), QStringLiteral("Upper lip"), -1,
                           kUpperLipMove, landmarkLine(QStringLiteral("Upper lip"), QStringLiteral("SL")));

    // A bony landmark pressed 10 to 15 pixels from the one picked in the
    // landmark list: the pressed one moves, the picked one stays, and the
    // values built on the picked one read as before.
    rows << markDraggedRow(QStringLiteral("landmark pressed beside the selected one"), QStringLiteral("Pogonion"), -1,
                           kPogonionMove, landmarkLine(QStringLiteral("Pogonion"), QStringLiteral("HL")), {},
                           SPressed {QStringLiteral("Downs Analysis"), {QStringLiteral("Gnathion"), QStringLiteral("Gn")},
                                     {QStringLiteral("Y-axis")}});
    part(QStringLiteral("pressed"));
    rows << markDraggedRow(
        QStringLiteral("incisor apex pressed beside the selected Point A"), QStringLiteral("Maxilla 1 root"), -1,
        kIncisorRootMove, landmarkLine(QStringLiteral("Maxilla 1 root"), QStringLiteral("HL")),
        [](CEditTour& tour) -> QString {
            viewdeck::CView2D* view = tour.viewShowing(kFirstCeph, kAnalysis);
            QPointF s;
            QPointF n;
            QPointF a;
            if (!landmarkShown(view, kFirstCeph, QStringLiteral("S"), &s) || !landmarkShown(view, kFirstCeph, QStringLiteral("N"), &n)
                || !landmarkShown(view, kFirstCeph, QStringLiteral("A-Point"), &a))
                return QStringLiteral("S, N or A-Point not shown");
            return valueDiffers(view, kFirstCeph, QStringLiteral("SNA"), angleAt(s, n, a));
        },
        SPressed {QStringLiteral("Steiner Analysis"), {QStringLiteral("Point A"), QStringLiteral("A-Point")}, {QStringLiteral("SNA")}});

    // Menton marked again from the landmark list's menu and placed by a
    // press 12 pixels from Gnathion that moves 2 screen pixels: it is placed
    // there, Gnathion does not move.
    rows << SEditRow {
        QStringLiteral("landmark placed by a press that moves a little beside another"),
        [](CEditTour& tour) -> QString {
            if (!tour.openVisit(kAnalysis, QStringLiteral("K0002"), kFirstVisit))
                return QStringLiteral("K0002's first visit not on the analysis tab");
            QString failed = chooseAnalysis(tour, QStringLiteral("Downs Analysis"));
            viewdeck::CView2D* view = tour.viewShowing(kFirstCeph, kAnalysis);
            QPointF menton;
            QPointF gnathion;
            if (failed.isEmpty()
                && (!landmarkShown(view, kFirstCeph, QStringLiteral("Me"), &menton)
                    || !landmarkShown(view, kFirstCeph, QStringLiteral("Gn"), &gnathion)))
                failed = QStringLiteral("Menton or Gnathion not shown");
            tour.remember(QStringLiteral("Gn before Me"), pointJson(gnathion));
            QPointF placed;
            if (failed.isEmpty())
                failed = markAgainWithJitter(tour, kFirstCeph, QStringLiteral("Menton"), QStringLiteral("Me"),
                                             menton + kMentonMarked, kJitter, &placed);
            tour.remember(QStringLiteral("Me placed"), pointJson(placed));
            if (failed.isEmpty())
                failed = endTracing(tour);
            return failed;
        },
        {QStringLiteral("^POST /api/v1/fs/files\\w* 20240305_0001_rs20240305_1\\.kavrtag$")},
        {fileLine(kFirstTag, QStringLiteral("-") + landmarkLine(QStringLiteral("Me"), QStringLiteral("HL")) + QLatin1Char('$')),
         fileLine(kFirstTag, QStringLiteral("\\+") + landmarkLine(QStringLiteral("Me"), QStringLiteral("HL")) + QLatin1Char('$'))},
        {QStringLiteral("^db/files/") + escaped(kFirstTag) + QStringLiteral(" (updated|size): "), fileLine(kFirstTag, QStringLiteral("-$"))},
        {{kStartQuestion, QStringLiteral("Edit Tracing")}, {kSaveQuestion, QStringLiteral("Yes")}},
        [](CEditTour& tour) -> QString {
            if (!tour.openVisit(kAnalysis, QStringLiteral("K0002"), kFirstVisit))
                return QStringLiteral("K0002's first visit not on the analysis tab");
            if (QString failed = chooseAnalysis(tour, QStringLiteral("Downs Analysis")); !failed.isEmpty())
                return failed;
            viewdeck::CView2D* view = tour.viewShowing(kFirstCeph, kAnalysis);
            for (const auto& [landmark, key] : {std::make_pair(QStringLiteral("Me"), QStringLiteral("Me placed")),
                                                std::make_pair(QStringLiteral("Gn"), QStringLiteral("Gn before Me"))}) {
                const QPointF want = jsonPoint(tour.remembered(key));
                QPointF at;
                if (!landmarkShown(view, kFirstCeph, landmark, &at) || QLineF(at, want).length() > 0.01)
                    return QStringLiteral("%1 shows at %2, not at %3").arg(landmark, pointText(at), pointText(want));
            }
            return QString();
        },
    };

    // A landmark dragged in an edited tracing, the analysis chart opened and
    // closed, then End Tracing answered No: nothing stored at all.
    rows << SEditRow {
        QStringLiteral("tracing dropped after the analysis chart"),
        [](CEditTour& tour) -> QString {
            if (!tour.openVisit(kAnalysis, QStringLiteral("K0002"), kSimulationVisit))
                return QStringLiteral("K0002's simulation visit not on the analysis tab");
            QPointF from;
            QPointF to;
            QString failed = dragInEditedTracing(tour, kSimulationCeph, QStringLiteral("N"), kNasionMove, &from, &to);
            tour.remember(QStringLiteral("N before"), pointJson(from));
            if (!failed.isEmpty())
                return failed;
            auto* chart = tour.tabs().page(kAnalysis)->findChild<QPushButton*>(QStringLiteral("btnControlButtonChart"));
            if (!chart || !chart->isVisible())
                return QStringLiteral("no Analysis Chart button");
            // While tracing the chart may wait (a disabled button takes no click).
            auto opened = std::make_shared<bool>(false);
            if (chart->isEnabled())
                tour.modals().expect([opened](QWidget* dialog) {
                    if (dialog->objectName() != QLatin1String("CAnalysisChartDialog"))
                        return false;
                    *opened = true;
                    QTimer::singleShot(1000, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
                    return true;
                });
            const bool offered = chart->isEnabled();
            QTest::mouseClick(chart, Qt::LeftButton);
            if (offered && !QTest::qWaitFor([&] { return *opened && !QApplication::activeModalWidget(); }, 60000))
                return QStringLiteral("the analysis chart did not open and close");
            tour.tabs().settled(kAnalysis);
            return endTracing(tour);
        },
        {},
        {},
        {},
        {{kStartQuestion + QStringLiteral("(.|\\n)*Warping history exists"), QStringLiteral("Edit Tracing")},
         {kSaveQuestion, QStringLiteral("No")}},
        [](CEditTour& tour) -> QString {
            const QString wrong = landmarkShownAt(tour, kSimulationVisit, kSimulationCeph, QStringLiteral("N"), QStringLiteral("N before"));
            if (!wrong.isEmpty())
                return wrong;
            QStringList names;
            for (const QJsonValue& data :
                 tour.server().getJson(tour.token(), QStringLiteral("/api/v1/zezedor/vtostodata/chartno/K0002/createddate/2024-09-10/seqno/1"))
                     .value(QStringLiteral("vtostoData")).toArray())
                names << data[QStringLiteral("name")].toString();
            return names.contains(QStringLiteral("Plan A")) ? QString()
                                                           : QStringLiteral("the simulations are %1").arg(names.join(QLatin1Char(',')));
        },
    };

    part(QStringLiteral("placed"));

    // A length drawn in the viewer on a cephalogram without a tag: the tag
    // made for it holds that length and no empty part.
    rows << SEditRow {
        QStringLiteral("length drawn in the viewer"),
        [](CEditTour& tour) -> QString {
            if (!tour.openVisit(kViewer, QStringLiteral("K0001"), kUntracedVisit))
                return QStringLiteral("K0001's first visit not on the viewer");
            if (!tour.viewShowing(kUntracedCeph))
                return QStringLiteral("the cephalogram does not show");
            viewdeck::CWidget* widget = tour.viewWidgetOf(kViewer);
            viewdeck::CView2D* view = tour.viewShowing(kUntracedCeph);
            CViewPointer(widget).click(pictureOnScreen(widget, view, kUntracedCeph, QPointF(20, 20)));
            if (!QTest::qWaitFor([&] { return widget->selectedView() == view; }, 5000))
                return QStringLiteral("the cephalogram's view is not selected by a click");
            QString label;
            const QString failed = drawLength(tour, kViewer, kUntracedCeph, kViewerLengthFrom, kViewerLengthTo, &label);
            tour.remember(QStringLiteral("viewer length"), label);
            if (!failed.isEmpty())
                return failed;
            // Stored when the tab is left at the latest.
            if (!tour.tabs().openTab(QStringLiteral("Patient")))
                return QStringLiteral("the patient tab did not open");
            tour.tabs().settled(QStringLiteral("Patient"));
            return QString();
        },
        {QStringLiteral("^POST /api/v1/fs/files\\w* 20240201_0001_rs20240201_1\\.kavrtag$")},
        QStringList {fileLine(kUntracedTag, QStringLiteral("added$")),
                     QStringLiteral("^db/files/") + escaped(kUntracedTag) + QStringLiteral(" added$")}
            + lengthLines(kViewerLengthFrom, kViewerLengthTo),
        {fileLine(kUntracedTag, QStringLiteral("\\+(<\\?xml .*\\?>|<KalvoraTag [^>]*>|</KalvoraTag>|</?ImageEdit>|</?Initial>|<Flip [^>]*/>"
                                               "|<Crop [^>]*/>|</?Windowing>|<Brightness>[^<]*</Brightness>|<Contrast>[^<]*</Contrast>"
                                               "|</?ImageFiltering>|<(Sharpen|MaxSharpen|Inverse|FilmEffect)>(true|false)</\\w+>"
                                               "|<Transformations/>|</?Annotations>|<ModelAnalysis/>|<Landmarks[^>]*/>)$"))},
        {},
        [](CEditTour& tour) -> QString {
            if (!tour.openVisit(kViewer, QStringLiteral("K0001"), kUntracedVisit))
                return QStringLiteral("K0001's first visit not on the viewer");
            return lengthShownAgain(tour, kViewer, kUntracedCeph, kViewerLengthFrom, kViewerLengthTo, QStringLiteral("viewer length"));
        },
    };
    rows.last().linesOfAddedFiles = true;

    // A length drawn with the analysis tab's Length tool on the same
    // cephalogram, stored when the tab is left: the tag gains that length only.
    rows << SEditRow {
        QStringLiteral("length drawn in the analysis tab"),
        [](CEditTour& tour) -> QString {
            if (!tour.openVisit(kAnalysis, QStringLiteral("K0001"), kUntracedVisit))
                return QStringLiteral("K0001's first visit not on the analysis tab");
            QString label;
            const QString failed = drawLength(tour, kAnalysis, kUntracedCeph, kAnalysisLengthFrom, kAnalysisLengthTo, &label);
            tour.remember(QStringLiteral("analysis length"), label);
            if (!failed.isEmpty())
                return failed;
            if (!tour.tabs().openTab(QStringLiteral("Patient")))
                return QStringLiteral("the patient tab did not open");
            tour.tabs().settled(QStringLiteral("Patient"));
            return QString();
        },
        {QStringLiteral("^POST /api/v1/fs/files\\w* 20240201_0001_rs20240201_1\\.kavrtag$")},
        lengthLines(kAnalysisLengthFrom, kAnalysisLengthTo),
        {QStringLiteral("^db/files/") + escaped(kUntracedTag) + QStringLiteral(" (updated|size): ")},
        {},
        [](CEditTour& tour) -> QString {
            if (!tour.openVisit(kAnalysis, QStringLiteral("K0001"), kUntracedVisit))
                return QStringLiteral("K0001's first visit not on the analysis tab");
            return lengthShownAgain(tour, kAnalysis, kUntracedCeph, kAnalysisLengthFrom, kAnalysisLengthTo,
                                    QStringLiteral("analysis length"));
        },
    };

    // The analysis tab's length goes into the tag the viewer's length made.
    part(QStringLiteral("lengths"));

    // The frontal photo calibrated from the viewer's Length tool: the image
    // edit dialog, its calibration tool, a reference line given 50 mm, OK.
    // Stored: only the photo's calibration in its tag.
    rows << SEditRow {
        QStringLiteral("photo calibrated by a reference length"),
        [](CEditTour& tour) -> QString {
            QString failed = frontalPhotoSelected(tour);
            if (!failed.isEmpty())
                return failed;
            CSteps steps;
            calibrateInImageEdit(steps, kFrontalPhoto, kReferenceFrom, kReferenceTo, kReferenceMillimetres);
            steps.then(QStringLiteral("OK of the image edit dialog"), [&tour] {
                // The tool is released once the calibration has been applied.
                QWidget* dialog = activeModal("CImageEditDialog");
                QAbstractButton* tool = dialog ? toolButton(dialog, QStringLiteral("User Calibration")) : nullptr;
                if (!tool || tool->isChecked())
                    return false;
                tour.confirming();
                clickLater(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok));
                return true;
            });
            QAbstractButton* length = toolButton(tour.tabs().page(kViewer), QStringLiteral("Length"));
            if (!length)
                return QStringLiteral("no Length tool");
            clickLater(length);
            const bool closed = QTest::qWaitFor([&] { return steps.ended() && !QApplication::activeModalWidget(); }, 120000);
            tour.tabs().settled(kViewer);
            if (!closed || !steps.done())
                return QStringLiteral("waiting for ") + steps.waitingFor();
            return QString();
        },
        {QStringLiteral("^POST /api/v1/fs/files\\w* 20240820_0001\\.tag$")},
        {fileLine(kFrontalPhotoTag, QStringLiteral("-")), fileLine(kFrontalPhotoTag, QStringLiteral("\\+"))},
        {QStringLiteral("^db/files/") + escaped(kFrontalPhotoTag) + QStringLiteral(" (updated|size): ")},
        {{QStringLiteral("^The image has no calibration information\\."), QStringLiteral("OK")}},
        [](CEditTour& tour) -> QString {
            QString failed = frontalPhotoSelected(tour);
            QString label;
            // A failing variant judges the row after this look: the calibration's own
            // confirmation stays the one the judge knows.
            if (failed.isEmpty())
                failed = drawLength(tour, kViewer, kFrontalPhoto, kLengthFrom, kLengthTo, &label, false);
            if (!failed.isEmpty())
                return failed;
            const double want = QLineF(kLengthFrom, kLengthTo).length() * kReferenceMillimetres / QLineF(kReferenceFrom, kReferenceTo).length();
            const QRegularExpressionMatch shown = QRegularExpression(QStringLiteral("^(-?[0-9]+\\.([0-9]+))\\s*mm$")).match(label);
            if (!shown.hasMatch()
                || std::abs(shown.captured(1).toDouble() - want) > 0.5 * std::pow(10.0, -shown.captured(2).size()) + 0.02)
                return QStringLiteral("a new length reads \"%1\", calibrated %2 mm").arg(label).arg(want, 0, 'f', 3);
            return QString();
        },
    };

    part(QStringLiteral("calibrated"));

    return rows;
}

namespace {

class TestEditTourTracing : public CEditTour
{
    Q_OBJECT

private slots:
    void tracingEditTour() { runTour(QStringLiteral("tracing"), tracingRows()); }
    void tracingEditTourRestarted() { runRestarted(QStringLiteral("tracing"), tracingRows()); }
};

} // namespace

CLINICDAY_SCENARIOS(TestEditTourTracing)
#include "day_edit_tour_tracing.moc"
