#pragma once
// Hostile names and what a user sees of them. Each name is markup that Qt,
// taking it for HTML, would draw: a local picture with bold text, a picture
// of /dev/zero (reads without end), a picture of a named pipe (blocks in open
// until something writes), a link, and 100 KB of markup. shownText() reads a
// tool tip or label text as Qt shows it, with a document that records every
// resource it is asked for and reads none.

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVector>

#include <sys/stat.h>

namespace ktest {

struct SHostileName {
    const char* tag;
    QString name;
};

// The names; `folder` holds the picture and the named pipe the first and
// third name point at (made here).
inline QVector<SHostileName> hostileNames(const QString& folder)
{
    const QString pipe = folder + QStringLiteral("/pipe");
    ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
    QString markup;
    while (markup.size() < 100 * 1024)
        markup += QStringLiteral("<table><tr><td><b>cell</b></td></tr></table>");
    return {
        {"local picture", QStringLiteral("<img src=\"%1\"><b>BOLD</b>").arg(QUrl::fromLocalFile(folder + QStringLiteral("/picture.png")).toString())},
        {"dev zero", QStringLiteral("<img src=\"file:///dev/zero\">")},
        {"named pipe", QStringLiteral("<img src=\"%1\">").arg(pipe)},
        {"link", QStringLiteral("<a href=\"file:///etc/passwd\">link</a>")},
        {"100 KB of markup", markup},
        {"markup after a word", QStringLiteral("Name <img src=\"file:///dev/zero\">")},
    };
}

struct SShown {
    QString text;      // what the user reads
    int resources = 0; // resources the text asked for (pictures, style sheets)
    bool markup = false; // a picture, a link or a bold span drawn
};

class CRecordingDocument : public QTextDocument
{
public:
    int asked = 0;

protected:
    QVariant loadResource(int type, const QUrl&) override
    {
        ++asked;
        // A picture given, so that Qt does not read the file itself.
        if (type != QTextDocument::ImageResource)
            return QVariant();
        QImage none(1, 1, QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        return none;
    }
};

// The text as Qt shows a tool tip, or a label of the given format.
inline SShown shownText(const QString& text, Qt::TextFormat format = Qt::AutoText)
{
    SShown shown;
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich) {
        shown.text = text;
        return shown;
    }
    CRecordingDocument document;
    document.setHtml(text);
    document.size(); // laid out: its pictures are asked for
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() || f.isAnchor() || f.fontWeight() > QFont::Normal)
                shown.markup = true;
        }
    }
    shown.text = document.toPlainText().replace(QChar(0x2028), QLatin1Char('\n'));
    shown.resources = document.asked;
    return shown;
}

inline SShown shownLabel(const QLabel* label) { return shownText(label->text(), label->textFormat()); }

// What a tool tip of the name shows: the name itself, cut after the helper's
// limit with an ellipsis.
inline QString expectedToolTipText(const QString& name, int limit)
{
    return name.size() > limit ? name.left(limit) + QChar(0x2026) : name;
}

} // namespace ktest
