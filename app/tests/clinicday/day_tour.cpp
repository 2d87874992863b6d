// Scenario: a read-only tour of the whole program. For each demo patient
// every tab, sub-tab and mode is visited, each recordset and image chosen,
// the tracing mode entered and left with nothing placed, and the dialogs a
// user opens to look (analysis chart, patient charts, image edit, file
// information, the settings with OK and with Cancel, the VTO/STO and
// superimposition settings, the layout manager) opened and closed with
// nothing changed; then the program starts again and the patients are
// switched once more. Nothing is written: the server's request log holds no
// request that stores, and the server's store and the workstation's setting
// files are as they were before.

#include "clinicday.h"
#include "cuifxmessagedialog.h"
#include "layout/tile.h"
#include "view/cview.h"
#include "widget/cwidget.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

#include <functional>

using namespace clinicday;

namespace {

const QStringList kPatients {QStringLiteral("K0001"), QStringLiteral("K0002"), QStringLiteral("K0003")};

const QStringList kTabs {QStringLiteral("Patient"),         QStringLiteral("Viewer"),
                         QStringLiteral("Analysis"),        QStringLiteral("VTOSTO"),
                         QStringLiteral("Superimposition"), QStringLiteral("Profilogram"),
                         QStringLiteral("Consult"),         QStringLiteral("Practice")};

QString snapshotPath()
{
    return runFolder() + QStringLiteral("/tour-before.json");
}

// The steps the demo clinic offers each patient, which the tour must reach:
// "<tab>" the tab opened, "<tab> <what>" a step on it. K0001 and K0002 have
// recordsets with a lateral cephalogram (K0001's untraced, with a lateral
// photo and a plan; K0002's traced, with later visits); K0003 has none.
QMap<QString, QStringList> plannedSteps()
{
    const QStringList everyone {QStringLiteral("Patient"), QStringLiteral("Patient charts"),
                                QStringLiteral("Consult"), QStringLiteral("Practice")};
    const QStringList withCephalogram {
        QStringLiteral("Patient Edit Image Cephalo_Lateral"), QStringLiteral("Patient File Information Cephalo_Lateral"),
        QStringLiteral("Viewer"), QStringLiteral("Viewer images"), QStringLiteral("Viewer layout change"),
        QStringLiteral("Viewer layout manager"), QStringLiteral("Analysis"), QStringLiteral("Analysis recordsets"),
        QStringLiteral("Analysis choice kept"), QStringLiteral("Analysis tracing"), QStringLiteral("Analysis chart")};
    return {
        {QStringLiteral("K0001"), everyone + withCephalogram
                                      + QStringList {QStringLiteral("Patient chart documents"),
                                                     QStringLiteral("Patient Edit Image Photo_Lateral"),
                                                     QStringLiteral("Patient File Information Photo_Lateral"),
                                                     QStringLiteral("Viewer recordsets")}},
        {QStringLiteral("K0002"), everyone + withCephalogram
                                      + QStringList {QStringLiteral("Viewer recordsets"), QStringLiteral("VTOSTO"),
                                                     QStringLiteral("VTOSTO settings"), QStringLiteral("Superimposition"),
                                                     QStringLiteral("Superimposition settings"),
                                                     QStringLiteral("Profilogram")}},
        {QStringLiteral("K0003"), everyone},
    };
}

// A question the tour met, and how it was answered.
struct SAsked
{
    QString step;
    QString text;
    QString answer;
};

// Answers every message box the tour meets, keeping its text, the step it
// came in and the answer: the first of the given answers it offers, else No,
// Cancel, Close or OK.
class CTourMessages : public QObject
{
public:
    QList<SAsked> asked;
    QStringList answers;
    QString step;

