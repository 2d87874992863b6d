// Scenario: the edit tour's records — edits of a patient's data, charts,
// appointments, settings and layouts, each judged by exactly what it stored,
// then shown again after a restart.

#include "edittour.h"

#include "crecordsetimagelistwidgetitem.h"
#include "cthumbnaillistwidgetitem.h"
#include "daystore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QListWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>

using namespace clinicday;

namespace {

// Typed over the old address in the first row and compared with the dialog after the restart. That
// row's expected store change spells the same text out as a literal, so the two must be changed
// together.
const QString kAddress = QStringLiteral("12 Harbour Road");
// The patient whose charts are edited: the demo gives K0003 none, so the
// first chart row makes them from the clinic's templates.
const QString kChartPatient = QStringLiteral("K0003");
// Serves twice: as the prefix by which the box is found, and as the whole text the box must hold
// before the edit, since the text after typing is compared with this plus kPlanAdded. The chart
// row's patterns repeat both texts literally.
const QString kPlanText = QStringLiteral("Treatment plan:");
const QString kPlanAdded = QStringLiteral(" upper and lower fixed appliances");
// The caption is matched whole, and the tick row's expected XML lines name it again as the Content
// attribute.
const QString kTickedBox = QStringLiteral("Allergies");
// The appointment descriptions written.
const QString kPrivateAdded = QStringLiteral(", retainer");
// Begins with a comma because it is typed behind whatever the appointment already says. The row's
// pattern captures the old text and wants it back in front: "X" must become "X, elastics",
// whatever X is.
const QString kPublicAdded = QStringLiteral(", elastics");
// The patient deleted: K0002, with a recordset and two appointments, which no other row uses.
const QString kDeleted = QStringLiteral("K0002");

// The patient information dialog of the patient shown, by Edit Patient; `work` fills it, then OK.
QString inPatientDialog(CEditTour& tour, const std::function<bool(QWidget*)>& work)
{
    // Set only once OK has been clicked, so a handler that ran without accepting the dialog can be
    // told from one that did.
    bool done = false;
    // The handler is registered before the tool is clicked below, so that it is already in place
    // when the dialog opens.
    tour.modals().expect([&](QWidget* dialog) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // The order of the tests matters: `work` types into fields, so it runs only after the
        // dialog's name and its button box have been checked. When `work` returns false, OK is not
        // pressed.
        if (dialog->objectName() != QLatin1String("CPatientInformationDialog") || !buttons || !work(dialog))
            return false;
        // Comes after the fields are filled and directly before OK. The other edits in these rows
        // keep the same order: prepare, confirming(), then the click that stores.
        tour.confirming();
        buttons->button(QDialogButtonBox::Ok)->click();
        done = true;
        return true;
    });
    if (!tour.clickTool(QStringLiteral("Edit Patient")))
        return QStringLiteral("no Edit Patient tool");
    if (!QTest::qWaitFor([&] { return !tour.modals().pending(); }, 20000))
        return QStringLiteral("the patient dialog did not open or could not be filled");
    // As in the other helpers here, an empty string means success and any other text says what
    // could not be done.
    return done ? QString() : QStringLiteral("the patient dialog was not accepted");
}

// The check box of that caption on the page shown, with its item.
QCheckBox* checkBoxOf(QGraphicsView* view, const QString& caption, QGraphicsProxyWidget** proxy)
{
    // A missing view or scene gives an empty list, so the search ends in a null result instead of
    // a crash. Callers can therefore poll this while the chart is still loading.
    for (QGraphicsItem* item : view && view->scene() ? view->scene()->items() : QList<QGraphicsItem*>())
        if (auto* shown = dynamic_cast<QGraphicsProxyWidget*>(item))
            if (auto* box = qobject_cast<QCheckBox*>(shown->widget()))
                if (shown->isVisible() && box->text() == caption) {
                    *proxy = shown;
                    // Both results are set together: the box to read its state, and its proxy
                    // because a click has to be placed through the scene. When nothing matches,
                    // `proxy` is left as the caller set it.
                    return box;
                }
    return nullptr;
}

// The tab of the chart window's kind, by a click on it.
bool chooseChartTab(CEditTour& tour, QDialog* window, int kind)
{
    // `kind` is the tab's index and also the number passed to chartView() for the same chart: 0 is
    // the treatment chart, 1 the history chart. The order of the tabs must keep matching those
    // numbers.
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabPatientChart"));
    if (!tabs)
        return false;
    // tabRect() is in the tab bar's own coordinates, so the click goes to the tab bar and not to
    // the tab widget.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(kind).center());
    tour.waitUntilQuiet();
    // Read after the wait, so a tab change that was refused or undone counts as a failure.
    return tabs->currentIndex() == kind;
}

// The chart window of the patient, by Manage Patient Chart on the patient tab;
// `work` runs on it once it has loaded, then it is closed as the user closes
// it. Says what could not be done.
QString inChartWindow(CEditTour& tour, const std::function<QString(QDialog* window)>& work)
{
    if (!tour.tabs().choosePatient(kChartPatient))
        return kChartPatient + QStringLiteral(" not found");
    tour.tabs().settled(QStringLiteral("Patient"));
    // The result is held rather than returned at once, so that the patient tab settles after the
    // window has closed even when `work` failed, and the next step starts from a quiet page.
    const QString result = inChartWindowOf(tour.tabs().page(QStringLiteral("Patient")), work);
    tour.tabs().settled(QStringLiteral("Patient"));
    return result;
}

