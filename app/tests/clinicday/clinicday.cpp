// What the scenarios of the clinic's day share.

#include "clinicday.h"

#include "ccoreblocker.h"

#include "crecordsetimagelistwidgetitem.h"
#include "cpatientinformationwidget.h"
#include "ctagbridge.h"
#include "cuifxtabpage.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QGroupBox>
#include <QQuickItem>
#include <QRadioButton>
#include <QScrollBar>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <QAbstractButton>
#include <QXmlStreamReader>
#include <QtTest>
#include <QWindow>
#include <QPointer>
#include <QLineEdit>
#include <QGraphicsView>
#include <QGraphicsItem>
#include <QGraphicsTextItem>
#include "widget/cwidget.h"
#include "view/cview2d.h"
#include "layout/tile.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <signal.h>

namespace clinicday {

namespace {

// A user's click or key is dropped while the program waits for its server
// with input held off: a step acts, and a click goes, once it takes input again.
bool inputHeld() { return Inputguard::CCoreBlocker::instance().isBlocking(); }

// Runs act from the event loop, never inside the caller, and looks again every 20 ms while input
// is held off. The timers hang on context: if that object dies before input is taken, act is
// dropped with it.
void whenInputTaken(QObject* context, const std::function<void()>& act)
{
    // The hold is tested again when the timer fires, because it may have begun or ended since the
    // delay was chosen.
    QTimer::singleShot(inputHeld() ? 20 : 0, context, [context, act] {
        if (inputHeld())
            whenInputTaken(context, act);
        else
            act();
    });
}

} // namespace

// Runs queued steps one at a time off a 50 ms timer. A step is called again on each tick until it
// returns true, so a step that finds its dialog missing just returns false. The timer also ticks
// in the nested loops of modal dialogs, which is how steps reach a dialog whose opener has not
// returned yet.
CSteps::CSteps()
{
    // A step may spin the event loop itself, with qWait for example, and the timer then fires in
    // the middle of it. m_busy keeps that tick from running the same step a second time.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_busy || m_steps.isEmpty())
            return;
        // A step's time runs while the program takes input: the waits of the
        // program's own exchanges (the step before's upload, a list fetched
        // anew) are not the step's.
        if (inputHeld()) {
            m_since.restart();
            return;
        }
        // The limit of 90 s counts from the end of the step before, or from the last tick that
        // found input held off. Once m_failed is set no further step runs; later ticks only close
        // dialogs.
        if (m_failed || m_since.elapsed() > 90000) {
            m_failed = true;
            // One dialog is rejected per tick, the active modal one. Stacked dialogs thus close
            // from the innermost outwards, and the timer stops only when none is left, so the
            // loops waiting in them can return.
            if (QWidget* modal = QApplication::activeModalWidget())
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            if (!QApplication::activeModalWidget())
                m_timer.stop();
            return;
        }
        m_busy = true;
        const bool done = m_steps.first().second();
        m_busy = false;
        if (done) {
            // The step leaves the list only after it has returned true, and the next one begins on
            // a later tick with its own full 90 s.
            m_steps.removeFirst();
            m_since.restart();
        }
    });
    m_since.start();
    m_timer.start(50);
}

CSteps& CSteps::then(const QString& what, std::function<bool()> step)
{
    m_steps.append({what, std::move(step)});
    return *this;
}

// A null point stands for the centre of the widget, so the corner (0,0) cannot be asked for. The
// click is posted: a step that calls this returns first, even when the click opens a modal dialog
// that runs its own loop.
void clickLater(QWidget* widget, const QPoint& at)
{
    whenInputTaken(widget, [widget, at] {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
    });
}

// Only the active modal widget counts. While a further dialog lies on top of the named one the
// result is null, and a step polling for the lower dialog goes on waiting.
QWidget* activeModal(const char* objectName)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QLatin1String(objectName) ? modal : nullptr;
}

// Only queues three steps; nothing happens until the timer of steps runs them. The points are
// pixels of the picture, not of the screen. The pointer measured is kept by the steps and must
// stay valid until they have ended.
void calibrateInImageEdit(CSteps& steps, const QString& picture, const QPointF& from, const QPointF& to,
                          double millimetres, QString* measured, std::function<void(viewdeck::CView2D*)> shown)
{
    steps.then(QStringLiteral("the image edit dialog, its calibration tool"), [picture, from, shown] {
        QWidget* dialog = activeModal("CImageEditDialog");
        auto* edit = dialog ? dialog->findChild<viewdeck::CWidget*>() : nullptr;
        auto* view = edit && !edit->views().isEmpty() ? qobject_cast<viewdeck::CView2D*>(edit->views().first()) : nullptr;
        // An x below 0 is how pictureOnScreen reports that the picture's overlay is not in the
        // scene, so the step waits for the picture before it touches the tool.
        if (!view || pictureOnScreen(edit, view, picture, from).x() < 0)
            return false;
        // This runs again on each retry of the step, for instance while the tool is still
        // disabled, so the callback must bear being called more than once.
        if (shown)
            shown(view);
        QAbstractButton* tool = toolButton(dialog, QStringLiteral("User Calibration"));
        if (!tool)
            return false;
        QTest::mouseClick(tool, Qt::LeftButton);
        // The click alone does not end the step: if the tool did not become checked, the next tick
        // tries again.
        return tool->isChecked();
    });
    steps.then(QStringLiteral("the reference line drawn"), [picture, from, to] {
        QWidget* dialog = activeModal("CImageEditDialog");
        auto* edit = dialog->findChild<viewdeck::CWidget*>();
        auto* view = qobject_cast<viewdeck::CView2D*>(edit->views().first());
        // The second click closes the line and opens the calibration dialog:
        // it runs once this step has returned.
        QTest::qWait(600);
        CViewPointer(edit).click(pictureOnScreen(edit, view, picture, from));
        QTest::qWait(600);
        const QPointF end = pictureOnScreen(edit, view, picture, to);
        // Clicked directly here, the dialog's loop would run inside this step, m_busy would stay
        // true, and the next step, the one that answers the dialog, could not start.
        QTimer::singleShot(0, edit, [edit, end] { CViewPointer(edit).click(end); });
        return true;
    });
    steps.then(QStringLiteral("the user calibration dialog"), [millimetres, measured] {
        QWidget* user = activeModal("CCalibrationUserDialog");
        if (!user)
            return false;
        // The measured text is read before anything is typed into the dialog.
        if (measured)
            *measured = user->findChild<QLineEdit*>(QStringLiteral("edtCalibrationMeasured"))->text();
        auto* real = user->findChild<QLineEdit*>(QStringLiteral("edtCalibrationReal"));
        // Selecting the old text makes the typing replace it. The number is typed without
        // decimals, so 12.6 goes in as "13".
        real->selectAll();
        QTest::keyClicks(real, QString::number(millimetres, 'f', 0));
        clickLater(user->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        return true;
    });
}

// Matches the whole text and returns the first such row. A null list gives null, so callers may
// pass on the result of a failed lookup.
QListWidgetItem* itemNamed(QListWidget* list, const QString& text)
{
    for (int row = 0; list && row < list->count(); ++row)
        if (list->item(row)->text() == text)
            return list->item(row);
    return nullptr;
}

// Scrolling comes first because visualItemRect gives the place in the viewport at the present
// scroll position. The events go to the viewport, the widget of an item view that takes the mouse.
// The item must not be null.
void doubleClickItem(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// An unreadable file and an empty one both give an empty array.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Describes each view by its tile as top, left, bottom, right in fractions, then its modality and
// pictures. A view filling the right half starts with "0.00,0.50,1.00,1.00". Pictures and lines
// are sorted, so two results compare equal whatever the order of the views.
QStringList tilesShown(viewdeck::CWidget* widget)
{
    QStringList out;
    for (viewdeck::CView* view : widget->views()) {
        Layout::Tile* tile = view->layoutTile();
        QStringList images;
        if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view))
            images = view2D->getImages();
        images.sort();
        // The last two texts go in through one arg call, so a percent sign in a modality or a
        // picture name is not taken for a place to fill.
        out << QStringLiteral("%1,%2,%3,%4 %5: %6")
                   .arg(tile->topNorm(), 0, 'f', 2)
                   .arg(tile->leftNorm(), 0, 'f', 2)
                   .arg(tile->bottomNorm(), 0, 'f', 2)
                   .arg(tile->rightNorm(), 0, 'f', 2)
                   .arg(view->dedicatedModality(), images.join(QLatin1Char(',')));
    }
    out.sort();
    return out;
}

