"""multipart/form-data bodies as Qt's QHttpMultiPart sends them."""

import email.message

from .store import StoreError


def _header_params(value, header):
    msg = email.message.Message()
    msg[header] = value
    return msg


def boundary_of(content_type):
    msg = _header_params(content_type, "content-type")
    if msg.get_content_type() != "multipart/form-data":
        raise StoreError(400, "Expected a multipart/form-data body")
    boundary = msg.get_param("boundary", header="content-type")
    if not boundary or len(boundary) > 200:
        raise StoreError(400, "Multipart body without boundary")
    return boundary.encode("latin-1")


def parse(content_type, body):
    """Returns {part name: (bytes, file name or None)}; the last part of a name wins."""
    delim = b"--" + boundary_of(content_type)
    chunks = body.split(delim)
    if len(chunks) < 3 or not chunks[-1].startswith(b"--"):
        raise StoreError(400, "Malformed multipart body")
    parts = {}
    for chunk in chunks[1:-1]:
        if chunk.startswith(b"\r\n"):
            chunk = chunk[2:]
        if chunk.endswith(b"\r\n"):
            chunk = chunk[:-2]
        head, sep, content = chunk.partition(b"\r\n\r\n")
        if not sep:
            raise StoreError(400, "Malformed multipart part")
        disposition = None
        for line in head.decode("latin-1").split("\r\n"):
            name, _, value = line.partition(":")
            if name.strip().lower() == "content-disposition":
                disposition = _header_params(value.strip(), "content-disposition")
        if disposition is None:
            raise StoreError(400, "Multipart part without Content-Disposition")
        field = disposition.get_param("name", header="content-disposition")
        if not field:
            raise StoreError(400, "Multipart part without a name")
        parts[field] = (content, disposition.get_param("filename", header="content-disposition"))
    return parts


def text(parts, name, default=None):
    if name not in parts:
        if default is None:
            raise StoreError(400, "Missing form field: " + name)
        return default
    try:
        return parts[name][0].decode("utf-8")
    except UnicodeDecodeError:
        raise StoreError(400, "Form field is not UTF-8: " + name)


def data(parts, name, required=True):
    if name not in parts:
        if required:
            raise StoreError(400, "Missing file part: " + name)
        return None
    return parts[name][0]
