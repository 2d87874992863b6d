// The Consult tab's tools under Xvfb against the stand-in: the pointer and
// the main tab bar, the shortcuts, the views' menu, saving a view as a
// content and the captures into the selected recordset.
#include "activewindow.h"
#include "ccaptureoverlaywidget.h"
#include "cconsultcontentseditdialog.h"
#include "cconsultpresentation.h"
#include "ccontentlistwidget.h"
#include "ccontentlistwidgetitem.h"
#include "ccontrolitemconsultcontents.h"
#include "ccontrolitemrecordset.h"
#include "ccontrolitemsearch.h"
#include "consultstandin.h"
#include "consulttabfixture.h"
#include "cpatientselectdialog.h"
#include "cpointertooldialog.h"
#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "cuifxtoolbarex.h"
#include "layout/clayout.h"
#include "data/recordset/crecordsetdata.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "programfolders.h"
#include "view/cview2d.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QApplication>
#include <QtTest>

namespace {

// The same chart number goes to the hub's recordsets and to the tab's slotPatientChanged, so both
// speak of one patient.
const QString kChartNo = QStringLiteral("K0001");
// A visit is keyed by its date and a number. The images looked for in this visit carry the same
// date in their file names, such as 20240201_0001.dcm.
const SRecordsetKey kFirstVisit(QDate(2024, 2, 1), 1);
const QString kImageUpload = QStringLiteral("POST /api/v1/zezedor/recordsetimages");

// Turns a menu into a list that a single QCOMPARE can check, text and state together: a disabled
// Property becomes "Property (off)". A null menu gives an empty list, which is how a view without
// a menu is expected to look.
QStringList entries(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return texts;
}

// Rejects the next dialog of the type.
template <class T>
std::function<bool(QWidget*)> rejecting(bool* seen = nullptr)
{
    // The pointer is captured, not the flag, so the caller's bool must live until the dialog has
    // been handled.
    return [seen](QWidget* widget) {
        auto* dialog = qobject_cast<T*>(widget);
        if (!dialog)
            return false;
        if (seen)
            *seen = true;
        // The reject is queued instead of called, so this handler returns before the dialog
        // closes. With the dialog as the timer's context, nothing runs if the dialog is gone by
        // then.
        QTimer::singleShot(0, dialog, &QDialog::reject);
        return true;
    };
}

} // namespace

class TestConsultTools : public QObject
{
    Q_OBJECT
    CConsultStandin m_standin;

    // The demo patient's first visit selected and its radiograph in the first view.
    viewdeck::CView2D* showRadiograph(STab& tab)
    {
        // The hub gets the patient and the recordsets before the tab hears of the change, because
        // the recordset selected below is taken from the hub.
        CHubFixture* hub = m_standin.hub();
        CPatientInfo patient;
        patient.setChartNo(kChartNo);
        hub->patients()->setPatientInfo(patient);
        hub->recordsets()->setChartNo(kChartNo);
        hub->recordsets()->loadRecordsetsFromServer();
        tab.core()->slotPatientChanged(kChartNo);
        // Null is the only sign of failure here and at the end; callers check the result with
        // QVERIFY before using the view.
        if (!tab.core()->recordsetItem()->selectRecordset(hub->recordsets()->getRecordset(kFirstVisit)))
            return nullptr;
        tab.core()->refreshViews();
        CRecordsetImageListWidget* strip = tab.core()->imageStrip();
        for (int i = 0; i < strip->count(); ++i) {
            // List widget items are not QObjects, so the type is tested with dynamic_cast. An item
            // of another type gives null and is passed over.
            auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(strip->item(i));
            if (item && item->getRecordsetImage().getFileName() == QLatin1String("20240201_0001.dcm")) {
                // The image opens in the selected view, so the first view has to be selected
                // before the double click.
                tab.selectFirstView();
                tab.core()->slotRecordsetImageDoubleClicked(item);
                // The view is asked for again after the opening instead of being kept from before,
                // and the cast gives null if the selected view is not a 2D one.
                return qobject_cast<viewdeck::CView2D*>(tab.core()->viewWidget()->selectedView());
            }
        }
        return nullptr;
    }
    // Undoes the hub's part of showRadiograph. A tab that is still open is not told; a test that
    // needs it to know calls slotPatientChanged itself.
    void dropPatient()
    {
        m_standin.hub()->patients()->clear();
        m_standin.hub()->recordsets()->clear();
    }

private slots:
    void initTestCase() { QVERIFY2(m_standin.start(), qPrintable(m_standin.errorText())); }

