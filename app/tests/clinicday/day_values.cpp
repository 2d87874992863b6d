// Scenarios: the values the screen shows while the user works are the
// current ones — a measurement on the picture follows a landmark dragged in
// an edited tracing. Judged by the texts the view shows against plain
// geometry of the landmarks it shows and the norms the server serves.

#include "clinicday.h"
#include "cuifxmessagedialog.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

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

bool landmarkShown(viewdeck::CView2D* view, const QString& picture, const QString& name, QPointF* at)
{
    for (const viewdeck::SOverlayInfo& overlay : view ? view->getOverlays(picture) : QVector<viewdeck::SOverlayInfo>())
        if (overlay.type == viewdeck::OverlayLandmark && overlay.strName == name && !overlay.points.isEmpty()) {
            *at = overlay.points.first().toPointF();
            return true;
        }
    return false;
}

QString valueShown(viewdeck::CView2D* view, const QString& picture, const QString& measurement)
{
    for (const viewdeck::SOverlayInfo& overlay : view ? view->getOverlays(picture) : QVector<viewdeck::SOverlayInfo>())
        if (overlay.type == viewdeck::OverlaySimpleText && overlay.strName == measurement)
            return overlay.texts.value(0);
    return QString();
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

private slots:
    // K0002's traced visit, Steiner, Start Tracing answered Edit Tracing,
    // the lower incisor apex dragged 40 px: the interincisal angle and L1-NB
    // on the picture read what the shown incisors give, norm marks included.
    void valuesFollowALandmarkDrag()
    {
        QWidget* page = analysisTabOn(QStringLiteral("K0002"), kTracedVisit);
        QVERIFY(page);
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

        m_modals->expect(pressMessageButton(QStringLiteral("Edit Tracing")));
        auto* start = page->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        QVERIFY(start && start->isVisible() && start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        auto* list = page->findChild<QListWidget*>(QStringLiteral("lstControlLandmark"));
        QTRY_VERIFY_WITH_TIMEOUT(list && list->isVisible() && list->currentItem(), 20000);
        m_tabs->settled(kAnalysis);

        viewdeck::CView2D* view = viewShowing(kTracedCeph, kAnalysis);
        QPointF from;
        QVERIFY(landmarkShown(view, kTracedCeph, kLowerApex, &from));
        const QPointF to = from + kApexMove;
        const QPointF pressed = pictureOnScreen(widget, view, kTracedCeph, from);
        const QPointF released = pictureOnScreen(widget, view, kTracedCeph, to);
        QVERIFY(pressed.x() >= 0 && released.x() >= 0);
        QTest::qWait(600);
        CViewPointer(widget).drag(pressed, released);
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
        QVERIFY2(shown == want, qPrintable(QStringLiteral("shown %1 (before the drag %2, %3), the shown incisors give %4")
                                               .arg(shown.join(QStringLiteral(", ")), interincisalBefore, l1nbBefore,
                                                    want.join(QStringLiteral(", ")))));

        // Dropped again: nothing of the drag is kept.
        m_modals->expect(pressMessageButton(QStringLiteral("No")));
        auto* end = page->findChild<QPushButton*>(QStringLiteral("btnControlTracingEnd"));
        QVERIFY(end && end->isVisible() && end->isEnabled());
        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled() && !m_modals->pending(), 30000);
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayValues)
#include "day_values.moc"
