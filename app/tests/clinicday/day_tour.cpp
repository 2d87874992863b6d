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
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

#include <functional>

using namespace clinicday;

namespace {

// Both phases walk the patients in this order, and one that cannot be chosen ends the phase at
// once, while trouble found on a tab is only noted.
const QStringList kPatients {QStringLiteral("K0001"), QStringLiteral("K0002"), QStringLiteral("K0003")};

// The names are the keys for m_tabs, and visitTab compares them literally to pick the extra
// visits. A name without a branch there, such as Profilogram or Consult, gets just the sub-tabs,
// recordsets and images.
const QStringList kTabs {QStringLiteral("Patient"),         QStringLiteral("Viewer"),
                         QStringLiteral("Analysis"),        QStringLiteral("VTOSTO"),
                         QStringLiteral("Superimposition"), QStringLiteral("Profilogram"),
                         QStringLiteral("Consult"),         QStringLiteral("Practice")};

QString snapshotPath()
{
    // The first phase writes this file and the restarted one reads it, so both must run with the
    // same run folder.
    return runFolder() + QStringLiteral("/tour-before.json");
}

// Answers every message box the tour meets, keeping its text: by the first
// of the given answers it offers, else No, Cancel, Close or OK.
class CTourMessages : public QObject
{
public:
    // Only ever appended to: visitTracingMode remembers the size before its clicks and later reads
    // the texts from there on.
    QStringList texts;
    // Tried in order before the fallback answers. Whoever sets it clears it again, or a later box
    // offering the same button would get that answer too.
    QStringList answers;

    CTourMessages()
    {
        // A modal box keeps the code that opened it waiting in a nested event loop. The timer
        // still fires inside that loop, so boxes are answered without the visits having to expect
        // them.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_last)
                return;
            // Remembered before the answer, because the box may still be visible at the next tick;
            // its text is then kept once and it is clicked once. The QPointer turns null when the
            // box is destroyed, so a new box at the same address still counts as new.
            m_last = box;
            texts << box->textLabel()->text();
            const QStringList preferred = answers
                + QStringList {QStringLiteral("No"), QStringLiteral("Cancel"), QStringLiteral("Close"), QStringLiteral("OK")};
            // Answers form the outer loop, so their order decides and not that of the buttons: a
            // box with OK and No gets No unless `answers` names OK.
            for (const QString& answer : preferred)
                for (QPushButton* button : box->findChildren<QPushButton*>())
                    if (button->isVisible() && button->text().remove(QLatin1Char('&')) == answer) {
                        // Queued so that this timer slot has returned before the click takes
                        // effect; a further box opened by the click is then met by a fresh tick.
                        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                        return;
                    }
            box->reject();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

QString className(const QObject* object)
{
    // Drops the namespaces, so "viewdeck::CWidget" gives "CWidget" and callers can name a dialog
    // by its bare class.
    return QString::fromLatin1(object->metaObject()->className()).section(QStringLiteral("::"), -1);
}

// A widget with no native window yet, or one not exposed on the screen, counts as busy too, so the
// time withDialog measures starts only once the dialog can be seen.
bool busy(QWidget* widget)
{
    const QCursor* cursor = QApplication::overrideCursor();
    return (cursor && (cursor->shape() == Qt::WaitCursor || cursor->shape() == Qt::BusyCursor))
        || widget->cursor().shape() == Qt::WaitCursor || !widget->windowHandle() || !widget->windowHandle()->isExposed();
}

// Runs `open` (a click that opens a modal dialog and returns when it closes)
// and `work` on the dialog of that class once it is the modal window and has
// loaded (a while with no wait cursor); a dialog `work` leaves open is
// rejected. File dialogs on the way are cancelled. A dialog that does not
// come within 30 s, or a step that hangs, ends with every open dialog
// rejected. Says what failed.
QString withDialog(const QString& dialogClass, const std::function<void()>& open,
                   const std::function<void(QDialog*)>& work = {})
{
    // A dialog opened inside another: that one stays the modal window after.
    const QPointer<QWidget> outer = QApplication::activeModalWidget();
    // Tells the two outcomes apart at the end: false means that `work` never got its dialog,
    // whatever else was opened and rejected meanwhile.
    bool taken = false;
    // Guarded pointers, since the dialog may be deleted while `work` runs or as soon as it closes.
    QPointer<QDialog> shown;
    QPointer<QDialog> candidate;
    QElapsedTimer since;
    QElapsedTimer waiting;
    waiting.start();
    // Declared after the variables its handler captures by reference, so it is destroyed before
    // them and cannot fire on dead locals.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (taken)
            return;
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || modal == outer)
            return;
        // Comes before the class check, so a file dialog can never be the dialog waited for.
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            files->reject();
            return;
        }
        // Each tick rejects the modal dialog on top, so a stack of them is taken down one by one.
        // The loading time counts as well: a dialog first seen at 29 s would be ready at about
        // 30.5 s and is rejected at 30 s.
        if (waiting.hasExpired(30000)) {
            modal->reject();
            return;
        }
        if (!modal->isVisible() || (className(modal) != dialogClass && modal->objectName() != dialogClass))
            return;
        // Any sign of loading restarts the clock. A dialog whose wait cursor goes after 800 ms is
        // handed to `work` about 2.3 s after it appeared.
        if (modal != candidate || busy(modal)) {
            candidate = modal;
            since.start();
            return;
        }
        if (!since.hasExpired(1500))
            return;
        // Set before `work`, which may run event loops of its own: a tick arriving meanwhile must
        // not start it a second time.
        taken = true;
        shown = modal;
        if (work)
            work(modal);
        if (shown && shown->isVisible())
            shown->reject();
    });
    // Must run before open(), which may not return until the dialog has closed; nothing would then
    // be there to work on the dialog or reject it.
    poll.start(50);
    open();
    // Done when the outer window is the modal one again and either the taken dialog is gone or the
    // 30 s have passed without one. A click that opens nothing therefore costs the full 30 s. The
    // 120 s here count from the return of open().
    const bool closed = QTest::qWaitFor([&] {
        const bool back = QApplication::activeModalWidget() == outer;
        return back && (taken ? !shown || !shown->isVisible() : waiting.hasExpired(30000));
    }, 120000);
    if (!taken)
        return QStringLiteral("%1 did not open").arg(dialogClass);
    return closed ? QString() : QStringLiteral("%1 did not close").arg(dialogClass);
}

