// Reading tag files of the sectioned (binary) form, checked through the
// accessors and through the XML form the object writes afterwards.
#include "ctagbridge.h"
#include "tagtestsupport.h"

using namespace tagtest;

// Each test reads a binary file into a fresh CTagbridge, writes it out, deciphers the result and
// inspects the XML, so one check covers both the reader and the writer. Qt Test runs a slot ending
// in _data first and then calls its partner once per row. The captured log is static and shared by
// all tests, so it has to be cleared before a read whose messages matter.
class TestTagSectioned : public QObject
{
    Q_OBJECT

    // Reads a fixture, writes it again and returns the written document's root.
    QDomElement roundTrip(CTagbridge& tag, const QString& name, int* readResult = nullptr)
    {
        // Without this, failures() would also return lines left by earlier rows and tests.
        logLines().clear();
        const int result = tag.readTag(fixture(name));
        // Stored before writing, so the caller still gets the read result when writeTag fails and
        // a null element comes back.
        if (readResult)
            *readResult = result;
        const QString out = scratch(name + QStringLiteral(".xtag"));
        // Callers get a null element here; lookups below it yield empty text, so their comparisons
        // with real values fail instead of crashing.
        if (tag.writeTag(out) != 0)
            return QDomElement();
        return parse(readDeciphered(out)).documentElement();
    }

    // Keeps the lines in the order they were logged, so first() is the earliest failure. The
    // clamping warning for boxes lacks the word "Failed" and is not counted.
    static QStringList failures()
    {
        QStringList lines;
        for (const QString& line : logLines()) {
            if (line.contains(QLatin1String("Failed")))
                lines.append(line);
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        // Qt Test calls initTestCase once before the other slots and skips them if it fails. The
        // handler has to be in place by then, or the log would stay empty and the checks for no
        // failures would pass without proving anything.
        QVERIFY(startLogCapture());
        // installationKey() starts from 0 and ignores the outcome of tagFileKey, so 0 is the sign
        // that no key was supplied.
        QVERIFY(installationKey() != 0);
    }

    // Values in a row are matched to the columns by position, so a new column needs a value at the
    // same place in every row. The adjustment column packs brightness, contrast and gamma into one
    // string: "11,-12,13" means 11, -12 and 13.
    void readsEachVersion_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("adjustment");
        QTest::addColumn<int>("whitenings");
        QTest::addColumn<QString>("dap");
        QTest::addColumn<QStringList>("drawingWidths");
        QTest::addColumn<QStringList>("measureWidths");
        QTest::addColumn<int>("memos");
        QTest::addColumn<int>("implants");
        QTest::addColumn<int>("crowns");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("flipH");

        // Rows before version 10 expect width 1 for both common drawings, which equals the default
        // of STagShape::width.
        const QStringList ones = {QStringLiteral("1"), QStringLiteral("1")};
        // Any section read in excess or missed would fail the following ones.
        QTest::newRow("v1") << "v1.tag" << "0,0,0" << 0 << "0" << ones << QStringList() << 0 << 0 << 0 << 0 << false;
        QTest::newRow("v8 integer kVp/mA") << "v8.tag" << "11,-12,13" << 1 << "3.75" << ones << QStringList() << 0
                                           << 0 << 0 << 0 << false;
        // Although the row's name says there is no end, the test still demands an empty failure
        // list for it.
        QTest::newRow("v9 double kVp/mA, no end") << "v9.tag" << "11,-12,13" << 1 << "3.75" << ones << QStringList()
                                                  << 0 << 0 << 0 << 0 << false;
        QTest::newRow("v10") << "v10.tag" << "11,-12,13" << 1 << "3.75"
                             << QStringList{QStringLiteral("4"), QStringLiteral("6")}
                             << QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")} << 1 << 1
                             << 2 << 90 << true;
    }

