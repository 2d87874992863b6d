// Chart documents made into page items and built back from them.

#include "cchartitemlabel.h"
#include "cchartitemlinedraw.h"
#include "cchartitemtextbox.h"
#include "cchartitemtoothcode.h"
#include "cchartmanager.h"
#include "cchartpage.h"
#include "cchartview.h"
#include "cpatientchartmaker.h"
#include "patientchartitems.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QCheckBox>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {

class CTestPatientManager : public CChartManager
{
public:
    CTestPatientManager(int type, CPatientChartInfo* info)
    {
        setChartType(type);
        setChartInfo(info);
    }
    CChartPage* createPage() override
    {
        auto* page = new CChartPage(this, view());
        appendPage(page);
        return page;
    }
};

SChartLabel label(const QString& content, int type, float top = 0)
{
    SChartLabel record;
    record.content = content;
    record.itemType = float(type);
    record.left = 0;
    record.top = top;
    record.width = 60;
    record.height = 6;
    return record;
}

void outerPart(CPatientChartInfo* info)
{
    SPaperSetting paper;
    paper.paperSize = QStringLiteral("A4");
    paper.orientation = QStringLiteral("Portrait");
    paper.marginTop = 10;
    paper.marginLeft = 10;
    paper.marginBottom = 10;
    paper.marginRight = 10;
    paper.headerHeight = 40;
    paper.footerHeight = 15;
    info->setPaperSetting(paper);
    info->setName(QStringLiteral("Template"));
    info->getHeader()->labels = {label(QStringLiteral("Name:"), 0), label(QString(), 2)};
    SChartLabel logo = label(QString(), 27, 10);
    info->getHeader()->labels.append(logo);
    info->getFooter()->labels = {label(QStringLiteral("Footer text"), 0)};
    info->getFooter()->line.strokeThickness = 0;
    info->getFooter()->line.x2 = 180;
}

template <class T>
QList<T*> itemsOf(CChartPage* page)
{
    QList<T*> found;
    for (QGraphicsItem* item : page->items(Qt::AscendingOrder)) {
        if (auto* typed = dynamic_cast<T*>(item))
            found << typed;
    }
    return found;
}

struct SSetup
{
    CSettingData settings {nullptr};
    std::unique_ptr<CTestPatientManager> manager;
    std::unique_ptr<CChartView> view;
    SSetup(int type, CPatientChartInfo* info)
    {
        settings.getSharingSettingData()->getEnvironment()->setFont(QStringLiteral("DejaVu Serif"));
        CCommonstore::getInstance().setSettingData(&settings);
        manager.reset(new CTestPatientManager(type, info));
        view.reset(new CChartView(manager.get()));
        manager->setView(view.get());
    }
    ~SSetup()
    {
        manager.reset();
        view.reset();
        CCommonstore::getInstance().setSettingData(nullptr);
    }
};

} // namespace

class TestPatientChartMaker : public QObject
{
    Q_OBJECT
private slots:
    void historyPages();
    void treatmentRoundTrip();
    void historyDrawingsKept();
};

