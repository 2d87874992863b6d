/*
 * Finds what differs between chart files and writes the items' changes into the stored XML by
 * replacing ranges of its text, so that everything outside those ranges is copied as it stands.
 * CFileIndex parses a text and gives the elements it knows a place, a counted path such as
 * "p0/TextBox/1", by which the other code finds them. changeChartFile runs CChartFileMerge, whose
 * steps pass their findings on in members and depend on the order of its calls. The functions
 * after it supply identities and wordings for changed elements, and read or replace a file's
 * modified dates.
 */
#include "chartfilechanges.h"

#include "cpatientchartinfo.h"

#include "translation.h"

#include <QMap>
#include <QSet>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>

namespace kalvora {

namespace {

const QString kPageContent = QStringLiteral("PageContent");
const QString kBlock = QStringLiteral("Block");
const QString kAnnotations = QStringLiteral("Annotations");
const QString kPageBreak = QStringLiteral("PageBreak");
const QString kLabel = QStringLiteral("Label");
const QString kItemType = QStringLiteral("ItemType");
const QString kContent = QStringLiteral("Content");
// A Label whose ItemType is this number holds the modified date. The attribute is read as a float
// and cut to an integer, so "43" and "43.0" both match; a missing one reads as 0.
constexpr int kModifiedDateLabel = 43;

// The elements the readers take at each place.
const QStringList& historyPageItems()
{
    // An element whose name is not in the list for its position gets no place. Comparisons then
    // pass over it, and a merge keeps it as stored unless an element around it is deleted or
    // rewritten.
    static const QStringList names {kLabel, QStringLiteral("Lines"), QStringLiteral("FreeDraw"), kBlock,
                                    QStringLiteral("TextBox")};
    return names;
}

const QStringList& historyBlockItems()
{
    static const QStringList names {kLabel,
                                    QStringLiteral("Lines"),
                                    QStringLiteral("CheckBox"),
                                    QStringLiteral("Button"),
                                    QStringLiteral("RadioButton"),
                                    QStringLiteral("ComboBox"),
                                    QStringLiteral("TextBox"),
                                    QStringLiteral("Image")};
    return names;
}

const QStringList& treatmentItems()
{
    static const QStringList names {kLabel, QStringLiteral("TextBox"), QStringLiteral("ImageBox"),
                                    QStringLiteral("ToothBox"), QStringLiteral("TreatmentCategory")};
    return names;
}

const QStringList& annotationItems()
{
    // read() also walks this list to reset the annotation counters, so a name added here is
    // counted and reset alike.
    static const QStringList names {QStringLiteral("FreeDraw"), QStringLiteral("Lines"), QStringLiteral("Ellipse"),
                                    QStringLiteral("Rectangle")};
    return names;
}

// The offsets cut the indexed text into start tag (start to tagEnd), inner text (tagEnd to
// closeStart) and end tag (closeStart to end). For an element A around the text xy at the very
// beginning they are 0, 3, 5 and 9. parent is an index into the same CFileIndex, -1 for the root;
// place stays empty where the readers take nothing.
struct SElement
{
    QString name;
    QString place;
    int parent = -1;
    // The history page of an element inside the page content.
    int page = -1;
    int start = 0;      // its '<'
    int tagEnd = 0;     // after its start tag
    int closeStart = 0; // its end tag's '<'; tagEnd when the start tag closes it
    int end = 0;
    bool selfClosing = false;
    QXmlStreamAttributes attributes;
};

// Every element of a chart file with the range of its text, and the placed ones by place.
class CFileIndex
{
public:
    // Fills the index anew; the other methods describe the text of the last call. The kind decides
    // which elements get places, not which are indexed.
    bool read(int kind, const QString& text);