    CTourMessages()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_last)
                return;
            m_last = box;
            asked << SAsked {step, box->textLabel()->text(), QString()};
            const QStringList preferred = answers
                + QStringList {QStringLiteral("No"), QStringLiteral("Cancel"), QStringLiteral("Close"), QStringLiteral("OK")};
            for (const QString& answer : preferred)
                for (QPushButton* button : box->findChildren<QPushButton*>())
                    if (button->isVisible() && button->text().remove(QLatin1Char('&')) == answer) {
                        asked.last().answer = answer;
                        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                        return;
                    }
            asked.last().answer = QStringLiteral("rejected");
            box->reject();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

QPushButton* shownButton(QWidget* scope, const QString& name)
{
    for (QPushButton* button : scope->findChildren<QPushButton*>(name))
        if (button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

bool hasThumbnail(QWidget* scope, const QString& modality)
{
    for (QListWidget* list : scope->findChildren<QListWidget*>())
        for (int i = 0; list->isVisible() && i < list->count(); ++i)
            if (!list->item(i)->isHidden() && list->item(i)->text() == modality
                && !list->item(i)->data(Qt::DecorationRole).value<QPixmap>().isNull())
                return true;
    return false;
}

class TestReadOnlyTour : public CClinicDay
{
    Q_OBJECT

    QStringList m_findings;
    QStringList m_reached;
    CTourMessages m_messages;

    void found(const QString& where, const QString& what)
    {
        if (!what.isEmpty())
            m_findings << where + QStringLiteral(": ") + what;
    }

    // A step of the tour done: the planned ones are checked at the end.
    void reached(const QString& step)
    {
        if (!m_reached.contains(step))
            m_reached << step;
    }

    // The step now running, which a question that comes is put down to.
    void entering(const QString& step) { m_messages.step = step; }

    void settle(const QString& tab, const QString& where)
    {
        const QStringList shown = m_tabs->settled(tab);
        if (shown.value(0) == QLatin1String("still loading"))
            found(where, QStringLiteral("still loading"));
    }

    // Each sub-tab of each tab widget on the page, by a click on its tab; the first shown again after.
    void visitSubTabs(const QString& tab, const QString& where)
    {
        for (QTabWidget* tabs : m_tabs->page(tab)->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && i != first) {
                    entering(where + QStringLiteral(" / ") + tabs->tabText(i));
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                    settle(tab, where + QStringLiteral(" / ") + tabs->tabText(i));
                    reached(where + QStringLiteral(" sub-tabs"));
                }
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(first).center());
            settle(tab, where);
        }
    }

    // Each image of the page's image lists, by a click on its thumbnail; `step` names the step.
    void visitImages(const QString& tab, const QString& where, const QString& step)
    {
        for (QListWidget* list : m_tabs->page(tab)->findChildren<QListWidget*>()) {
            for (int i = 0; list->isVisible() && i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                if (item->isHidden() || item->data(Qt::DecorationRole).value<QPixmap>().isNull())
                    continue;
                list->scrollToItem(item);
                entering(where + QStringLiteral(" image ") + item->text());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
                settle(tab, where + QStringLiteral(" image ") + item->text());
                reached(step + QStringLiteral(" images"));
            }
        }
    }

    // Each entry of the page's recordset boxes, the images of each; the one shown first chosen again after.
    void visitRecordsets(const QString& tab, const QString& where)
    {
        for (QComboBox* box : m_tabs->page(tab)->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset"))) {
            if (!box->isVisible() || !box->isEnabled())
                continue;
            const int first = box->currentIndex();
            for (int i = 0; i < box->count(); ++i) {
                if (i == first)
                    continue;
                const QString entry = box->itemText(i);
                entering(where + QStringLiteral(" / ") + entry);
                if (!apptest::chooseInPopup(box, i)) {
                    found(where, QStringLiteral("cannot choose \"%1\"").arg(entry));
                    continue;
                }
                settle(tab, where + QStringLiteral(" / ") + entry);
                reached(where + QStringLiteral(" recordsets"));
                visitImages(tab, where + QStringLiteral(" / ") + entry, where);
            }
            entering(where);
            if (first >= 0 && !apptest::chooseInPopup(box, first))
                found(where, QStringLiteral("cannot choose the first entry again"));
            settle(tab, where);
            // Back on the tab the user's choice still shows.
            if (box->currentIndex() != first)
                found(where, QStringLiteral("the recordset chosen is not kept"));
        }
    }

    // A recordset other than the one first shown, chosen on the analysis tab,
    // is still chosen when the user comes back from another tab.
    void visitChoiceKept(const QString& where)
    {
        const QString tab = QStringLiteral("Analysis");
        for (QComboBox* box : m_tabs->page(tab)->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset"))) {
            if (!box->isVisible() || !box->isEnabled() || box->count() < 2)
                continue;
            const int first = box->currentIndex();
            const int other = first == box->count() - 1 ? 0 : box->count() - 1;
            entering(where + QStringLiteral(" choice kept"));
            if (!apptest::chooseInPopup(box, other)) {
                found(where, QStringLiteral("cannot choose \"%1\"").arg(box->itemText(other)));
                continue;
            }
            settle(tab, where);
            if (!m_tabs->openTab(QStringLiteral("Viewer")) || !m_tabs->openTab(tab)) {
                found(where, QStringLiteral("cannot go to the viewer and back"));
                continue;
            }
            settle(tab, where);
            reached(where + QStringLiteral(" choice kept"));
            if (box->currentIndex() != other)
                found(where, QStringLiteral("back on the tab \"%1\" shows in place of \"%2\"")
                                 .arg(box->currentText(), box->itemText(other)));
            apptest::chooseInPopup(box, first);
            settle(tab, where);
        }
    }

    // `at` names the recordset shown.
    void visitTracingMode(const QString& where, const QString& at)
    {
        QWidget* page = m_tabs->page(QStringLiteral("Analysis"));
        QPushButton* start = shownButton(page, QStringLiteral("btnControlTracingStart"));
        if (!start)
            return;
        entering(where + at + QStringLiteral(" tracing"));
        m_messages.answers = QStringList {QStringLiteral("Edit Tracing")};
        QTest::mouseClick(start, Qt::LeftButton);
        settle(QStringLiteral("Analysis"), where + QStringLiteral(" tracing"));
        m_messages.answers.clear();
        entering(where + at + QStringLiteral(" tracing with nothing placed"));
        if (QPushButton* end = shownButton(page, QStringLiteral("btnControlTracingEnd"))) {
            QTest::mouseClick(end, Qt::LeftButton);
            reached(where + QStringLiteral(" tracing"));
        } else {
            found(where, QStringLiteral("no End Tracing in the tracing mode"));
        }
        settle(QStringLiteral("Analysis"), where + QStringLiteral(" after tracing"));
    }

    // `where` is the step's name, reached when the dialog opened.
    // `visit` on each recordset of the tab's recordset box, the one shown
    // first last (so that it shows after), or once on what shows when there is none.
    void eachRecordset(const QString& tab, const QString& where, const std::function<void(const QString&)>& visit)
    {
        QComboBox* shown = nullptr;
        for (QComboBox* box : m_tabs->page(tab)->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset")))
            if (!shown && box->isVisible() && box->isEnabled() && box->count() > 0)
                shown = box;
        if (!shown) {
            visit(QString());
            return;
        }
        const int first = shown->currentIndex();
        for (int n = 1; n <= shown->count(); ++n) {
            const int i = (first + n) % shown->count();
            const QString at = QStringLiteral(" / ") + shown->itemText(i);
            entering(where + at);
            if (i != shown->currentIndex() && !apptest::chooseInPopup(shown, i)) {
                found(where, QStringLiteral("cannot choose \"%1\"").arg(shown->itemText(i)));
                continue;
            }
            settle(tab, where + at);
            visit(at);
        }
    }

    void visitDialogButton(const QString& tab, const QString& button, const QString& dialogClass, const QString& where,
                           const std::function<void(QDialog*)>& work = {})
    {
        QPushButton* opener = shownButton(m_tabs->page(tab), button);
        if (!opener)
            return;
        entering(where);
        found(where, withDialog(dialogClass, [opener] { clickLater(opener); }, [&](QDialog* dialog) {
                  reached(where);
                  if (work)
                      work(dialog);
              }));
        settle(tab, where);
    }

    void visitImageDialogs(const QString& where)
    {
        QWidget* page = m_tabs->page(QStringLiteral("Patient"));
        struct SEntry
        {
            const char* entry = nullptr;
            const char* dialogClass = nullptr;
        };
        for (const SEntry& row : {SEntry {"Edit Image", "CImageEditDialog"}, SEntry {"File Information", "CFileInformationDialog"}})
            for (const QString& modality : {QStringLiteral("Cephalo_Lateral"), QStringLiteral("Photo_Lateral")}) {
                // A patient without that image offers no menu for it.
                if (!hasThumbnail(page, modality))
                    continue;
                const QString step = where + QLatin1Char(' ') + QLatin1String(row.entry) + QLatin1Char(' ') + modality;
                entering(step);
                QString menu;
                const QString failed = withDialog(QLatin1String(row.dialogClass), [&] {
                    menu = apptest::chooseFromImageMenu(page, modality, QLatin1String(row.entry));
                }, [&](QDialog*) { reached(step); });
                found(step, menu.isEmpty() ? failed : menu);
                settle(QStringLiteral("Patient"), where);
            }
    }

    // The chart manager: each chart document of the list opened.
    void visitPatientCharts(QDialog* dialog, const QString& where)
    {
        auto* tree = dialog->findChild<QTreeWidget*>();
        if (!tree) {
            found(where, QStringLiteral("the chart manager shows no list"));
            return;
        }
        QList<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->childCount() == 0 && !(*it)->isHidden())
                items << *it;
        for (QTreeWidgetItem* item : items) {
            entering(where + QStringLiteral(" chart ") + item->text(0));
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
            QTest::qWait(1500);
            reached(where + QStringLiteral(" chart documents"));
        }
    }

    void visitViewerLayouts(const QString& where)
    {
        visitDialogButton(QStringLiteral("Viewer"), QStringLiteral("btnControlChangeLayout"), QStringLiteral("CLayoutChangeDialog"),
                          where + QStringLiteral(" layout change"), [&](QDialog* dialog) {
                              auto* manager = dialog->findChild<QPushButton*>(QStringLiteral("btnChangeLayoutManager"));
                              if (!manager) {
                                  found(where, QStringLiteral("the layout change has no Layout Manager"));
                                  return;
                              }
                              const QString step = where + QStringLiteral(" layout manager");
                              entering(step);
                              found(step, withDialog(QStringLiteral("CLayoutManager"), [manager] { clickLater(manager); },
                                                     [&](QDialog* shown) {
                                                         reached(step);
                                                         if (auto* close = shown->findChild<QPushButton*>(
                                                                 QStringLiteral("btnControlCloseLayoutManager")))
                                                             QTest::mouseClick(close, Qt::LeftButton);
                                                         else
                                                             found(step, QStringLiteral("no Close in the layout manager"));
                                                     }));
                          });
    }

    void visitTab(const QString& chartNo, const QString& tab)
    {
        const QString where = chartNo + QLatin1Char(' ') + tab;
        entering(where);
        CTabBarButton* button = m_tabs->tabButton(tab);
        if (!button) {
            found(where, QStringLiteral("no tab button"));
            return;
        }
        if (!button->isEnabled() || !m_tabs->openTab(tab)) {
            // A tab may send the user elsewhere (VTOSTO without a tracing): what it said is kept.
            settle(QStringLiteral("Patient"), where);
            return;
        }
        settle(tab, where);
        reached(where);
        visitSubTabs(tab, where);
        visitRecordsets(tab, where);
        visitImages(tab, where, where);
        if (tab == QLatin1String("Analysis")) {
            visitChoiceKept(where);
            // A patient's cephalogram may be in a recordset other than the one shown first.
            eachRecordset(tab, where, [&](const QString& at) {
                visitTracingMode(where, at);
                visitDialogButton(tab, QStringLiteral("btnControlButtonChart"), QStringLiteral("CAnalysisChartDialog"),
                                  where + QStringLiteral(" chart"));
            });
        } else if (tab == QLatin1String("Patient")) {
            visitDialogButton(tab, QStringLiteral("btnOpenPatientChart"), QStringLiteral("CPatientChartDialog"),
                              where + QStringLiteral(" charts"), [&](QDialog* dialog) { visitPatientCharts(dialog, where); });
            visitImageDialogs(where);
        } else if (tab == QLatin1String("VTOSTO")) {
            visitDialogButton(tab, QStringLiteral("btnControlVTOSettings"), QStringLiteral("CVTOSTOSettingDialog"),
                              where + QStringLiteral(" settings"), okButton);
        } else if (tab == QLatin1String("Superimposition")) {
            visitDialogButton(tab, QStringLiteral("btnControlSuperimpositionSettings"),
                              QStringLiteral("CSuperimpositionSettingDialog"), where + QStringLiteral(" settings"), okButton);
        } else if (tab == QLatin1String("Viewer")) {
            visitViewerLayouts(where);
        }
    }

    static void okButton(QDialog* dialog)
    {
        for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                if (ok->isVisible() && ok->isEnabled()) {
                    QTest::mouseClick(ok, Qt::LeftButton);
                    return;
                }
        for (const char* name : {"btnOK", "btnOk", "btnSettingOK"})
            if (auto* ok = dialog->findChild<QPushButton*>(QLatin1String(name)))
                if (ok->isVisible() && ok->isEnabled()) {
                    QTest::mouseClick(ok, Qt::LeftButton);
                    return;
                }
    }

    // The settings dialog: each page shown, then OK with nothing changed, then again with Cancel.
    void visitSettings()
    {
        for (const bool accept : {true, false}) {
            const QString step = accept ? QStringLiteral("settings OK") : QStringLiteral("settings Cancel");
            entering(step);
            const bool ran = inSettingsDialog([&](QDialog* dialog) {
                for (QPushButton* category :
                     dialog->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^btnSettingCategory")))) {
                    if (!category->isVisible() || !category->isEnabled())
                        continue;
                    QTest::mouseClick(category, Qt::LeftButton);
                    QTest::qWait(300);
                }
                auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                QPushButton* button =
                    buttons ? buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel) : nullptr;
                if (!button) {
                    dialog->reject();
                    return;
                }
                reached(step);
                QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            });
            if (!ran)
                found(step, QStringLiteral("the settings dialog did not open and close"));
            settle(QStringLiteral("Patient"), QStringLiteral("settings"));
        }
    }

