#pragma once
// Drives the main window as a user does: tabs opened by their buttons, a
// patient chosen by search and click on the patient tab, combo box items
// chosen from their pop-ups, and what a page shows read back once its loading has settled.

#include "aplugin.h"
#include "controller/cviewtitle.h"
#include "layout/tile.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "layout/clayout.h"
#include "mainwindow/ckalvoramainwindow.h"
#include "patient/cpatientdata.h"
#include "tabbar/ctabbarbutton.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"
#include "popupchoice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QMenu>
#include <QPointer>
#include <QListWidget>
#include <QCursor>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include <functional>

namespace apptest {

// What a tab page shows of its data: texts of labels, buttons, edits, combo
// boxes and item views, and per view its title, information texts, images and
// overlay texts. Hidden widgets count: a hidden list still holds its rows.
inline QStringList shownOnPage(QWidget* page)
{
    QStringList out;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            out << QStringLiteral("label:") + label->text();
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (!edit->text().isEmpty())
            out << QStringLiteral("edit:") + edit->text();
    for (QComboBox* box : page->findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
            out << QStringLiteral("combo:") + box->itemText(i);
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model || qobject_cast<QComboBox*>(view->parentWidget()))
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data(Qt::DisplayRole).toString();
            out << QStringLiteral("row:") + cells.join(QLatin1Char('|'));
        }
    }
    for (viewdeck::CWidget* widget : page->findChildren<viewdeck::CWidget*>()) {
        for (viewdeck::CView* view : widget->views()) {
            if (!view)
                continue;
            if (view->title() && !view->title()->text().isEmpty())
                out << QStringLiteral("title:") + view->title()->text();
            for (int pos = viewdeck::CView::InfoTopLeft; pos <= viewdeck::CView::InfoTopList; ++pos) {
                const auto where = static_cast<viewdeck::CView::EInformationPos>(pos);
                if (view->getInfoTextVisible(where) && !view->getInfoText(where).isEmpty())
                    out << QStringLiteral("info:") + view->getInfoText(where);
            }
            auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
            if (!view2D)
                continue;
            QStringList keys = view2D->getImages();
            for (const QString& image : qAsConst(keys))
                out << QStringLiteral("image:") + image;
            keys.prepend(QString());
            for (const QString& key : qAsConst(keys))
                for (const viewdeck::SOverlayInfo& overlay : view2D->getOverlays(key))
                    for (const QString& text : overlay.texts)
                        if (!text.isEmpty())
                            out << QStringLiteral("overlay:") + overlay.strName + QLatin1Char('=') + text;
        }
    }
    out.sort();
    return out;
}

// The entries of `all` that `some` lacks.
inline QStringList missingFrom(const QStringList& all, const QStringList& some)
{
    QStringList out;
    for (const QString& entry : all)
        if (!some.contains(entry))
            out << entry;
    return out;
}

// The middle of the view's tile, in the deck's pixels.
inline QPoint tileCentre(const viewdeck::CWidget* deck, const viewdeck::CView* view)
{
    const Layout::Tile* tile = view->layoutTile();
    return QRectF(QPointF(tile->leftNorm() * deck->width(), tile->topNorm() * deck->height()),
                  QPointF(tile->rightNorm() * deck->width(), tile->bottomNorm() * deck->height()))
        .center()
        .toPoint();
}

