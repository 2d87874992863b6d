// The consultation tab's widgets on their own: the cart and contents items
// against the stand-in (the requests it receives), the content list's items
// and drag data, the tool bar, the patient pick list, and the recordset and
// layout items reduced for the tab.
#include "ccontentlistwidget.h"
#include "ccontentlistwidgetitem.h"
#include "cconsultdtman.h"
#include "cconsulttoolbar.h"
#include "consultstandin.h"
#include "ccontrolitemconsultcart.h"
#include "ccontrolitemconsultcontents.h"
#include "ccontrolitemlayout.h"
#include "ccontrolitemrecordset.h"
#include "controller/cviewcontroller2d.h"
#include "controller/cviewcontrollervideo.h"
#include "cpatientselectdialog.h"
#include "dragdrop/objectmimedata.h"
#include "ccreatebase.h"
#include "hostiletext.h"
#include "modaldriver.h"
#include "showntext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

// Fields not set here keep the struct's defaults. A caller that wants a category stored also sets
// nParentsId, as the "Loose Ends" and "Retainers" cases do.
SConsultCategory category(int id, int type, const char* name, bool locked = false)
{
    SConsultCategory c;
    c.nCategoryId = id;
    c.nCategoryType = type;
    c.strCategoryName = QLatin1String(name);
    c.bIsLocked = locked;
    return c;
}

// The name is derived from the path: "Cases/smile.jpg" gives "smile", so the suffix is left only
// in strContentFilePath.
SConsultContent content(int id, const char* path, bool favorite = false, int type = 3)
{
    SConsultContent c;
    c.nContentId = id;
    c.strContentFilePath = QLatin1String(path);
    c.strContentName = QFileInfo(c.strContentFilePath).completeBaseName();
    c.bFavorite = favorite;
    c.nContentType = type;
    return c;
}

QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

QStringList texts(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// The content requests among the received ones: "contents <id>", "recent", "favorites".
QStringList contentRequests(const CConsultStandin& standin)
{
    QStringList out;
    const QList<QJsonObject> bodies = standin.bodies(QStringLiteral("/api/v1/consultds/contentsbycategoryid"));
    // Request lines carry no body, so the nth contents request is paired with the nth recorded
    // body. With two contents requests around a "recent", body goes 0, then 1, and the "recent"
    // line does not move it.
    int body = 0;
    for (const QString& request : standin.requests()) {
        // The body index moves on only in this branch. Moving it for recent or favorites requests
        // too would put a wrong id on every later contents line.
        if (request == kContentsPath)
            out << QStringLiteral("contents %1").arg(bodies.value(body++).value(QStringLiteral("nCategoryId")).toInt());
        else if (request == kRecentPath)
            out << QStringLiteral("recent");
        else if (request.startsWith(kFavoritePrefix))
            out << QStringLiteral("favorites");
    }
    return out;
}

} // namespace

class TestConsultWidgets : public QObject
{
    Q_OBJECT
    CConsultStandin m_standin;

private slots:
    void initTestCase() { QVERIFY2(m_standin.start(), qPrintable(m_standin.errorText())); }

