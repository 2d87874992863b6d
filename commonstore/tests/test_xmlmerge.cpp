// The three-way merge of a stored document: every element by its identity,
// known kinds and unknown alike, theirs byte for byte where mine did not
// change it; conflicts only where both changed one element, in words. And the
// tag's own use of it: identities, words, and a write patched onto the text
// the tag was read from.
#include "merge/xmlmerge.h"
#include "tag/ctaginfo.h"
#include "tag/tagmerge.h"

#include <QtTest>

using namespace kalvora;

namespace {

// A tag as another installation may write it: a comment, an element and an
// attribute this program does not know (where its reader passes them over),
// numbers as that writer writes them.
const QByteArray kBase = R"(<?xml version="1.0"?>
<KalvoraTag Name="t" Version="1" Locale="en">
	<!-- kept -->
	<Windowing>
		<Brightness>0.0</Brightness>
		<Contrast>1.0</Contrast>
		<Vendor Kind="x"><Note>other installation</Note></Vendor>
	</Windowing>
	<Annotations>
		<Lines LineStyle="0" Stroke="#ff0000" StrokeOpacity="1" StrokeThickness="2">
			<Points>10,10 20,20</Points>
		</Lines>
		<Rectangle Id="r1" Left="5" Top="5" Width="50" Height="40" LineStyle="0" Stroke="#00ff00"/>
	</Annotations>
	<Landmarks FromNIMBREL="false">
		<Landmark Name="S" Type="P" X="100.50" Y="80" Path="" Spline="false"/>
		<Landmark Name="N" Type="P" X="150" Y="60" Path="" Spline="false"/>
		<Landmark Name="PNS" Type="P" X="120" Y="140" Path="" Spline="false"/>
	</Landmarks>
	<Simulation>
		<VTOSTO>
			<RealignedLandmarks/>
			<WarpingHistoryList Name="A1" Created="2024-02-01"/>
		</VTOSTO>
	</Simulation>
</KalvoraTag>)";

// Applies the edits in turn, each to the first match in the text the earlier ones left, so their
// order can matter. An edit that finds nothing returns a short note in place of the document. The
// note is not XML: as a side of a merge it makes the merge fail, and as an expected text it shows
// up in the comparison.
QByteArray edited(QByteArray text, const QList<QPair<QByteArray, QByteArray>>& edits)
{
    for (const auto& edit : edits) {
        const int at = text.indexOf(edit.first);
        if (at < 0)
            return "(no " + edit.first + ")";
        text.replace(at, edit.first.size(), edit.second);
    }
    return text;
}

using Edits = QList<QPair<QByteArray, QByteArray>>;

// Has to equal the base's text byte for byte, since edited() searches for it; the same goes for
// kRect, kLinesStart and kLinePoints. The moved forms differ from the base and from each other, so
// a result shows which side it came from: 125,142 is mine and 90,150 theirs.
const QByteArray kPns = R"(<Landmark Name="PNS" Type="P" X="120" Y="140" Path="" Spline="false"/>)";
const QByteArray kPnsMoved = R"(<Landmark Name="PNS" Type="P" X="125" Y="142" Path="" Spline="false"/>)";
const QByteArray kPnsMovedElsewhere = R"(<Landmark Name="PNS" Type="P" X="90" Y="150" Path="" Spline="false"/>)";
const QByteArray kRect = R"(<Rectangle Id="r1" Left="5" Top="5" Width="50" Height="40" LineStyle="0" Stroke="#00ff00"/>)";
const QByteArray kRectMoved = R"(<Rectangle Id="r1" Left="8" Top="5" Width="50" Height="40" LineStyle="0" Stroke="#00ff00"/>)";
const QByteArray kRectMovedElsewhere =
    R"(<Rectangle Id="r1" Left="5" Top="30" Width="50" Height="40" LineStyle="0" Stroke="#00ff00"/>)";
const QByteArray kLinesStart = R"(<Lines LineStyle="0" Stroke="#ff0000" StrokeOpacity="1" StrokeThickness="2">)";
const QByteArray kLinePoints = "<Points>10,10 20,20</Points>";
// Starts with the tab before the end tag, so text put in front of it begins at the start of a line
// and, ending in a newline, leaves the end tag on its own line.
const QByteArray kAnnotationsEnd = "\t</Annotations>";

// The base's line, read without an Id, as this program writes it once moved:
// with the identity its content gave.
QByteArray linesWithItsId()
{
    // Put together without the line breaks and tabs the base has between these tags. The identity
    // still equals the one the tag reader gives for the base's line, as
    // annotationIdentityThroughTheTag() checks, so that white space does not enter into it. The
    // identity comes from the old points and stays when the line moves.
    const SXmlElement lines = xmlElementOf(kLinesStart + kLinePoints + "</Lines>");
    return "<Lines Id=\"" + annotationContentId(lines).toUtf8() + "\" LineStyle=\"0\" Stroke=\"#ff0000\" StrokeOpacity=\"1\" "
           "StrokeThickness=\"2\">";
}
const QByteArray kLandmarksEnd = "\t</Landmarks>";

} // namespace