// Several widgets may share an object name, so the first one that is visible and enabled is taken.
// Null means the user could not press it now, and most callers then skip the visit without a
// finding.
QPushButton* shownButton(QWidget* scope, const QString& name)
{
    for (QPushButton* button : scope->findChildren<QPushButton*>(name))
        if (button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

// An entry counts only when it has a picture: a row with the right text but a null pixmap does
// not. The visibility test in the loop condition makes a hidden list contribute nothing.
bool hasThumbnail(QWidget* scope, const QString& modality)
{
    for (QListWidget* list : scope->findChildren<QListWidget*>())
        for (int i = 0; list->isVisible() && i < list->count(); ++i)
            if (!list->item(i)->isHidden() && list->item(i)->text() == modality
                && !list->item(i)->data(Qt::DecorationRole).value<QPixmap>().isNull())
                return true;
    return false;
}

// The visits do not assert. They add what went wrong to m_findings and carry on, and verdict()
// joins that with the stored requests and changed files, so one run reports trouble from several
// places and fails at the end of the phase.
class TestReadOnlyTour : public CClinicDay
{
    Q_OBJECT

    QStringList m_findings;
    // Lives as long as the test object, so boxes are also answered between visits, for example
    // while a patient is being switched.
    CTourMessages m_messages;

    void found(const QString& where, const QString& what)
    {
        // Empty text stands for success, which lets the result of withDialog be passed in
        // unchecked.
        if (!what.isEmpty())
            m_findings << where + QStringLiteral(": ") + what;
    }

    void settle(const QString& tab, const QString& where)
    {
        // The first entry of the result is what tells of a page that did not finish; value(0)
        // gives an empty string for an empty list, which passes.
        const QStringList shown = m_tabs->settled(tab);
        if (shown.value(0) == QLatin1String("still loading"))
            found(where, QStringLiteral("still loading"));
    }

    // Each sub-tab of each tab widget on the page, by a click on its tab; the first shown again after.
    void visitSubTabs(const QString& tab, const QString& where)
    {
        // The search also returns tab widgets nested in others; one lying on a sub-tab that is not
        // shown when its turn comes is skipped.
        for (QTabWidget* tabs : m_tabs->page(tab)->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && i != first) {
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                    settle(tab, where + QStringLiteral(" / ") + tabs->tabText(i));
                }
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(first).center());
            settle(tab, where);
        }
    }

    // Each image of the page's image lists, by a click on its thumbnail.
    void visitImages(const QString& tab, const QString& where)
    {
        for (QListWidget* list : m_tabs->page(tab)->findChildren<QListWidget*>()) {
            // Visibility and count are read anew on each pass, so a list that a click hides or
            // shortens ends the loop.
            for (int i = 0; list->isVisible() && i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                if (item->isHidden() || item->data(Qt::DecorationRole).value<QPixmap>().isNull())
                    continue;
                // The click point is relative to the viewport, so an entry scrolled out of sight
                // would be clicked outside of it.
                list->scrollToItem(item);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
                settle(tab, where + QStringLiteral(" image ") + item->text());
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
                // The recordset already shown is left out here, its images too; visitTab has them
                // visited by its own call of visitImages afterwards.
                if (i == first)
                    continue;
                // Read before the choice, so that the finding names the entry that was meant even
                // if the box changes.
                const QString entry = box->itemText(i);
                if (!apptest::chooseInPopup(box, i)) {
                    found(where, QStringLiteral("cannot choose \"%1\"").arg(entry));
                    continue;
                }
                settle(tab, where + QStringLiteral(" / ") + entry);
                visitImages(tab, where + QStringLiteral(" / ") + entry);
            }
            // The index is -1 when the box showed no entry; there is then nothing to choose again.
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
            // The last entry, or the first when the last is the one shown: of three entries, 0
            // leads to 2 and 2 leads to 0. With at least two entries it always differs from the
            // one shown.
            const int other = first == box->count() - 1 ? 0 : box->count() - 1;
            // No finding here, since visitRecordsets has already tried the entries of this tab and
            // reported those it could not choose.
            if (!apptest::chooseInPopup(box, other))
                continue;
            settle(tab, where);
            if (!m_tabs->openTab(QStringLiteral("Viewer")) || !m_tabs->openTab(tab))
                continue;
            settle(tab, where);
            if (box->currentIndex() != other)
                found(where, QStringLiteral("back on the tab \"%1\" shows in place of \"%2\"")
                                 .arg(box->currentText(), box->itemText(other)));
            // Put back so that the tracing mode and the chart, visited next, start from the
            // recordset the tab first showed.
            apptest::chooseInPopup(box, first);
            settle(tab, where);
        }
    }

    void visitTracingMode(const QString& where)
    {
        QWidget* page = m_tabs->page(QStringLiteral("Analysis"));
        QPushButton* start = shownButton(page, QStringLiteral("btnControlTracingStart"));
        if (!start)
            return;
        // The fallback answers begin with No and Cancel, so the question that may come before
        // tracing needs its own answer to let the mode start.
        m_messages.answers = QStringList {QStringLiteral("Edit Tracing")};
        const int asked = m_messages.texts.size();
        QTest::mouseClick(start, Qt::LeftButton);
        settle(QStringLiteral("Analysis"), where + QStringLiteral(" tracing"));
        // Cleared before End Tracing is clicked: if a save question comes after all, it gets No
        // where offered, and the check below reports it.
        m_messages.answers.clear();
        if (QPushButton* end = shownButton(page, QStringLiteral("btnControlTracingEnd")))
            QTest::mouseClick(end, Qt::LeftButton);
        else
            found(where, QStringLiteral("no End Tracing in the tracing mode"));
        settle(QStringLiteral("Analysis"), where + QStringLiteral(" after tracing"));
        // Looks only at boxes met since the start click. A text such as "Do you want to save your
        // landmark changes?" is a finding, because with nothing placed there is nothing to ask
        // about.
        for (const QString& text : m_messages.texts.mid(asked))
            if (text.contains(QLatin1String("save"), Qt::CaseInsensitive))
                found(where + QStringLiteral(" tracing with nothing placed"), QStringLiteral("asked \"%1\"").arg(text));
    }

    void visitDialogButton(const QString& tab, const QString& button, const QString& dialogClass, const QString& where,
                           const std::function<void(QDialog*)>& work = {})
    {
        QPushButton* opener = shownButton(m_tabs->page(tab), button);
        if (!opener)
            return;
        // With no `work` given, the dialog is just opened, left to load and then rejected by
        // withDialog.
        found(where, withDialog(dialogClass, [opener] { clickLater(opener); }, work));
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
        // Two menu entries for two kinds of image give up to four dialogs per patient.
        for (const SEntry& row : {SEntry {"Edit Image", "CImageEditDialog"}, SEntry {"File Information", "CFileInformationDialog"}})
            for (const QString& modality : {QStringLiteral("Cephalo_Lateral"), QStringLiteral("Photo_Lateral")}) {
                // A patient without that image offers no menu for it.
                if (!hasThumbnail(page, modality))
                    continue;
                // Filled in by the opening step with the reason the menu entry could not be
                // chosen. That reason is reported in preference to the "did not open" that follows
                // from it.
                QString menu;
                const QString failed = withDialog(QLatin1String(row.dialogClass), [&] {
                    menu = apptest::chooseFromImageMenu(page, modality, QLatin1String(row.entry));
                });
                found(where + QLatin1Char(' ') + modality, menu.isEmpty() ? failed : menu);
                settle(QStringLiteral("Patient"), where);
            }
    }

    // The chart manager: each chart document of the list opened.
    void visitPatientCharts(QDialog* dialog, const QString& where)
    {
        auto* tree = dialog->findChild<QTreeWidget*>();
        if (!tree)
            return;
        // The leaves are gathered before the first click, so no iterator is held over the tree
        // while clicks and waits run the event loop.
        QList<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->childCount() == 0 && !(*it)->isHidden())
                items << *it;
        for (QTreeWidgetItem* item : items) {
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
            QTest::qWait(1500);
        }
        Q_UNUSED(where);
    }

    void visitViewerLayouts(const QString& where)
    {
        visitDialogButton(QStringLiteral("Viewer"), QStringLiteral("btnControlChangeLayout"), QStringLiteral("CLayoutChangeDialog"),
                          where + QStringLiteral(" layout change"), [&](QDialog* dialog) {
                              auto* manager = dialog->findChild<QPushButton*>(QStringLiteral("btnChangeLayoutManager"));
                              if (!manager)
                                  return;
                              // A second withDialog inside the first: its outer window is the
                              // layout change dialog, so it ends when that one is modal again. The
                              // first call then rejects the layout change dialog, and no layout is
                              // applied by a button.
                              found(where, withDialog(QStringLiteral("CLayoutManager"), [manager] { clickLater(manager); },
                                                      [](QDialog* shown) {
                                                          if (auto* close = shown->findChild<QPushButton*>(
                                                                  QStringLiteral("btnControlCloseLayoutManager")))
                                                              QTest::mouseClick(close, Qt::LeftButton);
                                                      }));
                          });
    }

    void visitTab(const QString& chartNo, const QString& tab)
    {
        const QString where = chartNo + QLatin1Char(' ') + tab;
        CTabBarButton* button = m_tabs->tabButton(tab);
        // A tab the user cannot press for this patient is passed over without a finding.
        if (!button || !button->isEnabled())
            return;
        if (!m_tabs->openTab(tab)) {
            // A tab may send the user elsewhere (VTOSTO without a tracing): what it said is kept.
            settle(QStringLiteral("Patient"), where);
            return;
        }
        settle(tab, where);
        visitSubTabs(tab, where);
        visitRecordsets(tab, where);
        // Runs after visitRecordsets has chosen the first recordset again, and so covers the
        // images that were left out there.
        visitImages(tab, where);
        if (tab == QLatin1String("Analysis")) {
            visitChoiceKept(where);
            visitTracingMode(where);
            visitDialogButton(tab, QStringLiteral("btnControlButtonChart"), QStringLiteral("CAnalysisChartDialog"),
                              where + QStringLiteral(" chart"));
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
        // The standard OK button is tried first, then known object names. When neither is found
        // nothing is clicked, and withDialog closes the dialog by rejecting it.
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
            const bool ran = inSettingsDialog([&](QDialog* dialog) {
                for (QPushButton* category :
                     dialog->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^btnSettingCategory")))) {
                    if (!category->isVisible() || !category->isEnabled())
                        continue;
                    QTest::mouseClick(category, Qt::LeftButton);
                    QTest::qWait(300);
                }
                auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                if (!buttons) {
                    dialog->reject();
                    return;
                }
                QPushButton* button = buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
                // Posted rather than clicked here, so this callback returns before the dialog
                // starts to close. With the button as context, the click is dropped if the button
                // is destroyed first.
                QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            });
            if (!ran)
                found(accept ? QStringLiteral("settings OK") : QStringLiteral("settings Cancel"),
                      QStringLiteral("the settings dialog did not open and close"));
            settle(QStringLiteral("Patient"), QStringLiteral("settings"));
        }
    }

    // What the tour left: requests that stored, records and files that changed, questions asked.
    QString verdict(int fromRequest, const QMap<QString, QByteArray>& before)
    {
        // Starts from what the visits noted, so a tour that stored nothing still fails when, say,
        // a page never finished loading.
        QStringList out = m_findings;
        for (const QString& request : storingRequests(fromRequest))
            out << QStringLiteral("stored: ") + request;
        QString error;
        const QMap<QString, QByteArray> after = storeSnapshot(&error);
        if (!error.isEmpty())
            out << error;
        for (const QString& change : storeChanges(before, after))
            out << QStringLiteral("changed: ") + change.left(400);
        // The full list goes to the log because the returned text holds only the number of
        // findings and the first one.
        for (const QString& line : out)
            qInfo().noquote() << "tour:" << line;
        return out.isEmpty() ? QString() : QStringLiteral("%1 findings, first: %2").arg(out.size()).arg(out.first());
    }

