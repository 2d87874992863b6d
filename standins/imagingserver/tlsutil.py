"""Local test certificate authority and server certificate, made with openssl."""

import os
import ssl
import subprocess


def _run(args):
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise RuntimeError("openssl failed: %s" % result.stderr.decode(errors="replace"))


def ensure_certificates(data_dir, names):
    """Creates ca.pem and server.pem/server.key under data_dir/tls once; returns their paths."""
    folder = os.path.join(data_dir, "tls")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, pem = os.path.join(folder, "server.key"), os.path.join(folder, "server.pem")
    if all(os.path.exists(p) for p in (ca_key, ca_pem, key, pem)):
        return ca_pem, pem, key
    old = os.umask(0o077)
    try:
        _run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256",
              "-days", "3650", "-subj", "/CN=Kalvora Test CA", "-keyout", ca_key, "-out", ca_pem,
              "-addext", "basicConstraints=critical,CA:TRUE",
              "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
        csr = os.path.join(folder, "server.csr")
        _run(["openssl", "req", "-newkey", "rsa:2048", "-nodes", "-sha256",
              "-subj", "/CN=localhost", "-keyout", key, "-out", csr])
        san = ",".join(("IP:" if _is_ip(n) else "DNS:") + n for n in names)
        ext = os.path.join(folder, "server.ext")
        with open(ext, "w") as f:
            f.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\n"
                    "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n" % san)
        _run(["openssl", "x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key,
              "-CAcreateserial", "-days", "3650", "-sha256", "-extfile", ext, "-out", pem])
        for p in (csr, ext):
            os.unlink(p)
    finally:
        os.umask(old)
    return ca_pem, pem, key


def _is_ip(name):
    import ipaddress
    try:
        ipaddress.ip_address(name)
        return True
    except ValueError:
        return False


def server_context(pem, key):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(pem, key)
    return ctx