    void cartRowsAndClicks()
    {
        m_standin.mark();
        CControlitemConsultCart cart;
        // It fills itself: the demo's carted "My Cases" (2) and "Orthodontics" (6).
        QVERIFY(m_standin.requests().contains(QStringLiteral("GET /api/v1/consultds/cartedcategories")));
        QCOMPARE(texts(cart.list()), (QStringList {"My Cases (User)", "Orthodontics"}));
        QCOMPARE(cart.objectName(), QStringLiteral("CControlitemConsultCart"));

        // Input order and types are mixed on purpose. Type 2 comes out first although it was given
        // second, type 3 follows with " (User)" added, and type 1 gets no row.
        cart.setCartedCategories({category(7, 3, "Implants"), category(3, 2, "Ortho"), category(5, 1, "Basic")});
        QCOMPARE(texts(cart.list()), (QStringList {"Ortho", "Implants (User)"}));
        // The row carries the whole category under role 257, and that is how a click gets back
        // from the row's text to an id.
        QCOMPARE(cart.list()->item(0)->data(257).value<SConsultCategory>().nCategoryId, 3);

        struct SClick { SConsultCategory category; QString request; };
        // The first two rows differ in lock and letter case. The locked "FAVORITES" leads to the
        // favorites request, while an unlocked category called "favorites" is asked for by its id,
        // 10, like an ordinary one.
        const QList<SClick> clicks = {{category(9, 2, "FAVORITES", true), QStringLiteral("favorites")},
                                      {category(10, 2, "favorites", false), QStringLiteral("contents 10")},
                                      {category(3, 2, "Ortho"), QStringLiteral("contents 3")}};
        for (const SClick& click : clicks) {
            cart.setCartedCategories({click.category});
            // The mark comes after the cart is filled and just before the click, so the comparison
            // below sees only what the click itself asked for.
            m_standin.mark();
            cart.onCategoryClicked(cart.list()->item(0));
            QCOMPARE(contentRequests(m_standin), QStringList {click.request});
        }
        // An empty set must clear the row left by the last click case, not leave the old rows
        // standing.
        cart.setCartedCategories({});
        QCOMPARE(cart.list()->count(), 0);

        QSignalSpy edit(&cart, &CControlitemConsultCart::signalConsultContentsEdit);
        cart.editButton()->click();
        QCOMPARE(edit.count(), 1);
    }

    void contentsListAndCombos()
    {
        CConsultDtMan* man = CConsultDtMan::getInstance();
        // A first-level category without children beside the demo's "My Cases".
        SConsultCategory leaf = category(0, 3, "Loose Ends");
        man->requestCategories();
        // The parent's id is read from the manager's model, so the categories have to be requested
        // before this line. Otherwise item(0) would have no category to give.
        leaf.nParentsId = CConsultDtMan::getItemCategory(man->getModel()->item(0)).nCategoryId;
        man->createCategory(leaf);

        CControlitemConsultContents item;
        // The item is built before this request, so it is already there when the categories arrive
        // and its list can be filled from them.
        man->requestCategories();
        QCOMPARE(texts(item.list()), (QStringList {"Recent List", "Favorites"}));
        m_standin.mark();
        item.onListItemClicked(item.list()->item(0));
        item.onListItemClicked(item.list()->item(1));
        QCOMPARE(contentRequests(m_standin), (QStringList {"recent", "favorites"}));
        // Given only a type 1 "basic" category, the list keeps "Recent List" and drops
        // "Favorites", so the second row depends on the categories passed in.
        item.setRecentAndFavorites({category(4, 1, "basic")});
        QCOMPARE(texts(item.list()), QStringList {"Recent List"});

        m_standin.mark();
        // The combos fill even though the argument is empty. The top combo takes the first-level
        // categories and the sub combo the children of the selected one, here "My Cases" with its
        // single child.
        item.refreshCategories({});
        QCOMPARE(texts(item.topCombo()), (QStringList {"My Cases (User)", "Loose Ends (User)"}));
        QCOMPARE(texts(item.subCombo()), QStringList {"Before and After (User)"});
        QCOMPARE(contentRequests(m_standin), (QStringList {"contents 3", "contents 3"}));

        // The category was sent with id 0, so the stored id is read back from the combo's data
        // instead of from the local leaf.
        const int leafId = item.topCombo()->itemData(1).value<SConsultCategory>().nCategoryId;
        QVERIFY(leafId > 0);
        m_standin.mark();
        // Changing the index refills the sub combo. "Loose Ends" has no children, so a "None"
        // entry with id -1 stands in and the contents are requested with the top category's own
        // id.
        item.topCombo()->setCurrentIndex(1);
        QCOMPARE(texts(item.subCombo()), QStringList {"None"});
        QCOMPARE(item.subCombo()->itemData(0).value<SConsultCategory>().nCategoryId, -1);
        QCOMPARE(contentRequests(m_standin), QStringList {QStringLiteral("contents %1").arg(leafId)});
        m_standin.mark();
        // Choosing "None" must send nothing, because its id of -1 names no category.
        item.onSubCategoryChanged(0);
        QCOMPARE(contentRequests(m_standin), QStringList());

        // Two refills asked for while one waits for its contents: only the last follows.
        bool once = true;
        QMetaObject::Connection during =
            connect(man, &CConsultDtMan::signalContentReady, this, [&](bool, bool, int, bool, QVector<SConsultContent>) {
                if (!once)
                    return;
                once = false;
                item.setSubCategories({category(3, 3, "First")});
                item.setSubCategories({category(3, 3, "Second")});
                // The handler runs while the "Outer" refill is still under way, so neither nested
                // call may touch the combo yet. When the outer call ends, "First" has been
                // replaced by "Second", and only "Second" is shown.
                QCOMPARE(texts(item.subCombo()), QStringList {"Outer (User)"});
            });
        item.setSubCategories({category(3, 3, "Outer")});
        // The handler refers to item and once, which are locals, while the manager lives on. Left
        // connected, it would use them after this function has returned.
        disconnect(during);
        QCOMPARE(texts(item.subCombo()), QStringList {"Second (User)"});
    }

