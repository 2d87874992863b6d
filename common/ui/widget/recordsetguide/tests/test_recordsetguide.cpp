// The recordset creation guide: its texts through the "messages" catalogue.
#include "cmanagerecordsetguide.h"
#include "ctestenvironment.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <clocale>
#include <libintl.h>

class TestRecordsetGuide : public QObject
{
    Q_OBJECT

    static QString text(const CManageRecordsetGuide& guide, const char* name)
    {
        return guide.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

private slots:
    void sourceTexts()
    {
        CManageRecordsetGuide guide;
        QCOMPARE(guide.objectName(), QStringLiteral("CManageRecordsetGuide"));
        QCOMPARE(text(guide, "lblRecordsetGuideTitle"), QStringLiteral("Create a Recordset"));
        QCOMPARE(text(guide, "lblRecordsetGuideLine1"),
                 QStringLiteral("(1) Click the [Add Recordset] button to add a recordset."));
        QCOMPARE(text(guide, "lblRecordsetGuideLine2"), QStringLiteral("(2) Select the image list type."));
        QCOMPARE(text(guide, "lblRecordsetGuideLine3"), QStringLiteral("(3) Drag & drop images to modality boxes."));
        for (const char* arrow : {"lblRecordsetGuideDown1", "lblRecordsetGuideDown2"}) {
            const QLabel* label = guide.findChild<QLabel*>(QString::fromLatin1(arrow));
            QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
            QVERIFY(label->minimumHeight() >= 16);
        }
    }

    void catalogueTexts()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("msgfmt")).isEmpty())
            QSKIP("msgfmt is not installed");
        const QString folder = ktest::environment().root() + QStringLiteral("/locale/de_DE/LC_MESSAGES");
        QVERIFY(QDir().mkpath(folder));
        QFile po(folder + QStringLiteral("/messages.po"));
        QVERIFY(po.open(QIODevice::WriteOnly));
        po.write("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                 "msgid \"Create a Recordset\"\nmsgstr \"" + QStringLiteral("Behandlungsstand anlegen").toUtf8() + "\"\n");
        po.close();
        QCOMPARE(QProcess::execute(QStringLiteral("msgfmt"),
                                   {QStringLiteral("-o"), folder + QStringLiteral("/messages.mo"), po.fileName()}),
                 0);
        qputenv("LC_ALL", "C.UTF-8");
        qputenv("LANGUAGE", "de_DE");
        std::setlocale(LC_ALL, "");
        const QByteArray root = QFile::encodeName(ktest::environment().root() + QStringLiteral("/locale"));
        QVERIFY(bindtextdomain("messages", root.constData()));
        QVERIFY(bind_textdomain_codeset("messages", "UTF-16LE"));
        CManageRecordsetGuide guide;
        qunsetenv("LANGUAGE");
        qunsetenv("LC_ALL");
        std::setlocale(LC_ALL, "C");
        QCOMPARE(text(guide, "lblRecordsetGuideTitle"), QStringLiteral("Behandlungsstand anlegen"));
        // Entries the catalogue lacks keep their source text.
        QCOMPARE(text(guide, "lblRecordsetGuideLine2"), QStringLiteral("(2) Select the image list type."));
    }
};

KALVORA_TEST_MAIN(TestRecordsetGuide)
#include "test_recordsetguide.moc"
