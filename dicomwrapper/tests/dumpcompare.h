/*
 * Turns dcmdump's text into a tree in which items hold elements by tag and sequence elements hold
 * further items. A visitor driven by visitFields then keeps a stack of the dump's items in step
 * with the record, so each field is looked up in the item the walk stands in. The tree owns its
 * nodes through shared pointers while the visitor borrows raw ones, so the root must outlive the
 * comparison. Differences are collected as text, not asserted.
 */
#pragma once
// Compares filled module records with what DCMTK's dcmdump prints for the same
// file: the dump is parsed into a tree of items, and the records' own rule
// tables walk both side by side. Only the attributes the records keep are
// compared; what they leave out of a file is not their business.

#include "dicomfixtures.h"
#include "mdfields.h"
#include "nsdicomwrapper.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <memory>
#include <vector>

namespace dicomtest {

struct SDumpElement;

struct SDumpItem
{
    // Keyed by dumpKey; a tag that occurs twice in one item keeps its last entry.
    QMap<quint32, std::shared_ptr<SDumpElement>> elements;
};

struct SDumpElement
{
    QString vr;
    QString value;     // without brackets; empty for "(no value available)"
    // Set for an element that is present without a value, which the comparer treats like an absent
    // one.
    bool empty = false;
    // Filled for VR SQ only, in the order of the dump.
    std::vector<std::shared_ptr<SDumpItem>> items;
};

// Group in the high half: (0028,0010) gives 0x00280010. The cast comes before the shift because a
// group such as 0xFFFE would overflow a signed int.
inline quint32 dumpKey(Uint16 group, Uint16 element) { return (quint32(group) << 16) | element; }

// The data set (and, for group 0002, the meta header) as dcmdump prints it.
inline std::shared_ptr<SDumpItem> parseDump(const QByteArray& text)
{
    auto root = std::make_shared<SDumpItem>();
    // The open items, innermost last, with the root at the bottom. The raw pointers stay valid
    // because the tree already owns each node pushed here.
    std::vector<SDumpItem*> items{root.get()};
    std::vector<SDumpElement*> sequences;
    // From "(0010,0010) PN [Doe^Jane] # 8, 1 PatientName" this captures group, element, "PN" and
    // "[Doe^Jane]". The match is anchored at the line's end, so a # inside a value does not cut it
    // short. Headings and blank lines do not match and are skipped.
    static const QRegularExpression line(QStringLiteral(R"(^\s*\(([0-9a-fA-F]{4}),([0-9a-fA-F]{4})\) (\S\S) (.*?)\s+#\s*[^,]*, \d+ \S+\s*$)"));
    for (const QByteArray& raw : text.split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(raw));
        if (!match.hasMatch())
            continue;
        const Uint16 group = Uint16(match.captured(1).toUInt(nullptr, 16));
        const Uint16 element = Uint16(match.captured(2).toUInt(nullptr, 16));
        const QString vr = match.captured(3);
        QString value = match.captured(4);
        // Group FFFE carries structure, not data: E000 opens an item, E00D closes it and E0DD
        // closes the sequence. The guards keep the root on the stack and ignore the fragment items
        // of top-level compressed pixel data, whose VR is not SQ and which therefore opened no
        // sequence.
        if (group == 0xFFFE) {
            if (element == 0xE000 && !sequences.empty()) {
                auto item = std::make_shared<SDumpItem>();
                sequences.back()->items.push_back(item);
                items.push_back(item.get());
            } else if (element == 0xE00D && items.size() > 1) {
                items.pop_back();
            } else if (element == 0xE0DD && !sequences.empty()) {
                sequences.pop_back();
            }
            continue;
        }
        auto entry = std::make_shared<SDumpElement>();
        entry->vr = vr;
        if (value == QLatin1String("(no value available)")) {
            entry->empty = true;
        } else if (vr != QLatin1String("SQ")) {
            if (value.startsWith(QLatin1Char('[')) && value.endsWith(QLatin1Char(']')))
                value = value.mid(1, value.size() - 2);
            entry->value = value;
        }
        // Stored before it is pushed as a sequence, so the tree owns the entry by the time the raw
        // pointer is kept.
        items.back()->elements.insert(dumpKey(group, element), entry);
        if (vr == QLatin1String("SQ"))
            sequences.push_back(entry.get());
    }
    return root;
}

// Gives null when dcmdump fails. -Un keeps UIDs as numbers instead of names and +L prints long
// values in full; without them the texts could not be compared.
inline std::shared_ptr<SDumpItem> dumpFile(const QString& path)
{
    bool ok = false;
    const QByteArray out = runTool(QStringLiteral("dcmdump"), {QStringLiteral("-q"), QStringLiteral("-Un"),
                                                               QStringLiteral("+L"), path}, &ok);
    return ok ? parseDump(out) : std::shared_ptr<SDumpItem>();
}

// The wrapper's own index for a VR name, found by asking the toolkit for each index's name; -1
// when none matches.
inline int vrIndexOfName(const QString& name)
{
    for (int index = 0; index <= NSDICOMWRAPPER::eVRLast; ++index) {
        if (QString::fromLatin1(DcmVR(NSDICOMWRAPPER::toToolkitVR(index)).getVRName()) == name)
            return index;
    }
    return -1;
}

// Walks records beside a dump item and lists every difference.
class CDumpComparer : public NSDICOMWRAPPER::CFieldVisitor
{
public:
    // A null item is allowed: every lookup then finds nothing.
    explicit CDumpComparer(const SDumpItem* top) { m_items.push_back(top); }

