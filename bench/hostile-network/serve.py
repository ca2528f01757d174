#!/usr/bin/env python3
"""A hostile stand-in for the backend and the update feed, for bench_hostile_network.

  /feed-huge.xml        a feed whose first item names version 9.9, then 500 MB of padding (length announced)
  /feed-endless.xml     the same first item, then padding for ever (no length)
  GET  /rest/v1/velmoraviewer_settings   the settings row held in the file given by --row (read per request)
  GET  /storage/v1/object/...            a 40 KB picture trickled 1 KB every 0.5 s
  POST anything                          200 "{}"

Prints "listening on PORT" once it accepts connections; runs until killed.
"""
import argparse
import http.server
import socketserver
import time

ITEM = (b'<rss xmlns:corvane="https://corvaneview.com/ns"><channel><item>'
        b'<corvane:shortVersionString>9.9</corvane:shortVersionString>'
        b'<link>https://corvaneview.com/download</link></item>')
PAD = b'<!-- release notes padding -->\n' * 32768  # 1 MiB


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    row_file = None

    def log_message(self, *args):
        pass

    def head(self, status, content_type, length=None):
        self.send_response(status)
        self.send_header('Content-Type', content_type)
        if length is not None:
            self.send_header('Content-Length', str(length))
        self.send_header('Connection', 'close')
        self.end_headers()

    def send_feed(self, total):
        self.head(200, 'application/rss+xml', total)
        self.wfile.write(ITEM)
        sent = len(ITEM)
        while total is None or sent < total:
            piece = PAD if total is None else PAD[:total - sent]
            self.wfile.write(piece)
            sent += len(piece)

    def do_GET(self):
        try:
            if self.path.startswith('/feed-huge'):
                self.send_feed(500 * 1024 * 1024)
            elif self.path.startswith('/feed-endless'):
                self.send_feed(None)
            elif self.path.startswith('/rest/v1/velmoraviewer_settings'):
                with open(self.row_file, 'rb') as f:
                    body = f.read()
                self.head(200, 'application/json', len(body))
                self.wfile.write(body)
            elif self.path.startswith('/storage/'):
                total = 40 * 1024
                self.head(200, 'image/jpeg', total)
                for _ in range(total // 1024):
                    self.wfile.write(b'\xff' * 1024)
                    self.wfile.flush()
                    time.sleep(0.5)
            else:
                self.head(404, 'application/json', 2)
                self.wfile.write(b'{}')
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_POST(self):
        length = int(self.headers.get('Content-Length') or 0)
        self.rfile.read(length)
        self.head(200, 'application/json', 2)
        self.wfile.write(b'{}')


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--row', required=True)
    args = parser.parse_args()
    Handler.row_file = args.row
    server = Server(('127.0.0.1', 0), Handler)
    print('listening on %d' % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
