#pragma once
// The three-way merge of a server record a window edits (an appointment, a
// recordset, a patient), field by field over a table of its fields: base (the
// record as the window loaded it), mine (what the window holds now) and
// theirs (the server's current record). A field takes mine only where mine
// differs from the base; otherwise theirs stands as the server holds it, and
// so does every member the table does not name. Where both changed a field to
// different values the user is asked, naming those fields in words; the
// answer that keeps the other workstation's values is the default.

#include "merge/xmlmerge.h"
#include "transfer/cservercopyguard.h"
#include "translation.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QWidget;

namespace kalvora {

// The rule of every field merge, over one field's texts in base (`was`),
// mine (`own`) and theirs (`other`): the field takes mine only where mine
// differs from the base and from theirs; where theirs differs from the base
// too, both changed it, and it takes mine only when mine wins there.
struct SFieldChoice
{
    bool takeMine = false;
    bool both = false;
};
COMMONSTORE_EXPORT SFieldChoice chooseField(const QString& was, const QString& own, const QString& other,
                                            EMergeWinner whereBoth);

// One field of a record: its words (marked for the catalogue with
// QT_TRANSLATE_NOOP("messages", …), translated when asked), and how it is
// read and written as one text.
template <class Record> struct SRecordField
{
    const char* words = nullptr;
    std::function<QString(const Record&)> get;
    std::function<void(Record&, const QString&)> set;
};

template <class Record> using TRecordFields = QVector<SRecordField<Record>>;

// A field held as a text member.
template <class Record> SRecordField<Record> textField(const char* words, QString Record::*member)
{
    return {words, [member](const Record& r) { return r.*member; },
            [member](Record& r, const QString& v) { r.*member = v; }};
}

// A field held as a whole number.
template <class Record> SRecordField<Record> numberField(const char* words, int Record::*member)
{
    return {words, [member](const Record& r) { return QString::number(r.*member); },
            [member](Record& r, const QString& v) { r.*member = v.toInt(); }};
}

// A list of texts, merged as one field.
template <class Record, class List> SRecordField<Record> listField(const char* words, List Record::*member)
{
    static const QChar kSeparator(0x1f);
    return {words,
            [member](const Record& r) {
                QStringList parts;
                for (const QString& part : r.*member)
                    parts << part;
                return parts.join(kSeparator);
            },
            [member](Record& r, const QString& v) {
                List list;
                if (!v.isEmpty())
                    for (const QString& part : v.split(kSeparator))
                        list.append(part);
                r.*member = list;
            }};
}

// A list whose order says nothing, merged as one field.
template <class Record, class List> SRecordField<Record> setField(const char* words, List Record::*member)
{
    SRecordField<Record> field = listField(words, member);
    const auto get = field.get;
    field.get = [get](const Record& r) {
        QStringList parts = get(r).split(QChar(0x1f), Qt::SkipEmptyParts);
        parts.sort();
        return parts.join(QChar(0x1f));
    };
    return field;
}

template <class Record> struct SRecordMerge
{
    // theirs with mine's changes; where both changed a field, the winner's value.
    Record merged;
    // The fields both changed, each to another value, in words.
    QStringList both;
    // Whether merged differs from theirs in any field: false, nothing is to be sent.
    bool changed = false;
};

template <class Record>
SRecordMerge<Record> mergeRecord(const TRecordFields<Record>& fields, const Record& base, const Record& mine,
                                 const Record& theirs, EMergeWinner whereBoth = EMergeWinner::eMine)
{
    SRecordMerge<Record> out;
    out.merged = theirs;
    for (const SRecordField<Record>& field : fields) {
        const QString own = field.get(mine);
        const SFieldChoice choice = chooseField(field.get(base), own, field.get(theirs), whereBoth);
        if (choice.both)
            out.both << msg(field.words);
        if (!choice.takeMine)
            continue;
        field.set(out.merged, own);
        out.changed = true;
    }
    return out;
}

// The update of a record a window edits: mine's changes onto theirs, the
// user asked over `parent` (the kind's question about the record `name`,
// naming the fields) where both changed a field. `changed` false: the server
// holds it all already.
template <class Record>
SRecordMerge<Record> mergeRecordAsking(const TRecordFields<Record>& fields, const Record& base, const Record& mine,
                                       const Record& theirs, CServerCopyGuard::EKind kind, QWidget* parent,
                                       const QString& name = QString())
{
    SRecordMerge<Record> merge = mergeRecord(fields, base, mine, theirs);
    if (!merge.both.isEmpty() && !CServerCopyGuard::askReplace(parent, kind, name, merge.both))
        merge = mergeRecord(fields, base, mine, theirs, EMergeWinner::eTheirs);
    return merge;
}

} // namespace kalvora
