// The layout designer: the canvas check and its tiles, the tracker's handles,
// thumbnails, and the designer window's saves, renames, deletions and the
// visible layout list on the wire of the imaging server stand-in.

#include "ccontrolitemlayoutlist.h"
#include "clayoutfilemanager.h"
#include "cimagingserverstandin.h"
#include "clayoutmanager.h"
#include "clayoutnamedialog.h"
#include "clcitembox.h"
#include "clclayout.h"
#include "clclayoutitem.h"
#include "clcscene.h"
#include "clctracker.h"
#include "clcview.h"
#include "ctestenvironment.h"
#include "cvisiblelayoutlist.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "programfolders.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace kalvora;

Q_DECLARE_METATYPE(kalvora::SLayoutItem)

namespace {

// Position and size are fractions of the canvas from 0 to 1, not pixels or cells; a left of 0.5 is
// the middle.
SLayoutViewItem view(const char* id, float left, float top, float width, float height, const char* modality = "")
{
    SLayoutViewItem item;
    item.setId(QLatin1String(id));
    item.setLeft(left);
    item.setTop(top);
    item.setWidth(width);
    item.setHeight(height);
    item.setModality(QLatin1String(modality));
    return item;
}

// A canvas of a fixed size with the given views.
struct SCanvas
{
    // The real canvas without the designer window around it, for checking cells and results alone.
    CLCView canvas {nullptr};
    explicit SCanvas(const QVector<SLayoutViewItem>& views)
    {
        canvas.resize(602, 482);
        // A hidden widget gets its resize event only when shown, so the scene is told the size
        // directly. Two pixels of the width are not used: 602 leaves 600, or 50 for each of the 12
        // columns.
        canvas.canvasScene()->setViewSize(canvas.size());
        for (const SLayoutViewItem& item : views)
            canvas.canvasScene()->addView(item);
    }
    QList<CLCLayout*> tiles() const { return canvas.canvasScene()->tiles(); }
};

// One line of the server's request log. Uploads carry their type and name in the form fields,
// deletions in the JSON body.
struct SRequest
{
    QString method;
    QString path;
    QJsonObject fields;
    QJsonObject body;
};

} // namespace