// The tests share no state: each builds its texts from the constants above. The first group merges
// whole tags with tagElementIdentity, the middle one merges small bare documents with other
// identities or none, and the last goes through CTagInfo to check that what the tag writes is
// something the merge can match again.
class TestXmlMerge : public QObject
{
    Q_OBJECT
private slots:
    void merges_data()
    {
        QTest::addColumn<Edits>("mine");
        QTest::addColumn<Edits>("theirs");
        // The merged document as edits on the base ("=mine"/"=theirs": that side whole).
        QTest::addColumn<Edits>("expected");
        QTest::addColumn<QStringList>("conflicts");

        const QByteArray newRect = "\t<Rectangle Id=\"r2\" Left=\"60\" Top=\"60\" Width=\"9\" Height=\"9\"/>\n";
        // Has no Id, unlike the rectangle and the memo, so additions with and without one are
        // mixed in the row below.
        const QByteArray newLine = "\t<Lines LineStyle=\"1\"><Points>1,1 2,2</Points></Lines>\n";
        const QByteArray newMemo = "\t<Memo Id=\"m9\" LineStyle=\"0\"><Points>3,3</Points></Memo>\n";

        QTest::newRow("they added a rectangle, I moved PNS")
            << Edits {{kPns, kPnsMoved}} << Edits {{kAnnotationsEnd, newRect + kAnnotationsEnd}}
            << Edits {{kPns, kPnsMoved}, {kAnnotationsEnd, newRect + kAnnotationsEnd}} << QStringList();
        QTest::newRow("both added annotations, in their order then mine")
            << Edits {{kAnnotationsEnd, newMemo + kAnnotationsEnd}}
            << Edits {{kAnnotationsEnd, newRect + newLine + kAnnotationsEnd}}
            << Edits {{kAnnotationsEnd, newRect + newLine + newMemo + kAnnotationsEnd}} << QStringList();
        // Same Id and same content on both sides: it is taken once, and with nothing to choose
        // between there is no question.
        QTest::newRow("both added the same")
            << Edits {{kAnnotationsEnd, newRect + kAnnotationsEnd}} << Edits {{kAnnotationsEnd, newRect + kAnnotationsEnd}}
            << Edits {{kAnnotationsEnd, newRect + kAnnotationsEnd}} << QStringList();
        // A removal counts as a change like any other. The rectangle is still in their text,
        // unchanged from the base, and must not come back from there.
        QTest::newRow("they changed the adjustments, I removed the rectangle")
            << Edits {{"\t\t" + kRect + "\n", ""}} << Edits {{"<Brightness>0.0<", "<Brightness>0.25<"}}
            << Edits {{"\t\t" + kRect + "\n", ""}, {"<Brightness>0.0<", "<Brightness>0.25<"}} << QStringList();
        // The edit takes out the element's whole line, tabs and newline included, and the expected
        // text has no blank line there, so the white space around a removed element goes with it.
        QTest::newRow("they removed the unknown element, I added a landmark")
            << Edits {{kLandmarksEnd, "\t\t<Landmark Name=\"Go\" X=\"1\" Y=\"2\"/>\n" + kLandmarksEnd}}
            << Edits {{"\t\t<Vendor Kind=\"x\"><Note>other installation</Note></Vendor>\n", ""}}
            << Edits {{kLandmarksEnd, "\t\t<Landmark Name=\"Go\" X=\"1\" Y=\"2\"/>\n" + kLandmarksEnd},
                      {"\t\t<Vendor Kind=\"x\"><Note>other installation</Note></Vendor>\n", ""}}
            << QStringList();
        // The change lies one level down, in the Note inside Vendor. An element the program has no
        // knowledge of still takes part in the merge like the known ones.
        QTest::newRow("I changed the unknown element, they a plan")
            << Edits {{"<Note>other installation<", "<Note>mine<"}}
            << Edits {{"<WarpingHistoryList Name=\"A1\" Created=\"2024-02-01\"/>",
                       "<WarpingHistoryList Name=\"A1\" Created=\"2024-02-01\"><WarpingHistory ControlPoint=\"3\"/>"
                       "</WarpingHistoryList>"}}
            << Edits {{"<Note>other installation<", "<Note>mine<"},
                      {"<WarpingHistoryList Name=\"A1\" Created=\"2024-02-01\"/>",
                       "<WarpingHistoryList Name=\"A1\" Created=\"2024-02-01\"><WarpingHistory ControlPoint=\"3\"/>"
                       "</WarpingHistoryList>"}}
            << QStringList();
        // Plans are told apart by their names, so A2 and B2 put at the same spot are two additions
        // and not one conflict. Theirs comes first and each keeps a line of its own.
        QTest::newRow("both added a plan of another name")
            << Edits {{"</VTOSTO>", "\t<WarpingHistoryList Name=\"B2\"/>\n\t\t</VTOSTO>"}}
            << Edits {{"</VTOSTO>", "\t<WarpingHistoryList Name=\"A2\"/>\n\t\t</VTOSTO>"}}
            << Edits {{"</VTOSTO>", "\t<WarpingHistoryList Name=\"A2\"/>\n\t\t\t<WarpingHistoryList Name=\"B2\"/>\n\t\t</VTOSTO>"}}
            << QStringList();
        // From 120,140 mine goes to 125,142 and theirs to 90,150. The result is one side's element
        // whole, not a mix of the two positions, and the one conflict line names what each side
        // did.
        QTest::newRow("both moved PNS: a conflict, mine wins")
            << Edits {{kPns, kPnsMoved}} << Edits {{kPns, kPnsMovedElsewhere}} << Edits {{kPns, kPnsMoved}}
            << QStringList {"the other workstation moved PNS; you moved PNS"};
        // A removal against a change is a conflict too. With mine as the winner the landmark stays
        // in the document, at my position.
        QTest::newRow("I moved PNS, they removed it")
            << Edits {{kPns, kPnsMoved}} << Edits {{"\t\t" + kPns + "\n", ""}} << Edits {{kPns, kPnsMoved}}
            << QStringList {"the other workstation removed PNS; you moved PNS"};
        QTest::newRow("both changed the brightness")
            << Edits {{"<Brightness>0.0<", "<Brightness>0.5<"}} << Edits {{"<Brightness>0.0<", "<Brightness>0.25<"}}
            << Edits {{"<Brightness>0.0<", "<Brightness>0.5<"}}
            << QStringList {"the other workstation changed the image adjustments; you changed the image adjustments"};
        // Here the moved line is written without an Id, so nothing in the text ties it to the
        // base's line. It must still appear once, at its old spot, and raise no question, since
        // the other side left that line alone.
        QTest::newRow("an annotation without an id moved here, a rectangle added there")
            << Edits {{"<Points>10,10 20,20<", "<Points>11,10 21,20<"}}
            << Edits {{kAnnotationsEnd, newRect + kAnnotationsEnd}}
            << Edits {{"<Points>10,10 20,20<", "<Points>11,10 21,20<"}, {kAnnotationsEnd, newRect + kAnnotationsEnd}}
            << QStringList();
        QTest::newRow("they moved the rectangle, I added a line")
            << Edits {{kAnnotationsEnd, newLine + kAnnotationsEnd}} << Edits {{kRect, kRectMoved}}
            << Edits {{kRect, kRectMoved}, {kAnnotationsEnd, newLine + kAnnotationsEnd}} << QStringList();
        // The sides changed different attributes, Left 5 to 8 here and Top 5 to 30 there. The
        // rectangle is still judged as one thing: the result has Left 8 and Top 5, not 8 and 30, a
        // place neither user chose.
        QTest::newRow("both moved the rectangle: one question, mine wins")
            << Edits {{kRect, kRectMoved}} << Edits {{kRect, kRectMovedElsewhere}} << Edits {{kRect, kRectMoved}}
            << QStringList {"the other workstation changed a rectangle; you changed a rectangle"};
        QTest::newRow("I moved the rectangle, they removed it")
            << Edits {{kRect, kRectMoved}} << Edits {{"\t\t" + kRect + "\n", ""}} << Edits {{kRect, kRectMoved}}
            << QStringList {"the other workstation removed a rectangle; you changed a rectangle"};
        // The winner's removal counts as its answer: the rectangle disappears although the other
        // side had just moved it.
        QTest::newRow("I removed the rectangle, they moved it")
            << Edits {{"\t\t" + kRect + "\n", ""}} << Edits {{kRect, kRectMoved}} << Edits {{"\t\t" + kRect + "\n", ""}}
            << QStringList {"the other workstation changed a rectangle; you removed a rectangle"};
        // Both sides write the identity worked out from the base's points, so both moved lines
        // carry the same Id and meet as one element. With identities taken from the new points
        // they would be two strangers, and the document would end up with two lines.
        QTest::newRow("a line without an id moved on both: one question, not two lines")
            << Edits {{kLinesStart, linesWithItsId()}, {kLinePoints, "<Points>11,10 21,20</Points>"}}
            << Edits {{kLinesStart, linesWithItsId()}, {kLinePoints, "<Points>10,30 20,40</Points>"}}
            << Edits {{kLinesStart, linesWithItsId()}, {kLinePoints, "<Points>11,10 21,20</Points>"}}
            << QStringList {"the other workstation changed a line; you changed a line"};
        QTest::newRow("a line without an id moved here, the rectangle moved there")
            << Edits {{kLinesStart, linesWithItsId()}, {kLinePoints, "<Points>11,10 21,20</Points>"}}
            << Edits {{kRect, kRectMoved}}
            << Edits {{kLinesStart, linesWithItsId()}, {kLinePoints, "<Points>11,10 21,20</Points>"}, {kRect, kRectMoved}}
            << QStringList();
        QTest::newRow("a line without an id moved here, removed there")
            << Edits {{kLinesStart, linesWithItsId()}, {kLinePoints, "<Points>11,10 21,20</Points>"}}
            << Edits {{"\t\t" + kLinesStart + "\n\t\t\t" + kLinePoints + "\n\t\t</Lines>\n", ""}}
            << Edits {{kLinesStart, linesWithItsId()}, {kLinePoints, "<Points>11,10 21,20</Points>"}}
            << QStringList {"the other workstation removed a line; you changed a line"};
        // Landmarks go by name, so two additions called Go are the same element with two
        // positions. Keeping both would leave two landmarks of one name in the list.
        QTest::newRow("both added a landmark of one name, each elsewhere: asked")
            << Edits {{kLandmarksEnd, "\t\t<Landmark Name=\"Go\" X=\"1\" Y=\"2\"/>\n" + kLandmarksEnd}}
            << Edits {{kLandmarksEnd, "\t\t<Landmark Name=\"Go\" X=\"5\" Y=\"6\"/>\n" + kLandmarksEnd}}
            << Edits {{kLandmarksEnd, "\t\t<Landmark Name=\"Go\" X=\"1\" Y=\"2\"/>\n" + kLandmarksEnd}}
            << QStringList {"the other workstation added Go; you added Go"};
        // Their edit also changes a comment, which is no element and has no identity. With no
        // change of mine to carry over, their text has to come out byte for byte, the comment
        // included.
        QTest::newRow("nothing changed here: theirs whole")
            << Edits {} << Edits {{"X=\"100.50\"", "X=\"101\""}, {"<!-- kept -->", "<!-- theirs -->"}}
            << Edits {{"X=\"100.50\"", "X=\"101\""}, {"<!-- kept -->", "<!-- theirs -->"}} << QStringList();
    }