// Right-clicks the image of that modality below scope as a user does: the
// view showing it (or, with an empty modality, the first view showing an
// image), else its thumbnail or slot (clicked first, so that it is the one
// selected); "*" right-clicks the first view whatever it shows. `onMenu`
// gets the menu that opens and the pointer's place on the screen; the menu
// is closed after unless it closed it itself. Says what failed.
inline QString rightClickImage(QWidget* scope, const QString& modality,
                               const std::function<void(QMenu*, const QPoint&)>& onMenu)
{
    bool seen = false;
    QPoint clicked;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen)
            return;
        seen = true;
        const QPointer<QMenu> open(menu);
        onMenu(menu, clicked);
        if (open && open->isVisible())
            open->hide();
    });
    watcher.start(20);
    // The view may open its menu once the press has gone through its scene.
    const auto result = [&] {
        return QTest::qWaitFor([&] { return seen; }, 5000) ? QString() : QStringLiteral("no menu over %1").arg(modality);
    };
    for (viewdeck::CWidget* deck : scope->findChildren<viewdeck::CWidget*>()) {
        viewdeck::CView* view = nullptr;
        if (deck->isVisible() && modality == QLatin1String("*")) {
            view = deck->views().value(0);
        } else if (deck->isVisible() && modality.isEmpty()) {
            for (viewdeck::CView* candidate : deck->views())
                if (!view && candidate->property("recordsetimage").isValid())
                    view = candidate;
        } else if (deck->isVisible()) {
            view = deck->viewByDedicatedModality(modality);
        }
        if (!view || !view->layoutTile())
            continue;
        const QPoint at = tileCentre(deck, view);
        clicked = deck->mapToGlobal(at);
        QCursor::setPos(clicked); // the view's menu opens at the pointer
        QTest::mousePress(deck, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(deck, Qt::RightButton, Qt::NoModifier, at);
        return result();
    }
    for (QListWidget* list : scope->findChildren<QListWidget*>()) {
        for (int i = 0; list->isVisible() && i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            if (item->isHidden() || item->text() != modality || item->data(Qt::DecorationRole).value<QPixmap>().isNull())
                continue;
            list->scrollToItem(item);
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            clicked = list->viewport()->mapToGlobal(at);
            QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, clicked);
            QApplication::sendEvent(list->viewport(), &rightClick);
            return result();
        }
    }
    return QStringLiteral("no image of %1 shown").arg(modality);
}

// The same, then clicks the menu's entry.
inline QString chooseFromImageMenu(QWidget* scope, const QString& modality, const QString& entry)
{
    QStringList offered;
    bool chosen = false;
    const QString failed = rightClickImage(scope, modality, [&](QMenu* menu, const QPoint&) {
        for (QAction* action : menu->actions()) {
            offered << action->text();
            if (action->text().remove(QLatin1Char('&')) == entry && action->isEnabled()) {
                chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                return;
            }
        }
    });
    if (!failed.isEmpty() || chosen)
        return failed;
    return QStringLiteral("no \"%1\" in the menu over %2: %3").arg(entry, modality, offered.join(QLatin1Char(',')));
}

using ktest::chooseInPopup;

class CTabDriver
{
public:
    // `requestLog` is the imaging server's request log: a page has settled
    // only when no more requests arrive.
    CTabDriver(CKalvoraMainWindow* window, QString requestLog)
        : m_window(window)
        , m_requestLog(std::move(requestLog))
    {
    }

    QWidget* page(const QString& tab) const
    {
        auto* plugin = dynamic_cast<kalvora::APlugin*>(m_window->findPlugin(tab));
        return plugin ? plugin->getTabPage() : nullptr;
    }
    QWidget* currentPage() const
    {
        auto* stack = m_window->findChild<QStackedWidget*>();
        return stack ? stack->currentWidget() : nullptr;
    }
    CTabBarButton* tabButton(const QString& tab) const
    {
        for (CTabBarButton* button : m_window->findChildren<CTabBarButton*>())
            if (button->tabName() == tab)
                return button;
        return nullptr;
    }

    // Clicks the tab's button, opening its group first, and waits for its page.
    bool openTab(const QString& tab)
    {
        CTabBarButton* button = tabButton(tab);
        if (!button)
            return false;
        if (button->isHidden()) {
            for (CTabBarButton* group : m_window->findChildren<CTabBarButton*>())
                if (group->group() == button->group() && group->tabName().isEmpty())
                    QTest::mouseClick(group, Qt::LeftButton);
        }
        if (button->isHidden())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return QTest::qWaitFor([&] { return currentPage() == page(tab); }, 10000);
    }

    // The patient is current with its recordsets and their image lists.
    static bool patientLoadedNow(const QString& chartNo)
    {
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        if (hub.getPatientData()->getPatientInfo().getChartNo() != chartNo)
            return false;
        kalvora::CRecordsetData* recordsets = hub.getRecordsetData();
        if (recordsets->getChartNo() != chartNo)
            return false;
        for (const kalvora::CRecordset& recordset : recordsets->getRecordsets())
            if (!recordsets->readyRecordsetImages(recordset.getRecordsetKey()))
                return false;
        return true;
    }

    // Waits until the chosen patient's recordsets and their image lists are loaded.
    static bool patientLoaded(const QString& chartNo, int ms = 20000)
    {
        return QTest::qWaitFor([&] { return patientLoadedNow(chartNo); }, ms);
    }

