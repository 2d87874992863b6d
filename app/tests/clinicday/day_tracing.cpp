// Scenario: K0001's cephalogram traced by hand for the Steiner analysis. Each
// landmark and soft-tissue profile point is clicked at an image point chosen
// here; the stored tag, the values the tab shows and the analysis chart's PDF
// are judged against plain geometry of those points, computed from the
// analysis definitions the server serves, the image's pixel spacing (dcmdump)
// and the image scale of the practice's settings.

#include "clinicday.h"
#include "cuifxmessagedialog.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QProcess>
#include <QQuickItem>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QUrl>
#include <QWindow>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace clinicday;

namespace {

const QString kModality = QStringLiteral("Cephalo_Lateral");
const QString kAnalysis = QStringLiteral("Steiner");
const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kTagFile = QStringLiteral("OTG/20240201_0001_rs20240201_1.kavrtag");

// The face traced, in pixels of the 480 x 480 demo cephalogram: sella to the
// left, the profile to the right, y down. Every line the analysis draws has
// two distinct points, no two lines it measures between are parallel.
const QMap<QString, QPointF>& chosenPoints()
{
    static const QMap<QString, QPointF> points {
        {"S", {172, 192}}, {"N", {306, 176}}, {"A-Point", {304, 287}}, {"B-Point", {295, 366}},
        {"Gn", {290, 405}}, {"Go", {162, 352}}, {"Maxilla 1 crown", {314, 334}}, {"Maxilla 1 root", {296, 290}},
        {"Mandible 1 crown", {308, 338}}, {"Mandible 1 root", {285, 380}}, {"UMT", {240, 328}},
        // Upper profile, forehead to lips.
        {"Glabella", {322, 150}}, {"Point 1", {320, 162}}, {"Soft tissue nasion", {318, 174}},
        {"Point 2", {326, 194}}, {"Dorsum of nose", {338, 222}}, {"Pronasale", {355, 255}},
        {"Columella point", {343, 274}}, {"Subnasale", {330, 285}}, {"Soft tissue A-point", {331, 299}},
        {"Labrale superior", {338, 318}}, {"Upper lip", {335, 329}}, {"Stomion superius", {328, 337}},
        {"Upper embrasure", {324, 339}},
        // Lower profile, lips to throat.
        {"Lower embrasure", {324, 342}}, {"Stomion inferius", {328, 345}}, {"Lower lip", {333, 352}},
        {"Labrale inferius", {334, 360}}, {"Point 3", {329, 371}}, {"Soft tissue B-point", {323, 383}},
        {"Mentolabial sulcus", {322, 394}}, {"Soft tissue pogonion", {322, 421}},
        {"Soft tissue gnathion", {314, 433}}, {"Soft Menton", {294, 441}}, {"Point 4", {266, 447}},
        {"Cervical point", {238, 449}}};
    return points;
}

// Landmark list roles and kinds (the list's own data roles).
constexpr int kRoleMarked = 258;
constexpr int kRoleType = 259;
constexpr int kRoleName = 260;
constexpr int kHardTissue = 1;
constexpr int kSkeletonOutline = 4;
constexpr int kSoftTissueOutline = 8;

QString encoded(const QString& name) { return QString::fromLatin1(QUrl::toPercentEncoding(name)); }

QQuickItem* findItem(QQuickItem* from, const std::function<bool(QQuickItem*)>& wanted)
{
    if (!from)
        return nullptr;
    if (wanted(from))
        return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = findItem(child, wanted))
            return found;
    return nullptr;
}

// The scene item that holds a picture's overlays: its coordinates are the
// picture's pixels, and it is moved, scaled, turned and mirrored with the
// picture, so its mapping to the scene is where the picture shows.
QQuickItem* overlayItemOf(viewdeck::CWidget* widget, const QSize& pictureSize)
{
    return findItem(widget->rootObject(), [&](QQuickItem* item) {
        return item->objectName() == QLatin1String("overlayItem") && item->isVisible()
               && qRound(item->width()) == pictureSize.width() && qRound(item->height()) == pictureSize.height();
    });
}

