// The consultation tab's pointer tool and keyboard shortcuts.
#include "cconsultuicore.h"
#include "cdurablefile.h"

#include "ccreatebase.h"
#include "cconsultcontentseditdialog.h"
#include "createoutcome.h"
#include "ccontrolitemsearch.h"
#include "cfeaturesecurity.h"
#include "ccontrolitemrecordset.h"
#include "cuifxtabpage.h"
#include "cuifxmessagedialog.h"
#include "cuifxworkspace.h"
#include "hub/ccommonstore.h"
#include "labeltext.h"
#include "programfolders.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"
#include "cpointertooldialog.h"
#include "cscreenkeyboard.h"
#include "cshortcut.h"
#include "cuifxtabpage.h"
#include "layout/clayout.h"
#include "logsink.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMenu>
#include <QScopedPointer>
#include <QScreen>
#include <QTimer>
#include <QGridLayout>

namespace kalvora {

// Creates the dialog and its helper on the first use and does nothing on later calls, so the exit
// signal is connected once.
void CConsultUICore::createPointerTool()
{
    if (m_pPointerHelper || !m_widget)
        return;
    auto* dialog = new CPointerToolDialog(m_widget); // the views widget owns it
    m_pPointerHelper = new CPointerToolDialogHelper(m_widget, dialog);
    m_pPointerHelper->setParent(this);
    connect(m_pPointerHelper, &CPointerToolDialogHelper::signalPointerExit, this, &CConsultUICore::slotPointerExit);
}

bool CConsultUICore::isPointerDialogVisible() const { return m_pPointerHelper && m_pPointerHelper->isDialogVisible(); }

// Starting the pointer releases the checked tool and disables the others. They stay disabled until
// the helper reports the exit and slotPointerExit enables them again.
void CConsultUICore::slotPointer(VBOOL bChecked)
{
    log(Logsink::Info, QStringLiteral("slotPointer(%1)").arg(bChecked ? 1 : 0));
    createPointerTool();
    if (m_pToolBar)
        m_pToolBar->clearCheckedButton();
    setToolsEnabled(false);
    if (!m_pPointerHelper)
        return;
    m_pPointerHelper->setWidget(m_widget);
    m_pPointerHelper->applyPointerToViews();
}

void CConsultUICore::slotPointerExit() { setToolsEnabled(true); }

// Needs the tab page, since the shortcuts are bound to it; a call before the page exists creates
// nothing and can be repeated later.
void CConsultUICore::createShortcuts()
{
    if (m_pShortcut || !m_pTabPage)
        return;
    m_pShortcut = new CShortcut(m_pTabPage);
    m_pShortcut->setParent(this);
    connect(m_pShortcut, &CShortcut::signalShotcutActivated, this, &CConsultUICore::slotHandleShortCut);
}

// The search counts as active while its field has the focus or the screen keyboard runs. The Enter
// key depends on this to choose between searching and maximizing a view.
bool CConsultUICore::isSearchActive() const
{
    if (!m_pSearchItem)
        return false;
    const CScreenKeyboard* keyboard = m_pSearchItem->getScreenKeyboard();
    return (m_pSearchItem->getSearchField() && m_pSearchItem->getSearchField()->hasFocus())
        || (keyboard && keyboard->isRunning());
}

void CConsultUICore::closeScreenKeyboard()
{
    if (CScreenKeyboard* keyboard = m_pSearchItem ? m_pSearchItem->getScreenKeyboard() : nullptr)
        keyboard->close();
}

void CConsultUICore::toggleMaximizedView()
{
    viewdeck::CView* view = m_widget ? m_widget->selectedView() : nullptr;
    // Leaving here keeps m_bViewMaximized unchanged, so the flag continues to match the layout.
    if (!view || !m_widget->layout())
        return;
    if (m_bViewMaximized) {
        m_widget->layout()->restoreLayout();
        // Restoring gives all views their tiles back, so all are fitted again; maximizing below
        // needs this for the enlarged view alone.
        for (viewdeck::CView* each : m_widget->views())
            fitView(each);
    } else {
        m_widget->layout()->maximizeView(view);
        fitView(view);
    }
    m_bViewMaximized = !m_bViewMaximized;
}

// While the presentation is visible it handles the toggle itself. Otherwise the selected view is
// changed if it is a 2D view, and nothing happens for other types.
void CConsultUICore::toggleOverlays()
{
    if (isPresentationVisible()) {
        m_pPresentationView->toggleOverlaysAndInfo();
        return;
    }
    auto* view = qobject_cast<viewdeck::CView2D*>(m_widget ? m_widget->selectedView() : nullptr);
    if (!view)
        return;
    // The new state is the opposite of the stored one and goes to all the overlay types and the
    // info text below, so parts that had been switched singly end up alike.
    const bool shown = !view->getAllOverlayVisibleState();
    for (int type = 0; type <= 7; ++type)
        view->setOverlaysVisible(static_cast<viewdeck::EOverlayType>(type), shown, QString());
    view->setOverlaysVisible(viewdeck::OverlayTextInfo, shown, QString());
    view->setInfoVisible(viewdeck::CView::InfoTopRight, shown);
    // Storing the state makes the next toggle go the other way. slotDoCaptureRegion also reads it
    // to restore the view after a grab.
    view->setAllOverlayVisibleState(shown);
}

// Receives the keys of the tab page and of the presentation window, which has its own shortcut
// object connected here.
void CConsultUICore::slotHandleShortCut(QKeySequence keyseq)
{
    log(Logsink::Info, QStringLiteral("slotHandleShortCut: %1").arg(keyseq.toString(QKeySequence::PortableText)));
    // Just the first key of the sequence counts. An empty sequence becomes 0, which matches no
    // case.
    const int key = keyseq.isEmpty() ? 0 : keyseq[0];
    switch (key) {
    case Qt::Key_Escape:
        // Closing the screen keyboard does not end the Escape handling: the tools are unchecked by
        // the same key press.
        if (isSearchActive())
            closeScreenKeyboard();
        // While the pointer dialog is open, Escape leaves the tools and the popups alone.
        if (isPointerDialogVisible())
            return;
        uncheckAllTools();
        if (m_pPresentationView)
            m_pPresentationView->closePopups();
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Enter typed during a search must start the search and leave the layout as it is, so this
        // test comes first.
        if (isSearchActive()) {
            searchPatients(m_pSearchItem->getSearchField()->text());
            return;
        }
        toggleMaximizedView();
        break;
    case Qt::Key_Space:
        toggleOverlays();
        break;
    // The modifier is part of the key value, so Ctrl+Enter does not reach the plain Enter case
    // above.
    case int(Qt::CTRL) | Qt::Key_Enter:
    case int(Qt::CTRL) | Qt::Key_Return:
        slotSwitchPresentationMode();
        break;
    default:
        break; // Z, Ctrl+Z, Ctrl+Y and Delete do nothing here
    }
}

// ---- the views' menu ----

void CConsultUICore::onViewMouseEvent(viewdeck::CView* view, const viewdeck::SMouseEventData& mouse)
{
    if (view && mouse.eventType == QEvent::MouseButtonDblClick && mouse.button == Qt::LeftButton) {
        // The delay lets the double click be handled to its end before the views widget changes
        // windows. The timer is bound to this object and does not fire once it is deleted.
        QTimer::singleShot(200, this, &CConsultUICore::slotSwitchPresentationMode);
        return;
    }
    if (!view || mouse.eventType != QEvent::MouseButtonPress || mouse.button != Qt::RightButton
        || isPointerDialogVisible())
        return;
    if (isPresentationVisible() && m_pPresentationView->isPointerDialogVisible())
        return;
    // A right click does one thing at a time: it ends a running tool of the tab, or else resets
    // the presentation's tools, or else opens the menu. A second click is needed for the menu
    // after a tool.
    if (stopViewTool())
        return; // the right click only ended the tool
    if (isPresentationVisible() && m_pPresentationView->toolBar() && m_pPresentationView->toolBar()->isAnyToolActive()) {
        m_pPresentationView->toolBar()->resetCommonTools();
        return;
    }
    // The menu belongs to this function and is deleted when it closes. It is null for a view that
    // shows neither a content nor a patient image.
    QScopedPointer<QMenu> menu(createViewMenu(view));
    // The view reports the click in screen coordinates already.
    if (menu)
        menu->exec(QPoint(qRound(mouse.x), qRound(mouse.y)));
}

// What a view shows is read from its dynamic properties, and a content takes precedence over a
// patient image. An unset property, or a null view, gives an invalid value that converts to
// neither, so the result is null.
QMenu* CConsultUICore::createViewMenu(viewdeck::CView* view)
{
    const QVariant shownContent = view ? view->property("content") : QVariant();
    const QVariant shownImage = view ? view->property("recordsetimage") : QVariant();
    // The menu's actions can run after the view is gone; they test this guarded pointer before
    // using it.
    QPointer<viewdeck::CView> target(view);
    if (shownContent.canConvert<SConsultContent>()) {
        // The actions keep this copy, so they work on the content the menu was opened for even if
        // the view shows another one by then.
        const SConsultContent content = shownContent.value<SConsultContent>();
        QMenu* menu = newViewMenu();
        menu->addAction(content.bFavorite ? msg("Remove from Favorites") : msg("Add to Favorites"), this,
                        [target, content] {
                            if (target)
                                CConsultDtMan::getInstance()->putFavoritedCategoriesByContentIDAndIsFavorite(
                                    target, content);
                        });
        menu->addAction(msg("Property"), this, [this, content] { editContentProperty(content); });
        return menu;
    }
    if (!shownImage.canConvert<CRecordsetImage>())
        return nullptr;
    const CRecordsetImage image = shownImage.value<CRecordsetImage>();
    // 3D photos get no menu; addConsultContent could not capture them, as it needs a 2D view.
    if (image.getModality() == QLatin1String("Photo_3D"))
        return nullptr;
    QMenu* menu = newViewMenu();
    menu->addAction(msg("Add Consult Contents"), this, [this, target, image] {
        if (target)
            addConsultContent(target, image);
    });
    menu->addAction(msg("Property"))->setEnabled(false);
    if (isPresentationVisible()) {
        menu->addAction(msg("Patient Information (On/Off)"), this, [this, target] {
            if (target && m_pPresentationView)
                m_pPresentationView->toggleViewPatientInfo(target);
        });
    }
    menu->setToolTipsVisible(true);
    QFont font = menu->font();
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    // The configured font family replaces the menu's own when one is set; an empty setting keeps
    // the default.
    if (settings && !settings->getSharingSettingData()->getEnvironment()->getFont().isEmpty())
        font.setFamily(settings->getSharingSettingData()->getEnvironment()->getFont());
    // The entries read whole: they elide only past a third of the screen's width.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // A screen 1920 wide leaves 640, one 480 wide would leave 160 and is raised to 190, and
    // without a screen the width of 1280 gives 426.
    const int room = qMax(190, (screen ? screen->availableGeometry().width() : 1280) / 3);
    elideText(menu, font, room);
    return menu;
}

// The menu with its first entry, the presentation switch.
QMenu* CConsultUICore::newViewMenu()
{
    // The menu's parent is the window the user is looking at. The cast gives both branches of the
    // condition a common pointer type.
    auto* menu = new QMenu(isPresentationVisible() ? static_cast<QWidget*>(m_pPresentationView.data()) : m_pWorkspace);
    menu->setObjectName(QStringLiteral("ContextMenu"));
    menu->addAction(isPresentationVisible() ? msg("Presentation Mode Off") : msg("Presentation Mode On"), this,
                    [this] {
                        log(Logsink::Debug, QStringLiteral("Presentation On/Off"));
                        slotSwitchPresentationMode();
                    });
    return menu;
}

// ---- presentation ----

bool CConsultUICore::isPresentationVisible() const { return m_pPresentationView && m_pPresentationView->isVisible(); }

// Toggles the presentation. The window is created on the first switch and kept, so its connections
// are made once and a slot does not run twice for one signal.
void CConsultUICore::slotSwitchPresentationMode()
{
    if (!m_widget)
        return;
    if (!m_pPresentationView) {
        // The main window owns it and is the window it covers.
        m_pPresentationView = new CConsultPresentationView(m_pTabPage ? m_pTabPage->window() : nullptr);
        m_pPresentationView->createControls();
        m_pPresentationView->setViewWidget(m_widget);
        CConsultPresentationView* view = m_pPresentationView;
        // The presentation is a window of its own: the tab page's keys do not reach it.
        auto* keys = new CShortcut(view); // the presentation owns it
        connect(keys, &CShortcut::signalShotcutActivated, this, &CConsultUICore::slotHandleShortCut);
        connect(view, &CConsultPresentationView::signalRecordsetImageDoubleClicked, this,
                &CConsultUICore::slotRecordsetImageDoubleClicked);
        connect(view, &CConsultPresentationView::signalDragRecordsetImage, this, &CConsultUICore::slotDragRecordsetImage);
        connect(view, &CConsultPresentationView::signalContentDoubleClicked, this,
                &CConsultUICore::slotContentDoubleClicked);
        connect(view, &CConsultPresentationView::signalDragContent, this, &CConsultUICore::slotDragContent);
        connect(view, &CPresentationView::signalFullscreenClosed, this, &CConsultUICore::slotPresenstaionViewClosed);
        connect(view, &CPresentationView::signalPanning, this, &CConsultUICore::slotPanning);
        connect(view, &CPresentationView::signalZooming, this, &CConsultUICore::slotZooming);
        // In the presentation this signal captures the selected view, not the whole frame: it goes
        // to slotCaptureSelectedWindow, which opens the overlay first.
        connect(view, &CPresentationView::signalCaptureViewFrame, this, &CConsultUICore::slotCaptureSelectedWindow);
        // The pointer's capture takes the whole frame at once, with no overlay to confirm it.
        connect(view, &CPresentationView::signalPointerCaptureViewFrame, this,
                [this](bool) { slotDoCaptureViewFrame(); });
        // This one runs the other way: the core tells the presentation which view received an
        // image.
        connect(this, &CConsultUICore::signalSetImageToView, view, &CConsultPresentationView::slotSetImageToView);
        connect(view, &CPresentationView::signalPresentViewClosed, this, &CConsultUICore::slotPresentViewClosed);
    }
    if (isPresentationVisible()) {
        // Closing continues in slotPresenstaionViewClosed when the window sends
        // signalFullscreenClosed.
        m_pPresentationView->closePresentation();
        return;
    }
    uncheckAllTools();
    // The recordset and the contents are handed over at each opening, since both may have changed
    // since the window was last shown.
    m_pPresentationView->setCurrentRecordset(m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset());
    m_pPresentationView->setConsultContents(allContents());
    m_pPresentationView->showPresentation();
}

void CConsultUICore::slotPresenstaionViewClosed()
{
    // Adding the widget to the tab page's layout takes it back from the presentation window.
    if (m_pViewsLayout && m_widget)
        m_pViewsLayout->addWidget(m_widget);
    // The layout gives the widget its size after this slot has returned, so the pictures are
    // fitted a little later, to the final size.
    QTimer::singleShot(100, this, &CConsultUICore::slotResizeTabpage);
}

void CConsultUICore::slotPresentViewClosed()
{
    if (m_pToolBar)
        m_pToolBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

void CConsultUICore::slotResizeTabpage()
{
    // Without the views widget the loop runs over an empty list. Views other than 2D are passed
    // over.
    for (viewdeck::CView* view : m_widget ? m_widget->views() : QList<viewdeck::CView*>()) {
        if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view))
            view2D->transformImageToFit(QString());
    }
}