    void merges()
    {
        QFETCH(Edits, mine);
        QFETCH(Edits, theirs);
        QFETCH(Edits, expected);
        QFETCH(QStringList, conflicts);
        const SXmlMerge merged = mergeThreeWay(kBase, edited(kBase, mine), edited(kBase, theirs), tagElementIdentity,
                                               EMergeWinner::eMine, tagChangeWords);
        // Checked before the document, so that a text that does not parse is reported with the
        // merge's own error and not as a long difference between two documents.
        QVERIFY2(merged.ok, qPrintable(merged.error));
        QCOMPARE(QString::fromUtf8(merged.document), QString::fromUtf8(edited(kBase, expected)));
        // Compares the whole list in order, so an extra question fails a row just as a missing one
        // does; the rows with an empty list check that nobody is asked.
        QCOMPARE(conflictLines(merged), conflicts);
    }

    // A plan's movements go together: one workstation's added movement never
    // lands after the other's changed first one. Both changed it: one
    // question, and the answer's plan whole.
    void planMergedWhole()
    {
        const QByteArray empty = "<WarpingHistoryList Name=\"A1\" Created=\"2024-02-01\"/>";
        // Replaces the self-closed plan A1 with an open one around the given movements and leaves
        // the rest of the base alone, so the three texts below differ only inside that plan.
        const auto plan = [&](const QByteArray& movements) {
            return edited(kBase, {{empty, "<WarpingHistoryList Name=\"A1\" Created=\"2024-02-01\">" + movements
                                              + "</WarpingHistoryList>"}});
        };
        const QByteArray base = plan("<WarpingHistory ControlPoint=\"3\"/>");
        // The base has movement 3, mine 3 and 5, theirs 7 in place of 3. Merged movement by
        // movement this would give 7 and 5 with no conflict, a sequence neither side made; hence
        // one question for the plan as a whole.
        const QByteArray mine = plan("<WarpingHistory ControlPoint=\"3\"/><WarpingHistory ControlPoint=\"5\"/>");
        const QByteArray theirs = plan("<WarpingHistory ControlPoint=\"7\"/>");
        for (EMergeWinner winner : {EMergeWinner::eMine, EMergeWinner::eTheirs}) {
            const SXmlMerge merged = mergeThreeWay(base, mine, theirs, tagElementIdentity, winner, tagChangeWords);
            QVERIFY2(merged.ok, qPrintable(merged.error));
            QCOMPARE(QString::fromUtf8(merged.document),
                     QString::fromUtf8(winner == EMergeWinner::eMine ? mine : theirs));
            QCOMPARE(conflictLines(merged),
                     QStringList {"the other workstation changed the simulation plan A1; you changed the simulation plan A1"});
            QCOMPARE(merged.mineChanges, QStringList {"changed the simulation plan A1"});
        }
        // Only one side changed it: that side's plan, no question.
        const SXmlMerge one = mergeThreeWay(base, mine, edited(base, {{"<Brightness>0.0<", "<Brightness>0.5<"}}),
                                            tagElementIdentity, EMergeWinner::eTheirs, tagChangeWords);
        QVERIFY(one.ok && one.conflicts.isEmpty());
        QCOMPARE(QString::fromUtf8(one.document),
                 QString::fromUtf8(edited(mine, {{"<Brightness>0.0<", "<Brightness>0.5<"}})));
    }

