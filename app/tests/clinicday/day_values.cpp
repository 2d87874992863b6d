// Scenarios: the values the screen shows while the user works are the
// current ones — a measurement on the picture follows a landmark dragged in
// an edited tracing; a calibration made in the viewer measures the next
// length at once; an analysis the automatic tracing cannot serve says
// which landmarks it lacks. Judged by the texts the view shows against plain
// geometry of the landmarks it shows, the definitions and norms the server
// serves and the tracing engine's answer.

#include "clinicday.h"
#include "daystore.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "printedscene.h"
#include "layoutcheck.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSet>
#include <QUrl>
#include <QGuiApplication>
#include <QStyleHints>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace clinicday;

namespace {

const QString kAnalysis = QStringLiteral("Analysis");
const QString kModality = QStringLiteral("Cephalo_Lateral");
// K0002's simulation visit, traced for the Steiner analysis.
const QString kTracedVisit = QStringLiteral("Progress : 2024-09-10");
const QString kTracedCeph = QStringLiteral("20240910_0001.dcm");
const QString kLowerApex = QStringLiteral("Mandible 1 root");
const QPointF kApexMove(40, 0);
const QString kUntracedCeph = QStringLiteral("20240201_0001.dcm");
// K0001's frontal photo, uncalibrated (320 x 240); the reference line drawn
// for its calibration and the lengths measured after it, in its pixels.
const QString kFrontalPhoto = QStringLiteral("20240820_0001.jpg");
const QPointF kReferenceFrom(100, 200);
// Its measured size, 27.025 mm uncalibrated, shows rounded as "27.03".
const QPointF kReferenceTo(197, 232);
const QPointF kLengthFrom(40, 60);
const QPointF kLengthTo(40, 180);
const QPointF kSecondFrom(260, 30);
const QPointF kSecondTo(300, 150);
constexpr double kReferenceMillimetres = 50.0;

// Closes every message box with its second answer (No, Cancel), keeping its text.
class CMessageRefuser : public QObject
{
public:
    QStringList texts;
    CMessageRefuser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget())) {
                texts << box->textLabel()->text();
                box->done(0);
            }
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// Clicks the button of that text of the next message box.
std::function<bool(QWidget*)> pressMessageButton(const QString& text)
{
    return [text](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        for (QAbstractButton* button : box->buttonBox()->buttons())
            if (button->text() == text && button->isVisible()) {
                QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
                return true;
            }
        return false;
    };
}

// The angle between the directions b to a and c to d, in degrees.
double angleBetween(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d)
{
    const QPointF u = a - b;
    const QPointF v = d - c;
    const double cosine = (u.x() * v.x() + u.y() * v.y()) / (std::hypot(u.x(), u.y()) * std::hypot(v.x(), v.y()));
    return std::acos(std::max(-1.0, std::min(1.0, cosine))) * 180.0 / M_PI;
}

class TestDayValues : public CClinicDay
{
    Q_OBJECT

    // The measurement's mean and SD for the analysis (the demo repeats one
    // norm for every age and sex).
    bool norm(const QString& measurement, const QString& analysis, double* mean, double* sd) const
    {
        const QJsonObject info = m_server
                                     .getJson(m_token, QStringLiteral("/api/v1/zezedor/measurements/name/%1/modality/%2")
                                                           .arg(QString::fromLatin1(QUrl::toPercentEncoding(measurement)), kModality))
                                     .value(QStringLiteral("measurementInfo"))
                                     .toObject();
        for (const QJsonValue& entry : info.value(QStringLiteral("standardData")).toArray())
            if (entry[QStringLiteral("analysisName")].toString() == analysis) {
                *mean = entry[QStringLiteral("mean")].toString().section(QLatin1Char('|'), 0, 0).toDouble();
                *sd = entry[QStringLiteral("SD")].toString().section(QLatin1Char('|'), 0, 0).toDouble();
                return true;
            }
        return false;
    }

    QJsonObject definition(const QString& kind, const QString& name, const QString& field) const
    {
        return m_server
            .getJson(m_token, QStringLiteral("/api/v1/zezedor/%1/name/%2/modality/%3")
                                  .arg(kind, QString::fromLatin1(QUrl::toPercentEncoding(name)), kModality))
            .value(field)
            .toObject();
    }