// The treatment plan's text box of the chart shown on the treatment tab.
QString planBox(QDialog* window, QGraphicsTextItem** box)
{
    // The assignment inside the wait is deliberate: each poll searches again and leaves the latest
    // result in `box`, which is null if the 20 seconds run out. Callers also use this call to wait
    // until the treatment chart has loaded.
    if (!QTest::qWaitFor([&] { return (*box = textBoxStarting(chartView(window, 0), kPlanText)); }, 20000))
        return QStringLiteral("no text box starting \"%1\" on the treatment chart").arg(kPlanText);
    return QString();
}

// The history chart's check box that the rows tick, on the HISTORY tab, with its item.
QString historyBox(CEditTour& tour, QDialog* window, QCheckBox** box, QGraphicsProxyWidget** proxy)
{
    // The tab is opened first, and a failure here returns before `box` or `proxy` is written.
    // Callers must start both as null, as the check after the restart tests `box` even when this
    // failed.
    if (!chooseChartTab(tour, window, 1))
        return QStringLiteral("the HISTORY tab did not open");
    if (!QTest::qWaitFor([&] { return (*box = checkBoxOf(chartView(window, 1), kTickedBox, proxy)); }, 20000))
        return QStringLiteral("no check box \"%1\" on the history chart").arg(kTickedBox);
    return QString();
}

// In the chart window once its treatment chart shows: Save Chart on the
// treatment tab, then on the HISTORY tab, as they are.
QString bothChartsSaved(CEditTour& tour)
{
    // Two rows use these same steps. For the first, the patient has no charts yet and two new ones
    // are expected; for the later "charts saved with nothing changed" row, the kept charts must
    // stay as they are. A change here affects both.
    return inChartWindow(tour, [&tour](QDialog* window) -> QString {
        QGraphicsTextItem* box = nullptr;
        // The box itself is not used here. Finding it shows that the treatment chart has loaded,
        // so Save Chart is not pressed on an empty page.
        const QString failed = planBox(window, &box);
        if (!failed.isEmpty())
            return failed;
        tour.confirming();
        for (int kind : {0, 1}) {
            // Kind 0 gets no tab click, so the window has to open on the treatment tab. Only the
            // second pass changes tabs.
            if (kind == 1 && !chooseChartTab(tour, window, 1))
                return QStringLiteral("the HISTORY tab did not open");
            if (!clickToolIn(window, QStringLiteral("Save Chart")))
                return QStringLiteral("no Save Chart button");
            // Each save is left to finish before the next tab click or before the window is
            // closed.
            tour.waitUntilQuiet();
        }
        return QString();
    });
}

// A public appointment of the chart patient on the calendar.
bool isChartPatientItem(QWidget* item)
{
    // A substring test, so the title may hold other text around the name. It cannot match a
    // private appointment, whose whole title is "Private Schedule".
    return scheduleTitle(item).contains(QLatin1String("Rossi"));
}

bool isPrivateItem(QWidget* item)
{
    // An exact comparison, unlike the patient's predicate above, so a title that merely begins
    // with these words is not taken for a private appointment.
    return scheduleTitle(item) == QLatin1String("Private Schedule");
}

// After the restart: the description the calendar's appointment on that item
// shows (by Edit Schedule, then Cancel) is the one remembered as `memo`.
QString descriptionShownAgain(CEditTour& tour, const std::function<bool(QWidget*)>& wanted, const QString& memo)
{
    QWidget* item = findScheduleItem(tour.tabs(), wanted, 3, 5);
    if (!item)
        return memo + QStringLiteral(": the appointment is not on the calendar");
    // Filled inside the dialog and compared after it has closed, so that a wrong text is reported
    // apart from a dialog that could not be read.
    QString shown;
    // The false at the end is what sets this call apart from the two helpers below that press OK:
    // the description is only read, and the dialog is left by Cancel.
    const QString failed = editScheduleItem(tour.modals(), &tour.window(), item, [&](QWidget* dialog) {
        auto* description = dialog->findChild<QPlainTextEdit*>(QStringLiteral("edtScheduleDescription"));
        if (!description)
            return QStringLiteral("no description field");
        shown = description->toPlainText();
        return QString();
    }, false);
    if (!failed.isEmpty())
        return memo + QStringLiteral(": ") + failed;
    // The text was remembered under the same key, "private" or "public", before the restart.
    // Comparing with it, and not with a literal, lets one check serve the patient's appointment
    // too, whose original description is not fixed here.
    const QString stored = tour.remembered(memo).toString();
    return shown == stored ? QString() : QStringLiteral("the %1 appointment shows \"%2\", not \"%3\"").arg(memo, shown, stored);
}