    // Clicks the row of that chart number in the patient list once it shows.
    bool clickPatientRow(const QString& chartNo)
    {
        auto* list = page(QStringLiteral("Patient"))->findChild<QTableWidget*>(QStringLiteral("tbvControlPatientList"));
        if (!list)
            return false;
        QTableWidgetItem* row = nullptr;
        const bool listed = QTest::qWaitFor([&] {
            const QList<QTableWidgetItem*> found = list->findItems(chartNo, Qt::MatchExactly);
            row = found.isEmpty() ? nullptr : found.first();
            return row != nullptr;
        }, 10000);
        if (!listed)
            return false;
        if (list->currentRow() != row->row()) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
            // The list tells its choice once the click has been handled: the
            // switch starts then, before anything a user does next.
            QCoreApplication::processEvents();
            // A switch that failed puts the list back on the patient shown.
            const auto putBack = [list, chartNo] {
                const int current = list->currentRow();
                if (current < 0)
                    return false;
                for (int column = 0; column < list->columnCount(); ++column)
                    if (QTableWidgetItem* cell = list->item(current, column); cell && cell->text() == chartNo)
                        return false;
                return true;
            };
            return QTest::qWaitFor([&] { return patientLoadedNow(chartNo) || putBack(); }, 20000)
                && patientLoadedNow(chartNo);
        }
        return patientLoaded(chartNo);
    }

    // Searches the text on the patient tab and clicks the chart number's row.
    bool choosePatient(const QString& chartNo, const QString& searchText = QString())
    {
        if (!openTab(QStringLiteral("Patient")))
            return false;
        QWidget* patients = page(QStringLiteral("Patient"));
        auto* edit = patients->findChild<QLineEdit*>(QStringLiteral("edtControlSearch"));
        auto* search = patients->findChild<QPushButton*>(QStringLiteral("btnControlSearch"));
        if (!edit || !search)
            return false;
        edit->setText(searchText.isEmpty() ? chartNo : searchText);
        // The search panel rests for a moment after each search.
        if (!QTest::qWaitFor([&] { return search->isEnabled(); }, 5000))
            return false;
        QTest::mouseClick(search, Qt::LeftButton);
        return clickPatientRow(chartNo);
    }

    // Chooses the item of that text from the pop-up of the page's shown combo
    // box of that name.
    bool pick(const QString& tab, const QString& comboName, const QString& text)
    {
        for (QComboBox* box : page(tab)->findChildren<QComboBox*>(comboName)) {
            const int index = box->findText(text);
            if (index >= 0 && box->isVisible())
                return chooseInPopup(box, index);
        }
        return false;
    }

    // What the tab's page shows once its loading has settled: no wait cursor,
    // no new request to the server and the same page on four looks in a row.
    QStringList settled(const QString& tab)
    {
        QWidget* shown = page(tab);
        QStringList last;
        qint64 requests = -1;
        int quiet = 0;
        QString unsettled;
        const bool calm = QTest::qWaitFor([&] {
            QTest::qWait(250);
            const QStringList now = shownOnPage(shown);
            const qint64 logged = QFileInfo(m_requestLog).size();
            // A drawing tool's own cursor is set over the whole program while the tool is on.
            const QCursor* over = QApplication::overrideCursor();
            const bool busy = (over && (over->shape() == Qt::WaitCursor || over->shape() == Qt::BusyCursor))
                || shown->cursor().shape() == Qt::WaitCursor;
            quiet = (!busy && now == last && logged == requests) ? quiet + 1 : 0;
            unsettled = busy ? QStringLiteral("a wait cursor") : now != last ? QStringLiteral("the page's text")
                : logged != requests ? QStringLiteral("requests") : QString();
            last = now;
            requests = logged;
            return quiet >= 3;
        }, 60000);
        if (!calm)
            qWarning("the %s tab did not settle in a minute: %s still changed", qPrintable(tab), qPrintable(unsettled));
        return calm ? last : QStringList {QStringLiteral("still loading")} + last;
    }
    QStringList shownOnTab(const QString& tab)
    {
        if (!openTab(tab))
            return {QStringLiteral("tab not opened")};
        return settled(tab);
    }

private:
    CKalvoraMainWindow* m_window;
    QString m_requestLog;
};

} // namespace apptest
