"""The --hostile-reply switch: the replies of matching requests made hostile.

A JSON reply keeps its errorCode and errorMessage; every other value is
mutated as its KIND says. A file reply (XML: layouts, charts, setting files)
is mutated as text. Each mutation returns the new body and what it changed,
for the fault log."""

import json
import re

KINDS = ("deep-nesting", "nulls", "wrong-types", "huge-strings", "huge-arrays", "bad-numbers",
         "entity-expansion", "bad-coordinates", "oversized", "zip-large", "zip-many", "empty-body", "empty-object",
         "not-found-bare", "not-found-html", "not-found-text", "not-found-json")

# What a web server in front of the imaging server answers for a path it does
# not pass on: 404 without the server's JSON error report. Body and content
# type (None: no Content-Type header).
NOT_FOUND = {
    "not-found-bare": (b"", None),
    "not-found-html": (b"<html>\r\n<head><title>404 Not Found</title></head>\r\n<body>\r\n"
                       b"<center><h1>404 Not Found</h1></center>\r\n<hr><center>nginx</center>\r\n"
                       b"</body>\r\n</html>\r\n", "text/html"),
    "not-found-text": (b"404 page not found\n", "text/plain; charset=utf-8"),
    "not-found-json": (b'{"status":404,"error":"Not Found"}', "application/json"),
}

DEPTH = 100000
HUGE_STRING = 10 * 1024 * 1024
# A 10 MB string in each of the first fields only, so that a reply stays
# tens of megabytes.
HUGE_STRING_FIELDS = 3
HUGE_ARRAY = 20000
# An oversized file reply: 2 GiB streamed without a Content-Length, so that
# only the bytes read tell.
OVERSIZED = 2 * 1024 * 1024 * 1024
OVERSIZED_PIECE = 1024 * 1024
# Cycled through in number fields and numeric texts.
BAD_NUMBERS = (float("nan"), float("inf"), float("-inf"), 1e308, -1e308, 2147483648.0)
BAD_NUMBER_TEXTS = ("NaN", "inf", "-inf", "1e308", "-1e308", "2147483648")
KEPT = ("errorCode", "errorMessage")
DEEP_MARK = "\u0001deep-nesting\u0001"


