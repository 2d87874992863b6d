// The enciphered XML form: load, save, refused files and the content kept
// from read to write.
#include "ctagbridge.h"
#include "tagtestsupport.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace tagtest;

namespace {

const QString kHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE X9Tag>\n");

QString tagXml(const QString& body, const QString& rootAttributes = QStringLiteral("version=\"17\""),
               const QString& rootName = QStringLiteral("X9Tag"))
{
    return kHead + QStringLiteral("<%1 %2>%3</%1>").arg(rootName, rootAttributes, body);
}

// Unknown elements `depth` levels deep, the innermost holding a text.
QString nestedUnknown(int depth)
{
    return QStringLiteral("<Deep>").repeated(depth) + QStringLiteral("end") + QStringLiteral("</Deep>").repeated(depth);
}

QStringList childNames(const QDomElement& element)
{
    QStringList names;
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names.append(c.tagName());
    return names;
}

} // namespace

class TestTagXml : public QObject
{
    Q_OBJECT

    int m_serial = 0;

    QString nextPath()
    {
        return scratch(QStringLiteral("tag%1.xtag").arg(++m_serial));
    }

    // Enciphers the XML, reads it into `tag` and returns the read result.
    int readXml(CTagbridge& tag, const QString& xml)
    {
        const QString path = nextPath();
        if (!writeEnciphered(path, xml))
            return -100;
        logLines().clear();
        return tag.readTag(path);
    }

    QDomElement written(CTagbridge& tag, QString* text = nullptr)
    {
        const QString path = nextPath();
        if (tag.writeTag(path) != 0)
            return QDomElement();
        const QString xml = readDeciphered(path);
        if (text)
            *text = xml;
        return parse(xml).documentElement();
    }

    // Reads the XML and writes it again.
    QDomElement rewrite(const QString& xml, QString* text = nullptr)
    {
        CTagbridge tag;
        if (readXml(tag, xml) != 0)
            return QDomElement();
        return written(tag, text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startLogCapture());
        QVERIFY(installationKey() != 0);
    }

    void newObjectIsEmpty()
    {
        CTagbridge tag;
        QVERIFY(!tag.isCalibrated());
        QCOMPARE(tag.getPixelSpacing(), qMakePair(0.0, 0.0));
        QCOMPARE(tag.getCalibrationState(), None);
        QCOMPARE(tag.getRotation(), 0);
        QVERIFY(!tag.getFlipHorizontal() && !tag.getFlipVertical());
        // An empty tag writes every always-present element with its reset value.
        const QDomElement root = written(tag);
        QCOMPARE(childNames(root),
                 QStringList({"TagCalibration", "TagDAP", "TagInitial", "TagPreInitial", "TagAdjustment",
                              "TagMeasureWidth", "TagCanalWidth", "TagCanalOpacity", "Trellic"}));
        QCOMPARE(textAt(root, "TagCalibration/Calibrated"), QStringLiteral("VFALSE"));
        QCOMPARE(textAt(root, "TagCalibration/Cal_X"), QStringLiteral("0"));
        QCOMPARE(textAt(root, "TagCalibration/CalibrationState"), QStringLiteral("None"));
        QCOMPARE(textAt(root, "TagDAP/DAP"), QStringLiteral("0"));
        QCOMPARE(textAt(root, "TagPreInitial/Vertical"), QStringLiteral("0"));
        QCOMPARE(textAt(root, "TagAdjustment/ApplyFilter/FilmEffect"), QStringLiteral("0"));
    }