// Reads the layout file with Python's own XML parser, apart from the program's reading of it. The
// numbers are left, top, width, height, not the order of tilesShown: the right half reads
// "0.50,0.00,0.50,1.00" here. A view without a modality ends in a blank after its numbers.
QStringList layoutFileViews(const QString& path, QString* error)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                                 "for v in ET.parse(sys.argv[1]).getroot().iter('View'):\n"
                                 "    m = v.find('Modality')\n"
                                 "    print('%.2f,%.2f,%.2f,%.2f %s' % (float(v.get('Left')), float(v.get('Top')),\n"
                                 "          float(v.get('Width')), float(v.get('Height')), m.text if m is not None else ''))\n"),
                  path});
    QStringList out;
    // A script that does not start, runs past 30 s or ends with an error code counts as failed.
    // error is written only then, and it must not be null.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return out;
    }
    out = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    out.sort();
    return out;
}

// Gives the storing requests from that point of the log as "METHOD path", unsorted and with
// repeats, so a test can check their order and number too.
QStringList changing(int from)
{
    QStringList out;
    for (const QJsonObject& entry : requestsSince(from)) {
        if (ktest::isStoringRequest(entry))
            out << entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                       + entry.value(QStringLiteral("path")).toString();
    }
    return out;
}

// A digest of every file the server keeps (images, tags, charts, settings,
// layouts: its file store).
QMap<QString, QByteArray> serverFiles()
{
    // The contents are replaced by their digests in place and the keys stay. Two of these maps
    // compare equal only if the same files are there with the same bytes.
    QMap<QString, QByteArray> out = ktest::filesUnder(runFolder() + QStringLiteral("/server/files"));
    for (QByteArray& bytes : out)
        bytes = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return out;
}


// Follows the open elements in a list of names, so a Points element counts only directly inside
// Length inside Annotations. "10,20 40,60" gives the line from (10,20) to (40,60), of length 50.
// Broken XML ends the loop, and what was read before it is returned.
QVector<QLineF> tagLengths(const QByteArray& tag)
{
    QVector<QLineF> out;
    QXmlStreamReader xml(tag);
    QStringList at;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            at.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        at << xml.name().toString();
        // Only the last three names are compared; what encloses Annotations does not matter.
        if (at.size() < 3 || at.mid(at.size() - 3) != QStringList {"Annotations", "Length", "Points"})
            continue;
        QList<QPointF> points;
        for (const QString& pair : xml.readElementText().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            points << QPointF(pair.section(QLatin1Char(','), 0, 0).toDouble(), pair.section(QLatin1Char(','), 1, 1).toDouble());
        // readElementText has already consumed the end tag of Points, so the loop never sees it
        // and the name is taken off here. Otherwise the path would be one name too long for the
        // rest of the document.
        at.removeLast();
        // An entry with fewer or more than two points is no plain length and is left out.
        if (points.size() == 2)
            out << QLineF(points.at(0), points.at(1));
    }
    return out;
}

QByteArray storedFile(const QString& name)
{
    QFile file(runFolder() + QStringLiteral("/server/files/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Flattens a document into one line for each attribute and each text, led by the path of its
// element: <a id="1"><b>x</b></a> gives "a/b=x" and "a@id=1". The sorting drops the order of
// elements and attributes, so two documents differ only in what they say; without() then gives the
// difference.
QStringList xmlEntries(const QByteArray& text)
{
    QStringList out;
    QStringList path;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            path << xml.name().toString();
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                out << path.join(QLatin1Char('/')) + QLatin1Char('@') + attribute.name().toString() + QLatin1Char('=')
                           + attribute.value().toString();
            break;
        case QXmlStreamReader::EndElement:
            path.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // The indentation between elements is skipped, so a document written with other line
            // breaks gives the same entries.
            if (!xml.isWhitespace())
                out << path.join(QLatin1Char('/')) + QLatin1Char('=') + xml.text().toString();
            break;
        default:
            break;
        }
    }
    // A parse error becomes an entry of its own, so a damaged document does not pass for a shorter
    // intact one.
    if (xml.hasError())
        out << QStringLiteral("unreadable: ") + xml.errorString();
    out.sort();
    return out;
}

// Takes out one occurrence for each entry of b, so repeats count: x, x, y without x leaves x, y.
// An entry of b that a lacks changes nothing.
QStringList without(QStringList a, const QStringList& b)
{
    for (const QString& entry : b)
        a.removeOne(entry);
    return a;
}

// Chart numbers are known by their form, a K and five characters in all as in K0001, and not by
// their column, so the order of the columns does not matter. Cells without an item are passed
// over.
QStringList chartNumbersListed(QWidget* patientPage)
{
    QStringList out;
    auto* list = patientPage->findChild<QTableWidget*>(QStringLiteral("tbvControlPatientList"));
    if (!list)
        return out;
    for (int row = 0; row < list->rowCount(); ++row)
        for (int column = 0; column < list->columnCount(); ++column)
            if (QTableWidgetItem* item = list->item(row, column))
                if (item->text().startsWith(QLatin1Char('K')) && item->text().size() == 5)
                    out << item->text();
    return out;
}

// The setting files of the program folder, as digests.
QMap<QString, QByteArray> settingFiles()
{
    QMap<QString, QByteArray> out;
    const QDir folder(runFolder() + QStringLiteral("/program/setting"));
    // Only files directly in the folder are taken, not those in subfolders. One that cannot be
    // opened is missing from the map rather than listed with an empty digest.
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            out.insert(info.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

// What a settings control shows, as text.
QString shownValue(QWidget* control)
{
    // Covers the kinds of control that changeOneControl can change, so a value can be noted after
    // the change and compared later. Any other widget gives an empty text.
    if (auto* box = qobject_cast<QAbstractButton*>(control))
        return box->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->text();
    if (auto* slider = qobject_cast<QAbstractSlider*>(control))
        return QString::number(slider->value());
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return QString();
}

// Changes the first control of a settings page a user can change without
// moving the workstation to another server or language: a check box, else a
// combo box, a spin box, a slider, an unchecked radio button or a text field.
QWidget* changeOneControl(QWidget* page)
{
    // The pattern is looked for anywhere in the object name, with upper and lower case kept apart,
    // and a control whose name matches is left alone.
    static const QRegularExpression kept(QStringLiteral("Server|Local|Language|Password|Nimbrel|Privacy"));
    const auto usable = [&](QWidget* w) {
        // isVisibleTo asks whether the control would show if the page did, so controls can be
        // judged on a page that is not in front. A control without an object name is passed over.
        return w->isEnabled() && w->isVisibleTo(page) && !w->objectName().isEmpty()
               && !kept.match(w->objectName()).hasMatch();
    };
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        if (usable(box)) {
            box->click();
            return box;
        }
    for (QComboBox* combo : page->findChildren<QComboBox*>())
        if (usable(combo) && combo->count() > 1) {
            // The choice wraps round: with three entries the last, index 2, goes to 0. A combo box
            // with nothing chosen, index -1, also goes to 0.
            combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
            return combo;
        }
    for (QAbstractSpinBox* spin : page->findChildren<QAbstractSpinBox*>())
        if (usable(spin) && !qobject_cast<QDateTimeEdit*>(spin)) {
            spin->stepUp();
            if (spin->text() == shownValue(spin))
                return spin;
        }
    for (QAbstractSlider* slider : page->findChildren<QAbstractSlider*>())
        if (usable(slider) && !qobject_cast<QScrollBar*>(slider)) {
            // A slider at its maximum steps down, as a step up would change nothing: at 10 of 10
            // with a step of 1 it goes to 9.
            slider->setValue(slider->value() < slider->maximum() ? slider->value() + slider->singleStep()
                                                                  : slider->value() - slider->singleStep());
            return slider;
        }
    for (QRadioButton* radio : page->findChildren<QRadioButton*>())
        if (usable(radio) && !radio->isChecked()) {
            radio->click();
            return radio;
        }
    // The inner line edit of a spin box is skipped, as are read-only fields and those that mask
    // their text.
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (usable(edit) && !edit->isReadOnly() && edit->echoMode() == QLineEdit::Normal
            && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) {
            edit->setText(edit->text() + QStringLiteral("day"));
            return edit;
        }
    return nullptr;
}

// The occurrences of series as dateutil's rrule gives them (the recurrence
// oracle of the practice tests): start/end text pairs, sorted.
QStringList rruleOccurrences(const QJsonArray& series, QString* error)
{
    // The series go to the script as JSON on its standard input, and the occurrences come back as
    // JSON on its output. The result is one flat sorted list: which series an occurrence came from
    // is not kept.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {qEnvironmentVariable("KALVORA_SOURCE_DIR") + QStringLiteral("/plugins/practice/tests/recurrence_oracle.py")});
    python.write(QJsonDocument(series).toJson());
    // Closing the channel gives the script its end of input; a script reading to the end would
    // otherwise wait until the 30 s are over.
    python.closeWriteChannel();
    QStringList out;
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return out;
    }
    // The answer holds one array per series, each of start and end pairs:
    // [[["s1","e1"],["s2","e2"]]] becomes "s1/e1" and "s2/e2".
    for (const QJsonValue& one : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        for (const QJsonValue& pair : one.toArray())
            out << pair.toArray().at(0).toString() + QLatin1Char('/') + pair.toArray().at(1).toString();
    out.sort();
    return out;
}

// The practice tab's schedule items that show now, with their places.
QMap<QString, QWidget*> scheduleItems(QWidget* practicePage)
{
    // The key is place, size and title, as in "40,120 160x30 Title", in coordinates of the page.
    // Two of these maps show whether an item moved, grew or changed its name. The keys sort as
    // text, so an item at x 100 comes before one at x 20.
    QMap<QString, QWidget*> out;
    for (QWidget* item : practicePage->findChildren<QWidget*>(QStringLiteral("CWidgetScheduleItem")))
        if (item->isVisible()) {
            const QRect at(item->mapTo(practicePage, QPoint()), item->size());
            auto* title = item->findChild<QLabel*>(QStringLiteral("lblScheduleTitle"));
            out.insert(QStringLiteral("%1,%2 %3x%4 %5").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                           .arg(title ? title->text() : QString()),
                       item);
        }
    return out;
}

// Searches depth first, an item before its children, and returns the first that fits. A null start
// gives null, so a widget without a root object needs no check by the caller.
QQuickItem* findItem(QQuickItem* from, const std::function<bool(QQuickItem*)>& wanted)
{
    if (!from)
        return nullptr;
    if (wanted(from))
        return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = findItem(child, wanted))
            return found;
    return nullptr;
}

// The overlay is told from those of other views by its size, which equals the picture's in pixels.
// pictureOnScreen relies on this: a point in the item's own coordinates is then a pixel of the
// picture. Rounding takes up small fractions in the item's size.
QQuickItem* overlayItemOf(viewdeck::CWidget* widget, const QSize& pictureSize)
{
    return findItem(widget->rootObject(), [&](QQuickItem* item) {
        return item->objectName() == QLatin1String("overlayItem") && item->isVisible()
               && qRound(item->width()) == pictureSize.width() && qRound(item->height()) == pictureSize.height();
    });
}

void clickLater(QAbstractButton* button)
{
    whenInputTaken(button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}


// Hidden view widgets are passed over, as is one whose selected view is not two-dimensional; the
// first that is left decides.
viewdeck::CView2D* shownView(QWidget* inside)
{
    for (viewdeck::CWidget* host : inside->findChildren<viewdeck::CWidget*>())
        if (host->isVisible())
            if (auto* view = qobject_cast<viewdeck::CView2D*>(host->selectedView()))
                return view;
    return nullptr;
}

// Walks the whole tree level by level, root included, and collects hidden items too; callers that
// want only what shows must check that. The root must not be null.
QList<QQuickItem*> sceneItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> out;
    QList<QQuickItem*> pending {root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == name)
            out << item;
        pending += item->childItems();
    }
    return out;
}

// Works out where the style draws the check box of the row and clicks there; the middle of the row
// would lie on its text. The scrolling comes first, since the rectangle of the row depends on it.
void clickCheckBox(QTreeWidget* tree, QTreeWidgetItem* row)
{
    tree->scrollToItem(row);
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualItemRect(row);
    // The style reserves the box only if the option says the row has one; the text and its flag
    // make the option resemble the row as drawn.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = row->text(0);
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// Checks the top rows whose text contains one of the dates, and unchecks the other top rows and
// every checked child row. Only rows in the wrong state are clicked, and settle runs after each
// click, so the program has dealt with one change before the next.
QStringList checkRowsOf(QTreeWidget* tree, const QStringList& dates, const std::function<void()>& settle)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        const bool wanted = std::any_of(dates.cbegin(), dates.cend(), [&](const QString& date) { return row->text(0).contains(date); });
        if ((row->checkState(0) == Qt::Checked) != wanted) {
            clickCheckBox(tree, row);
            settle();
        }
        for (int c = 0; c < row->childCount(); ++c)
            if (row->child(c)->checkState(0) == Qt::Checked) {
                clickCheckBox(tree, row->child(c));
                settle();
            }
    }
    // The rows are read again at the end, so the caller gets what the tree shows after the clicks
    // and not merely what was asked for.
    QStringList checked;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->checkState(0) == Qt::Checked)
            checked << tree->topLevelItem(i)->text(0);
    return checked;
}