    const QString& text() const { return m_text; }
    const SElement& at(int index) const { return m_elements.at(index); }
    int size() const { return m_elements.size(); }
    // Gives -1 for an unknown place, which must not be passed on to at().
    int find(const QString& place) const { return m_byPlace.value(place, -1); }
    QString inner(int index) const
    {
        const SElement& e = m_elements.at(index);
        return m_text.mid(e.tagEnd, e.closeStart - e.tagEnd);
    }
    QString whole(int index) const
    {
        const SElement& e = m_elements.at(index);
        return m_text.mid(e.start, e.end - e.start);
    }
    // Climbs the parents, so an element does not count as being within itself.
    bool isWithin(int index, int ancestor) const
    {
        for (int up = m_elements.at(index).parent; up >= 0; up = m_elements.at(up).parent) {
            if (up == ancestor)
                return true;
        }
        return false;
    }
    // The blanks that open the line of the element (none when it shares its line).
    QString indent(int index) const;

private:
    QString m_text;
    QVector<SElement> m_elements;
    QHash<QString, int> m_byPlace;
};

// One pass over the tokens. "open" holds the indexes of the elements not yet closed, so its last
// entry is the parent of the next start tag. Places go to the children of a PageContent directly
// below the root and, one level deeper, to the items of a block or an annotation list. Text that
// is not well-formed gives false, and find() then knows no place, because m_byPlace is filled
// after that check.
bool CFileIndex::read(int kind, const QString& text)
{
    m_text = text;
    m_elements.clear();
    m_byPlace.clear();
    const bool history = kind == eHistoryChart;
    QXmlStreamReader reader(text);
    QVector<int> open;
    QHash<QString, int> counts;
    QVector<int> annotationLists;
    int page = 0;
    // Numbers the places of each prefix from 0: the third text box of the first history page gets
    // "p0/TextBox/2".
    auto placeOf = [&counts](const QString& prefix) {
        const int n = counts.value(prefix);
        counts.insert(prefix, n + 1);
        return QStringLiteral("%1/%2").arg(prefix).arg(n);
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const int offset = int(reader.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            SElement e;
            e.name = reader.name().toString();
            e.parent = open.isEmpty() ? -1 : open.last();
            // The reader's offset is just past the tag, and XML allows no raw '<' within an
            // attribute value, so the nearest one before the offset opens this tag.
            e.start = text.lastIndexOf(QLatin1Char('<'), offset - 1);
            e.tagEnd = offset;
            e.attributes = reader.attributes();
            // Both pointers lead into m_elements. The append below may move the elements, so it
            // has to stay after the last use of parent and grand.
            const SElement* parent = e.parent >= 0 ? &m_elements.at(e.parent) : nullptr;
            const SElement* grand = parent && parent->parent >= 0 ? &m_elements.at(parent->parent) : nullptr;
            // The new element is not on the stack yet: a size of 2 means the root and its
            // PageContent.
            const bool inContent = parent && open.size() == 2 && parent->name == kPageContent;
            if (parent)
                e.page = parent->page;
            if (inContent && history) {
                // A page break still belongs to the page it ends; the counter moves on after it.
                e.page = page;
                if (e.name == kPageBreak)
                    ++page;
                else if (historyPageItems().contains(e.name))
                    e.place = placeOf(QStringLiteral("p%1/%2").arg(page).arg(e.name));
            } else if (inContent) {
                if (e.name == kAnnotations) {
                    // The reader starts the annotations again at each list.
                    annotationLists << m_elements.size();
                    for (const QString& name : annotationItems())
                        counts.remove(kAnnotations + QLatin1Char('/') + name);
                } else if (treatmentItems().contains(e.name)) {
                    e.place = placeOf(e.name);
                }
            } else if (grand && open.size() == 3 && grand->name == kPageContent) {
                if (history && parent->name == kBlock && !parent->place.isEmpty()
                    && historyBlockItems().contains(e.name)) {
                    // The third part of a block's place is its number: "p0/Block/1" gives "1", and
                    // the second text box in that block becomes "p0/b1/TextBox/1".
                    const QString block = parent->place.section(QLatin1Char('/'), 2, 2);
                    e.place = placeOf(QStringLiteral("p%1/b%2/%3").arg(parent->page).arg(block, e.name));
                } else if (!history && parent->name == kAnnotations && annotationItems().contains(e.name)) {
                    e.place = placeOf(kAnnotations + QLatin1Char('/') + e.name);
                }
            }
            m_elements.append(e);
            open.append(m_elements.size() - 1);
        } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
            SElement& e = m_elements[open.takeLast()];
            e.end = offset;
            // For an element closed by its own start tag the reader reports start and end at the
            // same offset. A separate end tag lies further on, even with nothing in between.
            e.selfClosing = offset == e.tagEnd;
            e.closeStart = e.selfClosing ? e.tagEnd : text.lastIndexOf(QLatin1Char('<'), offset - 1);
        }
    }
    if (reader.hasError())
        return false;
    // Only the last annotation list counts when a file has several.
    for (int i = 0; i < m_elements.size(); ++i) {
        SElement& e = m_elements[i];
        // Every list counts from 0. If the first had three lines and the last has one,
        // "Annotations/Lines/1" and "Annotations/Lines/2" would otherwise still lead into the
        // first list.
        if (e.parent >= 0 && m_elements.at(e.parent).name == kAnnotations && e.parent != annotationLists.value(annotationLists.size() - 1))
            e.place.clear();
        if (!e.place.isEmpty())
            m_byPlace.insert(e.place, i);
    }
    return true;
}

QString CFileIndex::indent(int index) const
{
    const int start = m_elements.at(index).start;
    int i = start - 1;
    while (i >= 0 && (m_text.at(i) == QLatin1Char(' ') || m_text.at(i) == QLatin1Char('\t')))
        --i;
    // Reaching the start of the text counts as the start of a line too.
    if (i >= 0 && m_text.at(i) != QLatin1Char('\n'))
        return QString();
    return m_text.mid(i + 1, start - i - 1);
}

// Where whitespace before `position` starts.
int blanksBefore(const QString& text, int position)
{
    // isSpace takes line breaks as well, so a range that begins here covers the line break and the
    // indentation ahead of an element.
    while (position > 0 && text.at(position - 1).isSpace())
        --position;
    return position;
}

QString escaped(const QString& value, QChar quote)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        // An XML parser turns raw line breaks and tabs in an attribute value into blanks, so they
        // are written as character references. Of the two quotes, the one that encloses the value
        // is escaped.
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        case '\t': out += QLatin1String("&#9;"); break;
        case '"': out += quote == QLatin1Char('"') ? QStringLiteral("&quot;") : QString(c); break;
        case '\'': out += quote == QLatin1Char('\'') ? QStringLiteral("&apos;") : QString(c); break;
        default: out += c; break;
        }
    }
    return out;
}

// An attribute to set (a value) or to remove (a null text).
using AttributeChanges = QMap<QString, QString>;

