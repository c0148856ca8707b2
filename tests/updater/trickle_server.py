# Serves a folder over plain HTTP on 127.0.0.1 (port chosen by the system,
# printed first). A GET of the file named by the second argument sends its
# headers at once and then one byte every interval (third argument, seconds):
# a server that is alive but never gets done.
import functools, http.server, os, sys, time

folder, slow_name, interval = sys.argv[1], sys.argv[2], float(sys.argv[3])

class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.lstrip('/') != slow_name:
            super().do_GET()
            return
        with open(os.path.join(folder, slow_name), 'rb') as f:
            data = f.read()
        self.send_response(200)
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        try:
            for b in data:
                self.wfile.write(bytes([b]))
                self.wfile.flush()
                time.sleep(interval)
        except (BrokenPipeError, ConnectionResetError):
            pass

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=folder))
server.daemon_threads = True
print('port', server.server_address[1], flush=True)
server.serve_forever()