// Moves from the last place to the target in six steps before pressing, so the view sees the
// pointer arrive: from (0,0) to (60,0) the moves go to x 10, 20, up to 60. Press and release both
// follow at the target.
void CViewPointer::click(const QPointF& at, Qt::MouseButton button)
{
    const QPointF from = m_at;
    for (int i = 1; i <= 6; ++i)
        send(QEvent::MouseMove, from + (at - from) * (i / 6.0), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, button, button);
    // In a release event the buttons are those still held afterwards, hence none, while the press
    // above includes its own button.
    send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// Qt reports the second press of a double click as a double click event in place of a press. The
// sequence is therefore press, release, double click, release.
void CViewPointer::doubleClick(const QPointF& at)
{
    click(at);
    send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Approaches without a button, presses, then moves with the button held. From (0,0) to (100,0) in
// 5 steps the moves go to x 20, 40, 60, 80 and 100, 20 ms apart.
void CViewPointer::drag(const QPointF& from, const QPointF& to, Qt::MouseButton button, int steps)
{
    const QPointF start = m_at;
    for (int i = 1; i <= 6; ++i)
        send(QEvent::MouseMove, start + (from - start) * (i / 6.0), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, button, button);
    for (int i = 1; i <= steps; ++i) {
        send(QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::NoButton, button);
        // The wait lets the event loop run, so the view can update between two moves instead of
        // only after the release.
        QTest::qWait(20);
    }
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// Sends one mouse event straight to the target, at a point in the target's coordinates, and keeps
// that point as the start of the next movement.
void CViewPointer::send(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, QPointF(m_target->mapToGlobal(QPoint())) + at, button, buttons, Qt::NoModifier);
    // Marks the event as coming from the window system. It goes through notify because sendEvent
    // would clear that mark again.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(m_target, &event);
    m_at = at;
}

// Answers the next file dialog with that path, typed as a user types it.
void answerFileDialog(CModalDriver& driver, const QString& path)
{
    // The path is captured by value, since the dialog comes only after this function has returned.
    driver.expect([path](QWidget* widget) {
        auto* chooser = qobject_cast<QFileDialog*>(widget);
        if (!chooser)
            return false;
        chooser->setNameFilter(QStringLiteral("*"));
        // The chooser lists its folder in the background and may refuse an
        // accept before: the path is typed and accepted until it closes.
        QPointer<QFileDialog> guard(chooser);
        // The timer is a child of the chooser and ends with it; the guard covers the time in which
        // the chooser is already closed or gone.
        auto* retry = new QTimer(chooser);
        QObject::connect(retry, &QTimer::timeout, chooser, [guard, path] {
            if (!guard || !guard->isVisible())
                return;
            if (auto* edit = guard->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            else
                guard->selectFile(path);
            // accept is protected in QFileDialog, so it is called by its name through the meta
            // object.
            QMetaObject::invokeMethod(guard, "accept");
        });
        retry->start(50);
        return true;
    });
}

namespace {

// Keeps what follows the last "::", so "a::b::CName" gives "CName" and a class outside any
// namespace keeps its full name.
QString className(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className()).section(QStringLiteral("::"), -1);
}

// A window counts as busy while a wait cursor is set for the application or for the window itself,
// and also until its native window exists and is exposed. withDialog waits for the end of this
// before it works on a dialog.
bool busy(QWidget* widget)
{
    const QCursor* cursor = QApplication::overrideCursor();
    return (cursor && (cursor->shape() == Qt::WaitCursor || cursor->shape() == Qt::BusyCursor))
        || widget->cursor().shape() == Qt::WaitCursor || !widget->windowHandle() || !widget->windowHandle()->isExposed();
}

} // namespace

// Reads the appointments from the server's database and returns them by id as text, such as "7",
// each with its stored JSON. The database is opened read-only, so the check cannot create or
// change it.
QJsonObject schedulesStored(QString* error)
{
    static const char* const script = R"(import json, sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
print(json.dumps({str(i): json.loads(d) for i, d in db.execute("SELECT id, data FROM schedules")})))";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                                      runFolder() + QStringLiteral("/server/store.sqlite3")});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("cannot read the appointments: ") + QString::fromUtf8(python.readAllStandardError());
        // No appointments and a failed reading both give an empty object; only the failure writes
        // to error, which may be null.
        return QJsonObject();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// A missing item or title gives an empty text, so the result of a search can be passed in
// directly.
QString scheduleTitle(QWidget* item)
{
    auto* title = item ? item->findChild<QLabel*>(QStringLiteral("lblScheduleTitle")) : nullptr;
    return title ? title->text() : QString();
}

// Looks at the present week first, then page by page ahead, then from today backwards. With
// weeksAhead 2 and weeksBack 1 the pages are 0, +1, +2, 0, -1. The calendar stays on the page
// where the item was found, so the item returned is visible and can be clicked.
QWidget* findScheduleItem(apptest::CTabDriver& tabs, const std::function<bool(QWidget* item)>& wanted,
                          int weeksAhead, int weeksBack)
{
    const QString tab = QStringLiteral("Practice");
    if (!tabs.openTab(tab))
        return nullptr;
    QWidget* practice = tabs.page(tab);
    tabs.settled(tab);
    // The items are collected anew for each page, since the widgets of one page need not outlive
    // the paging.
    const auto shown = [&]() -> QWidget* {
        for (QWidget* item : scheduleItems(practice))
            if (wanted(item))
                return item;
        return nullptr;
    };
    const auto page = [&](const char* button, int weeks) -> QWidget* {
        // Without the arrow button the loop does not run and the search in that direction finds
        // nothing.
        auto* arrow = practice->findChild<QPushButton*>(QLatin1String(button));
        for (int step = 0; arrow && step < weeks; ++step) {
            QTest::mouseClick(arrow, Qt::LeftButton);
            tabs.settled(tab);
            if (QWidget* item = shown())
                return item;
        }
        return nullptr;
    };
    const auto today = [&] {
        if (auto* button = practice->findChild<QPushButton*>(QStringLiteral("btnCalendarToday"))) {
            QTest::mouseClick(button, Qt::LeftButton);
            tabs.settled(tab);
        }
    };
    today();
    if (QWidget* item = shown())
        return item;
    if (QWidget* item = page("btnCalendarNext", weeksAhead))
        return item;
    if (weeksBack <= 0)
        return nullptr;
    // The search ahead left the calendar weeksAhead pages on; without this return the steps back
    // would be spent on weeks already seen.
    today();
    return page("btnCalendarBefore", weeksBack);
}

// Selects the appointment, opens its dialog and lets fill work in it. A text returned by fill is a
// failure: the dialog is then cancelled and the text handed to the caller. With accept false it is
// cancelled as well, for a test that only looks.
QString editScheduleItem(CModalDriver& modals, QWidget* window, QWidget* item,
                         const std::function<QString(QWidget* dialog)>& fill, bool accept)
{
    QString failed;
    bool handled = false;
    // This is set up before the clicks, because the dialog is answered while the click that opened
    // it may still be running.
    modals.expect([&](QWidget* dialog) {
        if (dialog->objectName() != QLatin1String("CPracticeScheduleDialog"))
            return false;
        handled = true;
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        failed = fill(dialog);
        if (!failed.isEmpty() || !buttons || !accept)
            qobject_cast<QDialog*>(dialog)->reject();
        else
            buttons->button(QDialogButtonBox::Ok)->click();
        return true;
    });
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(item->width() / 2, item->height() / 2));
    // The condition itself does the clicking: clickToolIn clicks nothing while the tool is
    // disabled, and its first click ends the wait. The tool is thus pressed once, as soon as the
    // selection has enabled it.
    if (!QTest::qWaitFor([&] { return clickToolIn(window, QStringLiteral("Edit Schedule")); }, 5000))
        return QStringLiteral("Edit Schedule stays disabled: the appointment was not selected");
    // Both parts are needed: the dialog was met, and no modal window is left to hold back what the
    // caller does next.
    if (!QTest::qWaitFor([&] { return handled && !QApplication::activeModalWidget(); }, 20000))
        return QStringLiteral("the schedule dialog did not open or close");
    return failed;
}

// Returns whether something was clicked. A disabled or hidden action counts as absent, so the call
// can be repeated in a wait until the program offers the tool.
bool clickToolIn(QWidget* scope, const QString& toolTip)
{
    // A button that shows first: a window may hold a bar of that tip on each of its tabs.
    QWidget* found = nullptr;
    for (QToolBar* bar : scope->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (action->toolTip() == toolTip && action->isEnabled() && action->isVisible())
                if (QWidget* button = bar->widgetForAction(action))
                    if (!found || (button->isVisible() && !found->isVisible()))
                        found = button;
    if (found)
        QTest::mouseClick(found, Qt::LeftButton);
    return found;
}

// Opens the chart window from the patient page, runs work in it and closes it. The result is empty
// on success; a failure text from work goes before one about the window not opening or closing.
QString inChartWindowOf(QWidget* patientPage, const std::function<QString(QDialog* window)>& work)
{
    QPushButton* opener = nullptr;
    for (QPushButton* button : patientPage->findChildren<QPushButton*>(QStringLiteral("btnOpenPatientChart")))
        if (button->isVisible() && button->isEnabled())
            opener = button;
    if (!opener)
        return QStringLiteral("no Manage Patient Chart button");
    QString failed;
    const QString shown = withDialog(QStringLiteral("CPatientChartDialog"), [opener] { clickLater(opener); },
                                     [&](QDialog* window) {
                                         failed = work(window);
                                         // Closed here, the window is already gone when withDialog
                                         // looks, which would otherwise reject it.
                                         window->close();
                                     });
    return failed.isEmpty() ? shown : failed;
}

// Kind 0 is the treatment tab; any other value takes the history tab. The result is null if the
// tab or its view is missing.
QGraphicsView* chartView(QDialog* window, int kind)
{
    QWidget* tab = window->findChild<QWidget*>(kind == 0 ? QStringLiteral("tabChartTreatment")
                                                         : QStringLiteral("tabChartHistory"));
    return tab ? tab->findChild<QGraphicsView*>() : nullptr;
}

// Scene items come topmost first, so of several matching boxes the one on top is returned. A null
// view or a view without a scene gives null.
QGraphicsTextItem* textBoxStarting(QGraphicsView* view, const QString& text)
{
    for (QGraphicsItem* item : view && view->scene() ? view->scene()->items() : QList<QGraphicsItem*>())
        if (auto* box = dynamic_cast<QGraphicsTextItem*>(item))
            if (box->isVisible() && box->toPlainText().startsWith(text))
                return box;
    return nullptr;
}

// The point is in the item's coordinates and the result in the viewport's. ensureVisible may
// scroll, so the mapping must come after it.
QPoint inView(QGraphicsView* view, QGraphicsItem* item, const QPointF& at)
{
    view->ensureVisible(item);
    return view->mapFromScene(item->mapToScene(at));
}

// The clicks put the box into editing, and Ctrl+End then sets the cursor behind the last
// character, wherever the clicks had set it. The result is true only if exactly the new text was
// added: "abc" with "d" must read "abcd".
bool typeAtTheEnd(QGraphicsView* view, QGraphicsTextItem* box, const QString& text)
{
    const QString before = box->toPlainText();
    const QPoint at = inView(view, box, box->boundingRect().center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, text);
    return box->toPlainText() == before + text;
}

// Calls open, waits for a modal dialog of that class or object name and runs work in it once it
// has been calm for a while. open may block in the dialog's own loop; the poll timer ticks there
// too and does the work. The result is empty on success, else it says whether opening or closing
// failed.
QString withDialog(const QString& dialogClass, const std::function<void()>& open,
                   const std::function<void(QDialog*)>& work)
{
    // A dialog opened inside another: that one stays the modal window after.
    const QPointer<QWidget> outer = QApplication::activeModalWidget();
    bool taken = false;
    QPointer<QDialog> shown;
    QPointer<QDialog> candidate;
    QElapsedTimer since;
    QElapsedTimer waiting;
    waiting.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // work may run the event loop, and this timer with it. Once the dialog is taken, every
        // further tick ends here, so dialogs that work opens are left to work.
        if (taken)
            return;
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || modal == outer)
            return;
        // A file dialog that appears before the wanted one is cancelled at once, so that it cannot
        // block the wait.
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            files->reject();
            return;
        }
        // After 30 s any dialog other than the outer one is rejected, the wanted one included, so
        // that a blocked open can return and the failure be reported.
        if (waiting.hasExpired(30000)) {
            modal->reject();
            return;
        }
        if (!modal->isVisible() || (className(modal) != dialogClass && modal->objectName() != dialogClass))
            return;
        // The 1.5 s of calm start again whenever another dialog comes on top or the dialog is
        // busy. A dialog that shows a wait cursor for its first 2 s is taken about 3.5 s after it
        // appeared.
        if (modal != candidate || busy(modal)) {
            candidate = modal;
            since.start();
            return;
        }
        if (!since.hasExpired(1500))
            return;
        // Set before work runs, as work may let this timer tick again.
        taken = true;
        shown = modal;
        if (work)
            work(modal);
        // shown turns null if the dialog was deleted during work; one that work left open is
        // rejected.
        if (shown && shown->isVisible())
            shown->reject();
    });
    // The timer must run before open is called, since open may return only when the dialog has
    // closed.
    poll.start(50);
    open();
    // Ends when the modal window from before is active again and the dialog is gone. If no dialog
    // was taken, it waits until the 30 s are over, so that a late one is still met.
    const bool closed = QTest::qWaitFor([&] {
        const bool back = QApplication::activeModalWidget() == outer;
        return back && (taken ? !shown || !shown->isVisible() : waiting.hasExpired(30000));
    }, 120000);
    if (!taken)
        return QStringLiteral("%1 did not open").arg(dialogClass);
    return closed ? QString() : QStringLiteral("%1 did not close").arg(dialogClass);
}


