// The thumbnail record as drag payload: exact stream bytes, URL slots, and
// reading back; the style's default look.
#include "ctestenvironment.h"
#include "sthumbnailinfo.h"
#include "sthumbnailstyle.h"

#include <QMimeData>
#include <QtTest>

namespace {

// Writes a string the way QDataStream does: four bytes of length, high byte first, then each
// UTF-16 unit, high byte first. "tip" becomes 00000006 0074 0069 0070. A null string is ffffffff
// without any text, an empty one 00000000.
QByteArray qstringBytes(const QString& text)
{
    if (text.isNull())
        return QByteArray::fromHex("ffffffff");
    QByteArray bytes;
    // The length counts bytes and not characters, hence the doubling.
    const quint32 size = quint32(text.size() * 2);
    bytes.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    for (const QChar c : text)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return bytes;
}

} // namespace

// The expected bytes are put together by hand and not with the record's own writer, so a change of
// the stream layout fails here even if writing and reading still agree with each other.
class TestThumbnailRecords : public QObject
{
    Q_OBJECT
private slots:
    void payloadBytes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << 7 << QStringLiteral("Cephalo_Lateral") << QStringLiteral("tip");
        // The negative id checks the sign bits: -2 is written as fffffffe.
        QTest::newRow("null name") << -2 << QStringLiteral("Ä ö") << QString();
        // QString treats null and empty as equal when comparing, so only the byte comparison can
        // tell the two apart.
        QTest::newRow("empty, not null") << 0 << QStringLiteral("") << QString();
    }
    void payloadBytes()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QString, name);
        SThumbnailInfo info;
        info.id = id;
        info.text = text;
        info.name = name;
        info.setUrlText(0, QStringLiteral("a.dcm"));
        info.setUrlText(7, QStringLiteral("/tmp/a.dcm"));
        QMimeData mime;
        info.writeToMimeData(QString::fromLatin1(kThumbListMimeType), &mime);

        QByteArray expected;
        // The cast to unsigned keeps the bit pattern and makes the shifts well defined for
        // negative ids.
        const quint32 raw = quint32(id);
        expected.append(char(raw >> 24)).append(char(raw >> 16)).append(char(raw >> 8)).append(char(raw));
        expected += qstringBytes(text) + qstringBytes(name);
        QCOMPARE(mime.data(QStringLiteral("KALVORA_THUMB_LIST_DATA")), expected);
        QCOMPARE(mime.urls(), info.urls);
        // Filling slot 7 makes the list eight entries long; slots 1 to 6 are there only to keep
        // the positions.
        QCOMPARE(mime.urls().size(), 8);

        SThumbnailInfo back;
        // Given a size beforehand so that the last check can show that reading leaves it alone.
        back.image = QImage(4, 4, QImage::Format_RGB32);
        back.readFromMimeData(QString::fromLatin1(kThumbListMimeType), &mime);
        QCOMPARE(back.id, id);
        QCOMPARE(back.text, text);
        QCOMPARE(back.name, name);
        QCOMPARE(back.urlText(7), QStringLiteral("/tmp/a.dcm"));
        QCOMPARE(back.image.size(), QSize(4, 4)); // the image stays as it was
    }

    void urlTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("blanks and letters") << QStringLiteral("Röntgen Bild 1 – Seitlich.dcm");
        // The "%20" belongs to the text and must not come back as a blank, nor may "?" or "#"
        // split the text into URL parts.
        QTest::newRow("reserved characters") << QStringLiteral("a%20b?c#d&e=f/g:h");
        QTest::newRow("windows path") << QStringLiteral("C:\\Bilder\\Ärger Ü.png");
    }
    void urlTexts()
    {
        QFETCH(QString, text);
        SThumbnailInfo info;
        info.setUrlText(2, text);
        // Writing slot 2 of an empty list also creates slots 0 and 1, both empty.
        QCOMPARE(info.urls.size(), 3);
        QVERIFY(info.urlText(0).isEmpty());
        QMimeData mime;
        info.writeToMimeData(QString::fromLatin1(kImportImageMimeType), &mime);
        SThumbnailInfo back;
        back.readMimeData(QString::fromLatin1(kImportImageMimeType), &mime);
        QCOMPARE(back.urlText(2), text);
        QCOMPARE(back.extraText(2), text);
        QCOMPARE(back.extra().size(), 3);
        // Beyond the list: empty.
        QCOMPARE(back.urlText(7), QString());
        // A negative slot is answered like one beyond the end: with an empty string and no access
        // to the list.
        QCOMPARE(back.urlText(-1), QString());
    }

    void styleDefaults()
    {
        const SThumbnailStyle style;
        // The painting tests of the thumbnail list expect these same colours and this spacing as
        // literal values, so a new default has to be carried over there.
        QCOMPARE(style.backgroundColor[SThumbnailStyle::eSelected], QColor(QStringLiteral("#92cbb3")));
        QCOMPARE(style.frameColor[SThumbnailStyle::eSelected], QColor(QStringLiteral("#26805c")));
        QCOMPARE(style.frameColor[SThumbnailStyle::eSelectedHovered], QColor(QStringLiteral("#29996c")));
        QCOMPARE(style.captionBackOpacity[SThumbnailStyle::eNormal], 0.7f);
        QCOMPARE(style.captionAlignment, int(Qt::AlignBottom));
        QCOMPARE(style.spacing, 6);
    }
};

KALVORA_TEST_MAIN(TestThumbnailRecords)
#include "test_thumbnailrecords.moc"
