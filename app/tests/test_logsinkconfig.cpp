// The shipped logger configuration: every component the program, its
// plug-ins, libraries and the editor log under is enabled in the Logsink.ini
// beside the programs. The names are collected from the sources: literals
// given to Logsink::Log, setOwner and setLogComponent, and the constants,
// members and parameters that carry a name there.
#include "ctestenvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text with comments blanked out; string and character literals kept.
QString withoutComments(const QString& text)
{
    QString out = text;
    enum { eCode, eString, eChar, eLine, eBlock } state = eCode;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        switch (state) {
        case eCode:
            if (c == QLatin1Char('"'))
                state = eString;
            else if (c == QLatin1Char('\''))
                state = eChar;
            else if (c == QLatin1Char('/') && next == QLatin1Char('/'))
                state = eLine;
            else if (c == QLatin1Char('/') && next == QLatin1Char('*'))
                state = eBlock;
            break;
        case eString:
        case eChar:
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char(state == eString ? '"' : '\''))
                state = eCode;
            break;
        case eLine:
            if (c == QLatin1Char('\n'))
                state = eCode;
            else
                out[i] = QLatin1Char(' ');
            break;
        case eBlock:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                out[i] = out[i + 1] = QLatin1Char(' ');
                ++i;
                state = eCode;
            } else if (c != QLatin1Char('\n')) {
                out[i] = QLatin1Char(' ');
            }
            break;
        }
    }
    return out;
}

// The arguments of the call whose '(' is at `open`, split at its own commas;
// empty when the parentheses do not close.
QStringList callArguments(const QString& text, int open)
{
    QStringList arguments;
    QString current;
    int depth = 0;
    QChar quote;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            current += c;
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                current += text.at(++i);
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            if (++depth > 1)
                current += c;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (--depth == 0) {
                arguments << current.trimmed();
                return arguments;
            }
            current += c;
        } else if (c == QLatin1Char(',') && depth == 1) {
            arguments << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    return {};
}

// Collects component names from C++ sources, following the names that carry
// one: constants and members assigned a literal, getters whose setter is
// given one, and `const char*` parameters given one by their callers.
class CComponentCollector
{
public:
    void addSource(const QString& path, const QString& text)
    {
        m_files.append({path, withoutComments(text)});
    }

    void collect()
    {
        index();
        for (const SCall& call : m_calls.value(QStringLiteral("Log"))) {
            const QString& text = m_files.at(call.file).text;
            const QStringRef before = text.leftRef(call.name).trimmed();
            if (before.endsWith(QLatin1Char('.')) || before.endsWith(QLatin1String("->")))
                readFirstArgument(call);
        }
        for (const QString& setter : {QStringLiteral("setOwner"), QStringLiteral("setLogComponent")})
            for (const SCall& call : m_calls.value(setter))
                readFirstArgument(call);
        while (!m_pending.isEmpty())
            follow(m_pending.takeFirst());
    }

    // Component name → where it was found.
    QMap<QString, QStringList> names;
    // Expressions in a component's place that this collector does not read.
    QStringList unreadable;

private:
    struct SFile {
        QString path;
        QString text;
    };
    struct SCall {
        int file = 0;
        int name = 0; // position of the function's name
        int open = 0; // position of '('
    };
    struct SValue {
        int file = 0;
        QString text;
    };
    struct SParameter {
        QString function;
        int index = 0;
        int file = 0;
    };

    void index()
    {
        static const QRegularExpression call(QStringLiteral("\\b(\\w+)\\s*\\("));
        static const QRegularExpression assignment(
            QStringLiteral("\\b(\\w+)\\s*(?:\\[\\s*\\])?\\s*=\\s*([^;,)=][^;,)]*)"));
        static const QRegularExpression initialiser(QStringLiteral("\\b(\\w+)\\s*[({]\\s*(\"[^\"\\\\]*\")\\s*[)}]"));
        static const QRegularExpression parameter(
            QStringLiteral("^const\\s+char\\s*\\*\\s*(?:const\\s+)?(\\w+)(?:\\s*=.*)?$"));
        for (int f = 0; f < m_files.size(); ++f) {
            const QString& text = m_files.at(f).text;
            for (auto it = call.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const SCall site {f, int(m.capturedStart(1)), int(m.capturedEnd() - 1)};
                m_calls[m.captured(1)].append(site);
                if (!text.midRef(site.open, 400).contains(QLatin1String("char")))
                    continue;
                const QStringList arguments = callArguments(text, site.open);
                for (int i = 0; i < arguments.size(); ++i) {
                    const QRegularExpressionMatch p = parameter.match(arguments.at(i));
                    if (p.hasMatch())
                        m_parameters[p.captured(1)].append({m.captured(1), i, f});
                }
            }
            for (const QRegularExpression* re : {&assignment, &initialiser})
                for (auto it = re->globalMatch(text); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    m_values[m.captured(1)].append({f, m.captured(2).trimmed()});
                }
        }
    }

