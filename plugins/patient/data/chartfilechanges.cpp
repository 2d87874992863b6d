#include "chartfilechanges.h"

#include "cpatientchartinfo.h"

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
constexpr int kModifiedDateLabel = 43;

// The elements the readers take at each place.
const QStringList& historyPageItems()
{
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
    static const QStringList names {QStringLiteral("FreeDraw"), QStringLiteral("Lines"), QStringLiteral("Ellipse"),
                                    QStringLiteral("Rectangle")};
    return names;
}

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
    bool read(int kind, const QString& text);

    const QString& text() const { return m_text; }
    const SElement& at(int index) const { return m_elements.at(index); }
    int size() const { return m_elements.size(); }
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
            e.start = text.lastIndexOf(QLatin1Char('<'), offset - 1);
            e.tagEnd = offset;
            e.attributes = reader.attributes();
            const SElement* parent = e.parent >= 0 ? &m_elements.at(e.parent) : nullptr;
            const SElement* grand = parent && parent->parent >= 0 ? &m_elements.at(parent->parent) : nullptr;
            const bool inContent = parent && open.size() == 2 && parent->name == kPageContent;
            if (parent)
                e.page = parent->page;
            if (inContent && history) {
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
            e.selfClosing = offset == e.tagEnd;
            e.closeStart = e.selfClosing ? e.tagEnd : text.lastIndexOf(QLatin1Char('<'), offset - 1);
        }
    }
    if (reader.hasError())
        return false;
    // Only the last annotation list counts when a file has several.
    for (int i = 0; i < m_elements.size(); ++i) {
        SElement& e = m_elements[i];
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
    if (i >= 0 && m_text.at(i) != QLatin1Char('\n'))
        return QString();
    return m_text.mid(i + 1, start - i - 1);
}

// Where whitespace before `position` starts.
int blanksBefore(const QString& text, int position)
{
    while (position > 0 && text.at(position - 1).isSpace())
        --position;
    return position;
}

QString escaped(const QString& value, QChar quote)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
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
    struct SSpan
    {
        QString name;
        int from = 0; // the blank before the name
        int to = 0;   // after the closing quote
        int valueFrom = 0;
        int valueTo = 0;
        QChar quote;
    };
    QVector<SSpan> spans;
    int i = 1;
    while (i < tag.size() && !tag.at(i).isSpace() && tag.at(i) != QLatin1Char('/') && tag.at(i) != QLatin1Char('>'))
        ++i;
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

struct SChange
{
    AttributeChanges attributes;
    bool innerChanged = false;
    int after = -1; // the element of the items' file for the new inner text
};

} // namespace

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