    // A content's name from the server shows as text in the list and in its
    // tool tip: no local picture is read, nothing drawn as markup.
    void hostileContentNames()
    {
        QTemporaryDir folder;
        CContentListWidget list;
        for (const ktest::SHostileName& row : ktest::hostileNames(folder.path())) {
            SConsultContent c = content(7, "Cases/smile.jpg");
            c.strContentName = row.name;
            auto* item = new CContentListWidgetItem(c, &list, false); // the list owns it
            // The item's text must be the whole name, unchanged. Only the tool tip is held to a
            // length limit, so its expected text is worked out with that limit.
            QCOMPARE(item->text(), row.name);
            const ktest::SShown tip = ktest::shownText(item->toolTip());
            QVERIFY2(tip.text == ktest::expectedToolTipText(row.name, kalvora::kShownToolTipLimit), row.tag);
            // Both conditions matter: a tip could load no resource and still be drawn as markup.
            // The row's tag tells which name failed.
            QVERIFY2(tip.resources == 0 && !tip.markup, row.tag);
        }
    }

    void contentItemsAndDragData()
    {
        CContentListWidget list;
        // Both contents are favorites and only the last constructor argument differs. That shows
        // the mark needs the argument as well: the second item has no value at all under role 258,
        // not false.
        auto* marked = new CContentListWidgetItem(content(4, "Cases/smile.jpg", true), &list, true);
        auto* plain = new CContentListWidgetItem(content(5, "Cases/clip.mp4", true, 1), &list, false);
        QCOMPARE(marked->text(), QStringLiteral("smile"));
        QCOMPARE(marked->toolTip(), QStringLiteral("smile"));
        QCOMPARE(marked->data(257).value<SConsultContent>().nContentId, 4);
        QCOMPARE(marked->data(258), QVariant(true));
        QVERIFY(!marked->data(259).value<QImage>().isNull());
        // The picture is kept twice, as the decoration the view draws and under role 259, and the
        // two must stay equal.
        QCOMPARE(marked->data(259).value<QImage>(), marked->data(Qt::DecorationRole).value<QImage>());
        QVERIFY(!plain->data(258).isValid());
        QVERIFY(!plain->isFavoriteMarked());
        QCOMPARE(plain->data(259).value<QImage>(), QImage(QStringLiteral(":/images/img/img_movie.jpg")));

        // Pictures and DICOM files drag a 2D controller, videos a video controller;
        // documents and other suffixes nothing.
        enum EDrag { eNone, e2D, eVideo };
        // Every content here has the helper's default type, 3, so the suffix alone decides.
        // "j.MP4" gives a video controller all the same, upper and lower case count alike, and
        // "g.jpeg" gives nothing although "e.JPG" is accepted.
        const QList<QPair<const char*, int>> drags = {
            {"a/Ceph.dcm", e2D}, {"b.PNG", e2D},   {"c.tif", e2D},    {"d.tiff", e2D},  {"e.JPG", e2D},
            {"f.bmp", e2D},      {"g.jpeg", eNone}, {"h.pdf", eNone}, {"i.docx", eNone}, {"j.MP4", eVideo}};
        for (const auto& drag : drags) {
            // The function hands over a raw pointer, and the unique_ptr frees it on each pass,
            // including those that continue early. A null result means that the content cannot be
            // dragged.
            std::unique_ptr<DragDrop::ObjectMimeData> data(
                CContentListWidget::createContentMimeData(content(1, drag.first)));
            QCOMPARE(data != nullptr, drag.second != eNone);
            if (!data)
                continue;
            if (drag.second == eVideo) {
                auto* video = qobject_cast<viewdeck::CViewControllerVideo*>(data->object());
                QVERIFY(video);
                QCOMPARE(video->imageFileInfo().strFileName, QLatin1String(drag.first));
                continue;
            }
            auto* controller = qobject_cast<viewdeck::CViewController2D*>(data->object());
            QVERIFY(controller);
            QCOMPARE(controller->imageFileInfo().strModality, QStringLiteral("Consult"));
            QCOMPARE(controller->imageFileInfo().strFileName, QLatin1String(drag.first));
            // The server path travels in strFileName and strFilePath stays empty. The mime data
            // lists no formats either, so a drop target has to get at the controller through
            // object().
            QVERIFY(controller->imageFileInfo().strFilePath.isEmpty());
            QVERIFY(data->formats().isEmpty());
        }

        // A move over a document starts nothing; a double click is handed on, a null item not.
        auto* pdf = new CContentListWidgetItem(content(6, "plan.pdf"), &list, false);
        // The list needs a size and has to be shown, so that the item is laid out and
        // visualItemRect below gives a point that really lies on it.
        list.resize(400, 400);
        list.show();
        QSignalSpy dragged(&list, &CContentListWidget::signalDragContent);
        QList<QListWidgetItem*> doubled;
        connect(&list, &CContentListWidget::signalItemDoubleClicked, this,
                [&](QListWidgetItem* item) { doubled.append(item); });
        const QPoint at = list.visualItemRect(pdf).center();
        // For a move, Qt expects no button as the cause and the held ones in the buttons argument,
        // so this is a move with the left button down. It goes to the viewport, where item views
        // take their mouse events.
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
        QCOMPARE(dragged.count(), 0);
        // The list's own itemDoubleClicked hides the base class signal of the same name. This line
        // calls the list's member with null, while the next one names QListWidget to emit the real
        // signal. Only the second may reach doubled.
        list.itemDoubleClicked(nullptr);
        emit list.QListWidget::itemDoubleClicked(pdf);
        QCOMPARE(doubled, QList<QListWidgetItem*> {pdf});
    }

