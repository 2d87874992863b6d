#!/usr/bin/env python3
"""Finds plain data members of trivial classes that no constructor sets.

    memberdefaults.py <folder>...            every .h/.cpp below the folders
    memberdefaults.py --cases <file>...      the files' own "// undefined" marks

What clang-tidy cannot do (its cppcoreguidelines-pro-type-member-init, the
test source_clangtidy): a trivially default-constructible class (no
constructor of its own or a defaulted one, no member with a default, no
member of a class that is not trivial) it reports only where a single one is
made on the stack: `new S` and an array `S s[2]` hold whatever the memory held,
unreported. Any other class it reports where its constructor is defined or
used, so this check leaves those alone: a class with a member default, a
constructor of its own, or a member of a type known not to be trivial.

The reader is a small tokeniser, not a compiler: it knows the types named
below and the enums, plain aliases and classes the scanned sources declare. With
--cases a line marked "// undefined" must be reported and no other line
may be; the exit code says whether all files agreed."""
import os
import re
import sys

BUILTIN = {
    "bool", "char", "wchar_t", "char16_t", "char32_t", "short", "int", "long", "signed", "unsigned",
    "float", "double", "size_t", "ptrdiff_t", "intptr_t", "uintptr_t", "ssize_t", "off_t", "pid_t",
    "time_t", "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t",
    "qint8", "qint16", "qint32", "qint64", "quint8", "quint16", "quint32", "quint64", "qreal",
    "qsizetype", "qintptr", "quintptr", "qptrdiff", "qlonglong", "qulonglong", "uchar", "ushort",
    "uint", "ulong", "QRgb", "WId", "GLuint", "GLint", "GLenum", "GLfloat", "GLsizei", "GLboolean",
    "curl_off_t", "CURLcode", "Uint8", "Uint16", "Uint32", "Uint64", "Sint8", "Sint16", "Sint32",
    "Sint64", "Float32", "Float64", "OFBool", "E_TransferSyntax", "DcmEVR", "E_EncodingType",
    "E_GrpLenEncoding", "E_PaddingEncoding", "E_FileWriteMode", "T_ASC_PresentationContextID",
    "DIC_US", "DIC_UL", "T_DIMSE_BlockingMode", "OPJ_CODEC_FORMAT", "OPJ_COLOR_SPACE",
    "OPJ_UINT32", "OPJ_INT32", "OPJ_BOOL", "GLdouble", "GLbitfield", "dev_t", "ino_t", "mode_t",
    "uid_t", "gid_t",
}
# Eigen's fixed-size vectors and matrices are left unset by their default constructor.
EIGEN_FIXED = re.compile(r"^(?:Eigen::)?(?:Vector|RowVector|Matrix|Array)[2-4][dfi]$")
# Enums of the libraries (Qt's namespace Qt holds enums only, and is taken whole).
OUTSIDE_ENUMS = {
    "QImage::Format", "QProcess::ExitStatus", "QProcess::ProcessError", "QProcess::ProcessState",
    "QNetworkReply::NetworkError", "QNetworkAccessManager::Operation", "QDialogButtonBox::StandardButton",
    "QDialogButtonBox::ButtonRole", "QMessageBox::StandardButton", "QMessageBox::Icon",
    "QAbstractSocket::SocketError", "QAbstractSocket::SocketState", "QSizePolicy::Policy",
    "QFont::Weight", "QFont::Style", "QTextOption::WrapMode", "QEvent::Type", "QPainter::RenderHint",
    "QPainter::CompositionMode", "QLocale::Language", "QLocale::Country", "QLocale::FormatType",
    "QIODevice::OpenMode", "QIODevice::OpenModeFlag", "QFileDevice::FileError", "QSettings::Status",
    "QJsonValue::Type", "QJsonParseError::ParseError", "QVariant::Type", "QMetaType::Type",
    "QSsl::SslProtocol", "QSslSocket::PeerVerifyMode", "QSslError::SslError", "QPrinter::Orientation",
    "QPrinter::PageSize", "QPrinter::ColorMode", "QPrinter::OutputFormat", "QPageLayout::Orientation",
    "QPageSize::PageSizeId", "QPageLayout::Unit", "QFrame::Shape", "QFrame::Shadow",
    "QAbstractItemView::SelectionMode", "QAbstractItemView::ScrollHint", "QHeaderView::ResizeMode",
    "QTabWidget::TabPosition", "QQuickItem::Flag", "QQuickWindow::CreateTextureOption",
    "QSGTexture::Filtering", "QSGGeometry::DrawingMode", "QMediaPlayer::State",
    "QMediaPlayer::MediaStatus", "QMediaPlayer::Error", "QGradient::Spread", "QPainterPath::ElementType",
    "QSystemTrayIcon::MessageIcon", "QTimeLine::State", "QAbstractAnimation::State",
    "QAbstractAnimation::Direction", "QEasingCurve::Type", "QValidator::State", "QChar::Direction",
    "QTextCursor::MoveOperation", "QLineEdit::EchoMode", "QComboBox::InsertPolicy",
    "QFileDialog::FileMode", "QFileDialog::AcceptMode", "QStyle::StandardPixmap", "QStyle::State",
    "QPalette::ColorRole", "QPalette::ColorGroup", "QIcon::Mode", "QIcon::State", "QColor::Spec",
    "QCryptographicHash::Algorithm", "QStandardPaths::StandardLocation", "QDir::Filters", "QDir::Filter",
    "QDir::SortFlags", "QUrl::ParsingMode", "QHostAddress::SpecialAddress", "QLocalSocket::LocalSocketError",
    "QSharedMemory::SharedMemoryError", "QSharedMemory::AccessMode", "QSystemSemaphore::AccessMode",
    "QThread::Priority", "QFutureWatcherBase::State", "QQmlComponent::Status", "QQuickWidget::Status",
    "QQuickView::Status", "QQuickWidget::ResizeMode", "QSurfaceFormat::OpenGLContextProfile",
    "QOpenGLTexture::Target", "QOpenGLTexture::TextureFormat", "QOpenGLBuffer::Type",
    "Qt3DRender::QAbstractTexture::Filter", "Qt3DRender::QCameraLens::ProjectionType",
    "QNetworkRequest::Attribute", "QHttpMultiPart::ContentType", "QTextStream::Status",
    "QDataStream::Status", "QDataStream::Version", "QXmlStreamReader::TokenType", "QXmlStreamReader::Error",
    "QLibrary::LoadHints", "QTest::KeyAction", "QTest::MouseAction", "QSql::ParamType",
    "QAbstractSpinBox::ButtonSymbols", "QSlider::TickPosition", "QToolButton::ToolButtonPopupMode",
    "QCompleter::CompletionMode", "QListView::ViewMode", "QListView::Flow", "QGraphicsItem::GraphicsItemFlag",
    "QGraphicsView::ViewportAnchor", "QGraphicsView::DragMode", "QPrintDialog::PrintDialogOption",
    "Logsink::Level", "Logsink::Target", "QPrinter::PrintRange",
}
SPECIFIERS = {"public", "private", "protected", "signals", "slots", "Q_SIGNALS", "Q_SLOTS"}
SKIP_FIRST = {"using", "typedef", "friend", "static", "static_assert", "template", "enum", "class",
              "struct", "union", "namespace", "operator", "extern"}