    void readsEachVersion()
    {
        QFETCH(QString, file);
        QFETCH(QString, adjustment);
        QFETCH(int, whitenings);
        QFETCH(QString, dap);
        QFETCH(QStringList, drawingWidths);
        QFETCH(QStringList, measureWidths);
        QFETCH(int, memos);
        QFETCH(int, implants);
        QFETCH(int, crowns);
        QFETCH(int, rotation);
        QFETCH(bool, flipH);

        CTagbridge tag;
        // A value other than 0, so the comparison below can pass only if roundTrip really stored
        // readTag's result.
        int result = -2;
        const QDomElement root = roundTrip(tag, file, &result);
        QCOMPARE(result, 0);
        // Covers the whole round trip: the log was cleared before the read, and lines from the
        // write count too.
        QCOMPARE(failures(), QStringList());
        QVERIFY(tag.isCalibrated());
        // Comparing pairs uses the doubles' own ==, so there is no tolerance: 0.1 and 0.2 must
        // come through unchanged.
        QCOMPARE(tag.getPixelSpacing(), qMakePair(0.1, 0.2));
        // Being calibrated and having a known origin are separate facts: these files are
        // calibrated, yet the state stays None.
        QCOMPARE(tag.getCalibrationState(), None);
        QCOMPARE(tag.getRotation(), rotation);
        QCOMPARE(tag.getFlipHorizontal(), flipH);
        QVERIFY(!tag.getFlipVertical());

        QCOMPARE(root.attribute(QStringLiteral("version")), QStringLiteral("17"));
        QCOMPARE(textAt(root, QStringLiteral("TagCalibration/Cal_X")), QStringLiteral("0.1"));
        QCOMPARE(textAt(root, QStringLiteral("TagCalibration/Cal_Y")), QStringLiteral("0.2"));
        QCOMPARE(QStringList({textAt(root, QStringLiteral("TagAdjustment/Brightness")),
                              textAt(root, QStringLiteral("TagAdjustment/Contrast")),
                              textAt(root, QStringLiteral("TagAdjustment/Gamma"))})
                     .join(QLatin1Char(',')),
                 adjustment);
        QCOMPARE(textAt(root, QStringLiteral("TagDAP/DAP")), dap);
        QCOMPARE(root.elementsByTagName(QStringLiteral("TagWhitening")).count(), whitenings);
        // child() returns a null element for a missing path, and attributes() then gives an empty
        // list. Rows that expect no widths therefore pass whether the list element is empty or
        // absent.
        QCOMPARE(attributes(child(root, QStringLiteral("TagMeasureWidth")), QStringLiteral("Width"),
                            QStringLiteral("Value")),
                 measureWidths);
        QCOMPARE(root.elementsByTagName(QStringLiteral("TagMemo")).count(), memos);
        QCOMPARE(root.elementsByTagName(QStringLiteral("TagNImplant")).count(), implants);
        QCOMPARE(root.elementsByTagName(QStringLiteral("TagCrown")).count(), crowns);

        // Types 1 and 9 stay in the common overlay; type 16 moves under "Trellic".
        const QDomElement common = child(root, QStringLiteral("TagDrawingGroup"));
        // child() follows direct children, so this is the root's own group. Calling
        // elementsByTagName on the root would also pick up the drawings nested under Trellic.
        QCOMPARE(attributes(common, QStringLiteral("TagDrawing"), QStringLiteral("Type")),
                 QStringList({QStringLiteral("1"), QStringLiteral("9")}));
        QCOMPARE(attributes(child(root, QStringLiteral("TagDrawingWidth")), QStringLiteral("Width"),
                            QStringLiteral("Value")),
                 drawingWidths);
        QCOMPARE(attributes(child(root, QStringLiteral("Trellic/TagDrawingGroup")), QStringLiteral("TagDrawing"),
                            QStringLiteral("Type")),
                 QStringList{QStringLiteral("16")});
        // Expected to be 1 in every row, version 10 included: there the widths 4 and 6 go to the
        // two common drawings, and the third drawing keeps the default.
        QCOMPARE(attributes(child(root, QStringLiteral("Trellic/TagDrawingWidth")), QStringLiteral("Width"),
                            QStringLiteral("Value")),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(child(root, QStringLiteral("Trellic")).attribute(QStringLiteral("Detected")), QStringLiteral("VFALSE"));
        // Points follow the 28-byte head back to back.
        const QDomElement first = child(root, QStringLiteral("TagDrawingGroup/TagDrawing"));
        // Count and coordinates are checked separately, X and Y as two lists; together they stand
        // for the points (10,20), (30,40) and (50,60).
        QCOMPARE(first.attribute(QStringLiteral("NumOfPoint")), QStringLiteral("3"));
        QCOMPARE(attributes(first, QStringLiteral("Point"), QStringLiteral("X")),
                 QStringList({QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("50")}));
        QCOMPARE(attributes(first, QStringLiteral("Point"), QStringLiteral("Y")),
                 QStringList({QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("60")}));
        const QDomElement measure = child(root, QStringLiteral("TagMeasureGroup/TagMeasure"));
        QCOMPARE(measure.attribute(QStringLiteral("Color")), QStringLiteral("7"));
        QCOMPARE(measure.attribute(QStringLiteral("LineType")), QStringLiteral("2"));
        // The attribute has to be missing altogether; writing it with a false value would fail
        // here.
        QVERIFY(!child(measure, QStringLiteral("Point")).hasAttribute(QStringLiteral("FixedTextPos")));
        // Nothing of the pre-initial orientation or information boxes in this form.
        QCOMPARE(textAt(root, QStringLiteral("TagPreInitial/Rotation")), QStringLiteral("0"));
        // This group is left out when it has no entries, unlike the width and opacity lists, which
        // the spacing test expects to be present but empty.
        QVERIFY(child(root, QStringLiteral("TagInfoBoxGroup")).isNull());
    }

    void version10Records()
    {
        CTagbridge tag;
        const QDomElement root = roundTrip(tag, QStringLiteral("v10.tag"));
        const QDomElement memo = child(root, QStringLiteral("TagMemoGroup/TagMemo"));
        // The umlaut takes two bytes in UTF-8, so this catches a wrong text decoding anywhere
        // between the binary record and the deciphered XML.
        QCOMPARE(textAt(memo, QStringLiteral("Memo")), QString::fromUtf8("Zahn ü"));
        const QDomElement box = child(memo, QStringLiteral("Box"));
        // Right and bottom edges belong to the box.
        QCOMPARE(QStringList({box.attribute(QStringLiteral("Left")), box.attribute(QStringLiteral("Top")),
                              box.attribute(QStringLiteral("Width")), box.attribute(QStringLiteral("Height"))}),
                 QStringList({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("50")}));
        QCOMPARE(child(memo, QStringLiteral("Font")).attribute(QStringLiteral("Size")), QStringLiteral("12"));
        // No element at all is expected; one filled with default owner values would fail.
        QVERIFY(child(memo, QStringLiteral("OwnerObject")).isNull());

        const QDomElement implant = child(root, QStringLiteral("TagNImplantGroup/TagNImplant"));
        QCOMPARE(child(implant, QStringLiteral("Center")).attribute(QStringLiteral("X")), QStringLiteral("40"));
        // Six decimals must survive the conversion to text, while the whole number on the next
        // line must appear as "10", without a decimal point.
        QCOMPARE(textAt(implant, QStringLiteral("Degree")), QStringLiteral("12.345678"));
        QCOMPARE(textAt(implant, QStringLiteral("Length")), QStringLiteral("10"));
        QCOMPARE(textAt(implant, QStringLiteral("ToothCode")), QStringLiteral("36"));
        QCOMPARE(textAt(implant, QStringLiteral("RotationPoint")), QStringLiteral("2"));
        QCOMPARE(textAt(implant, QStringLiteral("NameOfImplant")), QStringLiteral("Implant A"));
        QCOMPARE(textAt(implant, QStringLiteral("ShowInformation")), QStringLiteral("VFALSE"));

        const QDomElement crown = child(root, QStringLiteral("TagCrownGroup/TagCrown"));
        QCOMPARE(textAt(crown, QStringLiteral("Diameter")), QStringLiteral("8.5"));
        QCOMPARE(textAt(crown, QStringLiteral("Width")), QStringLiteral("9"));
        QCOMPARE(textAt(crown, QStringLiteral("Height")), QStringLiteral("10"));
        QCOMPARE(textAt(crown, QStringLiteral("ToothCode")), QStringLiteral("11"));
        // Holds for an empty Color element and for a missing one, since textAt() gives an empty
        // string for both.
        QVERIFY(textAt(crown, QStringLiteral("Color")).isEmpty());

        QCOMPARE(attributes(child(root, QStringLiteral("TagCanalWidth")), QStringLiteral("Width"),
                            QStringLiteral("Value")),
                 QStringList{QStringLiteral("1.5")});
        QCOMPARE(attributes(child(root, QStringLiteral("TagCanalOpacity")), QStringLiteral("Opacity"),
                            QStringLiteral("Value")),
                 QStringList({QStringLiteral("0.25"), QStringLiteral("0.75")}));
        // The stored number is kept as it is. For the same file getFlipHorizontal() gives true, so
        // reducing 2 to a flag must not change what is written back.
        QCOMPARE(textAt(root, QStringLiteral("TagInitial/Horizontal")), QStringLiteral("2"));
    }

    // Widths are handed out in drawing order across both overlays: 4 and 6 reach the common
    // drawings and 8 the Trellic one. A fourth width has no drawing left, appears in neither list
    // and is not logged as a failure.
    void extraDrawingWidthsAreIgnored()
    {
        CTagbridge tag;
        const QDomElement root = roundTrip(tag, QStringLiteral("v10_fourwidths.tag"));
        QCOMPARE(failures(), QStringList());
        QCOMPARE(attributes(child(root, QStringLiteral("TagDrawingWidth")), QStringLiteral("Width"),
                            QStringLiteral("Value")),
                 QStringList({QStringLiteral("4"), QStringLiteral("6")}));
        QCOMPARE(attributes(child(root, QStringLiteral("Trellic/TagDrawingWidth")), QStringLiteral("Width"),
                            QStringLiteral("Value")),
                 QStringList{QStringLiteral("8")});
    }

    // 256 is 0x100, so its lowest byte is 0 and the file counts as uncalibrated. Testing the whole
    // integer against zero would give the opposite answer.
    void calibratedFlagUsesLowestByte()
    {
        CTagbridge tag;
        const QDomElement root = roundTrip(tag, QStringLiteral("v10_flag256.tag"));
        QVERIFY(!tag.isCalibrated());
        // Without calibration the accessor reports 0 for both directions, and the written Cal_X
        // below is 0 as well.
        QCOMPARE(tag.getPixelSpacing(), qMakePair(0.0, 0.0));
        // Not calibrated is no reason to drop the length overlays.
        QCOMPARE(root.elementsByTagName(QStringLiteral("TagMeasure")).count(), 1);
        QCOMPARE(root.elementsByTagName(QStringLiteral("TagCrown")).count(), 2);
        QCOMPARE(textAt(root, QStringLiteral("TagCalibration/Calibrated")), QStringLiteral("VFALSE"));
        QCOMPARE(textAt(root, QStringLiteral("TagCalibration/Cal_X")), QStringLiteral("0"));
    }

    void damagedSections_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("firstFailure");
        QTest::addColumn<int>("drawings");
        QTest::addColumn<int>("crowns");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<int>("rotation");

        // The crown read before the damaged one is kept, hence 1, and the calibration and rotation
        // of 90 still arrive: a bad record costs the rest of its section, not the file.
        QTest::newRow("empty tooth code in the second crown")
            << "v10_crown_damaged.tag" << "[W][TagManager] Failed to reading the crown tag" << 3 << 1 << true << 90;
        // Damage to a marker reaches further. The three drawings are kept, but crowns, calibration
        // and rotation all fall back to their defaults.
        QTest::newRow("damaged measure marker")
            << "v10_measure_damaged.tag" << "[W][TagManager] Failed to reading the measure tag" << 3 << 0 << false
            << 0;
    }

