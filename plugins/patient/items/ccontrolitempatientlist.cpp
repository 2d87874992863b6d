#include "ccontrolitempatientlist.h"
#include "chttpclient.h"
#include "createoutcome.h"
#include "cunsettledstrip.h"
#include "cwaits.h"
#include "patient/x9ds/cpostpatientsr2.h"
#include "transfer/cblockingcall.h"
#include "showntext.h"

#include "hub/ccommonstore.h"
#include "itemform.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"
#include "labeltext.h"

#include <QApplication>
#include <QLabel>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTimer>
#include <QVector>
#include <QtMath>

namespace {

const QString kBirthIcon = QStringLiteral(":/images/ic/ic_listbirth.png");
// The chart number's cell holds the index of its row's entry.
constexpr int kEntryRole = Qt::UserRole + 1;

struct SMasks
{
    bool name = false;
    bool birthDate = false;
};

SMasks readMasks()
{
    SMasks masks;
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData()) {
        const auto* privacy = settings->getSharingSettingData()->getPrivacyPolicy();
        const bool use = privacy->isUsePrivacyPolicySetting();
        masks.name = use && privacy->isUseAnonymizeName();
        masks.birthDate = use && privacy->isUseAnonymizeDateOfBirth();
    }
    return masks;
}

QTableWidgetItem* cell(const QString& text, bool withToolTip)
{
    auto* item = new QTableWidgetItem(text); // the table takes it over
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (withToolTip)
        item->setToolTip(kalvora::plainToolTip(text));
    return item;
}

// A cell keeps its item when its text and tool tip stay as they are.
bool sameCell(const QTableWidgetItem* item, const QString& text, bool withToolTip)
{
    return item && item->text() == text && item->toolTip() == (withToolTip ? kalvora::plainToolTip(text) : QString());
}

// Holds the columns that size to their contents at their width while rows are
// written: each written cell would measure the column's rows again. They
// measure once when it goes.
class CColumnsHeld
{
public:
    explicit CColumnsHeld(QTableWidget* table)
        : m_table(table)
        , m_header(table->horizontalHeader())
    {
        for (int column = 0; column < m_header->count(); ++column) {
            if (m_header->sectionResizeMode(column) != QHeaderView::ResizeToContents)
                continue;
            m_held.append(column);
            m_header->setSectionResizeMode(column, QHeaderView::Fixed);
        }
        m_table->setUpdatesEnabled(false);
    }
    ~CColumnsHeld()
    {
        for (int column : qAsConst(m_held))
            m_header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        m_table->setUpdatesEnabled(true);
    }
    CColumnsHeld(const CColumnsHeld&) = delete;
    CColumnsHeld& operator=(const CColumnsHeld&) = delete;

private:
    QTableWidget* m_table = nullptr;
    QHeaderView* m_header = nullptr;
    QVector<int> m_held;
};