bool changeChartFile(int chartKind, const SKeptChartFile& kept, const QString& items,
                     const QHash<QString, QString>& places, const QString& modifiedDate, QString* result,
                     QHash<QString, QString>* placed)
{
    CFileIndex file;
    CFileIndex before;
    CFileIndex after;
    if (!file.read(chartKind, kept.file) || !before.read(chartKind, kept.items) || !after.read(chartKind, items))
        return false;
    const bool history = chartKind == eHistoryChart;

    // Each placed element of the stored file and its elements in the two items' files.
    QHash<QString, int> was;
    for (auto it = kept.places.cbegin(); it != kept.places.cend(); ++it) {
        const int index = before.find(it.key());
        if (index >= 0 && !it.value().isEmpty() && it.value() != unstoredPlace())
            was.insert(it.value(), index);
    }
    QHash<QString, int> now;
    QVector<int> added;
    for (int i = 0; i < after.size(); ++i) {
        const SElement& e = after.at(i);
        if (e.place.isEmpty())
            continue;
        const QString stored = places.value(e.place);
        if (stored == unstoredPlace())
            continue;
        if (!stored.isEmpty()) {
            now.insert(stored, i);
            continue;
        }
        // A new element brings its own children along.
        if (std::none_of(added.cbegin(), added.cend(), [&](int top) { return after.isWithin(i, top); }))
            added << i;
    }

    QMap<int, SChange> changes;
    QSet<int> deleted;
    for (int i = 0; i < file.size(); ++i) {
        const SElement& e = file.at(i);
        if (e.place.isEmpty() || !was.contains(e.place))
            continue;
        if (std::any_of(deleted.cbegin(), deleted.cend(), [&](int gone) { return file.isWithin(i, gone); }))
            continue;
        if (!now.contains(e.place)) {
            deleted.insert(i);
            continue;
        }
        const int b = was.value(e.place);
        const int a = now.value(e.place);
        SChange change;
        change.attributes = attributeChanges(before.at(b), after.at(a));
        // A block's items have places of their own.
        change.innerChanged = e.name != kBlock && before.inner(b) != after.inner(a);
        change.after = a;
        if (!change.attributes.isEmpty() || change.innerChanged)
            changes.insert(i, change);
    }

    // Where each new element goes: after the last one of its name in its
    // place, else at the end of that place. By position in the stored file;
    // into a place written as an empty element by -1 - that element's index.
    QMap<int, QVector<int>> inserts;
    QVector<int> unlisted; // annotations of a file that has no annotation list
    // The element of the stored file that holds a new one: its block, the
    // last annotation list (as the reader takes it) or the page content.
    auto container = [&](int element) -> int {
        const SElement& parent = after.at(after.at(element).parent);
        if (!parent.place.isEmpty())
            return file.find(places.value(parent.place));
        int found = -1;
        for (int i = 0; i < file.size(); ++i) {
            const SElement& f = file.at(i);
            const bool top = f.parent >= 0 && file.at(f.parent).parent < 0;
            if (parent.name == kPageContent ? (top && f.name == kPageContent)
                                            : (f.name == parent.name && f.parent >= 0
                                               && file.at(f.parent).name == kPageContent))
                found = i;
        }
        return found;
    };
    for (int element : qAsConst(added)) {
        const SElement& e = after.at(element);
        const int into = container(element);
        if (into < 0) {
            if (e.parent >= 0 && after.at(e.parent).name == kAnnotations) {
                unlisted << element;
                continue;
            }
            return false;
        }
        const bool paged = history && file.at(into).name == kPageContent;
        int anchor = -1;
        int pageBreak = -1;
        int lastList = -1;
        for (int i = into + 1; i < file.size() && file.isWithin(i, into); ++i) {
            const SElement& f = file.at(i);
            if (f.parent != into || deleted.contains(i))
                continue;
            if (paged && f.name == kPageBreak && f.page == e.page && pageBreak < 0)
                pageBreak = i;
            if (f.name == kAnnotations)
                lastList = i;
            if (f.name == e.name && (!paged || f.page == e.page))
                anchor = i;
        }
        const SElement& box = file.at(into);
        int position = 0;
        if (anchor >= 0)
            position = file.at(anchor).end;
        else if (pageBreak >= 0)
            position = blanksBefore(kept.file, file.at(pageBreak).start);
        else if (!history && box.name == kPageContent && lastList >= 0)
            position = blanksBefore(kept.file, file.at(lastList).start);
        else if (!box.selfClosing)
            position = blanksBefore(kept.file, box.closeStart);
        else
            position = -1 - into;
        inserts[position] << element;
    }

    const bool anything = !changes.isEmpty() || !deleted.isEmpty() || !inserts.isEmpty() || !unlisted.isEmpty();
    if (anything) {
        for (int i = 0; i < file.size(); ++i) {
            const SElement& e = file.at(i);
            if (e.name != kLabel || int(e.attributes.value(kItemType).toFloat()) != kModifiedDateLabel
                || e.attributes.value(kContent) == modifiedDate || deleted.contains(i)
                || std::any_of(deleted.cbegin(), deleted.cend(), [&](int gone) { return file.isWithin(i, gone); }))
                continue;
            changes[i].attributes.insert(kContent, modifiedDate);
        }
    }

    QVector<SEdit> edits;
    for (int i : qAsConst(deleted)) {
        SEdit edit;
        edit.from = blanksBefore(kept.file, file.at(i).start);
        edit.to = file.at(i).end;
        edits << edit;
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const SElement& e = file.at(it.key());
        const SChange& change = it.value();
        SEdit edit;
        edit.element = it.key();
        edit.from = e.start;
        const QString tag = changedTag(kept.file.mid(e.start, e.tagEnd - e.start), change.attributes);
        if (!change.innerChanged) {
            edit.to = e.tagEnd;
            edit.text = tag;
        } else {
            edit.to = e.end;
            const SElement& a = after.at(change.after);
            QString open = tag;
            if (e.selfClosing) {
                const int slash = open.lastIndexOf(QLatin1Char('/'));
                open = open.left(blanksBefore(open, slash)) + QLatin1Char('>');
            }
            if (a.selfClosing) {
                const int close = open.lastIndexOf(QLatin1Char('>'));
                edit.text = open.left(close) + QStringLiteral("/>");
            } else {
                edit.text = open + after.inner(change.after) + QStringLiteral("</%1>").arg(e.name);
            }
        }
        edits << edit;
    }
    auto addInserted = [&](SEdit& edit, const QVector<int>& elements) {
        for (int element : elements) {
            edit.text += QLatin1Char('\n') + after.indent(element);
            edit.inserted << qMakePair(int(edit.text.size()), element);
            edit.text += after.whole(element);
        }
    };
    for (auto it = inserts.cbegin(); it != inserts.cend(); ++it) {
        SEdit edit;
        if (it.key() >= 0) {
            edit.from = edit.to = it.key();
            addInserted(edit, it.value());
        } else {
            // A place written as an empty element opens for them.
            const int into = -1 - it.key();
            const SElement& box = file.at(into);
            QString open = kept.file.mid(box.start, box.tagEnd - box.start);
            const int slash = open.lastIndexOf(QLatin1Char('/'));
            edit.from = box.start;
            edit.to = box.end;
            edit.element = into;
            edit.text = open.left(blanksBefore(open, slash)) + QLatin1Char('>');
            addInserted(edit, it.value());
            edit.text += QLatin1Char('\n') + file.indent(into) + QStringLiteral("</%1>").arg(box.name);
            if (changes.contains(into))
                return false;
        }
        edits << edit;
    }
    if (!unlisted.isEmpty()) {
        // The file gets the annotation list that the items wrote, with the new annotations.
        int content = -1;
        for (int i = 0; i < file.size(); ++i) {
            if (file.at(i).name == kPageContent)
                content = i;
        }
        const int list = after.at(unlisted.first()).parent;
        if (content < 0 || file.at(content).selfClosing)
            return false;
        SEdit edit;
        edit.from = edit.to = blanksBefore(kept.file, file.at(content).closeStart);
        edit.text = QLatin1Char('\n') + after.indent(list)
            + after.text().mid(after.at(list).start, after.at(list).tagEnd - after.at(list).start);
        addInserted(edit, unlisted);
        edit.text += QLatin1Char('\n') + after.indent(list) + QStringLiteral("</%1>").arg(kAnnotations);
        edits << edit;
    }

    std::sort(edits.begin(), edits.end(), [](const SEdit& a, const SEdit& b) {
        if (a.from != b.from)
            return a.from < b.from;
        return (a.to == a.from) && (b.to != b.from);
    });
    for (int i = 1; i < edits.size(); ++i) {
        if (edits.at(i).from < edits.at(i - 1).to)
            return false;
    }

    // The result, noting where each element of the stored file and each new one starts in it.
    QVector<QPair<int, int>> starts;
    for (int i = 0; i < file.size(); ++i)
        starts << qMakePair(file.at(i).start, i);
    QHash<int, int> storedAt;
    QHash<int, int> addedAt;
    QString out;
    int cursor = 0;
    int next = 0;
    auto copyTo = [&](int until) {
        while (next < starts.size() && starts.at(next).first < until) {
            if (starts.at(next).first >= cursor)
                storedAt.insert(starts.at(next).second, out.size() + starts.at(next).first - cursor);
            ++next;
        }
        out += kept.file.midRef(cursor, until - cursor);
        cursor = until;
    };
    for (const SEdit& edit : qAsConst(edits)) {
        copyTo(edit.from);
        while (next < starts.size() && starts.at(next).first < edit.to)
            ++next;
        if (edit.element >= 0)
            storedAt.insert(edit.element, out.size());
        for (const auto& [offset, element] : edit.inserted)
            addedAt.insert(element, out.size() + offset);
        out += edit.text;
        cursor = edit.to;
    }
    copyTo(kept.file.size());

    CFileIndex written;
    if (!written.read(chartKind, out))
        return false;
    QHash<int, QString> placeAt;
    for (int i = 0; i < written.size(); ++i)
        placeAt.insert(written.at(i).start, written.at(i).place);
    QHash<QString, QString> resultPlaces;
    for (int i = 0; i < after.size(); ++i) {
        const SElement& e = after.at(i);
        if (e.place.isEmpty())
            continue;
        const QString stored = places.value(e.place);
        if (stored == unstoredPlace())
            continue;
        int at = -1;
        if (!stored.isEmpty()) {
            at = storedAt.value(file.find(stored), -1);
        } else {
            for (int top : qAsConst(added) + unlisted) {
                if (top == i)
                    at = addedAt.value(top, -1);
                else if (after.isWithin(i, top) && addedAt.contains(top))
                    at = addedAt.value(top) + e.start - after.at(top).start;
            }
        }
        if (at >= 0 && placeAt.contains(at))
            resultPlaces.insert(e.place, placeAt.value(at));
    }
    *result = out;
    if (placed)
        *placed = resultPlaces;
    return true;
}

} // namespace kalvora