QUALIFIERS = {"mutable", "volatile", "inline", "constexpr", "thread_local", "register"}
MACRO = re.compile(r"^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$|^Q_[A-Z_]+$")
TOKEN = re.compile(r"""
    (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<num>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
  | (?P<op>::|->|&&|\|\||==|!=|<=|>=|\+=|-=|\*=|/=|\.\.\.|[{}()\[\];:,<>=*&~!+\-/%^|?.\#@$\\])
""", re.VERBOSE)
MARK = "// undefined"


LEXICAL = re.compile(r"""
    (?P<raw>(?<![A-Za-z0-9_])(?:u8|u|U|L)?R"(?P<delim>[^(\s]{0,16})\((?:.|\n)*?\)(?P=delim)")
  | (?P<line>//[^\n]*)
  | (?P<block>/\*(?:.|\n)*?\*/)
  | (?P<string>"(?:\\.|[^"\\\n])*")
  | (?P<char>(?<![A-Za-z0-9_])'(?:\\.|[^'\\\n])*')
  | (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)
""", re.VERBOSE | re.MULTILINE)


def strip(text):
    """The text with comments, literals and preprocessor lines blanked, line breaks kept."""
    def blank(m):
        kept = '""' if m.group("raw") or m.group("string") else "''" if m.group("char") else ""
        return kept + re.sub(r"[^\n]", "", m.group(0)[len(kept):]) if kept else re.sub(r"[^\n]", " ", m.group(0))
    return LEXICAL.sub(blank, text)