// The pointer over a view widget, as the window system moves and clicks it,
// at positions finer than a screen pixel.
class CViewPointer
{
public:
    explicit CViewPointer(QWidget* target)
        : m_target(target)
    {
    }
    void click(const QPointF& at)
    {
        const QPointF from = m_at;
        for (int i = 1; i <= 6; ++i)
            send(QEvent::MouseMove, from + (at - from) * (i / 6.0), Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

private:
    void send(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, QPointF(m_target->mapToGlobal(QPoint())) + at, button, buttons, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(m_target, &event);
        m_at = at;
    }

    QWidget* m_target;
    QPointF m_at {0, 0};
};

// Clicks the button of that text of the next message box.
std::function<bool(QWidget*)> pressMessageButton(const QString& text, QStringList* asked = nullptr)
{
    return [text, asked](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        for (QAbstractButton* button : box->buttonBox()->buttons())
            if (button->text() == text && button->isVisible()) {
                if (asked)
                    *asked << box->textLabel()->text();
                QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
                return true;
            }
        return false;
    };
}

// Chooses the item of that text from the combo box's pop-up list, as a user does.
bool chooseFromPopup(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    if (index < 0)
        return false;
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([&] { return list->isVisible(); }, 5000))
        return false;
    // A pop-up takes no click before a double click's time has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QModelIndex row = list->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(row);
    const QPoint at = list->visualRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return QTest::qWaitFor([&] { return !list->isVisible(); }, 5000) && box->currentIndex() == index;
}

// The text of the first element of that path ("Environment/ImageScale") of an XML file.
QString xmlValue(const QString& file, const QStringList& path)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&input);
    QStringList at;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            at << xml.name().toString();
            if (at.size() == path.size() + 1 && at.mid(1) == path)
                return xml.readElementText();
        } else if (xml.isEndElement()) {
            at.removeLast();
        }
    }
    return QString();
}

// Plain plane geometry in millimetres.
struct SVec
{
    double x = 0;
    double y = 0;
};
SVec operator-(SVec a, SVec b) { return {a.x - b.x, a.y - b.y}; }
double length(SVec v) { return std::hypot(v.x, v.y); }
double degrees(SVec u, SVec v)
{
    const double cosine = (u.x * v.x + u.y * v.y) / (length(u) * length(v));
    return std::acos(std::max(-1.0, std::min(1.0, cosine))) * 180.0 / M_PI;
}

// One argument of a formula: a point or a number.
struct SArg
{
    SVec point;
    double number = 0;
};

// The Steiner analysis as the server defines it, evaluated on the chosen
// points with plain geometry.
class CSteinerGeometry
{
public:
    CSteinerGeometry(const ktest::CImagingServerStandin& server, const QString& token, double spacing, double scale)
        : m_server(server)
        , m_token(token)
        , m_spacing(spacing)
        , m_scale(scale)
    {
        for (const QJsonValue& formula : server.getJson(token, QStringLiteral("/api/v1/zezedor/formulas"))
                                             .value(QStringLiteral("formulas")).toArray())
            m_functions.insert(formula[QStringLiteral("name")].toString(), formula[QStringLiteral("funcName")].toString());
        m_analysis = definition(QStringLiteral("analyses"), kAnalysis).value(QStringLiteral("analysisInfo")).toObject();
    }

    QJsonObject analysis() const { return m_analysis; }

    QJsonObject definition(const QString& kind, const QString& name) const
    {
        return m_server.getJson(m_token, QStringLiteral("/api/v1/zezedor/%1/name/%2/modality/%3")
                                             .arg(kind, encoded(name), kModality));
    }
    QJsonObject landmark(const QString& name) const
    {
        return definition(QStringLiteral("landmarks"), name).value(QStringLiteral("landmarkInfo")).toObject();
    }
    QJsonObject measurement(const QString& name) const
    {
        return definition(QStringLiteral("measurements"), name).value(QStringLiteral("measurementInfo")).toObject();
    }