// The width the style lays a cell's text out in: the cell less its text margins.
int textRoom(const QWidget* view, int cellWidth)
{
    const QStyle* style = view ? view->style() : QApplication::style();
    return cellWidth - 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

QString withoutTrailingSpaces(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Where the lines of a name start in that width: at its spaces and hyphens
// where the next part fits, and inside a part wider than the width on its
// own, which fills its lines letter by letter. A line fits when the style's
// own layout keeps it on one line.
QVector<int> nameLineStarts(const QString& text, const QFont& font, int width)
{
    const auto fits = [&](int from, int to) {
        const QString line = text.mid(from, to - from);
        QTextLayout layout(line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        first.setLineWidth(width);
        const bool one = first.textLength() >= line.size() && first.naturalTextWidth() <= width;
        layout.endLayout();
        return one;
    };
    QVector<int> starts {0};
    if (fits(0, text.size()))
        return starts;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int part = 0;
    for (int end = breaks.toNextBoundary(); end > 0; end = breaks.toNextBoundary()) {
        const int line = starts.last();
        if (fits(line, end)) {
        } else if (part > line && fits(part, end)) {
            starts << part;
        } else {
            QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
            letters.setPosition(part);
            for (int from = part, to = letters.toNextBoundary(); to > 0 && to <= end; from = to, to = letters.toNextBoundary())
                if (from > starts.last() && !fits(starts.last(), to))
                    starts << from;
        }
        part = end;
    }
    return starts;
}

// A name as its cell paints it: as it is when it fits one line, else its
// first two lines (a line separator between), the second ending with dots
// when the name needs more.
QString shownName(const QString& text, const QFont& font, int width)
{
    const QVector<int> starts = nameLineStarts(text, font, width);
    if (starts.size() < 2)
        return text;
    const QString rest = withoutTrailingSpaces(text.mid(starts.at(1)));
    const QString second = starts.size() == 2 ? rest : QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
    return withoutTrailingSpaces(text.left(starts.at(1))) + QChar(QChar::LineSeparator) + second;
}

// Paints a name of two lines as shownName breaks it, which the row heights
// are measured with. The style would wrap it again, and in a cell that
// centres its text it shows a second line only below a first one as high:
// the two lines are drawn as they are, from the top of the row.
class CNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->features & QStyleOptionViewItem::WrapText) || option->rect.width() <= 0 || option->text.isEmpty())
            return;
        const QString shown = shownName(option->text, option->font, textRoom(option->widget, option->rect.width()));
        if (shown == option->text)
            return;
        option->text = shown;
        option->features &= ~QStyleOptionViewItem::WrapText;
        option->displayAlignment = (option->displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    }
};

} // namespace

CustomHeaderView::CustomHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
}

void CustomHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (logicalIndex != 2) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const QPixmap picture(kBirthIcon);
    QRect target(QPoint(0, 0), picture.size());
    target.moveCenter(rect.center());
    painter->drawPixmap(target, picture);
}

QSize CustomHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return size;
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& word : words)
        widest = qMax(widest, metrics.horizontalAdvance(word));
    const int saved = metrics.horizontalAdvance(text) - widest;
    if (saved > 0) {
        size.rwidth() -= saved;
        size.rheight() += metrics.lineSpacing();
    }
    return size;
}

CControlitemPatientList::CControlitemPatientList(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemPatientList"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 300);
    m_pDefaultSelection = new QTimer(this);
    m_pDefaultSelection->setSingleShot(true);
    m_pDefaultSelection->setInterval(500);
    connect(m_pDefaultSelection, &QTimer::timeout, this, &CControlitemPatientList::slotSelectDefaultPatient);
    m_pTable = new QTableWidget;
    m_pTable->setObjectName(QStringLiteral("tbvControlPatientList"));
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setShowGrid(false);
    m_pTable->setHorizontalHeader(new CustomHeaderView(m_pTable));
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSortingEnabled(false);
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setMinimumSectionSize(24);
    m_pTable->verticalHeader()->setDefaultSectionSize(24);
    m_pTable->setColumnCount(3);
    m_pTable->setHorizontalHeaderLabels(
        {kalvora::msg("Chart No."), kalvora::msg("Name"), QString()});
    m_pTable->horizontalHeaderItem(2)->setToolTip(kalvora::msg("Date of Birth"));
    // The chart number and the birth date take what their texts need (in the
    // font the skin gives them), the name the rest of the row, so that names read whole.
    m_pTable->horizontalHeader()->setStretchLastSection(false);
    m_pTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_pTable->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_pTable->horizontalHeader()->setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    // A long name wraps at its spaces and hyphens into a second line of its row
    // (a part wider than the column is broken inside), ending with dots when
    // even two lines are too short; the tool tip holds it whole.
    m_pTable->setWordWrap(true);
    m_pTable->setTextElideMode(Qt::ElideRight);
    m_pTable->setItemDelegateForColumn(1, new CNameDelegate(m_pTable));
    connect(m_pTable->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == 1)
            fitRowHeights();
    });
    grid->addWidget(m_pTable, 0, 0);

    m_pLblEmpty = new QLabel(kalvora::msg("No search results"));
    m_pLblEmpty->setObjectName(QStringLiteral("lblNoSearchResults"));
    m_pLblEmpty->setAlignment(Qt::AlignCenter);
    m_pLblEmpty->hide();
    grid->addWidget(m_pLblEmpty, 0, 0, Qt::AlignCenter);

    m_pLblCount = new QLabel;
    m_pLblCount->setObjectName(QStringLiteral("lblPatientListCount"));
    m_pLblCount->hide();
    grid->addWidget(m_pLblCount, 1, 0);
    m_pUnsettled = new CUnsettledStrip(QStringLiteral("UnsettledPatient"), QMargins(0, 4, 0, 4), this);
    grid->addWidget(m_pUnsettled, 2, 0);

    setPatientList(PatientList());
    connect(m_pTable, &QTableWidget::currentCellChanged, this, &CControlitemPatientList::slotPatientChanged);
}