def tokenize(text):
    tokens = []
    line = 1
    pos = 0
    for m in TOKEN.finditer(text):
        line += text.count("\n", pos, m.start())
        pos = m.start()
        tokens.append((m.group(0), line))
    return tokens


def matching(tokens, i):
    """Index of the bracket that closes tokens[i]."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    opener, closer = tokens[i][0], pairs[tokens[i][0]]
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j][0]
        if t == opener:
            depth += 1
        elif t == closer:
            depth -= 1
            if depth == 0:
                return j
    return len(tokens) - 1


def skip_angles(tokens, i, end):
    """Index after the template argument list opened at tokens[i]."""
    depth = 0
    while i < end:
        t = tokens[i][0]
        if t in "([{":
            i = matching(tokens, i)
        elif t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif t == ";":
            return i
        i += 1
    return i


class Record:
    def __init__(self, name, scope, path, line):
        self.name, self.scope, self.path, self.line = name, scope, path, line
        self.members = []   # (name, type text, line)
        self.ctors = 0      # constructors other than copy, move and deleted ones
        self.defaulted = False
        self.initialised = False  # a member has a default: clang-tidy's


class Source:
    """One file's classes and the enums and aliases it declares."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8", errors="replace") as f:
            self.text = f.read()
        self.tokens = tokenize(strip(self.text))
        self.records = []
        self.enums = set()
        self.aliases = {}
        self._scan()

    def _scan(self):
        toks = self.tokens
        n = len(toks)
        scopes = []   # (end index, name) of enclosing classes
        for i, (t, line) in enumerate(toks):
            while scopes and i > scopes[-1][0]:
                scopes.pop()
            if t == "enum":
                j = i + 1
                if j < n and toks[j][0] in ("class", "struct"):
                    j += 1
                if j < n and re.match(r"[A-Za-z_]", toks[j][0]) and toks[j][0] not in ("class", "struct"):
                    self.enums.add(toks[j][0])
            elif t == "using" and i + 3 < n and toks[i + 2][0] == "=":
                self.aliases[toks[i + 1][0]] = i + 3
            elif t == "typedef":
                j = i + 1
                while j < n and toks[j][0] != ";" and toks[j][0] not in "{(":
                    j += 1
                if j < n and toks[j][0] == ";" and j - i >= 3:
                    self.aliases[toks[j - 1][0]] = i + 1
            elif t in ("class", "struct") and (i == 0 or toks[i - 1][0] not in ("enum", "friend", "<", ",")):
                head = self._record_head(i)
                if head:
                    name, body = head
                    end = matching(toks, body)
                    record = Record(name, [s[1] for s in scopes], self.path, line)
                    self._members(record, body, end)
                    self.records.append(record)
                    scopes.append((end, name))
    def _record_head(self, i):
        toks = self.tokens
        n = len(toks)
        j = i + 1
        while j < n and (MACRO.match(toks[j][0]) or toks[j][0] in ("alignas", "[")):
            if j + 1 < n and toks[j + 1][0] in "([":
                j = matching(toks, j + 1)
            elif toks[j][0] == "[":
                j = matching(toks, j)
            j += 1
        if j >= n or not re.match(r"[A-Za-z_]", toks[j][0]):
            return None if j >= n or toks[j][0] != "{" else ("(anonymous)", j)
        name = toks[j][0]
        j += 1
        while j + 1 < n and toks[j][0] == "::":
            name = toks[j + 1][0]
            j += 2
        if j < n and toks[j][0] == "<":
            j = skip_angles(toks, j, n)
        if j < n and toks[j][0] == "final":
            j += 1
        if j < n and toks[j][0] == ":":
            while j < n and toks[j][0] not in ("{", ";", "(", "=", ")"):
                j = skip_angles(toks, j, n) if toks[j][0] == "<" else j + 1
        if j < n and toks[j][0] == "{":
            return name, j
        return None

    def _members(self, record, body, end):
        toks = self.tokens
        i = body + 1
        while i < end:
            stmt = []   # (token, line, index, index of the closing bracket or None)
            function = False
            after_params = None
            while i < end:
                t, line = toks[i]
                if not stmt and MACRO.match(t):
                    i = matching(toks, i + 1) + 1 if i + 1 < end and toks[i + 1][0] == "(" else i + 1
                    continue
                if t == ":" and (not stmt or all(s[0] in SPECIFIERS for s in stmt)):
                    stmt = []
                    i += 1
                    continue
                if t == ";":
                    i += 1
                    break
                if t in "([":
                    close = matching(toks, i)
                    if t == "(" and after_params is None and self._declarator_paren(stmt):
                        function = True
                        after_params = len(stmt)
                    stmt.append((t, line, i, close))
                    i = close + 1
                    continue
                if t == "{":
                    close = matching(toks, i)
                    stmt.append((t, line, i, close))
                    i = close + 1
                    prev = stmt[-2][0] if len(stmt) > 1 else ""
                    in_init = function and any(s[0] == ":" for s in stmt[after_params:-1])
                    if function and not (in_init and re.match(r"[A-Za-z_>]", prev)):
                        break
                    continue
                stmt.append((t, line, i, None))
                i += 1
            if stmt:
                self._classify(record, stmt, function)

    @staticmethod
    def _declarator_paren(stmt):
        """Whether a '(' here opens a parameter list: not inside <...>, not after '='."""
        depth = 0
        for t, *_ in stmt:
            if t == "<":
                depth += 1
            elif t == ">":
                depth -= 1
            elif t == "=" and depth == 0:
                return False
        return depth <= 0 and bool(stmt)

    def _classify(self, record, stmt, function):
        toks = self.tokens
        words = [s[0] for s in stmt]
        while words and (words[0] in ("explicit", "constexpr", "inline", "virtual") or MACRO.match(words[0])):
            words.pop(0)
            stmt = stmt[1:]
        if not words:
            return
        if function:
            if words[0] == record.name and len(words) > 1 and words[1] == "(":
                params = [x[0] for x in toks[stmt[1][2] + 1:stmt[1][3]]]
                if self._copy_or_move(params, record.name):
                    return
                rest = words[2:]
                if rest[:2] == ["=", "delete"]:
                    return
                record.ctors += 1
                if rest[:2] == ["=", "default"]:
                    record.defaulted = True
            return
        if words[0] in SKIP_FIRST or "operator" in words:
            return
        # Split declarators at top-level commas; the type is the first one's lead.
        decls, current, depth = [], [], 0
        for s in stmt:
            if s[0] == "<":
                depth += 1
            elif s[0] == ">":
                depth -= 1
            if s[0] == "," and depth == 0:
                decls.append(current)
                current = []
            else:
                current.append(s)
        decls.append(current)
        first = decls[0]
        name_at = self._name_index(first)
        if name_at is None:
            return
        base = [s[0] for s in first[:name_at]]
        for k, decl in enumerate(decls):
            at = name_at if k == 0 else self._name_index(decl, later=True)
            if at is None:
                continue
            lead = base + ([s[0] for s in decl[:at]] if k else [])
            tail = [s[0] for s in decl[at + 1:]]
            if "=" in tail or "{" in tail:
                record.initialised = True
                continue
            if ":" in tail:
                tail = tail[:tail.index(":")]  # a bit field: no default before C++20
            if "&" in lead or "&&" in lead:
                continue
            if lead and lead[-1] == "const" and "*" in lead:
                continue  # a const pointer must be set by every constructor already
            record.members.append((decl[at][0], " ".join(lead + (["[]"] if "[" in tail else [])), decl[at][1]))

    @staticmethod
    def _name_index(decl, later=False):
        """The declared name: the last identifier before an initialiser, an array bound or a bit width
        (in a later declarator of a list it may stand alone)."""
        words = [s[0] for s in decl]
        end, depth = len(words), 0
        for k, w in enumerate(words):
            depth += w == "<"
            depth -= w == ">"
            if depth <= 0 and w in ("=", "{", "[", ":"):
                end = k
                break
        for k in range(end - 1, -1, -1):
            if re.match(r"[A-Za-z_]", words[k]) and words[k] not in ("const", "volatile"):
                return k if k > 0 or later else None
            if words[k] not in ("const", "volatile"):
                return None
        return None

    @staticmethod
    def _copy_or_move(params, name):
        words = [p for p in params if p not in ("const",)]
        return words[:1] == [name] and words[1:2] in (["&"], ["&&"]) and len(words) <= 3