// The start tag with the attributes changed in place; new ones go after the last.
QString changedTag(const QString& tag, const AttributeChanges& changes)
{
    // The range from "from" to "to" includes the blank ahead of the name, so removing an attribute
    // leaves no double blank.
    struct SSpan
    {
        QString name;
        int from = 0; // the blank before the name
        int to = 0;   // after the closing quote
        int valueFrom = 0;
        int valueTo = 0;
        QChar quote;
    };
    // The scan notes each attribute's range first; the edits then work on a copy. With A="1" B="2"
    // in the tag and the changes A null, B "3" and C "4", C is inserted after B, B's value is
    // replaced, and A goes with its blank, which leaves B="3" C="4".
    QVector<SSpan> spans;
    int i = 1;
    while (i < tag.size() && !tag.at(i).isSpace() && tag.at(i) != QLatin1Char('/') && tag.at(i) != QLatin1Char('>'))
        ++i;
    // Starts behind the element's name, where a tag without attributes takes its first one, and
    // ends behind the last attribute, ahead of a closing slash.
    int appendAt = i;
    while (i < tag.size()) {
        const int blank = i;
        while (i < tag.size() && tag.at(i).isSpace())
            ++i;
        if (i >= tag.size() || tag.at(i) == QLatin1Char('/') || tag.at(i) == QLatin1Char('>'))
            break;
        SSpan span;
        span.from = blank;
        const int nameFrom = i;
        while (i < tag.size() && !tag.at(i).isSpace() && tag.at(i) != QLatin1Char('='))
            ++i;
        span.name = tag.mid(nameFrom, i - nameFrom);
        while (i < tag.size() && tag.at(i) != QLatin1Char('"') && tag.at(i) != QLatin1Char('\''))
            ++i;
        if (i >= tag.size())
            break;
        span.quote = tag.at(i);
        span.valueFrom = ++i;
        while (i < tag.size() && tag.at(i) != span.quote)
            ++i;
        span.valueTo = i;
        span.to = qMin(i + 1, int(tag.size()));
        i = span.to;
        appendAt = span.to;
        spans << span;
    }
    QString out = tag;
    QString appended;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const bool present = std::any_of(spans.cbegin(), spans.cend(), [&](const SSpan& s) { return s.name == it.key(); });
        if (!present && !it.value().isNull())
            appended += QStringLiteral(" %1=\"%2\"").arg(it.key(), escaped(it.value(), QLatin1Char('"')));
    }
    // The insertion lies behind all spans, and the spans are then edited from last to first, so
    // each noted offset still holds when its turn comes.
    out.insert(appendAt, appended);
    for (int s = spans.size() - 1; s >= 0; --s) {
        const SSpan& span = spans.at(s);
        if (!changes.contains(span.name))
            continue;
        const QString value = changes.value(span.name);
        if (value.isNull())
            out.remove(span.from, span.to - span.from);
        else
            out.replace(span.valueFrom, span.valueTo - span.valueFrom, escaped(value, span.quote));
    }
    return out;
}

// Compares by name and parsed value, so the order of the attributes and the kind of quotes make no
// difference. A name that is missing afterwards is entered with a null text, which changedTag
// takes as a removal.
AttributeChanges attributeChanges(const SElement& before, const SElement& after)
{
    QMap<QString, QString> was;
    QMap<QString, QString> now;
    for (const QXmlStreamAttribute& a : before.attributes)
        was.insert(a.qualifiedName().toString(), a.value().toString());
    for (const QXmlStreamAttribute& a : after.attributes)
        now.insert(a.qualifiedName().toString(), a.value().toString());
    const bool dated = before.name == kLabel && int(was.value(kItemType).toFloat()) == kModifiedDateLabel;
    AttributeChanges changes;
    QStringList names = was.keys() + now.keys();
    names.removeDuplicates();
    for (const QString& name : names) {
        // A modified date is the save's own; the stored one moves only with other changes.
        if (dated && name == kContent)
            continue;
        if (was.contains(name) != now.contains(name) || was.value(name) != now.value(name))
            changes.insert(name, now.contains(name) ? now.value(name) : QString());
    }
    return changes;
}

// Replaces the stored file's text from "from" up to "to". Equal ends make it an insertion, an
// empty text a deletion. element and inserted tell writeEdits which elements the new text carries,
// so that their offsets in the result can be noted.
struct SEdit
{
    int from = 0;
    int to = 0;
    QString text;
    // The element of the stored file the text begins with.
    int element = -1;
    // Elements of the items' file placed in the text, by their offset there.
    QVector<QPair<int, int>> inserted;
};

// An entry that dateChanges creates keeps after at -1; innerChanged is false there, so changedEdit
// does not read it.
struct SChange
{
    AttributeChanges attributes;
    bool innerChanged = false;
    int after = -1; // the element of the items' file for the new inner text
};

} // namespace

