"""The built web page served on loopback, as a static host serves it: shared
by the tests that open the page in a real browser."""
import subprocess
import sys


def serve(site):
    """The site on loopback, on a port the system picks; the server and its address."""
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "--bind",
                               "127.0.0.1", "--directory", site, "0"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    port = server.stdout.readline().split(" port ")[1].split()[0]
    return server, f"http://127.0.0.1:{port}/"
