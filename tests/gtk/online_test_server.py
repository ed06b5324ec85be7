#!/usr/bin/python3
"""A small web server on loopback for the HTTP fetch tests.

Prints its port on the first line of its output, then serves until it is killed. Each path is
one kind of answer; /echo answers with the request line and headers it received.
"""

import http.server
import socket
import os
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.server.server_address[1], path)

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, status, location):
        self.answer(status, b"moved\n", [("Location", location)])

    def do_GET(self):
        p = self.path
        bodies = {
            "/134": b"134\n",
            "/two-lines": b"first line\nsecond line\n",
            "/crlf": b"one\r\ntwo\r\n",
            "/no-end": b"alpha\n\nomega",
            "/empty": b"",
        }
        if p in bodies:
            self.answer(200, bodies[p])
        elif p == "/missing":
            self.answer(404, b"<h1>Not here</h1>\nsorry\n")
        elif p == "/echo":
            seen = self.requestline + "\n" + "".join(
                "%s: %s\n" % (k, v) for k, v in self.headers.items())
            self.answer(200, seen.encode())
        elif p in ("/moved-301", "/moved-302", "/moved-303"):
            self.redirect(int(p[7:]), self.url("/two-lines"))
        elif p == "/moved-twice":
            self.redirect(302, self.url("/moved-302"))
        elif p == "/moved-to-missing":
            self.redirect(302, self.url("/missing"))
        elif p == "/moved-nowhere":
            self.answer(302, b"moved\n")
        elif p == "/moved-lower-case":
            self.answer(302, b"moved\n", [("location", self.url("/two-lines"))])
        elif p == "/moved-ftp":
            self.redirect(302, "ftp://127.0.0.1/news.dat")
        elif p == "/moved-file":
            self.redirect(302, "file:///etc/hostname")
        elif p == "/moved-relative":
            self.redirect(302, "/two-lines")
        elif p == "/password":
            if self.headers.get("Authorization") == "Basic d29ybTpzZWNyZXQ=":  # worm:secret
                self.answer(200, b"welcome in\n")
            else:
                self.answer(401, b"who are you?\n", [("WWW-Authenticate", 'Basic realm="news"')])
        elif p == "/cut":
            # Promises more than it sends, then hangs up in the middle of the third line.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"line one\nline two\nline th")
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
            self.close_connection = True
        elif p == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"early line\nlate")
            self.wfile.flush()
            time.sleep(30)
        else:
            self.answer(404, b"no such test\n")


def end_with_the_test():
    """The test holds our standard input open: when it ends, however it ends, so do we."""
    sys.stdin.read()
    os._exit(0)


def main():
    threading.Thread(target=end_with_the_test, daemon=True).start()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