    void damagedSections()
    {
        QFETCH(QString, file);
        QFETCH(QString, firstFailure);
        QFETCH(int, drawings);
        QFETCH(int, crowns);
        QFETCH(bool, calibrated);
        QFETCH(int, rotation);

        CTagbridge tag;
        int result = -2;
        const QDomElement root = roundTrip(tag, file, &result);
        // Damaged sections don't make readTag fail; the log is the place where the loss shows.
        QCOMPARE(result, 0);
        // Must precede first(), which may not be called on an empty list; a failing QVERIFY leaves
        // the function.
        QVERIFY(!failures().isEmpty());
        QCOMPARE(failures().first(), firstFailure);
        QCOMPARE(tag.isCalibrated(), calibrated);
        QCOMPARE(tag.getRotation(), rotation);
        QCOMPARE(root.elementsByTagName(QStringLiteral("TagDrawing")).count(), drawings);
        QCOMPARE(root.elementsByTagName(QStringLiteral("TagCrown")).count(), crowns);
    }

    // Checks that sections after the damaged marker report their own failures, down to the end
    // tag. The returned document is ignored, as the log lines are what counts here.
    void damagedMarkerLosesLaterSections()
    {
        CTagbridge tag;
        roundTrip(tag, QStringLiteral("v10_measure_damaged.tag"));
        const QStringList lines = failures();
        QVERIFY(lines.contains(QStringLiteral("[W][TagManager] Failed to reading the calibration tag")));
        QVERIFY(lines.contains(QStringLiteral("[W][TagManager] Failed to reading the end tag")));
    }