    void pointerTakesTheTabAndTheTabBar()
    {
        STab tab;
        CUIFXToolBarEx* bar = tab.core()->toolBar()->getFirstToolBar();
        // Zoom and grid are both switched on first because the pointer treats them differently:
        // zoom is ended by it, the grid stays checked until the last Escape.
        bar->findAction(CConsultToolBar::eZoom)->trigger();
        bar->findAction(CConsultToolBar::eGrid)->trigger();
        bar->findAction(CConsultToolBar::ePointer)->trigger();
        QVERIFY(!bar->isItemChecked(CConsultToolBar::eZoom)); // the remembered tool ends
        // The recorder keeps the calls in order, so the action added is entry 1, between the first
        // clear and the execute. Its parameter is "0" when the pointer starts and "1" when it
        // ends.
        QCOMPARE(tab.jobs.names(), QStringList({"clear", "add:PluginManager:enable_main_tab_bar", "execute", "clear"}));
        QCOMPARE(tab.jobs.actions.at(1).parameter, QStringLiteral("0"));
        QVERIFY(tab.core()->isPointerDialogVisible());
        // The parts of the tab outside the views are locked while the pointer dialog is open. The
        // contents item is checked again after the exit to see that the lock is lifted.
        for (QWidget* w : std::initializer_list<QWidget*> {tab.core()->searchItem(), tab.core()->contentsItem(),
                                                           tab.core()->toolBar(), tab.core()->contentStrip()})
            QVERIFY(!w->isEnabled());
        // Escape with the pointer dialog open changes nothing.
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QVERIFY(bar->isItemChecked(CConsultToolBar::eGrid));
        // Emptied so that entry 1 below is the action of the exit and not the one recorded at the
        // start.
        tab.jobs.actions.clear();
        // Calls the slot by name. Caller and object share a thread, so it has run when the call
        // returns; the result is false if no such slot exists.
        QVERIFY(QMetaObject::invokeMethod(tab.core()->pointerHelper(), "slotPointerExit"));
        QCOMPARE(tab.jobs.names(), QStringList({"clear", "add:PluginManager:enable_main_tab_bar", "execute", "clear"}));
        QCOMPARE(tab.jobs.actions.at(1).parameter, QStringLiteral("1"));
        QVERIFY(tab.core()->contentsItem()->isEnabled());
        // Without the dialog Escape unchecks every tool.
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QVERIFY(!bar->isItemChecked(CConsultToolBar::eGrid));
    }