class Tree:
    def __init__(self, files):
        self.sources = [Source(f) for f in files]
        self.enums = set()
        self.aliases = {}
        self.records = {}
        for s in self.sources:
            for record in s.records:
                self.records.setdefault(record.name, []).append(record)
            self.enums |= s.enums
            for name, at in s.aliases.items():
                self.aliases[name] = (s, at)

    def plain(self, lead, seen=None):
        words = [w for w in lead if w not in QUALIFIERS and w != "const"]
        if not words:
            return False
        depth = 0
        for w in words:
            depth += w == "<"
            depth -= w == ">"
            if w == "*" and depth == 0:
                return True
        if words[-1] == "[]":
            return self.plain(words[:-1], seen)
        text = "".join(words)
        m = re.match(r"^(?:std::)?(array|atomic)<(.*?)(?:,[^,<>]*)?>$", text)
        if m:
            return self.plain(re.findall(r"::|[A-Za-z_][A-Za-z0-9_]*|\*", m.group(2)), seen)
        if "<" in words:
            return False
        if all(w in BUILTIN for w in words):
            return True
        qualified = text.lstrip(":")
        last = words[-1]
        if qualified.startswith("std::") and last in BUILTIN:
            return True
        if qualified.startswith("Qt::") or qualified in OUTSIDE_ENUMS or last in self.enums or EIGEN_FIXED.match(qualified):
            return True
        if last in self.aliases and (len(words) == 1 or words[:-1] == ["std", "::"]):
            seen = seen or set()
            if last in seen:
                return False
            seen.add(last)
            source, at = self.aliases[last]
            toks = source.tokens
            j = at
            lead = []
            while j < len(toks) and toks[j][0] not in (";", last):
                lead.append(toks[j][0])
                j += 1
            return self.plain(lead, seen)
        return False

    # Library classes that are not trivial: Qt's value classes and std's
    # containers, strings and wrappers (std::array and std::atomic are plain()).
    NOT_TRIVIAL = re.compile(r"^(?:::)?(?:Q[A-Z]\w*|std::\w+)")

    def trivial(self, record, seen=None):
        """Whether the class is trivially default-constructible as far as the
        sources tell: clang-tidy reports any other where it is made."""
        if record.initialised or (record.ctors and not record.defaulted):
            return False
        seen = seen or set()
        if record.name in seen:
            return True
        seen.add(record.name)
        for _, kind, _ in record.members:
            words = kind.split()
            if self.plain(words):
                continue
            text = "".join(w for w in words if w not in QUALIFIERS and w != "const")
            if self.NOT_TRIVIAL.match(text) or ("<" in text and not text.startswith(("std::array", "std::atomic"))):
                return False
            for other in self.records.get(words[-1], []):
                if not self.trivial(other, seen):
                    return False
        return True

    def findings(self):
        out = []
        for source in self.sources:
            for record in source.records:
                if not self.trivial(record):
                    continue   # clang-tidy reads its constructors or its members' defaults
                for member, kind, line in record.members:
                    if self.plain(kind.split()):
                        why = "its default constructor is defaulted" if record.defaulted else "it has no constructor"
                        out.append((source.path, line, "::".join(record.scope + [record.name]), member, kind, why))
        return out