    // A conflict settled for theirs keeps every change of mine elsewhere.
    void theirsWinsOnlyTheConflict()
    {
        // Two changes of mine, of which only PNS meets one of theirs. PNS then goes to their
        // 90,150 while my brightness of 0.5 has to stay.
        const QByteArray mine = edited(kBase, {{kPns, kPnsMoved}, {"<Brightness>0.0<", "<Brightness>0.5<"}});
        const QByteArray theirs = edited(kBase, {{kPns, kPnsMovedElsewhere}});
        const SXmlMerge merged = mergeThreeWay(kBase, mine, theirs, tagElementIdentity, EMergeWinner::eTheirs,
                                               tagChangeWords);
        QVERIFY(merged.ok);
        QCOMPARE(QString::fromUtf8(merged.document),
                 QString::fromUtf8(edited(kBase, {{kPns, kPnsMovedElsewhere}, {"<Brightness>0.0<", "<Brightness>0.5<"}})));
        QCOMPARE(merged.conflicts.size(), 1);
        // The adjustments come before PNS although the edit of PNS was made first: the order is
        // that of the document. The parentheses are needed because the comma between the braces
        // would otherwise split the macro's arguments.
        QCOMPARE(merged.mineChanges, (QStringList {"changed the image adjustments", "moved PNS"}));
        QCOMPARE(merged.theirChanges, QStringList {"moved PNS"});
    }