// An appointment's description added to at its end, then OK.
QString appointmentDescribed(CEditTour& tour, const std::function<bool(QWidget*)>& wanted, const QString& added,
                             const QString& memo)
{
    QWidget* item = findScheduleItem(tour.tabs(), wanted, 3, 5);
    if (!item)
        return QStringLiteral("the appointment is not on the calendar");
    const QString failed = editScheduleItem(tour.modals(), &tour.window(), item, [&](QWidget* dialog) {
        auto* description = dialog->findChild<QPlainTextEdit*>(QStringLiteral("edtScheduleDescription"));
        if (!description || !description->isVisible())
            return QStringLiteral("no description field");
        // keyClicks() types at the cursor. Without this move, ", retainer" could land in front of
        // "Progress check", and the stored text would not match the row's pattern.
        description->moveCursor(QTextCursor::End);
        QTest::keyClicks(description, added);
        // Read back from the field after typing, so it holds the old text and the addition
        // together, such as "Progress check, retainer". The check after the restart wants exactly
        // this text.
        tour.remember(memo, description->toPlainText());
        tour.confirming();
        return QString();
    });
    // Runs whether or not the edit failed, so the next row finds the Practice tab settled.
    tour.tabs().settled(QStringLiteral("Practice"));
    return failed;
}

// The first recordset of the patient shown on the patient tab, by its pane's
// menu and Edit Recordset; its dialog's OK pressed as it opened.
QString recordsetOkUnchanged(CEditTour& tour, const QString& chartNo)
{
    if (!tour.tabs().choosePatient(chartNo))
        return chartNo + QStringLiteral(" not found");
    tour.tabs().settled(QStringLiteral("Patient"));
    QPushButton* menu = nullptr;
    // The test on `menu` keeps the first button that is visible and enabled; later panes are
    // passed over. Hidden panes also have such a button, so visibility has to be tested.
    for (QPushButton* button : tour.tabs().page(QStringLiteral("Patient"))->findChildren<QPushButton*>(QStringLiteral("btnThumbHeaderMenu")))
        if (!menu && button->isVisible() && button->isEnabled())
            menu = button;
    if (!menu)
        return QStringLiteral("no recordset pane with a menu on the patient tab");
    CModalDriver dialogs; // this row's own: nothing is left waiting for a later row
    bool opened = false;
    // The callback changes no field. It records that the right dialog came up, which is told apart
    // below from a menu that opened but led nowhere.
    answerOk(dialogs, QStringLiteral("CRecordsetAddDialog"), [&](QWidget*) {
        opened = true;
        tour.confirming();
    });
    // The chooser and the dialog handler above are both in place before the menu is clicked, since
    // the menu and then the dialog follow from that one click.
    CMenuChooser chooser(QStringLiteral("Edit Recordset"));
    clickLater(menu);
    // Both conditions are needed: the handler can be done while its dialog is still closing, and a
    // modal window still on screen would block the clicks of the next row.
    const bool closed = QTest::qWaitFor([&] { return !dialogs.pending() && !QApplication::activeModalWidget(); }, 30000);
    // A menu without the wanted entry can stay open, and an open popup takes the next mouse click
    // for itself. It is closed before anything is reported.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    tour.tabs().settled(QStringLiteral("Patient"));
    // Checked before the dialog's result, because without the menu entry the dialog cannot open
    // either. The message then names the cause and not its consequence.
    if (!chooser.chosen())
        return QStringLiteral("the pane's menu offered no Edit Recordset");
    if (!opened || !closed)
        return QStringLiteral("the recordset dialog did not open or close");
    return QString();
}

// An appointment's dialog by Edit Schedule, OK pressed as it opened.
QString appointmentOkUnchanged(CEditTour& tour, const std::function<bool(QWidget*)>& wanted)
{
    QWidget* item = findScheduleItem(tour.tabs(), wanted, 3, 5);
    if (!item)
        return QStringLiteral("the appointment is not on the calendar");
    // The callback touches no field and returns an empty string, which stands for success, so OK
    // confirms exactly the values the dialog opened with.
    const QString failed = editScheduleItem(tour.modals(), &tour.window(), item, [&](QWidget*) {
        tour.confirming();
        return QString();
    });
    tour.tabs().settled(QStringLiteral("Practice"));
    return failed;
}

// The photo imported: a new visit of K0001 with one smile photo.
const QString kImportPatient = QStringLiteral("K0001");
// The name given to the new recordset in the import dialog.
const QString kImportVisit = QStringLiteral("Visit imported");

// In the import dialog: a new recordset (its OK confirms), the photo chosen
// for the smile slot, Save. Says what could not be done.
QString importPhoto(CEditTour& tour, QWidget* dialog, const QString& photo)
{
    CModalDriver nested; // the dialogs this one opens
    QListWidget* list = nullptr;
    // `list` is filled by this call and is used only if it succeeded: each later step is skipped
    // once `failed` holds a text.
    QString failed = addImportRecordset(dialog, nested, kImportVisit, {QStringLiteral("Photo_Smile")}, &list,
                                        [&tour] { tour.confirming(); });
    if (failed.isEmpty())
        failed = chooseSlotFile(nested, list, QStringLiteral("Photo_Smile"), photo);
    if (!failed.isEmpty())
        return failed;
    // Checked before Save so that a file which never reached the slot is reported as such and not
    // as a failed save. An empty slot, an item of another type or a name without ".jpg" all end
    // here.
    auto* filled = dynamic_cast<CRecordsetImageListWidgetItem*>(importSlotOf(list, QStringLiteral("Photo_Smile")));
    if (!filled || !filled->getRecordsetImage().getFileName().endsWith(QLatin1String(".jpg")))
        return QStringLiteral("the smile slot holds no new image");
    QStringList messages;
    failed = saveImport(dialog, nested, &messages);
    if (!failed.isEmpty())
        return failed;
    // Exactly one message with exactly this text passes. No message, another one or a second one
    // fails, and all are joined for the report: "A" and "B" give "Save said: A / B".
    return messages == QStringList {QStringLiteral("Image is saved in recordset.")}
               ? QString()
               : QStringLiteral("Save said: ") + messages.join(QStringLiteral(" / "));
}

} // namespace

