// Fitting texts into widgets.
#include "ctestenvironment.h"
#include "labeltext.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QtTest>

class TestWidgetText : public QObject
{
    Q_OBJECT
private slots:
    void buttonsAndLabels()
    {
        const QString longText = QStringLiteral("Superimposition of the second visit");
        QPushButton button(longText);
        button.setFixedWidth(60);
        QVERIFY(kalvora::isTextWiderThanWidget(&button, longText));
        kalvora::adjustButtonText(&button);
        QVERIFY(button.text() != longText);
        QVERIFY(button.text().endsWith(QChar(0x2026)));
        QCOMPARE(button.toolTip(), longText);

        QPushButton fits(QStringLiteral("OK"));
        fits.setFixedWidth(200);
        kalvora::adjustButtonText(&fits);
        QCOMPARE(fits.text(), QStringLiteral("OK"));
        QVERIFY(fits.toolTip().isEmpty());

        QLabel label(longText);
        label.setFixedWidth(80);
        kalvora::elideLabelText(&label);
        QVERIFY(label.text() != longText);
        QCOMPARE(label.toolTip(), longText);
        QVERIFY(QFontMetrics(label.font()).horizontalAdvance(label.text()) <= 80);

        QLabel wide(QStringLiteral("Short"));
        wide.setFixedWidth(300);
        kalvora::elideLabelText(&wide, 10);
        QCOMPARE(wide.text(), QStringLiteral("Short"));
    }

    void actionsAreElided()
    {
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

    void plainTextLimit()
    {
        QPlainTextEdit edit;
        edit.setPlainText(QStringLiteral("abcdefgh"));
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(4);
        edit.setTextCursor(cursor);
        kalvora::limitPlainTextLength(&edit, 6, 512);
        QCOMPARE(edit.toPlainText(), QStringLiteral("abefgh")); // deleted before the cursor

        edit.setPlainText(QStringLiteral("abcdefgh"));
        cursor = edit.textCursor();
        cursor.setPosition(8);
        edit.setTextCursor(cursor);
        kalvora::limitPlainTextLength(&edit, 3, 2);
        QCOMPARE(edit.toPlainText(), QStringLiteral("abc")); // cut after two deletions
    }
};

KALVORA_TEST_MAIN(TestWidgetText)
#include "test_widgettext.moc"