// Presses OK of the dialog of that object name once it is the active modal one.
void answerOk(CModalDriver& driver, const QString& objectName, const std::function<void(QWidget*)>& fill)
{
    // fill runs first, on the open dialog, and may be empty. Name and callback are copied because
    // the dialog comes later.
    driver.expect([objectName, fill](QWidget* dialog) {
        if (dialog->objectName() != objectName)
            return false;
        if (fill)
            fill(dialog);
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!box)
            box = dialog->findChild<QDialogButtonBox*>();
        // The press of OK is posted, so this answer has returned before the dialog closes.
        QTimer::singleShot(0, box, [box] { box->button(QDialogButtonBox::Ok)->click(); });
        return true;
    });
}

// Switches the settings to Local, brings the tab to the front and picks the entry in the combo box
// as a user would. The result is empty on success, else the reason. The dialog stays open, and
// saving is left to the caller.
QString chooseSharedValue(QDialog* dialog, const QString& tab, const QString& combo, const QString& item)
{
    auto* local = dialog->findChild<QRadioButton*>(QStringLiteral("rdoSetEnvironLocal"));
    if (!local || !local->isVisible() || !local->isEnabled())
        return QStringLiteral("no Local to choose");
    if (!local->isChecked())
        QTest::mouseClick(local, Qt::LeftButton);
    // The button is read again after the click, since the program may refuse the change or the
    // click may not reach it.
    if (!local->isChecked())
        return QStringLiteral("Local did not take the click");
    auto* page = dialog->findChild<QWidget*>(tab);
    QTabWidget* tabs = nullptr;
    // Climbs from the page to the tab widget around it. If the page was not found the loop does
    // not run, and the missing tab is reported below.
    for (QWidget* up = page; up && !tabs; up = up->parentWidget())
        tabs = qobject_cast<QTabWidget*>(up);
    if (!tabs || tabs->indexOf(page) < 0)
        return QStringLiteral("no tab %1").arg(tab);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      tabs->tabBar()->tabRect(tabs->indexOf(page)).center());
    auto* box = page->findChild<QComboBox*>(combo);
    // The entry is looked up by its data first and then by its text; the index is -1 if neither
    // fits or the combo box is missing.
    const int index = !box ? -1 : box->findData(item) >= 0 ? box->findData(item) : box->findText(item);
    if (!apptest::chooseInPopup(box, index))
        return QStringLiteral("%1 could not be set to %2").arg(combo, item);
    return QString();
}