    void toolBarItems()
    {
        struct SHandler : CConsultToolBar::IEventHandler
        {
            QList<QPair<int, bool>> events;
            void onToolBarItemChanged(CUIFXToolBarEx*, int, int nItemId, bool bChecked) override
            {
                events.append({nItemId, bChecked});
            }
        } handler;
        CConsultToolBar bar(&handler, nullptr, 0x0FFFFFFF);
        bar.initialize(&handler, 0x0FFFFFFF);
        // Only id 1 stands for a tool bar, so the ids on both sides of it are refused.
        QVERIFY(!bar.createToolBar(0));
        QVERIFY(!bar.createToolBar(2));
        std::vector<int> ids;
        bar.getToolBarIds(ids);
        QCOMPARE(ids, std::vector<int> {1});
        QCOMPARE(bar.firstToolBarId(), 1);
        QCOMPARE(bar.lastToolBarId(), 0);
        QCOMPARE(bar.mainToolBarId(), 0);
        CUIFXToolBarEx* tools = bar.getFirstToolBar();
        QVERIFY(tools);
        QCOMPARE(tools->getTitle(), QStringLiteral("Consult"));

        struct SItem { const char* icon = nullptr; const char* tip = nullptr; bool checkable = false; };
        // The position in this table is the item's id: row 0 is id 0, and so on up to 7. An item
        // added or moved in the tool bar must be added or moved here too.
        const SItem items[] = {{"btn_panning", "Panning", true},
                               {"btn_zoom", "Zoom", true},
                               {"btn_captureregion", "Capture Region", true},
                               {"btn_captureselected", "Capture Selected Window", true},
                               {"btn_captureviewframe", "Capture View Frame", true},
                               {"btn_pointer", "Pointer", false},
                               {"btn_grid", "Grid On/Off", true},
                               {"btn_resetview", "Reset View", false}};
        for (int id = 0; id < 8; ++id) {
            QAction* action = tools->findAction(id);
            QVERIFY(action);
            QCOMPARE(action->toolTip(), QLatin1String(items[id].tip));
            QCOMPARE(action->isCheckable(), items[id].checkable);
            QVERIFY(action->text().isEmpty());
            const QImage icon(QStringLiteral(":/images/topicon/%1.png").arg(QLatin1String(items[id].icon)));
            QVERIFY(!icon.isNull());
            // QImage's comparison takes the pixel format into account, and the way through the
            // icon's pixmap can change it. Both sides are therefore converted to ARGB32 first.
            QCOMPARE(action->icon().pixmap(icon.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                     icon.convertToFormat(QImage::Format_ARGB32));
        }
        QVERIFY(!tools->findAction(8));

        auto trigger = [&](int id) { tools->findAction(id)->trigger(); };
        // Grid is switched on first to show that it stands apart from the tools. Zoom then
        // switches panning off, and grid is still checked after all the later triggers.
        trigger(CConsultToolBar::eGrid);
        trigger(CConsultToolBar::ePanning);
        trigger(CConsultToolBar::eZoom);
        QVERIFY(!tools->isItemChecked(CConsultToolBar::ePanning));
        QVERIFY(tools->isItemChecked(CConsultToolBar::eZoom));
        for (int tool : {int(CConsultToolBar::ePointer), int(CConsultToolBar::eResetView)}) {
            // Each pass checks the capture tool anew, because the item triggered in the pass
            // before has cleared it. Pointer and Reset View cannot be checked themselves, yet both
            // end the active tool.
            trigger(CConsultToolBar::eCaptureRegion);
            QVERIFY(tools->isItemChecked(CConsultToolBar::eCaptureRegion));
            trigger(tool);
            QVERIFY(!tools->isItemChecked(CConsultToolBar::eCaptureRegion));
        }
        QVERIFY(tools->isItemChecked(CConsultToolBar::eGrid));
        // The test asks only that this event is among those received, so how many events an
        // exclusive switch sends is left open.
        QVERIFY(handler.events.contains({int(CConsultToolBar::eZoom), true}));
    }

    void patientSelectDialog()
    {
        auto* policy = m_standin.hub()->settings()->getSharingSettingData()->getPrivacyPolicy();
        auto* env = m_standin.hub()->settings()->getSharingSettingData()->getEnvironment();
        // The name option decides the Name column: last name "Baker" and first name "Ann Marie"
        // become "Ann Marie Baker".
        env->setPatientNameOption(kalvora::eFirstNameLastName);
        const QVector<SPatientSearchItem> hits = {{"C-200", "Baker", "Ann Marie", "1990-05-01"},
                                                  {"A-100", "Cole", "Ben", "1985-11-30"}};
        {
            kalvora::CPatientSelectDialog dialog;
            QCOMPARE(dialog.windowTitle(), QStringLiteral("PATIENT SEARCH"));
            const QAbstractItemModel* model = dialog.tableView()->model();
            QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Chart No."));
            QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
            QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Date of Birth"));
            dialog.setPatients({});
            // exec() blocks until the dialog closes, so the checks are queued beforehand and run
            // inside its event loop. The click on Ok is what lets exec() return.
            QTimer::singleShot(0, &dialog, [&] {
                QVERIFY(dialog.noResultLabel()->isVisible());
                QCOMPARE(dialog.noResultLabel()->text(), QStringLiteral("No search results"));
                dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
            });
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            // Ok is accepted even with an empty table, so a caller has to test selectedRow() for
            // -1 and not rely on the dialog's result alone.
            QCOMPARE(dialog.selectedRow(), -1);
        }
        {
            kalvora::CPatientSelectDialog dialog;
            dialog.setPatients(hits);
            // The dialog is not shown yet, so isVisible() would be false for every child.
            // isHidden() tells whether the label itself was hidden.
            QVERIFY(dialog.noResultLabel()->isHidden());
            const QAbstractItemModel* model = dialog.tableView()->model();
            QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Ann Marie Baker"));
            QTimer::singleShot(0, &dialog, [&] {
                QCOMPARE(dialog.selectedRow(), 0); // the first row, picked on showing
                dialog.tableView()->sortByColumn(0, Qt::AscendingOrder); // "A-100" comes first
                dialog.tableView()->selectRow(0);
                // selectedRow() counts in the list given to setPatients, not in the sorted view.
                // After sorting, view row 0 is "A-100", which is entry 1 of hits.
                QCOMPARE(dialog.selectedRow(), 1);
                dialog.tableView()->clearSelection();
                // A double click counts only with a row selected. With the selection cleared the
                // dialog stays open, and only the second double click, on view row 1 ("C-200",
                // entry 0 of hits), accepts it.
                emit dialog.tableView()->doubleClicked(model->index(0, 0));
                QVERIFY(dialog.isVisible());
                QCOMPARE(dialog.selectedRow(), -1);
                dialog.tableView()->selectRow(1);
                emit dialog.tableView()->doubleClicked(model->index(1, 0));
            });
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            QCOMPARE(dialog.selectedRow(), 0);
        }
        {
            policy->setUsePrivacyPolicySetting(true);
            policy->setUseAnonymizeName(true);
            policy->setUseAnonymizeDateOfBirth(true);
            kalvora::CPatientSelectDialog dialog;
            dialog.setPatients(hits);
            const QAbstractItemModel* model = dialog.tableView()->model();
            // Each letter becomes a star and the spaces stay, so the word lengths can still be
            // seen. The ten-character date is shown as eight stars, and the chart number is left
            // readable.
            QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("*** ***** *****"));
            QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("********"));
            QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("C-200"));
            // The policy belongs to the hub's settings and outlives this dialog, so its main
            // switch is turned off again for whatever runs next.
            policy->setUsePrivacyPolicySetting(false);
        }
    }

    void reducedRecordsetAndLayoutItems()
    {
        CControlitemRecordset recordset(nullptr, 1);
        recordset.show();
        auto* import = recordset.findChild<QPushButton*>(QStringLiteral("btnControlRecordsetImport"));
        auto* thumbnails = recordset.findChild<QWidget*>(QStringLiteral("wdgCtrlRecordsetThumbnail"));
        auto* combo = recordset.findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
        // The place is taken after show(), once the widget has been laid out, to compare with when
        // everything is visible again.
        const QRect importPlace = import->geometry();
        recordset.setImportButtonVisible(false);
        recordset.setThumbnailAreaVisible(false);
        QVERIFY(combo->isVisible());
        QVERIFY(!import->isVisible());
        QVERIFY(!thumbnails->isVisible());
        // The two switches are independent: bringing the button back must not bring back the
        // thumbnails.
        recordset.setImportButtonVisible(true);
        QVERIFY(import->isVisible());
        QVERIFY(!thumbnails->isVisible());
        recordset.setThumbnailAreaVisible(true);
        QVERIFY(thumbnails->isVisible());
        // Qt redoes a layout through posted events, so the old place may return only after the
        // event loop has run. That is why the comparison is retried.
        QTRY_COMPARE(import->geometry(), importPlace);

        CControlitemLayout layout;
        layout.show();
        layout.setLayoutListVisible(false);
        // Hiding the list must take its two scroll buttons along, while the button that changes
        // the layout stays usable.
        for (const char* name : {"scrollAreaControllPanel", "btnScrollUp", "btnScrollDown"})
            QVERIFY2(!layout.findChild<QWidget*>(QLatin1String(name))->isVisible(), name);
        QVERIFY(layout.findChild<QPushButton*>(QStringLiteral("btnControlChangeLayout"))->isVisible());
        layout.setLayoutListVisible(true);
        QVERIFY(layout.findChild<QScrollArea*>(QStringLiteral("scrollAreaControllPanel"))->isVisible());
    }

    // A category and a content whose creates' answers and checks were lost,
    // the program started again: the contents item lists both as "may have
    // been stored", and each "Check again" finds its record, says so and
    // takes the row away; the server holds one of each.
    void unsettledCreatesShownWithCheckAgain()
    {
        const QStringList drops {QStringLiteral("--drop-reply"), QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfiles"), QStringLiteral("1"),
                                 QStringLiteral("--drop-reply"), QStringLiteral("POST"), QStringLiteral("/api/v1/consultds/contentsbycategoryid"), QStringLiteral("2"),
                                 QStringLiteral("--drop-reply"), QStringLiteral("POST"), QStringLiteral("/api/v1/consultds/categories"), QStringLiteral("1"),
                                 QStringLiteral("--drop-reply"), QStringLiteral("GET"), QStringLiteral("/api/v1/consultds/categoriesbyname/name/Retainers"), QStringLiteral("3")};
        QVERIFY2(m_standin.start(drops), qPrintable(m_standin.errorText()));
        const auto restart = qScopeGuard([this] {
            kpquellarclient::CCreateBase::keepUnsettledIn(QString());
            QVERIFY(m_standin.start());
        });
        QTemporaryDir folder;
        // The "creates" folder is not made here, so whatever writes the file has to make it first.
        const QString kept = folder.filePath(QStringLiteral("creates/unsettled.json"));
        kpquellarclient::CCreateBase::keepUnsettledIn(kept);

        CConsultDtMan* man = CConsultDtMan::getInstance();
        man->requestCategories();
        const SConsultCategory root = CConsultDtMan::getItemCategory(man->getModel()->item(0));
        const SConsultCategory cases = CConsultDtMan::getItemCategory(man->getModel()->item(0)->child(0));
        QVERIFY(cases.nCategoryId > 0);
        SConsultCategory retainers = category(0, 3, "Retainers");
        retainers.nParentsId = root.nCategoryId;
        QSignalSpy posted(man, &CConsultDtMan::signalPostCategories);
        man->createCategory(retainers, kpquellarclient::CCreateBase::newAttemptId());
        QCOMPARE(posted.size(), 1);
        QVERIFY(!posted.first().at(0).toBool());
        // The create was reported as failed, but the outcome is "unchecked": it is not known
        // whether the server stored the record. This is the state that must be kept for a later
        // check.
        QCOMPARE(man->lastCreateOutcome(), int(kpquellarclient::CCreateBase::eUnchecked));
        const QString picture = folder.filePath(QStringLiteral("grin.jpg"));
        QImage grin(16, 12, QImage::Format_RGB32);
        grin.fill(Qt::darkGreen);
        QVERIFY(grin.save(picture));
        QVERIFY(!man->addContentFile(cases.nCategoryId, QStringLiteral("Grin"), picture));
        QCOMPARE(man->lastContentOutcome(), int(kpquellarclient::CCreateBase::eUnchecked));

        // The program started again: what it kept is read from its file.
        kpquellarclient::CCreateBase::keepUnsettledIn(QString());
        kpquellarclient::CCreateBase::keepUnsettledIn(kept);
        // The item is built only after the kept creates have been read again, so its rows come
        // from the file and not from the attempts above.
        CControlitemConsultContents item;
        man->requestCategories();
        auto* strip = item.findChild<QWidget*>(QStringLiteral("wdgUnsettledConsults"));
        // The item is never shown, so the strip is tested with isHidden(), which does not depend
        // on the parent being visible.
        QVERIFY(strip && !strip->isHidden());
        QStringList rows;
        for (const QLabel* label : strip->findChildren<QLabel*>(QStringLiteral("lblUnsettledConsult")))
            rows << label->text();
        QCOMPARE(rows.size(), 2);
        // The rows stand in the order the creates were tried: the category first, then the
        // content.
        QVERIFY2(rows.at(0).contains(QLatin1String("\"Retainers\" may have been stored")), qPrintable(rows.join('|')));
        QVERIFY2(rows.at(1).contains(QLatin1String("\"Grin\" in")), qPrintable(rows.join('|')));

        for (int left = 2; left > 0; --left) {
            CModalDriver driver;
            // The driver has to be ready before the click, because the message it waits for is
            // modal and may hold up click() until it is answered.
            driver.expectMessage();
            // The button is looked up anew in each pass, since the row checked before has gone
            // along with its button.
            auto* check = strip->findChild<QPushButton*>(QStringLiteral("btnCheckUnsettledConsult"));
            QVERIFY(check);
            check->click();
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(driver.messageTexts().size(), 1);
            QVERIFY2(driver.messageTexts().first().contains(QLatin1String("is stored")),
                     qPrintable(driver.messageTexts().first()));
            // The row may be removed only once events are processed, so the count is retried: 1 is
            // expected in the first pass and 0 in the second.
            QTRY_COMPARE(strip->findChildren<QPushButton*>(QStringLiteral("btnCheckUnsettledConsult")).size(), left - 1);
        }
        QVERIFY(strip->isHidden());
        QVERIFY(CConsultDtMan::unsettledCreates().isEmpty());

        man->requestCategories();
        int named = 0;
        const QStandardItem* top = man->getModel()->item(0);
        // Matching the start of the name also catches a second record stored with something added
        // to its name, which an exact comparison would miss.
        for (int row = 0; row < top->rowCount(); ++row)
            named += CConsultDtMan::getItemCategory(top->child(row)).strCategoryName.startsWith(QLatin1String("Retainers")) ? 1 : 0;
        QCOMPARE(named, 1);
        QSignalSpy contents(man, &CConsultDtMan::signalContentReady);
        man->requestContents(cases.nCategoryId, cases.nCategoryType);
        int grins = 0;
        // The contents are the signal's fifth argument, at index 4. last() needs at least one
        // signal, so the request above must have been answered by the time it returns.
        for (const SConsultContent& c : contents.last().at(4).value<QVector<SConsultContent>>())
            grins += c.strContentName == QLatin1String("Grin") ? 1 : 0;
        QCOMPARE(grins, 1);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc file has to be included here, after the
// class, for the slots and signals to link.
KALVORA_TEST_MAIN(TestConsultWidgets)
#include "test_consultwidgets.moc"