    // A landmark in millimetres: a chosen point, or constructed by its formula.
    SVec point(const QString& name, QString* error)
    {
        if (chosenPoints().contains(name)) {
            const QPointF p = chosenPoints().value(name);
            return {p.x() * m_spacing, p.y() * m_spacing};
        }
        const QJsonObject info = landmark(name);
        QVector<SArg> args;
        for (const QJsonValue& param : info.value(QStringLiteral("params")).toArray())
            args << SArg {point(param[QStringLiteral("landmark")].toString(), error), 0};
        return apply(info.value(QStringLiteral("formulaName")).toString(), args, error).point;
    }
    QPointF pixels(const QString& name, QString* error)
    {
        const SVec p = point(name, error);
        return {p.x / m_spacing, p.y / m_spacing};
    }

    double value(const QString& name, QString* error)
    {
        const QJsonObject info = measurement(name);
        QVector<SArg> args;
        for (const QJsonValue& param : info.value(QStringLiteral("params")).toArray()) {
            const QJsonObject p = param.toObject();
            if (p.contains(QStringLiteral("landmark")))
                args << SArg {point(p.value(QStringLiteral("landmark")).toString(), error), 0};
            else if (p.contains(QStringLiteral("measurement")))
                args << SArg {{}, value(p.value(QStringLiteral("measurement")).toString(), error)};
            else
                *error += QStringLiteral("%1: parameter %2 not computed here\n")
                              .arg(name, QString::fromUtf8(QJsonDocument(p).toJson(QJsonDocument::Compact)));
        }
        return apply(info.value(QStringLiteral("formulaName")).toString(), args, error).number;
    }

    // Mean and standard deviation for the patient (Caucasian, female).
    bool norm(const QString& name, double* mean, double* sd) const
    {
        for (const QJsonValue& entry : measurement(name).value(QStringLiteral("standardData")).toArray())
            if (entry[QStringLiteral("analysisName")].toString() == kAnalysis
                && entry[QStringLiteral("race")].toString() == QLatin1String("Caucasian")
                && entry[QStringLiteral("gender")].toString() == QLatin1String("F")) {
                *mean = entry[QStringLiteral("mean")].toString().section(QLatin1Char('|'), 0, 0).toDouble();
                *sd = entry[QStringLiteral("SD")].toString().section(QLatin1Char('|'), 0, 0).toDouble();
                return true;
            }
        return false;
    }

private:
    SArg apply(const QString& formula, const QVector<SArg>& a, QString* error) const
    {
        const QString function = m_functions.value(formula);
        const auto need = [&](int count) {
            if (a.size() == count)
                return true;
            *error += QStringLiteral("%1 with %2 arguments\n").arg(formula).arg(a.size());
            return false;
        };
        SArg out;
        if (function == QLatin1String("MidPtAB") && need(2)) {
            out.point = {(a[0].point.x + a[1].point.x) / 2, (a[0].point.y + a[1].point.y) / 2};
        } else if (function == QLatin1String("AngleABC") && need(3)) {
            // The angle at B.
            out.number = degrees(a[0].point - a[1].point, a[2].point - a[1].point);
        } else if (function == QLatin1String("AngleABCD") && need(4)) {
            // Between the directions B to A and C to D.
            out.number = degrees(a[0].point - a[1].point, a[3].point - a[2].point);
        } else if (function == QLatin1String("SubAB") && need(2)) {
            out.number = a[0].number - a[1].number;
        } else if (function == QLatin1String("PtToLine2") && need(3)) {
            // C's distance from the line AB, negative when C lies at smaller x than its foot.
            const SVec d = a[1].point - a[0].point;
            const SVec c = a[2].point - a[0].point;
            const double t = (c.x * d.x + c.y * d.y) / (d.x * d.x + d.y * d.y);
            const SVec foot {a[0].point.x + t * d.x, a[0].point.y + t * d.y};
            const double distance = length(a[2].point - foot);
            out.number = (a[2].point.x < foot.x ? -distance : distance) * m_scale;
        } else {
            *error += QStringLiteral("formula %1 (%2) not computed here\n").arg(formula, function);
        }
        return out;
    }

