#pragma once
// The three-way merge of a stored XML document: base (the copy an edit was
// made on), mine (the edit) and theirs (the server's current copy). Every
// element, of a kind the caller knows or not, is matched by its identity: the
// identities of its ancestors and its own key among its siblings, which the
// caller's identity function gives (a landmark's name, an annotation's id) or,
// where it gives none, the element's name and place among its namesakes: each
// side's namesakes are aligned with the base's by their content first (the
// longest run both hold in order), the rest by place between those matches,
// so an item put in or taken out of a list's middle leaves the others matched
// to themselves. An element takes mine only where mine differs from the base;
// otherwise theirs stands as its text is, byte for byte. Where mine and theirs
// both changed one element differently, that is a conflict, settled by the
// winner given.

#include "commonstore_global.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlStreamAttributes>

#include <functional>

namespace kalvora {

// An element as the identity and description functions see it.
struct COMMONSTORE_EXPORT SXmlElement
{
    QString name;
    QString parentName; // empty for the root
    // Its ancestors from the root down, each "name" or, keyed, "name=key".
    QStringList ancestors;
    QXmlStreamAttributes attributes;
    // The element's content in a form equal for equal content:
    // "name[attr=value\x1f…](trimmed text)" or "name[…]{child form\x1e…}",
    // attributes in name order.
    QString canonical;

    QString attribute(const QString& attributeName) const { return attributes.value(attributeName).toString(); }
};

// An element's key among its siblings; empty: by its name and place.
using FElementIdentity = std::function<QString(const SXmlElement& element)>;

// The key of an element that is merged as one (a sequence whose parts mean
// something only together, as a simulation plan's movements): what either
// side changed inside it is a change of the whole element, and where both
// changed it that is one conflict. An identity function returns it in place
// of the plain key.
COMMONSTORE_EXPORT QString wholeElementKey(const QString& key);

// The key of an element matched by its name and place whose additions are
// each their own (an item a user puts on a page): where both sides added one
// at the same place, under a parent the base has, each with its own content,
// both are kept, theirs first. An identity function returns it in place of
// an empty key.
COMMONSTORE_EXPORT QString separateAdditionsKey();

enum class EXmlChange { eAdded, eRemoved, eChanged };

// What a change of one element is, in words ("added a rectangle", "moved PNS").
using FChangeWords = std::function<QString(const SXmlElement& element, EXmlChange change)>;

enum class EMergeWinner { eMine, eTheirs };

struct COMMONSTORE_EXPORT SXmlConflict
{
    QString path;      // the element's identity path
    QString mineWords; // what this side changed
    QString theirWords;
};

struct COMMONSTORE_EXPORT SXmlMerge
{
    bool ok = false;
    QString error;
    QByteArray document;
    QVector<SXmlConflict> conflicts;
    // Every element change each side made, in words, in document order.
    QStringList mineChanges;
    QStringList theirChanges;
};

// Words by the element's name and its key attribute: "added Rectangle", "changed Landmark PNS".
COMMONSTORE_EXPORT QString plainChangeWords(const SXmlElement& element, EXmlChange change);
// "added <what>", "removed <what>", "changed <what>".
COMMONSTORE_EXPORT QString changeWords(EXmlChange change, const QString& what);

// An empty base is a document that had nothing; mine and theirs must parse.
COMMONSTORE_EXPORT SXmlMerge mergeThreeWay(const QByteArray& base, const QByteArray& mine, const QByteArray& theirs,
                                           const FElementIdentity& identity,
                                           EMergeWinner winner = EMergeWinner::eMine,
                                           const FChangeWords& words = plainChangeWords);

// The root element of a text as identity functions see it (its canonical
// form among them); an empty name when the text does not parse.
COMMONSTORE_EXPORT SXmlElement xmlElementOf(const QByteArray& text);

// The conflicts in words, one line each: "the other workstation moved PNS; you removed PNS".
COMMONSTORE_EXPORT QStringList conflictLines(const SXmlMerge& merge);

} // namespace kalvora