    // What the view should show for a value: its digits as shown, with "+" or
    // "-" when it lies more than one SD off the mean.
    QString expectedText(const QString& measurement, double value, int decimals) const
    {
        QString text = QString::number(value, 'f', decimals);
        double mean = 0;
        double sd = 0;
        if (norm(measurement, QStringLiteral("Steiner"), &mean, &sd)) {
            const double shown = text.toDouble();
            if (mean > shown && sd < mean - shown)
                text += QLatin1Char('-');
            else if (mean < shown && sd < shown - mean)
                text += QLatin1Char('+');
        }
        return text;
    }

    // The analysis of that label chosen in the tab's visible drop-down.
    bool chooseAnalysis(QWidget* page, const QString& label)
    {
        QComboBox* box = nullptr;
        for (QComboBox* candidate : page->findChildren<QComboBox*>(QStringLiteral("cmbControlAnalysis")))
            if (candidate->isVisible())
                box = candidate;
        const int index = box ? box->findText(label) : -1;
        if (index < 0)
            return false;
        if (index != box->currentIndex() && !apptest::chooseInPopup(box, index))
            return false;
        m_tabs->settled(kAnalysis);
        return true;
    }

    // Where the traced picture lies in its view, in the view's pixels.
    QRectF pictureShown()
    {
        viewdeck::CWidget* widget = viewWidgetOf(kAnalysis);
        viewdeck::CView2D* view = viewShowing(kTracedCeph, kAnalysis);
        QQuickItem* item = view ? overlayItemOf(widget, view->imageSize(kTracedCeph)) : nullptr;
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }

    // The landmarks whose marks lie under a value text on the screen.
    QStringList landmarksUnderValues()
    {
        viewdeck::CWidget* widget = viewWidgetOf(kAnalysis);
        viewdeck::CView2D* view = viewShowing(kTracedCeph, kAnalysis);
        QStringList out;
        if (!view)
            return out;
        const QVector<ktest::SOverlayValueText> texts = ktest::overlayValueTextsAt(widget->rootObject());
        for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(kTracedCeph)) {
            if (overlay.type != viewdeck::OverlayLandmark || overlay.points.isEmpty())
                continue;
            const QPointF at = pictureOnScreen(widget, view, kTracedCeph, overlay.points.first().toPointF());
            for (const ktest::SOverlayValueText& text : texts)
                if (text.glyphs.contains(at))
                    out << overlay.strName;
        }
        out.removeDuplicates();
        return out;
    }

    // K0002's traced visit on the analysis tab with that analysis: the value
    // texts on the picture are read by the layout check as the user goes
    // through Start Tracing, Edit Tracing, a drag of each landmark that lies
    // under a value text (none should), window sizes, End Tracing without keeping, and
    // Export Image with Overlay. Each time no value text lies on another or
    // off the picture, and each stands at 4.5:1 against what lies under it;
    // every landmark under a value text is dragged; after End Tracing the
    // picture lies where it lay before Start Tracing.
    void valueLabelsThroughATracing(const QString& analysis)
    {
        QVERIFY(openVisit(kAnalysis, QStringLiteral("K0002"), kTracedVisit));
        QWidget* page = m_tabs->page(kAnalysis);
        QVERIFY(chooseAnalysis(page, QStringLiteral("None")));
        QVERIFY(chooseAnalysis(page, analysis));
        viewdeck::CWidget* widget = viewWidgetOf(kAnalysis);
        QVERIFY(widget);
        QTRY_VERIFY_WITH_TIMEOUT(ktest::overlayValueTexts(m_window.get()).size() >= 5, 20000);
        const QString shots = qEnvironmentVariable("KALVORA_DAY_PICTURES");
        QStringList found;
        const auto look = [&](const QString& step) {
            m_tabs->settled(kAnalysis);
            const QString where = QStringLiteral("%1 %2x%3 %4").arg(analysis).arg(m_window->width()).arg(m_window->height()).arg(step);
            const QStringList texts = ktest::overlayValueTexts(m_window.get());
            if (texts.size() < 5)
                found << where + QStringLiteral(": the values are not shown: ") + texts.join(QStringLiteral(", "));
            for (const QString& finding : ktest::overlayLabelFindings(m_window.get()))
                found << where + QStringLiteral(": ") + finding;
            // What the view shows, judged by its pixels.
            const QImage shown = widget->grabFramebuffer();
            for (const QString& finding : ktest::overlayLabelFindings(ktest::overlayValueTextsAt(widget->rootObject()), shown,
                                                                      double(shown.width()) / widget->width(), QStringLiteral("view")))
                if (finding.startsWith(QLatin1String("value text hard to read")))
                    found << where + QStringLiteral(": ") + finding;
            if (!shots.isEmpty())
                shown.save(shots + QLatin1Char('/') + QString(where).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".png"));
        };
        look(QStringLiteral("chosen"));
        const QRectF before = pictureShown();

        // Settings as the demo has them: lengths show their unit. A length is
        // what the server's definition measures with a distance formula.
        QStringList lengths;
        for (const viewdeck::SOverlayInfo& overlay : viewShowing(kTracedCeph, kAnalysis)->getOverlays(kTracedCeph)) {
            if (overlay.type != viewdeck::OverlaySimpleText || overlay.texts.isEmpty())
                continue;
            const QString formula = definition(QStringLiteral("measurements"), overlay.strName, QStringLiteral("measurementInfo"))
                                        .value(QStringLiteral("formulaName"))
                                        .toString();
            if (!formula.startsWith(QLatin1String("PtTo")) && !formula.startsWith(QLatin1String("DifOf")))
                continue;
            lengths << overlay.strName;
            if (!QRegularExpression(QStringLiteral("^-?[0-9.]+mm[+-]?$")).match(overlay.texts.first()).hasMatch())
                found << QStringLiteral("%1: the length %2 shows \"%3\" without its unit").arg(analysis, overlay.strName, overlay.texts.first());
        }
        QVERIFY2(!lengths.isEmpty(), "no length among the values");

        m_modals->expect(pressMessageButton(QStringLiteral("Edit Tracing")));
        auto* start = page->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        QVERIFY(start && start->isVisible() && start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        auto* list = page->findChild<QListWidget*>(QStringLiteral("lstControlLandmark"));
        QTRY_VERIFY_WITH_TIMEOUT(list && list->isVisible() && list->currentItem(), 20000);
        look(QStringLiteral("during Edit Tracing"));

        // Each landmark under a value text, dragged by its mark.
        const QStringList covered = landmarksUnderValues();
        // The value texts keep clear of the landmark marks.
        if (!covered.isEmpty())
            found << QStringLiteral("%1: landmarks under a value text: %2").arg(analysis, covered.join(QStringLiteral(", ")));
        for (const QString& name : covered) {
            viewdeck::CView2D* view = viewShowing(kTracedCeph, kAnalysis);
            QPointF from;
            QVERIFY(landmarkShown(view, kTracedCeph, name, &from));
            const QPointF pressed = pictureOnScreen(widget, view, kTracedCeph, from);
            const QPointF released = pressed + QPointF(12, 12);
            QTest::qWait(600);
            CViewPointer(widget).drag(pressed, released);
            m_tabs->settled(kAnalysis);
            QPointF now;
            QVERIFY(landmarkShown(viewShowing(kTracedCeph, kAnalysis), kTracedCeph, name, &now));
            const QPointF shown = pictureOnScreen(widget, viewShowing(kTracedCeph, kAnalysis), kTracedCeph, now);
            if (QLineF(shown, released).length() > 1.5)
                found << QStringLiteral("%1: %2 under a value text is not dragged: pressed at %3,%4, released at %5,%6, now at %7,%8")
                             .arg(analysis, name)
                             .arg(pressed.x()).arg(pressed.y()).arg(released.x()).arg(released.y()).arg(shown.x()).arg(shown.y());
        }
        if (!covered.isEmpty())
            look(QStringLiteral("after a drag"));

        // The tile's size changes with the window's.
        const QSize first = m_window->size();
        for (const QSize size : {QSize(1280, 800), QSize(1920, 1080), QSize(1600, 1000)}) {
            m_window->showNormal();
            m_window->resize(size);
            QTRY_VERIFY_WITH_TIMEOUT(m_window->size() == size || m_window->minimumSize().width() > size.width(), 5000);
            look(QStringLiteral("resized"));
        }
        m_window->resize(first);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->size() == first, 5000);
        look(QStringLiteral("size as at first"));

        // Dropped again: nothing of the tracing is kept (a tracing with no
        // landmark dragged has nothing to ask about).
        if (!covered.isEmpty())
            m_modals->expect(pressMessageButton(QStringLiteral("No")));
        auto* end = page->findChild<QPushButton*>(QStringLiteral("btnControlTracingEnd"));
        QVERIFY(end && end->isVisible() && end->isEnabled());
        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled() && !m_modals->pending(), 30000);
        look(QStringLiteral("after End Tracing"));
        const QRectF after = pictureShown();
        if ((after.topLeft() - before.topLeft()).manhattanLength() > 2 || std::abs(after.width() - before.width()) > 2)
            found << QStringLiteral("%1: after End Tracing the picture lies at %2,%3 %4x%5, before Start Tracing at %6,%7 %8x%9")
                         .arg(analysis)
                         .arg(after.x()).arg(after.y()).arg(after.width()).arg(after.height())
                         .arg(before.x()).arg(before.y()).arg(before.width()).arg(before.height());

        // Export Image with Overlay from the picture's menu, judged on the
        // file, at two window sizes: printed across a page, its value texts
        // keep their size (their height against the picture's width).
        QMap<int, double> shares;
        for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
            m_window->showNormal();
            m_window->resize(size);
            QTRY_VERIFY_WITH_TIMEOUT(m_window->size() == size || m_window->minimumSize().width() > size.width(), 5000);
            m_tabs->settled(kAnalysis);
            QTemporaryDir folder;
            QVERIFY(folder.isValid());
            const QString file = folder.filePath(QStringLiteral("traced.png"));
            QVector<ktest::SOverlayValueText> printed;
            double scale = 1.0;
            const ktest::CPrintedSceneWatch watch([&](QQuickItem* root, float printScale) {
                printed = ktest::overlayValueTextsAt(root);
                scale = double(printScale);
            });
            answerFileDialog(*m_modals, file);
            {
                CMenuChooser chooser(QStringLiteral("Export Image with Overlay"));
                viewdeck::CView2D* view = viewShowing(kTracedCeph, kAnalysis);
                CViewPointer(widget).click(pictureOnScreen(widget, view, kTracedCeph, QPointF(30, 30)), Qt::RightButton);
                QTRY_VERIFY_WITH_TIMEOUT(chooser.chosen(), 20000);
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file) && !m_modals->pending(), 60000);
            }
            const QImage exported(file);
            QVERIFY(!exported.isNull());
            const QString where = QStringLiteral("%1 %2x%3").arg(analysis).arg(size.width()).arg(size.height());
            if (printed.size() < 5)
                found << QStringLiteral("%1: the exported picture shows %2 values").arg(where).arg(printed.size());
            for (const QString& finding : ktest::overlayLabelFindings(printed, exported, scale, QStringLiteral("exported picture"), 2.0 * scale))
                found << where + QStringLiteral(": ") + finding;
            // The print's scene is scaled to the picture's pixels.
            QVector<double> heights;
            for (const ktest::SOverlayValueText& text : qAsConst(printed))
                heights << text.glyphs.height();
            std::sort(heights.begin(), heights.end());
            if (!heights.isEmpty())
                shares.insert(size.width(), heights.at(heights.size() / 2) / exported.width());
            if (!shots.isEmpty())
                exported.save(shots + QLatin1Char('/') + QString(where).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral("-exported.png"));
        }
        m_window->resize(first);
        if (shares.size() == 2 && std::abs(shares.first() / shares.last() - 1) > 0.05)
            found << QStringLiteral("%1: the exported value texts are %2 of the picture's width at 1280x800, %3 at 1920x1080")
                         .arg(analysis)
                         .arg(shares.first(), 0, 'f', 4)
                         .arg(shares.last(), 0, 'f', 4);
        // Each in the log too: a long message is cut.
        for (const QString& finding : qAsConst(found))
            qWarning("%s", qPrintable(finding));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

