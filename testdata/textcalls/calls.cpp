// Shapes the two-argument translate check must tell apart: a line marked
// "two-argument" in its comment must be found, no other line may be
// (cmake/textcalls.py --cases). Never compiled.
#include <QString>

namespace kalvora {
QString translate(const char* domain, const char* messageId);
QString translate(const char* domain, const char* messageId, const QString& fallback);
QString msg(const char* text);
} // namespace kalvora

void shapes(const char* text, const QString& fallback)
{
    kalvora::translate("messages", "Close"); // two-argument
    translate("messages", text); // two-argument
    kalvora::translate("messages", // two-argument, spread over lines
                       "with a comma, in its text");
    translate("messages", f(a, b)); // two-argument
    // translate("messages", "In a comment") is no call.
    /* translate("messages", "Nor here") */
    kalvora::translate("messages", "With its fallback", fallback);
    kalvora::translate("messages", text, QStringLiteral("Fallback, with a comma"));
    kalvora::translate("other", "Another domain");
    kalvora::msg("The one entry point");
    retranslate("messages", "Another function");
    object.translate("messages", "A member of something else");
    const char* words = "translate(\"messages\", \"in a string\")";
}

// Qt's own translation, which no installed translator serves.
void qtShapes(QObject* object)
{
    tr("Save"); // qt-translate
    QObject::tr("Cancel"); // qt-translate
    CSomeWidget::tr("Close"); // qt-translate
    this->tr("Apply"); // qt-translate
    QCoreApplication::translate("Form", "Title"); // qt-translate
    QCoreApplication::translate( // qt-translate, spread over lines
        "Form", "Dialog");
    QApplication::translate("Form", "Text"); // qt-translate
    qApp->translate("Form", "Text"); // qt-translate
    auto wrap = [](const char* text) { return QCoreApplication::translate("Form", text); }; // qt-translate
    // tr("In a comment") is no call.
    const char* words = "tr(\"in a string\")";
    str("Another function");
    attr("Another function");
    object.tr("A member of something that is no QObject");
    kalvora::msg("The one entry point");
    QT_TR_NOOP("A mark, no call");
}
