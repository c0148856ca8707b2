# Serves a folder over HTTPS on 127.0.0.1 (port chosen by the system, printed
# first); paths under /redir/ answer with a redirect to the given base URL.
import functools, http.server, ssl, sys

folder, cert, key, redirect = sys.argv[1:5]

class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith('/redir/'):
            self.send_response(302)
            self.send_header('Location', redirect + self.path[len('/redir'):])
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        super().do_GET()

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=folder))
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print('port', server.server_address[1], flush=True)
server.serve_forever()