// The slot list is known by the type of its first row, so an empty list is not recognised. List
// items are no QObjects, hence the dynamic_cast.
QListWidget* importSlotList(QWidget* dialog)
{
    for (QListWidget* list : dialog->findChildren<QListWidget*>())
        if (list->count() > 0 && dynamic_cast<CRecordsetImageListWidgetItem*>(list->item(0)))
            return list;
    return nullptr;
}

QListWidgetItem* importSlotOf(QListWidget* list, const QString& modality)
{
    for (int row = 0; list && row < list->count(); ++row)
        if (auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(list->item(row)))
            if (item->getRecordsetImage().getModality() == modality)
                return item;
    return nullptr;
}

// Adds a recordset in the import dialog and waits until the slots for all the given modalities
// show. With no modalities given, any visible slot list will do. confirming runs when the
// description is filled in, just before OK is pressed.
QString addImportRecordset(QWidget* dialog, CModalDriver& nested, const QString& description,
                           const QStringList& modalities, QListWidget** list, const std::function<void()>& confirming)
{
    // The answer is set up before the click, as the click may not return until the dialog has
    // closed.
    answerOk(nested, QStringLiteral("CRecordsetAddDialog"), [&](QWidget* add) {
        add->findChild<QPlainTextEdit*>(QStringLiteral("txtRecordsetAddDescription"))->setPlainText(description);
        if (confirming)
            confirming();
    });
    auto* add = dialog->findChild<QPushButton*>(QStringLiteral("btnControlRecordsetAdd"));
    if (!add)
        return QStringLiteral("no Add Recordset button");
    QTest::mouseClick(add, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !nested.pending() && QApplication::activeModalWidget() == dialog; }, 20000))
        return QStringLiteral("the recordset dialog did not close");
    // The list is looked up anew on each poll, so the caller gets the one that holds the new slots
    // and not one found before they were there.
    const bool shown = QTest::qWaitFor([&] {
        *list = importSlotList(dialog);
        return *list && (*list)->isVisible()
            && std::all_of(modalities.begin(), modalities.end(),
                           [&](const QString& modality) { return importSlotOf(*list, modality) != nullptr; });
    }, 20000);
    return shown ? QString() : QStringLiteral("no slots for the new recordset");
}

// Clicks the slot of the modality and answers the file chooser that this opens. An empty result
// says that the chooser was answered, not that the picture was read.
QString chooseSlotFile(CModalDriver& nested, QListWidget* list, const QString& modality, const QString& path)
{
    answerFileDialog(nested, path);
    QListWidgetItem* slot = importSlotOf(list, modality);
    if (!slot)
        return QStringLiteral("no %1 slot").arg(modality);
    list->scrollToItem(slot);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(slot).center());
    return QTest::qWaitFor([&] { return !nested.pending(); }, 20000) ? QString()
                                                                     : QStringLiteral("no file chooser for the empty slot");
}

// Presses Save and waits up to 60 s for the message that follows. The texts are handed over for
// the caller to judge, so an empty result does not by itself mean that the import was stored.
QString saveImport(QWidget* dialog, CModalDriver& nested, QStringList* messages)
{
    nested.expectMessage();
    auto* save = dialog->findChild<QPushButton*>(QStringLiteral("btnRSSave"));
    if (!save || !save->isEnabled())
        return QStringLiteral("Save is not offered");
    QTest::mouseClick(save, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !nested.pending(); }, 60000))
        return QStringLiteral("Save did not end");
    *messages = nested.messageTexts();
    dialog->close();
    return QString();
}

// Clicks the tool button of that tool tip in the window's tool bars.
QString CClinicDay::headerOf(const QString& tab) const
{
    // Gives the first text of the patient header on that tab. A tab without such a header gives a
    // fixed text, which differs from an empty header.
    auto* page = qobject_cast<CUIFXTabPage*>(m_tabs->page(tab));
    return page && page->getPatientInformationWidget() ? page->getPatientInformationWidget()->getFirstText()
                                                       : QStringLiteral("no header");
}

QTableWidget* CClinicDay::patientList() const
{
    // The Patient page must exist already; initTestCase waits for it before any scenario runs.
    return m_tabs->page(QStringLiteral("Patient"))->findChild<QTableWidget*>(QStringLiteral("tbvControlPatientList"));
}

bool CClinicDay::clickTool(const QString& toolTip)
{
    return clickToolIn(m_window.get(), toolTip);
}

// Ends the server, either the process that startServer began or the one already running at the
// start, found by its process id. Success means that the port takes no more connections, which is
// what the program would notice, and not that a signal was sent.
bool CClinicDay::stopServer()
{
    const auto portClosed = [this](int ms) {
        // Each poll tries a connection of its own with a fresh socket; the wait ends when one
        // fails.
        return QTest::qWaitFor([this] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(m_server.port()));
            return !probe.waitForConnected(1000);
        }, ms);
    };
    if (m_server.isRunning()) {
        m_server.stop();
        return portClosed(20000);
    }
    // The stand-in the run script started.
    QFile info(runFolder() + QStringLiteral("/server/imagingserver.json"));
    if (!info.open(QIODevice::ReadOnly)) {
        qWarning("stopServer: %s cannot be read", qPrintable(info.fileName()));
        return false;
    }
    // A missing or unreadable entry gives 0. That must not reach kill, where 0 and negative
    // numbers address whole process groups.
    const qint64 pid = QJsonDocument::fromJson(info.readAll()).object().value(QStringLiteral("pid")).toInt();
    if (pid <= 0 || ::kill(pid_t(pid), SIGTERM) != 0) {
        qWarning("stopServer: no stand-in process %lld to stop", pid);
        return false;
    }
    if (portClosed(15000))
        return true;
    // A stand-in busy past the grace is ended outright, as a stopped service is.
    qWarning("stopServer: the stand-in did not end on SIGTERM; killed");
    ::kill(pid_t(pid), SIGKILL);
    return portClosed(10000);
}

