"""HTTPS server on 127.0.0.1 for the Windows job's trust-root test.

Prints its port, then serves: POST records its body and answers {},
GET /seen answers the recorded bodies as a JSON list, any other GET
answers {"version":7}.
"""
import http.server
import json
import ssl
import sys

seen = []


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, body):
        data = json.dumps(body).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.answer(seen if self.path == "/seen" else {"version": 7})

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        seen.append(self.rfile.read(length).decode(errors="replace"))
        self.answer({})

    def log_message(self, *args):
        pass


class Server(http.server.HTTPServer):
    def handle_error(self, request, client_address):
        # A client that refuses the certificate ends the handshake early.
        pass


def main():
    cert, key = sys.argv[1], sys.argv[2]
    server = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
