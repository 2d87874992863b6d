// Fitting texts into widgets.
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "hostiletext.h"
#include "labeltext.h"
#include "showntext.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolTip>
#include <QtTest>

// Builds small widgets of a fixed width, runs the fitting helpers on them and compares what the
// widget then holds, its text and its tool tip, with the text it was given. Names that look like
// markup go through the ktest helpers, which report the text shown, whether markup was read and
// how many resources were asked for. QtTest calls hostileNamesShowAsText_data first and then the
// test once per row. The widgets live on the stack, so one case leaves nothing for the next.
class TestWidgetText : public QObject
{
    Q_OBJECT
private slots:
    void buttonsAndLabels()
    {
        const QString longText = QStringLiteral("Superimposition of the second visit");
        QPushButton button(longText);
        // A fixed width resizes the widget at once, so the helpers have 60 pixels to measure
        // against although the button is never shown.
        button.setFixedWidth(60);
        QVERIFY(kalvora::isTextWiderThanWidget(&button, longText));
        kalvora::adjustButtonText(&button);
        QVERIFY(button.text() != longText);
        QVERIFY(button.text().endsWith(QChar(0x2026)));
        // The cut text loses its end, so the tool tip must carry the whole of it.
        QCOMPARE(button.toolTip(), longText);

        QPushButton fits(QStringLiteral("OK"));
        fits.setFixedWidth(200);
        kalvora::adjustButtonText(&fits);
        QCOMPARE(fits.text(), QStringLiteral("OK"));
        // A text that fits gets no tool tip, as it would only repeat the button.
        QVERIFY(fits.toolTip().isEmpty());

        QLabel label(longText);
        label.setFixedWidth(80);
        kalvora::elideLabelText(&label);
        QVERIFY(label.text() != longText);
        QCOMPARE(label.toolTip(), longText);
        // Measured in the label's own font, with the ellipsis counted, so the cut text really fits
        // into the 80 pixels.
        QVERIFY(QFontMetrics(label.font()).horizontalAdvance(label.text()) <= 80);

        QLabel wide(QStringLiteral("Short"));
        wide.setFixedWidth(300);
        kalvora::elideLabelText(&wide, 10);
        QCOMPARE(wide.text(), QStringLiteral("Short"));
    }

    void actionsAreElided()
    {
        // The menu is declared before its actions, so they are destroyed first and the parent
        // never deletes objects that live on the stack.
        QWidget menu;
        QAction a(QStringLiteral("Export the analysis chart as a PDF document"), &menu);
        QAction b(QStringLiteral("Print"), &menu);
        menu.addAction(&a);
        menu.addAction(&b);
        kalvora::elideText(&menu, menu.font(), 40);
        QVERIFY(a.text().endsWith(QChar(0x2026)));
        QCOMPARE(a.toolTip(), QStringLiteral("Export the analysis chart as a PDF document"));
        QCOMPARE(b.text(), QStringLiteral("Print"));
    }

    // Each hostile name reads as itself in a tool tip, a plain label and the
    // elided label, button and action texts, with no resource asked for and
    // nothing drawn as markup; the real tool tip shows at once.
    void hostileNamesShowAsText_data()
    {
        QTest::addColumn<QString>("name");
        for (const ktest::SHostileName& row : ktest::hostileNames(m_folder.path()))
            QTest::newRow(row.tag) << row.name;
    }

