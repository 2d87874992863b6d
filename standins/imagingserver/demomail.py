"""The demo clinic's e-mail sender: when the run command starts a local SMTP
server it names it in KALVORA_DEMO_SMTP ("host:port"), and the practice's
shared settings point at it (sender address, server, port, no TLS)."""

import os
from xml.sax.saxutils import escape

SENDER = "clinic@kalvora-demo.test"


def with_demo_mail(sharing_settings):
    target = os.environ.get("KALVORA_DEMO_SMTP", "")
    host, _, port = target.rpartition(":")
    if not host or not port.isdigit():
        return sharing_settings
    block = ("        <Email>\n"
             "            <Address>%s</Address>\n"
             "            <Name>Demo Clinic</Name>\n"
             "            <UserSMTPAddress>%s</UserSMTPAddress>\n"
             "            <UserSMTPPort>%s</UserSMTPPort>\n"
             "            <UserSMTPSecurity>None</UserSMTPSecurity>\n"
             "        </Email>\n" % (SENDER, escape(host), port))
    return sharing_settings.replace(b"    </Environment>", block.encode() + b"    </Environment>", 1)
