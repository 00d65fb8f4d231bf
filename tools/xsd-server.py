#!/usr/bin/python3
"""Demonstration exchange web server: serves the files of one folder over HTTPS on the
loopback interface with a self-signed certificate (made with openssl when missing).

    xsd-server.py FOLDER PORT CERTFOLDER
"""
import http.server
import os
import ssl
import subprocess
import sys


def main():
    folder, port, certs = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    os.makedirs(certs, exist_ok=True)
    cert = os.path.join(certs, "zertifikat.pem")
    key = os.path.join(certs, "schluessel.pem")
    if not (os.path.exists(cert) and os.path.exists(key)):
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650",
                        "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", cert],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    handler = lambda *a, **k: http.server.SimpleHTTPRequestHandler(*a, directory=folder, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