CControlitemPatientList::~CControlitemPatientList() = default;

void CControlitemPatientList::writeNameAndBirthDate(int row, const SPatientListEntry& entry, bool maskName,
                                                    bool maskBirthDate)
{
    const QString name = kalvora::formatPatientName(kalvora::maskText(entry.firstName, maskName, false),
                                                    kalvora::maskText(entry.lastName, maskName, false));
    if (!sameCell(m_pTable->item(row, 1), name, true))
        m_pTable->setItem(row, 1, cell(name, true));
    const QString birthDate = maskBirthDate ? QStringLiteral("********") : entry.birthDate;
    if (!sameCell(m_pTable->item(row, 2), birthDate, !maskBirthDate))
        m_pTable->setItem(row, 2, cell(birthDate, !maskBirthDate));
}

void CControlitemPatientList::showUnsettled()
{
    using kpquellarclient::x9ds::CPostPatientsR2;
    m_pUnsettled->clear();
    for (const auto& create : CPostPatientsR2::unsettledOf(CPostPatientsR2::ePost, QStringLiteral("/api/v1/x9ds/patientsr2"),
                                                           QString())) {
        const kpquellarclient::x9ds::SPatientInfo sent = kpquellarclient::x9ds::SPatientInfo::fromJson(create.content);
        if (sent.strChartNo.isEmpty())
            continue;
        // Named by its chart number only: the list's privacy policy covers names.
        const QString what = kalvora::msg("The patient with chart number %1").arg(sent.strChartNo);
        m_pUnsettled->addRow(kalvora::msg("%1 may have been stored \u2014 being checked.").arg(what), [this, sent, what] {
            kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
            auto* check = new CPostPatientsR2(hub.getHttpClient());
            check->patientInfo = sent;
            check->setCheckOnly(true);
            int outcome = CPostPatientsR2::eNotSent;
            const int result = kalvora::CBlockingCall::execute(check, QStringLiteral("CPostPatientsR2"),
                                                               kalvora::CWaits::request(),
                                                               [check, &outcome](bool, int, int) { outcome = check->outcome(); });
            kalvora::tellCreateOutcome(outcome, result, what, window());
            showUnsettled();
        });
    }
}

