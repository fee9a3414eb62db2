"""A local HTTP server of the browser build, on the loopback address only. Files go out gzip
compressed to a browser that accepts it (PNG pictures, compressed already, as they are), with an
entity tag, so that a browser revalidating a file it holds gets "304 Not Modified".

    python3 tools/web/web_server.py FOLDER [PORT]     # serves until stopped; prints the address
"""
import functools
import gzip
import hashlib
import http.server
import io
import os
import sys
import threading

# Kinds of file that compression does not make smaller.
_STORED = (".png", ".jpg", ".jpeg", ".ogg")


class _Packed:
    """The served forms of the files, made once for each version of a file (path, size, mtime)."""

    def __init__(self):
        self._lock = threading.Lock()
        self._forms = {}

    def get(self, path, compressed):
        st = os.stat(path)
        key = (path, st.st_size, st.st_mtime_ns, compressed)
        with self._lock:
            form = self._forms.get(key)
        if form is None:
            with open(path, "rb") as f:
                raw = f.read()
            tag = hashlib.sha256(raw).hexdigest()[:20]
            body = gzip.compress(raw, 9, mtime=0) if compressed else raw
            form = (body, '"%s%s"' % (tag, "-gz" if compressed else ""))
            with self._lock:
                self._forms = {k: v for k, v in self._forms.items() if k[0] != path or k == key}
                self._forms[key] = form
        return form


class _Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly as it downloads only when it is served as such.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json"}

    def __init__(self, *args, packed, **kwargs):
        self.packed = packed
        super().__init__(*args, **kwargs)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if not self.path.split("?", 1)[0].endswith("/") or not os.path.isfile(index):
                return super().send_head()
            path = index
        if not os.path.isfile(path):
            return super().send_head()
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        compressed = accepts and not path.lower().endswith(_STORED)
        body, tag = self.packed.get(path, compressed)
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        if compressed:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        self.server.sent.append((self.path, len(body)))
        return io.BytesIO(body)

    def end_headers(self):
        # A rebuilt game is loaded whole, never half from a cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def serve(folder, port=0):
    """Starts serving `folder` in a thread; port 0 takes a free one. Returns the server, whose
    `sent` lists the (path, bytes) of every file it sent whole."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(_Handler, directory=folder, packed=_Packed()))
    server.sent = []
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    server = serve(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 0)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