// A place is a count, not an identity. With boxes A and B at "TextBox/0" and "TextBox/1", dropping
// A reports place 0 as changed, with B's text, and place 1 as removed. A removed place is also in
// changed, but has no entry in texts. The sets are added to, not cleared, and must not be null;
// texts may be. When either file cannot be read, nothing is touched.
bool changedChartPlaces(int chartKind, const QString& one, const QString& other, QSet<QString>* changed,
                        QSet<QString>* removed, QHash<QString, QString>* texts)
{
    CFileIndex first;
    CFileIndex second;
    if (!first.read(chartKind, one) || !second.read(chartKind, other))
        return false;
    // The modified date is stamped anew by every save: no field of the user's.
    const auto dated = [](const SElement& e) {
        return e.name == kLabel && int(e.attributes.value(kItemType).toFloat()) == kModifiedDateLabel;
    };
    // A block's items have places of their own: the block is its start tag.
    const auto own = [](const CFileIndex& file, int index) {
        const SElement& e = file.at(index);
        return e.name == kBlock ? file.text().mid(e.start, e.tagEnd - e.start) : file.whole(index);
    };
    for (int i = 0; i < first.size(); ++i) {
        const SElement& e = first.at(i);
        if (e.place.isEmpty() || dated(e))
            continue;
        const int there = second.find(e.place);
        if (there < 0) {
            changed->insert(e.place);
            removed->insert(e.place);
        } else if (own(first, i) != own(second, there)) {
            changed->insert(e.place);
            if (texts)
                texts->insert(e.place, own(second, there));
        }
    }
    // The first pass has dealt with the places both files have; this one adds those that exist in
    // the second alone.
    for (int i = 0; i < second.size(); ++i) {
        const SElement& e = second.at(i);
        if (!e.place.isEmpty() && !dated(e) && first.find(e.place) < 0) {
            changed->insert(e.place);
            if (texts)
                texts->insert(e.place, own(second, i));
        }
    }
    return true;
}

namespace {

// Puts the items' changes into the stored chart file, step by step; each
// step reads what the earlier ones found.
class CChartFileMerge
{
public:
    // Both kept and places are held by reference and have to outlive the merge.
    CChartFileMerge(int chartKind, const SKeptChartFile& kept, const QHash<QString, QString>& places)
        : m_kind(chartKind), m_kept(kept), m_places(places), m_history(chartKind == eHistoryChart)
    {
    }

    // Three texts take part: the stored file, the items' text kept with it, and the items' text
    // now. The difference between the last two is what goes into the first, so all three have to
    // parse.
    bool read(const QString& items)
    {
        return m_file.read(m_kind, m_kept.file) && m_before.read(m_kind, m_kept.items) && m_after.read(m_kind, items);
    }
    void matchElements();
    void findChanges();
    bool placeNewElements();
    void dateChanges(const QString& modifiedDate);
    bool makeEdits();
    void writeEdits();
    bool takePlaces(QHash<QString, QString>* placed);
    const QString& result() const { return m_out; }

private:
    int container(int element) const;
    int insertPosition(int element, int into) const;
    void addInserted(SEdit& edit, const QVector<int>& elements) const;
    SEdit changedEdit(int element, const SChange& change) const;
    bool openedEdit(int into, const QVector<int>& elements, SEdit* edit) const;
    bool unlistedEdit(SEdit* edit) const;
    // True for what lies inside a deleted element, not for the deleted element itself, which
    // callers look up in m_deleted.
    bool withinDeleted(int element) const
    {
        return std::any_of(m_deleted.cbegin(), m_deleted.cend(), [&](int gone) { return m_file.isWithin(element, gone); });
    }