private slots:
    void valueLabelsSteiner() { valueLabelsThroughATracing(QStringLiteral("Steiner Analysis")); }
    void valueLabelsDowns() { valueLabelsThroughATracing(QStringLiteral("Downs Analysis")); }

    // K0002's traced visit, Steiner, Start Tracing answered Edit Tracing,
    // the lower incisor apex dragged 40 px in one step, then 5 px in eight:
    // the interincisal angle and L1-NB on the picture read what the shown
    // incisors give after each drag, norm marks included.
    void valuesFollowALandmarkDrag()
    {
        QVERIFY(openVisit(kAnalysis, QStringLiteral("K0002"), kTracedVisit));
        QWidget* page = m_tabs->page(kAnalysis);
        QComboBox* box = nullptr;
        for (QComboBox* candidate : page->findChildren<QComboBox*>(QStringLiteral("cmbControlAnalysis")))
            if (candidate->isVisible())
                box = candidate;
        QVERIFY(box);
        const int steiner = box->findText(QStringLiteral("Steiner Analysis"));
        QVERIFY(steiner >= 0);
        if (steiner != box->currentIndex())
            QVERIFY(apptest::chooseInPopup(box, steiner));
        m_tabs->settled(kAnalysis);
        viewdeck::CWidget* widget = viewWidgetOf(kAnalysis);
        QTRY_VERIFY_WITH_TIMEOUT(!valueShown(viewShowing(kTracedCeph, kAnalysis), kTracedCeph, QStringLiteral("U1-L1")).isEmpty(),
                                 20000);
        const QString interincisalBefore = valueShown(viewShowing(kTracedCeph, kAnalysis), kTracedCeph, QStringLiteral("U1-L1"));
        const QString l1nbBefore = valueShown(viewShowing(kTracedCeph, kAnalysis), kTracedCeph, QStringLiteral("L1-NB"));
        const int decimals = interincisalBefore.section(QLatin1Char('.'), 1).remove(QRegularExpression(QStringLiteral("[+-]$"))).size();
        // What the server holds before the tracing starts; the end compares with it.
        const int fromRequest = requestCount();
        QString unread;
        const QMap<QString, QByteArray> stored = storeSnapshot(&unread);
        QVERIFY2(unread.isEmpty(), qPrintable(unread));

        m_modals->expect(pressMessageButton(QStringLiteral("Edit Tracing")));
        auto* start = page->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        QVERIFY(start && start->isVisible() && start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        auto* list = page->findChild<QListWidget*>(QStringLiteral("lstControlLandmark"));
        QTRY_VERIFY_WITH_TIMEOUT(list && list->isVisible() && list->currentItem(), 20000);
        m_tabs->settled(kAnalysis);

        // A drag of one step (the first move is the whole drag), then one of
        // eight: each time the values read what the shown incisors give.
        for (const int steps : {1, 8}) {
            viewdeck::CView2D* view = viewShowing(kTracedCeph, kAnalysis);
            QPointF from;
            QVERIFY(landmarkShown(view, kTracedCeph, kLowerApex, &from));
            const QPointF pressed = pictureOnScreen(widget, view, kTracedCeph, from);
            // A drag, not a click: past the platform's start distance on screen at the view's zoom.
            QPointF move = kApexMove / steps;
            const double onScreen = QLineF(pressed, pictureOnScreen(widget, view, kTracedCeph, from + move)).length();
            const double least = 2.0 * QGuiApplication::styleHints()->startDragDistance();
            if (onScreen > 0.0 && onScreen < least)
                move *= least / onScreen;
            const QPointF to = from + move;
            const QPointF released = pictureOnScreen(widget, view, kTracedCeph, to);
            QVERIFY(pressed.x() >= 0 && released.x() >= 0);
            QTest::qWait(600);
            CViewPointer(widget).drag(pressed, released, Qt::LeftButton, steps);
            QPointF now;
            QTRY_VERIFY_WITH_TIMEOUT(landmarkShown(viewShowing(kTracedCeph, kAnalysis), kTracedCeph, kLowerApex, &now)
                                         && QLineF(now, to).length() <= 0.5,
                                     5000);
            m_tabs->settled(kAnalysis);

            view = viewShowing(kTracedCeph, kAnalysis);
            QMap<QString, QPointF> at;
            for (const QString& name : {QStringLiteral("Maxilla 1 crown"), QStringLiteral("Maxilla 1 root"),
                                        QStringLiteral("Mandible 1 crown"), kLowerApex, QStringLiteral("B-Point"), QStringLiteral("N")})
                QVERIFY2(landmarkShown(view, kTracedCeph, name, &at[name]), qPrintable(name));
            const double interincisal = angleBetween(at["Maxilla 1 crown"], at["Maxilla 1 root"], at[kLowerApex], at["Mandible 1 crown"]);
            const double l1nb = angleBetween(at["Mandible 1 crown"], at[kLowerApex], at["B-Point"], at["N"]);
            const QStringList shown {valueShown(view, kTracedCeph, QStringLiteral("U1-L1")),
                                     valueShown(view, kTracedCeph, QStringLiteral("L1-NB"))};
            const QStringList want {expectedText(QStringLiteral("U1-L1"), interincisal, decimals),
                                    expectedText(QStringLiteral("L1-NB"), l1nb, decimals)};
            QVERIFY2(shown == want, qPrintable(QStringLiteral("%1 step(s): shown %2 (before the drags %3, %4), the shown incisors give %5")
                                                   .arg(steps)
                                                   .arg(shown.join(QStringLiteral(", ")), interincisalBefore, l1nbBefore,
                                                        want.join(QStringLiteral(", ")))));
        }

        // Dropped again: nothing of the drag is kept. The server got no
        // upload and holds what it held, the tag's landmarks among it.
        m_modals->expect(pressMessageButton(QStringLiteral("No")));
        auto* end = page->findChild<QPushButton*>(QStringLiteral("btnControlTracingEnd"));
        QVERIFY(end && end->isVisible() && end->isEnabled());
        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled() && !m_modals->pending(), 30000);
        m_tabs->settled(kAnalysis);
        QStringList kept = storingRequests(fromRequest, {QStringLiteral("K0002")});
        kept << storeChanges(stored, storeSnapshot(&unread));
        QVERIFY2(unread.isEmpty(), qPrintable(unread));
        QVERIFY2(kept.isEmpty(), qPrintable(kept.join(QLatin1Char('\n')).left(2000)));
    }

    // Viewer, K0001's frontal photo: Edit Image from the picture's menu, a
    // reference line given 50 mm with User Calibration, OK. The reference
    // line reads 50 mm to its last digit (its measured size shows rounded),
    // and the lengths drawn next with the viewer's Length tool read by the
    // new calibration at once, without a question about a missing calibration.
    void calibrationAppliedAtOnce()
    {
        QVERIFY(openViewerOn(QStringLiteral("K0001"), QStringLiteral("Progress : 2024-08-20")));
        if (!viewShowing(kFrontalPhoto)) {
            QVERIFY(doubleClickThumbnail(kFrontalPhoto));
            m_tabs->settled(QStringLiteral("Viewer"));
        }
        viewdeck::CWidget* widget = viewerWidget();
        QTRY_VERIFY_WITH_TIMEOUT(viewShowing(kFrontalPhoto)
                                     && pictureOnScreen(widget, viewShowing(kFrontalPhoto), kFrontalPhoto, kReferenceFrom).x() >= 0,
                                 20000);
        viewdeck::CView2D* view = viewShowing(kFrontalPhoto);
        CViewPointer pointer(widget);
        pointer.click(pictureOnScreen(widget, view, kFrontalPhoto, QPointF(20, 20)));
        QTRY_VERIFY_WITH_TIMEOUT(widget->selectedView() == view, 5000);

        QString reference;
        {
            CMessageBoxWatcher answers;
            CSteps steps;
            calibrateInImageEdit(steps, kFrontalPhoto, kReferenceFrom, kReferenceTo, kReferenceMillimetres);
            steps.then(QStringLiteral("OK of the image edit dialog"), [&reference] {
                QWidget* dialog = activeModal("CImageEditDialog");
                QAbstractButton* tool = dialog ? toolButton(dialog, QStringLiteral("User Calibration")) : nullptr;
                if (!tool || tool->isChecked())
                    return false;
                auto* edit = dialog->findChild<viewdeck::CWidget*>();
                const QVector<viewdeck::SOverlayInfo> drawn = lengthsOn(qobject_cast<viewdeck::CView2D*>(edit->views().first()), kFrontalPhoto);
                reference = drawn.isEmpty() ? QStringLiteral("(none)") : drawn.first().texts.value(0);
                clickLater(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok));
                return true;
            });
            CMenuChooser chooser(QStringLiteral("Edit Image"));
            pointer.click(pictureOnScreen(widget, view, kFrontalPhoto, QPointF(160, 120)), Qt::RightButton);
            const bool closed = QTest::qWaitFor([&] { return steps.ended() && !QApplication::activeModalWidget(); }, 120000);
            QVERIFY2(chooser.chosen(), "no Edit Image in the picture's menu");
            QVERIFY2(closed && steps.done(), qPrintable(QStringLiteral("waiting for ") + steps.waitingFor() + QStringLiteral("; messages: ")
                                                        + answers.texts.join(QLatin1String(" | "))));
            m_tabs->settled(QStringLiteral("Viewer"));
        }
        // The reference line reads its real size as the calibration made it.
        const QRegularExpression number(QStringLiteral("^-?[0-9]+\\.([0-9]+)"));
        const QRegularExpressionMatch referenceRead = number.match(reference);
        QVERIFY2(referenceRead.hasMatch(), qPrintable(reference));
        const int decimals = referenceRead.captured(1).size();
        QCOMPARE(referenceRead.captured(0), QString::number(kReferenceMillimetres, 'f', decimals));

        // The next length in the viewer, by the Length tool.
        CMessageRefuser refused;
        QAbstractButton* length = toolButton(m_tabs->page(QStringLiteral("Viewer")), QStringLiteral("Length"));
        QVERIFY(length);
        if (!length->isChecked())
            QTest::mouseClick(length, Qt::LeftButton);
        view = viewShowing(kFrontalPhoto);
        QVERIFY(view);
        for (const QPointF& point : {kLengthFrom, kLengthTo}) {
            QTest::qWait(600);
            pointer.click(pictureOnScreen(widget, view, kFrontalPhoto, point));
        }
        const double want = QLineF(kLengthFrom, kLengthTo).length() * kReferenceMillimetres / QLineF(kReferenceFrom, kReferenceTo).length();
        const QString wantText = QString::number(want, 'f', decimals);
        QString seen;
        const bool read = QTest::qWaitFor(
            [&] {
                seen.clear();
                for (const viewdeck::SOverlayInfo& line : lengthsOn(viewShowing(kFrontalPhoto), kFrontalPhoto)) {
                    seen += QLatin1Char('"') + line.texts.value(0) + QLatin1Char('"');
                    if (QLineF(line.points.at(0).toPointF(), kLengthFrom).length() <= 1.0
                        && number.match(line.texts.value(0)).captured(0) == wantText)
                        return true;
                }
                return false;
            },
            10000);
        QVERIFY2(read && refused.texts.isEmpty(),
                 qPrintable(QStringLiteral("shown: %1, calibrated: %2 mm; asked: %3").arg(seen, wantText, refused.texts.join(QStringLiteral(" | ")))));
        // And the one after it.
        for (const QPointF& point : {kSecondFrom, kSecondTo}) {
            QTest::qWait(600);
            pointer.click(pictureOnScreen(widget, view, kFrontalPhoto, point));
        }
        const QString secondText = QString::number(QLineF(kSecondFrom, kSecondTo).length() * kReferenceMillimetres
                                                       / QLineF(kReferenceFrom, kReferenceTo).length(), 'f', decimals);
        const bool secondRead = QTest::qWaitFor(
            [&] {
                seen.clear();
                for (const viewdeck::SOverlayInfo& line : lengthsOn(viewShowing(kFrontalPhoto), kFrontalPhoto)) {
                    seen += QLatin1Char('"') + line.texts.value(0) + QLatin1Char('"');
                    if (QLineF(line.points.at(0).toPointF(), kSecondFrom).length() <= 1.0
                        && number.match(line.texts.value(0)).captured(0) == secondText)
                        return true;
                }
                return false;
            },
            10000);
        QVERIFY2(secondRead && refused.texts.isEmpty(),
                 qPrintable(QStringLiteral("shown: %1, calibrated: %2 mm; asked: %3").arg(seen, secondText, refused.texts.join(QStringLiteral(" | ")))));
    }

    // K0001's untraced cephalogram traced by the tracing engine, then the
    // Ricketts analysis chosen: its values cannot be computed, and the view
    // names exactly the landmarks of the analysis and its measurements that
    // the engine's answer lacks.
    void missingLandmarksTold()
    {
        QWidget* page = analysisTabOn(QStringLiteral("K0001"), QStringLiteral("Initial : 2024-02-01 (Class I/VA)"));
        QVERIFY(page);
        auto* trace = page->findChild<QPushButton*>(QStringLiteral("btnControlTracingNimbrel"));
        QVERIFY(trace && trace->isEnabled());
        const QString tagFile = runFolder() + QStringLiteral("/server/files/OTG/20240201_0001_rs20240201_1.kavrtag");
        CMessageBoxWatcher answers; // "Warping history exists…": OK
        QTest::mouseClick(trace, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(tagFile).contains("FromNIMBREL=\"true\""), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(trace->isEnabled(), 30000);
        m_tabs->settled(kAnalysis);

        const QDir results(kalvora::CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/GRPC"));
        const QStringList written = results.entryList({QStringLiteral("*.json")}, QDir::Files);
        QCOMPARE(written.size(), 1);
        QSet<QString> answered;
        for (const QString& key : QJsonDocument::fromJson(fileBytes(results.filePath(written.first()))).object().keys())
            answered.insert(key.toLower());

        // The landmarks Ricketts names and measures with that the answer
        // lacks, by their labels.
        const QJsonObject ricketts = definition(QStringLiteral("analyses"), QStringLiteral("Ricketts"), QStringLiteral("analysisInfo"));
        const QString label = ricketts.value(QStringLiteral("analysisLabel")).toString();
        QSet<QString> lacking;
        for (const QJsonValue& landmark : ricketts.value(QStringLiteral("landmarks")).toArray())
            if (!answered.contains(landmark[QStringLiteral("name")].toString().toLower()))
                lacking.insert(landmark[QStringLiteral("label")].toString());
        for (const QJsonValue& group : ricketts.value(QStringLiteral("measurementGroups")).toArray())
            for (const QJsonValue& entry : group[QStringLiteral("measurements")].toArray())
                for (const QJsonValue& param : definition(QStringLiteral("measurements"), entry[QStringLiteral("name")].toString(),
                                                          QStringLiteral("measurementInfo"))
                                                   .value(QStringLiteral("params"))
                                                   .toArray()) {
                    const QString landmark = param[QStringLiteral("landmark")].toString();
                    if (!landmark.isEmpty() && !answered.contains(landmark.toLower()))
                        lacking.insert(definition(QStringLiteral("landmarks"), landmark, QStringLiteral("landmarkInfo"))
                                           .value(QStringLiteral("label"))
                                           .toString());
                }
        QVERIFY2(!label.isEmpty() && !lacking.isEmpty(), "the engine's answer serves Ricketts whole");

        QComboBox* box = nullptr;
        for (QComboBox* candidate : page->findChildren<QComboBox*>(QStringLiteral("cmbControlAnalysis")))
            if (candidate->isVisible())
                box = candidate;
        QVERIFY(box);
        const int index = box->findText(label);
        QVERIFY2(index >= 0, qPrintable(label));
        if (index != box->currentIndex())
            QVERIFY(apptest::chooseInPopup(box, index));
        m_tabs->settled(kAnalysis);
        viewdeck::CView2D* view = viewShowing(kUntracedCeph, kAnalysis);
        QVERIFY(view);
        const QString notice = view->getInfoText(viewdeck::CView::InfoBottomCenter);
        const QString prefix = label + QStringLiteral(": ");
        const int at = notice.indexOf(prefix);
        QVERIFY2(at >= 0 && view->getInfoTextVisible(viewdeck::CView::InfoBottomCenter),
                 qPrintable(QStringLiteral("the view says \"%1\"").arg(notice)));
        const QStringList named = notice.mid(at + prefix.size()).split(QStringLiteral(", "));
        QStringList want = lacking.values();
        want.sort();
        QStringList shown = named;
        shown.sort();
        QCOMPARE(shown, want);
        QVERIFY2(answers.texts.size() <= 1, qPrintable(answers.texts.join(QStringLiteral(" | "))));
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayValues)
#include "day_values.moc"