void CControlitemPatientList::fillPatientList(const PatientList& entries)
{
    ++m_filled;
    {
        // Emptying the table is no choice of the user.
        const QSignalBlocker blocker(m_pTable);
        m_pTable->setRowCount(0);
        m_pTable->scrollToTop();
        m_pTable->clearSelection();
    }
    const SMasks masks = readMasks();
    int rows = 0;
    for (const SPatientListEntry& entry : entries)
        rows += entry.chartNo.isEmpty() ? 0 : 1;
    {
        const CColumnsHeld held(m_pTable);
        // All rows at once, at the header's default height of 24: one insertion
        // instead of one per row with a header relayout each.
        m_pTable->setRowCount(rows);
        int row = 0;
        for (int index = 0; index < entries.size(); ++index) {
            const SPatientListEntry& entry = entries.at(index);
            if (entry.chartNo.isEmpty())
                continue;
            QTableWidgetItem* chart = cell(entry.chartNo, true);
            // Entries without a chart number have no row: each row keeps its entry.
            chart->setData(kEntryRole, index);
            m_pTable->setItem(row, 0, chart);
            writeNameAndBirthDate(row, entry, masks.name, masks.birthDate);
            ++row;
        }
    }
    fitRowHeights();
    if (!entries.isEmpty())
        m_pLblEmpty->hide();
    if (m_pTable->rowCount() == 0)
        m_pLblEmpty->show();
    showUnsettled();
}

void CControlitemPatientList::fitRowHeights()
{
    // Measured in the font the skin gives the table, as it is painted.
    m_pTable->ensurePolished();
    const int oneLine = m_pTable->verticalHeader()->defaultSectionSize();
    const int room = textRoom(m_pTable, m_pTable->columnWidth(1));
    const QFont font = m_pTable->font();
    const QFontMetrics metrics(font);
    const int twoLines = qMax(oneLine, 2 * metrics.lineSpacing() + 6);
    // Only a name that may not fit is measured whole. Its characters' own
    // advances, with a pixel each for rounding and kerning, bound its width
    // when it is plain Latin text; other scripts are always measured.
    int advances[0x250] = {};
    // Plain text the font holds itself: 1, else -1; 0 not yet asked.
    signed char ownGlyph[0x250] = {};
    QRawFont raw; // the table font's own, read at the first letter asked
    // Whether a name may be wider than the room; plain when all its letters
    // are plain text the table's font holds.
    const auto mayNotFit = [&](const QString& text, bool* plain) {
        int bound = 2 + text.size();
        *plain = true;
        for (const QChar c : text) {
            const ushort code = c.unicode();
            if (code >= 0x250 || c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Other_Control) {
                *plain = false;
                return true;
            }
            if (advances[code] == 0)
                advances[code] = qMax(1, metrics.horizontalAdvance(c));
            if (ownGlyph[code] == 0) {
                if (!raw.isValid())
                    raw = QRawFont::fromFont(font);
                ownGlyph[code] = raw.isValid() && raw.supportsCharacter(c) ? 1 : -1;
            }
            *plain = *plain && ownGlyph[code] > 0;
            bound += advances[code];
        }
        return bound > room;
    };
    // The height of lines as the name column paints them: a line in a script
    // of a taller fallback font needs more than the table's font.
    const auto linesHeight = [&](const QString& shown) {
        QTextLayout layout(shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal high = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            high += line.height();
        }
        layout.endLayout();
        return qMax(twoLines, qCeil(high) + 2);
    };
    // A plain name takes one height whether it shows on one line, two or two
    // ending with dots, unless the dots come from a taller font: measured once.
    int plainHeight = -1;
    const auto plainNameHeight = [&] {
        if (plainHeight < 0) {
            const QString a = QStringLiteral("A");
            const QString two = a + QChar(QChar::LineSeparator) + a;
            const int one = linesHeight(a);
            plainHeight = linesHeight(two) == one && linesHeight(two + QChar(0x2026)) == one ? one : 0;
        }
        return plainHeight;
    };
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        const QTableWidgetItem* name = m_pTable->item(row, 1);
        bool plain = false;
        const bool wide = name && mayNotFit(name->text(), &plain) && metrics.horizontalAdvance(name->text()) > room;
        int height = oneLine;
        if (wide)
            height = plain && plainNameHeight() > 0 ? plainHeight : linesHeight(shownName(name->text(), font, room));
        if (m_pTable->rowHeight(row) != height)
            m_pTable->setRowHeight(row, height);
    }
}