// The order of the rows matters: the patient's charts are made by one row, then edited, then saved
// unchanged, and the unchanged OKs follow the edits of the same dialogs. The list is built anew
// for the run after the restart, so a lambda cannot keep a value in a local for its later check.
// Such values go through tour.remember().
QList<SEditRow> clinicday::recordRows()
{
    QList<SEditRow> rows;

    // A patient's address: only that field of the patient's row (and its modification time).
    rows << SEditRow {
        QStringLiteral("patient address"),
        [](CEditTour& tour) -> QString {
            if (!tour.tabs().choosePatient(QStringLiteral("K0001")))
                return QStringLiteral("K0001 not found");
            tour.tabs().settled(QStringLiteral("Patient"));
            return inPatientDialog(tour, [](QWidget* dialog) {
                auto* address = dialog->findChild<QLineEdit*>(QStringLiteral("edtPatientInfoAddress"));
                if (!address || !address->isVisible())
                    return false;
                // Typing replaces the selection, so the field ends up holding just the new address
                // whatever it showed before.
                address->selectAll();
                QTest::keyClicks(address, kAddress);
                return true;
            });
        },
        {QStringLiteral("^PUT /api/v1/x9ds/patients")},
        {QStringLiteral("^db/patients/K0001 info.strAddress: \"\" -> \"12 Harbour Road\"$")},
        {QStringLiteral("^db/patients/K0001 updated: ")},
        {},
        [](CEditTour& tour) -> QString {
            if (!tour.tabs().choosePatient(QStringLiteral("K0001")))
                return QStringLiteral("K0001 not found");
            tour.tabs().settled(QStringLiteral("Patient"));
            QString shown;
            // Kept apart from `shown`, because an empty address is a possible answer: the dialog
            // may have been read and have shown nothing.
            bool read = false;
            tour.modals().expect([&](QWidget* dialog) {
                auto* address = dialog->findChild<QLineEdit*>(QStringLiteral("edtPatientInfoAddress"));
                if (dialog->objectName() != QLatin1String("CPatientInformationDialog") || !address || !address->isVisible())
                    return false;
                shown = address->text();
                read = true;
                // The text has been copied by now. Leaving by reject() keeps this check from
                // pressing OK and so from storing the patient again.
                qobject_cast<QDialog*>(dialog)->reject();
                return true;
            });
            // A tool that cannot be clicked ends the test at once, without the wait of 20 seconds
            // for a dialog that will not come.
            if (!tour.clickTool(QStringLiteral("Edit Patient")) || !QTest::qWaitFor([&] { return read; }, 20000))
                return QStringLiteral("the patient dialog did not open");
            return shown == kAddress ? QString() : QStringLiteral("the address shows \"%1\"").arg(shown);
        },
    };

    // The patient's dialog OK'd as it opened, after its edit.
    rows << nothingChanged(QStringLiteral("patient OK with nothing changed"), [](CEditTour& tour) -> QString {
        if (!tour.tabs().choosePatient(QStringLiteral("K0001")))
            return QStringLiteral("K0001 not found");
        tour.tabs().settled(QStringLiteral("Patient"));
        return inPatientDialog(tour, [](QWidget* dialog) {
            // Nothing is typed. The visible address field only shows that the expected page is up
            // before inPatientDialog() presses OK.
            auto* address = dialog->findChild<QLineEdit*>(QStringLiteral("edtPatientInfoAddress"));
            return address && address->isVisible();
        });
    });

    // The patient's first charts: a treatment chart and the history chart,
    // each saved as the clinic's template gives it, with its thumbnail and
    // its list entry. The rows after change them.
    const QString chart = QStringLiteral("^files/CHT/CHART_K0003_\\d+\\.xml");
    // The shared `chart` prefix has no end anchor, so each row can append the change it expects.
    // Here " added$" makes one pattern that fits both new files, whatever number follows
    // CHART_K0003_. The optional "db/" in the thumbnail pattern likewise covers the file and its
    // row.
    rows << SEditRow {
        QStringLiteral("new treatment and history charts"),
        bothChartsSaved,
        {QStringLiteral("^POST /api/v1/fs/filesbychartnor2 .*\\|Treatment$"),
         QStringLiteral("^POST /api/v1/fs/filesbychartnor2 .*\\|History$")},
        {chart + QStringLiteral(" added$")},
        {QStringLiteral("^(db/)?files/CTH/CHART_K0003_\\d+\\.jpg added$"),
         QStringLiteral("^db/files/CHT/CHART_K0003_\\d+\\.xml added$"),
         QStringLiteral("^db/patient_charts/K0003/CHART_K0003_\\d+\\.xml added$"), QStringLiteral("^db/meta/chart_seq ")},
        {},
        [](CEditTour& tour) -> QString {
            if (!tour.tabs().choosePatient(kChartPatient))
                return kChartPatient + QStringLiteral(" not found");
            tour.tabs().settled(QStringLiteral("Patient"));
            const QStringList listed = apptest::shownOnPage(tour.tabs().page(QStringLiteral("Patient")));
            QStringList missing;
            // Each caption has to appear in at least one text on the page, with other text around
            // it allowed. If both are absent, both are named in the message.
            for (const char* kind : {"Treatment Chart", "History Chart"})
                if (listed.filter(QLatin1String(kind)).isEmpty())
                    missing << QLatin1String(kind);
            return missing.isEmpty() ? QString() : QStringLiteral("the chart list lacks ") + missing.join(QStringLiteral(", "));
        },
    };

    // What a change of a stored chart goes with: its thumbnail and the times of its change.
    const QStringList chartChanged {
        QStringLiteral("^db/patient_charts/K0003/CHART_K0003_\\d+\\.xml updated: "),
        QStringLiteral("^db/files/(CHT|CTH)/CHART_K0003_\\d+\\.(xml|jpg) (size|updated): "),
        QStringLiteral("^files/CTH/CHART_K0003_\\d+\\.jpg [-+][0-9a-f]{64}$"),
    };
    // Shared by the text row and the tick row. Changing a stored chart goes through
    // filesforupdate, once for the XML and once for the thumbnail, with the chart list's own
    // request besides. The row that makes the charts expects filesbychartnor2 instead.
    const QStringList chartStored {QStringLiteral("^POST /api/v1/fs/filesforupdate CHART_K0003_\\d+\\.xml$"),
                                   QStringLiteral("^PUT /api/v1/zezedor/patientcharts$"),
                                   QStringLiteral("^POST /api/v1/fs/filesforupdate CHART_K0003_\\d+\\.jpg$")};

    // A treatment chart's text: only that text box of the chart. Then
    // HISTORY: the chart is stored, nothing is asked or sent again.
    rows << SEditRow {
        QStringLiteral("treatment chart text, then HISTORY"),
        [](CEditTour& tour) -> QString {
            return inChartWindow(tour, [&tour](QDialog* window) -> QString {
                QGraphicsTextItem* box = nullptr;
                const QString failed = planBox(window, &box);
                if (!failed.isEmpty())
                    return failed;
                // The mouse events go to the view's viewport and the keys to the view, because the
                // text box is an item in the scene and not a widget that could receive them
                // itself.
                QGraphicsView* view = chartView(window, 0);
                // A click selects the box, a double click starts its text.
                const QPoint at = inView(view, box, box->boundingRect().center());
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                // A double click can leave a word selected or the cursor in the middle, and typing
                // would then replace or split the text. Ctrl+End puts the cursor behind the last
                // character first.
                QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(view, kPlanAdded);
                // Checked before anything is stored, so lost or misplaced keys are reported here.
                // The box must read "Treatment plan: upper and lower fixed appliances" in full,
                // with nothing else in it.
                if (box->toPlainText() != kPlanText + kPlanAdded)
                    return QStringLiteral("the text box shows \"%1\" after typing").arg(box->toPlainText());
                tour.confirming();
                if (!clickToolIn(window, QStringLiteral("Save Chart")))
                    return QStringLiteral("no Save Chart button");
                tour.waitUntilQuiet();
                // The tab change belongs to the edit and not to its preparation: it comes after
                // the save has gone quiet, and the row lists no question to be answered on the
                // way.
                return chooseChartTab(tour, window, 1) ? QString() : QStringLiteral("the HISTORY tab did not open");
            });
        },
        chartStored,
        {chart + QStringLiteral(" -<p [^>]*>Treatment plan:</p>$"),
         chart + QStringLiteral(" \\+<p [^>]*>Treatment plan: upper and lower fixed appliances</p>$")},
        chartChanged,
        {},
        [](CEditTour& tour) -> QString {
            QString shown;
            const QString failed = inChartWindow(tour, [&](QDialog* window) {
                QGraphicsTextItem* box = nullptr;
                const QString missing = planBox(window, &box);
                // `box` is null when planBox() gave up. `shown` then stays empty, and the text in
                // `missing` is reported before it is ever compared.
                if (box)
                    shown = box->toPlainText();
                return missing;
            });
            if (!failed.isEmpty())
                return failed;
            return shown == kPlanText + kPlanAdded ? QString() : QStringLiteral("the treatment plan shows \"%1\"").arg(shown);
        },
    };

    // A history chart's tick box: only that box's value in the chart.
    rows << SEditRow {
        QStringLiteral("history chart tick box"),
        [](CEditTour& tour) -> QString {
            return inChartWindow(tour, [&tour](QDialog* window) -> QString {
                QCheckBox* box = nullptr;
                QGraphicsProxyWidget* proxy = nullptr;
                const QString failed = historyBox(tour, window, &box, &proxy);
                if (!failed.isEmpty())
                    return failed;
                QGraphicsView* view = chartView(window, 1);
                // A click toggles the box, so one that is already ticked would be cleared. The row
                // expects IsChecked to go from "false" to "true", which needs this starting state.
                if (box->isChecked())
                    return QStringLiteral("\"%1\" is ticked before the click").arg(kTickedBox);
                QStyleOptionButton option;
                option.initFrom(box);
                // A check box reacts on its mark and label, not on its whole width, so the middle
                // of a wide box could miss. The style is asked where it draws the mark, in the
                // box's own coordinates, and inView() takes that point through the proxy to the
                // viewport.
                const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, inView(view, proxy, mark.center()));
                if (!box->isChecked())
                    return QStringLiteral("the click did not tick \"%1\"").arg(kTickedBox);
                tour.confirming();
                if (!clickToolIn(window, QStringLiteral("Save Chart")))
                    return QStringLiteral("no Save Chart button");
                tour.waitUntilQuiet();
                return QString();
            });
        },
        chartStored,
        {chart + QStringLiteral(" -<CheckBox Content=\"Allergies\" IsChecked=\"false\" "),
         chart + QStringLiteral(" \\+<CheckBox Content=\"Allergies\" IsChecked=\"true\" ")},
        chartChanged,
        {},
        [](CEditTour& tour) -> QString {
            bool checked = false;
            const QString failed = inChartWindow(tour, [&](QDialog* window) {
                QCheckBox* box = nullptr;
                QGraphicsProxyWidget* proxy = nullptr;
                const QString missing = historyBox(tour, window, &box, &proxy);
                // With no box found this is false, but `missing` is then not empty and is returned
                // first, so a box that is absent is not reported as unticked.
                checked = box && box->isChecked();
                return missing;
            });
            if (!failed.isEmpty())
                return failed;
            return checked ? QString() : QStringLiteral("\"%1\" shows unticked").arg(kTickedBox);
        },
    };

    // The kept charts saved again as they loaded: each stays as stored.
    rows << nothingChanged(QStringLiteral("charts saved with nothing changed"), bothChartsSaved);

    // A private appointment's description: only the description (it stays private).
    rows << SEditRow {
        QStringLiteral("private appointment description"),
        [](CEditTour& tour) { return appointmentDescribed(tour, isPrivateItem, kPrivateAdded, QStringLiteral("private")); },
        {QStringLiteral("^PUT /api/v1/zezedor/schedulesr3$")},
        {QStringLiteral("^db/schedules/\\d+ data\\.description: \"Progress check\" -> \"Progress check, retainer\"$")},
        {},
        {},
        [](CEditTour& tour) { return descriptionShownAgain(tour, isPrivateItem, QStringLiteral("private")); },
    };

    // A patient's appointment's description: only the description.
    rows << SEditRow {
        QStringLiteral("patient appointment description"),
        [](CEditTour& tour) { return appointmentDescribed(tour, isChartPatientItem, kPublicAdded, QStringLiteral("public")); },
        {QStringLiteral("^PUT /api/v1/zezedor/schedulesr3$")},
        {QStringLiteral("^db/schedules/\\d+ data\\.description: \"([^\"]*)\" -> \"\\1, elastics\"$")},
        {},
        {},
        [](CEditTour& tour) { return descriptionShownAgain(tour, isChartPatientItem, QStringLiteral("public")); },
    };

    // The appointments' dialogs and a recordset's OK'd as they opened.
    rows << nothingChanged(QStringLiteral("private appointment OK with nothing changed"),
                           [](CEditTour& tour) { return appointmentOkUnchanged(tour, isPrivateItem); });
    // Finds the appointment by the same predicate as the description row above, and so opens it
    // after that edit: OK must leave the added text as stored.
    rows << nothingChanged(QStringLiteral("patient appointment OK with nothing changed"),
                           [](CEditTour& tour) { return appointmentOkUnchanged(tour, isChartPatientItem); });
    rows << nothingChanged(QStringLiteral("recordset OK with nothing changed"),
                           [](CEditTour& tour) { return recordsetOkUnchanged(tour, QStringLiteral("K0001")); });

    // Last, a patient deleted: every row and file of the patient goes, its
    // appointments with it, nothing else.
    rows << SEditRow {
        QStringLiteral("patient deleted"),
        [](CEditTour& tour) -> QString {
            if (!tour.tabs().choosePatient(kDeleted))
                return kDeleted + QStringLiteral(" not found");
            tour.tabs().settled(QStringLiteral("Patient"));
            // Tells whether the confirmation dialog really came up. The wait below only shows that
            // nothing is pending or open any more.
            bool asked = false;
            answerOk(tour.modals(), QStringLiteral("CPatientDeleteDialog"), [&](QWidget*) {
                asked = true;
                tour.confirming();
            });
            if (!tour.clickTool(QStringLiteral("Delete Patient")))
                return QStringLiteral("no Delete Patient tool");
            if (!QTest::qWaitFor([&] { return !tour.modals().pending() && !QApplication::activeModalWidget(); }, 30000))
                return QStringLiteral("the delete dialog did not open or close");
            tour.tabs().settled(QStringLiteral("Patient"));
            return asked ? QString() : QStringLiteral("the delete dialog was not answered");
        },
        {QStringLiteral("^DELETE /api/v1/fs/patientfilesbychartno/chartno/K0002$")},
        {},
        {},
        {},
        [](CEditTour& tour) -> QString {
            // The deleted patient's appointment is looked for by the name in its title. Here a
            // null item is the good result, and one that is found is named in the failure.
            const auto ofDeleted = [](QWidget* item) { return scheduleTitle(item).contains(QLatin1String("Kim")); };
            QWidget* item = findScheduleItem(tour.tabs(), ofDeleted, 3, 5);
            return item ? QStringLiteral("the calendar shows \"%1\"").arg(scheduleTitle(item)) : QString();
        },
        [](const QMap<QString, QByteArray>& before) {
            // Each row that names the patient, and each file the file rows list.
            QStringList removed;
            // The expected removals are worked out from the store as it was before the row ran, so
            // they follow whatever the patient had and need no fixed list.
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                // Plain file entries are skipped because their removal is derived below from the
                // database row that lists the file, which carries the chart number.
                if (!it.key().startsWith(QLatin1String("db/")))
                    continue;
                // Content that is not a JSON object gives an empty object here. Neither chart
                // number then matches, and the entry is passed over.
                const QJsonObject row = QJsonDocument::fromJson(it.value()).object();
                // The chart number stands under "chart_no" in some rows and under the flat key
                // "data.chartNo" in the appointments. A row counts as the patient's if either
                // matches.
                if (row.value(QStringLiteral("chart_no")).toString() != kDeleted
                    && row.value(QStringLiteral("data.chartNo")).toString() != kDeleted)
                    continue;
                // Keys hold dots and other characters with a meaning in a pattern, so they are
                // escaped, and the anchors keep one key from matching a longer one.
                removed << QStringLiteral("^%1 removed$").arg(QRegularExpression::escape(it.key()));
                // A file row stands for two removals. With type IMG and name a.jpg, both the row
                // itself and files/IMG/a.jpg must go.
                if (it.key().startsWith(QLatin1String("db/files/")))
                    removed << QStringLiteral("^%1 removed$")
                                   .arg(QRegularExpression::escape(QStringLiteral("files/%1/%2")
                                                                       .arg(row.value(QStringLiteral("type")).toString(),
                                                                            row.value(QStringLiteral("name")).toString())));
            }
            // Guards against a pass that proves nothing: if the store held no appointment of this
            // patient, their removal would go untested. The pattern added then has text behind its
            // "$", so it can match no change, and that text gives the reason.
            if (std::none_of(before.keyBegin(), before.keyEnd(), [&](const QString& key) {
                    return key.startsWith(QLatin1String("db/schedules/"))
                        && QJsonDocument::fromJson(before.value(key)).object().value(QStringLiteral("data.chartNo")) == kDeleted;
                }))
                removed << QStringLiteral("^db/schedules/.* removed$ (the store held no appointment of K0002)");
            return removed;
        },
    };

    // A photo imported into a new visit: the recordset, the image with its
    // thumbnail and tags, the recordset's tag and thumbnail, nothing else.
    const QString image = QStringLiteral("\\d{8}_\\d{4}");
    // `image` stands for eight digits, an underscore and four digits, as in 20240910_0001. The
    // thumbnail patterns put a "t" after the first eight, as in 20240910t_0001.jpg, and files that
    // belong to the recordset carry a further "_rs" part.
    rows << SEditRow {
        QStringLiteral("photo imported into a new recordset"),
        [](CEditTour& tour) -> QString {
            const QString folder = runFolder() + QStringLiteral("/home/edit-tour-import");
            QDir().mkpath(folder);
            const QString photo = folder + QStringLiteral("/smile.jpg");
            // The photo is painted here, so the row needs no picture file of its own. save()
            // returns false when the folder cannot be written or no JPEG writer is available.
            QImage picture(640, 480, QImage::Format_RGB32);
            picture.fill(QColor(200, 60, 40));
            if (!picture.save(photo, "JPG", 95))
                return QStringLiteral("the photo could not be written");
            if (!tour.tabs().choosePatient(kImportPatient))
                return kImportPatient + QStringLiteral(" not found");
            tour.tabs().settled(QStringLiteral("Patient"));
            // Starts as the failure that holds if the handler never runs. The handler overwrites
            // it, with an empty string on success.
            QString failure = QStringLiteral("the import dialog did not open");
            tour.modals().expect([&](QWidget* dialog) {
                if (dialog->objectName() != QLatin1String("CImageImportDialog"))
                    return false;
                // The whole import runs inside this handler, including the dialogs opened from the
                // import dialog, which importPhoto() answers with its own driver. That is why the
                // wait for the handler below allows 90 seconds.
                failure = importPhoto(tour, dialog, photo);
                // After a failure the dialog is closed here, as otherwise it would stay open and
                // block the main window. The handler still returns true, since this was the dialog
                // it waited for; what went wrong is carried by `failure`.
                if (!failure.isEmpty())
                    static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
                return true;
            });
            auto* manage = tour.tabs().page(QStringLiteral("Patient"))->findChild<QPushButton*>(QStringLiteral("btnPatientImageImport"));
            // The button can be present and still disabled, and a click would then do nothing, so
            // it gets ten seconds to become enabled.
            if (!manage || !QTest::qWaitFor([&] { return manage->isEnabled(); }, 10000))
                return QStringLiteral("no Image Import button");
            QTest::mouseClick(manage, Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return !tour.modals().pending(); }, 90000))
                return QStringLiteral("the import dialog did not end");
            tour.tabs().settled(QStringLiteral("Patient"));
            return failure;
        },
        {QStringLiteral("^POST /api/v1/zezedor/recordsets$"), QStringLiteral("^POST /api/v1/fs/filesbychartnor2 .*\\.jpg$"),
         QStringLiteral("^POST /api/v1/fs/filesbychartno ") + image + QStringLiteral("\\.tag$"),
         QStringLiteral("^POST /api/v1/zezedor/recordsetimages$"),
         QStringLiteral("^POST /api/v1/fs/filesbychartno ") + image + QStringLiteral("_rs\\d{8}_\\d+\\.kavrtag$"),
         QStringLiteral("^POST /api/v1/fs/filesbychartno \\d{8}t_\\d{4}_rs\\d{8}_\\d+\\.jpg$")},
        {QStringLiteral("^db/recordsets/K0001/.* added$"), QStringLiteral("^db/recordset_images/K0001/.* added$"),
         QStringLiteral("^files/IMG/") + image + QStringLiteral("\\.jpg added$"),
         QStringLiteral("^files/THM/\\d{8}t_\\d{4}\\.jpg added$"),
         QStringLiteral("^files/TAG/") + image + QStringLiteral("\\.tag added$"),
         QStringLiteral("^files/OTG/") + image + QStringLiteral("_rs\\d{8}_\\d+\\.kavrtag added$"),
         QStringLiteral("^files/THM/\\d{8}t_\\d{4}_rs\\d{8}_\\d+\\.jpg added$")},
        {QStringLiteral("^db/files/(IMG|THM|TAG|OTG)/.* added$"), QStringLiteral("^db/images/") + image + QStringLiteral("\\.jpg added$"),
         QStringLiteral("^db/meta/image_(id|seq_\\d{8}) ")},
        {},
        [](CEditTour& tour) -> QString {
            if (!tour.tabs().choosePatient(kImportPatient))
                return kImportPatient + QStringLiteral(" not found");
            tour.tabs().settled(QStringLiteral("Patient"));
            // The server's name of the image imported, from the recordset made today.
            const QString today = QDate::currentDate().toString(Qt::ISODate);
            // Stays empty until a recordset of today with an image is found. If there are several,
            // the last one listed gives the name, by its first image.
            QString fileName;
            for (const QJsonValue& each : tour.server()
                                               .getJson(tour.token(), QStringLiteral("/api/v1/zezedor/recordsets/chartno/") + kImportPatient)
                                               .value(QStringLiteral("recordsets")).toArray()) {
                const QJsonObject recordset = each.toObject();
                // Both sides are ISO dates as text, such as "2024-09-10", so comparing the strings
                // is enough. Visits from other days are not queried for images.
                if (recordset.value(QStringLiteral("createdDate")).toString() != today)
                    continue;
                const QJsonArray images =
                    tour.server()
                        .getJson(tour.token(), QStringLiteral("/api/v1/zezedor/recordsetimages/chartno/%1/createddate/%2/seqno/%3")
                                                   .arg(kImportPatient, today)
                                                   .arg(recordset.value(QStringLiteral("seqNo")).toInt()))
                        .value(QStringLiteral("recordsetImages")).toArray();
                if (!images.isEmpty())
                    fileName = images.first().toObject().value(QStringLiteral("fileName")).toString();
            }
            if (fileName.isEmpty())
                return QStringLiteral("the server holds no image imported today");
            // Its thumbnail on the patient tab.
            const auto shown = [&] {
                // The visibility test sits in the inner loop's condition, so a hidden list adds no
                // rows. The cast skips list entries that are not thumbnails.
                for (QListWidget* list : tour.tabs().page(QStringLiteral("Patient"))->findChildren<QListWidget*>())
                    for (int row = 0; list->isVisible() && row < list->count(); ++row)
                        if (auto* item = dynamic_cast<CThumbnailListWidgetItem*>(list->item(row)))
                            if (item->itemData().urlText(0) == fileName)
                                return true;
                return false;
            };
            // Polled because thumbnails can arrive after the page has settled. The server's answer
            // alone does not pass the row: the image has to be seen on the patient tab as well.
            return QTest::qWaitFor(shown, 20000) ? QString() : QStringLiteral("no thumbnail of ") + fileName;
        },
    };

    return rows;
}

namespace {

// The two slots belong together: the first makes the edits and judges what they stored, and the
// second shows them again after the restart. Both pass the same name and the same rows, so the
// second relies on what the first left behind. Q_OBJECT in a .cpp file is also why the .moc file
// is included at the end.
class TestEditTourRecords : public CEditTour
{
    Q_OBJECT

private slots:
    void recordsEditTour() { runTour(QStringLiteral("records"), recordRows()); }
    void recordsEditTourRestarted() { runRestarted(QStringLiteral("records"), recordRows()); }
};

} // namespace

CLINICDAY_SCENARIOS(TestEditTourRecords)
#include "day_edit_tour_records.moc"