    void verifyCalibrationValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("lower bound") << 0.005 << true;
        QTest::newRow("upper bound") << 200.0 << true;
        QTest::newRow("typical") << 0.1 << true;
        QTest::newRow("below") << 0.0049 << false;
        QTest::newRow("above") << 200.0001 << false;
        QTest::newRow("zero") << 0.0 << false;
        QTest::newRow("negative") << -0.1 << false;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
    }

    void verifyCalibrationValue()
    {
        QFETCH(double, value);
        QFETCH(bool, accepted);
        QCOMPARE(CTagbridge::verifyCalibrationValue(value), accepted);
    }

    void calibrationSurvivesWriteAndRead()
    {
        CTagbridge tag;
        tag.setPixelSpacing(qMakePair(0.1, 0.123456789012345678));
        tag.setCalibarationSate(UserCalibration);
        QVERIFY(tag.isCalibrated());
        const QString path = nextPath();
        QCOMPARE(tag.writeTag(path), 0);

        CTagbridge back;
        QCOMPARE(back.readTag(path), 0);
        QVERIFY(back.isCalibrated());
        QCOMPARE(back.getPixelSpacing().first, 0.1);
        QCOMPARE(back.getPixelSpacing().second, 0.123456789012346);
        QCOMPARE(back.getCalibrationState(), UserCalibration);
        QCOMPARE(logLines().last(), QStringLiteral("[W][TagManager] Succeeded to read contents of 'X9Tag'."));
    }

    void writtenFileIsBase64OfEncipheredXml()
    {
        CTagbridge tag;
        tag.setPixelSpacing(qMakePair(0.25, 0.25));
        const QString path = nextPath();
        QCOMPARE(tag.writeTag(path), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Nothing but Base64: no byte-order mark, no header, no line end.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$")).match(QString::fromLatin1(bytes)).hasMatch());
        const QByteArray raw = QByteArray::fromBase64(bytes);
        QCOMPARE(raw.at(0), char(0x03));
        QCOMPARE(raw.at(1), char(0x04)); // digest, no compression

        const QString xml = readDeciphered(path);
        QCOMPARE(raw.size(), 2 + 1 + 20 + xml.toUtf8().size());
        QVERIFY2(xml.startsWith(kHead + QStringLiteral("<X9Tag version=\"17\">\n <TagCalibration>\n  <Calibrated>VTRUE</Calibrated>\n")),
                 qPrintable(xml));
        QVERIFY(xml.contains(QStringLiteral("\n  <Cal_X>0.25</Cal_X>\n")));

        // A file written with another key is not ours.
        kalvora::CStringCipherHandle other;
        QString plain;
        other.setKey(installationKey() ^ 0x5a5a5a5a5a5a5a5aULL);
        QCOMPARE(other.decipherText(QString::fromLatin1(bytes), plain), int(kalvora::CStringCipherHandle::eIntegrityFailed));
    }

    void clinicKeyWritesOwnKeyStillReads()
    {
        const quint64 own = installationKey();
        const quint64 clinic = own ^ 0x0123456789abcdefULL;
        const QString before = scratch(QStringLiteral("own-key.tag"));
        const QString after = scratch(QStringLiteral("clinic-key.tag"));
        const QString foreign = scratch(QStringLiteral("foreign-key.tag"));
        QVERIFY(writeEnciphered(before, tagXml(QString())));
        QVERIFY(writeEnciphered(foreign, tagXml(QString()), own + 1));

        CTagbridge::setClinicKey(clinic);
        CTagbridge tag;
        tag.setPixelSpacing({0.4, 0.4});
        tag.setCalibrated(true);
        QCOMPARE(tag.writeTag(after), 0);
        QVERIFY(readDeciphered(after, clinic).contains(QStringLiteral("<Cal_X>0.4</Cal_X>")));
        QVERIFY(readDeciphered(after, own).isEmpty());
        for (const QString& path : {before, after}) {
            CTagbridge reader;
            QCOMPARE(reader.readTag(path), 0);
        }
        CTagbridge reader;
        QCOMPARE(reader.readTag(foreign), -1);

        // Without the clinic's key only the installation's own opens.
        CTagbridge::setClinicKey(0);
        QCOMPARE(reader.readTag(after), -1);
        QCOMPARE(reader.readTag(before), 0);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("source");  // fixture name, or empty to write `xml`
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("mode");        // 0 enciphered, 1 plain, 2 another key, 3 `xml` bytes of nothing
        QTest::addColumn<QStringList>("lines");

        const QString decrypt = QStringLiteral("[W][TagManager] Failed to decrypt the tag file. > %1");
        const QString version = QStringLiteral("[W][TagManager] Failed to reading the version");
        const QString content = QStringLiteral("[W][TagManager] Failed to set the decrypted contents.");
        const QString opened = QStringLiteral("[W][TagManager] Get and decrypt contents of tag file.");
        for (const char* name : {"header_version0.tag", "header_version11.tag", "header_byte31.tag", "header_short.tag"})
            QTest::newRow(name) << name << QString() << 0 << QStringList{decrypt, version};
        QTest::newRow("empty file") << "empty.tag" << QString() << 0
                                    << QStringList{QStringLiteral("[D][TagManager] Tag file is empty."), content, version};
        QTest::newRow("XML not enciphered") << QString() << tagXml(QString()) << 1 << QStringList{decrypt, version};
        QTest::newRow("another key") << QString() << tagXml(QString()) << 2 << QStringList{decrypt, version};
        QTest::newRow("not well-formed") << QString() << QStringLiteral("<X9Tag version=\"17\"><TagDAP></X9Tag>") << 0
                                         << QStringList{content, version};
        QTest::newRow("other root") << QString() << tagXml(QString(), "version=\"17\"", "Tag") << 0
                                    << QStringList{opened, QStringLiteral("[W][TagManager] Tag file root is different."),
                                                   version};
        QTest::newRow("version 10") << QString() << tagXml(QString(), "version=\"10\"") << 0
                                    << QStringList{opened, QStringLiteral("[W][TagManager] Tag file version is different."),
                                                   version};
        // The root and 256 levels below it: one level more than the bound.
        QTest::newRow("nested too deep")
            << QString() << tagXml(nestedUnknown(256)) << 0
            << QStringList{QStringLiteral("[W][TagManager] %1 is nested deeper than 256 levels; it is not read."), version};
        QTest::newRow("nested far too deep")
            << QString() << tagXml(nestedUnknown(100000)) << 0
            << QStringList{QStringLiteral("[W][TagManager] %1 is nested deeper than 256 levels; it is not read."), version};
        // Larger than any tag (a download the server sent without end): not
        // read at all, so its size never reaches memory.
        const QString large = QStringLiteral("[W][TagManager] %1 holds %2 bytes, more than the 16777216 bytes a document may; it is not read.");
        for (const qint64 size : {qint64(16 * 1024 * 1024 + 1), qint64(1400) * 1000 * 1000})
            QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(size)))
                << QString() << QString::number(size) << 3 << QStringList{large.arg(QStringLiteral("%1"), QString::number(size))};
        QTest::newRow("version unparsable") << QString() << tagXml(QString(), "version=\"x17\"") << 0
                                            << QStringList{opened, QStringLiteral("[W][TagManager] Tag file version is different."),
                                                           version};
    }

    void refusedFiles()
    {
        QFETCH(QString, source);
        QFETCH(QString, xml);
        QFETCH(int, mode);
        QFETCH(QStringList, lines);

        QString path = source.isEmpty() ? nextPath() : fixture(source);
        if (source.isEmpty()) {
            if (mode == 3) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(xml.toLongLong()));
            } else if (mode == 1) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(xml.toUtf8());
            } else {
                QVERIFY(writeEnciphered(path, xml, mode == 2 ? installationKey() + 1 : installationKey()));
            }
        }
        CTagbridge tag;
        tag.setPixelSpacing(qMakePair(0.5, 0.5));
        tag.setCalibarationSate(DICOMTag);
        logLines().clear();
        QCOMPARE(tag.readTag(path), -1);
        for (QString& line : lines) {
            if (line.contains(QLatin1String("%1")))
                line = line.arg(path);
        }
        QCOMPARE(logLines().join('\n'), lines.join('\n'));
        // A failed load leaves the reset content, never the earlier one.
        QVERIFY(!tag.isCalibrated());
        QCOMPARE(tag.getPixelSpacing(), qMakePair(0.0, 0.0));
        QCOMPARE(tag.getCalibrationState(), None);
    }

    void missingAndUnreadableFiles()
    {
        CTagbridge tag;
        tag.setPixelSpacing(qMakePair(0.5, 0.5));
        logLines().clear();
        QCOMPARE(tag.readTag(scratch(QStringLiteral("missing.xtag"))), -1);
        QVERIFY(logLines().isEmpty());
        QCOMPARE(tag.getPixelSpacing(), qMakePair(0.5, 0.5));

        const QString folder = scratch(QStringLiteral("afolder"));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(tag.readTag(folder), -1);
        QCOMPARE(logLines(), QStringList{QStringLiteral("[W][TagManager] Failed to reading the tag file")});
        QCOMPARE(tag.getPixelSpacing(), qMakePair(0.0, 0.0));
    }

    void acceptedRoots()
    {
        // Root name in any case; "Version" when "version" is missing, kept beside it.
        CTagbridge lower;
        QCOMPARE(readXml(lower, tagXml("<TagInitial><Rotation>180</Rotation></TagInitial>", "version=\"11\"", "x9tag")), 0);
        QCOMPARE(lower.getRotation(), 180);

        const QDomElement root = rewrite(tagXml(QString(), QStringLiteral("Version=\"12\"")));
        QCOMPARE(root.attribute(QStringLiteral("version")), QStringLiteral("17"));
        QCOMPARE(root.attribute(QStringLiteral("Version")), QStringLiteral("12"));
    }

    void unknownContentTravels()
    {
        const QString xml = tagXml(QStringLiteral(
            "<TagCalibration><Calibrated>VTRUE</Calibrated><Cal_X>0.1</Cal_X><Cal_Y>0.1</Cal_Y>"
            "<CalibrationState>dicomtag</CalibrationState><Source kind=\"ruler\">manual</Source></TagCalibration>"
            "<TagDAP><DAP>0.00001</DAP><Unit>mGy</Unit></TagDAP>"
            "<TagInitial><Rotation>90</Rotation><Horizontal>2</Horizontal><Mirror>1</Mirror></TagInitial>"
            "<TagCrownGroup><TagCrown><Center X=\"1\" Y=\"2\"/><Degree>12.345678</Degree><Shade code=\"A2\"/><Layer>loose<Inner/></Layer></TagCrown></TagCrownGroup>"
            "<TagMemoGroup><TagMemo Author=\"dr\"><Point X=\"3\" Y=\"4\"/><Memo>hello</Memo><OwnerObject Type=\"2\" Index=\"0\"/></TagMemo>"
            "<TagMemo><Memo>second</Memo></TagMemo></TagMemoGroup>"
            "<TagComment>old</TagComment><TagKvMa>1</TagKvMa>"
            "<Workflow step=\"3\"><Note>keep me</Note></Workflow>"
            "<Trellic Detected=\"vtrue\" Engine=\"x\"><Model>m1</Model></Trellic>"),
            QStringLiteral("version=\"15\" Owner=\"lab\""));
        QString text;
        const QDomElement root = rewrite(xml, &text);
        QVERIFY2(!root.isNull(), qPrintable(logLines().join('\n')));
        QCOMPARE(root.attribute("Owner"), QStringLiteral("lab"));
        QCOMPARE(textAt(root, "TagCalibration/CalibrationState"), QStringLiteral("DICOMTag"));
        QCOMPARE(child(root, "TagCalibration/Source").attribute("kind"), QStringLiteral("ruler"));
        QCOMPARE(textAt(root, "TagCalibration/Source"), QStringLiteral("manual"));
        QCOMPARE(textAt(root, "TagDAP/DAP"), QStringLiteral("1e-05"));
        QVERIFY(child(root, "TagDAP/Unit").isNull());
        QCOMPARE(textAt(root, "TagInitial/Mirror"), QStringLiteral("1"));
        QCOMPARE(textAt(root, "TagCrownGroup/TagCrown/Degree"), QStringLiteral("12.345678"));
        QCOMPARE(child(root, "TagCrownGroup/TagCrown/Shade").attribute("code"), QStringLiteral("A2"));
        // Beside a child element, loose text is not kept.
        QVERIFY(!child(root, "TagCrownGroup/TagCrown/Layer/Inner").isNull());
        QCOMPARE(textAt(root, "TagCrownGroup/TagCrown/Layer"), QString());
        const QDomElement memo = child(root, "TagMemoGroup/TagMemo");
        QCOMPARE(memo.attribute("Author"), QStringLiteral("dr"));
        QCOMPARE(child(memo, "OwnerObject").attribute("Type"), QStringLiteral("2"));
        QCOMPARE(child(memo, "OwnerObject").attribute("Index"), QStringLiteral("0"));
        QVERIFY(memo.nextSiblingElement("TagMemo").firstChildElement("OwnerObject").isNull());
        QVERIFY(child(root, "TagComment").isNull() && child(root, "TagKvMa").isNull());
        // Unknown root content comes back just before "Trellic".
        const QStringList names = childNames(root);
        QCOMPARE(names.mid(names.size() - 2), QStringList({"Workflow", "Trellic"}));
        QCOMPARE(child(root, "Workflow").attribute("step"), QStringLiteral("3"));
        QCOMPARE(textAt(root, "Workflow/Note"), QStringLiteral("keep me"));
        const QDomElement trellic = child(root, "Trellic");
        QCOMPARE(trellic.attribute("Detected"), QStringLiteral("VTRUE"));
        QVERIFY(!trellic.hasAttribute("Engine") && trellic.firstChildElement("Model").isNull());

        // A second round changes nothing.
        QString again;
        rewrite(text, &again);
        QCOMPARE(again, text);
    }

    void deepUnknownContentWithinTheBound()
    {
        // The root and 255 levels below it: kept and written back as it came.
        const QString xml = tagXml(nestedUnknown(255));
        QString text;
        const QDomElement root = rewrite(xml, &text);
        QVERIFY2(!root.isNull(), qPrintable(logLines().join('\n')));
        QDomElement inner = root.firstChildElement(QStringLiteral("Deep"));
        int depth = 0;
        for (; !inner.isNull(); inner = inner.firstChildElement(QStringLiteral("Deep"))) {
            ++depth;
            if (inner.firstChildElement().isNull())
                break;
        }
        QCOMPARE(depth, 255);
        QCOMPARE(inner.text(), QStringLiteral("end"));
        QString again;
        rewrite(text, &again);
        QCOMPARE(again, text);
    }

    void drawingsAndOverlays()
    {
        // Three drawings but two widths: all widths become 1.
        CTagbridge tag;
        QCOMPARE(readXml(tag, tagXml(QStringLiteral(
                                  "<TagDrawingGroup>"
                                  "<TagDrawing NumOfPoint=\"1\" Type=\"1\"><point X=\"5\" Y=\"6\"/></TagDrawing>"
                                  "<TagDrawing NumOfPoint=\"7\" Type=\"16\"/>"
                                  "<TagDrawing NumOfPoint=\"1\" Type=\"2\" Color=\"3\" LineType=\"4\"/>"
                                  "</TagDrawingGroup>"
                                  "<TagDrawingWidth><Width Value=\"3\"/><Width Value=\"5\"/></TagDrawingWidth>"))),
                 0);
        QVERIFY(logLines().contains(QStringLiteral(
            "[W][TagManager] Converted all 'Drawing line width' value to default value('1') because the quantity "
            "of 'Drawing overlay' and 'Drawing overlay line width' is not the same.")));
        QString text;
        const QDomElement root = written(tag, &text);
        QCOMPARE(attributes(child(root, "TagDrawingGroup"), "TagDrawing", "Type"), QStringList({"1", "2"}));
        QCOMPARE(attributes(child(root, "TagDrawingWidth"), "Width", "Value"), QStringList({"1", "1"}));
        // Point names of drawings are matched in any case; points are written as "Point".
        QCOMPARE(child(root, "TagDrawingGroup/TagDrawing/Point").attribute("X"), QStringLiteral("5"));
        // The point count is written as recorded, whatever the points.
        QCOMPARE(attributes(child(root, "Trellic/TagDrawingGroup"), "TagDrawing", "NumOfPoint"), QStringList{"7"});

        // Only "Trellic" drawings: the root still gets empty containers.
        const QDomElement trellicOnly = rewrite(text.replace(QStringLiteral("Type=\"1\""), QStringLiteral("Type=\"16\""))
                                                    .replace(QStringLiteral("Type=\"2\""), QStringLiteral("Type=\"16\"")));
        QVERIFY(!child(trellicOnly, "TagDrawingGroup").isNull());
        QVERIFY(!child(trellicOnly, "TagDrawingGroup").hasChildNodes());
        QVERIFY(!child(trellicOnly, "TagDrawingWidth").hasChildNodes());
        QCOMPARE(attributes(child(trellicOnly, "Trellic/TagDrawingGroup"), "TagDrawing", "Type"),
                 QStringList({"16", "16", "16"}));
    }

    void recordsReadAsWritten()
    {
        const QDomElement root = rewrite(tagXml(QStringLiteral(
            "<TagMeasureGroup><TagMeasure NumOfPoint=\"2\" Type=\"5\">"
            "<Point X=\"1\" Y=\"2\" FixedTextPos=\"VTRUE\" Text_X=\"8\" Text_Y=\"9\" Pin=\"a\"/>"
            "<Point X=\"3\" Y=\"4\" FixedTextPos=\"VTRUE\" Text_X=\"8\"/></TagMeasure></TagMeasureGroup>"
            "<TagInfoBoxGroup>"
            "<TagInfoBox Type=\"3\"><box Left=\"1\" Top=\"2\" Width=\"30\" Height=\"40\"/><Font Size=\"9\" Color=\"#ff0000\"/>"
            "<Text>note</Text></TagInfoBox>"
            "<TagInfoBox><Visible>vtrue</Visible></TagInfoBox>"
            "<TagInfoBox><Visible></Visible></TagInfoBox>"
            "</TagInfoBoxGroup>"
            "<TagAdjustment><Brightness>4</Brightness><ApplyFilter><Inverse>2</Inverse><Sharpen>0</Sharpen></ApplyFilter></TagAdjustment>"
            "<TagNImplantGroup><TagNImplant><ShowInformation>VTRUE</ShowInformation></TagNImplant></TagNImplantGroup>"
            "<TagCalibration><Calibrated>VTRUE</Calibrated><Cal_X>0.5</Cal_X><Cal_Y>0.5</Cal_Y></TagCalibration>")));
        QVERIFY(!root.isNull());
        const QDomElement first = child(root, "TagMeasureGroup/TagMeasure/Point");
        QCOMPARE(first.attribute("FixedTextPos"), QStringLiteral("VTRUE"));
        QCOMPARE(first.attribute("Text_Y"), QStringLiteral("9"));
        QCOMPARE(first.attribute("Pin"), QStringLiteral("a"));
        // Without both text coordinates the text position is not fixed.
        QVERIFY(!first.nextSiblingElement("Point").hasAttribute("FixedTextPos"));

        const QDomNodeList boxes = root.elementsByTagName("TagInfoBox");
        QCOMPARE(boxes.count(), 3);
        const QDomElement box = boxes.at(0).toElement();
        QCOMPARE(child(box, "Box").attribute("Width"), QStringLiteral("30"));
        QCOMPARE(child(box, "Font").attribute("Color"), QStringLiteral("#ff0000"));
        QCOMPARE(textAt(box, "Text"), QStringLiteral("note"));
        QCOMPARE(textAt(box, "Visible"), QStringLiteral("VTRUE"));
        QCOMPARE(textAt(boxes.at(1).toElement(), "Visible"), QStringLiteral("VFALSE"));
        QCOMPARE(textAt(boxes.at(2).toElement(), "Visible"), QStringLiteral("VTRUE"));
        QVERIFY(logLines().contains(QStringLiteral("[I][TagManager] Save bVisible : VFALSE")));

        QCOMPARE(textAt(root, "TagAdjustment/Brightness"), QStringLiteral("4"));
        QCOMPARE(textAt(root, "TagAdjustment/ApplyFilter/Inverse"), QStringLiteral("1"));
        QCOMPARE(textAt(root, "TagNImplantGroup/TagNImplant/ShowInformation"), QStringLiteral("VTRUE"));
    }

    // Box edges beyond the pixel range are clamped as read; the box written
    // back has edges and a size that fit (no wrapped width).
    void extremeBoxEdges_data()
    {
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("ordinary") << QStringList{"1", "2", "30", "40"} << QStringList{"1", "2", "30", "40"};
        QTest::newRow("empty") << QStringList{"5", "6", "0", "0"} << QStringList{"5", "6", "0", "0"};
        QTest::newRow("right edge past the integers")
            << QStringList{"2147483647", "0", "2147483647", "1"} << QStringList{"1073741823", "0", "1", "1"};
        QTest::newRow("widest from the far left")
            << QStringList{"-2147483648", "-2147483648", "2147483647", "2147483647"}
            << QStringList{"-1073741823", "-1073741823", "1073741822", "1073741822"};
        QTest::newRow("negative size past the integers")
            << QStringList{"-2147483648", "10", "-2147483648", "-20"} << QStringList{"-1073741823", "10", "1", "-20"};
    }

    void extremeBoxEdges()
    {
        QFETCH(QStringList, read);
        QFETCH(QStringList, written);
        const QString box = QStringLiteral("<Box Left=\"%1\" Top=\"%2\" Width=\"%3\" Height=\"%4\"/>")
                                .arg(read.at(0), read.at(1), read.at(2), read.at(3));
        const QDomElement root = rewrite(tagXml(QStringLiteral("<TagInfoBoxGroup><TagInfoBox Type=\"3\">") + box
                                                + QStringLiteral("<Text>note</Text></TagInfoBox></TagInfoBoxGroup>")));
        QVERIFY(!root.isNull());
        const QDomElement back = child(root, "TagInfoBoxGroup/TagInfoBox/Box");
        QCOMPARE((QStringList{back.attribute("Left"), back.attribute("Top"), back.attribute("Width"),
                              back.attribute("Height")}),
                 written);
    }

    void savedCalibrationIsValidated()
    {
        // Out of range: calibration and length overlays go, the state stays.
        CTagbridge tag;
        QCOMPARE(readXml(tag, tagXml(QStringLiteral(
                                  "<TagMeasureGroup><TagMeasure NumOfPoint=\"1\"><Point X=\"1\" Y=\"1\"/></TagMeasure></TagMeasureGroup>"
                                  "<TagMeasureWidth><Width Value=\"2\"/></TagMeasureWidth>"
                                  "<TagCrownGroup><TagCrown/></TagCrownGroup>"
                                  "<TagDrawingGroup><TagDrawing Type=\"9\"/><TagDrawing Type=\"4\"/></TagDrawingGroup>"))),
                 0);
        tag.setPixelSpacing(qMakePair(0.001, 0.1));
        tag.setCalibarationSate(UserCalibration);
        const QString missingFolder = scratch(QStringLiteral("no/such/folder/tag.xtag"));
        logLines().clear();
        QCOMPARE(tag.writeTag(missingFolder), -1);
        const QStringList warnings = logLines().filter(QRegularExpression(QStringLiteral("^\\[W\\]")));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(QStringLiteral("[W][TagManager] Failed to write the tag file. - "))
                     && warnings.first().size() > 48,
                 qPrintable(warnings.first()));
        QVERIFY(!QFile::exists(missingFolder));
        // Applied to the object even though the write failed.
        QVERIFY(!tag.isCalibrated());
        QCOMPARE(tag.getPixelSpacing(), qMakePair(0.0, 0.0));
        QCOMPARE(tag.getCalibrationState(), UserCalibration);

        const QDomElement root = written(tag);
        QVERIFY(root.elementsByTagName("TagMeasure").isEmpty() && root.elementsByTagName("TagCrown").isEmpty());
        QVERIFY(!child(root, "TagMeasureWidth").hasChildNodes());
        QCOMPARE(attributes(child(root, "TagDrawingGroup"), "TagDrawing", "Type"), QStringList{"4"});
        QCOMPARE(textAt(root, "TagCalibration/CalibrationState"), QStringLiteral("UserCalibration"));

        // Not calibrated: the spacing is dropped, nothing else.
        CTagbridge plain;
        plain.setPixelSpacing(qMakePair(0.3, 0.3));
        plain.setCalibrated(false);
        plain.setCalibarationSate(DICOMTag);
        QVERIFY(!written(plain).isNull());
        QCOMPARE(plain.getPixelSpacing(), qMakePair(0.0, 0.0));
        QCOMPARE(plain.getCalibrationState(), DICOMTag);
    }

    void sectionedTagComesBackIdentical()
    {
        CTagbridge tag;
        QCOMPARE(tag.readTag(fixture(QStringLiteral("v10.tag"))), 0);
        const QString first = nextPath();
        QCOMPARE(tag.writeTag(first), 0);
        CTagbridge back;
        QCOMPARE(back.readTag(first), 0);
        QCOMPARE(back.getRotation(), 90);
        QVERIFY(back.getFlipHorizontal());
        QCOMPARE(back.getPixelSpacing(), qMakePair(0.1, 0.2));
        QString text;
        written(back, &text);
        QCOMPARE(text, readDeciphered(first));
        // The type-16 drawing now sits under "Trellic" and stays there.
        QCOMPARE(attributes(child(parse(text).documentElement(), "Trellic/TagDrawingGroup"), "TagDrawing", "Type"),
                 QStringList{"16"});
    }
};

KALVORA_TEST_GUILESS_MAIN(TestTagXml)
#include "test_tagxml.moc"