    void readFirstArgument(const SCall& call)
    {
        const QStringList arguments = callArguments(m_files.at(call.file).text, call.open);
        if (!arguments.isEmpty())
            read(arguments.first(), call.file);
    }

    static bool isDeclaration(const QString& expression)
    {
        static const QRegularExpression declaration(
            QStringLiteral("^(?:const\\s+)?[\\w:<>]+(?:\\s*[*&]+\\s*|\\s+)(?:const\\s+)?\\w+(?:\\s*=.*)?$"));
        return declaration.match(expression).hasMatch();
    }

    // Reads one expression that stands where a component name goes.
    void read(const QString& expression, int file)
    {
        static const QRegularExpression literal(QStringLiteral("^\"([^\"\\\\]*)\"$"));
        // A carrier may be a member of another (input.owner, m_input.owner): its name is followed.
        static const QRegularExpression carrier(
            QStringLiteral("^(?:\\w+::)*(?:\\w+(?:\\.|->))*(\\w+(?:\\(\\))?)(?:\\.(?:constData|data)\\(\\))?$"));
        const QString e = expression.trimmed();
        const QRegularExpressionMatch l = literal.match(e);
        if (l.hasMatch()) {
            if (!l.captured(1).isEmpty())
                names[l.captured(1)].append(m_files.at(file).path);
            return;
        }
        const int question = e.indexOf(QLatin1Char('?'));
        if (question > 0 && !e.leftRef(question).contains(QLatin1Char('"'))) {
            // cond ? a : b, where a and b may be qualified (x::y)
            static const QRegularExpression colon(QStringLiteral("(?<!:):(?!:)"));
            const int split = e.indexOf(colon, question + 1);
            if (split > 0) {
                read(e.mid(question + 1, split - question - 1), file);
                read(e.mid(split + 1), file);
                return;
            }
        }
        const QRegularExpressionMatch c = carrier.match(e);
        if (c.hasMatch()) {
            const QString name = c.captured(1);
            if (name != QLatin1String("nullptr") && !m_followed.contains(name)) {
                m_followed.insert(name);
                m_pending.append(name);
            }
            return;
        }
        if (!isDeclaration(e))
            unreadable << QStringLiteral("%1: %2").arg(m_files.at(file).path, e);
    }

    void follow(const QString& name)
    {
        if (name.endsWith(QLatin1String("()"))) {
            // A getter: what its setter is given.
            const QString property = name.chopped(2);
            if (property.startsWith(QLatin1String("get")))
                for (const SCall& call : m_calls.value(QStringLiteral("set") + property.mid(3)))
                    readFirstArgument(call);
            return;
        }
        for (const SValue& value : m_values.value(name)) {
            const QString& v = value.text;
            if (v.startsWith(QLatin1Char('"')) || v.contains(QLatin1Char('?'))
                || QRegularExpression(QStringLiteral("^[\\w:]+$")).match(v).hasMatch())
                read(v, value.file);
        }
        for (const SParameter& parameter : m_parameters.value(name)) {
            // A function of a source file is called from that file; one
            // declared in a header from anywhere.
            const bool local = m_files.at(parameter.file).path.endsWith(QLatin1String(".cpp"));
            for (const SCall& call : m_calls.value(parameter.function)) {
                if (local && call.file != parameter.file)
                    continue;
                const QStringList arguments = callArguments(m_files.at(call.file).text, call.open);
                if (parameter.index < arguments.size() && !isDeclaration(arguments.at(parameter.index)))
                    read(arguments.at(parameter.index), call.file);
            }
        }
    }

    QVector<SFile> m_files;
    QHash<QString, QVector<SCall>> m_calls;
    QHash<QString, QVector<SParameter>> m_parameters;
    QHash<QString, QVector<SValue>> m_values;
    QSet<QString> m_followed;
    QStringList m_pending;
};

// The product's sources: every deliverable, not tests, test helpers or stand-ins.
void addProductSources(CComponentCollector& collector, const QString& root)
{
    static const QRegularExpression skipped(
        QStringLiteral("^(?:build[^/]*|\\.[^/]*|testsupport|standins|testdata)/|/tests/"));
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (skipped.match(relative).hasMatch())
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            collector.addSource(relative, QString::fromUtf8(file.readAll()));
    }
}

