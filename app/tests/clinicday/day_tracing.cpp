// Scenario: K0001's cephalogram traced by hand for the Steiner analysis. Each
// landmark and soft-tissue profile point is clicked at an image point chosen
// here; the stored tag, the values the tab shows and the analysis chart's PDF
// are judged against plain geometry of those points, computed from the
// analysis definitions the server serves, the image's pixel spacing (dcmdump)
// and the image scale of the practice's settings.

#include "appfolders.h"
#include "clinicday.h"
#include "cuifxmessagedialog.h"
#include "transfer/coutbox.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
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
// K0002's first visit, traced without the landmarks the Ricketts analysis adds.
const QString kTracedCeph = QStringLiteral("20240305_0001.dcm");
const QString kTracedTag = QStringLiteral("OTG/20240305_0001_rs20240305_1.kavrtag");
// A length drawn on the cephalogram, in its pixels.
const QPointF kLengthFrom(120, 140);
const QPointF kLengthTo(300, 200);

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
// The points a landmark list row is traced by: the landmark's own, or each
// key point of a soft-tissue profile.
QStringList clicksOf(const CSteinerGeometry& steiner, const QListWidgetItem* row)
{
    const QString name = row->data(kRoleName).toString();
    if (row->data(kRoleType).toInt() != kSoftTissueOutline)
        return {name};
    QStringList clicks;
    for (const QJsonValue& param : steiner.landmark(name).value(QStringLiteral("params")).toArray())
        clicks << param[QStringLiteral("landmark")].toString();
    return clicks;
}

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


// The image's pixel spacing as its DICOM header gives it (dcmdump), 0 when unread.
double headerSpacing()
{
    QProcess dump;
    dump.start(QStringLiteral("dcmdump"), {QStringLiteral("+P"), QStringLiteral("0028,0030"),
                                           runFolder() + QStringLiteral("/server/files/IMG/") + kCeph});
    if (!dump.waitForFinished(30000) || dump.exitCode() != 0)
        return 0;
    const QRegularExpressionMatch spacing =
        QRegularExpression(QStringLiteral("\\[([0-9.]+)\\\\([0-9.]+)\\]")).match(QString::fromLatin1(dump.readAll()));
    return spacing.hasMatch() ? spacing.captured(1).toDouble() : 0;
}

// The overlays of that kind and name on the cephalogram of the view.
QVector<viewdeck::SOverlayInfo> overlaysOf(viewdeck::CView2D* view, viewdeck::EOverlayType type,
                                           const QString& name = QString())
{
    QVector<viewdeck::SOverlayInfo> out;
    for (const viewdeck::SOverlayInfo& overlay : view ? view->getOverlays(kCeph) : QVector<viewdeck::SOverlayInfo>())
        if (overlay.type == type && (name.isEmpty() || overlay.strName == name))
            out << overlay;
    return out;
}

class TestDayTracing : public CClinicDay
{
    Q_OBJECT

