"""Serves the web build (build-web/) for a browser: `./play --web` starts it.

Each file goes out compressed (gzip) to a browser that accepts it, with its unpacked size in
X-Unpacked-Length for the page's progress bar; a browser that asks again with the ETag it has
gets 304 and keeps its copy. Only GET and HEAD, only files under the served folder.

    python3 scripts/serve-web.py [--bind ADDRESS] [--port PORT] [FOLDER]
"""
import argparse
import gzip
import hashlib
import http.server
import os
import socketserver
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".txt": "text/plain; charset=utf-8",
    ".png": "image/png",
}


class Packed:
    """A file's bytes, packed once per change of its modification time and size."""

    cache = {}

    @classmethod
    def of(cls, path):
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size)
        if key not in cls.cache:
            with open(path, "rb") as f:
                raw = f.read()
            cls.cache[key] = (raw, gzip.compress(raw, 6, mtime=0), '"%s"' % hashlib.sha1(raw).hexdigest()[:20])
        return cls.cache[key]


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def resolve(self):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        if name.endswith("/"):
            name += "index.html"
        full = os.path.realpath(os.path.join(self.root, name.lstrip("/")))
        if not full.startswith(self.root + os.sep) or not os.path.isfile(full):
            return None
        return full

    def answer(self, body):
        full = self.resolve()
        if full is None:
            self.send_error(404, "not found")
            return
        raw, packed, etag = Packed.of(full)
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            return
        gz = "gzip" in self.headers.get("Accept-Encoding", "")
        data = packed if gz else raw
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("X-Unpacked-Length", str(len(raw)))
        if gz:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "no-cache")  # kept, but asked again each time (ETag)
        self.end_headers()
        if body:
            self.wfile.write(data)

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def log_message(self, fmt, *args):
        if os.environ.get("GW_SERVE_QUIET") != "1":
            sys.stderr.write("serve-web: %s\n" % (fmt % args))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description="Serves the web build for a browser.")
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build-web"))
    parser.add_argument("--bind", default="127.0.0.1",
                        help="address to listen on (default 127.0.0.1; 0.0.0.0 lets a phone on the same network in)")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    Handler.root = os.path.realpath(args.folder)
    if not os.path.isfile(os.path.join(Handler.root, "index.html")):
        sys.exit("serve-web: %s has no index.html: build it with cmake --build --preset web" % Handler.root)
    try:
        server = Server((args.bind, args.port), Handler)
    except OSError as e:
        sys.exit("serve-web: cannot listen on %s:%d: %s" % (args.bind, args.port, e.strerror))
    host = args.bind if args.bind not in ("0.0.0.0", "::") else "<this computer's address>"
    print("Groundwork is served at http://%s:%d/ (Ctrl+C stops)" % (host, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