    const int m_kind;
    const SKeptChartFile& m_kept;
    const QHash<QString, QString>& m_places;
    const bool m_history;
    CFileIndex m_file;
    CFileIndex m_before;
    CFileIndex m_after;
    // Each placed element of the stored file and its elements in the two items' files.
    QHash<QString, int> m_was;
    QHash<QString, int> m_now;
    // The topmost new elements of m_after in document order; their children are not listed.
    QVector<int> m_added;
    QMap<int, SChange> m_changes;
    QSet<int> m_deleted;
    // Where each new element goes: by position in the stored file; into a
    // place written as an empty element by -1 - that element's index.
    QMap<int, QVector<int>> m_inserts;
    QVector<int> m_unlisted; // annotations of a file that has no annotation list
    QVector<SEdit> m_edits;
    QString m_out;
    // Offsets in m_out where an element's start tag begins, keyed by its index in m_file here and
    // by its index in m_after in the map below.
    QHash<int, int> m_storedAt;
    QHash<int, int> m_addedAt;
};

// Both maps are keyed by the place in the stored file, so that findChanges can look an element up
// on either side. m_kept.places leads there from the kept items' places, m_places from the present
// ones: the items' "TextBox/1" may be "TextBox/3" in the stored file. Places marked
// unstoredPlace() go into neither map.
void CChartFileMerge::matchElements()
{
    for (auto it = m_kept.places.cbegin(); it != m_kept.places.cend(); ++it) {
        const int index = m_before.find(it.key());
        if (index >= 0 && !it.value().isEmpty() && it.value() != unstoredPlace())
            m_was.insert(it.value(), index);
    }
    // The index is in document order, so a new block is already in m_added when its items are
    // tested.
    for (int i = 0; i < m_after.size(); ++i) {
        const SElement& e = m_after.at(i);
        if (e.place.isEmpty())
            continue;
        // No stored place means that the element is new and has to be inserted. The
        // unstoredPlace() mark means that it is left out of the file, here and again in
        // takePlaces.
        const QString stored = m_places.value(e.place);
        if (stored == unstoredPlace())
            continue;
        if (!stored.isEmpty()) {
            m_now.insert(stored, i);
            continue;
        }
        // A new element brings its own children along.
        if (std::none_of(m_added.cbegin(), m_added.cend(), [&](int top) { return m_after.isWithin(i, top); }))
            m_added << i;
    }
}

void CChartFileMerge::findChanges()
{
    // A deleted block comes before its items, which withinDeleted then skips; edits for both would
    // overlap. A place absent from m_was was not matched to a kept item, so its absence from m_now
    // is no deletion.
    for (int i = 0; i < m_file.size(); ++i) {
        const SElement& e = m_file.at(i);
        if (e.place.isEmpty() || !m_was.contains(e.place) || withinDeleted(i))
            continue;
        if (!m_now.contains(e.place)) {
            m_deleted.insert(i);
            continue;
        }
        const int b = m_was.value(e.place);
        const int a = m_now.value(e.place);
        SChange change;
        // Compares the items before with the items after, not with the stored file: where the kept
        // items' text already differs from the stored one, that is no change of this save.
        change.attributes = attributeChanges(m_before.at(b), m_after.at(a));
        // A block's items have places of their own.
        change.innerChanged = e.name != kBlock && m_before.inner(b) != m_after.inner(a);
        change.after = a;
        if (!change.attributes.isEmpty() || change.innerChanged)
            m_changes.insert(i, change);
    }
}

// The element of the stored file that holds a new one: its block, the
// last annotation list (as the reader takes it) or the page content.
int CChartFileMerge::container(int element) const
{
    // An added element has a place and therefore a parent. A parent with a place is a block and is
    // looked up by its stored place; otherwise the last PageContent or list found wins. -1 means
    // that the stored file has none.
    const SElement& parent = m_after.at(m_after.at(element).parent);
    if (!parent.place.isEmpty())
        return m_file.find(m_places.value(parent.place));
    int found = -1;
    for (int i = 0; i < m_file.size(); ++i) {
        const SElement& f = m_file.at(i);
        const bool top = f.parent >= 0 && m_file.at(f.parent).parent < 0;
        if (parent.name == kPageContent ? (top && f.name == kPageContent)
                                        : (f.name == parent.name && f.parent >= 0
                                           && m_file.at(f.parent).name == kPageContent))
            found = i;
    }
    return found;
}

// After the last element of its name in its place, else at the end of that place.
int CChartFileMerge::insertPosition(int element, int into) const
{
    const SElement& e = m_after.at(element);
    const bool paged = m_history && m_file.at(into).name == kPageContent;
    int anchor = -1;
    int pageBreak = -1;
    int lastList = -1;
    // The descendants of an element follow it in the index without a gap, so the loop can stop at
    // the first element outside.
    for (int i = into + 1; i < m_file.size() && m_file.isWithin(i, into); ++i) {
        const SElement& f = m_file.at(i);
        if (f.parent != into || m_deleted.contains(i))
            continue;
        if (paged && f.name == kPageBreak && f.page == e.page && pageBreak < 0)
            pageBreak = i;
        if (f.name == kAnnotations)
            lastList = i;
        // Going behind the last of its name keeps the numbers of the others: with two text boxes
        // on the page the new one becomes number 2, while 0 and 1 stay as they are.
        if (f.name == e.name && (!paged || f.page == e.page))
            anchor = i;
    }
    const SElement& box = m_file.at(into);
    if (anchor >= 0)
        return m_file.at(anchor).end;
    // Behind the break the element would be counted on the next page.
    if (pageBreak >= 0)
        return blanksBefore(m_kept.file, m_file.at(pageBreak).start);
    if (!m_history && box.name == kPageContent && lastList >= 0)
        return blanksBefore(m_kept.file, m_file.at(lastList).start);
    if (!box.selfClosing)
        return blanksBefore(m_kept.file, box.closeStart);
    // Real positions are not negative, so the two kinds of key cannot meet: index 4 is returned as
    // -5, and makeEdits gets 4 back from -1 - (-5).
    return -1 - into;
}

bool CChartFileMerge::placeNewElements()
{
    for (int element : qAsConst(m_added)) {
        const SElement& e = m_after.at(element);
        const int into = container(element);
        if (into < 0) {
            // An annotation without a list to go into waits for unlistedEdit, which writes the
            // list as well. Any other element without a container ends the merge.
            if (e.parent >= 0 && m_after.at(e.parent).name == kAnnotations) {
                m_unlisted << element;
                continue;
            }
            return false;
        }
        // Elements for the same position share one entry and are written in the order of m_added.
        // As separate edits at one offset they could change places, because std::sort does not
        // keep the order of equals.
        m_inserts[insertPosition(element, into)] << element;
    }
    return true;
}

void CChartFileMerge::dateChanges(const QString& modifiedDate)
{
    // Without a change there is no new date either, no edit is made, and the result equals the
    // stored text. The earlier steps therefore have to be done before this one, and makeEdits has
    // to come after it.
    if (m_changes.isEmpty() && m_deleted.isEmpty() && m_inserts.isEmpty() && m_unlisted.isEmpty())
        return;
    for (int i = 0; i < m_file.size(); ++i) {
        const SElement& e = m_file.at(i);
        // Looks at every such label of the stored file, whether or not it has a place. Those in
        // deleted parts are passed over, because an edit inside a deleted range would overlap it.
        if (e.name != kLabel || int(e.attributes.value(kItemType).toFloat()) != kModifiedDateLabel
            || e.attributes.value(kContent) == modifiedDate || m_deleted.contains(i) || withinDeleted(i))
            continue;
        // Joins the change the label already has, or creates one that touches this attribute
        // alone.
        m_changes[i].attributes.insert(kContent, modifiedDate);
    }
}

void CChartFileMerge::addInserted(SEdit& edit, const QVector<int>& elements) const
{
    for (int element : elements) {
        edit.text += QLatin1Char('\n') + m_after.indent(element);
        // Noted after the line break and the indentation, so the offset points at the element's
        // '<'.
        edit.inserted << qMakePair(int(edit.text.size()), element);
        edit.text += m_after.whole(element);
    }
}

SEdit CChartFileMerge::changedEdit(int element, const SChange& change) const
{
    const SElement& e = m_file.at(element);
    SEdit edit;
    edit.element = element;
    edit.from = e.start;
    const QString tag = changedTag(m_kept.file.mid(e.start, e.tagEnd - e.start), change.attributes);
    // With the inner text unchanged the edit ends at the start tag. The children are copied as
    // stored and can have edits of their own, as the items of a changed block do.
    if (!change.innerChanged) {
        edit.to = e.tagEnd;
        edit.text = tag;
        return edit;
    }
    edit.to = e.end;
    const SElement& a = m_after.at(change.after);
    QString open = tag;
    // The stored element was closed by its start tag: the slash and the blanks ahead of it go, so
    // that content can follow.
    if (e.selfClosing) {
        const int slash = open.lastIndexOf(QLatin1Char('/'));
        open = open.left(blanksBefore(open, slash)) + QLatin1Char('>');
    }
    // The items' element has become an empty one, so the start tag closes it and no end tag is
    // written.
    if (a.selfClosing) {
        const int close = open.lastIndexOf(QLatin1Char('>'));
        edit.text = open.left(close) + QStringLiteral("/>");
    } else {
        edit.text = open + m_after.inner(change.after) + QStringLiteral("</%1>").arg(e.name);
    }
    return edit;
}

// A place written as an empty element opens for the new elements.
bool CChartFileMerge::openedEdit(int into, const QVector<int>& elements, SEdit* edit) const
{
    // A change of this element already has an edit that begins at the same start tag. Two edits
    // would overlap there, so the merge is given up.
    if (m_changes.contains(into))
        return false;
    const SElement& box = m_file.at(into);
    const QString open = m_kept.file.mid(box.start, box.tagEnd - box.start);
    const int slash = open.lastIndexOf(QLatin1Char('/'));
    edit->from = box.start;
    edit->to = box.end;
    edit->element = into;
    edit->text = open.left(blanksBefore(open, slash)) + QLatin1Char('>');
    addInserted(*edit, elements);
    edit->text += QLatin1Char('\n') + m_file.indent(into) + QStringLiteral("</%1>").arg(box.name);
    return true;
}

// The file gets the annotation list that the items wrote, with the new annotations.
bool CChartFileMerge::unlistedEdit(SEdit* edit) const
{
    int content = -1;
    for (int i = 0; i < m_file.size(); ++i) {
        if (m_file.at(i).name == kPageContent)
            content = i;
    }
    // makeEdits calls this with at least one waiting annotation; the list that holds the first of
    // them serves as the pattern, so its start tag brings its attributes along.
    const int list = m_after.at(m_unlisted.first()).parent;
    if (content < 0 || m_file.at(content).selfClosing)
        return false;
    // Both ends are equal, so this inserts just ahead of the end tag of the last PageContent. One
    // closed by its start tag has no such spot and was refused above.
    edit->from = edit->to = blanksBefore(m_kept.file, m_file.at(content).closeStart);
    edit->text = QLatin1Char('\n') + m_after.indent(list)
        + m_after.text().mid(m_after.at(list).start, m_after.at(list).tagEnd - m_after.at(list).start);
    addInserted(*edit, m_unlisted);
    edit->text += QLatin1Char('\n') + m_after.indent(list) + QStringLiteral("</%1>").arg(kAnnotations);
    return true;
}

bool CChartFileMerge::makeEdits()
{
    for (int i : qAsConst(m_deleted)) {
        SEdit edit;
        // The line break and the indentation ahead of the element go with it, so no blank line is
        // left behind.
        edit.from = blanksBefore(m_kept.file, m_file.at(i).start);
        edit.to = m_file.at(i).end;
        m_edits << edit;
    }
    for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it)
        m_edits << changedEdit(it.key(), it.value());
    for (auto it = m_inserts.cbegin(); it != m_inserts.cend(); ++it) {
        SEdit edit;
        if (it.key() >= 0) {
            edit.from = edit.to = it.key();
            addInserted(edit, it.value());
        } else if (!openedEdit(-1 - it.key(), it.value(), &edit)) {
            return false;
        }
        m_edits << edit;
    }
    if (!m_unlisted.isEmpty()) {
        SEdit edit;
        if (!unlistedEdit(&edit))
            return false;
        m_edits << edit;
    }
    // At the same offset an insertion goes before a replacement. With a deletion from 10 to 20 and
    // an insertion at 10, the other order would put 10 after an edit that ends at 20, and the
    // check below would refuse it.
    std::sort(m_edits.begin(), m_edits.end(), [](const SEdit& a, const SEdit& b) {
        if (a.from != b.from)
            return a.from < b.from;
        return (a.to == a.from) && (b.to != b.from);
    });
    // writeEdits copies forward without going back, so edits that reach into each other cannot be
    // written. Touching ones are fine.
    for (int i = 1; i < m_edits.size(); ++i) {
        if (m_edits.at(i).from < m_edits.at(i - 1).to)
            return false;
    }
    return true;
}

