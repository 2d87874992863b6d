#pragma once
// Text from outside (the server, a file, the user) shown as text. Qt takes a
// tool tip, and a label in its automatic format, for HTML whenever it looks
// like HTML, and then draws pictures it reads from local files. Every tool tip
// the program sets goes through plainToolTip; outside text inside the
// program's own markup goes through escapedText; a label that shows outside
// text is set by setPlainLabelText (labeltext.h).

#include <QString>
#include <QStringList>
#include <QTextDocument>

namespace kalvora {

// The most characters a tool tip shows; a longer text is cut and ends in "…".
constexpr int kShownToolTipLimit = 2000;

// A tool tip that shows the text as it is, line breaks and spaces kept. A
// text Qt would show as plain text stays as it is; one Qt would read as HTML
// is escaped inside the program's own paragraph. An empty text gives no tool
// tip.
QString plainToolTip(const QString& text);

// A tool tip of a title over numbered steps, at most 300 px wide; the title
// and each step are shown as text.
QString stepsToolTip(const QString& title, const QStringList& steps);

// The text escaped for a place inside the program's own markup.
QString escapedText(const QString& text);

// A rich-text link to https://<address>/ when the address is a host name or
// address with an optional port; anything else is the escaped address, no link.
QString webLinkMarkup(const QString& address);

// A text document for markup from outside that is shown as markup (a
// chart's text boxes): its text and formats are drawn, and no picture or
// style sheet it names is ever read.
class CResourcelessTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace kalvora
