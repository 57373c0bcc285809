#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A small HTTP server for the tests, on 127.0.0.1 only.

Serves the files under --root, optionally behind Basic authentication, and
optionally acts as a forwarding proxy that requires Proxy-Authorization.
The logins ("user:password") are read from files, so that no password of
the tests stands on any command line.
A range "bytes=N-" is answered as such, so that a download can continue.
As a proxy, a request for an address without a port stands for the
server's own files: Wget2 1.99 leaves the port out of the address that it
asks a proxy for.
While a file named like the requested one plus ".hold" exists beside it, the
answer waits (up to a minute), so that a test can look at the client while
it runs. A request for /redirect?to=URL is answered with a redirection to
URL (302), before any login is asked for. Each request is logged as one
tab-separated line of percent-encoded fields: method, path, User-Agent,
Authorization, Proxy-Authorization, X-Test, Host.
A request for the bytes from an offset on ("Range: bytes=N-") is answered
with those bytes alone. With --tls-cert and --tls-key it speaks HTTPS.
Prints "PORT <n>" once it listens.
"""
import argparse
import base64
import http.server
import os
import re
import ssl
import sys
import time
import urllib.error
import urllib.parse
import urllib.request


def basic(credentials):
    return "Basic " + base64.b64encode(credentials.encode()).decode()


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_request_line(self):
        fields = [self.command, self.path]
        for header in ("User-Agent", "Authorization", "Proxy-Authorization",
                       "X-Test", "Host"):
            fields.append(self.headers.get(header, ""))
        line = "\t".join(urllib.parse.quote(f, safe="") for f in fields)
        with open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(line + "\n")

    def deny(self, code, header, realm):
        self.send_response(code)
        self.send_header(header, 'Basic realm="%s"' % realm)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        self.log_request_line()
        if self.path.startswith("http://"):
            return self.forward()
        self.serve_own()

    def serve_own(self):
        self.wait_while_held()
        if self.redirect():
            return
        if self.server.auth and \
                self.headers.get("Authorization") != basic(self.server.auth):
            return self.deny(401, "WWW-Authenticate", "korvel-test")
        if not self.serve_range():
            super().do_GET()

    def serve_range(self):
        wanted = re.fullmatch(r"bytes=(\d+)-", self.headers.get("Range", ""))
        path = self.translate_path(self.path)
        if not wanted or not os.path.isfile(path):
            return False
        with open(path, "rb") as served:
            body = served.read()
        start = int(wanted.group(1))
        if start >= len(body):
            self.send_response(416)
            self.send_header("Content-Range", "bytes */%d" % len(body))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return True
        self.send_response(206)
        self.send_header("Content-Range",
                         "bytes %d-%d/%d" % (start, len(body) - 1, len(body)))
        self.send_header("Content-Length", str(len(body) - start))
        self.end_headers()
        self.wfile.write(body[start:])
        return True

    def redirect(self):
        parts = urllib.parse.urlsplit(self.path)
        if parts.path != "/redirect":
            return False
        target = urllib.parse.parse_qs(parts.query).get("to", [""])[0]
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()
        return True

    def wait_while_held(self):
        hold = self.translate_path(self.path) + ".hold"
        deadline = time.monotonic() + 60
        while os.path.exists(hold) and time.monotonic() < deadline:
            time.sleep(0.05)

    def do_HEAD(self):
        self.log_request_line()
        super().do_HEAD()

    def forward(self):
        if self.server.proxy_auth and self.headers.get(
                "Proxy-Authorization") != basic(self.server.proxy_auth):
            return self.deny(407, "Proxy-Authenticate", "korvel-proxy")
        target = urllib.parse.urlsplit(self.path)
        if target.port is None:
            self.path = urllib.parse.urlunsplit(("", "") + target[2:])
            self.log_request_line()
            return self.serve_own()
        request = urllib.request.Request(self.path, headers={
            k: v for k, v in self.headers.items()
            if k.lower() not in ("proxy-authorization", "proxy-connection",
                                 "connection", "host")})
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        try:
            answer = opener.open(request, timeout=60)
        except urllib.error.HTTPError as error:
            answer = error  # carries the origin's headers, a challenge too
        with answer:
            body = answer.read()
            self.send_response(answer.status)
            for key, value in answer.headers.items():
                if key.lower() not in ("transfer-encoding", "connection"):
                    self.send_header(key, value)
            self.end_headers()
            self.wfile.write(body)

    def log_message(self, *args):
        pass


def read_login(path):
    if not path:
        return ""
    with open(path, encoding="utf-8") as login:
        return login.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--auth-file")
    parser.add_argument("--proxy-auth-file")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    options = parser.parse_args()
    context = None
    if options.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.tls_cert, options.tls_key)
    os.chdir(options.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.auth = read_login(options.auth_file)
    server.proxy_auth = read_login(options.proxy_auth_file)
    server.log_path = options.log
    if context:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT", server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