// The result, noting where each element of the stored file and each new one starts in it.
void CChartFileMerge::writeEdits()
{
    // Document order is also the order of the start offsets, so one forward pointer is enough for
    // both loops below.
    QVector<QPair<int, int>> starts;
    for (int i = 0; i < m_file.size(); ++i)
        starts << qMakePair(m_file.at(i).start, i);
    int cursor = 0;
    int next = 0;
    // Copies stored text up to "until" and notes where the elements in it land. With the cursor at
    // 100, 120 characters written and an element at 150, the element lands at 170. The sum needs
    // the output's size from before the append.
    auto copyTo = [&](int until) {
        while (next < starts.size() && starts.at(next).first < until) {
            if (starts.at(next).first >= cursor)
                m_storedAt.insert(starts.at(next).second, m_out.size() + starts.at(next).first - cursor);
            ++next;
        }
        m_out += m_kept.file.midRef(cursor, until - cursor);
        cursor = until;
    };
    for (const SEdit& edit : qAsConst(m_edits)) {
        copyTo(edit.from);
        // Elements that begin inside the replaced range are gone or rewritten and get no offset,
        // apart from the one the edit names.
        while (next < starts.size() && starts.at(next).first < edit.to)
            ++next;
        if (edit.element >= 0)
            m_storedAt.insert(edit.element, m_out.size());
        // Offsets in the edit count from its own text, so they are added to the output's size
        // before that text is appended.
        for (const auto& [offset, element] : edit.inserted)
            m_addedAt.insert(element, m_out.size() + offset);
        m_out += edit.text;
        cursor = edit.to;
    }
    copyTo(m_kept.file.size());
}