    // What the tour left: planned steps it could not reach, requests that
    // stored, records and files that changed, questions asked.
    QString verdict(int fromRequest, const QMap<QString, QByteArray>& before, const QStringList& planned)
    {
        for (const QString& step : m_reached)
            qInfo().noquote() << "tour: reached" << step;
        QStringList out = m_findings;
        for (const QString& step : planned)
            if (!m_reached.contains(step))
                out << step + QStringLiteral(": not reached");
        // Nothing changed on the tour: a question about saving or changes is out of place.
        static const QRegularExpression aboutChanges(QStringLiteral("save|change"), QRegularExpression::CaseInsensitiveOption);
        for (const SAsked& asked : m_messages.asked) {
            qInfo().noquote() << "tour: asked at" << asked.step << "\"" + asked.text + "\", answered" << asked.answer;
            if (aboutChanges.match(asked.text).hasMatch())
                out << asked.step + QStringLiteral(": asked \"%1\" with nothing changed").arg(asked.text);
        }
        for (const QString& request : storingRequests(fromRequest, kPatients))
            out << QStringLiteral("stored: ") + request;
        QString error;
        const QMap<QString, QByteArray> after = storeSnapshot(&error);
        if (!error.isEmpty())
            out << error;
        for (const QString& change : storeChanges(before, after))
            out << QStringLiteral("changed: ") + change.left(400);
        for (const QString& line : out)
            qInfo().noquote() << "tour:" << line;
        return out.isEmpty() ? QString() : QStringLiteral("%1 findings, first: %2").arg(out.size()).arg(out.first());
    }

private slots:
    void readOnlyTour()
    {
        m_tabs->settled(QStringLiteral("Patient"));
        const int fromRequest = requestCount();
        QString error;
        const QMap<QString, QByteArray> before = storeSnapshot(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(before.keys().filter(QStringLiteral("db/patients/")).size() >= 3);
        // The restart compares with the state before the first look.
        QJsonObject saved {{QStringLiteral("fromRequest"), fromRequest}};
        QJsonObject store;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            store.insert(it.key(), QString::fromUtf8(it.value()));
        saved.insert(QStringLiteral("store"), store);
        QFile file(snapshotPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QJsonDocument(saved).toJson()) > 0);
        file.close();

        const QMap<QString, QStringList> plan = plannedSteps();
        QStringList planned {QStringLiteral("settings OK"), QStringLiteral("settings Cancel")};
        for (const QString& chartNo : kPatients) {
            for (const QString& step : plan.value(chartNo))
                planned << chartNo + QLatin1Char(' ') + step;
            entering(chartNo);
            QVERIFY2(m_tabs->choosePatient(chartNo), qPrintable(chartNo));
            for (const QString& tab : kTabs)
                visitTab(chartNo, tab);
        }
        visitSettings();
        entering(QStringLiteral("K0002 at the end"));
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        m_tabs->settled(QStringLiteral("Patient"));
        const QString left = verdict(fromRequest, before, planned);
        QVERIFY2(left.isEmpty(), qPrintable(left));
    }

