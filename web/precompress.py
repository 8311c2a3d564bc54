#!/usr/bin/python3
"""Writes a gzip and a brotli copy beside each of the site's text files, for
static hosts that serve a precompressed file in place of the plain one when
the browser accepts it. Made the same from the same files on any machine:
no file name and no time in the gzip header, the highest levels of both.

Usage: precompress.py FILE...
"""
import gzip
import sys

import brotli


def main(paths):
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        with open(path + ".gz", "wb") as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
        with open(path + ".br", "wb") as f:
            f.write(brotli.compress(data, quality=11))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
