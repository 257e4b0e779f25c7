#!/usr/bin/env python3
"""Serves the demo pages the default trailer points at, on loopback only.

/client/login   the login page shown in the login window's web panel; its
                button navigates to the game's address (it holds the
                configured keyword, client=pc)
/game/play      the game page the game window opens
/ServiceCenter  the service page the service button opens

Each request line is also appended to the log file given with --log, so a
caller can see what the browsers asked for.
"""
import argparse
import http.server
import sys

PAGES = {
    "/client/login": """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Corvanth</title>
<style>body{margin:0;background:#0c1424;color:#e8d9a8;font-family:sans-serif}
form{margin:60px auto;width:320px}input,button{display:block;width:100%;margin:8px 0;padding:8px}
button{background:#b08a3e;border:0;color:#0c1424;font-weight:bold}</style></head>
<body><form action="/game/play" method="get">
<input name="user" placeholder="Account"><input name="password" type="password" placeholder="Password">
<input type="hidden" name="client" value="pc"><button type="submit">Enter the realm</button></form></body></html>""",
    "/game/play": """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Corvanth</title></head>
<body style="margin:0;background:#101a30;color:#e8d9a8;font-family:sans-serif">
<h1 style="text-align:center;margin-top:200px">The realm awaits</h1></body></html>""",
    "/ServiceCenter": """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Service</title></head>
<body><h1>Player service</h1><p>How can we help?</p></body></html>""",
}


def make_handler(log_path):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if log_path:
                with open(log_path, "a", encoding="utf-8") as log:
                    log.write(self.requestline + "\n")
            page = PAGES.get(self.path.split("?", 1)[0])
            if page is None:
                self.send_error(404)
                return
            body = page.encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            # The hosted browser control shows pages in an old document mode
            # unless they ask for the newest one.
            self.send_header("X-UA-Compatible", "IE=edge")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, format, *args):
            pass

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=18631)
    parser.add_argument("--log", default="")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(args.log))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