QString CConsultUICore::capturedContentPath(const CRecordsetImage& image)
{
    // The suffix follows the complete file name: "a.png" becomes "a.png_captured.jpg", so "a.png"
    // and "a.bmp" do not share a file.
    return QDir(getImagesFolder()).absoluteFilePath(image.getFileName() + QStringLiteral("_captured.jpg"));
}

// Writes the view's picture with its overlays to a file, lets the user name it and choose a
// category, and then hands the file to the data manager. Without the right to change shared data
// it ends before anything is written.
void CConsultUICore::addConsultContent(viewdeck::CView* view, const CRecordsetImage& image)
{
    CFeatureSecurity security(m_pWorkspace);
    if (!security.checkAccess(CFeatureSecurity::eModifySharedData))
        return;
    // An image file name never leaves the images folder.
    const QString name = image.getFileName();
    // The name becomes part of a path, so one with a separator, such as "x/a.png", is refused, as
    // are ".." and an empty name. The path then stays empty and the user gets the warning below.
    const bool confined = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
                       && name != QLatin1String("..");
    const QString path = confined ? capturedContentPath(image) : QString();
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    // A view that is not 2D yields a null picture and ends in the same warning.
    const QImage picture = view2D ? view2D->captureImage(viewdeck::CView2D::CaptureWithOverlays, 1.0f) : QImage();
    // A picture that cannot be written opens no editor.
    if (path.isEmpty() || picture.isNull() || !kalvora::CDurableFile::savePicture(picture, path, "JPG")) {
        warn(msg("Failed to write the captured image."));
        return;
    }
    // The earlier value is restored at the end instead of false, so a call made while the core is
    // already busy does not clear that state too soon.
    const bool wasBusy = m_bBusy;
    m_bBusy = true;
    {
        // The dialog runs its own event loop, so other slots can be called while it is open. The
        // inner block destroys it before the busy flag is restored.
        CConsultContentsEditDialog dialog(m_pWorkspace, CConsultContentsEditDialog::kCaptureMode, path,
                                          SConsultContent());
        SConsultCategory category;
        if (dialog.exec() == QDialog::Accepted && dialog.getCurrentCategory(category)) {
            // Success only when the content was stored.
            CConsultDtMan* manager = CConsultDtMan::getInstance();
            // The outcome and the name read below describe the manager's last content, so no other
            // content call may come between.
            const bool saved = manager->addContentFile(category.nCategoryId, dialog.getContentName().trimmed(), path);
            // A lost answer: what the check of the server found.
            const QString checked = kalvora::createOutcomeText(
                manager->lastContentOutcome(), 0, msg("The content \"%1\"").arg(manager->lastContentName()));
            const int lost = manager->lastContentOutcome();
            // These outcomes come first because their text tells what the check found, which the
            // plain success or failure message would hide. The saved flag still selects the title
            // and the icon.
            if (lost == kpquellarclient::CCreateBase::eFoundFirst || kpquellarclient::CCreateBase::inDoubt(lost)
                || lost == kpquellarclient::CCreateBase::eNotFound)
                showMessageBox(msg(saved ? "INFORMATION" : "WARNING"), checked, saved ? 1 : 2, m_pWorkspace);
            else if (saved)
                showMessageBox(msg("SUCCESS"), msg("The content is saved successfully."), 1, m_pWorkspace);
            else
                warn(msg("The content could not be saved."));
        }
    }
    m_bBusy = wasBusy;
    // Both lists are requested again after the dialog, also when it was cancelled.
    CConsultDtMan::getInstance()->requestCategories();
    CConsultDtMan::getInstance()->requestCartedCategories();
}

// The dialog receives the content itself and its result is not looked at: the category lists are
// requested again whether it was accepted or cancelled.
void CConsultUICore::editContentProperty(const SConsultContent& content)
{
    CFeatureSecurity security(m_pWorkspace);
    if (!security.checkAccess(CFeatureSecurity::eModifySharedData))
        return;
    // The flag is kept and restored as in addConsultContent, and the block again limits the
    // dialog's life to the busy time.
    const bool wasBusy = m_bBusy;
    m_bBusy = true;
    {
        CConsultContentsEditDialog dialog(dialogParent(), CConsultContentsEditDialog::kEditMode, QString(), content);
        dialog.exec();
    }
    m_bBusy = wasBusy;
    CConsultDtMan::getInstance()->requestCategories();
    CConsultDtMan::getInstance()->requestCartedCategories();
}

} // namespace kalvora