// The place each of the items' elements has in the written file.
bool CChartFileMerge::takePlaces(QHash<QString, QString>* placed)
{
    // Places are counts and can shift: once "TextBox/0" is deleted, the former "TextBox/1" has the
    // number 0. They are therefore read from the written text, and a result that does not parse
    // fails the merge here.
    CFileIndex written;
    if (!written.read(m_kind, m_out))
        return false;
    QHash<int, QString> placeAt;
    // The start offset links the two sides: writeEdits noted it for each element it followed, and
    // the new index has it for each element it read.
    for (int i = 0; i < written.size(); ++i)
        placeAt.insert(written.at(i).start, written.at(i).place);
    placed->clear();
    for (int i = 0; i < m_after.size(); ++i) {
        const SElement& e = m_after.at(i);
        if (e.place.isEmpty())
            continue;
        const QString stored = m_places.value(e.place);
        if (stored == unstoredPlace())
            continue;
        int at = -1;
        if (!stored.isEmpty()) {
            // An element without a noted offset gives -1 and gets no entry in placed.
            at = m_storedAt.value(m_file.find(stored), -1);
        } else {
            // An inserted element was copied whole, so a child keeps its distance from the top. If
            // a new block starts at 200 in the items' text, its text box at 260, and the block was
            // written at 500, the text box is at 560.
            for (int top : qAsConst(m_added) + m_unlisted) {
                if (top == i)
                    at = m_addedAt.value(top, -1);
                else if (m_after.isWithin(i, top) && m_addedAt.contains(top))
                    at = m_addedAt.value(top) + e.start - m_after.at(top).start;
            }
        }
        if (at >= 0 && placeAt.contains(at))
            placed->insert(e.place, placeAt.value(at));
    }
    return true;
}

} // namespace

// Runs the merge and hands out its outcome once every step has succeeded; on false neither *result
// nor *placed has been touched. placed may be null, result may not. Its entries lead from the
// places in items to those in the written file, for the elements found there again.
bool changeChartFile(int chartKind, const SKeptChartFile& kept, const QString& items,
                     const QHash<QString, QString>& places, const QString& modifiedDate, QString* result,
                     QHash<QString, QString>* placed)
{
    CChartFileMerge merge(chartKind, kept, places);
    if (!merge.read(items))
        return false;
    merge.matchElements();
    merge.findChanges();
    if (!merge.placeNewElements())
        return false;
    merge.dateChanges(modifiedDate);
    if (!merge.makeEdits())
        return false;
    merge.writeEdits();
    QHash<QString, QString> resultPlaces;
    if (!merge.takePlaces(&resultPlaces))
        return false;
    *result = merge.result();
    if (placed)
        *placed = resultPlaces;
    return true;
}

