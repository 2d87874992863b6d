"""The threaded HTTP server the stand-ins share: plain or TLS on one socket."""

import http.server
import socket
import socketserver
import ssl
import sys


class LowLatencyHandler(http.server.BaseHTTPRequestHandler):
    """Answers without the kernel's small-segment waits.

    Headers and body leave in separate writes, and an HTTP client that does not
    set TCP_NODELAY holds a small request body back until its headers are
    acknowledged: without TCP_NODELAY here and quick ACKs, each such exchange
    waits out a delayed ACK (about 40 ms on Linux)."""

    disable_nagle_algorithm = True

    def quick_ack(self):
        try:
            self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_QUICKACK, 1)
        except (AttributeError, OSError):
            pass  # not Linux, or the connection is gone

    def handle_one_request(self):
        self.quick_ack()
        super().handle_one_request()

    def read_acked(self, n):
        """Up to n bytes of the request body, each piece acknowledged at once.

        The kernel leaves quick-ACK mode by itself, and the last segments of a
        long body from a client without TCP_NODELAY would each wait out a
        delayed ACK again."""
        out = bytearray()
        while len(out) < n:
            self.quick_ack()
            piece = self.rfile.read1(min(n - len(out), 1 << 16))
            if not piece:
                break
            out += piece
        return bytes(out)


class TlsHttpServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, handler, ssl_context=None):
        self.ssl_context = ssl_context
        super().__init__(address, handler)

    def get_request(self):
        sock, addr = super().get_request()
        if self.ssl_context is not None:
            # The handshake runs in the handler's thread, on first read.
            sock = self.ssl_context.wrap_socket(sock, server_side=True,
                                                do_handshake_on_connect=False)
        return sock, addr

    def handle_error(self, request, client_address):
        exc = sys.exc_info()[1]
        if not isinstance(exc, (ConnectionError, ssl.SSLError, TimeoutError)):
            super().handle_error(request, client_address)