bool CClinicDay::startServer(const QStringList& extraArguments)
{
    // The port and the request log stay the same as before, so the running program finds the
    // server again at its address and requestsSince goes on with the same log.
    const QStringList arguments = QStringList {QStringLiteral("--port"), QString::number(m_server.port()),
                                               QStringLiteral("--request-log"), requestLog()}
                                  + extraArguments;
    return m_server.start(runFolder() + QStringLiteral("/server"), arguments);
}

// Main menu, then Settings; `work` runs on the open dialog.
bool CClinicDay::inSettingsDialog(const std::function<void(QDialog*)>& work)
{
    // Sets up the answer, opens the menu, clicks the entry, and waits until the dialog has been
    // met and no modal window is left. A dialog still open after work makes the result false once
    // the 30 s are over.
    bool opened = false;
    m_modals->expect([&](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog || dialog->objectName() != QLatin1String("CSettingDialog"))
            return false;
        opened = true;
        work(dialog);
        return true;
    });
    auto* menuButton = m_window->findChild<QAbstractButton*>(QStringLiteral("btnMainMenu"));
    if (!menuButton)
        return false;
    QTest::mouseClick(menuButton, Qt::LeftButton);
    QMenu* menu = nullptr;
    // The assignment inside the condition is meant: the menu is stored as soon as it is the active
    // popup.
    if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000))
        return false;
    // The entry is clicked at its place in the menu, as a user does it. If no entry has that text
    // nothing is clicked, and the wait below ends in false.
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("Settings"))
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    return QTest::qWaitFor([&] { return opened && !m_modals->pending() && !QApplication::activeModalWidget(); },
                           30000);
}


namespace {

// The small full disks (tmpfs) a killed phase left over folders of the run:
// their space freed before the program starts again, as a user frees it.
// What each held but its filler stays in its folder.
void freeFullDisksOf(const QString& run)
{
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    // The mount table lists resolved paths, hence the canonical one. The slash at the end keeps
    // /run/a from matching /run/ab.
    const QString prefix = QFileInfo(run).canonicalFilePath() + QLatin1Char('/');
    // For a missing folder the canonical path is empty and the prefix just "/", which would match
    // every tmpfs of the machine; the length test stops that.
    if (prefix.size() < 2 || !mounts.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        // A line reads device, folder, type, options: in "tmpfs /run/a/disk tmpfs rw 0 0" field 1
        // is the folder and field 2 the type.
        const QList<QByteArray> fields = line.split(' ');
        // Run folders hold no spaces, which the table would write escaped.
        const QString folder = fields.size() > 2 ? QString::fromLocal8Bit(fields.at(1)) : QString();
        if (fields.size() < 3 || fields.at(2) != "tmpfs" || !folder.startsWith(prefix))
            continue;
        // The filler goes first, so that it is not copied with the files to be kept.
        QFile::remove(folder + QStringLiteral("/fill"));
        // What a tmpfs holds is lost when it is unmounted, so its files wait in this temporary
        // folder, which is deleted at the end of each round. Hidden files and subfolders are
        // included; empty folders are not.
        const QTemporaryDir held;
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        for (const QString& file : qAsConst(files)) {
            // QFile::copy does not create folders, so the path is made first.
            QDir().mkpath(QFileInfo(held.filePath(file)).absolutePath());
            QFile::copy(folder + QLatin1Char('/') + file, held.filePath(file));
        }
        // If the unmounting fails the files are still in their place on the mounted disk, and
        // nothing needs copying back.
        if (QProcess::execute(QStringLiteral("umount"), {folder}) != 0) {
            qWarning("freeFullDisksOf: %s stays mounted", qPrintable(folder));
            continue;
        }
        for (const QString& file : qAsConst(files)) {
            const QString back = folder + QLatin1Char('/') + file;
            QDir().mkpath(QFileInfo(back).absolutePath());
            // The folder beneath the mount may hold an older file of the same name, hidden until
            // now, and QFile::copy does not overwrite.
            QFile::remove(back);
            QFile::copy(held.filePath(file), back);
        }
    }
}

} // namespace

void CClinicDay::initTestCase()
{
    // A failed check leaves this function at once, so each line may rely on those before it: the
    // run folder, then the server and its token, then the window, then the driver of its tabs.
    QVERIFY2(!runFolder().isEmpty(), "run through scripts/run-kalvora (KALVORA_RUN_PROGRAM)");
    // This comes before the window is made, so the program starts on folders that have space
    // again.
    freeFullDisksOf(runFolder());
    QVERIFY(m_server.attach(qEnvironmentVariable("IMAGINGSERVER_URL"),
                            qEnvironmentVariable("IMAGINGSERVER_CREDENTIALS")));
    m_token = m_server.requestUserToken();
    QVERIFY(!m_token.isEmpty());
    m_modals = std::make_unique<CModalDriver>();
    m_window = std::make_unique<CKalvoraMainWindow>();
    QCOMPARE(m_window->startup(), 0);
    m_tabs = std::make_unique<apptest::CTabDriver>(m_window.get(), requestLog());
    // The tabs come once the log-in through the web agent has finished.
    QTRY_VERIFY_WITH_TIMEOUT(m_tabs->page(QStringLiteral("Patient")), 60000);
    m_tabs->settled(QStringLiteral("Patient"));
}
void CClinicDay::cleanupTestCase()
{
    // The tab driver was given a pointer to the window and goes before it; the modal driver goes
    // last. reset accepts an empty pointer, so this also works after a start that stopped halfway.
    m_tabs.reset();
    m_window.reset();
    m_modals.reset();
}

// Picks an entry of the next popup menu by its text. An open menu may hold its caller in a loop of
// its own, so a timer does the picking; the object must be made before the menu opens and live
// until the entry is chosen.
CMenuChooser::CMenuChooser(const QString& text)
{
    connect(&m_timer, &QTimer::timeout, this, [this, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || m_chosen)
            return;
        // A menu that elides a long entry keeps its whole text as the tool tip.
        for (QAction* action : menu->actions())
            if (action->text() == text || action->toolTip() == text) {
                // Set before the click, because what the entry starts may run an event loop in
                // which this timer ticks again. One chooser serves one menu only.
                m_chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            }
    });
    m_timer.start(20);
}

QString CClinicDay::exportAnalysisChart(QWidget* analysisPage, const QString& file, const std::function<void()>& confirming)
{
    // The window runs modal, in its own loop: what is done in it is done by a watcher.
    QPointer<QDialog> chart;
    bool modal = false;
    bool exported = false;
    QElapsedTimer since;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!chart) {
            // The window is sought among all top-level widgets and not as the active modal one, so
            // that a window opened without being modal is found too and can be reported.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("CAnalysisChartDialog") && top->isVisible())
                    chart = qobject_cast<QDialog*>(top);
            if (!chart)
                return;
            // The limit of 120 s counts from the moment the window was found.
            since.start();
            modal = chart->windowHandle() && chart->windowHandle()->modality() != Qt::NonModal;
        }
        // A window that is not modal, never offers the export or never
        // writes it is closed for the verdict below.
        if (!modal || (exported && QFileInfo::exists(file) && !m_modals->pending()) || since.hasExpired(120000)) {
            // While another dialog lies on top the chart window is left alone, so that the inner
            // one closes first. A window that is not modal is closed at once.
            if (!modal || QApplication::activeModalWidget() == chart)
                chart->reject();
            return;
        }
        // Nothing is clicked once the export's questions are answered, when only the file is still
        // awaited, or while another dialog is in front.
        if ((exported && !m_modals->pending()) || QApplication::activeModalWidget() != chart)
            return;
        // Clicked again until the export asks its questions: the window
        // takes no input while it is still busy with the chart.
        for (QToolBar* bar : chart->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->toolTip() == QLatin1String("Export to File") && action->isEnabled())
                    if (auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(action))) {
                        // The answers are set up once only, however often the button is clicked; a
                        // second set would stay pending and keep the export from counting as done.
                        if (!exported) {
                            // With the image panel shown the export asks what goes into the file.
                            auto* image = chart->findChild<QWidget*>(QStringLiteral("wdgImage"));
                            if (image && image->isVisible())
                                answerOk(*m_modals, QStringLiteral("CPrintChartWithImageDialog"));
                            answerFileDialog(*m_modals, file);
                            if (confirming)
                                confirming();
                        }
                        // Set before the click, since the click may not return until the export's
                        // dialogs are closed and this timer ticks meanwhile.
                        exported = true;
                        QTest::mouseClick(button, Qt::LeftButton);
                        return;
                    }
    });
    watch.start(100);
    auto* chartButton = analysisPage ? analysisPage->findChild<QPushButton*>(QStringLiteral("btnControlButtonChart")) : nullptr;
    if (!chartButton || !chartButton->isEnabled())
        return QStringLiteral("no Chart button");
    // For a modal window this returns only when the window has closed; until then the watcher
    // above does the work. The lines after it judge the values it left.
    QTest::mouseClick(chartButton, Qt::LeftButton);
    watch.stop();
    if (chart && chart->isVisible())
        return QStringLiteral("the chart window is still open");
    if (!modal)
        return QStringLiteral("the chart window ran without being modal: the main window took input meanwhile");
    if (!exported || m_modals->pending())
        return QStringLiteral("the chart window offered no export, or its questions were not asked");
    return QFileInfo::exists(file) ? QString() : QStringLiteral("no file exported");
}