    // After a restart: the patients switched once more and every tab opened;
    // still nothing stored since before the first look.
    void readOnlyTourRestarted()
    {
        QFile file(snapshotPath());
        QVERIFY2(file.open(QIODevice::ReadOnly), "the tour's first phase did not run");
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
        QMap<QString, QByteArray> before;
        const QJsonObject store = saved.value(QStringLiteral("store")).toObject();
        for (auto it = store.begin(); it != store.end(); ++it)
            before.insert(it.key(), it.value().toString().toUtf8());
        // The tabs the first phase must open, opened again.
        const QMap<QString, QStringList> plan = plannedSteps();
        QStringList planned;
        for (const QString& chartNo : kPatients) {
            entering(chartNo + QStringLiteral(" again"));
            QVERIFY2(m_tabs->choosePatient(chartNo), qPrintable(chartNo));
            for (const QString& tab : kTabs) {
                const QString step = chartNo + QStringLiteral(" again ") + tab;
                if (plan.value(chartNo).contains(tab))
                    planned << step;
                entering(step);
                CTabBarButton* button = m_tabs->tabButton(tab);
                if (!button) {
                    found(step, QStringLiteral("no tab button"));
                } else if (button->isEnabled() && m_tabs->openTab(tab)) {
                    settle(tab, step);
                    reached(step);
                } else {
                    settle(QStringLiteral("Patient"), step);
                }
            }
        }
        const QString left = verdict(saved.value(QStringLiteral("fromRequest")).toInt(), before, planned);
        QVERIFY2(left.isEmpty(), qPrintable(left));
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestReadOnlyTour)
#include "day_tour.moc"