    // Memo box edges of the sectioned form go through the same clamp as the
    // XML form's: the box written back has edges and a size that fit.
    void extremeMemoBoxEdges_data()
    {
        // The two lists use different terms: edges are left, top, right and bottom, while written
        // is left, top, width and height. In the ordinary row 109 - 10 + 1 = 100 and 69 - 20 + 1 =
        // 50.
        QTest::addColumn<QStringList>("edges");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<bool>("clamped");
        QTest::newRow("ordinary") << QStringList{"10", "20", "109", "69"} << QStringList{"10", "20", "100", "50"}
                                  << false;
        // Edges are limited to plus or minus 1073741823. The widest box then measures 1073741823 +
        // 1073741823 + 1 = 2147483647, which is exactly the largest int; a limit one higher would
        // overflow the width.
        QTest::newRow("widest the integers hold")
            << QStringList{"-2147483648", "-2147483648", "2147483647", "2147483647"}
            << QStringList{"-1073741823", "-1073741823", "2147483647", "2147483647"} << true;
        // Reversed edges are not swapped, so sizes come out negative: -1073741823 - 1073741823 + 1
        // = -2147483645 for the width, and -1073741823 - 0 + 1 = -1073741822 for the height.
        QTest::newRow("reversed edges past the integers")
            << QStringList{"2147483647", "0", "-2147483648", "-2147483648"}
            << QStringList{"1073741823", "0", "-2147483645", "-1073741822"} << true;
        // Left and right are clamped to the same value, so the box keeps its width of 1 and only
        // its position moves.
        QTest::newRow("point past the right") << QStringList{"2147483647", "5", "2147483647", "5"}
                                              << QStringList{"1073741823", "5", "1", "1"} << true;
    }

