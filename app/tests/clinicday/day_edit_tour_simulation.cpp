// Scenario: the edit tour's image and simulation edits — a picture turned and
// one made brighter in the image edit dialog, a superimposed tracing moved,
// the soft tissue realigned (left alone, then one point moved) and a
// movement of a simulation plan — each judged by exactly what it stored,
// then shown again after a restart.

#include "edittour.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QQuickItem>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

using namespace clinicday;

namespace {

// The tag constants are pieces of regular expressions over the lines that describe what an edit
// changed. They end in a space so that a row can append the rest of the line, such as
// "\\+<Landmark ..."; the plus stands for an added line and has to be escaped.
const QString kTracedTag = QStringLiteral("files/OTG/20240910_0001_rs20240910_1\\.kavrtag ");
// Each date is an alternative, so a changed line of either visit's tag fits. The dates in
// kSuperimposed have to stay in step with this pattern.
const QString kSuperimposedTag = QStringLiteral("^files/OTG/20(240910|250305)_0001_rs20(240910|250305)_1\\.kavrtag ");
// The database's record of the same tag file. Its size and time change whenever the file is
// rewritten, so the rows list it beside the lines of the edit itself.
const QString kTracedTagRecord = QStringLiteral("^db/files/OTG/20240910_0001_rs20240910_1\\.kavrtag (size|updated): ");
// The image key under which onWidget() finds the cephalogram when a profile point has to be turned
// into a place on the widget.
const QString kCeph = QStringLiteral("LAYER_CEPHALO_FOREGROUND");
const QString kSimulationVisit = QStringLiteral("2024-09-10");
const QStringList kSuperimposed {QStringLiteral("2024-09-10"), QStringLiteral("2025-03-05")};

// The tool tips of the tool bars inside a widget, for a finding.
QString toolTipsIn(QWidget* inside)
{
    QStringList out;
    for (QToolBar* bar : inside->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (!action->toolTip().isEmpty())
                out << action->toolTip();
    return out.join(QLatin1Char(','));
}

// The first visible view widget whose selected view is a 2D view, or null. Since the view's type
// is checked here, a caller that got a host can cast its selected view to CView2D and receive a
// view.
viewdeck::CWidget* shownHost(QWidget* inside)
{
    for (viewdeck::CWidget* host : inside->findChildren<viewdeck::CWidget*>())
        if (host->isVisible() && qobject_cast<viewdeck::CView2D*>(host->selectedView()))
            return host;
    return nullptr;
}

// Where a picture's pixel shows on its view widget (null when it does not show).
QPointF onWidget(viewdeck::CWidget* host, viewdeck::CView2D* view, const QString& key, const QPointF& pixel)
{
    // The overlay item is told apart by the picture's size, and its own coordinates are the
    // picture's pixels, so mapToScene() takes zoom and placement into account. With a null host
    // the view is not touched, so both may be null together.
    QQuickItem* overlay = host ? overlayItemOf(host, view->imageSize(key)) : nullptr;
    return overlay ? overlay->mapToScene(pixel) : QPointF();
}

// The image edit dialog of a thumbnail of the patient tab, by the thumbnail's
// menu; `work` runs once its picture shows and returns what it could not do,
// then OK confirms.
QString inImageEdit(CEditTour& tour, const QString& chartNo, const QString& modality,
                    const std::function<QString(QDialog*, viewdeck::CWidget*, viewdeck::CView2D*)>& work)
{
    // Helpers here report by text: an empty string is success, anything else says what could not
    // be done and travels unchanged up to the row.
    if (!tour.tabs().choosePatient(chartNo))
        return chartNo + QStringLiteral(" not found");
    tour.tabs().settled(QStringLiteral("Patient"));
    QString failed;
    // The step has to be set up before the menu entry is chosen, because it works on the modal
    // dialog that the entry opens. It captures locals of this function by reference, so the
    // function must not return while the step could still run.
    CSteps steps;
    steps.then(QStringLiteral("the image edit dialog, its picture shown"), [&] {
        auto* dialog = qobject_cast<QDialog*>(activeModal("CImageEditDialog"));
        viewdeck::CWidget* host = dialog ? shownHost(dialog) : nullptr;
        auto* view = host ? qobject_cast<viewdeck::CView2D*>(host->selectedView()) : nullptr;
        // Returning false means not ready yet. The dialog, its view and a loaded picture are not
        // enough: pixel (1, 1) must also map to the widget, since `work` may drag on the picture
        // and needs real positions.
        if (!view || view->getImages().isEmpty() || onWidget(host, view, QString(), QPointF(1, 1)).isNull())
            return false;
        failed = work(dialog, host, view);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // Any text from `work` leads to a cancel, so a half-done edit is not stored. The step
        // still counts as done, and the text in `failed` carries the outcome;
        // rotationInImageEdit() relies on this path to read without saving.
        if (!failed.isEmpty() || !buttons) {
            dialog->reject();
            return true;
        }
        // confirming() comes directly before the action that stores the edit, here and in the
        // other edits of this document. The click itself is deferred so that this step can return
        // before OK closes the dialog.
        tour.confirming();
        clickLater(buttons->button(QDialogButtonBox::Ok));
        return true;
    });
    const QString menu = apptest::chooseFromImageMenu(tour.tabs().page(QStringLiteral("Patient")), modality,
                                                      QStringLiteral("Edit Image"));
    // A text from the menu helper means that the entry was not reached, so no dialog will come and
    // waiting for the step would be pointless.
    if (!menu.isEmpty())
        return menu;
    // Waits up to 60 seconds for the step to end and for the modal dialogs to be gone, as OK
    // closes the dialog only after the step. An ended step need not be a done one, hence the
    // second test.
    if (!QTest::qWaitFor([&] { return steps.ended() && !QApplication::activeModalWidget(); }, 60000) || !steps.done())
        return QStringLiteral("waiting for ") + steps.waitingFor();
    tour.tabs().settled(QStringLiteral("Patient"));
    return failed;
}

// The rotation the image edit dialog shows for a picture; `what` says what went wrong.
float rotationInImageEdit(CEditTour& tour, const QString& chartNo, const QString& modality, QString* what)
{
    // A value no reading would be mistaken for by the caller's comparison with 90; it stays if the
    // dialog's picture was never reached.
    float shown = -1.0f;
    *what = inImageEdit(tour, chartNo, modality, [&](QDialog* dialog, viewdeck::CWidget*, viewdeck::CView2D* view) {
        shown = view->rotation();
        dialog->reject();
        // The word is a success disguised as a failure: being non-empty, it keeps inImageEdit()
        // from pressing OK, so looking at the rotation changes nothing.
        return QStringLiteral("read");
    });
    // Only the agreed word is turned back into success. A real failure, such as a patient not
    // found, stays in `what` for the caller.
    if (*what == QLatin1String("read"))
        what->clear();
    return shown;
}

// The simulation tab on K0002's simulation visit, on the entry of the
// recordset combo box that starts with `plan` (the plain recordset when empty).
QString onSimulationVisit(CEditTour& tour, const QString& plan)
{
    if (!tour.tabs().choosePatient(QStringLiteral("K0002")) || !tour.tabs().openTab(QStringLiteral("VTOSTO")))
        return QStringLiteral("no simulation tab for K0002");
    QWidget* page = tour.tabs().page(QStringLiteral("VTOSTO"));
    tour.tabs().settled(QStringLiteral("VTOSTO"));
    QStringList entries;
    QString wanted;
    // More than one combo box may carry this name, so hidden ones are passed over. The entries
    // seen are gathered for the failure text, and the first fitting one wins.
    for (QComboBox* box : page->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset")))
        for (int i = 0; box->isVisible() && i < box->count(); ++i) {
            const QString text = box->itemText(i);
            entries << text;
            const bool isPlan = text.startsWith(QLatin1String("Plan"));
            // With an empty plan, an entry must contain 2024-09-10 and not start with "Plan",
            // which keeps the visit's plans from being taken for the recordset itself. With "Plan
            // A", only the start of the text counts and the date is not looked at.
            const bool fits = plan.isEmpty() ? text.contains(kSimulationVisit) && !isPlan : text.startsWith(plan);
            if (wanted.isEmpty() && fits)
                wanted = text;
        }
    if (wanted.isEmpty())
        return QStringLiteral("no entry %1 of %2 in %3").arg(plan, kSimulationVisit, entries.join(QLatin1Char('|')));
    // Cannot be null here: `wanted` was read from a combo box of this name on this page.
    auto* box = page->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
    // An entry that is already current is left alone; choosing is only needed, and only able to
    // fail, when another one is shown.
    if (box->currentText() != wanted && !tour.tabs().pick(QStringLiteral("VTOSTO"), QStringLiteral("cmbControlRecordset"), wanted))
        return QStringLiteral("%1 not chosen").arg(wanted);
    tour.tabs().settled(QStringLiteral("VTOSTO"));
    // Callers may use shownView() on this page without a null check after an empty result, because
    // its presence is tested here.
    return shownView(page) ? QString() : QStringLiteral("no view on the simulation tab");
}

// A soft-tissue profile's key points as the view draws them ("name" -> pixel).
QMap<QString, QPointF> profilePoints(viewdeck::CView2D* view, const QString& profile)
{
    QMap<QString, QPointF> out;
    const viewdeck::SOverlayInfo overlay = view->getOverlay(profile, QString());
    // Points and texts are parallel lists, so the loop stops at the shorter one. A text is cut at
    // its first bar, so "Pronasale|x" would be filed as "Pronasale"; points without text are
    // skipped, and of two with the same name the later one stays.
    for (int i = 0; i < overlay.points.size() && i < overlay.texts.size(); ++i)
        if (!overlay.texts.at(i).isEmpty())
            out.insert(overlay.texts.at(i).section(QLatin1Char('|'), 0, 0), overlay.points.at(i).toPointF());
    return out;
}

// Realign Soft Tissue on, `work` on the view, Realign Soft Tissue off, and
// back to the patient tab.
QString realigning(CEditTour& tour, const std::function<QString(viewdeck::CWidget*, viewdeck::CView2D*)>& work)
{
    // An empty plan selects the plain recordset, so the realignment is made on the visit's own
    // tracing and not inside one of its plans.
    const QString failed = onSimulationVisit(tour, QString());
    if (!failed.isEmpty())
        return failed;
    QWidget* page = tour.tabs().page(QStringLiteral("VTOSTO"));
    const QString tool = QStringLiteral("Realign Soft Tissue");
    if (!tour.clickTool(tool))
        return QStringLiteral("no %1 tool in %2").arg(tool, toolTipsIn(tour.tabs().page(QStringLiteral("VTOSTO"))));
    tour.tabs().settled(QStringLiteral("VTOSTO"));
    // Looked up only after the tool was switched on and the tab has settled, so `work` gets the
    // view as it is in realign mode.
    viewdeck::CWidget* host = shownHost(page);
    // The result is kept instead of returned at once: the tool must be switched off and the tab
    // left even when `work` failed, or the next row would start in realign mode. A failure to
    // leave is reported in place of this one.
    const QString moved = host ? work(host, qobject_cast<viewdeck::CView2D*>(host->selectedView()))
                               : QStringLiteral("no view on the simulation tab");
    // The second click on the same tool ends the mode, and that is the moment treated as the
    // confirmation of the edit.
    tour.confirming();
    if (!tour.clickTool(tool))
        return QStringLiteral("%1 could not be left").arg(tool);
    tour.tabs().settled(QStringLiteral("VTOSTO"));
    if (!tour.tabs().openTab(QStringLiteral("Patient")))
        return QStringLiteral("the patient tab did not open");
    return moved;
}

// The superimposition tab with K0002's two traced visits checked and an
// analysis chosen, its Pan & Rotate page shown.
QString onSuperimposedVisits(CEditTour& tour, QListWidget** analyses)
{
    if (!tour.tabs().choosePatient(QStringLiteral("K0002")) || !tour.tabs().openTab(QStringLiteral("Superimposition")))
        return QStringLiteral("no superimposition tab for K0002");
    QWidget* page = tour.tabs().page(QStringLiteral("Superimposition"));
    tour.tabs().settled(QStringLiteral("Superimposition"));
    auto* tree = page->findChild<QTreeWidget*>(QStringLiteral("trvControlSimulationList"));
    if (!tree)
        return QStringLiteral("no data list");
    const QStringList checked = checkRowsOf(tree, kSuperimposed, [&] { tour.tabs().settled(QStringLiteral("Superimposition")); });
    // Both visits must be checked, since tracingOffset() measures one tracing against the other
    // and has nothing to measure with a single one.
    if (checked.size() != 2)
        return QStringLiteral("checked: ") + checked.join(QLatin1Char('|'));
    auto* types = page->findChild<QTabWidget*>(QStringLiteral("tabSuperimpositionType"));
    *analyses = page->findChild<QListWidget*>(QStringLiteral("lstControlitemSimulationAnalysis"));
    if (!types || !*analyses)
        return QStringLiteral("no superimposition type item");
    QTabBar* bar = types->tabBar();
    // Index 1 is the second page of the type tabs. The analysis list lies on it, so its visibility
    // right after the click shows that the page really changed.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    if (!(*analyses)->isVisible() || (*analyses)->count() == 0)
        return QStringLiteral("no analysis list");
    QListWidgetItem* first = (*analyses)->item(0);
    // A real click on the first row, not a call to set it, so that the selection takes the user's
    // path. It also makes that row the current item, whose text the edit reads later.
    QTest::mouseClick((*analyses)->viewport(), Qt::LeftButton, Qt::NoModifier, (*analyses)->visualItemRect(first).center());
    tour.tabs().settled(QStringLiteral("Superimposition"));
    return QString();
}

// The offset between the two superimposed tracings on the view.
QVector2D tracingOffset(viewdeck::CView2D* view, const QString& moved)
{
    // Takes the first image that is neither the moved one nor a background, and whose key ends in
    // ".dcm" before its first tab. The result is relative, so a shift common to both cancels out:
    // (30, 20) against (5, 5) gives (25, 15). Without a second tracing it is (0, 0).
    for (const QString& key : view->getImages())
        if (key != moved && !key.startsWith(QLatin1String("background_")) && key.section(QLatin1Char('\t'), 0, 0).endsWith(QLatin1String(".dcm")))
            return view->pos(moved) - view->pos(key);
    return QVector2D();
}

} // namespace

// Builds the rows that both runs walk through. A row holds its name, the edit, patterns for the
// requests it sends, patterns for the changed lines and what goes along with them, and last a
// check for after the restart. The list is built anew for each run, so an edit and its check share
// no variables: values pass between them by remember() and remembered() under the same name.
QList<SEditRow> clinicday::simulationRows()
{
    QList<SEditRow> rows;

    // A picture turned once: its tag's rotation, its thumbnail, the image's time.
    const QString turnedTag = QStringLiteral("files/OTG/20240820_0001_rs20240820_1\\.kavrtag");
    rows << SEditRow {
        QStringLiteral("image edit, rotate"),
        [](CEditTour& tour) -> QString {
            return inImageEdit(tour, QStringLiteral("K0001"), QStringLiteral("Photo_PA"),
                               [&](QDialog* dialog, viewdeck::CWidget*, viewdeck::CView2D* view) {
                                   QWidget* rotate = toolButton(dialog, QStringLiteral("Rotate 90CW"));
                                   if (!rotate)
                                       return QStringLiteral("no Rotate 90CW in ") + toolTipsIn(dialog);
                                   QTest::mouseClick(rotate, Qt::LeftButton);
                                   // Kept for the check after the restart, which compares the
                                   // dialog's rotation with this value instead of a second fixed
                                   // number.
                                   tour.remember(QStringLiteral("rotation"), double(view->rotation()));
                                   // One turn has to end at 90 degrees, which also requires that
                                   // the picture started unturned: one already at 90 would end
                                   // elsewhere and fail. The small tolerance is for the float.
                                   return std::abs(view->rotation() - 90.0f) < 0.01f
                                              ? QString()
                                              : QStringLiteral("the picture turned to %1").arg(view->rotation());
                               });
        },
        {QStringLiteral("^POST /api/v1/fs/files(forupdate|bychartno) 20240820_0001_rs20240820_1\\.kavrtag$"),
         QStringLiteral("^POST /api/v1/fs/files(forupdate|bychartno) 20240820t_0001_rs20240820_1\\.jpg$")},
        {turnedTag + QStringLiteral(" added$"),
         turnedTag + QStringLiteral(" \\+<Transform Type=\"Rotate\" [^>]*Angle=\"90\"")},
        // The writer's form of a new tag: its sections with their defaults.
        {turnedTag + QStringLiteral(" \\+<\\?xml version=\"1\\.0\" encoding=\"UTF-8\"\\?>$"),
         turnedTag + QStringLiteral(" \\+</?(KalvoraTag|ImageEdit|Initial|Windowing|ImageFiltering)\\b[^>]*>$"),
         turnedTag + QStringLiteral(" \\+<(Transformations|Annotations|ModelAnalysis)/>$"),
         turnedTag + QStringLiteral(" \\+<Flip Horizontal=\"false\" Vertical=\"false\"/>$"),
         turnedTag + QStringLiteral(" \\+<Crop X=\"0\" Y=\"0\" Width=\"0\" Height=\"0\" CropAngle=\"0\"/>$"),
         turnedTag + QStringLiteral(" \\+<(Brightness>0</Brightness|Contrast>1</Contrast|(Max)?Sharpen>false</(Max)?Sharpen"
                                    "|Inverse>false</Inverse|FilmEffect>false</FilmEffect)>$"),
         QStringLiteral("^(db/)?files/THM/20240820t_0001_rs20240820_1\\.jpg (size: |updated: |[-+])"),
         QStringLiteral("^db/files/OTG/20240820_0001_rs20240820_1\\.kavrtag added$"),
         QStringLiteral("^db/images/20240820_0001\\.jpg[^ ]* info\\.dtUpdateDateTime: ")},
        {},
        [](CEditTour& tour) -> QString {
            // The dialog is opened again and cancelled. A failure to read is reported first, as
            // the -1 it leaves would otherwise look like a wrong rotation.
            QString what;
            const float shown = rotationInImageEdit(tour, QStringLiteral("K0001"), QStringLiteral("Photo_PA"), &what);
            if (!what.isEmpty())
                return what;
            return std::abs(shown - float(tour.remembered(QStringLiteral("rotation")).toDouble())) < 0.01f
                       ? QString()
                       : QStringLiteral("the picture shows turned %1").arg(shown);
        },
    };
    // Must directly follow the row it belongs to, as last() is whichever row was appended most
    // recently. The turned picture's tag is a new file, and the row's patterns speak about the
    // single lines in it.
    rows.last().linesOfAddedFiles = true;

    // Another picture made brighter by a right-button drag: the dialog keeps
    // no brightness and the picture shows as before, so its OK stores nothing.
    rows << SEditRow {
        QStringLiteral("image edit, brightness"),
        [](CEditTour& tour) -> QString {
            // The drag must visibly brighten the picture, or the empty lists below would prove
            // nothing. As `work` then returns an empty text, OK is really pressed, and the row
            // shows that even a confirmed dialog sends and changes nothing.
            return inImageEdit(tour, QStringLiteral("K0001"), QStringLiteral("Captured"),
                               [](QDialog*, viewdeck::CWidget* host, viewdeck::CView2D* view) {
                                   const float before = view->brightness();
                                   // The start is given in the picture's pixels, so it lies on the
                                   // picture at any zoom, while the 80 to the right are measured
                                   // on the widget.
                                   const QPointF from = onWidget(host, view, QString(), QPointF(100, 120));
                                   CViewPointer(host).drag(from, from + QPointF(80, 0), Qt::RightButton);
                                   return view->brightness() > before ? QString()
                                                                     : QStringLiteral("the brightness stayed %1").arg(before);
                               });
        },
        {},
        {},
        {},
        {},
        {},
    };

    // The later visit's tracing moved on the superimposition by the image
    // manipulator's disc: its placement in its tag, nothing else.
    rows << SEditRow {
        QStringLiteral("superimposition move"),
        [](CEditTour& tour) -> QString {
            // The helper fills this in; it is only valid after an empty result, which is why the
            // failure is returned before any use.
            QListWidget* analyses = nullptr;
            const QString failed = onSuperimposedVisits(tour, &analyses);
            if (!failed.isEmpty())
                return failed;
            QWidget* page = tour.tabs().page(QStringLiteral("Superimposition"));
            auto* panRotate = page->findChild<QPushButton*>(QStringLiteral("btnControlItemReOrientation"));
            if (!panRotate || !panRotate->isVisible() || !panRotate->isEnabled())
                return QStringLiteral("no Pan & Rotate");
            // Brings up the manipulator on the view. The same button is clicked once more at the
            // end to leave the mode.
            QTest::mouseClick(panRotate, Qt::LeftButton);
            tour.tabs().settled(QStringLiteral("Superimposition"));
            viewdeck::CWidget* host = shownHost(page);
            auto* view = host ? qobject_cast<viewdeck::CView2D*>(host->selectedView()) : nullptr;
            // The manipulator is part of the view's Qt Quick scene and not a widget, so it is
            // searched from the root item. An invisible one does not count, as it could not be
            // dragged.
            QQuickItem* handle = host ? findItem(host->rootObject(), [](QQuickItem* item) {
                return item->objectName() == QLatin1String("imageManipulator") && item->isVisible();
            }) : nullptr;
            if (!handle || !view)
                return QStringLiteral("no image manipulator on the view");
            // The manipulator acts on the selected image, so its key is taken before the drag and
            // used for every later measurement.
            const QString moved = view->getSelectedImage();
            const QVector2D before = view->pos(moved);
            // The grip lies 25 right and 20 below the middle of the handle: for one 200 by 200 in
            // size that is (125, 120) in its own coordinates, before the mapping to the scene.
            const QPointF disc = handle->mapToScene(QPointF(handle->width() / 2 + 25, handle->height() / 2 + 20));
            CViewPointer(host).drag(disc, disc + QPointF(30, 20));
            tour.tabs().settled(QStringLiteral("Superimposition"));
            // Checked at once, so a drag that missed the disc is named as such and does not show
            // up later as a missing change in the tag.
            if ((view->pos(moved) - before).length() < 1.0f)
                return QStringLiteral("the tracing did not move");
            // The distance to the other tracing is remembered, not the absolute position, so the
            // check does not depend on where the view places the pair as a whole.
            tour.remember(QStringLiteral("superimposition offset x"), double(tracingOffset(view, moved).x()));
            tour.remember(QStringLiteral("superimposition offset y"), double(tracingOffset(view, moved).y()));
            tour.remember(QStringLiteral("superimposition analysis"), analyses->currentItem()->text());
            tour.confirming();
            // Leaving the mode comes after confirming() and before the tab is changed, and the tab
            // settles in between.
            QTest::mouseClick(panRotate, Qt::LeftButton);
            tour.tabs().settled(QStringLiteral("Superimposition"));
            return tour.tabs().openTab(QStringLiteral("Patient")) ? QString() : QStringLiteral("the patient tab did not open");
        },
        {QStringLiteral("^POST /api/v1/fs/files(forupdate|bychartno) 20(240910|250305)_0001_rs20(240910|250305)_1\\.kavrtag$")},
        {kSuperimposedTag + QStringLiteral("\\+<Layout Name=\"Superimposition\"[^>]*>$"),
         kSuperimposedTag + QStringLiteral("\\+<Transform Type=\"Translate\" X=\"-?[0-9.e-]+\" Y=\"-?[0-9.e-]+\"")},
        {kSuperimposedTag + QStringLiteral("[-+]<Transform Type=\"(Rotate|Scale)\""),
         kSuperimposedTag + QStringLiteral("[-+]</?Transformations/?>$"), kSuperimposedTag + QStringLiteral("[-+]</Layout>$"),
         QStringLiteral("^db/files/OTG/20(240910|250305)_0001_rs20(240910|250305)_1\\.kavrtag (size|updated): ")},
        {},
        [](CEditTour& tour) -> QString {
            QListWidget* analyses = nullptr;
            const QString failed = onSuperimposedVisits(tour, &analyses);
            if (!failed.isEmpty())
                return failed;
            viewdeck::CView2D* view = shownView(tour.tabs().page(QStringLiteral("Superimposition")));
            if (!view)
                return QStringLiteral("no view");
            // The offset has a direction, so this relies on the same tracing being selected as
            // during the edit: measured from the other one, (25, 15) would become (-25, -15).
            const QVector2D offset = tracingOffset(view, view->getSelectedImage());
            const QVector2D remembered(float(tour.remembered(QStringLiteral("superimposition offset x")).toDouble()),
                                       float(tour.remembered(QStringLiteral("superimposition offset y")).toDouble()));
            // Half a unit allows for rounding on the way through the tag, yet is less than the one
            // unit the edit had to move, so a tracing back at its old place would not pass.
            return (offset - remembered).length() < 0.5f
                       ? QString()
                       : QStringLiteral("the tracings lie (%1, %2) apart, (%3, %4) after the move")
                             .arg(offset.x()).arg(offset.y()).arg(remembered.x()).arg(remembered.y());
        },
    };

    // Realign Soft Tissue entered and left with nothing moved: nothing stored.
    rows << SEditRow {
        QStringLiteral("realign soft tissue left unmoved"),
        [](CEditTour& tour) -> QString {
            // The empty text counts as success, so realigning() goes through its full course of
            // tool on, tool off and tab left, and the row's empty lists then apply to exactly
            // that.
            return realigning(tour, [](viewdeck::CWidget*, viewdeck::CView2D*) { return QString(); });
        },
        {},
        {},
        {},
        {},
        {},
    };

    // One point of the upper profile dragged in realign mode: the realigned
    // landmarks, that point where it was dropped.
    rows << SEditRow {
        QStringLiteral("realign soft tissue, one point"),
        [](CEditTour& tour) -> QString {
            return realigning(tour, [&](viewdeck::CWidget* host, viewdeck::CView2D* view) -> QString {
                const QString profile = QStringLiteral("Upper profile");
                // Read before the drag, as it gives both the place to grab and the reference for
                // how far the point moved.
                const QMap<QString, QPointF> before = profilePoints(view, profile);
                const QString point = QStringLiteral("Pronasale");
                if (!before.contains(point))
                    return QStringLiteral("no %1 in the %2: %3").arg(point, profile, QStringList(before.keys()).join(QLatin1Char(',')));
                const QPointF from = onWidget(host, view, kCeph, before.value(point));
                // The 15 are added in the cephalogram's pixels and then mapped, so the point moves
                // equally far in the picture whatever the zoom is.
                const QPointF to = onWidget(host, view, kCeph, before.value(point) + QPointF(15, 0));
                if (from.isNull())
                    return QStringLiteral("the cephalogram does not show");
                CViewPointer(host).drag(from, to);
                tour.tabs().settled(QStringLiteral("VTOSTO"));
                const QMap<QString, QPointF> after = profilePoints(view, profile);
                // Of the 15 pixels asked for, at least 5 must arrive. The exact way is left open,
                // because the drop may land slightly off the target.
                if (QLineF(after.value(point), before.value(point)).length() < 5.0)
                    return QStringLiteral("%1 did not move").arg(point);
                // Where the point really came to lie, not where it was aimed: if a drag from 400
                // to 415 ends at 414.6, the check after the restart has to find 414.6.
                tour.remember(QStringLiteral("realigned x"), after.value(point).x());
                tour.remember(QStringLiteral("realigned y"), after.value(point).y());
                return QString();
            });
        },
        {QStringLiteral("^POST /api/v1/fs/files(forupdate|bychartno) 20240910_0001_rs20240910_1\\.kavrtag$")},
        {kTracedTag + QStringLiteral("\\+<Landmark Name=\"Pronasale\" Type=\"SL\" [^>]*/>$")},
        {kTracedTag + QStringLiteral("[-+]<Landmark Name=\"[^\"]+\" Type=\"SL\" [^>]*Spline=\"false\"/>$"),
         kTracedTag + QStringLiteral("[-+]<RealignedLandmarks/>$"), kTracedTag + QStringLiteral("[-+]</?RealignedLandmarks>$"),
         kTracedTagRecord},
        {},
        [](CEditTour& tour) -> QString {
            const QString failed = onSimulationVisit(tour, QString());
            if (!failed.isEmpty())
                return failed;
            viewdeck::CView2D* view = shownView(tour.tabs().page(QStringLiteral("VTOSTO")));
            // A missing point yields (0, 0), which then appears in the failure text as the place
            // where it shows.
            const QPointF shown = profilePoints(view, QStringLiteral("Upper profile")).value(QStringLiteral("Pronasale"));
            const QPointF moved(tour.remembered(QStringLiteral("realigned x")).toDouble(),
                                tour.remembered(QStringLiteral("realigned y")).toDouble());
            // Much tighter than the 5 pixels required of the drag, so a point that fell back to
            // its old position is noticed.
            return QLineF(shown, moved).length() < 0.5 ? QString()
                                                       : QStringLiteral("Pronasale shows at (%1, %2), dropped at (%3, %4)")
                                                             .arg(shown.x()).arg(shown.y()).arg(moved.x()).arg(moved.y());
        },
    };

    // Plan A: the mandible's osteotomy moved 2 mm forward by its typed
    // movement, kept as the user leaves the tab: that plan's movements.
    rows << SEditRow {
        QStringLiteral("simulation plan movement"),
        [](CEditTour& tour) -> QString {
            const QString failed = onSimulationVisit(tour, QStringLiteral("Plan A"));
            if (!failed.isEmpty())
                return failed;
            QWidget* page = tour.tabs().page(QStringLiteral("VTOSTO"));
            auto* row = page->findChild<QWidget*>(QStringLiteral("wdgControlMoveBPoint"));
            auto* x = page->findChild<QLineEdit*>(QStringLiteral("edtControlMoveMd1OsteotomyX"));
            auto* apply = page->findChild<QPushButton*>(QStringLiteral("btnControlVTOMoveApply"));
            if (!row || !x || !apply)
                return QStringLiteral("no movement row of the mandible");
            // The double click chooses the mandible's movement for typing; the field and the
            // button are tested for being enabled only afterwards, since keys sent to a disabled
            // field would be lost.
            QTest::mouseDClick(row, Qt::LeftButton);
            if (!x->isEnabled() || !apply->isEnabled())
                return QStringLiteral("the mandible's movement cannot be typed");
            x->setFocus();
            // The typed text replaces the old one only because all of it is selected; otherwise
            // "2.00" would be put into the number already there.
            x->selectAll();
            QTest::keyClicks(x, QStringLiteral("2.00"));
            QTest::mouseClick(apply, Qt::LeftButton);
            tour.tabs().settled(QStringLiteral("VTOSTO"));
            // Read back after Apply and settling, and compared as text, so the field must keep the
            // form with two decimals.
            if (x->text() != QLatin1String("2.00"))
                return QStringLiteral("the movement shows %1").arg(x->text());
            // For a plan there is no tool to switch off: opening another tab is what stores the
            // movement, so confirming() stands before that.
            tour.confirming();
            return tour.tabs().openTab(QStringLiteral("Patient")) ? QString() : QStringLiteral("the patient tab did not open");
        },
        {QStringLiteral("^POST /api/v1/fs/files(forupdate|bychartno) 20240910_0001_rs20240910_1\\.kavrtag$")},
        {kTracedTag + QStringLiteral("\\+<WarpingHistory ControlPoint=\"B-Point\">$"),
         kTracedTag + QStringLiteral("\\+<Transform Type=\"Translate\" X=\"[0-9.]+\" Y=\"0\"")},
        {kTracedTag + QStringLiteral("[-+]<WarpingHistoryList Name=\"Plan A\" Created=\"[0-9-]+\">$"),
         kTracedTag + QStringLiteral("[-+]</WarpingHistory>$"),
         QStringLiteral("^db/vtosto/K0002/2024-09-10/1/Plan A updated: "), kTracedTagRecord},
        {},
        [](CEditTour& tour) -> QString {
            // The plan has to be chosen again, as the movement belongs to Plan A and the plain
            // recordset need not show it.
            const QString failed = onSimulationVisit(tour, QStringLiteral("Plan A"));
            if (!failed.isEmpty())
                return failed;
            auto* x = tour.tabs().page(QStringLiteral("VTOSTO"))->findChild<QLineEdit*>(QStringLiteral("edtControlMoveMd1OsteotomyX"));
            return x && x->text() == QLatin1String("2.00") ? QString()
                                                           : QStringLiteral("the mandible's movement shows %1").arg(x ? x->text() : QString());
        },
    };

    // Superimposition, realignment and plan can all write to the tag of 2024-09-10, so their
    // patterns are kept apart by element: Layout, Landmark and WarpingHistory. A further row on
    // that tag needs an equally distinct one.
    return rows;
}

namespace {

// Two runs of the same rows: the first makes the edits, the second only looks at them after the
// restart. The second depends on the data and the remembered values that the first left behind.
class TestEditTourSimulation : public CEditTour
{
    Q_OBJECT

private slots:
    // The name "simulation" has to be the same in both slots, as it is what ties the restarted run
    // to this one.
    void simulationEditTour() { runTour(QStringLiteral("simulation"), simulationRows()); }
    void simulationEditTourRestarted() { runRestarted(QStringLiteral("simulation"), simulationRows()); }
};

} // namespace

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included below, after the class definition.
CLINICDAY_SCENARIOS(TestEditTourSimulation)
#include "day_edit_tour_simulation.moc"