void TestPatientChartMaker::historyPages()
{
    CHistoryInfo info;
    outerPart(&info);
    CHistoryContent* content = info.getContent();
    SHistoryBlock block;
    block.m_strName = QStringLiteral("Allergies");
    block.m_bVisible = true;
    block.m_fLeft = 5;
    block.m_fTop = 10;
    SHistoryCheckBox check;
    check.m_strContent = QStringLiteral("Penicillin");
    check.m_bChecked = true;
    check.width = 40;
    check.height = 6;
    block.m_vecCheckBox.append(check);
    block.m_vecLabel.append(label(QStringLiteral("Any allergies?"), 0));
    SHistoryLine rule;
    rule.m_nLineStyle = 1;
    rule.m_strStroke = QStringLiteral("#000000");
    rule.m_fStrokeOpacity = 1;
    rule.m_fStrokeThickness = 0.3f;
    rule.m_vecPoints.append({QStringLiteral("0,8"), QStringLiteral("40,8")});
    block.m_vecLine.append(rule);
    content->getCurrentPage()->m_vecBlock.append(block);
    SHistoryTextBox field;
    field.m_strContent = QStringLiteral("note");
    field.width = 50;
    field.height = 10;
    field.stroke = QStringLiteral("#ff0000");
    field.lineStyle = 3;
    content->getCurrentPage()->m_vecTextBox.append(field);
    content->addPage();
    content->nextPage();
    content->getCurrentPage()->m_vecLabel.append(label(QStringLiteral("Second"), 0));

    SSetup setup(eHistoryChart, &info);
    CPatientChartMaker maker(setup.manager.get());
    maker.makeChart(&info, true);
    QCOMPARE(setup.manager->pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        CChartPage* page = setup.manager->page(p);
        int header = 0;
        for (CChartItemLabel* item : itemsOf<CChartItemLabel>(page)) {
            if (item->getSection() == CChartItem::eSectionHeader)
                ++header;
        }
        QCOMPARE(header, 3);
        // A footer line of thickness 0 is not drawn.
        for (CChartItemLineDraw* line : itemsOf<CChartItemLineDraw>(page))
            QVERIFY(line->getSection() != CChartItem::eSectionFooter);
    }
    // The clinic logo keeps its own font family; the others take the environment's.
    CChartPage* first = setup.manager->page(0);
    auto familyOf = [](CChartItemLabel* item) {
        QTextCursor cursor(item->document());
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat().fontFamily();
    };
    for (CChartItemLabel* item : itemsOf<CChartItemLabel>(first)) {
        if (item->labelType() == 27)
            QVERIFY(!familyOf(item).contains(QLatin1String("Serif")));
        else if (item->toPlainText() == QLatin1String("Name:"))
            QCOMPARE(familyOf(item), QStringLiteral("DejaVu Serif"));
    }
    // The history page text box: black, solid, one pixel, whatever the record says.
    const QList<CChartItemTextBox*> boxes = itemsOf<CChartItemTextBox>(first);
    CChartItemTextBox* box = nullptr;
    for (CChartItemTextBox* candidate : boxes) {
        if (!dynamic_cast<CChartItemLabel*>(candidate))
            box = candidate;
    }
    QVERIFY(box);
    QCOMPARE(box->getBorderColor(), QColor(Qt::black));
    QCOMPARE(box->getBorderStyle(), int(Qt::SolidLine));
    QCOMPARE(box->getBorderWidth(), 1.0);
    // The block: a group with its check box.
    const QList<CChartItemGroup*> groups = itemsOf<CChartItemGroup>(first);
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.at(0)->m_strBlockName, QStringLiteral("Allergies"));
    const QList<CChartItemWidgetProxy*> proxies = itemsOf<CChartItemWidgetProxy>(first);
    QCOMPARE(proxies.size(), 1);
    QVERIFY(qobject_cast<QCheckBox*>(proxies.at(0)->widget())->isChecked());
    // The second page's content starts 15 mm below the top margin.
    CChartPage* second = setup.manager->page(1);
    CChartItemLabel* secondLabel = nullptr;
    for (CChartItemLabel* item : itemsOf<CChartItemLabel>(second)) {
        if (item->toPlainText() == QLatin1String("Second"))
            secondLabel = item;
    }
    QVERIFY(secondLabel);
    const double expected = second->pageRect().top() + (10 + 15) * setup.manager->dpiY() / 25.4;
    QVERIFY(qAbs(secondLabel->getRect().top() - expected) < 1.0);

    // Built back: two pages, the block and its check box, the page's text box and label.
    std::unique_ptr<CPatientChartInfo> back(maker.takeChartInfo());
    auto* history = dynamic_cast<CHistoryInfo*>(back.get());
    QVERIFY(history);
    QCOMPARE(history->getName(), QStringLiteral("Template"));
    QCOMPARE(history->getContent()->m_vecPage.size(), 2);
    const SHistoryPage& page0 = history->getContent()->m_vecPage.at(0);
    QCOMPARE(page0.m_vecBlock.size(), 1);
    QCOMPARE(page0.m_vecBlock.at(0).m_vecCheckBox.size(), 1);
    QVERIFY(page0.m_vecBlock.at(0).m_vecCheckBox.at(0).m_bChecked);
    QVERIFY(qAbs(page0.m_vecBlock.at(0).m_fLeft - 5) < 0.05);
    QCOMPARE(page0.m_vecTextBox.size(), 1);
    // What belongs to a block is saved with the block only.
    QCOMPARE(page0.m_vecBlock.at(0).m_vecLabel.size(), 1);
    QCOMPARE(page0.m_vecBlock.at(0).m_vecLine.size(), 1);
    QVERIFY(page0.m_vecLabel.isEmpty());
    QVERIFY(page0.m_vecLine.isEmpty());
    QCOMPARE(history->getContent()->m_vecPage.at(1).m_vecLabel.size(), 1);
    QVERIFY(qAbs(history->getContent()->m_vecPage.at(1).m_vecLabel.at(0).top) < 0.05);
}