def project_files(folders):
    files = []
    for folder in folders:
        for root, dirs, names in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "build" and not d.startswith("build-"))
            files += [os.path.join(root, n) for n in sorted(names) if n.endswith((".h", ".hpp", ".cpp"))]
    return files


def main(argv):
    if argv[:1] == ["--cases"]:
        tree = Tree(argv[1:])
        found = {(path, line) for path, line, *_ in tree.findings()}
        marked = set()
        for source in tree.sources:
            for number, text in enumerate(source.text.splitlines(), 1):
                if text.rstrip().endswith(MARK):
                    marked.add((source.path, number))
        for path, line in sorted(marked - found):
            print("%s:%d: marked undefined, not reported" % (path, line))
        for path, line in sorted(found - marked):
            print("%s:%d: reported, not marked undefined" % (path, line))
        print("memberdefaults: %d marked, %d reported" % (len(marked), len(found)))
        return 0 if found == marked and marked else 1
    if not argv:
        print(__doc__)
        return 2
    tree = Tree(project_files(argv))
    findings = tree.findings()
    for path, line, record, member, kind, why in findings:
        print("%s:%d: %s::%s (%s) has no default and %s" % (os.path.relpath(path), line, record, member, kind, why))
    records = sum(len(s.records) for s in tree.sources)
    print("memberdefaults: %d files, %d classes, %d members without a default"
          % (len(tree.sources), records, len(findings)))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
