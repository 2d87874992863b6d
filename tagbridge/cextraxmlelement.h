#pragma once
// Keeps XML content the tag library does not interpret, so that a read
// followed by a write gives it back.

#include <QDomElement>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWeakPointer>

class QDomDocument;
class QDomNode;

class CExtraXMLElement : public QObject
{
    Q_OBJECT
public:
    using Pointer = QSharedPointer<CExtraXMLElement>;

    CExtraXMLElement(const QString& name, const Pointer& parent);
    ~CExtraXMLElement() override;

    // A new element owned by a shared pointer that deletes it later.
    static Pointer create(const QString& name, const Pointer& parent);

    // Fills `slot` from the element `node`, leaving out the excluded names;
    // the slot becomes null when nothing is left.
    static void collect(const QDomNode& node, Pointer& slot, const QStringList& attributeExclusions,
                        const QStringList& childExclusions, const Pointer& parent = Pointer());

    void read(const QDomElement& element, const QStringList& attributeExclusions,
              const QStringList& childExclusions, const Pointer& self);
    bool hasContent() const;
    // Writes the kept content back into the element the writer made.
    void mergeInto(QDomDocument& document, QDomNode node) const;

    QString name;
    QString text;
    QMap<QString, QString> attributes;
    QVector<Pointer> children;
    QWeakPointer<CExtraXMLElement> parent;
};