class Mutation:
    def __init__(self, kind):
        self.kind = kind
        self.fields = []
        self.counter = 0

    def next_bad(self, values):
        value = values[self.counter % len(values)]
        self.counter += 1
        return value

    def leaf(self, path, value):
        kind = self.kind
        if kind == "nulls":
            self.fields.append(path)
            return None
        if kind == "wrong-types":
            self.fields.append(path)
            if isinstance(value, bool):
                return {"wrong": True}
            if isinstance(value, (int, float)):
                return "12abc"
            if isinstance(value, str):
                return 12345
            return [1, "two"]
        if kind == "deep-nesting":
            self.fields.append(path)
            return DEEP_MARK
        if kind == "huge-strings" and isinstance(value, str):
            if self.counter >= HUGE_STRING_FIELDS:
                return value
            self.counter += 1
            self.fields.append(path)
            seed = value or "x"
            return seed * (HUGE_STRING // len(seed) + 1)
        if kind == "bad-numbers":
            if isinstance(value, (int, float)) and not isinstance(value, bool):
                self.fields.append(path)
                return self.next_bad(BAD_NUMBERS)
            if isinstance(value, str) and re.fullmatch(r"-?\d+(\.\d+)?", value):
                self.fields.append(path)
                return self.next_bad(BAD_NUMBER_TEXTS)
        return value

    def walk(self, path, value, top=False):
        if isinstance(value, dict):
            return {k: (v if top and k in KEPT else self.walk(path + "/" + k, v)) for k, v in value.items()}
        if isinstance(value, list):
            if self.kind == "huge-arrays":
                # Outermost arrays only: their items as they are, again and again.
                self.fields.append(path or "/")
                return [value[i % len(value)] for i in range(HUGE_ARRAY)] if value else [0] * HUGE_ARRAY
            return [self.walk("%s/%d" % (path, i), v) for i, v in enumerate(value)]
        if self.kind == "huge-arrays":
            return value
        return self.leaf(path, value)


def mutate_json(kind, reply):
    """The reply (decoded JSON) made hostile: its body and the fields changed."""
    # The whole body, errorCode too: nothing, or an object without a field.
    if kind == "empty-body":
        return b"", ["body emptied"]
    if kind == "empty-object":
        return b"{}", ["body made {}"]
    m = Mutation(kind)
    hostile = m.walk("", reply, top=True)
    text = json.dumps(hostile, ensure_ascii=False)
    if kind == "deep-nesting":
        # Built as text: the encoder would recurse that deep.
        text = text.replace(json.dumps(DEEP_MARK, ensure_ascii=False), "[" * DEPTH + "]" * DEPTH)
    return text.encode("utf-8"), m.fields


NUMBER_VALUE = re.compile(rb'(="|>)(-?\d+(?:\.\d+)?)(["<])')
# Coordinates and sizes only, so that the rest of the document still reads.
COORDINATE = re.compile(rb'(\s(?:X|Y|X1|Y1|X2|Y2|Left|Top|Width|Height)=")(-?\d+(?:\.\d+)?)(")')
STRING_ATTR = re.compile(rb'(=")([^"<>&0-9][^"<>&]*)(")')
ROOT_OPEN = re.compile(rb"<([A-Za-z_][\w.:-]*)(?:\s[^>]*)?>")
DECLARATION = re.compile(rb"^\s*(<\?xml[^>]*\?>)?")
ELEMENT = re.compile(rb"<([A-Za-z_][\w.:-]*)(?:\s[^>]*?)?(?:/>|>.*?</\1>)", re.S)


def mutate_xml(kind, data):
    """An XML document made hostile: its body and what was changed."""
    root = ROOT_OPEN.search(data)
    if not root:
        return data, []
    name, at = root.group(1), root.end()
    if kind == "deep-nesting":
        return (data[:at] + b"<n>" * DEPTH + b"</n>" * DEPTH + data[at:],
                ["%s nested %d deep" % (name.decode(), DEPTH)])
    if kind == "entity-expansion":
        lines = [b'<!ENTITY e0 "laughs">']
        for i in range(1, 10):
            lines.append(b'<!ENTITY e%d "%s">' % (i, (b"&e%d;" % (i - 1)) * 10))
        doctype = b"<!DOCTYPE " + name + b" [" + b"".join(lines) + b"]>"
        decl = DECLARATION.match(data).end()
        return (data[:decl] + doctype + data[decl:at] + b"&e9;" + data[at:],
                ["%s holds &e9; (10^9 expansions)" % name.decode()])
    if kind == "nulls":
        return b"", ["body emptied"]
    fields = []
    counter = [0]

    def number(m):
        fields.append(m.group(2).decode())
        if kind == "wrong-types":
            value = b"abc"
        else:
            value = BAD_NUMBER_TEXTS[counter[0] % len(BAD_NUMBER_TEXTS)].encode()
        counter[0] += 1
        return m.group(1) + value + m.group(3)

    def huge(m):
        if counter[0] >= HUGE_STRING_FIELDS:
            return m.group(0)
        counter[0] += 1
        fields.append(m.group(2).decode("utf-8", "replace"))
        return m.group(1) + m.group(2) * (HUGE_STRING // len(m.group(2)) + 1) + m.group(3)

    if kind in ("bad-numbers", "wrong-types"):
        return NUMBER_VALUE.sub(number, data), fields
    if kind == "bad-coordinates":
        return COORDINATE.sub(number, data), fields
    if kind == "huge-strings":
        return STRING_ATTR.sub(huge, data), fields
    if kind == "huge-arrays":
        child = ELEMENT.search(data, at)
        if not child:
            return data, []
        return (data[:child.start()] + child.group(0) * HUGE_ARRAY + data[child.start():],
                ["%s repeated %d times" % (child.group(1).decode(), HUGE_ARRAY)])
    return data, []


def oversized_pieces(data):
    """The file's bytes, then more of them, to OVERSIZED bytes in all, a
    piece at a time."""
    seed = data or b"x"
    piece = (seed * (OVERSIZED_PIECE // len(seed) + 1))[:OVERSIZED_PIECE]
    sent = 0
    while sent < OVERSIZED:
        yield piece
        sent += len(piece)


# A zip reply's entries each made this many zeros (deflated, so the reply
# stays small), or this many entries listed.
ZIP_LARGE = 8 * 1024 * 1024
ZIP_MANY = 30000


def looks_like_zip(data):
    return data[:4] == b"PK\x03\x04" or data[:4] == b"PK\x05\x06"


def mutate_zip(kind, data):
    """zip-large: every entry of the zip holds ZIP_LARGE zeros under its own
    name (honest sizes), an empty zip one such entry; zip-many: ZIP_MANY
    empty entries follow them."""
    import io
    import zipfile
    with zipfile.ZipFile(io.BytesIO(data)) as source:
        names = source.namelist()
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        if kind == "zip-large":
            zeros = bytes(ZIP_LARGE)
            # An empty package (the files asked for are not stored) gets one.
            names = names or ["large.bin"]
            for name in names:
                target.writestr(name, zeros)
            return out.getvalue(), ["%s of %d zeros" % (name, ZIP_LARGE) for name in names]
        for name in names:
            target.writestr(name, b"")
        for n in range(ZIP_MANY):
            target.writestr("e%06d.txt" % n, b"")
    return out.getvalue(), ["%d entries" % (len(names) + ZIP_MANY)]


def looks_like_xml(data):
    return data.lstrip()[:1] == b"<"


class HostileReplies:
    """The --hostile-reply switches: KIND, METHOD and a regular expression
    searched in the raw path; the first that matches a request holds."""

    def __init__(self, switches=()):
        self.switches = [(kind, method.upper(), re.compile(regex), regex) for kind, method, regex in switches]

    def matching(self, method, raw_path):
        for kind, m, regex, text in self.switches:
            if m == method and regex.search(raw_path):
                return kind, m, text
        return None
