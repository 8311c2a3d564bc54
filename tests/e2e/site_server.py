"""The built web page served on loopback, as a static host serves it: shared
by the tests that open the page in a real browser."""
import subprocess
import sys

# http.server, holding every reply until the file named by its second
# argument exists.
GATED_SERVER = """
import functools, http.server, os, sys, time

class Gated(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        while not os.path.exists(sys.argv[2]):
            time.sleep(0.05)
        return super().send_head()

handler = functools.partial(Gated, directory=sys.argv[1])
with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
    print(f"Serving HTTP on 127.0.0.1 port {server.server_address[1]} (gated)", flush=True)
    server.serve_forever()
"""


def serve(site, gate=None):
    """The site on loopback, on a port the system picks; the server and its
    address. With a gate, the server answers nothing until that file exists:
    the test can first make the browser's window what a learner's is, the
    active window, before the page begins to load."""
    if gate is None:
        command = [sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1",
                   "--directory", site, "0"]
    else:
        command = [sys.executable, "-u", "-c", GATED_SERVER, site, gate]
    server = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True)
    port = server.stdout.readline().split(" port ")[1].split()[0]
    return server, f"http://127.0.0.1:{port}/"
