#include "merge/xmlmerge.h"

#include "translation.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace kalvora {

namespace {

// Ends the key of an element merged as one; no key of a document holds it.
const QString kWholeMark = QStringLiteral("\x1d");
// The whole key of an element by place whose additions are each their own.
const QString kSeparateMark = QStringLiteral("\x1c");

// One element of a parsed document with the ranges of its text.
struct SNode
{
    SXmlElement element;
    int parent = -1;
    QVector<int> children;
    int lead = 0;       // start of the text before it (after its previous sibling or its parent's start tag)
    int start = 0;      // its '<'
    int tagEnd = 0;     // after its start tag
    int closeStart = 0; // its end tag's '<'; tagEnd when the start tag closes it
    int end = 0;
    bool textContent = false; // holds text and no element
    bool whole = false;       // merged as one (wholeElementKey)
    bool separate = false;    // by place, each addition its own (separateAdditionsKey)
    QString group;            // its name, or its name and key: the siblings it is told apart from
    QString key;              // among its siblings: its group and its number among them
};

struct SDocument
{
    QString text;
    QVector<SNode> nodes;
    int root = -1;
    QHash<QString, int> byPath; // identity path -> node
    QHash<int, QString> pathOf;

    QString slice(int from, int to) const { return text.mid(from, to - from); }
    const SNode* node(int index) const { return index < 0 ? nullptr : &nodes.at(index); }
};

QString canonicalOf(SDocument& doc, int index)
{
    SNode& node = doc.nodes[index];
    QStringList attributes;
    for (const QXmlStreamAttribute& attribute : node.element.attributes)
        attributes << attribute.qualifiedName().toString() + QLatin1Char('=') + attribute.value().toString();
    attributes.sort();
    QString out = node.element.name + QLatin1Char('[') + attributes.join(QLatin1Char('\x1f')) + QLatin1Char(']');
    if (node.children.isEmpty()) {
        out += QLatin1Char('(') + doc.slice(node.tagEnd, node.closeStart).trimmed() + QLatin1Char(')');
    } else {
        out += QLatin1Char('{');
        for (int child : qAsConst(node.children))
            out += doc.nodes.at(child).element.canonical + QLatin1Char('\x1e');
        out += QLatin1Char('}');
    }
    return out;
}

bool parse(const QByteArray& bytes, SDocument* doc, QString* error)
{
    doc->text = QString::fromUtf8(bytes);
    if (doc->text.trimmed().isEmpty())
        return true; // nothing: no root
    QXmlStreamReader reader(doc->text);
    QVector<int> open;
    int previous = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const int offset = int(reader.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            SNode node;
            node.element.name = reader.qualifiedName().toString();
            node.element.attributes = reader.attributes();
            node.parent = open.isEmpty() ? -1 : open.last();
            // The reader may have read the '<' already with the text before
            // it; no attribute value holds one.
            node.start = doc->text.lastIndexOf(QLatin1Char('<'), offset - 1);
            if (node.start < previous - 1)
                node.start = previous;
            node.tagEnd = offset;
            node.lead = previous;
            if (node.parent >= 0) {
                SNode& parent = doc->nodes[node.parent];
                node.element.parentName = parent.element.name;
                node.lead = parent.children.isEmpty() ? parent.tagEnd : doc->nodes.at(parent.children.last()).end;
                parent.children.append(doc->nodes.size());
            } else if (doc->root >= 0) {
                *error = QStringLiteral("more than one root element");
                return false;
            } else {
                doc->root = doc->nodes.size();
            }
            open.append(doc->nodes.size());
            doc->nodes.append(node);
        } else if (token == QXmlStreamReader::EndElement) {
            SNode& node = doc->nodes[open.takeLast()];
            node.closeStart = offset == previous ? node.tagEnd : previous;
            node.end = offset;
        } else if (token == QXmlStreamReader::Characters && !open.isEmpty() && !reader.isWhitespace()) {
            doc->nodes[open.last()].textContent = true;
        }
        previous = offset;
    }
    if (reader.hasError()) {
        *error = reader.errorString();
        return false;
    }
    return doc->root >= 0;
}