void CControlitemPatientList::setMatchCount(int matched, const QString& searched)
{
    const int shown = m_pTable->rowCount();
    const QString count = kalvora::msg("Patients found: %1, shown: %2").arg(qMax(matched, shown)).arg(shown);
    kalvora::setPlainLabelText(m_pLblCount, searched.isEmpty() ? count : searched + QLatin1Char('\n') + count);
    m_pLblCount->setVisible(shown > 0);
}

void CControlitemPatientList::setPatientList(const PatientList& entries)
{
    m_pLblCount->hide();
    fillPatientList(entries);
    if (!entries.isEmpty()) {
        bool show = true;
        if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
            show = settings->getSharingSettingData()->getEnvironment()->isAutomaticallyShowPatientImage();
        if (show)
            m_pDefaultSelection->start();
    }
    if (m_pTable->rowCount() == 0) {
        m_pLblEmpty->show();
        emit signalPatientNone();
    }
}

void CControlitemPatientList::slotSelectDefaultPatient()
{
    if (m_pTable->rowCount() < 1)
        return;
    m_pTable->setCurrentCell(0, 0);
    if (m_pTable->currentRow() != 0)
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Can not set current cell for patient list control item"));
}

void CControlitemPatientList::slotPatientChanged(int currentRow, int currentColumn, int previousRow,
                                                 int previousColumn)
{
    Q_UNUSED(currentColumn)
    Q_UNUSED(previousColumn)
    if (currentRow == previousRow || currentRow < 0)
        return;
    // Told once the selection has changed: a patient switch waits for the
    // server, and the list may be filled again meanwhile, which must not
    // happen inside the item view's own change of its current cell. A choice
    // the list no longer shows is dropped.
    const int entry = entryOfRow(currentRow);
    const int filled = m_filled;
    QTimer::singleShot(0, this, [this, currentRow, entry, filled] {
        if (filled == m_filled && m_pTable->currentRow() == currentRow && entryOfRow(currentRow) == entry && entry >= 0)
            emit signalPatientSelected(entry);
    });
}

int CControlitemPatientList::entryOfRow(int row) const
{
    const QTableWidgetItem* chart = m_pTable->item(row, 0);
    bool ok = false;
    const int entry = chart ? chart->data(kEntryRole).toInt(&ok) : -1;
    return ok ? entry : -1;
}

void CControlitemPatientList::showCurrentPatient(const QString& chartNo)
{
    const QSignalBlocker blocker(m_pTable);
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        QTableWidgetItem* chart = m_pTable->item(row, 0);
        if (!chartNo.isEmpty() && chart && chart->text() == chartNo) {
            m_pTable->setCurrentCell(row, 0);
            return;
        }
    }
    m_pTable->clearSelection();
    m_pTable->setCurrentIndex(QModelIndex());
}

void CControlitemPatientList::refreshPatientNames(const PatientList& entries)
{
    if (entries.isEmpty())
        return;
    QString current;
    if (kalvora::CPatientData* data = kalvora::CCommonstore::getInstance().getPatientData())
        current = data->getPatientInfo().getChartNo();
    const SMasks masks = readMasks();
    int found = -1;
    {
        const CColumnsHeld held(m_pTable);
        for (int row = 0; row < m_pTable->rowCount(); ++row) {
            const int index = entryOfRow(row);
            QTableWidgetItem* chart = m_pTable->item(row, 0);
            if (index < 0 || index >= entries.size() || !m_pTable->item(row, 1) || !m_pTable->item(row, 2))
                continue;
            const SPatientListEntry& entry = entries.at(index);
            if (chart->text() == entry.chartNo) {
                writeNameAndBirthDate(row, entry, masks.name, masks.birthDate);
                if (entry.chartNo == current)
                    found = row;
            }
        }
    }
    fitRowHeights();
    // The patient is current already: the row is marked, not chosen again.
    if (found >= 0) {
        const QSignalBlocker blocker(m_pTable);
        m_pTable->setCurrentCell(found, 0);
    }
}