// The components a Logsink.ini enables, read as the logger reads them.
QSet<QString> enabledComponents(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    QSet<QString> enabled;
    for (const QString& name : settings.value(QStringLiteral("Logsink/component")).toStringList())
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('-')))
            enabled.insert(name);
    enabled.insert(QStringLiteral("Logsink")); // the logger adds its own
    return enabled;
}

} // namespace

class TestLogsinkConfig : public QObject
{
    Q_OBJECT

private slots:
    // Each way a name reaches the logger is followed; other text is not taken.
    void collectorFollowsCarriers()
    {
        CComponentCollector collector;
        // moc reads this file too: the sample sources are plain literals.
        collector.addSource(QStringLiteral("a.cpp"), QString::fromLatin1(
            "const char* const kComponent = \"Constant\";\n"
            "// Logsink::GetInstance().Log(\"Commented\", Logsink::Info, \"x\");\n"
            "void logLine(Logsink::Level level, const char* component, const QString& text)\n"
            "{\n"
            "    Logsink::GetInstance().Log(component, level, text);\n"
            "}\n"
            "void f()\n"
            "{\n"
            "    Logsink::GetInstance().Log(\"Literal\", Logsink::Info, \"a, b (\\\"c\\\")\");\n"
            "    Logsink::GetInstance().Log(m_pLog ? m_pLog : \"Fallback\", Logsink::Info, \"x\");\n"
            "    Logsink::GetInstance().Log(kComponent, Logsink::Info, QStringLiteral(\"NotAName\"));\n"
            "    logLine(Logsink::Debug, \"Parameter\", QStringLiteral(\"x\"));\n"
            "    dialog.setOwner(\"Owner\");\n"
            "    Logsink::GetInstance().Log(getOwner(), Logsink::Info, \"x\");\n"
            "    Log(\"NotCalledOnTheLogger\");\n"
            "    Logsink::GetInstance().Log(names.value(1), Logsink::Info, \"x\");\n"
            "}\n"));
        collector.addSource(QStringLiteral("b.h"), QString::fromLatin1(
            "class CView { const char* m_pszLogComponent = \"Member\"; const char* m_pLog = kalvora::kShared; };\n"
            "namespace kalvora { const char kShared[] = \"Shared\"; }\n"
            "inline void g() { Logsink::GetInstance().Log(m_pszLogComponent, Logsink::Info, \"x\"); }\n"
            "struct SInput { const char* owner = \"Carried\"; };\n"
            "inline void h(const SInput& in) { Logsink::GetInstance().Log(in.owner, Logsink::Info, \"x\"); }\n"));
        collector.collect();
        QCOMPARE(collector.names.keys(),
                 QStringList({"Carried", "Constant", "Fallback", "Literal", "Member", "Owner", "Parameter", "Shared"}));
        QCOMPARE(collector.unreadable, QStringList {QStringLiteral("a.cpp: names.value(1)")});
    }

    // The Logsink.ini beside the built programs (the main program and the
    // editor read the one of their own folder) enables every component.
    void shippedConfigNamesEveryComponent()
    {
        const QString bin = ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin");
        for (const QString& program : {QStringLiteral("Kalvora"), QStringLiteral("formulary")})
            QVERIFY2(QFileInfo::exists(bin + QLatin1Char('/') + program), qPrintable(program));
        const QString shipped = bin + QStringLiteral("/Logsink.ini");
        QVERIFY(QFileInfo::exists(shipped));
        const QSet<QString> enabled = enabledComponents(shipped);

        CComponentCollector collector;
        addProductSources(collector, ktest::CTestEnvironment::sourceDir());
        collector.collect();
        QVERIFY2(collector.unreadable.isEmpty(), qPrintable(collector.unreadable.join(QLatin1Char('\n'))));
        // The collector reads the tree it is meant to.
        for (const char* known : {"Main", "Formulary", "Superimposition", "AwsS3", "TagManager"})
            QVERIFY2(collector.names.contains(QLatin1String(known)), known);

        QStringList missing;
        for (auto it = collector.names.cbegin(); it != collector.names.cend(); ++it)
            if (!enabled.contains(it.key()))
                missing << QStringLiteral("%1 (%2)").arg(it.key(), it.value().first());
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in %1: %2").arg(shipped, missing.join(QStringLiteral(", ")))));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestLogsinkConfig)
#include "test_logsinkconfig.moc"