// Above this many cells of the table that aligns two rows of namesakes,
// the rows' middles are matched by place alone.
const qint64 kMaxAlignCells = qint64(1) << 21;

// The numbers of a side's namesakes (`own`) among the base's (`ref`), each
// "#n" for the base's n-th or "#n+k" for the k-th one added after it (n -1:
// before the first). The longest run both hold in the same order, element
// for element as their content is, keeps the base's numbers; between two
// such matches the rest pair by place, and what is left over is added or
// removed there. So an insertion or a removal in the middle of a list leaves
// every other item matched to itself.
QStringList alignedNumbers(const SDocument& base, const QVector<int>& ref, const SDocument& side,
                           const QVector<int>& own)
{
    QHash<QString, int> forms;
    const auto formsOf = [&forms](const SDocument& doc, const QVector<int>& nodes) {
        QVector<int> out;
        out.reserve(nodes.size());
        for (int node : nodes) {
            const QString& form = doc.nodes.at(node).element.canonical;
            auto found = forms.constFind(form);
            if (found == forms.constEnd())
                found = forms.insert(form, forms.size());
            out << found.value();
        }
        return out;
    };
    const QVector<int> a = formsOf(base, ref);
    const QVector<int> b = formsOf(side, own);
    const int na = a.size();
    const int nb = b.size();
    // The matches, in order, as (base index, side index).
    QVector<QPair<int, int>> matches;
    int head = 0;
    while (head < na && head < nb && a.at(head) == b.at(head)) {
        matches.append({head, head});
        ++head;
    }
    int tail = 0;
    while (tail < na - head && tail < nb - head && a.at(na - 1 - tail) == b.at(nb - 1 - tail))
        ++tail;
    const int ma = na - head - tail;
    const int mb = nb - head - tail;
    if (ma > 0 && mb > 0 && qint64(ma + 1) * (mb + 1) <= kMaxAlignCells) {
        // lengths[i * (mb + 1) + j]: the longest common run of a[head + i..] and b[head + j..].
        std::vector<int> lengths(size_t(ma + 1) * size_t(mb + 1), 0);
        const auto at = [&](int i, int j) -> int& { return lengths[size_t(i) * size_t(mb + 1) + size_t(j)]; };
        for (int i = ma - 1; i >= 0; --i)
            for (int j = mb - 1; j >= 0; --j)
                at(i, j) = a.at(head + i) == b.at(head + j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        int i = 0;
        int j = 0;
        while (i < ma && j < mb) {
            if (a.at(head + i) == b.at(head + j)) {
                matches.append({head + i, head + j});
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    for (int k = tail; k > 0; --k)
        matches.append({na - k, nb - k});
    matches.append({na, nb}); // the end closes the last stretch

    QStringList numbers;
    numbers.reserve(nb);
    int lastBase = -1;
    int lastSide = -1;
    for (const auto& match : qAsConst(matches)) {
        const int baseGap = match.first - lastBase - 1;
        int added = 0;
        for (int k = 0; k < match.second - lastSide - 1; ++k) {
            if (k < baseGap)
                numbers << QLatin1Char('#') + QString::number(lastBase + 1 + k);
            else
                numbers << QLatin1Char('#') + QString::number(match.first - 1) + QLatin1Char('+')
                               + QString::number(++added);
        }
        if (match.second < nb)
            numbers << QLatin1Char('#') + QString::number(match.first);
        lastBase = match.first;
        lastSide = match.second;
    }
    return numbers;
}

// Keys and identity paths, children before their parents' forms. Without a
// base, namesakes are numbered by place; a side (mine, theirs) is numbered
// as aligned with the base's namesakes under the same parent (alignedNumbers).
void index(SDocument* doc, const FElementIdentity& identity, const SDocument* base = nullptr)
{
    for (int i = doc->nodes.size() - 1; i >= 0; --i)
        doc->nodes[i].element.canonical = canonicalOf(*doc, i);
    const std::function<void(int, const QString&, const QStringList&, int)> walk =
        [&](int at, const QString& path, const QStringList& ancestors, int baseAt) {
            doc->byPath.insert(path, at);
            doc->pathOf.insert(at, path);
            QStringList groups;
            QHash<QString, QVector<int>> members;
            for (int child : qAsConst(doc->nodes.at(at).children)) {
                SNode& node = doc->nodes[child];
                node.element.ancestors = ancestors;
                QString own = identity ? identity(node.element) : QString();
                if (own == kSeparateMark) {
                    own.clear();
                    node.separate = true;
                } else if (own.endsWith(kWholeMark)) {
                    own.chop(kWholeMark.size());
                    node.whole = true;
                }
                node.group = own.isEmpty() ? node.element.name : node.element.name + QLatin1Char('=') + own;
                if (!members.contains(node.group))
                    groups << node.group;
                members[node.group].append(child);
            }
            for (const QString& group : qAsConst(groups)) {
                const QVector<int>& own = members.value(group);
                QStringList numbers;
                if (base && baseAt >= 0) {
                    QVector<int> ref;
                    for (int child : base->nodes.at(baseAt).children)
                        if (base->nodes.at(child).group == group)
                            ref << child;
                    numbers = alignedNumbers(*base, ref, *doc, own);
                } else {
                    for (int n = 0; n < own.size(); ++n)
                        numbers << QLatin1Char('#') + QString::number(n);
                }
                for (int n = 0; n < own.size(); ++n)
                    doc->nodes[own.at(n)].key = group + numbers.at(n);
            }
            for (int child : qAsConst(doc->nodes.at(at).children)) {
                const SNode& node = doc->nodes.at(child);
                const QString childPath = path + QLatin1Char('/') + node.key;
                walk(child, childPath, ancestors + QStringList {node.group},
                     base && baseAt >= 0 ? base->byPath.value(childPath, -1) : -1);
            }
        };
    if (doc->root >= 0) {
        SNode& root = doc->nodes[doc->root];
        root.key = root.element.name;
        root.group = root.key;
        const int baseRoot = base && base->root >= 0 && base->nodes.at(base->root).element.name == root.key
                                 ? base->root
                                 : -1;
        walk(doc->root, root.key, {root.key}, baseRoot);
    }
}

class CMerger
{
public:
    CMerger(const SDocument& base, const SDocument& mine, const SDocument& theirs, EMergeWinner winner,
            const FChangeWords& words)
        : m_base(base), m_mine(mine), m_theirs(theirs), m_winner(winner), m_words(words)
    {
    }

    // The merged text of the element at `path` (empty when it is gone); `chosen` tells whose text it took.
    QString merge(const QString& path)
    {
        const int b = m_base.byPath.value(path, -1);
        const int m = m_mine.byPath.value(path, -1);
        const int t = m_theirs.byPath.value(path, -1);
        const bool mineChanged = !same(m_base, b, m_mine, m);
        const bool theirsChanged = !same(m_base, b, m_theirs, t);
        if (!mineChanged)
            return whole(m_theirs, t);
        if (same(m_mine, m, m_theirs, t))
            return whole(m_theirs, t);
        if (!theirsChanged)
            return whole(m_mine, m);
        // Two elements each side put at one place, where the base had none there: both.
        if (b < 0 && m >= 0 && t >= 0 && m_mine.nodes.at(m).separate
            && m_base.byPath.contains(path.left(path.lastIndexOf(QLatin1Char('/'))))) {
            const SNode& mineNode = m_mine.nodes.at(m);
            return whole(m_theirs, t) + m_mine.slice(mineNode.lead, mineNode.start) + whole(m_mine, m);
        }
        if (isContainer(m_mine, m) && isContainer(m_theirs, t) && (b < 0 || isContainer(m_base, b)))
            return container(path, b, m, t);
        // Both changed this element, each its own way.
        SXmlConflict conflict;
        conflict.path = path;
        conflict.mineWords = words(b, m, m_mine);
        conflict.theirWords = words(b, t, m_theirs);
        m_result.conflicts.append(conflict);
        return m_winner == EMergeWinner::eMine ? whole(m_mine, m) : whole(m_theirs, t);
    }

    SXmlMerge& result() { return m_result; }

    QString words(int b, int x, const SDocument& side) const
    {
        if (x < 0)
            return m_words(m_base.nodes.at(b).element, EXmlChange::eRemoved);
        return m_words(side.nodes.at(x).element, b < 0 ? EXmlChange::eAdded : EXmlChange::eChanged);
    }

private:
    static bool same(const SDocument& one, int a, const SDocument& other, int b)
    {
        if (a < 0 || b < 0)
            return a < 0 && b < 0;
        return one.nodes.at(a).element.canonical == other.nodes.at(b).element.canonical;
    }

    static bool isContainer(const SDocument& doc, int at)
    {
        return at >= 0 && !doc.nodes.at(at).textContent && !doc.nodes.at(at).whole;
    }

    static QString whole(const SDocument& doc, int at)
    {
        return at < 0 ? QString() : doc.slice(doc.nodes.at(at).start, doc.nodes.at(at).end);
    }

public:
    static bool sameAttributes(const SDocument& one, int a, const SDocument& other, int b)
    {
        QStringList left;
        QStringList right;
        if (a >= 0)
            for (const QXmlStreamAttribute& attribute : one.nodes.at(a).element.attributes)
                left << attribute.qualifiedName().toString() + QLatin1Char('=') + attribute.value().toString();
        if (b >= 0)
            for (const QXmlStreamAttribute& attribute : other.nodes.at(b).element.attributes)
                right << attribute.qualifiedName().toString() + QLatin1Char('=') + attribute.value().toString();
        left.sort();
        right.sort();
        return left == right;
    }

private:
    // Both sides changed inside this element: child by child, in theirs' order,
    // each child mine has and theirs lacks after its previous sibling in mine.
    QString container(const QString& path, int b, int m, int t)
    {
        const SNode& mineNode = m_mine.nodes.at(m);
        const SNode& theirNode = m_theirs.nodes.at(t);
        // Whose start tag: theirs unless only mine changed its attributes.
        const SDocument* tagSide = &m_theirs;
        const SNode* tagNode = &theirNode;
        const bool mineAttributes = b < 0 ? !sameAttributes(m_mine, m, m_theirs, t)
                                          : !sameAttributes(m_base, b, m_mine, m);
        // Added on both sides, each with its own attributes: both changed them.
        const bool theirAttributes = b < 0 ? mineAttributes : !sameAttributes(m_base, b, m_theirs, t);
        if (mineAttributes && (!theirAttributes || m_winner == EMergeWinner::eMine)) {
            tagSide = &m_mine;
            tagNode = &mineNode;
        }
        if (mineAttributes && theirAttributes && !sameAttributes(m_mine, m, m_theirs, t)) {
            SXmlConflict conflict;
            conflict.path = path;
            conflict.mineWords = words(b, m, m_mine);
            conflict.theirWords = words(b, t, m_theirs);
            m_result.conflicts.append(conflict);
        }

        QStringList order;
        for (int child : theirNode.children)
            order << m_theirs.nodes.at(child).key;
        int insertAt = 0;
        for (int child : mineNode.children) {
            const QString key = m_mine.nodes.at(child).key;
            const int found = order.indexOf(key);
            if (found >= 0) {
                insertAt = found + 1;
                continue;
            }
            // After what theirs added at that place.
            while (insertAt < order.size() && !m_base.byPath.contains(path + QLatin1Char('/') + order.at(insertAt))
                   && !m_mine.byPath.contains(path + QLatin1Char('/') + order.at(insertAt)))
                ++insertAt;
            order.insert(insertAt, key);
            ++insertAt;
        }

        QString inside;
        int lastEnd = -1;
        for (const QString& key : qAsConst(order)) {
            const QString childPath = path + QLatin1Char('/') + key;
            const QString text = merge(childPath);
            const int inTheirs = m_theirs.byPath.value(childPath, -1);
            if (text.isEmpty()) {
                // What stood before an element taken off here (a comment)
                // stays; only its own indentation goes with it.
                if (inTheirs >= 0) {
                    const SNode& gone = m_theirs.nodes.at(inTheirs);
                    const QString before = m_theirs.slice(gone.lead, gone.start);
                    int keep = before.size();
                    while (keep > 0 && before.at(keep - 1).isSpace())
                        --keep;
                    inside += before.left(keep);
                }
                continue;
            }
            // The text before it (indentation, comments) from the side it came from.
            const SDocument& gapSide = inTheirs >= 0 ? m_theirs : m_mine;
            const int at = inTheirs >= 0 ? inTheirs : m_mine.byPath.value(childPath, -1);
            if (at >= 0)
                inside += gapSide.slice(gapSide.nodes.at(at).lead, gapSide.nodes.at(at).start);
            inside += text;
            lastEnd = 1;
        }
        const SNode& tailNode = theirNode;
        const int tailFrom = tailNode.children.isEmpty() ? tailNode.tagEnd : m_theirs.nodes.at(tailNode.children.last()).end;
        QString tail = m_theirs.slice(tailFrom, tailNode.closeStart);
        if (lastEnd > 0 && tailNode.children.isEmpty() && !mineNode.children.isEmpty())
            tail = m_mine.slice(m_mine.nodes.at(mineNode.children.last()).end, mineNode.closeStart);

        QString startTag = tagSide->slice(tagNode->start, tagNode->tagEnd);
        const bool selfClosing = tagNode->end == tagNode->tagEnd;
        if (inside.isEmpty() && tail.trimmed().isEmpty() && selfClosing)
            return startTag;
        QString endTag;
        if (selfClosing) {
            startTag.chop(2);
            while (startTag.endsWith(QLatin1Char(' ')))
                startTag.chop(1);
            startTag += QLatin1Char('>');
        }
        const SDocument* closeSide = &m_theirs;
        const SNode* closeNode = &theirNode;
        if (closeNode->end == closeNode->tagEnd) {
            closeSide = &m_mine;
            closeNode = &mineNode;
        }
        endTag = closeNode->end == closeNode->tagEnd
                     ? QStringLiteral("</%1>").arg(tagNode->element.name)
                     : closeSide->slice(closeNode->closeStart, closeNode->end);
        return startTag + inside + tail + endTag;
    }

    const SDocument& m_base;
    const SDocument& m_mine;
    const SDocument& m_theirs;
    EMergeWinner m_winner;
    FChangeWords m_words;
    SXmlMerge m_result;
};

// The finest changes from `base` to `side`: an element added or removed
// whole, or whose own attributes or text changed.
void collectChanges(const SDocument& base, const SDocument& side, const QString& path, const CMerger& merger,
                    QStringList* out)
{
    const int b = base.byPath.value(path, -1);
    const int x = side.byPath.value(path, -1);
    if (b < 0 && x < 0)
        return;
    if (b < 0 || x < 0) {
        out->append(merger.words(b, x, side));
        return;
    }
    if (base.nodes.at(b).element.canonical == side.nodes.at(x).element.canonical)
        return;
    if (!CMerger::sameAttributes(base, b, side, x) || base.nodes.at(b).textContent || side.nodes.at(x).textContent
        || base.nodes.at(b).children.isEmpty() != side.nodes.at(x).children.isEmpty())
        out->append(merger.words(b, x, side));
    if (base.nodes.at(b).textContent || side.nodes.at(x).textContent)
        return;
    // An element merged as one changed as one.
    if (base.nodes.at(b).whole || side.nodes.at(x).whole) {
        out->append(merger.words(b, x, side));
        return;
    }
    QStringList keys;
    for (int child : side.nodes.at(x).children)
        keys << side.nodes.at(child).key;
    for (int child : base.nodes.at(b).children)
        if (!keys.contains(base.nodes.at(child).key))
            keys << base.nodes.at(child).key;
    for (const QString& key : qAsConst(keys))
        collectChanges(base, side, path + QLatin1Char('/') + key, merger, out);
}

QStringList changes(const SDocument& base, const SDocument& side, const QString& root, const CMerger& merger)
{
    QStringList out;
    collectChanges(base, side, root, merger, &out);
    out.removeDuplicates();
    return out;
}

QString article(const QString& name)
{
    if (name.isEmpty())
        return name;
    static const QString vowels = QStringLiteral("AEIOUaeiou");
    return (vowels.contains(name.at(0)) ? QStringLiteral("an ") : QStringLiteral("a ")) + name;
}

} // namespace

QString wholeElementKey(const QString& key)
{
    return key + kWholeMark;
}

QString separateAdditionsKey()
{
    return kSeparateMark;
}

QString plainChangeWords(const SXmlElement& element, EXmlChange change)
{
    QString what = element.name;
    for (const char* key : {"Name", "Id", "key", "Key", "name", "id"}) {
        const QString value = element.attribute(QString::fromLatin1(key));
        if (!value.isEmpty()) {
            what += QLatin1Char(' ') + value;
            break;
        }
    }
    if (what == element.name)
        what = article(what);
    return changeWords(change, what);
}

QString changeWords(EXmlChange change, const QString& what)
{
    switch (change) {
    case EXmlChange::eAdded:
        return msg("added %1").arg(what);
    case EXmlChange::eRemoved:
        return msg("removed %1").arg(what);
    case EXmlChange::eChanged:
        break;
    }
    return msg("changed %1").arg(what);
}

SXmlMerge mergeThreeWay(const QByteArray& base, const QByteArray& mine, const QByteArray& theirs,
                        const FElementIdentity& identity, EMergeWinner winner, const FChangeWords& words)
{
    SXmlMerge failed;
    SDocument baseDoc;
    SDocument mineDoc;
    SDocument theirDoc;
    QString error;
    if (!parse(base, &baseDoc, &error)) {
        failed.error = QStringLiteral("base: ") + error;
        return failed;
    }
    if (!parse(mine, &mineDoc, &error) || mineDoc.root < 0) {
        failed.error = QStringLiteral("mine: ") + (error.isEmpty() ? QStringLiteral("no element") : error);
        return failed;
    }
    if (!parse(theirs, &theirDoc, &error) || theirDoc.root < 0) {
        failed.error = QStringLiteral("theirs: ") + (error.isEmpty() ? QStringLiteral("no element") : error);
        return failed;
    }
    const QString rootName = theirDoc.nodes.at(theirDoc.root).element.name;
    if (mineDoc.nodes.at(mineDoc.root).element.name != rootName
        || (baseDoc.root >= 0 && baseDoc.nodes.at(baseDoc.root).element.name != rootName)) {
        failed.error = QStringLiteral("the documents' roots differ");
        return failed;
    }
    index(&baseDoc, identity);
    index(&mineDoc, identity, &baseDoc);
    index(&theirDoc, identity, &baseDoc);

    CMerger merger(baseDoc, mineDoc, theirDoc, winner, words ? words : FChangeWords(plainChangeWords));
    const QString root = merger.merge(rootName);
    SXmlMerge& result = merger.result();
    result.mineChanges = changes(baseDoc, mineDoc, rootName, merger);
    result.theirChanges = changes(baseDoc, theirDoc, rootName, merger);
    const SNode& theirRoot = theirDoc.nodes.at(theirDoc.root);
    const QString text = theirDoc.slice(0, theirRoot.start) + root + theirDoc.text.mid(theirRoot.end);
    result.document = text.toUtf8();
    SDocument check;
    if (!parse(result.document, &check, &error) || check.root < 0) {
        SXmlMerge broken;
        broken.error = QStringLiteral("merged: ") + error;
        return broken;
    }
    result.ok = true;
    return result;
}

SXmlElement xmlElementOf(const QByteArray& text)
{
    SDocument doc;
    QString error;
    if (!parse(text, &doc, &error) || doc.root < 0)
        return SXmlElement();
    index(&doc, FElementIdentity());
    return doc.nodes.at(doc.root).element;
}

QStringList conflictLines(const SXmlMerge& merge)
{
    QStringList lines;
    for (const SXmlConflict& conflict : merge.conflicts)
        lines << msg("the other workstation %1; you %2").arg(conflict.theirWords, conflict.mineWords);
    lines.removeDuplicates();
    return lines;
}

} // namespace kalvora