    // No identity function: every element by its name and place.
    void unknownDocumentByPlace()
    {
        const QByteArray base = "<r><a>1</a><a>2</a><b x=\"1\"/></r>";
        // The second a is matched with the second a, whatever the first one holds: mine turns 2
        // into 3, theirs turns 1 into 0, and both land. Their new c has no partner here and is
        // taken as an addition.
        const SXmlMerge merged = mergeThreeWay(base, "<r><a>1</a><a>3</a><b x=\"1\"/></r>",
                                               "<r><a>0</a><a>2</a><b x=\"2\"/><c/></r>", FElementIdentity());
        QVERIFY(merged.ok);
        QCOMPARE(merged.document, QByteArray("<r><a>0</a><a>3</a><b x=\"2\"/><c/></r>"));
        QVERIFY(merged.conflicts.isEmpty());
    }

    // Items by place whose additions are each their own: one each side put
    // at one place is two, theirs first; the same one added by both is one;
    // under a parent the base lacked they are one element, as by place. An
    // item put in or taken out of the middle of the list on one side leaves
    // every other item itself: the other side's change of a later item is
    // no question and lands on that item.
    void separateAdditionsAreBoth_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("mine");
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("conflicts");
        // Both sides filled the second place. Matched by place alone this would be one element
        // with two contents and so a question; the key makes it two elements, theirs ahead of
        // mine.
        QTest::newRow("each added one") << QByteArray("<r><p><l>0</l></p></r>")
                                        << QByteArray("<r><p><l>0</l> <l>mine</l></p></r>")
                                        << QByteArray("<r><p><l>0</l> <l>theirs</l></p></r>")
                                        << QByteArray("<r><p><l>0</l> <l>theirs</l> <l>mine</l></p></r>") << 0;
        QTest::newRow("both added the same") << QByteArray("<r><p/></r>") << QByteArray("<r><p><l>x</l></p></r>")
                                             << QByteArray("<r><p><l>x</l></p></r>")
                                             << QByteArray("<r><p><l>x</l></p></r>") << 0;
        // The key frees only additions. Item 0 is in the base, so changing it to 1 here and to 2
        // there is an ordinary conflict, and mine is kept although the call names no winner.
        QTest::newRow("both changed one: asked") << QByteArray("<r><p><l>0</l></p></r>")
                                                 << QByteArray("<r><p><l>1</l></p></r>")
                                                 << QByteArray("<r><p><l>2</l></p></r>")
                                                 << QByteArray("<r><p><l>1</l></p></r>") << 1;
        // With no p in the base there is no list to compare the items with, so the two are paired
        // by place and asked about: one item in the result, one conflict.
        QTest::newRow("a parent the base lacked") << QByteArray("<r/>") << QByteArray("<r><p><l>1</l></p></r>")
                                                  << QByteArray("<r><p><l>2</l></p></r>")
                                                  << QByteArray("<r><p><l>1</l></p></r>") << 1;
        const QByteArray four = "<r><p><l>a</l> <l>b</l> <l>c</l> <l>d</l></p></r>";
        // By place alone my list a, c, d would read as the 2nd and 3rd items changed and the 4th
        // removed, and would clash with their D. Matched against the base, only b is gone and D
        // replaces d.
        QTest::newRow("the 2nd of 4 removed here, the 4th changed there")
            << four << QByteArray("<r><p><l>a</l> <l>c</l> <l>d</l></p></r>")
            << QByteArray("<r><p><l>a</l> <l>b</l> <l>c</l> <l>D</l></p></r>")
            << QByteArray("<r><p><l>a</l> <l>c</l> <l>D</l></p></r>") << 0;
        QTest::newRow("the 2nd of 4 removed there, the 4th changed here")
            << four << QByteArray("<r><p><l>a</l> <l>b</l> <l>c</l> <l>D</l></p></r>")
            << QByteArray("<r><p><l>a</l> <l>c</l> <l>d</l></p></r>")
            << QByteArray("<r><p><l>a</l> <l>c</l> <l>D</l></p></r>") << 0;
        QTest::newRow("one put in the middle here, a later one changed there")
            << four << QByteArray("<r><p><l>a</l> <l>x</l> <l>b</l> <l>c</l> <l>d</l></p></r>")
            << QByteArray("<r><p><l>a</l> <l>b</l> <l>C</l> <l>d</l></p></r>")
            << QByteArray("<r><p><l>a</l> <l>x</l> <l>b</l> <l>C</l> <l>d</l></p></r>") << 0;
        // Their x moves the later items down by one, so d is 5th on their side. My removal must
        // still take d and not whatever now stands 4th.
        QTest::newRow("one put in the middle there, a later one removed here")
            << four << QByteArray("<r><p><l>a</l> <l>b</l> <l>c</l></p></r>")
            << QByteArray("<r><p><l>a</l> <l>x</l> <l>b</l> <l>c</l> <l>d</l></p></r>")
            << QByteArray("<r><p><l>a</l> <l>x</l> <l>b</l> <l>c</l></p></r>") << 0;
        // The removed item takes neither the comment before it nor the space after it along, so
        // the expected text has a space between the comment and B that my own text lacks.
        QTest::newRow("a commented item taken off here, another changed there: the comment stays")
            << QByteArray("<r><p><!-- first --><l>a</l> <l>b</l></p></r>")
            << QByteArray("<r><p><!-- first --><l>b</l></p></r>")
            << QByteArray("<r><p><!-- first --><l>a</l> <l>B</l></p></r>")
            << QByteArray("<r><p><!-- first --> <l>B</l></p></r>") << 0;
        // Their text holds the same word twice: once as a new item after a, once as the change of
        // c. The new item is kept without a question, and the one conflict is about c, where mine
        // wins.
        QTest::newRow("the 3rd of 4 changed on both: asked")
            << four << QByteArray("<r><p><l>a</l> <l>b</l> <l>mine</l> <l>d</l></p></r>")
            << QByteArray("<r><p><l>a</l> <l>theirs</l> <l>b</l> <l>theirs</l> <l>d</l></p></r>")
            << QByteArray("<r><p><l>a</l> <l>theirs</l> <l>b</l> <l>mine</l> <l>d</l></p></r>") << 1;
    }

    void separateAdditionsAreBoth()
    {
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, mine);
        QFETCH(QByteArray, theirs);
        QFETCH(QByteArray, expected);
        QFETCH(int, conflicts);
        // Only the l items get the key. The root and p give back an empty identity and are matched
        // by their name and place.
        const FElementIdentity identity = [](const SXmlElement& element) {
            return element.name == QLatin1String("l") ? separateAdditionsKey() : QString();
        };
        // Leaves out the winner and the words, so the defaults apply; the rows with a conflict
        // expect mine to win under them.
        const SXmlMerge merged = mergeThreeWay(base, mine, theirs, identity);
        QVERIFY2(merged.ok, qPrintable(merged.error));
        QCOMPARE(merged.document, expected);
        QCOMPARE(merged.conflicts.size(), conflicts);
    }

    void refusesWhatDoesNotRead_data()
    {
        QTest::addColumn<QByteArray>("mine");
        QTest::addColumn<QByteArray>("theirs");
        QTest::newRow("theirs broken") << QByteArray("<r/>") << QByteArray("<r><a></r>");
        QTest::newRow("mine empty") << QByteArray() << QByteArray("<r/>");
        // Each text reads well on its own. The refusal comes from the root: q is not the base's r,
        // so the two are not versions of one document.
        QTest::newRow("another root") << QByteArray("<q/>") << QByteArray("<r/>");
    }

    void refusesWhatDoesNotRead()
    {
        QFETCH(QByteArray, mine);
        QFETCH(QByteArray, theirs);
        // The base is readable in all the rows, so the refusal is due to one of the sides. The
        // caller learns of it from ok, which has to be tested before the document is used.
        QVERIFY(!mergeThreeWay("<r/>", mine, theirs, FElementIdentity()).ok);
    }

    // A tag read, changed and written keeps the rest of its text as read:
    // the unknown element, the comment, the numbers as written.
    void tagWritePatchesTheReadText()
    {
        CTagInfo tag;
        QVERIFY(tagFromText(kBase, &tag));
        // With nothing changed the text comes back byte for byte. X="100.50" is the telling part:
        // written anew from a number it would lose its last zero.
        QCOMPARE(patchedTagText(tag), kBase);
        QVector<CTagLandmarkList> lists = tag.getLandmarksList();
        QCOMPARE(lists.size(), 1);
        CTagLandmarkList moved;
        // Takes each landmark by value, so the setters change a copy; the change counts only
        // because that copy is added to the new list. Landmarks other than PNS are added too,
        // since one left out would count as removed.
        for (CTagLandmark landmark : lists.first().getLandmarks()) {
            if (landmark.getName() == QLatin1String("PNS")) {
                landmark.setX(125);
                landmark.setY(142);
            }
            moved.addLandmark(landmark);
        }
        // The old list has to go first, as addLandmarks() adds a list to those already there and
        // the tag would otherwise hold two.
        tag.clearLandmarksList();
        tag.addLandmarks(moved);
        const QByteArray written = patchedTagText(tag);
        // One element differs from the text that was read. The comment, the Vendor element and
        // 100.50 stand as before, although the whole landmark list was replaced in memory.
        QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(edited(kBase, {{kPns, kPnsMoved}})));
    }

    // An annotation read without an Id has the identity its content gives:
    // written as read while nobody changes it, written with that identity
    // once changed, so the other workstation's copy of it is found. One with
    // an Id keeps it; a new one keeps the one it was made with.
    void annotationIdentityThroughTheTag()
    {
        CTagInfo tag;
        QVERIFY(tagFromText(kBase, &tag));
        QVector<CTagLines> lines = tag.getAnnotations()->getLines();
        QCOMPARE(lines.size(), 1);
        const QString lineId = annotationContentId(xmlElementOf(kLinesStart + kLinePoints + "</Lines>"));
        // The base's line has no Id, so the reader fills in the one its content gives. In memory
        // it looks like any other Id; that it was not in the text matters again when the tag is
        // written.
        QCOMPARE(lines.first().getId(), lineId);
        QCOMPARE(tag.getAnnotations()->getRectangles().value(0).getId(), QStringLiteral("r1"));
        // This is the writer's own text and not the patch on the text that was read, so it shows
        // that the writer itself leaves the derived Id out for an unchanged line and still writes
        // r1, which was in the text.
        const QByteArray asRead = writerTagText(tag);
        QVERIFY(asRead.contains(kLinesStart));
        QVERIFY(asRead.contains("<Rectangle Id=\"r1\" "));
        QVERIFY(!asRead.contains(lineId.toUtf8()));

        // Moved here; a rectangle drawn here.
        CTagAnnotations annotations;
        // A copy of the line that was read, so it keeps its Id when the points change. A new
        // CTagLines with the same points would not carry it, and the merge could not tell that
        // this is the old line.
        CTagLines moved = lines.first();
        moved.setPoints({QStringLiteral("11,10"), QStringLiteral("21,20")});
        annotations.addLines(moved);
        // setAnnotations() puts a whole new set in place of the old one. Without this loop r1
        // would be missing from it and the merge would see a rectangle removed here.
        for (const CTagRectangle& rectangle : tag.getAnnotations()->getRectangles())
            annotations.addRectangle(rectangle);
        CTagRectangle drawn;
        drawn.setId(QStringLiteral("r-new"));
        drawn.setLeft(70);
        annotations.addRectangle(drawn);
        tag.setAnnotations(annotations);
        const QByteArray mine = patchedTagText(tag);
        // The Id written is the one from the old points 10,10 20,20, although the line now stands
        // at 11,10 21,20.
        QVERIFY(mine.contains(linesWithItsId()));
        QVERIFY(mine.contains("<Rectangle Id=\"r-new\" "));
        CTagInfo again;
        QVERIFY(tagFromText(mine, &again));
        // Once the Id is in the text it is taken as it stands. Worked out again from the moved
        // points it would differ, and the link to the base's line would be lost after one save.
        QCOMPARE(again.getAnnotations()->getLines().value(0).getId(), lineId);

        // There the same line moved elsewhere and the rectangle moved: the line asks, the rest merges.
        const QByteArray theirs = edited(kBase, {{kLinesStart, linesWithItsId()},
                                                 {kLinePoints, "<Points>10,30 20,40</Points>"},
                                                 {kRect, kRectMoved}});
        const SXmlMerge merged = mergeThreeWay(kBase, mine, theirs, tagElementIdentity, EMergeWinner::eTheirs,
                                               tagChangeWords);
        QVERIFY2(merged.ok, qPrintable(merged.error));
        QCOMPARE(conflictLines(merged), QStringList {"the other workstation changed a line; you changed a line"});
        QVERIFY(merged.document.contains("<Points>10,30 20,40</Points>"));
        QVERIFY(!merged.document.contains("<Points>11,10 21,20</Points>"));
        QVERIFY(merged.document.contains(kRectMoved));
        QVERIFY(merged.document.contains("<Rectangle Id=\"r-new\" "));
        // One line in the end: the two moved copies were matched. Two would mean that one of them
        // had been taken for a new annotation.
        QCOMPARE(merged.document.count("<Lines "), 1);
    }

    // An annotation another installation wrote without an Id and in its own
    // form (attributes this program writes left out): untouched, it stays as
    // written; moved here, it is written once, where it was, not beside the
    // old one.
    void foreignAnnotationMovedOnce()
    {
        // Has neither Id nor LineStyle. Written afresh by this program it would look different, so
        // finding this exact text later proves that it was not rewritten.
        const QByteArray foreign = R"(<Rectangle Left="7" Top="7" Width="20" Height="10" Stroke="#0000ff"/>)";
        const QByteArray read = edited(kBase, {{kRect, kRect + "\n\t\t" + foreign}});
        CTagInfo tag;
        QVERIFY(tagFromText(read, &tag));
        QCOMPARE(patchedTagText(tag), read);
        const QVector<CTagRectangle> rectangles = tag.getAnnotations()->getRectangles();
        QCOMPARE(rectangles.size(), 2);
        QCOMPARE(rectangles.at(1).getId(), annotationContentId(xmlElementOf(foreign)));

        // A landmark moved: the rectangle as it was written.
        CTagInfo landmarkMoved = tag;
        CTagLandmarkList moved;
        for (CTagLandmark landmark : tag.getLandmarksList().first().getLandmarks()) {
            if (landmark.getName() == QLatin1String("PNS"))
                landmark.setX(125);
            moved.addLandmark(landmark);
        }
        landmarkMoved.clearLandmarksList();
        landmarkMoved.addLandmarks(moved);
        // The landmark's change makes the tag write a new text, but the patch touches only what
        // changed, and the rectangle keeps its short form.
        QVERIFY(patchedTagText(landmarkMoved).contains(foreign));

        // The rectangle moved: once, with the identity it was read with.
        CTagAnnotations annotations;
        for (const CTagLines& line : tag.getAnnotations()->getLines())
            annotations.addLines(line);
        annotations.addRectangle(rectangles.at(0));
        // Copied from the rectangle that was read, with the Id its old content gave; only Left
        // goes from 7 to 9.
        CTagRectangle shifted = rectangles.at(1);
        shifted.setLeft(9);
        annotations.addRectangle(shifted);
        CTagInfo rectangleMoved = tag;
        rectangleMoved.setAnnotations(annotations);
        const QByteArray written = patchedTagText(rectangleMoved);
        // r1 and the shifted one. A count of 3 would mean that the patch had not found the old
        // element in the text and had added the moved one beside it.
        QCOMPARE(written.count("<Rectangle "), 2);
        QVERIFY(!written.contains(foreign));
        // The Id is the one from the old content, with Left 7, next to the new Left 9. Another
        // workstation that read the same text works out the same Id and can match its own copy.
        QVERIFY(written.contains("Id=\"" + rectangles.at(1).getId().toUtf8() + "\" Left=\"9\""));
    }
};

QTEST_GUILESS_MAIN(TestXmlMerge)

#include "test_xmlmerge.moc"