    const ktest::CImagingServerStandin& m_server;
    QString m_token;
    double m_spacing;
    double m_scale;
    QMap<QString, QString> m_functions;
    QJsonObject m_analysis;
};

// The landmark points of a tag file by name, in pixels (the soft-tissue
// profiles' key points among them).
QMap<QString, QPointF> tagPoints(const QByteArray& tag)
{
    QMap<QString, QPointF> out;
    QXmlStreamReader xml(tag);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("Landmark") && a.hasAttribute(QStringLiteral("Name")) && a.hasAttribute(QStringLiteral("X"))
            && a.hasAttribute(QStringLiteral("Y")))
            out.insert(a.value(QStringLiteral("Name")).toString(),
                       QPointF(a.value(QStringLiteral("X")).toDouble(), a.value(QStringLiteral("Y")).toDouble()));
    }
    return out;
}

class TestDayTracing : public CClinicDay
{
    Q_OBJECT

    QByteArray storedTag() const
    {
        QFile file(runFolder() + QStringLiteral("/server/files/") + kTagFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Trace K0001's cephalogram by hand for the Steiner analysis; end with
    // Yes: the tag holds the clicked points, the tab shows every Steiner
    // value as geometry gives it, and so does the analysis chart's PDF.
    void steinerTracedByHand()
    {
        // What the program reads: the image's spacing, the practice's scale and decimals.
        QProcess dump;
        dump.start(QStringLiteral("dcmdump"), {QStringLiteral("+P"), QStringLiteral("0028,0030"),
                                               runFolder() + QStringLiteral("/server/files/IMG/") + kCeph});
        QVERIFY(dump.waitForFinished(30000) && dump.exitCode() == 0);
        const QRegularExpressionMatch spacingText =
            QRegularExpression(QStringLiteral("\\[([0-9.]+)\\\\([0-9.]+)\\]")).match(QString::fromLatin1(dump.readAll()));
        QVERIFY(spacingText.hasMatch());
        const double spacing = spacingText.captured(1).toDouble();
        QCOMPARE(spacingText.captured(2).toDouble(), spacing);
        const QString settings = runFolder() + QStringLiteral("/server/files/SET/KalvoraSharingSetting.xml");
        const int imageScale = xmlValue(settings, {QStringLiteral("Environment"), QStringLiteral("ImageScale")}).toInt();
        const int decimals =
            xmlValue(settings, {QStringLiteral("Tools"), QStringLiteral("Measurement"), QStringLiteral("PlaceOfDecimal")})
                .toInt();
        QVERIFY2(imageScale > 0 && decimals > 0, qPrintable(settings));

        CSteinerGeometry steiner(m_server, m_token, spacing, imageScale / 100.0);
        // Every measurement of the analysis; those whose display names a
        // landmark show their value on the image there, the others only in the chart.
        QStringList measurements;
        QStringList onImage;
        for (const QJsonValue& group : steiner.analysis().value(QStringLiteral("measurementGroups")).toArray())
            for (const QJsonValue& entry : group[QStringLiteral("measurements")].toArray()) {
                measurements << entry[QStringLiteral("name")].toString();
                if (!entry[QStringLiteral("displayInfo")][QStringLiteral("landmarks")].toArray().isEmpty())
                    onImage << measurements.last();
            }
        QVERIFY2(measurements.size() >= 10, qPrintable(QJsonDocument(steiner.analysis()).toJson()));
        QString error;
        QMap<QString, double> expected;
        for (const QString& name : measurements)
            expected.insert(name, steiner.value(name, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // K0001's first visit on the analysis tab, the Steiner analysis chosen.
        QWidget* analysis = analysisTabOn(QStringLiteral("K0001"), QStringLiteral("Initial : 2024-02-01 (Class I/VA)"));
        QVERIFY(analysis);
        QComboBox* analyses = nullptr;
        for (QComboBox* box : analysis->findChildren<QComboBox*>(QStringLiteral("cmbControlAnalysis")))
            analyses = box->isVisible() ? box : analyses;
        QVERIFY(analyses);
        QStringList offered;
        for (int i = 0; i < analyses->count(); ++i)
            offered << analyses->itemText(i);
        QVERIFY2(chooseFromPopup(analyses, QStringLiteral("Steiner Analysis")), qPrintable(offered.join(QLatin1Char('|'))));
        m_tabs->settled(QStringLiteral("Analysis"));
        auto* widget = analysis->findChild<viewdeck::CWidget*>();
        QVERIFY(widget);
        auto* view = qobject_cast<viewdeck::CView2D*>(widget->selectedView());
        QVERIFY(view && view->getImages().contains(kCeph));
        const QByteArray untraced = storedTag();

        // Start: the demo visit has a treatment simulation, so the tab asks first.
        QStringList asked;
        m_modals->expect(pressMessageButton(QStringLiteral("Start Tracing"), &asked));
        auto* start = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        QVERIFY(start && start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        auto* list = analysis->findChild<QListWidget*>(QStringLiteral("lstControlLandmark"));
        QTRY_VERIFY_WITH_TIMEOUT(list && list->isVisible() && list->count() > 0, 20000);
        auto* simple = analysis->findChild<QRadioButton*>(QStringLiteral("rdoControlLandmarkSimple"));
        QVERIFY(simple && simple->isVisible());
        QTest::mouseClick(simple, Qt::LeftButton);
        QTRY_VERIFY(simple->isChecked() && list->currentItem());

        // Each row in turn, as the list moves on: a landmark by one click, a
        // soft-tissue profile by a click on each of its key points. The
        // skeleton outlines the Steiner values do not use stay untraced.
        CViewPointer pointer(widget);
        QStringList placed;
        while (QListWidgetItem* row = list->currentItem()) {
            const QString name = row->data(kRoleName).toString();
            const int type = row->data(kRoleType).toInt();
            if (type == kSkeletonOutline || row->data(kRoleMarked).toInt() == 1)
                break;
            QStringList clicks {name};
            if (type == kSoftTissueOutline) {
                clicks.clear();
                for (const QJsonValue& param : steiner.landmark(name).value(QStringLiteral("params")).toArray())
                    clicks << param[QStringLiteral("landmark")].toString();
            } else {
                QCOMPARE(type, kHardTissue);
            }
            view = qobject_cast<viewdeck::CView2D*>(widget->selectedView());
            QVERIFY(view);
            QQuickItem* picture = overlayItemOf(widget, view->imageSize(kCeph));
            QVERIFY(picture);
            for (const QString& point : qAsConst(clicks)) {
                QVERIFY2(chosenPoints().contains(point), qPrintable(point));
                // Slower than a double click, which would end an outline early.
                QTest::qWait(600);
                pointer.click(picture->mapToScene(chosenPoints().value(point)));
            }
            QTRY_VERIFY2_WITH_TIMEOUT(row->data(kRoleMarked).toInt() == 1, qPrintable(name), 10000);
            placed << clicks;
        }
        // Every landmark the analysis places (not constructs) was clicked.
        for (const QJsonValue& landmark : steiner.analysis().value(QStringLiteral("landmarks")).toArray())
            if (landmark[QStringLiteral("type")].toString() != QLatin1String("CL"))
                QVERIFY2(placed.contains(landmark[QStringLiteral("name")].toString()),
                         qPrintable(landmark[QStringLiteral("name")].toString() + QStringLiteral(" not among ")
                                    + placed.join(QLatin1Char(','))));

        // End with Yes: the tracing is stored.
        m_modals->expect(pressMessageButton(QStringLiteral("Yes"), &asked));
        auto* end = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingEnd"));
        QVERIFY(end && end->isEnabled());
        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(storedTag() != untraced && start->isEnabled(), 30000);
        m_tabs->settled(QStringLiteral("Analysis"));
        QVERIFY2(asked.size() == 2 && asked.last() == QLatin1String("Do you want to save your landmark changes?"),
                 qPrintable(asked.join(QLatin1Char('\n'))));

        const QMap<QString, QPointF> stored = tagPoints(storedTag());
        QStringList wrong;
        for (const QString& name : qAsConst(placed)) {
            const QPointF want = chosenPoints().value(name);
            if (!stored.contains(name) || std::hypot(stored[name].x() - want.x(), stored[name].y() - want.y()) > 1.0)
                wrong << QStringLiteral("%1: stored (%2, %3), clicked at (%4, %5)")
                             .arg(name).arg(stored.value(name).x()).arg(stored.value(name).y())
                             .arg(want.x()).arg(want.y());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n')) + QLatin1Char('\n') + storedTag()));

        // The values on the image: each as geometry gives it, to the shown
        // decimals, marked + or - where it lies beyond one deviation of the norm.
        const double half = 0.5 * std::pow(10.0, -decimals) + 1e-4;
        QMap<QString, QString> shown;
        QMap<QString, viewdeck::SOverlayInfo> lines;
        // The tab lays its views out afresh when tracing ends.
        view = qobject_cast<viewdeck::CView2D*>(widget->selectedView());
        QVERIFY(view && view->getImages().contains(kCeph));
        for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(kCeph)) {
            if (overlay.type == viewdeck::OverlaySimpleText && measurements.contains(overlay.strName))
                shown.insert(overlay.strName, overlay.texts.value(0));
            if (overlay.type == viewdeck::OverlaySimpleLine)
                lines.insert(overlay.strName, overlay);
        }
        for (const QString& name : measurements) {
            const QString text = shown.value(name);
            if (!onImage.contains(name)) {
                if (!text.isEmpty())
                    wrong << QStringLiteral("%1: shows \"%2\" without a place on the image").arg(name, text);
                continue;
            }
            const QRegularExpressionMatch parts =
                QRegularExpression(QStringLiteral("^(-?[0-9]+\\.[0-9]+)([+-]?)$")).match(text);
            double mean = 0;
            double sd = 0;
            QVERIFY2(steiner.norm(name, &mean, &sd), qPrintable(name));
            const double want = expected.value(name);
            const QString mark = want - mean > sd ? QStringLiteral("+") : mean - want > sd ? QStringLiteral("-") : QString();
            if (!parts.hasMatch() || parts.captured(1).section(QLatin1Char('.'), 1).size() != decimals
                || std::abs(parts.captured(1).toDouble() - want) > half
                || (std::abs(std::abs(want - mean) - sd) > half && parts.captured(2) != mark))
                wrong << QStringLiteral("%1: shows \"%2\", geometry %3%4 (norm %5, %6)")
                             .arg(name, text).arg(want, 0, 'f', 4).arg(mark).arg(mean).arg(sd);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));

        // Each guide line of the analysis runs through its two points.
        for (const QJsonValue& entry : steiner.analysis().value(QStringLiteral("guidelines")).toArray()) {
            const QString name = entry[QStringLiteral("name")].toString();
            const QJsonArray params = steiner.definition(QStringLiteral("guidelines"), name)
                                          .value(QStringLiteral("guidelineInfo")).toObject()
                                          .value(QStringLiteral("params")).toArray();
            const viewdeck::SOverlayInfo line = lines.value(name);
            if (params.size() != 2 || line.points.size() != 2) {
                wrong << QStringLiteral("%1: no line shown").arg(name);
                continue;
            }
            const QPointF a = line.points.at(0).toPointF();
            const QPointF b = line.points.at(1).toPointF();
            for (const QJsonValue& param : params) {
                const QPointF p = steiner.pixels(param[QStringLiteral("landmark")].toString(), &error);
                const double off = std::abs((b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x()))
                                   / std::hypot(b.x() - a.x(), b.y() - a.y());
                if (off > 1.0)
                    wrong << QStringLiteral("%1: %2 lies %3 pixels off the line")
                                 .arg(name, param[QStringLiteral("landmark")].toString()).arg(off);
            }
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));

        // The chart window, exported to PDF from its tool bar. The window
        // runs modal, in its own loop: what is done in it is done by a watcher.
        const QString pdf = runFolder() + QStringLiteral("/home/K0001-steiner.pdf");
        QPointer<QDialog> chart;
        bool modal = false;
        bool exported = false;
        QElapsedTimer since;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!chart) {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->objectName() == QLatin1String("CAnalysisChartDialog") && top->isVisible())
                        chart = qobject_cast<QDialog*>(top);
                if (!chart)
                    return;
                since.start();
                modal = chart->windowHandle() && chart->windowHandle()->modality() != Qt::NonModal;
            }
            // A window that is not modal, never offers the export or never
            // writes it is closed for the verdict below.
            if (!modal || (exported && QFileInfo::exists(pdf) && !m_modals->pending()) || since.hasExpired(120000)) {
                if (!modal || QApplication::activeModalWidget() == chart)
                    chart->reject();
                return;
            }
            if ((exported && !m_modals->pending()) || QApplication::activeModalWidget() != chart)
                return;
            // Clicked again until the export asks its questions: the window
            // takes no input while it is still busy with the chart.
            for (QToolBar* bar : chart->findChildren<QToolBar*>())
                for (QAction* action : bar->actions())
                    if (action->toolTip() == QLatin1String("Export to File") && action->isEnabled())
                        if (auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(action))) {
                            if (!exported) {
                                // With the image panel shown the export asks what goes into the file.
                                auto* image = chart->findChild<QWidget*>(QStringLiteral("wdgImage"));
                                if (image && image->isVisible())
                                    answerOk(*m_modals, QStringLiteral("CPrintChartWithImageDialog"));
                                answerFileDialog(*m_modals, pdf);
                            }
                            exported = true;
                            QTest::mouseClick(button, Qt::LeftButton);
                            return;
                        }
        });
        watch.start(100);
        auto* chartButton = analysis->findChild<QPushButton*>(QStringLiteral("btnControlButtonChart"));
        QVERIFY(chartButton && chartButton->isEnabled());
        QTest::mouseClick(chartButton, Qt::LeftButton);
        watch.stop();
        QVERIFY2(chart.isNull() || !chart->isVisible(), "the chart window is still open");
        QVERIFY2(modal, "the chart window ran without being modal: the main window took input meanwhile");
        QVERIFY(exported && !m_modals->pending());
        QVERIFY(QFileInfo::exists(pdf));

        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000) && text.exitCode() == 0);
        const QStringList pdfLines = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString& name : measurements) {
            const QString label = steiner.measurement(name).value(QStringLiteral("label")).toString();
            const double want = expected.value(name);
            // A row: the name, the norm's mean and deviation, then the value
            // (the graph's scale may follow it without a gap).
            bool found = false;
            for (const QString& title : {name, label}) {
                const QRegularExpression row(QStringLiteral("^\\s*%1\\s+-?[0-9.]+\\s+-?[0-9.]+\\s+(-?[0-9]+\\.[0-9]{%2})")
                                                 .arg(QRegularExpression::escape(title)).arg(decimals));
                for (const QString& line : pdfLines) {
                    const QRegularExpressionMatch match = row.match(line);
                    found = found || (match.hasMatch() && std::abs(match.captured(1).toDouble() - want) <= half);
                }
            }
            if (!found)
                wrong << QStringLiteral("%1 (%2): no row with %3").arg(name, label).arg(want, 0, 'f', decimals);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n')) + QLatin1Char('\n') + pdfLines.join('\n')));
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayTracing)

#include "day_tracing.moc"
