"""Stores one received message as files a test reads: NNNN.eml (the raw
message) and NNNN.json (envelope and the message as Python's email package
decodes it). The JSON file appears last, whole."""

import base64
import email
import email.policy
import json
import os
import threading

_lock = threading.Lock()


def describe(raw):
    message = email.message_from_bytes(raw, policy=email.policy.default)
    html = None
    attachments = []
    for part in message.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            attachments.append({"filename": part.get_filename(),
                                "contentType": part.get_content_type(),
                                "content": base64.b64encode(part.get_payload(decode=True)).decode()})
        elif part.get_content_type() == "text/html" and html is None:
            html = part.get_content()
    def mailboxes(name):
        header = message.get(name)
        if header is None:
            return []
        return [{"name": a.display_name, "address": a.addr_spec} for a in header.addresses]

    return {
        "subject": str(message.get("Subject", "")),
        "from": mailboxes("From"),
        "to": mailboxes("To"),
        "cc": mailboxes("Cc"),
        "hasBcc": message.get("Bcc") is not None,
        "headerNames": list(message.keys()),
        "html": html,
        "attachments": attachments,
        "defects": [str(d) for d in message.defects],
    }


def store(folder, raw, envelope):
    """Writes the pair of files and returns the number used."""
    with _lock:
        os.makedirs(folder, exist_ok=True)
        number = 1 + sum(1 for name in os.listdir(folder) if name.endswith(".json"))
        stem = os.path.join(folder, "%04d" % number)
        with open(stem + ".eml", "wb") as f:
            f.write(raw)
        info = dict(envelope)
        info["raw"] = stem + ".eml"
        info["message"] = describe(raw)
        with open(stem + ".json.part", "w") as f:
            json.dump(info, f, indent=1)
        os.replace(stem + ".json.part", stem + ".json")
        return number