    void hostileNamesShowAsText()
    {
        QFETCH(QString, name);
        const QString tip = kalvora::plainToolTip(name);
        const ktest::SShown shown = ktest::shownText(tip);
        // The expected text is worked out with the same limit the tool tip uses, so a name longer
        // than the limit is compared in its shortened form.
        QCOMPARE(shown.text, ktest::expectedToolTipText(name, kalvora::kShownToolTipLimit));
        QCOMPARE(shown.resources, 0);
        QVERIFY(!shown.markup);

        QElapsedTimer clock;
        clock.start();
        QWidget owner;
        owner.resize(200, 100);
        owner.show();
        QToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), tip, &owner);
        // Retries while events run, because the tool tip need not be visible as soon as showText
        // returns.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
        QToolTip::hideText();
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));

        QLabel label;
        kalvora::setPlainLabelText(&label, name);
        // Compared with the whole name: unlike a tool tip, a plain label has no length limit here.
        QCOMPARE(ktest::shownLabel(&label).text, name);

        // A label given the name whole never reads it as markup (set in the
        // automatic format, the picture of a named pipe would block here).
        QLabel narrow;
        // The plain format is set before the text is elided, and the check of textFormat below
        // holds elideLabelText to keeping it.
        kalvora::setPlainLabelText(&narrow, name);
        narrow.setFixedWidth(60);
        kalvora::elideLabelText(&narrow);
        const ktest::SShown elided = ktest::shownLabel(&narrow);
        QVERIFY(elided.text.endsWith(QChar(0x2026)));
        // Without its last character, the ellipsis, the elided text must be a beginning of the
        // name: "abc…" gives "abc".
        QVERIFY(name.startsWith(elided.text.chopped(1)));
        QVERIFY(!elided.markup);
        QCOMPARE(narrow.textFormat(), Qt::PlainText);
        QCOMPARE(ktest::shownText(narrow.toolTip()).text, ktest::expectedToolTipText(name, kalvora::kShownToolTipLimit));
        QCOMPARE(ktest::shownText(narrow.toolTip()).resources, 0);

        QPushButton button(name);
        button.setFixedWidth(60);
        kalvora::elideButtonText(&button);
        QCOMPARE(ktest::shownText(button.toolTip()).text, ktest::expectedToolTipText(name, kalvora::kShownToolTipLimit));

        QWidget menu;
        QAction action(name, &menu);
        menu.addAction(&action);
        kalvora::elideText(&menu, menu.font(), 40);
        QCOMPARE(ktest::shownText(action.toolTip()).text, ktest::expectedToolTipText(name, kalvora::kShownToolTipLimit));
    }

    // Ordinary texts stay as they are; an empty text gives no tool tip.
    // A message box shows the text it is given as text: a name or file name
    // from the server in it is read literally, nothing of its markup read or
    // drawn. Only the program's own markup is markup.
    void messageBoxTextIsPlain()
    {
        QTemporaryDir folder;
        for (const ktest::SHostileName& row : ktest::hostileNames(folder.path())) {
            CUIFXMessageDialog box;
            const QString text = QStringLiteral("Failed to open %1").arg(row.name);
            box.setText(text);
            const ktest::SShown shown = ktest::shownLabel(box.textLabel());
            // One test function walks through the names in a loop, so the tag is passed along to
            // tell which name failed.
            QVERIFY2(shown.text == text, row.tag);
            QVERIFY2(shown.resources == 0 && !shown.markup, row.tag);
        }
        CUIFXMessageDialog box;
        // Only the inserted value is escaped. The <br> becomes a new line and the tags around
        // "exists" vanish, while those around K1 stay readable as text.
        box.setMarkup(QStringLiteral("Patient ID : %1<br><b>exists</b>").arg(kalvora::escapedText(QStringLiteral("<b>K1</b>"))));
        const ktest::SShown shown = ktest::shownLabel(box.textLabel());
        QVERIFY(shown.markup);
        QCOMPARE(shown.text, QStringLiteral("Patient ID : <b>K1</b>\nexists"));
        // Back to a plain text after markup.
        box.setText(QStringLiteral("<b>x</b>"));
        // setText must also undo the markup mode that setMarkup left on the label; otherwise this
        // would show as a bold x.
        QCOMPARE(ktest::shownLabel(box.textLabel()).text, QStringLiteral("<b>x</b>"));
    }

    void ordinaryTextsStay()
    {
        QCOMPARE(kalvora::plainToolTip(QStringLiteral("Panorama\n2024-03-05 09:30:07")),
                 QStringLiteral("Panorama\n2024-03-05 09:30:07"));
        QCOMPARE(kalvora::plainToolTip(QStringLiteral("a < b & c")), QStringLiteral("a < b & c"));
        QVERIFY(kalvora::plainToolTip(QString()).isEmpty());
        // Rich text folds runs of spaces and line breaks into one space, so the tool tip has to
        // keep both spaces and the new line by itself.
        const QString spaced = kalvora::plainToolTip(QStringLiteral("<b>two  spaces</b>\nand a line"));
        QCOMPARE(ktest::shownText(spaced).text, QStringLiteral("<b>two  spaces</b>\nand a line"));
        const ktest::SShown steps = ktest::shownText(
            kalvora::stepsToolTip(QStringLiteral("<b>Title</b>"), {QStringLiteral("<img src=\"file:///dev/zero\">")}));
        QCOMPARE(steps.text, QStringLiteral("<b>Title</b>\n<img src=\"file:///dev/zero\">"));
        QCOMPARE(steps.resources, 0);
        QCOMPARE(kalvora::webLinkMarkup(QStringLiteral("cloud.example.com")),
                 QStringLiteral("<a href=\"https://cloud.example.com/\">cloud.example.com</a>"));
        // The address is escaped before it goes into the link, so one that looks like an image tag
        // is shown as text and not loaded.
        QCOMPARE(ktest::shownText(kalvora::webLinkMarkup(QStringLiteral("<img src=\"file:///dev/zero\">")), Qt::RichText).text,
                 QStringLiteral("<img src=\"file:///dev/zero\">"));
    }

    void plainTextLimit()
    {
        QPlainTextEdit edit;
        edit.setPlainText(QStringLiteral("abcdefgh"));
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(4);
        edit.setTextCursor(cursor);
        kalvora::limitPlainTextLength(&edit, 6, 512);
        // Eight characters against a limit of six: the two before position 4, "d" and "c", are
        // deleted.
        QCOMPARE(edit.toPlainText(), QStringLiteral("abefgh")); // deleted before the cursor

        edit.setPlainText(QStringLiteral("abcdefgh"));
        cursor = edit.textCursor();
        cursor.setPosition(8);
        edit.setTextCursor(cursor);
        // Five characters are too many, but the last argument allows two deletions. They leave
        // "abcdef", and the rest is cut to the first three.
        kalvora::limitPlainTextLength(&edit, 3, 2);
        QCOMPARE(edit.toPlainText(), QStringLiteral("abc")); // cut after two deletions
    }

private:
    QTemporaryDir m_folder;
};

KALVORA_TEST_MAIN(TestWidgetText)
#include "test_widgettext.moc"