    void extremeMemoBoxEdges()
    {
        QFETCH(QStringList, edges);
        QFETCH(QStringList, written);
        QFETCH(bool, clamped);
        // Built from the row's name, with spaces replaced, so that every row gets a file of its
        // own in the scratch directory.
        const QString name = QStringLiteral("memo_box_%1.tag").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        QProcess maker;
        // The file is generated at run time, so python3 must be on the path. The script gets the
        // output path first and then the four edges in the column's order.
        maker.start(QStringLiteral("python3"), QStringList{fixture(QStringLiteral("make_fixtures.py")),
                                                           QStringLiteral("--memo-box"), scratch(name)} + edges);
        // waitForFinished() is also false when the process never started, so a missing interpreter
        // ends the test here instead of at the read.
        QVERIFY(maker.waitForFinished(30000) && maker.exitCode() == 0);
        CTagbridge tag;
        // roundTrip() can't be used because it looks for its input among the fixtures, while this
        // file lies in scratch; its steps, including the clearing, are repeated by hand.
        logLines().clear();
        QCOMPARE(tag.readTag(scratch(name)), 0);
        // Evaluated before writeTag, so a warning issued while writing can't be mistaken for one
        // from the read.
        const bool logged = logLines().contains(QStringLiteral("[W][TagManager] A box's edges lie out of range and were clamped."));
        const QString out = scratch(name + QStringLiteral(".xtag"));
        QCOMPARE(tag.writeTag(out), 0);
        const QDomElement box = child(parse(readDeciphered(out)).documentElement(), QStringLiteral("TagMemoGroup/TagMemo/Box"));
        QCOMPARE((QStringList{box.attribute(QStringLiteral("Left")), box.attribute(QStringLiteral("Top")),
                              box.attribute(QStringLiteral("Width")), box.attribute(QStringLiteral("Height"))}),
                 written);
        // Works both ways: the extreme rows must log the warning and the ordinary row must not.
        QCOMPARE(logged, clamped);
    }