void TestPatientChartMaker::treatmentRoundTrip()
{
    CTreatmentInfo info;
    outerPart(&info);
    CTreatmentContent* content = info.getContent();
    SToothBox teeth;
    teeth.width = 120;
    teeth.height = 60;
    teeth.m_vecSelectedToothCode = {11, 48};
    teeth.m_vecSelectedOcclusionToothCode = {QStringLiteral("18_3"), QStringLiteral("bad")};
    content->m_vecToothBox.append(teeth);
    SAnnoPath three;
    three.m_listPoints = QStringList {"0,0", "10,10", "20,0"};
    content->m_annotations.m_vecLine.append(three);
    SAnnoPath two;
    two.m_listPoints = QStringList {"0,0", "10,10"};
    two.stroke = QStringLiteral("#ff0000");
    content->m_annotations.m_vecLine.append(two);
    SChartBox rectangle;
    rectangle.left = 20;
    rectangle.top = 30;
    rectangle.width = 40;
    rectangle.height = 20;
    content->m_annotations.m_vecRectangle.append(rectangle);
    STreatmentCategoryBox category;
    category.m_strCategory1 = QStringLiteral("Ortho");
    category.width = 60;
    category.height = 8;
    content->m_vecTreatmentCategory.append(category);
    SChartLabel plain = label(QStringLiteral("Plain"), 0, 50);
    content->m_vecLabel.append(plain);

    SSetup setup(eTreatmentChart, &info);
    CPatientChartMaker maker(setup.manager.get());
    maker.makeChart(&info, false);
    CChartPage* page = setup.manager->page(0);
    const QList<CChartItemToothCode*> toothItems = itemsOf<CChartItemToothCode>(page);
    QCOMPARE(toothItems.size(), 1);
    QCOMPARE(toothItems.at(0)->selectedCodes(), (QVector<int> {11, 48, 318}));
    // A line of three points is not drawn.
    QCOMPARE(itemsOf<CChartItemLineDraw>(page).size(), 1);
    // A label whose text format is mixed saves no size, style or colours.
    for (CChartItemLabel* item : itemsOf<CChartItemLabel>(page)) {
        if (item->toPlainText() != QLatin1String("Plain"))
            continue;
        QTextCursor cursor(item->document());
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 2);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(30);
        cursor.mergeCharFormat(bold);
    }

    std::unique_ptr<CPatientChartInfo> back(maker.takeChartInfo());
    auto* treatment = dynamic_cast<CTreatmentInfo*>(back.get());
    QVERIFY(treatment);
    const CTreatmentContent* saved = treatment->getContent();
    QCOMPARE(saved->m_vecToothBox.size(), 1);
    QCOMPARE(saved->m_vecToothBox.at(0).m_vecSelectedToothCode, (QVector<float> {11, 48}));
    QCOMPARE(saved->m_vecToothBox.at(0).m_vecSelectedOcclusionToothCode, QVector<QString> {"18_3"});
    QVERIFY(qAbs(saved->m_vecToothBox.at(0).width - 120) < 0.05);
    QCOMPARE(saved->m_annotations.m_vecLine.size(), 1);
    QCOMPARE(saved->m_annotations.m_vecLine.at(0).m_listPoints.size(), 2);
    QCOMPARE(saved->m_annotations.m_vecLine.at(0).stroke, QStringLiteral("#ff0000"));
    QCOMPARE(saved->m_annotations.m_vecRectangle.size(), 1);
    QVERIFY(qAbs(saved->m_annotations.m_vecRectangle.at(0).left - 20) < 0.05);
    QCOMPARE(saved->m_vecTreatmentCategory.at(0).m_strCategory1, QStringLiteral("Ortho"));
    QCOMPARE(saved->m_vecLabel.size(), 1);
    const SChartLabel& mixed = saved->m_vecLabel.at(0);
    QCOMPARE(mixed.content, QStringLiteral("Plain"));
    QVERIFY(mixed.fontSize.isEmpty());
    QVERIFY(mixed.fontStyle.isEmpty());
    QVERIFY(mixed.fontColor.isEmpty());
    // Header and footer come from the template.
    QCOMPARE(treatment->getHeader()->labels.size(), 3);
}

void TestPatientChartMaker::historyDrawingsKept()
{
    CHistoryInfo info;
    outerPart(&info);
    SSetup setup(eHistoryChart, &info);
    CPatientChartMaker maker(setup.manager.get());
    maker.makeChart(&info, false);
    CChartPage* page = setup.manager->page(0);
    const QPointF origin = page->pageRect().topLeft() + QPointF(100, 300);
    auto* stroke = new CChartItemFreeDraw;
    page->addItem(stroke);
    QPainterPath path(origin);
    path.lineTo(origin + QPointF(40, 10));
    stroke->setPathFromScene(path);
    auto* line = new CChartItemLineDraw;
    page->addItem(line);
    line->setLine(origin.x(), origin.y() + 50, origin.x() + 80, origin.y() + 90);
    auto* ellipse = new CChartItemEllipseDraw;
    page->addItem(ellipse);
    ellipse->setEllipse(QRectF(origin + QPointF(0, 120), QSizeF(60, 30)));
    std::unique_ptr<CPatientChartInfo> back(maker.takeChartInfo());
    const SHistoryPage& saved = static_cast<CHistoryInfo*>(back.get())->getContent()->m_vecPage.at(0);
    QCOMPARE(saved.m_vecFreeDraw.size(), 2);
    QCOMPARE(saved.m_vecLine.size(), 1);
    QCOMPARE(saved.m_vecLine.at(0).m_vecPoints.at(0).size(), 2);
    int outlinePoints = 0;
    for (const SAnnoPath& drawing : saved.m_vecFreeDraw)
        outlinePoints = qMax(outlinePoints, drawing.m_listPoints.size());
    QVERIFY(outlinePoints > 8);
}

QTEST_MAIN(TestPatientChartMaker)
#include "test_patientchartmaker.moc"