bool CClinicDay::openViewerOnFirstVisit()
{
    // The chart number and the visit are fixed: scenarios calling this need both in the server's
    // data.
    if (!m_tabs->choosePatient(QStringLiteral("K0001")))
        return false;
    m_tabs->shownOnTab(QStringLiteral("Viewer"));
    if (!m_tabs->pick(QStringLiteral("Viewer"), QStringLiteral("cmbControlRecordset"),
                      QStringLiteral("Initial : 2024-02-01 (Class I/VA)")))
        return false;
    m_tabs->settled(QStringLiteral("Viewer"));
    return viewerWidget() != nullptr;
}

namespace {

// A step: the layout of that file double-clicked in the layout dialog once it lists it.
std::function<bool()> layoutTileChosen(const QString& file)
{
    // Returns a step for CSteps: false while the dialog or the entry is missing, so it is tried
    // again on the next tick.
    return [file] {
        QWidget* dialog = activeModal("CLayoutChangeDialog");
        auto* list = dialog ? dialog->findChild<QListWidget*>(QStringLiteral("lstControlLayoutList")) : nullptr;
        QListWidgetItem* tile = itemNamed(list, file);
        if (!tile)
            return false;
        doubleClickItem(list, tile);
        return true;
    };
}

} // namespace

QString CClinicDay::chooseLayout(const QString& fileName)
{
    CSteps steps;
    steps.then(QStringLiteral("the change layout dialog with ") + fileName, layoutTileChosen(fileName));
    // The total of 180 s is longer than the 90 s one step gets, so a step that waits in vain ends
    // the run itself and is named in the result.
    return runChangeLayout(steps, 180000);
}

// The layout control's "Change Layout" clicked, then `steps` run until they
// and every dialog are done, within `waitMs`; what they waited for in vain.
QString CClinicDay::runChangeLayout(CSteps& steps, int waitMs)
{
    // The steps must be queued before the call: they are already polling when the dialog opens.
    auto* change = m_tabs->page(QStringLiteral("Viewer"))->findChild<QPushButton*>(QStringLiteral("btnControlChangeLayout"));
    if (!change)
        return QStringLiteral("no Change Layout button");
    clickLater(change);
    // ended covers success and failure alike. After a failure the steps still close the dialogs,
    // and the wait lasts until that is finished too.
    const bool closed = QTest::qWaitFor([&] { return steps.ended() && !QApplication::activeModalWidget(); }, waitMs);
    m_tabs->settled(QStringLiteral("Viewer"));
    if (!closed)
        return QStringLiteral("the dialogs to close");
    return steps.done() ? QString() : steps.waitingFor();
}