    void spacingOutOfRangeDropsLengthOverlays_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("0.001") << "v10_spacing_low.tag";
        QTest::newRow("250") << "v10_spacing_high.tag";
        // NaN compares false with everything, so a check that only rejects values below or above a
        // limit would let it through.
        QTest::newRow("not a number") << "v10_spacing_nan.tag";
    }

    void spacingOutOfRangeDropsLengthOverlays()
    {
        QFETCH(QString, file);
        CTagbridge tag;
        int result = -2;
        const QDomElement root = roundTrip(tag, file, &result);
        QCOMPARE(result, 0);
        // A spacing that is out of range turns calibration off, and here the length overlays go
        // too. In the flag test the file is merely uncalibrated and keeps them, so isCalibrated()
        // alone doesn't tell the two cases apart.
        QVERIFY(!tag.isCalibrated());
        QCOMPARE(tag.getPixelSpacing(), qMakePair(0.0, 0.0));
        QCOMPARE(tag.getCalibrationState(), None);
        QVERIFY(root.elementsByTagName(QStringLiteral("TagMeasure")).isEmpty());
        QVERIFY(root.elementsByTagName(QStringLiteral("TagNImplant")).isEmpty());
        QVERIFY(root.elementsByTagName(QStringLiteral("TagCrown")).isEmpty());
        // Each list element has to be written but without children; the isNull() check is needed
        // because a missing element has no children either.
        for (const QString& list : {QStringLiteral("TagMeasureWidth"), QStringLiteral("TagCanalWidth"),
                                    QStringLiteral("TagCanalOpacity")})
            QVERIFY2(!child(root, list).isNull() && !child(root, list).hasChildNodes(), qPrintable(list));
        // Length drawings go; the others keep their order, widths included.
        QCOMPARE(attributes(child(root, QStringLiteral("TagDrawingGroup")), QStringLiteral("TagDrawing"),
                            QStringLiteral("Type")),
                 QStringList{QStringLiteral("1")});
        // Width 4 belongs to the type 1 drawing. Removing the type 9 drawing must take its width
        // along, or the remaining entries would no longer line up with the drawings.
        QCOMPARE(attributes(child(root, QStringLiteral("TagDrawingWidth")), QStringLiteral("Width"),
                            QStringLiteral("Value")),
                 QStringList{QStringLiteral("4")});
        // Whitenings, memos and orientation don't depend on the spacing, so they must come through
        // the filtering untouched.
        QCOMPARE(root.elementsByTagName(QStringLiteral("TagWhitening")).count(), 1);
        QCOMPARE(root.elementsByTagName(QStringLiteral("TagMemo")).count(), 1);
        QCOMPARE(textAt(root, QStringLiteral("TagInitial/Rotation")), QStringLiteral("90"));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestTagSectioned)
#include "test_tagsectioned.moc"
