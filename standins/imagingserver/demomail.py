"""The demo clinic's e-mail sender: when the run command starts a local SMTP
server it names it in KALVORA_DEMO_SMTP ("host:port"), and the practice's
shared settings point at it (sender address, server, port, no TLS)."""

import os

SENDER = "clinic@kalvora-demo.test"


def demo_mail_values():
    """The "Environment/Email" values of the demo sender; none without a server."""
    target = os.environ.get("KALVORA_DEMO_SMTP", "")
    host, _, port = target.rpartition(":")
    if not host or not port.isdigit():
        return {}
    return {"Environment/Email/Address": SENDER,
            "Environment/Email/Name": "Demo Clinic",
            "Environment/Email/UserSMTPAddress": host,
            "Environment/Email/UserSMTPPort": port,
            "Environment/Email/UserSMTPSecurity": "None"}