    void shortcuts()
    {
        STab tab;
        CModalDriver driver;
        // Enter in the search field searches.
        tab.core()->searchItem()->getSearchField()->setText(QStringLiteral("Kim"));
        // A widget only has the keyboard focus while its window is active, so the window must be
        // active before the focus is set and waited for. What Enter does depends on that focus.
        tab.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tab.page.data()));
        tab.core()->searchItem()->getSearchField()->setFocus();
        QTRY_VERIFY(tab.core()->searchItem()->getSearchField()->hasFocus());
        bool picked = false;
        driver.expect(rejecting<CPatientSelectDialog>(&picked));
        // Set right before the step, so that the count below covers this search and not the
        // requests made while the tab was built.
        m_standin.mark();
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Return));
        // Checked without waiting: the shortcut returns only after the selection dialog has come
        // up and been rejected.
        QVERIFY(picked);
        QCOMPARE(m_standin.bodies(QStringLiteral("/api/v1/x9ds/patientsforconditionp2")).size(), 1);
        // In the search field Enter must do one thing only, so the views keep their layout.
        QVERIFY(!tab.core()->isViewMaximized());
        // Elsewhere Enter maximises the selected view and restores the layout.
        tab.core()->contentStrip()->setFocus();
        // The field must really have lost the focus first, or the next Enter would search again
        // instead of maximising.
        QTRY_VERIFY(!tab.core()->searchItem()->getSearchField()->hasFocus());
        viewdeck::CView* view = tab.selectFirstView();
        // The tile's size in the normal layout, kept to recognise both the enlarged view and the
        // exact return to it.
        const QSizeF tile = view->size();
        // Key_Enter is the keypad's key and Key_Return the main one. One maximises and the other
        // restores, so both are shown to work.
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Enter));
        QVERIFY(tab.core()->isViewMaximized());
        // With two columns a maximised view is about twice as wide as its tile. The factor 1.5
        // leaves room for borders: a tile 400 wide has to grow beyond 600. The new size arrives
        // with later events, hence the retry.
        QTRY_VERIFY(view->size().width() > tile.width() * 1.5);
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Return));
        QVERIFY(!tab.core()->isViewMaximized());
        QTRY_COMPARE(view->size(), tile);
        // The others are only logged.
        CLogCapture log({QStringLiteral("Consult")});
        // Delete and the undo and redo keys must reach the slot without changing the views. Ctrl+Y
        // stands for the four in the log check.
        for (const QKeySequence& key : {QKeySequence(Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Z),
                                        QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::Key_Delete)})
            tab.core()->slotHandleShortCut(key);
        QVERIFY(log.contains(QStringLiteral("slotHandleShortCut: Ctrl+Y")));
        QVERIFY(!tab.core()->isViewMaximized());
    }

    void spaceTogglesOverlaysAndCaption()
    {
        STab tab;
        viewdeck::CView2D* view = showRadiograph(tab);
        QVERIFY(view);
        // The caption has to be visible at the start, or its later change would prove nothing.
        QVERIFY(view->getInfoTextVisible(viewdeck::CView::InfoTopRight));
        const bool before = view->getAllOverlayVisibleState();
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(view->getAllOverlayVisibleState(), !before);
        // The caption is compared with the overlays' state, not with its own earlier one: the key
        // has to keep the two in step, not just flip each.
        QCOMPARE(view->getInfoTextVisible(viewdeck::CView::InfoTopRight), !before);
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(view->getAllOverlayVisibleState(), before);
        QCOMPARE(view->getInfoTextVisible(viewdeck::CView::InfoTopRight), before);
        dropPatient();
    }

    void viewMenus()
    {
        STab tab;
        viewdeck::CView2D* image = showRadiograph(tab);
        QVERIFY(image);
        // select() makes the second view the current one and returns it, and openContent then
        // fills the current view. The radiograph stays in the first view and the third is left
        // empty, which gives one view for each kind of menu.
        viewdeck::CView* contentView = STab::select(tab.core()->viewWidget()->views().at(1));
        SConsultContent bracket = content(2, QStringLiteral("Metal_bracket.jpg"), QStringLiteral("Metal bracket"));
        // Set by hand because the favorites entry depends on it: a content that is a favorite is
        // offered the removal.
        bracket.bFavorite = true;
        QVERIFY(tab.core()->openContent(bracket));
        viewdeck::CView* empty = tab.core()->viewWidget()->views().at(2);

        struct SCase { viewdeck::CView* view = nullptr; QStringList entries; };
        // A content has properties to show and a patient image has not, so Property is disabled
        // there, while only the image can be added to the contents. The empty view gets no menu at
        // all.
        for (const SCase& c : {SCase {contentView, {"Presentation Mode On", "Remove from Favorites", "Property"}},
                               SCase {image, {"Presentation Mode On", "Add Consult Contents", "Property (off)"}},
                               SCase {empty, {}}}) {
            // The caller owns the menu that createViewMenu returns. The scoped pointer deletes it
            // at the end of each round and accepts the null of the empty view.
            QScopedPointer<QMenu> menu(tab.core()->createViewMenu(c.view));
            QCOMPARE(entries(menu.data()), c.entries);
            if (menu)
                QCOMPARE(menu->objectName(), QStringLiteral("ContextMenu"));
        }
        // A right click while zooming only ends the zoom.
        tab.core()->toolBar()->getFirstToolBar()->findAction(CConsultToolBar::eZoom)->trigger();
        QCOMPARE(tab.core()->toolBar()->getCheckedButton(), int(CConsultToolBar::eZoom));
        // The return value tells whether a tool was ended. The first call finds zoom and leaves no
        // button checked, which reads as -1; the second finds nothing and returns false.
        QVERIFY(tab.core()->stopViewTool());
        QCOMPARE(tab.core()->toolBar()->getCheckedButton(), -1);
        QVERIFY(!tab.core()->stopViewTool());
        dropPatient();
    }

    void savingAViewAsAContent()
    {
        STab tab;
        viewdeck::CView2D* view = showRadiograph(tab);
        QVERIFY(view);
        // The view carries its patient image as a dynamic property; this is the value the saving
        // works from.
        const CRecordsetImage image = view->property("recordsetimage").value<CRecordsetImage>();
        const QString path = CConsultUICore::capturedContentPath(image);
        // The ending is added to the full file name and does not replace the old one:
        // 20240201_0001.dcm becomes 20240201_0001.dcm_captured.jpg.
        QCOMPARE(path, getImagesFolder() + QStringLiteral("/20240201_0001.dcm_captured.jpg"));
        // A file left by an earlier run would spoil both checks of whether this run has written
        // it.
        QFile::remove(path);
        CModalDriver driver;
        bool fileBeforeDialog = false;
        // Without the right to edit shared contents: the warning, no file.
        driver.expectMessage();
        tab.core()->addConsultContent(view, image);
        QCOMPARE(driver.messageTexts(), QStringList {"The function has not been enabled in  user account."});
        QVERIFY(!QFile::exists(path));
        kpquellarclient::x9ds::SAccountInfo user;
        user.bSharedContentsEdit = true;
        // The account belongs to the shared hub, so the right granted here is taken back at the
        // end of the test.
        m_standin.hub()->account()->setLoginedUser(user);
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CConsultContentsEditDialog*>(widget);
            if (!dialog)
                return false;
            // Read while the dialog is up. A missing or undecodable file loads as a null image
            // with Format_Invalid, so true means that a complete picture was already on disk.
            fileBeforeDialog = QImage(path).format() != QImage::Format_Invalid;
            QTimer::singleShot(0, dialog, &QDialog::reject);
            return true;
        });
        m_standin.mark();
        tab.core()->addConsultContent(view, image);
        // Nothing pending means that the dialog did appear; without this the flag below could be
        // false for two different reasons.
        QVERIFY(!driver.pending());
        QVERIFY(fileBeforeDialog);
        const QStringList requests = m_standin.requests();
        QVERIFY(requests.contains(QStringLiteral("GET /api/v1/consultds/categories")));
        QVERIFY(requests.contains(QStringLiteral("GET /api/v1/consultds/cartedcategories")));
        // The dialog was rejected, so loading its categories may be the only traffic and no file
        // may go up.
        QVERIFY(!requests.contains(QStringLiteral("POST /api/v1/fs/sysfiles")));

        // OK on a user leaf category: uploaded, then the success message.
        driver.expect([](QWidget* widget) {
            auto* dialog = qobject_cast<CConsultContentsEditDialog*>(widget);
            if (!dialog)
                return false;
            // The form is filled from the event loop, once the handler has returned.
            QTimer::singleShot(0, dialog, [dialog] {
                // The iterator also visits nested items, which is needed because the category
                // wanted may sit below another one. The category is stored in column 1 under its
                // own role and compared by name.
                for (QTreeWidgetItemIterator it(dialog->form().tree); *it; ++it) {
                    if ((*it)->data(1, CConsultDtMan::kCategoryRole).value<SConsultCategory>().strCategoryName
                        == QLatin1String("Before and After"))
                        dialog->form().tree->setCurrentItem(*it);
                }
                // The name typed here also becomes the name of the uploaded file: "Lateral ceph"
                // is later asked for as Lateral%20ceph.jpg.
                dialog->form().name->setText(QStringLiteral("Lateral ceph"));
                dialog->form().ok->click();
                if (dialog->isVisible())
                    dialog->reject(); // never left open
            });
            return true;
        });
        driver.expectMessage();
        m_standin.mark();
        tab.core()->addConsultContent(view, image);
        // The dialog and the message are both still expected here, and the message only follows
        // the upload, so this waits until both have come.
        QTRY_VERIFY(!driver.pending());
        // The driver still holds the warning from the first part of the test, so the last message
        // is the one to check.
        QCOMPARE(driver.messages().last().title, QStringLiteral("SUCCESS"));
        QCOMPARE(driver.messages().last().text, QStringLiteral("The content is saved successfully."));
        // The content goes up; the server makes the picture's thumbnail once its name is free.
        QList<QJsonObject> uploads;
        // Requests to this path that carried no form fields show up as empty objects and are left
        // out, so that only real uploads are counted.
        for (const QJsonObject& sent : m_standin.fields(QStringLiteral("/api/v1/fs/sysfiles"))) {
            if (!sent.isEmpty())
                uploads << sent;
        }
        QCOMPARE(uploads.size(), 1);
        const QStringList sent = m_standin.requests();
        const int list = sent.indexOf(QStringLiteral("GET /api/v1/fs/sysfilesbytype/type/UTH"));
        // indexOf gives -1 for a missing request, which this rules out. It cannot be 0 either, as
        // the dialog's own requests come first.
        QVERIFY(list > 0);
        QCOMPARE(sent.indexOf(QStringLiteral("GET /api/v1/fs/sysfilesforthumbnailbytypeandname/type/SCU/name/Lateral%20ceph.jpg")),
                 list + 1);
        QCOMPARE(uploads.first().value(QStringLiteral("contentType")).toString(), QStringLiteral("3"));
        QCOMPARE(uploads.first().value(QStringLiteral("contentExt")).toString(), QStringLiteral("jpg"));
        QVERIFY(m_standin.requests().contains(QStringLiteral("GET /api/v1/consultds/cartedcategories")));
        // An account without the right again, which is what the warning at the start of this test
        // relies on.
        m_standin.hub()->account()->setLoginedUser(kpquellarclient::x9ds::SAccountInfo());
        dropPatient();
    }

    void presentationMode()
    {
        STab tab;
        viewdeck::CView2D* view = showRadiograph(tab);
        QVERIFY(view);
        // Given the strip as its parent, the item enters the list and belongs to it. It makes sure
        // that the presentation has a content to show.
        new CContentListWidgetItem(content(2, QStringLiteral("Metal_bracket.jpg"), QStringLiteral("Metal bracket")),
                                   tab.core()->contentStrip(), false);
        // There is only one view widget. It moves into the presentation and back, and the ancestor
        // checks follow this same pointer.
        viewdeck::CWidget* widget = tab.core()->viewWidget();
        QVERIFY(!tab.page->isFullScreen());
        // The user works in the tab: its window active, the search field with the keys.
        tab.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tab.page.data()));
        // The focus is put in a known place so that the end of the test can tell whether it has
        // returned there.
        QLineEdit* field = tab.core()->searchItem()->getSearchField();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        tab.core()->slotHandleShortCut(QKeySequence(Qt::CTRL | Qt::Key_Return));
        CConsultPresentationView* presentation = tab.core()->presentationView();
        QVERIFY(presentation && tab.core()->isPresentationVisible());
        QVERIFY(presentation->isAncestorOf(widget));
        QVERIFY(tab.page->windowState() & Qt::WindowFullScreen);
        // Its strip: the held recordset's images and the tab's contents.
        auto* strip = qobject_cast<CConsultPresentationThumbnailViewer*>(presentation->thumbnailViewer());
        QVERIFY(strip);
        QCOMPARE(presentation->currentRecordset().getRecordsetKey(), kFirstVisit);
        QVERIFY(strip->imageList()->count() > 0);
        QCOMPARE(strip->contentList()->count(), tab.core()->contentStrip()->count());
        // Shown, both lists fit their heights to their rows.
        strip->show();
        for (QListWidget* list : {static_cast<QListWidget*>(strip->imageList()), static_cast<QListWidget*>(strip->contentList())}) {
            // QRect::bottom() is the last pixel inside, hence the + 1. Three rows of 20 starting
            // at 0 end at 59, and 59 + 1 - 0 gives 60.
            const int rows = list->visualItemRect(list->item(list->count() - 1)).bottom() + 1
                             - list->visualItemRect(list->item(0)).top();
            // A list never gets lower than 10, even if its rows need less.
            QTRY_COMPARE(list->height(), qMax(10, rows));
        }
        // The menus know the mode.
        QScopedPointer<QMenu> menu(tab.core()->createViewMenu(view));
        // In the presentation the first entry offers the way out, and the patient information
        // entry is added at the end.
        QCOMPARE(entries(menu.data()), QStringList({"Presentation Mode Off", "Add Consult Contents", "Property (off)",
                                                    "Patient Information (On/Off)"}));
        // Tool items 0 and 1 pan and zoom the views; 2 is not this tab's.
        presentation->onToolBarItemChanged(nullptr, 0, 0, true);
        QVERIFY(controllerOf(view)->panningEnabled());
        presentation->onToolBarItemChanged(nullptr, 0, 1, true);
        QVERIFY(controllerOf(view)->zoomingEnabled());
        presentation->onToolBarItemChanged(nullptr, 0, 2, true);
        // Off again by the same keys pressed in the presentation's own window:
        // the views come back to the tab, the window as it was.
        QVERIFY(QTest::qWaitForWindowExposed(presentation));
        // Asked for explicitly because no window manager does it under Xvfb, and shortcuts only
        // work in the active window.
        presentation->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), presentation);
        QTest::keyClick(presentation, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!tab.core()->isPresentationVisible());
        QVERIFY(tab.page->isAncestorOf(widget));
        QVERIFY(!(tab.page->windowState() & Qt::WindowFullScreen));
        // The keys come back to the tab where they were, with no window manager to hand them over.
        QTRY_COMPARE(QApplication::activeWindow(), tab.page.data());
        QTRY_VERIFY(field->hasFocus());
        // reset() deletes the menu from the presentation before the new one is kept.
        menu.reset(tab.core()->createViewMenu(view));
        // value(0) gives an empty string for a list without entries, so a missing menu fails the
        // comparison and does not crash.
        QCOMPARE(entries(menu.data()).value(0), QStringLiteral("Presentation Mode On"));
        dropPatient();
    }

    // The presentation belongs to the main window and covers it, whichever
    // window is active (none, or another one) when it starts; the strip's pin
    // button shows its two pictures.
    void presentationCoversTheMainWindow_data()
    {
        // Qt Test runs the test once per row. The column's name and type must match the QFETCH in
        // the test.
        QTest::addColumn<bool>("otherActive");
        QTest::newRow("no window active") << false;
        QTest::newRow("another window active") << true;
    }
    void presentationCoversTheMainWindow()
    {
        QFETCH(bool, otherActive);
        STab tab;
        QVERIFY(showRadiograph(tab));
        QWidget other;
        QVERIFY(ktest::makeActiveWindow(otherActive, other));
        // The main window is taken from the page and not from the active window, since the second
        // row has a foreign window active.
        QWidget* main = tab.page->window();
        tab.core()->slotHandleShortCut(QKeySequence(Qt::CTRL | Qt::Key_Return));
        CConsultPresentationView* presentation = tab.core()->presentationView();
        QVERIFY(presentation && tab.core()->isPresentationVisible());
        QCOMPARE(presentation->parentWidget(), main);
        QVERIFY(main->windowState() & Qt::WindowFullScreen);
        QTRY_COMPARE(presentation->geometry(), QRect(QPoint(0, 0), main->size()));

        auto* pin = presentation->thumbnailViewer()->findChild<QPushButton*>(QStringLiteral("btnPinPopup"));
        QVERIFY(pin);
        // Images of different formats do not compare equal, so everything compared here is first
        // converted to the same one.
        const QImage down = QImage(QStringLiteral(":/images/topicon/btn_pindown.png")).convertToFormat(QImage::Format_ARGB32);
        const QImage up = QImage(QStringLiteral(":/images/topicon/btn_pinup.png")).convertToFormat(QImage::Format_ARGB32);
        // Missing resources would load as null images and equal pictures could not tell the two
        // states apart, so both are ruled out before the button is looked at.
        QVERIFY(!down.isNull() && !up.isNull() && down != up);
        // With the icon size equal to the picture's, the pixmap is not scaled and can be compared
        // pixel by pixel.
        QCOMPARE(pin->iconSize(), down.size());
        const auto shown = [&](QIcon::State state) {
            return pin->icon().pixmap(pin->iconSize(), QIcon::Normal, state).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        QCOMPARE(shown(QIcon::Off), down);
        QCOMPARE(shown(QIcon::On), up);
        QCOMPARE(pin->toolTip(), QStringLiteral("Pin"));

        tab.core()->slotHandleShortCut(QKeySequence(Qt::CTRL | Qt::Key_Return));
        QTRY_VERIFY(!tab.core()->isPresentationVisible());
        QVERIFY(!(main->windowState() & Qt::WindowFullScreen));
        dropPatient();
    }

    void capturesGoIntoTheSelectedRecordset()
    {
        STab tab;
        viewdeck::CView2D* view = showRadiograph(tab);
        QVERIFY(view);
        CUIFXToolBarEx* bar = tab.core()->toolBar()->getFirstToolBar();
        // The flag is passed on with the capture signal; the upload is expected with and without
        // overlays.
        struct SCase { int item = 0; bool withOverlays = false; };
        for (const SCase& c : {SCase {CConsultToolBar::eCaptureViewFrame, false},
                               SCase {CConsultToolBar::eCaptureSelected, true},
                               SCase {CConsultToolBar::eCaptureRegion, true}}) {
            bar->findAction(c.item)->trigger();
            // Fetched again in each round, after the tool was switched on.
            CCaptureOverlayWidget* overlay = tab.core()->captureOverlay();
            QVERIFY(overlay);
            QVERIFY(overlay->isVisible());
            m_standin.mark();
            // Stands for the user's click on the overlay. The upload is checked right after it
            // without waiting, so it has to be finished when the signal returns.
            emit overlay->signalCapture(c.withOverlays);
            QVERIFY2(m_standin.requests().contains(kImageUpload), qPrintable(m_standin.requests().join('\n')));
            // A capture ends its tool, which also leaves the bar ready for the next round.
            QVERIFY(!bar->isItemChecked(c.item));
        }
        // The overlay of the selected-window capture follows the selected view.
        bar->findAction(CConsultToolBar::eCaptureSelected)->trigger();
        const QRect first = tab.core()->captureOverlay()->geometry();
        // The tool stays on while another view is selected, so the overlay has to move and not
        // close.
        STab::select(tab.core()->viewWidget()->views().at(1));
        QVERIFY(tab.core()->captureOverlay()->isVisible());
        QVERIFY(tab.core()->captureOverlay()->geometry() != first || first.isEmpty());
        bar->findAction(CConsultToolBar::eCaptureSelected)->trigger(); // unchecked: the overlay goes
        QVERIFY(!tab.core()->captureOverlay()->isVisible());

        // Without a recordset nothing is uploaded.
        dropPatient();
        // The hub is emptied first and the tab told afterwards, with an empty chart number, so
        // that it lets go of the recordset it holds.
        tab.core()->slotPatientChanged(QString());
        CLogCapture log({QStringLiteral("Consult")});
        m_standin.mark();
        // Called directly, as if the overlay had already been confirmed. The log line shows that
        // the capture stopped for want of a recordset and not for some other reason.
        tab.core()->slotDoCaptureViewFrame();
        QVERIFY(log.contains(QStringLiteral("uploadCaptureImageToServer : recordset stage is empty")));
        QVERIFY(!m_standin.requests().contains(kImageUpload));
    }
};

KALVORA_TEST_MAIN(TestConsultTools)
#include "test_consulttools.moc"