    QByteArray storedTag(const QString& tag = kTagFile) const
    {
        QFile file(runFolder() + QStringLiteral("/server/files/") + tag);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // K0001's first visit on the analysis tab, its cephalogram in the view.
    void openTheCephalogram(QWidget** analysis, viewdeck::CWidget** widget)
    {
        *analysis = analysisTabOn(QStringLiteral("K0001"), QStringLiteral("Initial : 2024-02-01 (Class I/VA)"));
        QVERIFY(*analysis);
        *widget = (*analysis)->findChild<viewdeck::CWidget*>();
        QVERIFY(*widget);
        auto* view = qobject_cast<viewdeck::CView2D*>((*widget)->selectedView());
        QVERIFY(view && view->getImages().contains(kCeph));
    }
    viewdeck::CView2D* cephView(viewdeck::CWidget* widget) const
    {
        return qobject_cast<viewdeck::CView2D*>(widget->selectedView());
    }
    // Where a picture pixel shows in the view widget.
    QPointF onScreen(viewdeck::CWidget* widget, const QPointF& pixel, const QString& image = kCeph) const
    {
        viewdeck::CView2D* view = cephView(widget);
        QQuickItem* picture = view ? overlayItemOf(widget, view->imageSize(image)) : nullptr;
        return picture ? picture->mapToScene(pixel) : QPointF(-1, -1);
    }

    // "Start Tracing" clicked (the demo visit's simulation makes the tab ask
    // first): the landmark list shows, its first row being placed.
    void startTracing(QWidget* analysis, QListWidget** list)
    {
        m_modals->expect(pressMessageButton(QStringLiteral("Start Tracing")));
        auto* start = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        QVERIFY(start && start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        *list = analysis->findChild<QListWidget*>(QStringLiteral("lstControlLandmark"));
        QTRY_VERIFY_WITH_TIMEOUT(*list && (*list)->isVisible() && (*list)->currentItem(), 20000);
    }

    // K0001's cephalogram with the Steiner analysis chosen, tracing started.
    void steinerTracingStarted(QWidget** analysis, viewdeck::CWidget** widget, QListWidget** list)
    {
        openTheCephalogram(analysis, widget);
        if (QTest::currentTestFailed())
            return;
        QComboBox* analyses = nullptr;
        for (QComboBox* box : (*analysis)->findChildren<QComboBox*>(QStringLiteral("cmbControlAnalysis")))
            analyses = box->isVisible() ? box : analyses;
        QVERIFY(analyses && chooseFromPopup(analyses, QStringLiteral("Steiner Analysis")));
        m_tabs->settled(QStringLiteral("Analysis"));
        startTracing(*analysis, list);
    }

    // The landmark of the list's current row clicked onto the picture, at its
    // chosen point (others in a row along the top); its name.
    void placeCurrentLandmark(QListWidget* list, viewdeck::CWidget* widget, CViewPointer& pointer, QString* name)
    {
        QListWidgetItem* row = list->currentItem();
        QVERIFY(row);
        *name = row->data(kRoleName).toString();
        QVERIFY2(row->data(kRoleType).toInt() == kHardTissue && row->data(kRoleMarked).toInt() == 0, qPrintable(*name));
        const QPointF at = chosenPoints().value(*name, QPointF(40 + 12 * list->row(row), 40));
        QTest::qWait(600);
        pointer.click(onScreen(widget, at));
        QTRY_VERIFY2_WITH_TIMEOUT(row->data(kRoleMarked).toInt() == 1, qPrintable(*name), 10000);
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
            if (type != kSoftTissueOutline)
                QCOMPARE(type, kHardTissue);
            const QStringList clicks = clicksOf(steiner, row);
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
            // A length carries its unit before the mark (the value labels'
            // scenario judges which ones do).
            const QRegularExpressionMatch parts =
                QRegularExpression(QStringLiteral("^(-?[0-9]+\\.[0-9]+)(?:mm)?([+-]?)$")).match(text);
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

        // The chart window, exported to PDF from its tool bar.
        const QString pdf = runFolder() + QStringLiteral("/home/K0001-steiner.pdf");
        const QString notExported = exportAnalysisChart(analysis, pdf);
        QVERIFY2(notExported.isEmpty(), qPrintable(notExported));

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

    // The practice's length display and the geometry of a length from `from`
    // to `to` on the cephalogram: its millimetres (the image's spacing, the
    // practice's scale) and the decimals its label shows.
    void lengthGeometry(double* mm, int* decimals)
    {
        const double spacing = headerSpacing();
        const QString settings = runFolder() + QStringLiteral("/server/files/SET/KalvoraSharingSetting.xml");
        const int imageScale = xmlValue(settings, {QStringLiteral("Environment"), QStringLiteral("ImageScale")}).toInt();
        *decimals = xmlValue(settings, {QStringLiteral("Tools"), QStringLiteral("Measurement"), QStringLiteral("PlaceOfDecimal")})
                        .toInt();
        QVERIFY2(spacing > 0 && imageScale > 0 && *decimals > 0, qPrintable(settings));
        *mm = QLineF(kLengthFrom, kLengthTo).length() * spacing * imageScale / 100.0;
    }
    // Whether the view shows the length with its millimetres as its label;
    // the labels it shows instead.
    bool lengthLabelShown(viewdeck::CWidget* widget, double mm, int decimals, QString* seen) const
    {
        static const QRegularExpression millimetres(QStringLiteral("^(-?[0-9]+\\.[0-9]+)\\s*mm$"));
        seen->clear();
        for (const viewdeck::SOverlayInfo& line : overlaysOf(cephView(widget), viewdeck::OverlaySingleLength)) {
            if (line.points.size() != 2 || QLineF(line.points.at(0).toPointF(), kLengthFrom).length() > 1.0
                || QLineF(line.points.at(1).toPointF(), kLengthTo).length() > 1.0)
                continue;
            *seen += QLatin1Char('"') + line.texts.value(0) + QLatin1Char('"');
            const QRegularExpressionMatch value = millimetres.match(line.texts.value(0));
            if (value.hasMatch() && value.captured(1).section(QLatin1Char('.'), 1).size() == decimals
                && std::abs(value.captured(1).toDouble() - mm) <= 0.5 * std::pow(10.0, -decimals) + 1e-4)
                return true;
        }
        return false;
    }
    // The label texts the view's scene draws: visible, in a colour that shows.
    QStringList drawnLabelTexts(viewdeck::CWidget* widget) const
    {
        QStringList out;
        QList<QQuickItem*> items {widget->rootObject()};
        for (int i = 0; i < items.size(); ++i)
            if (items[i])
                items += items[i]->childItems();
        for (QQuickItem* box : qAsConst(items)) {
            if (!box || box->objectName() != QLatin1String("overlayLabel") || !box->isVisible())
                continue;
            for (QQuickItem* text : box->findChildren<QQuickItem*>(QStringLiteral("labelText")))
                if (text->isVisible() && text->property("color").value<QColor>().alpha() > 0
                    && text->property("font").value<QFont>().pixelSize() > 0 && box->opacity() > 0)
                    out << text->property("text").toString();
        }
        return out;
    }
    // What the server notice of the main window says.
    QString serverNotice() const
    {
        for (QWidget* notice : m_window->findChildren<QWidget*>(QStringLiteral("CKalvoraServerCheckDlg")))
            if (auto* text = notice->findChild<QLabel*>(QStringLiteral("lblMsg")))
                return text->text();
        return QString();
    }
    bool storedLengthIsTheDrawnOne() const
    {
        const QVector<QLineF> stored = tagLengths(storedTag());
        return stored.size() == 1 && QLineF(stored.first().p1(), kLengthFrom).length() <= 1.0
               && QLineF(stored.first().p2(), kLengthTo).length() <= 1.0;
    }

    // The length's geometry, and K0001's cephalogram on the analysis tab with no length stored yet.
    void cephalogramWithoutLengths(QWidget** analysis, viewdeck::CWidget** widget, double* mm, int* decimals)
    {
        lengthGeometry(mm, decimals);
        openTheCephalogram(analysis, widget);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(tagLengths(storedTag()).isEmpty());
    }

    // The length drawn with the tool bar's Length tool, its label shown.
    // Drawn by a click on each end, or by a drag from one end to the other.
    void drawTheLength(QWidget* analysis, viewdeck::CWidget* widget, double mm, int decimals, bool dragged = false)
    {
        QAbstractButton* tool = toolButton(analysis, QStringLiteral("Length"));
        QVERIFY(tool);
        QTest::mouseClick(tool, Qt::LeftButton);
        CViewPointer pointer(widget);
        if (dragged) {
            QTest::qWait(600);
            pointer.drag(onScreen(widget, kLengthFrom), onScreen(widget, kLengthTo));
        }
        for (const QPointF& point : {kLengthFrom, kLengthTo}) {
            if (dragged)
                break;
            QTest::qWait(600);
            pointer.click(onScreen(widget, point));
        }
        QString seen;
        QTRY_VERIFY2_WITH_TIMEOUT(lengthLabelShown(widget, mm, decimals, &seen),
                                  qPrintable(QStringLiteral("drawn: %1, geometry %2 mm").arg(seen).arg(mm)), 10000);
    }

    // A length drawn with the tool bar's Length tool on K0001's cephalogram,
    // then the tab left: the tag on the server holds the line, and back on
    // the tab it shows with its millimetres.
    void lengthDrawnAndKept() { lengthKept(false); }
    // The same length drawn by pressing on one end, moving to the other and
    // letting go there, as many users measure.
    void lengthDraggedAndKept() { lengthKept(true); }

private:
    void lengthKept(bool dragged)
    {
        double mm = 0;
        int decimals = 0;
        QWidget* analysis = nullptr;
        viewdeck::CWidget* widget = nullptr;
        cephalogramWithoutLengths(&analysis, &widget, &mm, &decimals);
        if (QTest::currentTestFailed())
            return;
        drawTheLength(analysis, widget, mm, decimals, dragged);
        if (QTest::currentTestFailed())
            return;
        QString seen;

        // Left for the patient tab: the line is uploaded in the tag's annotations.
        const int before = requestCount();
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY2(!changing(before).isEmpty(), "nothing sent when the tab was left");
        QVERIFY2(storedLengthIsTheDrawnOne(), storedTag().constData());

        QVERIFY(m_tabs->openTab(QStringLiteral("Analysis")));
        m_tabs->settled(QStringLiteral("Analysis"));
        QVERIFY2(lengthLabelShown(widget, mm, decimals, &seen),
                 qPrintable(QStringLiteral("back on the tab: %1, geometry %2 mm").arg(seen).arg(mm)));
        QTRY_VERIFY2_WITH_TIMEOUT(drawnLabelTexts(widget).contains(seen.mid(1, seen.size() - 2)),
                                  qPrintable(QStringLiteral("%1 not among the drawn labels: %2")
                                                 .arg(seen, drawnLabelTexts(widget).join(QLatin1Char('|')))),
                                  10000);
        const int again = requestCount();
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(changing(again), QStringList());
        QVERIFY2(storedLengthIsTheDrawnOne(), storedTag().constData());
    }

private slots:
    // The length drawn while the server is stopped, the tab left: the user is
    // told it will be sent later, and so it is. The local tag keeps the line
    // through a patient switch and shows it again; once the server is back
    // the tag goes out with it.
    void lengthKeptWhileTheServerIsAway()
    {
        double mm = 0;
        int decimals = 0;
        QWidget* analysis = nullptr;
        viewdeck::CWidget* widget = nullptr;
        cephalogramWithoutLengths(&analysis, &widget, &mm, &decimals);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(stopServer());
        QTRY_VERIFY_WITH_TIMEOUT(serverNotice().contains(QLatin1String("does not work")), 60000);
        drawTheLength(analysis, widget, mm, decimals);
        if (QTest::currentTestFailed())
            return;

        QStringList told;
        m_modals->expect(pressMessageButton(QStringLiteral("OK"), &told));
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 120000);
        QVERIFY2(told.value(0).contains(QLatin1String("will be sent again")), qPrintable(told.join(QLatin1Char('|'))));
        QFile local(kalvora::getImagesFolder() + QLatin1Char('/') + QFileInfo(kTagFile).fileName());
        QVERIFY2(local.open(QIODevice::ReadOnly), qPrintable(local.fileName()));
        QCOMPARE(tagLengths(local.readAll()).size(), 1);
        local.close();

        // Back with the server: the switch away and back shows the line from the local tag.
        QVERIFY(startServer());
        QTRY_VERIFY_WITH_TIMEOUT(serverNotice().contains(QLatin1String("back to normal")), 60000);
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        m_tabs->settled(QStringLiteral("Patient"));
        openTheCephalogram(&analysis, &widget);
        if (QTest::currentTestFailed())
            return;
        QString seen;
        QTRY_VERIFY2_WITH_TIMEOUT(lengthLabelShown(widget, mm, decimals, &seen),
                                  qPrintable(QStringLiteral("after the switch: %1").arg(seen)), 20000);
        // The server check sees it back and the unsent tag goes out.
        QTRY_VERIFY2_WITH_TIMEOUT(storedLengthIsTheDrawnOne(), storedTag().constData(), 60000);
    }

    // K0002's two traced visits opened on the analysis tab with the server
    // up, then the server stopped: each visit chosen again still shows its
    // tracing, the copy this computer holds, and says once that the server
    // could not be asked. A length drawn then is kept in the outbox, and once
    // the server is back it reaches the server's tag, the tracing with it.
    void tracingKeptWhileTheServerIsAway()
    {
        const QString tab = QStringLiteral("Analysis");
        const QString first = QStringLiteral("Initial : 2024-03-05");
        const QString second = QStringLiteral("Progress : 2025-03-05");
        const QString secondCeph = QStringLiteral("20250305_0001.dcm");
        const QString tagName = QFileInfo(kTracedTag).fileName();
        QVERIFY(openVisit(tab, QStringLiteral("K0002"), first));
        m_tabs->settled(tab);
        QVERIFY(chooseVisit(tab, second));
        QVERIFY(chooseVisit(tab, first));
        QWidget* analysis = m_tabs->page(tab);
        auto* widget = analysis->findChild<viewdeck::CWidget*>();
        QVERIFY(widget);
        const auto landmarksShown = [&] {
            viewdeck::CView2D* view = cephView(widget);
            int count = 0;
            for (const viewdeck::SOverlayInfo& overlay : view ? view->getOverlays(kTracedCeph) : QVector<viewdeck::SOverlayInfo>())
                count += overlay.type == viewdeck::OverlayLandmark ? 1 : 0;
            return count;
        };
        const QMap<QString, QPointF> traced = tagPoints(storedTag(kTracedTag));
        const int storedLengths = tagLengths(storedTag(kTracedTag)).size();
        QVERIFY(!traced.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(landmarksShown() > 0, 20000);
        const int shown = landmarksShown();

        QVERIFY(stopServer());
        QTRY_VERIFY_WITH_TIMEOUT(serverNotice().contains(QLatin1String("does not work")), 60000);
        const QString unread = QStringLiteral("The tracing of %1 could not be read from the server. The tracing shown "
                                              "may not be the latest one.");
        {
            CMessageBoxWatcher answers;
            QVERIFY(chooseVisit(tab, second));
            QVERIFY(chooseVisit(tab, first));
            QTRY_COMPARE_WITH_TIMEOUT(landmarksShown(), shown, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(answers.texts, (QStringList {unread.arg(secondCeph), unread.arg(kTracedCeph)}), 20000);
        }
        {
            // Told once per tracing and visit: chosen again, or the tab left
            // and entered again, the visits say nothing more.
            CMessageBoxWatcher answers;
            QVERIFY(chooseVisit(tab, second));
            QVERIFY(chooseVisit(tab, first));
            QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
            m_tabs->settled(QStringLiteral("Patient"));
            QVERIFY(m_tabs->openTab(tab));
            m_tabs->settled(tab);
            QTRY_COMPARE_WITH_TIMEOUT(landmarksShown(), shown, 20000);
            QTest::qWait(1000);
            QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1Char('|'))));
        }
        QFile local(kalvora::getImagesFolder() + QLatin1Char('/') + tagName);
        QVERIFY2(local.exists() && QFile::exists(local.fileName() + QStringLiteral(".server")), qPrintable(local.fileName()));

        // A length drawn on the copy shown, the visit left: kept, not lost.
        const int lengths = lengthsOn(cephView(widget), kTracedCeph).size();
        QAbstractButton* tool = toolButton(analysis, QStringLiteral("Length"));
        QVERIFY(tool);
        QTest::mouseClick(tool, Qt::LeftButton);
        CViewPointer pointer(widget);
        // Above the traced face, away from its landmarks and outlines.
        for (const QPointF& point : {QPointF(40, 40), QPointF(200, 60)}) {
            QTest::qWait(600);
            pointer.click(onScreen(widget, point, kTracedCeph));
        }
        QTRY_COMPARE_WITH_TIMEOUT(lengthsOn(cephView(widget), kTracedCeph).size(), lengths + 1, 10000);
        {
            CMessageBoxWatcher answers;
            QVERIFY(chooseVisit(tab, second));
            QTRY_VERIFY_WITH_TIMEOUT(!answers.texts.isEmpty(), 60000);
            QVERIFY2(answers.texts.size() == 1 && answers.texts.first().contains(QLatin1String("will be sent again")),
                     qPrintable(answers.texts.join(QLatin1Char('|'))));
        }
        QVERIFY(kalvora::COutbox::holds(kalvora::COutbox::eTag, tagName));
        QVERIFY(local.open(QIODevice::ReadOnly));
        const QByteArray kept = local.readAll();
        local.close();
        QCOMPARE(tagLengths(kept).size(), storedLengths + 1);
        QCOMPARE(tagPoints(kept).keys(), traced.keys());

        // The server back: the kept tag goes out as it is, nobody asked.
        QVERIFY(startServer());
        QTRY_VERIFY_WITH_TIMEOUT(serverNotice().contains(QLatin1String("back to normal")), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(tagLengths(storedTag(kTracedTag)).size() == storedLengths + 1,
                                  storedTag(kTracedTag).constData(), 60000);
        QCOMPARE(storedTag(kTracedTag), kept);
        QVERIFY(!kalvora::COutbox::holds(kalvora::COutbox::eTag, tagName));
    }

    // Three landmarks placed by hand on K0001's cephalogram. Escape on the
    // question of End Tracing (Yes, No, Cancel) cancels: tracing goes on.
    // Escape on the question asked when the tab is left (Yes or No only)
    // does nothing; No then leaves the stored tag as it was.
    void escapeOnTheSaveQuestion()
    {
        QWidget* analysis = nullptr;
        viewdeck::CWidget* widget = nullptr;
        openTheCephalogram(&analysis, &widget);
        if (QTest::currentTestFailed())
            return;
        QListWidget* list = nullptr;
        startTracing(analysis, &list);
        if (QTest::currentTestFailed())
            return;
        CViewPointer pointer(widget);
        QStringList placed;
        for (int i = 0; i < 3; ++i) {
            QString name;
            placeCurrentLandmark(list, widget, pointer, &name);
            if (QTest::currentTestFailed())
                return;
            placed << name;
        }
        const QByteArray before = storedTag();
        const int from = requestCount();

        // Escape pressed on the question's focused button, as a user presses it;
        // the answer clicked when the question is still there.
        QStringList asked;
        QList<bool> stillAsked;
        const auto escapeThen = [&](const QString& answer) {
            return [&, answer](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                if (!box)
                    return false;
                asked << box->textLabel()->text();
                const QPointer<CUIFXMessageDialog> guard(box);
                QTimer::singleShot(100, box, [box] {
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
                });
                QTimer::singleShot(800, this, [&, guard, answer] {
                    stillAsked << (guard && guard->isVisible());
                    if (!guard || !guard->isVisible())
                        return;
                    for (QAbstractButton* button : guard->buttonBox()->buttons())
                        if (button->text() == answer && button->isVisible()) {
                            QTest::mouseClick(button, Qt::LeftButton);
                            return;
                        }
                });
                return true;
            };
        };
        const QString question = QStringLiteral("Do you want to save your landmark changes?");
        m_modals->expect(escapeThen(QStringLiteral("Cancel")));
        auto* end = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingEnd"));
        auto* start = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        QVERIFY(end && start && end->isEnabled());
        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(stillAsked.size(), 1, 10000);
        QCOMPARE(asked, QStringList {question});
        QVERIFY2(!stillAsked.first(), "Escape did not cancel the question of End Tracing");
        QVERIFY(end->isEnabled() && !start->isEnabled());
        QCOMPARE(changing(from), QStringList());

        m_modals->expect(escapeThen(QStringLiteral("No")));
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        QTRY_COMPARE_WITH_TIMEOUT(stillAsked.size(), 2, 10000);
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked, (QStringList {question, question}));
        QVERIFY2(stillAsked.last(), "Escape closed the question asked when the tab was left");
        QCOMPARE(changing(from), QStringList());
        QCOMPARE(storedTag(), before);
        for (const QString& name : qAsConst(placed))
            QVERIFY2(!tagPoints(storedTag()).contains(name), qPrintable(name));
    }

    // Landmarks placed by hand on K0001's cephalogram for the Steiner
    // analysis up to N, then Ctrl+Z: N leaves the image with its S-N line
    // and its row is the one placed next. Ended with Yes, the stored tag
    // holds the landmarks before N and not N.
    void undoByKeyboard()
    {
        QWidget* analysis = nullptr;
        viewdeck::CWidget* widget = nullptr;
        QListWidget* list = nullptr;
        steinerTracingStarted(&analysis, &widget, &list);
        if (QTest::currentTestFailed())
            return;
        CViewPointer pointer(widget);
        QStringList placed;
        while (!placed.contains(QStringLiteral("N")) && placed.size() < 12) {
            QString name;
            placeCurrentLandmark(list, widget, pointer, &name);
            if (QTest::currentTestFailed())
                return;
            placed << name;
        }
        QVERIFY2(placed.contains(QStringLiteral("S")) && placed.last() == QLatin1String("N"),
                 qPrintable(placed.join(QLatin1Char(','))));
        viewdeck::CView2D* view = cephView(widget);
        QVERIFY(!overlaysOf(view, viewdeck::OverlayLandmark, QStringLiteral("N")).isEmpty());
        QTRY_VERIFY(!overlaysOf(view, viewdeck::OverlaySimpleLine, QStringLiteral("SN")).isEmpty());

        // Ctrl+Z on the window, where the keyboard is.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY2_WITH_TIMEOUT(overlaysOf(cephView(widget), viewdeck::OverlayLandmark, QStringLiteral("N")).isEmpty(),
                                  "N is still on the image", 5000);
        QVERIFY2(overlaysOf(cephView(widget), viewdeck::OverlaySimpleLine, QStringLiteral("SN")).isEmpty(),
                 "the S-N line is still on the image");
        QListWidgetItem* row = list->currentItem();
        QVERIFY(row && row->data(kRoleName).toString() == QLatin1String("N") && row->data(kRoleMarked).toInt() == 0);

        // End with Yes: stored without N.
        const QByteArray untraced = storedTag();
        m_modals->expect(pressMessageButton(QStringLiteral("Yes")));
        auto* end = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingEnd"));
        auto* start = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        QVERIFY(end && start && end->isEnabled());
        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(storedTag() != untraced && start->isEnabled(), 30000);
        m_tabs->settled(QStringLiteral("Analysis"));
        const QMap<QString, QPointF> stored = tagPoints(storedTag());
        placed.removeLast();
        for (const QString& name : qAsConst(placed))
            QVERIFY2(stored.contains(name), qPrintable(name + QLatin1Char('\n') + storedTag()));
        QVERIFY2(!stored.contains(QStringLiteral("N")), storedTag().constData());
        QVERIFY(overlaysOf(cephView(widget), viewdeck::OverlayLandmark, QStringLiteral("N")).isEmpty());
    }