// Builds a layout by hand in the layout manager and then chooses it. The steps are queued first
// and run by runChangeLayout: three to open and name, two for each tile, four to drag, save, close
// and choose, so eleven for two tiles. The steps may hold tiles and confirming by reference
// because they run before this returns.
QString CClinicDay::designLayout(const QString& name, const QVector<SLayoutTile>& tiles, const std::function<void()>& confirming)
{
    CSteps steps;
    steps.then(QStringLiteral("the layout manager button"), [] {
        QWidget* dialog = activeModal("CLayoutChangeDialog");
        if (!dialog)
            return false;
        clickLater(dialog->findChild<QPushButton*>(QStringLiteral("btnChangeLayoutManager")));
        return true;
    });
    steps.then(QStringLiteral("Add Layout"), [] {
        QWidget* manager = activeModal("CLayoutManager");
        auto* add = manager ? manager->findChild<QPushButton*>(QStringLiteral("btnControlLMLayoutAdd")) : nullptr;
        if (!add || !add->isEnabled())
            return false;
        clickLater(add);
        return true;
    });
    steps.then(QStringLiteral("the layout name"), [name] {
        QWidget* dialog = activeModal("CLayoutNameDialog");
        if (!dialog)
            return false;
        dialog->findChild<QLineEdit*>(QStringLiteral("edtLayoutName"))->setText(name);
        clickLater(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        return true;
    });
    for (const SLayoutTile& tile : tiles) {
        steps.then(QStringLiteral("Add View Window"), [] {
            QWidget* manager = activeModal("CLayoutManager");
            auto* add = manager ? manager->findChild<QPushButton*>(QStringLiteral("btnControlLMViewAdd")) : nullptr;
            if (!add || !add->isEnabled())
                return false;
            clickLater(add);
            return true;
        });
        steps.then(QStringLiteral("the modality ") + QLatin1String(tile.modality), [tile] {
            QWidget* dialog = activeModal("CLayoutModalityDialog");
            if (!dialog)
                return false;
            QTest::mouseClick(dialog->findChild<QRadioButton*>(QLatin1String(tile.group)), Qt::LeftButton);
            auto* modality = dialog->findChild<QComboBox*>(QStringLiteral("cmbLayoutModality"));
            modality->setCurrentIndex(modality->findText(QLatin1String(tile.modality)));
            clickLater(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
            return true;
        });
    }
    // The last window added lies on top: each drag takes the topmost
    // window at the canvas's top left quarter.
    steps.then(QStringLiteral("the view windows dragged"), [&tiles] {
        QWidget* manager = activeModal("CLayoutManager");
        auto* canvas = manager ? manager->findChild<QGraphicsView*>() : nullptr;
        // The scene must hold at least one item per tile before the dragging starts, as the last
        // window may still be on its way.
        if (!canvas || canvas->scene()->items().size() < tiles.size())
            return false;
        // The last tile is dragged first, since its window lies on top and hides the others. Tile
        // 0 is not moved: with three tiles the order is 2, then 1.
        for (int i = tiles.size() - 1; i >= 1; --i) {
            QGraphicsItem* top = nullptr;
            const QPointF middle = canvas->sceneRect().center();
            // Takes the topmost item that is wider than 20 and has its centre in the upper left
            // quarter of the canvas. A window dragged out of there no longer fits, so the next
            // round finds the one beneath.
            for (QGraphicsItem* item : canvas->scene()->items(Qt::DescendingOrder))
                if (item->isVisible() && item->sceneBoundingRect().width() > 20
                    && item->sceneBoundingRect().center().x() < middle.x()
                    && item->sceneBoundingRect().center().y() < middle.y()) {
                    top = item;
                    break;
                }
            if (!top)
                return true; // the save below says what the canvas lacks
            const QRectF box = top->sceneBoundingRect();
            const QPoint from = canvas->mapFromScene(box.center());
            // The move is given in sizes of the window: a move of (1, 0) takes a window 200 wide
            // 200 to the right.
            const QPoint to = canvas->mapFromScene(box.center()
                                                   + QPointF(tiles.at(i).move.x() * box.width(),
                                                             tiles.at(i).move.y() * box.height()));
            const auto moveTo = [canvas](const QPoint& at, Qt::MouseButtons buttons) {
                QMouseEvent move(QEvent::MouseMove, at, canvas->viewport()->mapToGlobal(at), Qt::NoButton, buttons,
                                 Qt::NoModifier);
                QApplication::sendEvent(canvas->viewport(), &move);
            };
            // Hovering shows the window's move handle first.
            moveTo(from - QPoint(4, 4), Qt::NoButton);
            moveTo(from, Qt::NoButton);
            QTest::mousePress(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, from);
            // The drag is split into ten moves so that the canvas can follow it. Each is reckoned
            // from the start, so rounding does not add up and the last one lands exactly on the
            // end.
            const int moves = 10;
            for (int s = 1; s <= moves; ++s)
                moveTo(from + (to - from) * s / moves, Qt::LeftButton);
            QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        }
        return true;
    });
    steps.then(QStringLiteral("Save"), [&confirming] {
        QWidget* manager = activeModal("CLayoutManager");
        auto* save = manager ? manager->findChild<QPushButton*>(QStringLiteral("btnControlLMLayoutSave")) : nullptr;
        if (!save || !save->isEnabled())
            return false;
        // Runs directly before the click is posted, once Save is enabled, so a caller can note the
        // state just before the saving.
        if (confirming)
            confirming();
        clickLater(save);
        return true;
    });
    steps.then(QStringLiteral("Close Layout Manager"), [] {
        QWidget* manager = activeModal("CLayoutManager");
        auto* save = manager ? manager->findChild<QPushButton*>(QStringLiteral("btnControlLMLayoutSave")) : nullptr;
        // Save being disabled again is taken as the sign that the layout was stored; the manager
        // is closed only then.
        if (!save || save->isEnabled())
            return false;
        clickLater(manager->findChild<QPushButton*>(QStringLiteral("btnControlCloseLayoutManager")));
        return true;
    });
    // The dialog lists layouts by their file name, so the ending is added before the new tile is
    // looked for.
    const QString file = name + QStringLiteral(".lay");
    steps.then(QStringLiteral("the new layout's tile"), layoutTileChosen(file));
    return runChangeLayout(steps, 300000);
}

// The patient is chosen before the tab is shown and the recordset picked there. The result is null
// if the patient or the recordset could not be chosen.
QWidget* CClinicDay::analysisTabOn(const QString& chartNo, const QString& recordset)
{
    if (!m_tabs->choosePatient(chartNo))
        return nullptr;
    m_tabs->shownOnTab(QStringLiteral("Analysis"));
    if (!m_tabs->pick(QStringLiteral("Analysis"), QStringLiteral("cmbControlRecordset"), recordset))
        return nullptr;
    m_tabs->settled(QStringLiteral("Analysis"));
    return m_tabs->page(QStringLiteral("Analysis"));
}


bool tagCalibration(const QString& file, bool* calibrated, double* spacing)
{
    CTagbridge tag;
    // readTag returns 0 on success. On failure both results are left as they were, so callers must
    // look at the return value first.
    if (tag.readTag(runFolder() + QStringLiteral("/server/files/") + file) != 0)
        return false;
    *calibrated = tag.isCalibrated();
    *spacing = tag.getPixelSpacing().first;
    return true;
}

// Reads the number from a length's label: "12.3 mm" gives 12.3. A label without decimals, in
// another unit or missing altogether gives -1.
double labelMillimetres(const viewdeck::SOverlayInfo& length)
{
    static const QRegularExpression millimetres(QStringLiteral("^(-?[0-9]+\\.[0-9]+)\\s*mm$"));
    const QRegularExpressionMatch value = millimetres.match(length.texts.value(0));
    return value.hasMatch() ? value.captured(1).toDouble() : -1;
}

// Keeps only single lengths with both end points, so a caller may use points 0 and 1 unchecked. A
// null view gives an empty list.
QVector<viewdeck::SOverlayInfo> lengthsOn(viewdeck::CView2D* view, const QString& picture)
{
    QVector<viewdeck::SOverlayInfo> out;
    for (const viewdeck::SOverlayInfo& overlay : view ? view->getOverlays(picture) : QVector<viewdeck::SOverlayInfo>())
        if (overlay.type == viewdeck::OverlaySingleLength && overlay.points.size() == 2)
            out << overlay;
    return out;
}

// Turns a pixel of the picture into a point of the scene with zoom and position included. With the
// picture at half size and its corner at (100,50), pixel (400,200) lies at (300,150). Without a
// view or a visible overlay the result is (-1,-1).
QPointF pictureOnScreen(viewdeck::CWidget* widget, viewdeck::CView2D* view, const QString& picture, const QPointF& pixel)
{
    QQuickItem* item = view ? overlayItemOf(widget, view->imageSize(picture)) : nullptr;
    return item ? item->mapToScene(pixel) : QPointF(-1, -1);
}

// Unlike clickToolIn this only finds the button, and only in a tool bar that shows; null means
// that the tool is not offered at the moment.
QAbstractButton* toolButton(QWidget* in, const QString& toolTip)
{
    for (QToolBar* bar : in->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (bar->isVisible() && action->toolTip() == toolTip && action->isEnabled() && action->isVisible())
                if (auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(action)))
                    return button;
    return nullptr;
}

// True only if the visit was chosen and the tab has a view widget, so callers may use viewWidgetOf
// afterwards without a check.
bool CClinicDay::openVisit(const QString& tab, const QString& chartNo, const QString& visit)
{
    if (!m_tabs->choosePatient(chartNo))
        return false;
    m_tabs->shownOnTab(tab);
    return chooseVisit(tab, visit) && viewWidgetOf(tab) != nullptr;
}

bool CClinicDay::chooseVisit(const QString& tab, const QString& visit)
{
    // The page may hold several boxes of this name; those that do not show are skipped through the
    // loop condition. The visit is matched by the start of its text, and the first match is taken.
    for (QComboBox* box : m_tabs->page(tab)->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset")))
        for (int i = 0; box->isVisible() && i < box->count(); ++i)
            if (box->itemText(i).startsWith(visit)) {
                // A visit that is already chosen is not picked again; the tab is still given time
                // to settle.
                if (i != box->currentIndex() && !apptest::chooseInPopup(box, i))
                    return false;
                m_tabs->settled(tab);
                return true;
            }
    return false;
}

viewdeck::CWidget* CClinicDay::viewWidgetOf(const QString& tab) const
{
    QWidget* page = m_tabs->page(tab);
    return page ? page->findChild<viewdeck::CWidget*>() : nullptr;
}

// Returns the first two-dimensional view that holds the picture, or null if the tab has no view
// widget or none of its views shows it.
viewdeck::CView2D* CClinicDay::viewShowing(const QString& picture, const QString& tab) const
{
    viewdeck::CWidget* widget = viewWidgetOf(tab);
    for (viewdeck::CView* view : widget ? widget->views() : QList<viewdeck::CView*>())
        if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view))
            if (view2D->getImages().contains(picture))
                return view2D;
    return nullptr;
}

bool CClinicDay::doubleClickThumbnail(const QString& picture)
{
    // The picture may be named in the tool tip, in the item's data or in its text; any of these
    // will do, and the first fitting row of a visible list is opened.
    for (QListWidget* list : m_tabs->page(QStringLiteral("Viewer"))->findChildren<QListWidget*>())
        for (int i = 0; list->isVisible() && i < list->count(); ++i)
            if (list->item(i)->data(Qt::ToolTipRole).toString().contains(picture)
                || list->item(i)->data(Qt::UserRole + 1).toString() == picture || list->item(i)->text().contains(picture)) {
                doubleClickItem(list, list->item(i));
                return true;
            }
    return false;
}

QList<ScenarioClass>& scenarioClasses()
{
    // A static inside the function is made on the first call, so the list can be filled even while
    // other source files are still initialising their own statics.
    static QList<ScenarioClass> classes;
    return classes;
}

// Looks for a landmark of that name first and for a key point of a profile after that, so a
// landmark wins if both exist. at is written only when the result is true.
bool landmarkShown(viewdeck::CView2D* view, const QString& picture, const QString& name, QPointF* at)
{
    const QVector<viewdeck::SOverlayInfo> overlays = view ? view->getOverlays(picture) : QVector<viewdeck::SOverlayInfo>();
    for (const viewdeck::SOverlayInfo& overlay : overlays)
        if (overlay.type == viewdeck::OverlayLandmark && overlay.strName == name && !overlay.points.isEmpty()) {
            *at = overlay.points.first().toPointF();
            return true;
        }
    // A soft-tissue landmark shows as a named key point of its profile ("name|short name").
    for (const viewdeck::SOverlayInfo& overlay : overlays)
        if (overlay.type == viewdeck::OverlaySpline && overlay.points.size() == overlay.texts.size())
            for (int i = 0; i < overlay.texts.size(); ++i)
                if (overlay.texts.at(i).section(QLatin1Char('|'), 0, 0) == name) {
                    *at = overlay.points.at(i).toPointF();
                    return true;
                }
    return false;
}

// Gives the text shown for the measurement on the picture. It is empty if the view is null, the
// measurement is not shown or its overlay has no text.
QString valueShown(viewdeck::CView2D* view, const QString& picture, const QString& measurement)
{
    for (const viewdeck::SOverlayInfo& overlay : view ? view->getOverlays(picture) : QVector<viewdeck::SOverlayInfo>())
        if (overlay.type == viewdeck::OverlaySimpleText && overlay.strName == measurement)
            return overlay.texts.value(0);
    return QString();
}

} // namespace clinicday
