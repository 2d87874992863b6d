// The "CONSULT EDITOR" against the stand-in's demo catalogue: the tree and its
// buttons, the initial content, cart changes, creating categories, folder
// imports, deleting, favourites, failed uploads and the capture mode.
#include "ccontentlistwidget.h"
#include "ccontentlistwidgetitem.h"
#include "cconsultcategoryname.h"
#include "cconsultcontentseditdialog.h"
#include "cconsultdtman.h"
#include "consultstandin.h"
#include "modaldriver.h"
#include "hub/ccommonstore.h"
#include "programfolders.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

using Dialog = CConsultContentsEditDialog;

// Matches the name kept in the category data of column 1, not the shown text, which carries a
// suffix: "My Cases" is shown as "My Cases (User)". The iterator visits nested items too, so a
// sub-category is found without its parent. The first match wins, and a null result means no such
// category; the tests use it both ways, to prove that an item is there and that it is gone.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& storedName)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(1, CConsultDtMan::kCategoryRole).value<SConsultCategory>().strCategoryName == storedName)
            return *it;
    }
    return nullptr;
}

// Keeps the row order, so a comparison with a string list also checks how the contents are sorted
// and that no extra row is present.
QStringList listTexts(const QListWidget* list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

// "create modify delete addContent addFolder" as 0/1.
QString buttonStates(const Dialog& dialog)
{
    const Dialog::SForm& f = dialog.form();
    QString out;
    // The order of this list fixes the meaning of each digit. "01110" reads as create off, modify,
    // delete and add content on, add folder off. Reordering it would silently change what the
    // expected strings in treeAndButtons() say.
    for (QPushButton* b : {f.create, f.modify, f.remove, f.addContent, f.addFolder})
        out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// Reads the id from the first top-level row of the data manager's model, so the categories must
// have been requested before. start() does that at its end.
int rootId()
{
    return CConsultDtMan::getItemCategory(CConsultDtMan::getInstance()->getModel()->item(0)).nCategoryId;
}

// A category made through the data manager; its id.
int makeCategory(const QString& name, int parent, int type = 3)
{
    // The default type 3 gives an ordinary category that takes contents.
    // captureModeChoosesACategory() passes 2 instead and gets the "Favorites or Default" warning
    // for it.
    CConsultDtMan* man = CConsultDtMan::getInstance();
    SConsultCategory c;
    c.strCategoryName = name;
    c.nParentsId = parent;
    c.nCategoryType = type;
    man->createCategory(c);
    // Reloads the category list, so that a dialog built afterwards finds the new category in its
    // tree.
    man->requestCategories();
    // The spy must exist before the request, as it records only what is emitted after it is set
    // up. The result is read straight after the call, with no wait, so this relies on the answer
    // having been signalled by the time requestCategoryByName() returns.
    QSignalSpy found(man, &CConsultDtMan::signalCategoryReadyByName);
    man->requestCategoryByName(name);
    // Zero stands for "no answer came", which is why callers check for an id above 0. The category
    // is the second argument of the signal, and the last emission counts.
    return found.isEmpty() ? 0 : found.last().at(1).value<SConsultCategory>().nCategoryId;
}

// Creates missing folders first, so a path such as "upload/first.jpg" works without further setup.
// The image format follows from the file suffix. On a failed save the result is an empty string,
// otherwise the path that was passed in, ready to hand on.
QString writePicture(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(path) ? path : QString();
}

// Chooses a folder or a file in the next file dialog.
void expectFileChoice(CModalDriver& driver, const QString& path)
{
    // The path is captured by value because the callback runs later, when the dialog opens and
    // this function has long returned. A widget that is not a file dialog is turned down with
    // false.
    driver.expect([path](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return false;
        if (dialog->fileMode() != QFileDialog::Directory) {
            acceptFileDialog(dialog, QFileInfo(path).absoluteFilePath());
            return true;
        }
        dialog->setDirectory(path);
        // The accept is put off until control is back in the event loop, so the dialog is not
        // closed from inside this callback and can first take in the new directory. With the
        // dialog as context object, the timer does nothing if the dialog is gone by then.
        QTimer::singleShot(0, dialog, &QDialog::accept);
        return true;
    });
}

// Answers the next name dialog with the text.
void expectName(CModalDriver& driver, const QString& name)
{
    // Must be queued before the click that opens the dialog, since that click does not return
    // until the modal dialog is closed.
    driver.expect([name](QWidget* widget) {
        auto* dialog = qobject_cast<CConsultCategoryName*>(widget);
        if (!dialog)
            return false;
        dialog->nameEdit()->setText(name);
        // Accepts directly instead of clicking OK, so even a blank name goes through whatever
        // state the button is in. createAndImportFolder() uses this to send three spaces.
        dialog->accept();
        return true;
    });
}

} // namespace

class TestConsultEditor : public QObject
{
    Q_OBJECT
    CConsultStandin m_standin;
    // Lives as long as the test object, so files written by one test are still there for the next.
    // The tests therefore use different file or folder names.
    QTemporaryDir m_files;

    void start(const QStringList& extra = {})
    {
        // A failed check leaves only this function: the calling test runs on, with the failure
        // recorded and the categories not requested.
        QVERIFY2(m_standin.start(extra), qPrintable(m_standin.errorText()));
        // Fills the model that rootId() and a newly built dialog read from, so it has to come
        // before either of them is used.
        CConsultDtMan::getInstance()->requestCategories();
    }
    // Counts entries equal to the whole text, method and path together. A request whose path ends
    // in an id is not found by its stem; the tests look for those with filter() or spell out the
    // id.
    int count(const QString& request) const { return m_standin.requests().count(request); }

private slots:
    void treeAndButtons()
    {
        start();
        // Made before the dialog is built, so that the tree has a first-level category with
        // neither sub-categories nor contents, the one case where all five buttons are on.
        const int implants = makeCategory(QStringLiteral("Implants"), rootId());
        QVERIFY(implants > 0);
        Dialog dialog(nullptr, Dialog::kEditMode, QString(), SConsultContent());
        QTreeWidget* tree = dialog.form().tree;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("CONSULT EDITOR"));
        QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Cart"));
        QCOMPARE(tree->headerItem()->text(1), QStringLiteral("Consult Category"));
        QVERIFY(dialog.form().ok->isHidden());
        QCOMPARE(dialog.form().close->text(), QStringLiteral("Close"));

        struct SRow { const char* name = nullptr; const char* text = nullptr; int level = 0; bool carted = false; const char* buttons = nullptr; };
        // The button strings follow from level and content. The root takes only new categories and
        // folders. "My Cases" has a sub-category, so it takes no contents of its own. "Before and
        // After" at level 2 takes contents but nothing below it. The empty "Implants" may still go
        // either way.
        const SRow rows[] = {{"Consult Category", "Consult Category", 0, false, "10001"},
                             {"My Cases", "My Cases (User)", 1, true, "11101"}, // holds a sub-category
                             {"Before and After", "Before and After (User)", 2, false, "01110"},
                             {"Implants", "Implants (User)", 1, false, "11111"}};
        // The loop below depends on this: its first row is the item that is already current.
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        for (const SRow& row : rows) {
            QTreeWidgetItem* item = findItem(tree, QLatin1String(row.name));
            QVERIFY2(item, row.name);
            QCOMPARE(item->text(1), QLatin1String(row.text));
            QCOMPARE(item->data(1, Dialog::kLevelRole).toInt(), row.level);
            QCOMPARE(item->checkState(0) == Qt::Checked, row.carted);
            // Has to be read before setCurrentItem(), after which it would be true for every row.
            // Setting the item that is already current emits no change signal, so the root row
            // expects id 0 and the later rows expect their own ids.
            const bool wasCurrent = tree->currentItem() == item;
            tree->setCurrentItem(item);
            // Made current while the tree was rebuilt: no reaction, so no id yet.
            QCOMPARE(dialog.m_currentCategoryId,
                     wasCurrent ? 0 : item->data(1, CConsultDtMan::kCategoryRole).value<SConsultCategory>().nCategoryId);
            QCOMPARE(buttonStates(dialog), QLatin1String(row.buttons));
        }
        tree->setCurrentItem(findItem(tree, QStringLiteral("Before and After")));
        QCOMPARE(listTexts(dialog.form().list), QStringList {"Treatment plan"});
        // Browsing the tree alone must not count as a change.
        QVERIFY(!dialog.m_changed);
        // A row of thumbnails with their names fits the preview.
        dialog.show();
        // Item geometry can be relied on only once the window has been laid out and shown. The
        // cell and the viewport rectangle are both in viewport coordinates and can be compared
        // directly.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.form().list;
        const QRect cell = list->visualItemRect(list->item(0));
        QVERIFY2(list->viewport()->rect().contains(cell),
                 qPrintable(QStringLiteral("%1 in %2").arg(cell.height()).arg(list->viewport()->height())));
    }

    void initialContentAndRename()
    {
        start();
        CConsultDtMan* man = CConsultDtMan::getInstance();
        QSignalSpy contents(man, &CConsultDtMan::signalContentReady);
        man->requestContents(3, 3);
        // The contents are the fifth argument of the signal. value(0) gives a default content for
        // an empty list, so a missing demo entry fails the name check below instead of reading
        // past the end.
        const SConsultContent plan = contents.last().at(4).value<QVector<SConsultContent>>().value(0);
        QCOMPARE(plan.strContentName, QStringLiteral("Treatment plan"));

        Dialog dialog(nullptr, Dialog::kEditMode, QString(), plan);
        QTreeWidget* tree = dialog.form().tree;
        // A content passed to the constructor decides the first selection: the tree opens on its
        // category and the list on its row, with its name in the edit field.
        QCOMPARE(tree->currentItem(), findItem(tree, QStringLiteral("Before and After")));
        QListWidgetItem* current = dialog.form().list->currentItem();
        QVERIFY(current);
        QCOMPARE(CContentListWidgetItem::contentOf(current).nContentId, plan.nContentId);
        QCOMPARE(dialog.form().name->text(), QStringLiteral("Treatment plan"));
        QVERIFY(!dialog.form().name->isReadOnly());

        // A later rebuild keeps the user's choice.
        tree->setCurrentItem(tree->topLevelItem(0));
        // This rebuilds the tree. The initial content may steer the selection only the first time;
        // applied again, it would pull the user from the root back to "Before and After".
        man->requestCategories();
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));

        tree->setCurrentItem(findItem(tree, QStringLiteral("Before and After")));
        dialog.form().list->setCurrentRow(0);
        // Starts the request record afresh, so the counts below cover the rename alone and not the
        // requests made while opening the dialog.
        m_standin.mark();
        dialog.form().name->setText(QStringLiteral("  Plan B "));
        // setText() does not emit editingFinished, so the signal is raised by hand, as leaving the
        // field or pressing Return would do. The surrounding blanks are dropped on the way: "
        // Plan B " is stored as "Plan B".
        emit dialog.form().name->editingFinished();
        QCOMPARE(count(QStringLiteral("PATCH /api/v1/consultds/contentsbyidandnewname")), 1);
        QCOMPARE(dialog.form().list->item(0)->text(), QStringLiteral("Plan B"));
        QVERIFY(dialog.m_changed);
        emit dialog.form().name->editingFinished(); // unchanged: nothing sent
        QCOMPARE(count(QStringLiteral("PATCH /api/v1/consultds/contentsbyidandnewname")), 1);
    }

    // Another workstation renames the content after this dialog showed it;
    // this one renames it too: the user is asked, and the answer is what the
    // server holds and the dialog shows. The same new name on both asks nothing.
    void contentRenamedElsewhere_data()
    {
        // One row for each outcome. An empty answer means that no question may appear. The patches
        // column counts only this dialog's own renames: keeping the other name sends none,
        // replacing it sends one, and equal names send none because the server already holds "My
        // plan".
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("patches");
        QTest::newRow("kept") << "Their plan" << "Keep the Other Name" << "Their plan" << 0;
        QTest::newRow("replaced") << "Their plan" << "Replace with Mine" << "My plan" << 1;
        QTest::newRow("same name") << "My plan" << "" << "My plan" << 0;
    }

    void contentRenamedElsewhere()
    {
        QFETCH(QString, theirs);
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        QFETCH(int, patches);
        start();
        CConsultDtMan* man = CConsultDtMan::getInstance();
        QSignalSpy contents(man, &CConsultDtMan::signalContentReady);
        man->requestContents(3, 3);
        const SConsultContent plan = contents.last().at(4).value<QVector<SConsultContent>>().value(0);
        Dialog dialog(nullptr, Dialog::kEditMode, QString(), plan);
        dialog.form().list->setCurrentRow(0);
        QCOMPARE(dialog.form().name->text(), plan.strContentName);

        // A copy, so the content the dialog was opened with stays as it was and still holds the
        // name from before the other rename.
        SConsultContent other = plan;
        other.strStoredName.clear();
        other.strContentName = theirs;
        {
            // Another workstation's: this dialog hears nothing of it.
            const QSignalBlocker quiet(man);
            man->renameContent(other);
        }

        CModalDriver driver;
        QStringList asked;
        // With equal names nothing is queued, so the driver has nothing pending and the list of
        // questions must stay empty.
        if (!answer.isEmpty())
            driver.expectAnswer(answer, &asked);
        // Set after the other workstation's rename, whose own PATCH would otherwise be counted and
        // make the "kept" row see one instead of none.
        m_standin.mark();
        dialog.form().name->setText(QStringLiteral("My plan"));
        emit dialog.form().name->editingFinished();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
        // The question has to name the other side's text, or the user could not tell what would be
        // overwritten.
        if (!asked.isEmpty())
            QVERIFY2(asked.first().contains(theirs), qPrintable(asked.first()));
        QCOMPARE(count(QStringLiteral("PATCH /api/v1/consultds/contentsbyidandnewname")), patches);
        // The name is read from the server once more, so that the list and the edit field are
        // compared with what is really stored and not with each other.
        man->requestContents(3, 3);
        QCOMPARE(contents.last().at(4).value<QVector<SConsultContent>>().value(0).strContentName, stored);
        QCOMPARE(dialog.form().list->item(0)->text(), stored);
        QCOMPARE(dialog.form().name->text(), stored);
    }

    // Another workstation renames a category after this dialog showed it;
    // this one renames it too and keeps the other's name: nothing is sent,
    // and the tree shows the other name.
    void categoryRenamedElsewhere()
    {
        start();
        CConsultDtMan* man = CConsultDtMan::getInstance();
        const int id = makeCategory(QStringLiteral("Braces"), rootId());
        QVERIFY(id > 0);
        Dialog dialog(nullptr, Dialog::kEditMode, QString(), SConsultContent());
        QTreeWidget* tree = dialog.form().tree;
        tree->setCurrentItem(findItem(tree, QStringLiteral("Braces")));
        SConsultCategory other = man->findCategoryById(id);
        other.strStoredName.clear();
        other.strCategoryName = QStringLiteral("Their braces");
        {
            // Limits the silence to this block. The dialog learns of categories through the
            // manager's signals, and hearing this rename would remove the conflict that the test
            // is about.
            const QSignalBlocker quiet(man);
            man->renameCategory(other);
        }
        CModalDriver driver;
        QStringList asked;
        // Two dialogs follow from one press, first the name and then the question, so both answers
        // are queued in that order before the click.
        expectName(driver, QStringLiteral("My braces"));
        driver.expectAnswer(QStringLiteral("Keep the Other Name"), &asked);
        m_standin.mark();
        dialog.form().modify->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QLatin1String("Their braces")), qPrintable(asked.first()));
        // Filters by a part of the path, so a rename request is caught whatever its method or id.
        QVERIFY(m_standin.requests().filter(QStringLiteral("categoriesbyidandnewname")).isEmpty());
        QVERIFY(findItem(tree, QStringLiteral("Their braces")));
        QVERIFY(!findItem(tree, QStringLiteral("My braces")));
    }

    void cartChangeOverSeveralCategories()
    {
        start();
        Dialog dialog(nullptr, Dialog::kEditMode, QString(), SConsultContent());
        QTreeWidget* tree = dialog.form().tree;
        m_standin.mark();
        // Checking the root covers everything below it, but only real changes are sent: the root
        // (1) and "Before and After" (3) get a request each, while "My Cases" is already in the
        // cart and gets none.
        tree->topLevelItem(0)->setCheckState(0, Qt::Checked); // the root; "My Cases" is carted already
        QTRY_COMPARE(count(QStringLiteral("GET /api/v1/consultds/categories")), 1);
        const QList<QJsonObject> puts = m_standin.bodies(QStringLiteral("/api/v1/consultds/cartedcategoriesbyidandiscarted"));
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts.at(0).value(QStringLiteral("nCategoryId")).toInt(), 1);
        QCOMPARE(puts.at(1).value(QStringLiteral("nCategoryId")).toInt(), 3);
        // The counter must be back at 0 once every change has been answered. The category list is
        // requested again after the whole batch, not after each change.
        QCOMPARE(dialog.m_pendingCartChanges, 0);
        QVERIFY(dialog.m_changed);
        // The items are looked up again because the new listing rebuilds the tree, so item
        // pointers from before it must not be used.
        for (const char* name : {"Consult Category", "My Cases", "Before and After"})
            QCOMPARE(findItem(dialog.form().tree, QLatin1String(name))->checkState(0), Qt::Checked);
        // Leaves time for a second listing that arrives late; without the wait, the count below
        // could pass before such a request was sent.
        QTest::qWait(50);
        QCOMPARE(count(QStringLiteral("GET /api/v1/consultds/categories")), 1);
    }

    // Create whose answer is lost (the stand-in stores the category and
    // closes the connection): the press finds it on the server and says so;
    // with the check lost too, it says the category may have been stored,
    // and the second press finds it. One category either way, no "(1)" twin.
    void createWithLostAnswer_data()
    {
        QTest::addColumn<bool>("checkLost");
        QTest::newRow("one press after the loss") << false;
        QTest::newRow("check lost too, a second press") << true;
    }
    void createWithLostAnswer()
    {
        QFETCH(bool, checkLost);
        const QString name = QStringLiteral("Lost one");
        // Each switch takes three values: the method, the path and which matching request it
        // strikes, counted from 1. Here the answer to the first category POST is lost.
        QStringList switches {QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                              QStringLiteral("/api/v1/consultds/categories"), QStringLiteral("1")};
        // The free-name look before the send is the first, the create's own list of what is
        // there before it sends the second; the check after it the third.
        if (checkLost)
            switches << QStringLiteral("--drop-reply") << QStringLiteral("GET")
                     << QStringLiteral("/api/v1/consultds/categoriesbyname/name/Lost%20one") << QStringLiteral("3");
        start(switches);
        Dialog dialog(nullptr, Dialog::kEditMode, QString(), SConsultContent());
        QTreeWidget* tree = dialog.form().tree;
        tree->setCurrentItem(findItem(tree, QStringLiteral("My Cases")));
        QVERIFY(tree->currentItem());
        // Creating is measured against this baseline. The final count must be exactly one higher,
        // even with two presses.
        const int posts = count(QStringLiteral("POST /api/v1/consultds/categories"));

        CModalDriver driver;
        expectName(driver, name);
        driver.expectMessage();
        dialog.form().create->click();
        // The click returns only after its message has been answered, so the texts can be read
        // without waiting.
        QCOMPARE(driver.messageTexts().size(), 1);
        if (checkLost) {
            QVERIFY2(driver.messageTexts().first().contains(QStringLiteral("may have been stored")),
                     qPrintable(driver.messageTexts().first()));
            QVERIFY(driver.messageTexts().first().contains(name));
            // The button must be usable again after an unclear result, as the second press is what
            // settles it.
            QCOMPARE(dialog.form().create->isEnabled(), true);
            expectName(driver, name);
            driver.expectMessage();
            dialog.form().create->click();
            QCOMPARE(driver.messageTexts().size(), 2);
        }
        // The last message is the first in one row and the second in the other, so the same check
        // closes both.
        QVERIFY2(driver.messageTexts().last().contains(QStringLiteral("was not stored a second time")),
                 qPrintable(driver.messageTexts().last()));
        QVERIFY(findItem(tree, name));
        QVERIFY(!findItem(tree, name + QStringLiteral("(1)")));
        QCOMPARE(count(QStringLiteral("POST /api/v1/consultds/categories")), posts + 1);
    }

    // The category's create answer and check lost, the dialog closed: a new
    // dialog's create of the same name under the same parent settles it
    // first, finds it and sends nothing: one category, no "(1)" twin.
    void lostCreateSettledByANewDialog()
    {
        const QString name = QStringLiteral("Lost again");
        // The path holds the name in its encoded form, "Lost%20again". If the name above changes,
        // this has to change with it, or the check is never dropped and the first dialog says
        // something else.
        start({QStringLiteral("--drop-reply"), QStringLiteral("POST"), QStringLiteral("/api/v1/consultds/categories"),
               QStringLiteral("1"), QStringLiteral("--drop-reply"), QStringLiteral("GET"),
               QStringLiteral("/api/v1/consultds/categoriesbyname/name/Lost%20again"), QStringLiteral("3")});
        const int posts = count(QStringLiteral("POST /api/v1/consultds/categories"));
        {
            // The block destroys the first dialog before the second is built, so whatever is
            // remembered of the unclear create must outlive the dialog that sent it.
            Dialog first(nullptr, Dialog::kEditMode, QString(), SConsultContent());
            first.form().tree->setCurrentItem(findItem(first.form().tree, QStringLiteral("My Cases")));
            CModalDriver driver;
            expectName(driver, name);
            driver.expectMessage();
            first.form().create->click();
            // value(0) gives an empty text when no message came, so the check fails with a plain
            // result instead of an access out of range.
            QVERIFY2(driver.messageTexts().value(0).contains(QStringLiteral("may have been stored")),
                     qPrintable(driver.messageTexts().value(0)));
        }
        Dialog dialog(nullptr, Dialog::kEditMode, QString(), SConsultContent());
        QTreeWidget* tree = dialog.form().tree;
        tree->setCurrentItem(findItem(tree, QStringLiteral("My Cases")));
        CModalDriver driver;
        expectName(driver, name);
        driver.expectMessage();
        dialog.form().create->click();
        QCOMPARE(driver.messageTexts().size(), 1);
        QVERIFY2(driver.messageTexts().first().contains(QStringLiteral("was not stored a second time")),
                 qPrintable(driver.messageTexts().first()));
        QVERIFY(findItem(tree, name));
        QVERIFY(!findItem(tree, name + QStringLiteral("(1)")));
        // One POST in all, from the first dialog. The second finds the category and sends none.
        QCOMPARE(count(QStringLiteral("POST /api/v1/consultds/categories")), posts + 1);
    }

    void createAndImportFolder()
    {
        start();
        makeCategory(QStringLiteral("Implants"), rootId());
        Dialog dialog(nullptr, Dialog::kEditMode, QString(), SConsultContent());
        QTreeWidget* tree = dialog.form().tree;
        tree->setCurrentItem(findItem(tree, QStringLiteral("Implants")));

        CModalDriver driver;
        // A blank name is replaced by one made from the parent: under "Implants" it becomes "sub
        // Implants", and the new category is made current.
        expectName(driver, QStringLiteral("   "));
        driver.expectMessage();
        dialog.form().create->click();
        QCOMPARE(driver.messageTexts(), QStringList {"The category is created successfully."});
        QCOMPARE(tree->currentItem(), findItem(tree, QStringLiteral("sub Implants")));
        QCOMPARE(tree->currentItem()->text(1), QStringLiteral("sub Implants (User)"));
        QCOMPARE(tree->currentItem()->parent(), findItem(tree, QStringLiteral("Implants")));

        const QString folder = m_files.filePath(QStringLiteral("Implant Cases"));
        QVERIFY(QDir().mkpath(folder));
        // Both files get the same PDF bytes, so only the suffix sets them apart: "a.pdf" is
        // imported and "notes.txt" is left out. The picture's upper-case ".JPG" shows that case
        // does not matter. The list then holds "a" and "b", without suffixes.
        for (const char* name : {"a.pdf", "notes.txt"}) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n");
        }
        QVERIFY(!writePicture(folder + QStringLiteral("/b.JPG")).isEmpty());
        // The create above moved the selection to the sub-category, so the parent is chosen again;
        // the folder's category is to be made under "Implants".
        tree->setCurrentItem(findItem(tree, QStringLiteral("Implants")));
        expectFileChoice(driver, folder);
        driver.expectMessage();
        dialog.form().addFolder->click();
        // Texts add up over the driver's life: one from the create, one from the import.
        QCOMPARE(driver.messageTexts().size(), 2);
        QTreeWidgetItem* cases = findItem(tree, QStringLiteral("Implant Cases"));
        QVERIFY(cases);
        QCOMPARE(cases->parent(), findItem(tree, QStringLiteral("Implants")));
        QCOMPARE(tree->currentItem(), cases);
        QCOMPARE(listTexts(dialog.form().list), (QStringList {"a", "b"}));
        // The files waiting for import must all be used up, or a later import could pick up
        // leftovers.
        QVERIFY(dialog.m_folderFiles.isEmpty());
        QVERIFY(!driver.pending());
    }

    void deletingLeavesNothingOrphaned()
    {
        // The first content deletion is refused by the server.
        start({QStringLiteral("--refuse-request"), QStringLiteral("DELETE"),
               QStringLiteral("/api/v1/consultds/contentsbyid"), QStringLiteral("1")});
        CConsultDtMan* man = CConsultDtMan::getInstance();
        // The category and its picture are stored before the dialog is built, so it opens with
        // both.
        const int smiles = makeCategory(QStringLiteral("Smiles"), rootId());
        QVERIFY(smiles > 0);
        QVERIFY(man->addContent(smiles, QStringLiteral("Smile"), writePicture(m_files.filePath(QStringLiteral("smile.jpg")))));
        Dialog dialog(nullptr, Dialog::kEditMode, QString(), SConsultContent());
        QTreeWidget* tree = dialog.form().tree;
        CModalDriver driver;

        // A category with sub-categories is not deleted.
        tree->setCurrentItem(findItem(tree, QStringLiteral("My Cases")));
        m_standin.mark();
        driver.expectMessage();
        dialog.form().remove->click();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The category has sub-categories. Delete them first."));
        // Joins all requests since the mark into one text, so a delete of any kind would show up
        // here.
        QVERIFY(!m_standin.requests().join(QLatin1Char(' ')).contains(QLatin1String("DELETE")));

        // A content that stays keeps its file and its category.
        tree->setCurrentItem(findItem(tree, QStringLiteral("Smiles")));
        QCOMPARE(listTexts(dialog.form().list), QStringList {"Smile"});
        // The new picture shows the thumbnail the server made of it.
        const SConsultContent smile = CContentListWidgetItem::contentOf(dialog.form().list->item(0));
        // The thumbnail's name is derived from the content's file path, and the local copy lies
        // under that name in the consult folder. The same name is used below to check the server's
        // copy.
        const QString thumbName = kalvora::CThumbnailManager::getContentThumbnailFileName(smile.strContentFilePath);
        const QString localThumb = kalvora::getConsultFolder() + QLatin1Char('/') + thumbName;
        QVERIFY(QFile::exists(localThumb));
        QCOMPARE(dialog.form().list->item(0)->data(CContentListWidgetItem::kThumbnailRole).value<QImage>(),
                 QImage(localThumb));
        m_standin.mark();
        driver.expectMessage(); // the question
        driver.expectMessage();
        dialog.form().remove->click();
        QCOMPARE(driver.messageTexts().last(),
                 QStringLiteral("Not every content of the category could be deleted, so the category is kept."));
        const QString contentDelete = QStringLiteral("DELETE /api/v1/consultds/contentsbyid/id/%1")
                                          .arg(CContentListWidgetItem::contentOf(dialog.form().list->item(0)).nContentId);
        QStringList deletes = m_standin.requests().filter(QStringLiteral("DELETE"));
        // After the refusal nothing else may be deleted. Removing the file or the category at this
        // point would leave a content on the server with no picture or no place in the tree.
        QCOMPARE(deletes, QStringList {contentDelete});
        QVERIFY(findItem(tree, QStringLiteral("Smiles")));
        QVERIFY(QFile::exists(localThumb));

        m_standin.mark();
        // Only the question is queued this time, as a complete delete reports nothing further.
        driver.expectMessage();
        dialog.form().remove->click();
        deletes = m_standin.requests().filter(QStringLiteral("DELETE"));
        // The order is fixed: the content entry first, then its picture file, then its thumbnail,
        // and the category last. The entry goes before the files, so a refusal there, as above,
        // leaves both files in place.
        QCOMPARE(deletes.size(), 4);
        QCOMPARE(deletes.at(0), contentDelete);
        const QList<QJsonObject> files = m_standin.bodies(QStringLiteral("/api/v1/fs/sysfiles"));
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).value(QStringLiteral("name")).toString(), smile.strContentFilePath);
        QCOMPARE(files.at(1).value(QStringLiteral("type")).toString(), QStringLiteral("UTH"));
        QCOMPARE(files.at(1).value(QStringLiteral("name")).toString(), thumbName);
        QCOMPARE(deletes.at(3), QStringLiteral("DELETE /api/v1/consultds/categoriesbyid/id/%1").arg(smiles));
        QVERIFY(!findItem(tree, QStringLiteral("Smiles")));
        // Nothing of the contents is left: files and thumbnails, on the server and here.
        QVERIFY(!QFile::exists(localThumb));
        // The download has to fail: a result of 0 would mean that the thumbnail is still on the
        // server.
        QVERIFY(kalvora::CFileTransferHelper::downloadSystemFileFromServer(
                    kalvora::CCommonstore::getInstance().getHttpClient(), 24, thumbName, m_files.filePath("fetched"))
                != 0);
        QVERIFY(dialog.m_changed);
        QVERIFY(!driver.pending());
    }

    void favouritesFollowTheServer()
    {
        start({QStringLiteral("--refuse-request"), QStringLiteral("PUT"),
               QStringLiteral("/api/v1/consultds/favoritedcategoriesbycontentidandisfavorite"), QStringLiteral("3")});
        Dialog dialog(nullptr, Dialog::kEditMode, QString(), SConsultContent());
        dialog.form().tree->setCurrentItem(findItem(dialog.form().tree, QStringLiteral("Before and After")));
        QListWidgetItem* item = dialog.form().list->item(0);
        QVERIFY(item);
        // Builds a new menu for each use, because the text of the second action depends on the
        // current mark. The expected text is thus also a check on the state left by the previous
        // change.
        auto triggerMark = [&](const QString& expected) {
            QMenu menu;
            dialog.fillContentMenu(menu, item);
            const QList<QAction*> actions = menu.actions();
            QCOMPARE(actions.size(), 2);
            QCOMPARE(actions.at(0)->text(), QStringLiteral("Delete"));
            QCOMPARE(actions.at(1)->text(), expected);
            actions.at(1)->trigger();
        };
        m_standin.mark();
        triggerMark(QStringLiteral("Add to Favorites"));
        // The value under role 258 is the favourite mark of the list item; it must follow each
        // change that the server accepts.
        QCOMPARE(item->data(258), QVariant(true));
        triggerMark(QStringLiteral("Remove from Favorites"));
        QCOMPARE(item->data(258), QVariant(false));
        const QList<QJsonObject> puts =
            m_standin.bodies(QStringLiteral("/api/v1/consultds/favoritedcategoriesbycontentidandisfavorite"));
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts.at(0).value(QStringLiteral("bIsFavorite")).toBool(), true);
        QCOMPARE(puts.at(1).value(QStringLiteral("bIsFavorite")).toBool(), false);

        // The refused third change leaves the mark and says so.
        CModalDriver driver;
        driver.expectMessage();
        // This is the third PUT, the one refused by the switch. The mark must stay false, since
        // the dialog may show only what the server holds.
        triggerMark(QStringLiteral("Add to Favorites"));
        QCOMPARE(driver.messageTexts(), QStringList {"The favourite could not be changed."});
        QCOMPARE(item->data(258), QVariant(false));
    }

    // The file dialog of "Add Content" answered with `names` in `folder`.
    static void expectFiles(CModalDriver& driver, const QString& folder, const QStringList& names)
    {
        driver.expect([folder, names](QWidget* widget) {
            auto* files = qobject_cast<QFileDialog*>(widget);
            if (!files)
                return false;
            files->setDirectory(folder);
            QStringList quoted;
            QStringList whole;
            for (const QString& name : names) {
                // Several files are given to the dialog as quoted names parted by blanks, such as
                // "first.jpg" "second.jpg". Without the quotes, a name with a blank in it could
                // not be told from two names.
                quoted << QLatin1Char('"') + name + QLatin1Char('"');
                whole << QLatin1Char('"') + folder + QLatin1Char('/') + name + QLatin1Char('"');
            }
            files->selectFile(quoted.join(QLatin1Char(' ')));
            // The names typed whole: the folder model may catch up after the selection.
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(whole.join(QLatin1Char(' ')));
            QTimer::singleShot(0, files, &QDialog::accept);
            return true;
        });
    }

    // A refused upload is named as not stored; one whose answer and check
    // were lost is named with what the check found, never as not stored.
    void failedUploadsAreNamed_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QString>("told");
        QTest::newRow("refused") << QStringList {QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                                                 QStringLiteral("/api/v1/fs/sysfiles"), QStringLiteral("1")}
                                 << "These files could not be stored:\nfirst.jpg";
        // Every listing of the category's contents after the first (the
        // pane's) lost too: the create cannot tell whether it is stored.
        QStringList lost {QStringLiteral("--drop-reply"), QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfiles"),
                          QStringLiteral("1")};
        // Runs from the second to the eighth listing, seven switches in all, so repeated checks
        // fail as well and the outcome stays unknown.
        for (int nth = 2; nth <= 8; ++nth)
            lost << QStringLiteral("--drop-reply") << QStringLiteral("POST")
                 << QStringLiteral("/api/v1/consultds/contentsbycategoryid") << QString::number(nth);
        QTest::newRow("answer and check lost") << lost << "The content \"first\" may have been stored";
    }
    void failedUploadsAreNamed()
    {
        QFETCH(QStringList, switches);
        QFETCH(QString, told);
        start(switches);
        const QString first = writePicture(m_files.filePath(QStringLiteral("upload/first.jpg")));
        writePicture(m_files.filePath(QStringLiteral("upload/second.jpg")));
        // The row's tag is part of the name, so each row works in a category of its own and sees
        // no contents left by the other.
        const QString category = QStringLiteral("Uploads, ") + QLatin1String(QTest::currentDataTag());
        QVERIFY(makeCategory(category, rootId()) > 0);
        Dialog dialog(nullptr, Dialog::kEditMode, QString(), SConsultContent());
        dialog.form().tree->setCurrentItem(findItem(dialog.form().tree, category));
        CModalDriver driver;
        expectFiles(driver, QFileInfo(first).absolutePath(), {QStringLiteral("first.jpg"), QStringLiteral("second.jpg")});
        driver.expectMessage();
        dialog.form().addContent->click();
        QCOMPARE(driver.messageTexts().size(), 1);
        // Only the start of the message is compared, because more text may follow the part that
        // matters.
        QVERIFY2(driver.messageTexts().first().startsWith(told), qPrintable(driver.messageTexts().first()));
        // Only the refusal gives a certain list: "first" is not stored and "second" is, which
        // shows that one failure does not stop the rest. In the other row, what became of "first"
        // is unknown, so the list is not checked.
        if (told.startsWith(QLatin1String("These files")))
            QCOMPARE(listTexts(dialog.form().list), QStringList {"second"});
        QVERIFY(dialog.m_changed);
    }

    void captureModeChoosesACategory()
    {
        start();
        makeCategory(QStringLiteral("Vendor Pack"), rootId(), 2);
        const QString capture = writePicture(m_files.filePath(QStringLiteral("view_captured.jpg")));
        Dialog dialog(nullptr, Dialog::kCaptureMode, capture, SConsultContent());
        QCOMPARE(dialog.form().close->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.form().pages->currentIndex(), 1);
        CModalDriver driver;
        struct SChoice { const char* category = nullptr; const char* warning = nullptr; };
        // The first three choices must each be turned down with their own reason and leave the
        // dialog open. The last one, with no warning, is accepted and ends it, so it has to stay
        // last.
        const SChoice choices[] = {{"Consult Category", "Cannot add the content to root category."},
                                   {"My Cases", "Cannot add the content to parent category."},
                                   {"Vendor Pack", "Cannot add the content to Favorites or Default category."},
                                   {"Before and After", nullptr}};
        // exec() blocks, so the steps are queued beforehand and run inside its event loop.
        // Capturing by reference works because exec() keeps this function's locals alive until the
        // dialog closes.
        QTimer::singleShot(0, &dialog, [&] {
            for (const SChoice& choice : choices) {
                dialog.form().tree->setCurrentItem(findItem(dialog.form().tree, QLatin1String(choice.category)));
                // In capture mode the picture is already given, so adding other contents stays off
                // for every category, including "Before and After", where edit mode allows it.
                QVERIFY(!dialog.form().addContent->isEnabled());
                if (choice.warning)
                    driver.expectMessage();
                dialog.form().ok->click();
                if (choice.warning) {
                    QCOMPARE(driver.messageTexts().last(), QLatin1String(choice.warning));
                    QVERIFY(dialog.isVisible());
                }
            }
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_currentCategoryId, 3);
        // The name can be read after the dialog has closed, and the blanks around it are dropped.
        dialog.form().name->setText(QStringLiteral(" Smile  "));
        QCOMPARE(dialog.getContentName(), QStringLiteral("Smile"));
    }

    // Run also under a frozen clock (31 January 2024, 14:25:01).
    void captureNameIsTheOpeningTime()
    {
        CHubFixture hub(QStringLiteral("http://127.0.0.1:9")); // nothing answers
        const QString capture = writePicture(m_files.filePath(QStringLiteral("clock_captured.jpg")));
        Dialog dialog(nullptr, Dialog::kCaptureMode, capture, SConsultContent());
        // Taken after the dialog is built and before it is shown, so the name has to come from the
        // moment of opening. The format has a fixed width with the largest unit first, so
        // comparing the texts compares the times: 31 January 2024, 14:25:01 gives
        // "20240131_142501".
        const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
        dialog.show();
        const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
        const QString name = dialog.form().name->text();
        QVERIFY2(name >= before && name <= after, qPrintable(name));
        // Set only for the run with the frozen clock, where the exact name is known. In an
        // ordinary run it is empty, and only the range above is checked.
        const QString expected = qEnvironmentVariable("KALVORA_EXPECT_CAPTURE_NAME");
        if (!expected.isEmpty())
            QCOMPARE(name, expected);
        QVERIFY(!dialog.form().name->isReadOnly());
        QVERIFY(!dialog.form().preview->pixmap(Qt::ReturnByValue).isNull());
    }

    void categoryNameDialog()
    {
        CConsultCategoryName add(0);
        CConsultCategoryName modify(CConsultCategoryName::kModifyForm);
        QCOMPARE(add.windowTitle(), QStringLiteral("Add"));
        QCOMPARE(modify.windowTitle(), QStringLiteral("Modify"));
        QPushButton* ok = add.buttonBox()->button(QDialogButtonBox::Ok);
        add.show();
        // Of the 300 characters typed, 255 are kept: the field stops taking more and does not
        // refuse the whole input.
        QTest::keyClicks(add.nameEdit(), QString(300, QLatin1Char('x')));
        QCOMPARE(add.nameEdit()->text().size(), 255);
        add.nameEdit()->selectAll();
        QTest::keyClick(add.nameEdit(), Qt::Key_Backspace);
        QVERIFY(!ok->isEnabled());
        // Return accepts the dialog even while OK is disabled, and the name is then empty. Callers
        // must therefore be ready for an empty name, as the create is when it falls back to "sub
        // Implants".
        QTest::keyClick(add.nameEdit(), Qt::Key_Return);
        QCOMPARE(add.result(), int(QDialog::Accepted));
        QCOMPARE(add.getName(), QString());
        modify.setName(QStringLiteral("  Ortho  "));
        QCOMPARE(modify.getName(), QStringLiteral("Ortho"));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// code has to be included after it, as the next line does.
KALVORA_TEST_MAIN(TestConsultEditor)
#include "test_consulteditor.moc"