    // On K0001's cephalogram for the Steiner analysis, the landmarks and
    // profiles placed as the list moves on, then the outline it comes to
    // clicked point by point and ended by a double click on its last point;
    // End Tracing clicked straight after asks to save, and Yes stores the
    // outline with each clicked point once. The guide tells when a landmark has no picture.
    void outlineEndedByDoubleClick()
    {
        QWidget* analysis = nullptr;
        viewdeck::CWidget* widget = nullptr;
        QListWidget* list = nullptr;
        steinerTracingStarted(&analysis, &widget, &list);
        if (QTest::currentTestFailed())
            return;
        // The guide beside the list shows the landmark's picture, or says it has none.
        auto* guide = analysis->findChild<QLabel*>(QStringLiteral("lblControlLangmarkGuide"));
        QVERIFY(guide && guide->isVisible());
        QTRY_VERIFY2(!guide->pixmap(Qt::ReturnByValue).isNull() || guide->text().startsWith(QLatin1String("No guide picture for ")),
                     qPrintable(guide->text()));
        CSteinerGeometry steiner(m_server, m_token, 1.0, 1.0);
        CViewPointer pointer(widget);
        QStringList placed;
        while (QListWidgetItem* row = list->currentItem()) {
            const QString name = row->data(kRoleName).toString();
            const int type = row->data(kRoleType).toInt();
            if (type == kSkeletonOutline || row->data(kRoleMarked).toInt() == 1)
                break;
            const QStringList clicks = clicksOf(steiner, row);
            for (const QString& point : qAsConst(clicks)) {
                QTest::qWait(600);
                pointer.click(onScreen(widget, chosenPoints().value(point, QPointF(40 + 12 * list->row(row), 40))));
            }
            QTRY_VERIFY2_WITH_TIMEOUT(row->data(kRoleMarked).toInt() == 1, qPrintable(name), 10000);
            placed << name;
        }
        QListWidgetItem* outline = list->currentItem();
        QVERIFY2(outline && outline->data(kRoleType).toInt() == kSkeletonOutline, "the list came to no outline");
        const QString outlineName = outline->data(kRoleName).toString();
        // The last point clicked, then double-clicked where it lies to end the
        // outline, as users end one.
        const QVector<QPointF> points {{250, 300}, {280, 290}, {310, 292}, {330, 305}};
        for (const QPointF& point : points) {
            QTest::qWait(600);
            pointer.click(onScreen(widget, point));
        }
        QTest::qWait(600);
        pointer.doubleClick(onScreen(widget, points.last()));

        // End Tracing straight away: the question comes; the traced rows keep their marks meanwhile.
        QStringList asked;
        const QByteArray untraced = storedTag();
        m_modals->expect(pressMessageButton(QStringLiteral("Yes"), &asked));
        auto* end = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingEnd"));
        auto* start = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        QVERIFY(end && start && end->isEnabled());
        QStringList unmarked;
        for (int i = 0; i < list->count(); ++i)
            if (placed.contains(list->item(i)->data(kRoleName).toString()) && list->item(i)->data(kRoleMarked).toInt() != 1)
                unmarked << list->item(i)->data(kRoleName).toString();
        QVERIFY2(unmarked.isEmpty(), qPrintable(QStringLiteral("unmarked: ") + unmarked.join(QLatin1Char(','))));
        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(!m_modals->pending(), "End Tracing asked nothing", 10000);
        QVERIFY2(asked.value(0) == QLatin1String("Do you want to save your landmark changes?"),
                 qPrintable(asked.join(QLatin1Char('\n'))));
        QTRY_VERIFY_WITH_TIMEOUT(storedTag() != untraced && start->isEnabled(), 30000);
        m_tabs->settled(QStringLiteral("Analysis"));

        // The outline's points as stored ("x,y x,y ..."), in the picture's pixels.
        QVector<QPointF> stored;
        QXmlStreamReader xml(storedTag());
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("Landmark")
                || xml.attributes().value(QStringLiteral("Name")) != outlineName)
                continue;
            for (const QString& pair : xml.attributes().value(QStringLiteral("Path")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                stored << QPointF(pair.section(QLatin1Char(','), 0, 0).toDouble(), pair.section(QLatin1Char(','), 1, 1).toDouble());
        }
        QStringList wrong;
        for (int i = 0; i < qMax(points.size(), stored.size()); ++i) {
            const QPointF want = points.value(i, QPointF(-1, -1));
            const QPointF got = stored.value(i, QPointF(-1, -1));
            if (std::hypot(want.x() - got.x(), want.y() - got.y()) > 1.0)
                wrong << QStringLiteral("point %1: stored (%2, %3), clicked (%4, %5)")
                             .arg(i).arg(got.x()).arg(got.y()).arg(want.x()).arg(want.y());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n')) + QLatin1Char('\n') + storedTag()));
    }

    // K0002's first visit with the Ricketts analysis, which names landmarks
    // its tracing lacks: the banner says so. Edit Tracing hides it (the list
    // tells what is left); each unmarked row placed in turn is marked, End
    // Tracing clicked straight after the last asks to save, and Yes stores
    // them all: no banner afterwards.
    void rickettsTracingCompleted()
    {
        QVERIFY(openVisit(QStringLiteral("Analysis"), QStringLiteral("K0002"), QStringLiteral("Initial : 2024-03-05")));
        QWidget* analysis = m_tabs->page(QStringLiteral("Analysis"));
        auto* widget = analysis->findChild<viewdeck::CWidget*>();
        QVERIFY(widget);
        QComboBox* analyses = nullptr;
        for (QComboBox* box : analysis->findChildren<QComboBox*>(QStringLiteral("cmbControlAnalysis")))
            analyses = box->isVisible() ? box : analyses;
        QVERIFY(analyses && chooseFromPopup(analyses, QStringLiteral("Ricketts Analysis")));
        m_tabs->settled(QStringLiteral("Analysis"));
        const auto banner = [&] {
            viewdeck::CView2D* view = cephView(widget);
            return view && view->getInfoTextVisible(viewdeck::CView::InfoBottomCenter)
                       ? view->getInfoText(viewdeck::CView::InfoBottomCenter)
                       : QString();
        };
        QVERIFY2(banner().startsWith(QLatin1String("Not traced for Ricketts Analysis: ")), qPrintable(banner()));

        m_modals->expect(pressMessageButton(QStringLiteral("Edit Tracing")));
        auto* start = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        QVERIFY(start && start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        auto* list = analysis->findChild<QListWidget*>(QStringLiteral("lstControlLandmark"));
        QTRY_VERIFY_WITH_TIMEOUT(list && list->isVisible() && list->currentItem(), 20000);
        QVERIFY2(banner().isEmpty(), qPrintable(QStringLiteral("while tracing: ") + banner()));

        // The unmarked landmarks, each clicked in a row along the top, apart from the others.
        const QByteArray before = storedTag(kTracedTag);
        CViewPointer pointer(widget);
        QStringList placed;
        while (QListWidgetItem* row = list->currentItem()) {
            if (row->data(kRoleType).toInt() != kHardTissue || row->data(kRoleMarked).toInt() == 1)
                break;
            QVERIFY(placed.size() < 12);
            QTest::qWait(600);
            pointer.click(onScreen(widget, QPointF(20 + 40 * placed.size(), 12), kTracedCeph));
            QTRY_VERIFY2_WITH_TIMEOUT(row->data(kRoleMarked).toInt() == 1, qPrintable(row->data(kRoleName).toString()), 10000);
            placed << row->data(kRoleName).toString();
        }
        QVERIFY2(placed.size() >= 2, qPrintable(placed.join(QLatin1Char(','))));
        QVERIFY2(banner().isEmpty(), qPrintable(QStringLiteral("while tracing: ") + banner()));

        QStringList asked;
        m_modals->expect(pressMessageButton(QStringLiteral("Yes"), &asked));
        auto* end = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingEnd"));
        QVERIFY(end && end->isEnabled());
        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(!m_modals->pending(), "End Tracing asked nothing", 10000);
        QCOMPARE(asked, QStringList {QStringLiteral("Do you want to save your landmark changes?")});
        QTRY_VERIFY_WITH_TIMEOUT(storedTag(kTracedTag) != before && start->isEnabled(), 30000);
        m_tabs->settled(QStringLiteral("Analysis"));
        const QMap<QString, QPointF> stored = tagPoints(storedTag(kTracedTag));
        for (const QString& name : qAsConst(placed))
            QVERIFY2(stored.contains(name), qPrintable(name));
        QVERIFY2(banner().isEmpty(), qPrintable(QStringLiteral("after tracing: ") + banner()));
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayTracing)

#include "day_tracing.moc"
