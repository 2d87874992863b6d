// The nesting guard: the bound itself, documents far deeper than any stack
// would take, and documents it leaves to their own readers.
#include "logcapture.h"
#include "xmlnesting.h"
#include "ctestenvironment.h"

#include <QtTest>

using namespace kalvora;

namespace {

// Depth 2 gives two opening tags, inner, then two closing tags. The reserved sizes are the 3 bytes
// of an opening and the 4 bytes of a closing tag, so even 100000 levels are built without growing
// the arrays.
QByteArray nested(int depth, const QByteArray& inner = QByteArray())
{
    QByteArray open;
    QByteArray close;
    open.reserve(depth * 3);
    close.reserve(depth * 4);
    for (int i = 0; i < depth; ++i) {
        open += "<a>";
        close += "</a>";
    }
    return open + inner + close;
}

} // namespace

class TestXmlNesting : public QObject
{
    Q_OBJECT

private slots:
    // Rows for bound(): Qt Test pairs the two by name, and the column names must match the QFETCH
    // variables there.
    void bound_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("within");
        QTest::newRow("flat") << QByteArray("<?xml version=\"1.0\"?><r><a/><a x=\"1\">t</a><!-- c --></r>") << true;
        QTest::newRow("at the bound") << nested(kMaxXmlNesting) << true;
        QTest::newRow("one level more") << nested(kMaxXmlNesting + 1) << false;
        QTest::newRow("100000 levels") << nested(100000) << false;
        // Fifty siblings of 200 levels under one root reach depth 201. A walk that did not count
        // down at end tags would arrive at 10001 and refuse them.
        QTest::newRow("deep siblings stay shallow")
            << QByteArray("<r>") + nested(200).repeated(50) + QByteArray("</r>") << true;
        // Not well-formed: the document's own reader reports it.
        QTest::newRow("unclosed") << QByteArray("<r><a>") << true;
        QTest::newRow("empty") << QByteArray() << true;
    }

    void bound()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, within);
        QCOMPARE(isXmlNestingWithin(document), within);
        QCOMPARE(isXmlNestingWithin(QString::fromUtf8(document)), within);
    }

    // The accepted document must leave no line with its name, the refused one must leave this
    // exact message; a new wording or a new bound has to be followed here.
    void refusalIsLogged()
    {
        CLogCapture log({QStringLiteral("Probe")});
        QVERIFY(checkXmlNesting(nested(3), "Probe", QStringLiteral("small.xml")));
        QVERIFY(log.lines().filter(QStringLiteral("small.xml")).isEmpty());
        QVERIFY(!checkXmlNesting(nested(2000), "Probe", QStringLiteral("deep.xml")));
        QVERIFY(log.contains(QStringLiteral("deep.xml is nested deeper than 256 levels; it is not read.")));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestXmlNesting)
#include "test_xmlnesting.moc"