    QStringList differences;
    int compared = 0; // values the dump holds and the record was checked against

    void value(const NSDICOMWRAPPER::STagDescriptor& tag, NSDICOMWRAPPER::EFieldKind kind,
               const std::string& text) override
    {
        using NSDICOMWRAPPER::EFieldKind;
        const QString mine = QString::fromStdString(text);
        const SDumpElement* element = find(tag);
        // An absent and an empty element count alike; the record must hold an empty text for both.
        if (!element || element->empty) {
            if (!mine.isEmpty())
                differences << where(tag) + QStringLiteral(": record has \"%1\", dump has none").arg(mine);
            return;
        }
        ++compared;
        bool same = false;
        switch (kind) {
        case EFieldKind::Text:
            same = mine == element->value;
            break;
        case EFieldKind::NumberText:
            // A single-value getter keeps the first value only.
            same = sameNumbers(mine, element->value.section(QLatin1Char('\\'), 0, 0));
            break;
        case EFieldKind::VRNumberText:
            // Only the first of several values is compared: "0.5\0.7" is cut to "0.5".
            same = sameNumbers(mine, element->value.section(QLatin1Char('\\'), 0, 0));
            break;
        case EFieldKind::NumberTexts:
        case EFieldKind::VRNumberTexts:
            same = sameNumbers(mine, element->value);
            break;
        default:
            same = mine.compare(element->value, Qt::CaseInsensitive) == 0;
            break;
        }
        if (!same)
            differences << where(tag) + QStringLiteral(": record has \"%1\", dump has \"%2\"").arg(mine, element->value);
    }

    void valueVR(const NSDICOMWRAPPER::STagDescriptor& tag, Sint32 vr) override
    {
        const SDumpElement* element = find(tag);
        // A record must report VR 0 for an element that is absent or empty.
        const int expected = (!element || element->empty) ? 0 : vrIndexOfName(element->vr);
        if (vr != expected)
            differences << where(tag) + QStringLiteral(": VR %1, dump has %2").arg(vr).arg(expected);
    }

    void beginSequence(const NSDICOMWRAPPER::STagDescriptor& tag, size_t items) override
    {
        const SDumpElement* element = find(tag);
        const size_t expected = element ? element->items.size() : 0;
        if (items != expected)
            differences << where(tag) + QStringLiteral(": %1 items, dump has %2").arg(items).arg(expected);
        m_path << tagText(tag);
        // Pushed even when null, so that endSequence always has its own entry to remove.
        m_sequences.push_back(element);
    }

    void beginItem(size_t index) override
    {
        const SDumpElement* sequence = m_sequences.back();
        // An item the dump lacks becomes null, so the record's values inside it are each reported
        // and the stacks stay balanced.
        m_items.push_back(sequence && index < sequence->items.size() ? sequence->items[index].get() : nullptr);
        m_path << QStringLiteral("[%1]").arg(index);
    }

    void endItem() override
    {
        m_items.pop_back();
        m_path.removeLast();
    }

    void endSequence() override
    {
        m_sequences.pop_back();
        m_path.removeLast();
    }

private:
    static QString tagText(const NSDICOMWRAPPER::STagDescriptor& tag)
    {
        return QStringLiteral("(%1,%2)").arg(tag.nGroup, 4, 16, QLatin1Char('0')).arg(tag.nElement, 4, 16, QLatin1Char('0'));
    }

    // Gives a path such as "(0008,1140).[0].(0008,1150)".
    QString where(const NSDICOMWRAPPER::STagDescriptor& tag) const { return (m_path + QStringList{tagText(tag)}).join(QLatin1Char('.')); }

    // Searches the current item only, never the enclosing ones.
    const SDumpElement* find(const NSDICOMWRAPPER::STagDescriptor& tag) const
    {
        const SDumpItem* item = m_items.back();
        if (!item)
            return nullptr;
        const auto found = item->elements.constFind(dumpKey(tag.nGroup, tag.nElement));
        return found == item->elements.constEnd() ? nullptr : found.value().get();
    }

    // Six significant digits against the dump's full precision.
    static bool sameNumbers(const QString& mine, const QString& theirs)
    {
        const QStringList a = mine.split(QLatin1Char('\\'));
        const QStringList b = theirs.split(QLatin1Char('\\'));
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i) {
            bool okA = false;
            bool okB = false;
            const double x = a[i].toDouble(&okA);
            const double y = b[i].toDouble(&okB);
            // The tolerance is relative: 0.333333 against 0.33333333 differs by about 3.3e-7,
            // within the allowed 3.3e-6. Two zeros are equal, but zero never matches another
            // number. An empty or non-numeric part counts as a difference.
            if (!okA || !okB || std::fabs(x - y) > 1e-5 * std::max(std::fabs(x), std::fabs(y)))
                return false;
        }
        return true;
    }

    std::vector<const SDumpItem*> m_items;
    std::vector<const SDumpElement*> m_sequences;
    QStringList m_path;
};

// Differences between a record and the dump item it was read from.
template <class R>
QStringList compareWithDump(const R& record, const SDumpItem* item)
{
    CDumpComparer comparer(item);
    NSDICOMWRAPPER::visitFields(record, comparer);
    // Without this, an empty record beside an empty or wrong item would pass with nothing checked.
    if (comparer.compared == 0)
        comparer.differences << QStringLiteral("no value of the dump was compared");
    return comparer.differences;
}

} // namespace dicomtest