namespace {

bool isModifiedDate(const SElement& e)
{
    return e.name == kLabel && int(e.attributes.value(kItemType).toFloat()) == kModifiedDateLabel;
}

// The elements that are drawings: matched by what they are, so that two
// workstations' new drawings are two.
bool isDrawing(const SXmlElement& element)
{
    static const QStringList drawings {QStringLiteral("FreeDraw"), QStringLiteral("Lines"), QStringLiteral("Ellipse"),
                                       QStringLiteral("Rectangle")};
    // The test of the parent leaves out lines inside a block, which are items of that block and no
    // drawings.
    return drawings.contains(element.name)
           && (element.parentName == kAnnotations || element.parentName == kPageContent);
}

struct SItemWords
{
    const char* element = nullptr;
    const char* words = nullptr;
};

// The macro marks the words for translation but leaves them as they are; the functions below pass
// them through msg() when they build a text.
const SItemWords kItemWords[] = {
    {"Label", QT_TRANSLATE_NOOP("messages", "a label")},
    {"TextBox", QT_TRANSLATE_NOOP("messages", "a text box")},
    {"CheckBox", QT_TRANSLATE_NOOP("messages", "a check box")},
    {"RadioButton", QT_TRANSLATE_NOOP("messages", "a choice")},
    {"ComboBox", QT_TRANSLATE_NOOP("messages", "a list")},
    {"Button", QT_TRANSLATE_NOOP("messages", "a button")},
    {"Image", QT_TRANSLATE_NOOP("messages", "a picture")},
    {"ImageBox", QT_TRANSLATE_NOOP("messages", "an image box")},
    {"ToothBox", QT_TRANSLATE_NOOP("messages", "the tooth chart")},
    {"TreatmentCategory", QT_TRANSLATE_NOOP("messages", "the treatment category")},
    {"Block", QT_TRANSLATE_NOOP("messages", "a block")},
    {"FreeDraw", QT_TRANSLATE_NOOP("messages", "a free drawing")},
    {"Lines", QT_TRANSLATE_NOOP("messages", "a line")},
    {"Ellipse", QT_TRANSLATE_NOOP("messages", "an ellipse")},
    {"Rectangle", QT_TRANSLATE_NOOP("messages", "a rectangle")},
};

const char* itemWords(const QString& name)
{
    for (const SItemWords& row : kItemWords)
        if (name == QLatin1String(row.element))
            return row.words;
    return nullptr;
}

// The item in words with what names it on the page: its name, its
// placeholder, the caption of a box.
QString namedItem(const SXmlElement& element, const char* words)
{
    QString name = element.attribute(QStringLiteral("Name"));
    if (name.isEmpty())
        name = element.attribute(QStringLiteral("PlaceholderText"));
    // A caption stands in the Content attribute, which is used for check boxes and radio buttons
    // alone.
    if (name.isEmpty() && (element.name == QLatin1String("CheckBox") || element.name == QLatin1String("RadioButton")))
        name = element.attribute(kContent);
    // Cuts long names to keep the message short: 45 characters become the first 40 and three dots.
    if (name.size() > 40)
        name = name.left(40) + QStringLiteral("...");
    return name.isEmpty() ? msg(words) : msg("%1 \"%2\"").arg(msg(words), name);
}

} // namespace

QString chartElementIdentity(const SXmlElement& element)
{
    // Drawings also have a row in kItemWords, so they have to be tested before the items below.
    // Their identity is their content, so drawings that differ are kept apart wherever they stand.
    if (isDrawing(element) || element.name == QLatin1String("SelectedToothCode"))
        return QStringLiteral("content:") + element.canonical;
    if (element.name == kBlock)
        return element.attribute(QStringLiteral("Name"));
    // An item a user puts on a page (a label, a text box) has no name of its
    // own: by its place, and one each workstation added there is two items.
    if (itemWords(element.name))
        return separateAdditionsKey();
    return QString();
}

QString chartChangeWords(const SXmlElement& element, EXmlChange change)
{
    // The element's own words come first, then those of its parent. An element known by neither
    // gets the general wording. For a part of an item the kind of change is not told: a point
    // added to a line reads as a changed line.
    if (const char* words = itemWords(element.name)) {
        return changeWords(change, namedItem(element, words));
    }
    // A part of an item (a line's points, a selected tooth): a change of that item.
    if (const char* words = itemWords(element.parentName))
        return msg("changed %1").arg(msg(words));
    return plainChangeWords(element, change);
}

// Gives the dates in document order, the order withModifiedDates expects. The fixed kind does no
// harm to history charts, because the label is recognised by name and ItemType and not by place. A
// file that cannot be read gives an empty list.
QStringList modifiedDates(const QString& file)
{
    QStringList dates;
    CFileIndex index;
    if (!index.read(eTreatmentChart, file))
        return dates;
    for (int i = 0; i < index.size(); ++i)
        if (isModifiedDate(index.at(i)))
            dates << index.at(i).attributes.value(kContent).toString();
    return dates;
}

// Pairs labels and dates by their order, and returns a file that cannot be read as it came. With
// three labels and two dates, n runs from 1 down to 0 and the third label keeps its own date;
// surplus dates are ignored.
QString withModifiedDates(const QString& file, const QStringList& dates)
{
    CFileIndex index;
    if (!index.read(eTreatmentChart, file))
        return file;
    QVector<int> dated;
    for (int i = 0; i < index.size(); ++i)
        if (isModifiedDate(index.at(i)))
            dated << i;
    QString out = file;
    // From the end: the ranges before stay where they are.
    for (int n = qMin(int(dated.size()), int(dates.size())) - 1; n >= 0; --n) {
        const SElement& e = index.at(dated.at(n));
        // An equal date is passed over, so the label keeps its exact spelling in the file.
        if (e.attributes.value(kContent) == dates.at(n))
            continue;
        AttributeChanges change;
        // An empty date is set, not removed.
        change.insert(kContent, dates.at(n).isNull() ? QStringLiteral("") : dates.at(n));
        out.replace(e.start, e.tagEnd - e.start, changedTag(file.mid(e.start, e.tagEnd - e.start), change));
    }
    return out;
}

} // namespace kalvora