private slots:
    void readOnlyTour()
    {
        // The start page must be done loading before the request count and the snapshot are taken,
        // so that its own requests fall before the baseline.
        m_tabs->settled(QStringLiteral("Patient"));
        const int fromRequest = requestCount();
        QString error;
        const QMap<QString, QByteArray> before = storeSnapshot(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Guards the comparison itself: a snapshot that found no patient records would match
        // another empty one and prove nothing.
        QVERIFY(before.keys().filter(QStringLiteral("db/patients/")).size() >= 3);
        // The restart compares with the state before the first look.
        QJsonObject saved {{QStringLiteral("fromRequest"), fromRequest}};
        QJsonObject store;
        // JSON holds text, so the bytes pass through UTF-8 here and are turned back by the
        // restarted phase; only UTF-8 content comes back byte for byte.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            store.insert(it.key(), QString::fromUtf8(it.value()));
        saved.insert(QStringLiteral("store"), store);
        // Written before the first visit, so the restarted phase has its baseline even when this
        // one fails later.
        QFile file(snapshotPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QJsonDocument(saved).toJson()) > 0);
        file.close();

        for (const QString& chartNo : kPatients) {
            QVERIFY2(m_tabs->choosePatient(chartNo), qPrintable(chartNo));
            for (const QString& tab : kTabs)
                visitTab(chartNo, tab);
        }
        visitSettings();
        // K0003 was toured last. Choosing another patient before the verdict makes anything that
        // is sent on leaving K0003 count as well.
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        m_tabs->settled(QStringLiteral("Patient"));
        const QString left = verdict(fromRequest, before);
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
        // Rebuilds the map the first phase held, so verdict() compares with the state before the
        // first look and not with the state at the restart.
        for (auto it = store.begin(); it != store.end(); ++it)
            before.insert(it.key(), it.value().toString().toUtf8());
        for (const QString& chartNo : kPatients) {
            QVERIFY2(m_tabs->choosePatient(chartNo), qPrintable(chartNo));
            for (const QString& tab : kTabs)
                if (CTabBarButton* button = m_tabs->tabButton(tab); button && button->isEnabled() && m_tabs->openTab(tab))
                    settle(tab, chartNo + QStringLiteral(" again ") + tab);
        }
        // Counted from the first phase's baseline, so requests from closing the program and
        // starting it again are judged too.
        const QString left = verdict(saved.value(QStringLiteral("fromRequest")).toInt(), before);
        QVERIFY2(left.isEmpty(), qPrintable(left));
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestReadOnlyTour)
#include "day_tour.moc"