// The cases run in the order they are declared and share the server's files and the local folders.
// Thus thumbnails() leaves Halves.lay, which designer() removes, and several cases end by deleting
// their layouts. From refusedUploads() on, each case restarts the server with refusals of its own,
// as these are start options.
class TestLayoutDesigner : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    // Removing this file starts a new count: the server writes it again with the next request, so
    // fileTraffic() then shows just what followed the removal.
    QString m_requestLog;
    QString m_token;

    // Reads the whole log anew at each call. A log that does not exist means no request was made
    // and gives an empty list.
    QList<SRequest> requests() const
    {
        QList<SRequest> list;
        QFile file(m_requestLog);
        if (!file.open(QIODevice::ReadOnly))
            return list;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The piece after the last line break does not parse and gives an empty object, which
            // is skipped.
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (!o.isEmpty())
                list.append({o.value("method").toString(), o.value("path").toString(), o.value("fields").toObject(),
                             o.value("body").toObject()});
        }
        return list;
    }
    // "POST LMO name" for uploads, "DELETE LMI name" for deletions, in order.
    // The name dialog of the next Add Layout answered with `name`.
    static void nameNextLayout(CModalDriver& driver, const QString& name)
    {
        // The name is captured by value because the callback runs later, after this function has
        // returned. Call this before slotAddLayout(), which opens the dialog and waits for it.
        driver.expect([name](QWidget* w) {
            auto* dialog = qobject_cast<CLayoutNameDialog*>(w);
            if (!dialog)
                return false;
            dialog->lineEdit()->setText(name);
            dialog->slotAccept();
            return true;
        });
    }

    // Keeps only the system file uploads and deletions, so tokens, lists and downloads do not
    // disturb the exact comparisons. In these tests LMO is the type of a custom layout, LMI of its
    // thumbnails and SET of the visible list.
    QStringList fileTraffic() const
    {
        QStringList list;
        for (const SRequest& r : requests()) {
            if (r.path == QLatin1String("/api/v1/fs/sysfiles") && r.method == QLatin1String("POST"))
                list << QStringLiteral("POST %1 %2").arg(r.fields.value("type").toString(),
                                                         r.fields.value("attachedFileName").toString());
            else if (r.path == QLatin1String("/api/v1/fs/sysfiles") && r.method == QLatin1String("DELETE"))
                list << QStringLiteral("DELETE %1 %2").arg(r.body.value("type").toString(), r.body.value("name").toString());
        }
        return list;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<CLCLayoutItem*>();
        // Set before the start, as the path is handed to the server as an option.
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.log");
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestUserToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    // The result is a set of flags, 1 for uncovered cells and 2 for overlapping ones, with 0 for a
    // valid design. In "one shifted" the second view covers columns 5 to 10: column 5 is taken
    // twice and column 11 stays free, hence 3.
    void check_data()
    {
        QTest::addColumn<QVector<SLayoutViewItem>>("views");
        QTest::addColumn<int>("result");
        QTest::newRow("empty") << QVector<SLayoutViewItem> {} << 1;
        QTest::newRow("two halves") << QVector<SLayoutViewItem> {view("1", 0, 0, 0.5f, 1), view("2", 0.5f, 0, 0.5f, 1)} << 0;
        QTest::newRow("one shifted") << QVector<SLayoutViewItem> {view("1", 0, 0, 0.5f, 1), view("2", 5 / 12.0f, 0, 0.5f, 1)}
                                     << 3;
        // A width of 0.6 is 7.2 columns, but from column 6 only six are left. The view is cut to
        // these, and the two views fill the canvas exactly.
        QTest::newRow("outside the grid kept on it")
            << QVector<SLayoutViewItem> {view("1", 0, 0, 0.5f, 1), view("2", 0.5f, 0, 0.6f, 1)} << 0;
    }
    void check()
    {
        QFETCH(QVector<SLayoutViewItem>, views);
        QFETCH(int, result);
        SCanvas canvas(views);
        QCOMPARE(canvas.canvas.checkLayout(), result);
    }

    void tilesAndCells()
    {
        SCanvas canvas({view("1", 0.2f, 0, 0.5f, 0.5f, "Cephalo_Lateral")});
        CLCLayout* tile = canvas.tiles().first();
        QCOMPARE(tile->cellRect(), QRect(2, 0, 6, 6)); // 0.2 x 12 = 2.4
        // The entry is made from the cells and not from the input: 0.2 went in, 2/12 comes out.
        QCOMPARE(tile->toViewEntry().getLeft(), 2 / 12.0f);
        QCOMPARE(tile->label(), QStringLiteral("Cephalo_Lateral"));

        // A new view window: the top-left 6 x 6 cells with the next numeric ID.
        SCanvas ids({view("1", 0, 0, 0.5f, 1), view("2", 0.5f, 0, 0.5f, 1), view("7", 0, 0, 0, 0)});
        // The highest numeric ID is 7, on a view without any size, and it still counts: the new
        // view gets 8.
        ids.canvas.addViewWindow(QStringLiteral("Panorama"));
        // Only the overlap flag is tested. The new view lies on the upper half of view "1", so
        // that flag is certain to be set.
        QCOMPARE(ids.canvas.checkLayout() & CLCView::eOverlap, int(CLCView::eOverlap));
        CLCLayout* added = nullptr;
        for (CLCLayout* t : ids.tiles()) {
            if (t->toViewEntry().getId() == QLatin1String("8"))
                added = t;
        }
        QVERIFY(added);
        const SLayoutViewItem entry = added->toViewEntry();
        QCOMPARE(QVector<float>({entry.getLeft(), entry.getTop(), entry.getWidth(), entry.getHeight()}),
                 QVector<float>({0, 0, 0.5f, 0.5f}));
        SCanvas words({view("a", 0, 0, 1, 1)});
        // The ID "a" is not a number, so the numbering starts at 1.
        words.canvas.addViewWindow(QString());
        QVERIFY(!words.tiles().isEmpty());
        QStringList names;
        for (CLCLayout* t : words.tiles())
            names << t->toViewEntry().getId();
        QVERIFY(names.contains(QStringLiteral("1")));

        // Resizing the canvas keeps every tile on its cells.
        canvas.canvas.canvasScene()->setViewSize(QSize(902, 302));
        QCOMPARE(tile->cellRect(), QRect(2, 0, 6, 6));
        // 902 wide leaves 900 pixels, and 6 of 12 columns take half of them, 450.
        QCOMPARE(tile->boxRect().width(), 900 / 2.0);
    }

    void tracker()
    {
        CLCTracker tracker;
        tracker.setBounds(QRectF(0, 0, 120, 120));
        // The box spans 20 to 60 in both directions, so (20, 40) is the middle of its left edge
        // and (60, 60) its bottom right corner.
        tracker.setGeometry(QPointF(20, 20), QSizeF(40, 40));
        QCOMPARE(tracker.hitTest(QPointF(20, 40)), int(CLCTracker::eHitLeft));
        QCOMPARE(tracker.hitTest(QPointF(60, 60)), int(CLCTracker::eHitBottomRight));
        QCOMPARE(tracker.hitTest(QPointF(40, 40)), int(CLCTracker::eHitInside));

        // The left edge dragged past the right edge becomes the right edge.
        tracker.hover(QPointF(20, 40));
        tracker.press(Qt::LeftButton, QPointF(20, 40));
        QVERIFY(tracker.drag(Qt::LeftButton, QPointF(80, 40)));
        QCOMPARE(tracker.hitCode(), int(CLCTracker::eHitRight));
        // The right edge at 60 stays put while the left one goes from 20 to 80, so the box becomes
        // 60 to 80: it starts at 60 and is 20 wide. The height is untouched.
        QCOMPARE(tracker.getPosition(), QPointF(60, 20));
        QCOMPARE(tracker.getSize(), QSizeF(20, 40));

        // The top-left corner past both edges becomes the bottom-right corner.
        tracker.setGeometry(QPointF(20, 20), QSizeF(40, 40));
        // Hovering chooses the handle that the next drag moves.
        tracker.hover(QPointF(20, 20));
        QVERIFY(tracker.drag(Qt::LeftButton, QPointF(70, 90)));
        QCOMPARE(tracker.hitCode(), int(CLCTracker::eHitBottomRight));
        // The fixed corner is (60, 60) and the dragged one ends at (70, 90), which leaves 10 by
        // 30.
        QCOMPARE(tracker.getSize(), QSizeF(10, 30));

        // Moving stops at the bounds; a tile wider than the bounds takes them.
        tracker.setGeometry(QPointF(20, 20), QSizeF(40, 40));
        tracker.hover(QPointF(40, 40));
        tracker.press(Qt::LeftButton, QPointF(40, 40));
        QVERIFY(tracker.drag(Qt::LeftButton, QPointF(200, 40)));
        // The pointer moves by 160, which would put the box at 180. A box 40 wide fits into 120 up
        // to x = 80, so it stops there.
        QCOMPARE(tracker.getPosition(), QPointF(80, 20));
        tracker.setGeometry(QPointF(20, 20), QSizeF(200, 40));
        // No position lets 200 fit into 120, so the box starts at 0 and its width is cut to 120.
        tracker.clampToBounds();
        QCOMPARE(tracker.getPosition().x(), 0.0);
        QCOMPARE(tracker.getSize().width(), 120.0);
        // Only the left button drags; others are reported as not handled.
        QVERIFY(!tracker.drag(Qt::RightButton, QPointF(10, 10)));
        tracker.leave();
    }

    // One call stores the layout and draws its two pictures next to it, named after the file with
    // _focused and _normal. Pixels are checked instead of whole images: a line colour that differs
    // between the two and a spot that must stay transparent.
    void thumbnails()
    {
        const QString folder = getCustomLayoutFolder();
        // The folder may not exist yet when this case runs alone.
        QDir().mkpath(folder);
        CLayoutInfo info;
        info.setName(QStringLiteral("Halves"));
        info.appendItem(view("1", 0, 0, 0.5f, 1, "Cephalo_Lateral"));
        info.appendItem(view("2", 0.5f, 0, 0.5f, 1, "Photo_Lateral"));
        QVERIFY(saveLayoutWithThumbnails(info, QStringLiteral("Halves.lay")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/Halves.lay")));
        const QImage focused(folder + QStringLiteral("/Halves_focused.png"));
        const QImage normal(folder + QStringLiteral("/Halves_normal.png"));
        QCOMPARE(focused.size(), QSize(130, 112));
        QCOMPARE(normal.size(), QSize(130, 112));
        // The middle frame line: x = 67 on the drawing surface, 65 in the saved part.
        QCOMPARE(focused.pixelColor(65, 50).name(), QStringLiteral("#007f4c"));
        QCOMPARE(normal.pixelColor(65, 50).name(), QStringLiteral("#818283"));
        QCOMPARE(focused.pixelColor(30, 5).alpha(), 0);
    }

    // One designer window goes through a layout's whole life: add, refused save, save, rename,
    // delete, close. The log is removed before each step of interest, so every expected list
    // covers that step alone and also fixes the order of the requests.
    void designer()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        // The demo clinic's layouts and visible list come down as the viewer would fetch them.
        const QString viewerFolder = getViewerLayoutFolder();
        // Emptied so that no visible list or layout of an earlier run counts. The custom folder is
        // created after this, since a folder below the removed one would go with it.
        QDir(viewerFolder).removeRecursively();
        QDir().mkpath(getCustomLayoutFolder());
        for (const char* name : {"VWR_Frame1x2.lay", "VWR_FrameBlank1x1.lay"}) {
            QVERIFY(CFileTransferHelper::downloadSystemFileFromServer(&hub.client(), 12, QLatin1String(name), viewerFolder) == 0);
        }
        // The temporary layout in another case: the designer must leave it out of its table
        // however the name is written.
        QFile temporary(getCustomLayoutFolder() + QStringLiteral("/user_temparovlak.LAY"));
        QVERIFY(temporary.open(QIODevice::WriteOnly));
        temporary.close();
        QFile::remove(getCustomLayoutFolder() + QStringLiteral("/Halves.lay")); // from the thumbnail case

        CModalDriver driver;
        CLayoutManager manager;
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        QTableWidget* table = manager.layoutList()->table();
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
            names << table->item(row, 1)->text();
        // The first letter is left out of the search and case is ignored, so any spelling of the
        // name would be found.
        QVERIFY2(!names.join(',').contains(QStringLiteral("emparovlak"), Qt::CaseInsensitive), qPrintable(names.join(',')));
        QVERIFY(names.contains(QStringLiteral("VWR_Frame1x2")));
        // Without a visible list file every server layout is visible.
        for (const CLCLayoutItem* layout : manager.layouts())
            QVERIFY2(layout->isVisible(), qPrintable(layout->getFileName()));

        // Add a layout: the name dialog suggests "User 2x2".
        driver.expect([](QWidget* w) {
            auto* dialog = qobject_cast<CLayoutNameDialog*>(w);
            if (!dialog)
                return false;
            // Accepted without typing, so the file name checked below is the one the dialog
            // suggested.
            dialog->slotAccept();
            return true;
        });
        manager.slotAddLayout();
        CLCLayoutItem* added = manager.currentLayout();
        QVERIFY(added && added->getFileName() == QLatin1String("User 2x2.lay"));
        // In edit mode Add is off and Save is on, so a second layout cannot be started from the
        // button over an unsaved one.
        QVERIFY(manager.isEditing());
        QVERIFY(!manager.layoutList()->getAddButton()->isEnabled());
        QVERIFY(manager.layoutList()->getSaveButton()->isEnabled());

        // An empty design is refused and edit mode stays.
        driver.expectMessage();
        // Nothing has been placed yet, so the canvas check reports blank cells. False means that
        // nothing was stored.
        QVERIFY(!manager.slotSaveLayout());
        QVERIFY(driver.messageTexts().last().startsWith(QStringLiteral("There are blank spaces")));
        QVERIFY(manager.isEditing());

        QFile::remove(m_requestLog);
        // One view over the whole canvas leaves no blank and no overlap, the shortest valid
        // design.
        manager.canvas()->canvasScene()->addView(view("1", 0, 0, 1, 1, "Panorama"));
        driver.expectMessage();
        QVERIFY(manager.slotSaveLayout());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The layout was saved successfully."));
        QCOMPARE(fileTraffic(), (QStringList {"POST LMO User 2x2.lay", "POST LMI User 2x2_normal.png",
                                              "POST LMI User 2x2_focused.png"}));
        QVERIFY(!manager.isEditing());

        // Rename: the new copies first, then the old ones are deleted.
        QFile::remove(m_requestLog);
        // With this order a refused upload leaves the old name complete, which refusedUploads()
        // checks. The item object stays the same and takes the new name.
        manager.slotRenameLayout(added, QStringLiteral("Ortho"));
        QCOMPARE(fileTraffic(), (QStringList {"POST LMO Ortho.lay", "POST LMI Ortho_normal.png", "POST LMI Ortho_focused.png",
                                              "DELETE LMO User 2x2.lay", "DELETE LMI User 2x2_normal.png",
                                              "DELETE LMI User 2x2_focused.png"}));
        QVERIFY(QFile::exists(getCustomLayoutFolder() + QStringLiteral("/Ortho.lay")));
        QVERIFY(!QFile::exists(getCustomLayoutFolder() + QStringLiteral("/User 2x2.lay")));
        QVERIFY(!QFile::exists(getCustomLayoutFolder() + QStringLiteral("/User 2x2_normal.png")));

        // A second layout that is never saved, then the first one deleted.
        driver.expect([](QWidget* w) {
            auto* dialog = qobject_cast<CLayoutNameDialog*>(w);
            if (!dialog)
                return false;
            dialog->lineEdit()->setText(QStringLiteral("Draft"));
            dialog->slotAccept();
            return true;
        });
        manager.slotAddLayout();
        // The slot toggles: called in edit mode it leaves it, and the draft stays in the table
        // without ever reaching the server.
        manager.slotEditLayout(); // leave edit mode without saving
        QFile::remove(m_requestLog);
        manager.slotDeleteLayout(added);
        QCOMPARE(fileTraffic(), (QStringList {"DELETE LMO Ortho.lay", "DELETE LMI Ortho_normal.png",
                                              "DELETE LMI Ortho_focused.png"}));
        QVERIFY(!QFile::exists(getCustomLayoutFolder() + QStringLiteral("/Ortho.lay")));
        // After the deletion the pointer is used only for comparison and must not be dereferenced.
        QVERIFY(!manager.layouts().contains(added));

        // Closing: the server holds neither the unsaved draft nor the deleted
        // layout, so the visible list stays as made from the server's lists
        // and nothing is sent.
        QFile list(getViewerLayoutFolder() + QStringLiteral("/KalvoraVisibleLayoutList.xml"));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        // The file was removed with the folder at the start, so the designer has made it since.
        // Its bytes are kept to compare after closing.
        const QByteArray made = list.readAll();
        list.close();
        QFile::remove(m_requestLog);
        manager.slotClose();
        // Closing ends as accepted even when there is nothing to send.
        QCOMPARE(manager.result(), int(QDialog::Accepted));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(list.readAll(), made);
        // readAll() left the file at its end, and the reader starts where the file stands.
        list.seek(0);
        CVisibleLayoutListReader reader;
        QVERIFY(reader.read(&list));
        QVERIFY(reader.getDefaultLayouts().contains(QStringLiteral("VWR_Frame1x2.lay")));
        QVERIFY(!reader.getCustomLayouts().contains(QStringLiteral("Draft.lay")));
        QCOMPARE(fileTraffic(), QStringList());
    }

    // Cancel means two things here: at the warning about an invalid design it keeps the designer
    // open, at the save question it only declines the save and the designer closes.
    void closingInEditMode()
    {
        // A token without an account may not change the shared list: closing says so.
        CHubFixture hub(m_standin.baseUrl(), m_standin.requestClientToken());
        CModalDriver driver;
        CLayoutManager manager;
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        driver.expect([](QWidget* w) {
            auto* dialog = qobject_cast<CLayoutNameDialog*>(w);
            if (!dialog)
                return false;
            // The suggested name will do; the canvas stays empty, which makes the design invalid
            // for the first close.
            dialog->slotAccept();
            return true;
        });
        manager.slotAddLayout();
        // Invalid design: the warning, Cancel keeps the dialog open and in edit mode.
        driver.expect([](QWidget* w) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(w);
            if (!box)
                return false;
            // Rejecting the box is the same as choosing Cancel.
            box->reject();
            return true;
        });
        // Returns with the designer still open, because the warning was cancelled.
        manager.slotClose();
        QVERIFY(manager.isVisible());
        QVERIFY(manager.isEditing());
        // Valid design: the save question, Cancel still closes; the unsaved
        // layout is on no list the server keeps, so nothing is sent.
        manager.canvas()->canvasScene()->addView(view("1", 0, 0, 1, 1));
        driver.expect([](QWidget* w) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(w);
            if (!box)
                return false;
            box->reject();
            return true;
        });
        // Registered so that an unexpected box would be answered and recorded instead of blocking
        // the test. The two boxes above were handled by their own callbacks and do not appear in
        // the recorded texts, so an empty list proves that no further box came.
        driver.expectMessage(); // none comes
        QFile::remove(m_requestLog);
        manager.slotClose();
        QCOMPARE(manager.result(), int(QDialog::Accepted));
        QCOMPARE(driver.messageTexts(), QStringList());
        QCOMPARE(fileTraffic(), QStringList());
    }

    // Another workstation stores a layout this one has open: this one's
    // next save asks. Kept: the designer shows the other's and nothing is
    // sent; replaced: the server holds this one's; with nobody in between,
    // nothing is asked.
    void layoutStoredElsewhereAsks()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CModalDriver driver;
        CLayoutManager manager;
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        nameNextLayout(driver, QStringLiteral("Shared"));
        manager.slotAddLayout();
        // Kept for the whole case; the saves below update this same item.
        CLCLayoutItem* shared = manager.currentLayout();
        QVERIFY(shared && shared->getFileName() == QLatin1String("Shared.lay"));
        CLCScene* scene = manager.canvas()->canvasScene();
        scene->addView(view("1", 0, 0, 1, 1, "Panorama"));
        driver.expectMessage();
        QVERIFY(manager.slotSaveLayout());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The layout was saved successfully."));

        // The server's own file is read from disk, so the checks do not depend on the download
        // code under test.
        const QString server = ktest::environment().root() + QStringLiteral("/server/files/LMO/Shared.lay");
        // Plays the other workstation: takes this one's stored file, changes the modality and
        // uploads the result from a different folder. The designer's own copy is not touched, so
        // it still reflects the state before the other's store.
        const auto othersStore = [&](const char* modality) {
            const QString other = ktest::environment().root() + QStringLiteral("/other/Shared.lay");
            QDir().mkpath(QFileInfo(other).path());
            QFile::remove(other);
            QFile mine(shared->getPath());
            QFile theirs(other);
            if (!mine.open(QIODevice::ReadOnly) || !theirs.open(QIODevice::WriteOnly))
                return false;
            QString text = QString::fromUtf8(mine.readAll());
            // Replaces whatever modality is in the file, as it differs from round to round.
            text.replace(QRegularExpression(QStringLiteral("<Modality>[^<]*</Modality>")),
                         QStringLiteral("<Modality>%1</Modality>").arg(QLatin1String(modality)));
            theirs.write(text.toUtf8());
            // Closed before the upload, which reads the file by its path.
            theirs.close();
            return CLayoutFileManager::uploadSystemFile(CLayoutFileManager::kCustomLayouts, other,
                                                        QStringLiteral("Shared.lay"))
                   == 0;
        };
        // Enters edit mode and draws the design again with one view. The old tiles go first, since
        // a second view over the whole canvas would count as an overlap.
        const auto redraw = [&](const char* modality) {
            manager.slotEditLayout();
            qDeleteAll(scene->tiles());
            scene->addView(view("1", 0, 0, 1, 1, modality));
        };
        // The next message box answered with that button; its text kept.
        const auto modalityIn = [](const QString& path) {
            // Gives the whole text of the file, or an empty string if it cannot be opened; the
            // contains() checks then fail.
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };

        // Kept: the other's layout here and on the server, nothing sent.
        QVERIFY(othersStore("Photo_PA"));
        redraw("Cephalo_Lateral");
        QStringList asked;
        driver.expectAnswer(QStringLiteral("Keep the Other Layout"), &asked);
        QFile::remove(m_requestLog);
        // Counts as a successful save although nothing was sent: the conflict is settled and edit
        // mode ends.
        QVERIFY(manager.slotSaveLayout());
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QLatin1String("another workstation")), qPrintable(asked.first()));
        QCOMPARE(fileTraffic(), QStringList());
        QVERIFY(modalityIn(server).contains(QLatin1String("Photo_PA")));
        // The local file has taken over the other's modality; Cephalo_Lateral, drawn here, is
        // given up.
        QVERIFY(modalityIn(shared->getPath()).contains(QLatin1String("Photo_PA")));
        QVERIFY(!manager.isEditing());

        // Replaced: this one's on the server.
        QVERIFY(othersStore("Photo_Lateral"));
        // Another modality than the stored one, so there is a real difference to save.
        redraw("Cephalo_Lateral");
        asked.clear();
        // Two boxes in a row are expected: the question, then the usual message after the save.
        driver.expectAnswer(QStringLiteral("Replace with Mine"), &asked);
        driver.expectMessage();
        QVERIFY(manager.slotSaveLayout());
        QCOMPARE(asked.size(), 1);
        QVERIFY(modalityIn(server).contains(QLatin1String("Cephalo_Lateral")));

        // Nobody wrote since: stored with no question.
        redraw("Panorama");
        // Only the message is expected. A question would mean that the save before did not note
        // its own upload as the latest state of the server.
        driver.expectMessage();
        QVERIFY(manager.slotSaveLayout());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The layout was saved successfully."));
        QVERIFY(modalityIn(server).contains(QLatin1String("Panorama")));
        // Removes the layout here and on the server, so later cases do not find it.
        manager.slotDeleteLayout(shared);
    }

    // The server refuses a save's layout file, later a rename's: nothing is
    // sent after the refusal, the layout can be saved again, and a refused
    // rename leaves the old name alone here and on the server.
    void refusedUploads()
    {
        // Refusals are options of the start, so the server has to be started again; its files
        // stay, as the folder is the same.
        m_standin.stop();
        QFile::remove(m_requestLog);
        const QStringList refuse {QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                                  QStringLiteral("/api/v1/fs/sysfiles")};
        // The numbers count uploads since the start. The first is the layout file of the save,
        // numbers 2 to 4 are the later sending of layout and thumbnails, and the fifth is the
        // layout file of the rename. The save without changes in between sends nothing and so does
        // not shift the count.
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 QStringList {QStringLiteral("--request-log"), m_requestLog} << refuse << QStringLiteral("1")
                                     << refuse << QStringLiteral("5")),
                 qPrintable(m_standin.errorText()));
        // The restarted server is asked for a new token instead of using the one from
        // initTestCase().
        CHubFixture hub(m_standin.baseUrl(), m_standin.requestUserToken());
        const QString server = ktest::environment().root() + QStringLiteral("/server/files/");
        const QString local = getCustomLayoutFolder() + QLatin1Char('/');
        // Sorted names of the files that begin with the prefix. "Re" matches both Refused and
        // Renamed, so one look shows leftovers of either name.
        auto stored = [&](const QString& folder, const QString& prefix) {
            QStringList names = QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files);
            names.sort();
            return names;
        };
        CModalDriver driver;
        CLayoutManager manager;
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        nameNextLayout(driver, QStringLiteral("Refused"));
        manager.slotAddLayout();
        CLCLayoutItem* added = manager.currentLayout();
        manager.canvas()->canvasScene()->addView(view("1", 0, 0, 1, 1, "Panorama"));
        // Refused: saved here and kept with its thumbnails, marked unsent; the message says it goes later.
        driver.expectMessage();
        // True despite the refusal, because the layout is kept on this computer;
        // unkeptLayoutStaysInEditMode() shows the opposite.
        QVERIFY(manager.slotSaveLayout());
        QVERIFY2(driver.messageTexts().last().contains(QStringLiteral("could not be saved to the server"))
                     && driver.messageTexts().last().contains(QStringLiteral("will be sent again")),
                 qPrintable(driver.messageTexts().join('|')));
        // The thumbnails are not tried after the refusal, so the server never holds pictures
        // without their layout.
        QCOMPARE(fileTraffic().join(QLatin1Char('|')), QStringLiteral("POST LMO Refused.lay"));
        QVERIFY(stored(server + QStringLiteral("LMO"), QStringLiteral("Refused")).isEmpty());
        QVERIFY(stored(server + QStringLiteral("LMI"), QStringLiteral("Refused")).isEmpty());
        QVERIFY(!manager.isEditing());
        // This list names only the layout, while the mark itself is on each of its three files, as
        // the loop below checks.
        QCOMPARE(CLayoutFileManager::unsentLayouts(), QStringList {"Refused.lay"});
        QCOMPARE(stored(local, QStringLiteral("Refused")),
                 (QStringList {"Refused.lay", "Refused_focused.png", "Refused_normal.png"}));
        for (const char* name : {"Refused.lay", "Refused_focused.png", "Refused_normal.png"})
            QVERIFY2(CLayoutFileManager::isUnsent(getCustomLayoutFolder() + QLatin1Char('/') + QLatin1String(name)), name);

        // The server back: the layout goes first, then its thumbnails, and the marks go.
        QFile::remove(m_requestLog);
        // Zero means that everything waiting was taken. The thumbnails go in name order here,
        // focused before normal, unlike in a save.
        QCOMPARE(CLayoutFileManager::sendUnsentLayouts(), 0);
        QCOMPARE(fileTraffic().join(QLatin1Char('|')),
                 QStringLiteral("POST LMO Refused.lay|POST LMI Refused_focused.png|POST LMI Refused_normal.png"));
        QCOMPARE(stored(server + QStringLiteral("LMO"), QStringLiteral("Refused")), QStringList {"Refused.lay"});
        QVERIFY(CLayoutFileManager::unsentLayouts().isEmpty());
        // With the record of the server copy the layout now is.
        QCOMPARE(stored(local, QStringLiteral("Refused")),
                 (QStringList {"Refused.lay", "Refused.lay.server", "Refused_focused.png", "Refused_normal.png"}));

        // Saved again with nothing changed and nothing waiting: it stays as
        // stored, nothing is sent or said.
        QFile::remove(m_requestLog);
        // The count is compared and not the last text, as an earlier message would still be the
        // last one.
        const int told = driver.messageTexts().size();
        QVERIFY(manager.slotSaveLayout());
        QCOMPARE(driver.messageTexts().size(), told);
        QVERIFY(!manager.isEditing());
        QCOMPARE(fileTraffic(), QStringList());
        QCOMPARE(stored(server + QStringLiteral("LMO"), QStringLiteral("Refused")), QStringList {"Refused.lay"});
        const QStringList thumbnails {"Refused_focused.png", "Refused_normal.png"};
        QCOMPARE(stored(server + QStringLiteral("LMI"), QStringLiteral("Refused")), thumbnails);

        QFile::remove(m_requestLog);
        driver.expectMessage();
        // This is the fifth upload. It is refused, so nothing may be deleted: the old files must
        // remain in both places and no file of the new name may stay here.
        manager.slotRenameLayout(added, QStringLiteral("Renamed"));
        QVERIFY(!driver.pending());
        QCOMPARE(fileTraffic().join(QLatin1Char('|')), QStringLiteral("POST LMO Renamed.lay"));
        QCOMPARE(stored(server + QStringLiteral("LMO"), QStringLiteral("Re")), QStringList {"Refused.lay"});
        QCOMPARE(stored(server + QStringLiteral("LMI"), QStringLiteral("Re")), thumbnails);
        QCOMPARE(stored(local, QStringLiteral("Re")), (QStringList {"Refused.lay", "Refused.lay.server"} + thumbnails));
        // The item and the name inside the layout must both go back, or the table and the next
        // save would use a name that the server does not know.
        QCOMPARE(added->getFileName(), QStringLiteral("Refused.lay"));
        QCOMPARE(added->getLayoutInfo()->getName(), QStringLiteral("Refused"));

        // Renamed again, now stored.
        QFile::remove(m_requestLog);
        // The refusal is used up, so the same call now succeeds. The record of the server copy
        // moves to the new name as well.
        manager.slotRenameLayout(added, QStringLiteral("Renamed"));
        QCOMPARE(stored(server + QStringLiteral("LMO"), QStringLiteral("Re")), QStringList {"Renamed.lay"});
        QCOMPARE(stored(local, QStringLiteral("Re")),
                 (QStringList {"Renamed.lay", "Renamed.lay.server", "Renamed_focused.png", "Renamed_normal.png"}));
        manager.slotDeleteLayout(added);
    }

    // The server refuses a save's layout file and this computer cannot keep
    // it (a file where the outbox folder goes): the message does not promise
    // a later send, and the layout stays in edit mode to be saved again.
    void unkeptLayoutStaysInEditMode()
    {
        // Started again so that the count of uploads begins at zero and the very next one is
        // refused.
        m_standin.stop();
        QFile::remove(m_requestLog);
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 {QStringLiteral("--request-log"), m_requestLog, QStringLiteral("--refuse-request"),
                                  QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfiles"), QStringLiteral("1")}),
                 qPrintable(m_standin.errorText()));
        CHubFixture hub(m_standin.baseUrl(), m_standin.requestUserToken());
        const QString outbox = COutbox::folder();
        const QString aside = outbox + QStringLiteral(".aside");
        // A leftover from an interrupted run would make the renaming below fail.
        QDir(aside).removeRecursively();
        QVERIFY(!QFileInfo::exists(outbox) || QDir().rename(outbox, aside));
        // A plain file with the folder's name keeps the folder from being created, which works the
        // same on each platform and needs no change of access rights.
        QFile occupied(outbox);
        QVERIFY(occupied.open(QIODevice::WriteOnly) && occupied.write("x") == 1);
        occupied.close();
        CModalDriver driver;
        CLayoutManager manager;
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        nameNextLayout(driver, QStringLiteral("Unkept"));
        manager.slotAddLayout();
        CLCLayoutItem* added = manager.currentLayout();
        QVERIFY(added);
        manager.canvas()->canvasScene()->addView(view("1", 0, 0, 1, 1, "Panorama"));
        driver.expectMessage();
        // False here, as the layout is neither on the server nor in the outbox; a caller must not
        // treat it as saved.
        QVERIFY(!manager.slotSaveLayout());
        const QString told = driver.messageTexts().isEmpty() ? QString() : driver.messageTexts().last();
        QVERIFY2(told.contains(QStringLiteral("could not be saved")) && !told.contains(QStringLiteral("will be sent again")),
                 qPrintable(driver.messageTexts().join('|')));
        // The drawing exists only in the designer now, so leaving edit mode would risk losing it.
        QVERIFY(manager.isEditing());
        // The blocking file goes and the real outbox comes back before the deletion and the later
        // cases need it.
        QVERIFY(QFile::remove(outbox));
        QVERIFY(!QFileInfo::exists(aside) || QDir().rename(aside, outbox));
        // The server never had it: its removal there is told as failed.
        driver.expectMessage();
        // The deletion still takes the layout out of the designer, which leaves nothing behind for
        // the next case.
        manager.slotDeleteLayout(added);
        m_standin.stop();
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_standin.errorText()));
    }

    // The shared visible list as the demo workstation holds it: four delivered
    // layouts listed, one of them downloaded here. Closing with nothing
    // changed sends nothing; a stored layout joins the list, and so does one
    // whose upload was refused (kept here, it goes before the list does); the
    // layouts not downloaded here stay listed. A change the server refuses is
    // told.
    void visibleListKeepsWhatItDoesNotShow()
    {
        m_standin.stop();
        // The fifth upload is the refused layout's file (after the list and the stored layout's three files).
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 {QStringLiteral("--request-log"), m_requestLog, QStringLiteral("--refuse-request"),
                                  QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfiles"), QStringLiteral("5")}),
                 qPrintable(m_standin.errorText()));
        const QString token = m_standin.requestUserToken();
        CHubFixture hub(m_standin.baseUrl(), token);
        // Written in another order than the server's own; the comparisons below therefore show
        // that the order of the list is kept as well.
        const QStringList delivered {"VWR_Frame1x2.lay", "VWR_FrameBlank1x1.lay", "VWR_Frame2x2.lay", "VWR_Frame1x3.lay"};
        const QString upload = ktest::environment().root() + QStringLiteral("/upload/KalvoraVisibleLayoutList.xml");
        QVERIFY(QDir().mkpath(QFileInfo(upload).path()));
        QVERIFY(CVisibleLayoutListWriter(delivered, {}).writeFile(upload));
        QCOMPARE(CFileTransferHelper::uploadSystemFileToServer(&hub.client(), 11, upload, nullptr), 0);
        const QString viewerFolder = getViewerLayoutFolder();
        // Just one of the four delivered layouts is fetched again, so the other three are known
        // here only as names in the visible list.
        QDir(viewerFolder).removeRecursively();
        QVERIFY(QDir().mkpath(getCustomLayoutFolder()));
        QCOMPARE(CFileTransferHelper::downloadSystemFileFromServer(&hub.client(), 12, QStringLiteral("VWR_Frame1x2.lay"),
                                                                    viewerFolder),
                 0);
        // The list must be here before the designer opens; without it the designer would make one
        // from the server's lists, as designer() shows.
        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kVisibleLayoutList), 0);
        const QString local = viewerFolder + QStringLiteral("/KalvoraVisibleLayoutList.xml");
        const QString stored = ktest::environment().root() + QStringLiteral("/server/files/SET/KalvoraVisibleLayoutList.xml");
        // The marker text keeps a file that does not exist from comparing equal to an empty one.
        auto bytes = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };
        // Delivered and custom names in one list with "|" between them, so a name in the wrong
        // section shows up as a difference.
        auto listed = [&](const QString& path) {
            QFile file(path);
            CVisibleLayoutListReader reader;
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || !reader.read(&file))
                return QStringList {QStringLiteral("<unreadable>")};
            return reader.getDefaultLayouts() + QStringList {QStringLiteral("|")} + reader.getCustomLayouts();
        };
        const QByteArray before = bytes(local);
        QCOMPARE(listed(stored), delivered + QStringList {"|"});
        // Adds, draws and saves a layout. One message is expected whether the upload is taken or
        // refused, so the helper serves both and returns the result of the save.
        auto addLayout = [&](CModalDriver& driver, CLayoutManager& manager, const QString& name) {
            nameNextLayout(driver, name);
            manager.slotAddLayout();
            manager.canvas()->canvasScene()->addView(view("1", 0, 0, 1, 1, "Panorama"));
            driver.expectMessage();
            return manager.slotSaveLayout();
        };

        QFile::remove(m_requestLog);
        {
            CModalDriver driver;
            CLayoutManager manager;
            manager.show();
            QVERIFY(QTest::qWaitForWindowExposed(&manager));
            // Escape must take the same way as the Close button: the result is accepted and not
            // rejected.
            QTest::keyClick(&manager, Qt::Key_Escape);
            QCOMPARE(manager.result(), int(QDialog::Accepted));
            QVERIFY(!driver.pending());
        }
        QCOMPARE(fileTraffic(), QStringList());
        // Compared byte by byte, as rewriting the file with the same names would already be a
        // change.
        QCOMPARE(bytes(local), before);

        {
            CModalDriver driver;
            CLayoutManager manager;
            manager.show();
            QVERIFY(QTest::qWaitForWindowExposed(&manager));
            QVERIFY(addLayout(driver, manager, QStringLiteral("Kept")));
            // The fifth upload since the start, so the server refuses it; the save still returns
            // true because the layout is kept here.
            QVERIFY(addLayout(driver, manager, QStringLiteral("Refused")));
            QVERIFY2(driver.messageTexts().last().contains(QStringLiteral("could not be saved to the server")),
                     qPrintable(driver.messageTexts().join('|')));
            // Removed after both saves, so only the traffic of closing is counted.
            QFile::remove(m_requestLog);
            QTest::keyClick(&manager, Qt::Key_Escape);
            QCOMPARE(manager.result(), int(QDialog::Accepted));
        }
        QCOMPARE(fileTraffic(), QStringList {"POST SET KalvoraVisibleLayoutList.xml"});
        // The three layouts that are not downloaded here are still listed in front. Building the
        // list from the table alone would have dropped them for every workstation.
        QCOMPARE(listed(stored), delivered + QStringList({"|", "Kept.lay", "Refused.lay"}));
        // The local copy must equal the stored one, so the next close sees no difference.
        QCOMPARE(bytes(local), bytes(stored));

        // Without the right to change shared data: the stored layout hidden, the refusal told.
        hub.client().setBearerToken(m_standin.requestClientToken());
        {
            CModalDriver driver;
            CLayoutManager manager;
            manager.show();
            QVERIFY(QTest::qWaitForWindowExposed(&manager));
            // The position in layouts() is used as the row of the table, so both must keep the
            // same order. The search result is dereferenced, which relies on Kept.lay from the
            // block before.
            const int row = manager.layouts().indexOf(
                *std::find_if(manager.layouts().begin(), manager.layouts().end(),
                              [](const CLCLayoutItem* layout) { return layout->getFileName() == QLatin1String("Kept.lay"); }));
            QTableWidget* table = manager.layoutList()->table();
            // Column 0 holds a widget with the check box inside, not a checkable table item.
            auto* show = table->cellWidget(row, 0)->findChild<QCheckBox*>();
            QVERIFY(show && show->isChecked() && show->isEnabled());
            // A real click toggles the box and sends the signals of user input, which setting its
            // state from code would not do in full.
            QTest::mouseClick(show, Qt::LeftButton);
            driver.expectMessage();
            QFile::remove(m_requestLog);
            // The message about the refusal comes while the designer closes, so it had to be
            // registered before this key.
            QTest::keyClick(&manager, Qt::Key_Escape);
            QVERIFY(!driver.pending());
            QVERIFY2(driver.messageTexts().last().startsWith(QStringLiteral("The list of visible layouts could not be stored")),
                     qPrintable(driver.messageTexts().join('|')));
        }
        QCOMPARE(fileTraffic(), QStringList {"POST SET KalvoraVisibleLayoutList.xml"});
        QCOMPARE(listed(stored), delivered + QStringList({"|", "Kept.lay", "Refused.lay"}));
        // The local list keeps the change that the server refused: Kept.lay is hidden here and
        // stays visible for the others.
        QCOMPARE(listed(local), delivered + QStringList({"|", "Refused.lay"}));
        hub.client().setBearerToken(token);
        // The refused files and the marker are cleared, so no later send picks up what this case
        // left behind.
        QFile::remove(CLayoutFileManager::unsentMarkerPath());
        const QString custom = getCustomLayoutFolder() + QLatin1Char('/');
        for (const char* name : {"Refused.lay", "Refused_normal.png", "Refused_focused.png"})
            CLayoutFileManager::setUnsent(custom + QLatin1String(name), false);
    }
};

KALVORA_TEST_MAIN(TestLayoutDesigner)
#include "test_layoutdesigner.moc"
