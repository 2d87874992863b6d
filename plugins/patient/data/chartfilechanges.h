#pragma once
// A stored chart file written again with only what the user changed in it.
//
// The items on the pages give a chart file of their own (the maker's
// document, written as any chart). Two such files, one from when the stored
// file was read or last written and one from now, tell what changed, and only
// that goes into the stored file; the rest keeps its text as read: attributes
// it lacked stay absent, elements keep their order and numbers their digits.
//
// An element's place in a chart file: "p<page>/<Element>/<n>" for an item of
// a history page, "p<page>/b<block>/<Element>/<n>" for one of a block,
// "<Element>/<n>" and "Annotations/<Element>/<n>" in a treatment chart; n
// counts the elements of that name there, as the readers fill a document.

#include "merge/xmlmerge.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kalvora {

// The place of an item that stands for no element and is never stored with
// the file it was made with (a picture the chart makes for itself).
inline const QString& unstoredPlace()
{
    static const QString place = QStringLiteral("-");
    return place;
}

// A stored chart file and what the items on the pages wrote for it then.
struct SKeptChartFile
{
    QString file;
    QString items;
    // Each place in `items` and the place in `file` of the element it stands for.
    QHash<QString, QString> places;
};

// `kept.file` with the changes from `kept.items` to `items` into `*result`.
// `places` names for each place in `items` the element of kept.file it stands
// for; an empty name marks an element new since. When anything changed, every
// label of item type 43 (the modified date) shows `modifiedDate`; when
// nothing did, the result is kept.file itself. `*placed` receives for every
// place in `items` the place of its element in the result. False, with
// nothing written, when one of the files does not read.
bool changeChartFile(int chartKind, const SKeptChartFile& kept, const QString& items,
                     const QHash<QString, QString>& places, const QString& modifiedDate, QString* result,
                     QHash<QString, QString>* placed);

// The places of the elements that differ between two chart files (one
// present in one only counts), the modified date aside; `removed` gets those
// `other` lacks, `texts` (when given) the text `other` holds at each other
// changed place. False when one of them does not read.
bool changedChartPlaces(int chartKind, const QString& one, const QString& other, QSet<QString>* changed,
                        QSet<QString>* removed, QHash<QString, QString>* texts = nullptr);

// A chart file on the three-way merge (xmlmerge.h): a drawing and a selected
// tooth are matched by what they are, a block by its Name, every other
// element by its name and place among its namesakes; of the items on a page
// (labels, text boxes, boxes, buttons) one each side added at one place is
// two items (separateAdditionsKey).
QString chartElementIdentity(const SXmlElement& element);

// "changed the check box \"Yes\"", "added a line", "changed the tooth chart".
QString chartChangeWords(const SXmlElement& element, EXmlChange change);

// The contents of the modified-date labels (item type 43), in file order.
QStringList modifiedDates(const QString& file);

// `file` with the n-th modified-date label showing dates[n] (labels past
// the list as they are); every other byte as it is.
QString withModifiedDates(const QString& file, const QStringList& dates);

} // namespace kalvora
