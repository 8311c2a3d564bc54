#!/usr/bin/python3
"""Packs a built site for the teachers who cannot build it.

    pack_web.py zip SITE VERSION OUT.zip
    pack_web.py deb SITE VERSION OUT.deb
    pack_web.py beside SITE VERSION FOLDER
    pack_web.py hosts SITE VERSION FOLDER

zip: what a teacher with or without a web server takes: the guide as a
page that opens by double click (00-guide.html, named to be opened first),
the drill and the print page each in one file that works from disk
(temarik.html, temarik-print.html), the folder temarik/ (the site as a
server holds it), the server snippets in server/ and the licence.

beside: the pages the zip holds beside temarik/ (the guide and the two
files that open from disk), written into FOLDER.

hosts: what the zip's temarik/ carries besides the site for free static
hosts, written into FOLDER: _headers, which Cloudflare Pages reads (Netlify
documents the same format; it is not tested here), with the types and cache lifetimes of docs/server/apache.conf for
each of the site's files, and .nojekyll, which tells GitHub Pages to
publish the files as they are.

deb: temarik-web, installed as Debian's own web applications are: the site
in /usr/share/temarik-web/, an Apache configuration in conf-available that
the maintainer scripts switch on and off through apache2-maintscript-helper,
an nginx snippet for the admin to include, the guide in /usr/share/doc. Both
snippets are made here from docs/server/, which holds the rules once.

Both are the same bytes for the same inputs: every member is dated
SOURCE_DATE_EPOCH (by default the last commit's time, outside git the
changelog's), owned by root, with
fixed modes, in a fixed order.
"""

import gzip
import hashlib
import io
import lzma
import os
import re
import subprocess
import sys
import tarfile
import time
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
HERE = SOURCE / "packaging" / "web"
sys.path.insert(0, str(SOURCE / "web"))
import make_guide  # noqa: E402  (beside this script)
import make_single_file  # noqa: E402  (found beside the site's other makers)
PACKAGE = "temarik-web"
# Where the snippets of docs/server/ expect the site.
PLACEHOLDER = "/var/www/temarik"
INSTALLED_SITE = f"/usr/share/{PACKAGE}"
APACHE_CONF = f"etc/apache2/conf-available/{PACKAGE}.conf"
NGINX_SNIPPET = f"etc/nginx/snippets/{PACKAGE}.conf"
# Files named after their content go first; the names that stay the same
# from one build to the next (the pages, sw.js, the manifest), which tell a
# browser which files make the build, are put in place after them, so that
# a server being updated never names a file it does not have yet.
NAMED_AFTER_CONTENT = re.compile(r"\.[0-9a-f]{12}\.")


def epoch():
    value = os.environ.get("SOURCE_DATE_EPOCH")
    if not value:
        # Outside git, the time of the changelog's last entry.
        for command in (["git", "-C", str(SOURCE), "log", "-1", "--format=%ct"],
                        ["dpkg-parsechangelog", "-l", str(SOURCE / "packaging" / "changelog"), "-S", "Timestamp"]):
            run = subprocess.run(command, capture_output=True, text=True, check=False)
            value = run.stdout.strip() if run.returncode == 0 else ""
            if value:
                break
    return int(value)


def site_files(site):
    """The site's files in the order a server should receive them."""
    names = sorted(p.name for p in site.iterdir())
    for name in names:
        if not (site / name).is_file():
            sys.exit(f"pack_web: {site / name} is not a plain file")
    return ([n for n in names if NAMED_AFTER_CONTENT.search(n)] +
            [n for n in names if not NAMED_AFTER_CONTENT.search(n)])


def snippet_body(kind):
    """A snippet of docs/server/ without its opening comment, which speaks
    of a hand-made copy."""
    text = (SOURCE / "docs" / "server" / f"{kind}.conf").read_text()
    if PLACEHOLDER not in text:
        sys.exit(f"pack_web: docs/server/{kind}.conf no longer names {PLACEHOLDER}")
    lines = text.splitlines(keepends=True)
    while lines and (lines[0].startswith("#") or not lines[0].strip()):
        lines.pop(0)
    return "".join(lines).replace(PLACEHOLDER, INSTALLED_SITE)


def installed_snippets():
    apache = (HERE / "apache-header.conf").read_text()
    # A server whose admin has switched off either module keeps a valid
    # configuration; the drill is then simply not served.
    apache += "<IfModule mod_rewrite.c>\n<IfModule mod_headers.c>\n"
    apache += snippet_body("apache")
    apache += "</IfModule>\n</IfModule>\n"
    nginx = (HERE / "nginx-header.conf").read_text() + snippet_body("nginx")
    return {APACHE_CONF: apache.encode(), NGINX_SNIPPET: nginx.encode()}


# Free static hosts -----------------------------------------------------

def server_rules():
    """The types and cache lifetimes docs/server/apache.conf sets: its
    AddType lines, its Cache-Control for every file and, for the files whose
    names match a FilesMatch around another Cache-Control, that one."""
    text = (SOURCE / "docs" / "server" / "apache.conf").read_text()
    types = {ext: kind for kind, ext in re.findall(r"^\s*AddType (\S+) (\.[a-z0-9]+)$", text, re.M)}
    default = re.findall(r'^    Header set Cache-Control "([^"]+)"$', text, re.M)
    special = re.findall(r'<FilesMatch "([^"]+)">\s*Header set Cache-Control "([^"]+)"\s*</FilesMatch>', text)
    if not types or len(default) != 1 or len(special) != 1:
        sys.exit("pack_web: docs/server/apache.conf no longer sets its types and cache lifetimes as expected")
    return types, default[0], [(re.compile(pattern), value) for pattern, value in special]


def headers_file(site):
    """_headers for the site published as the root of a host's address
    (https://NAME.pages.dev/), one rule a file: a host sends a header two
    rules give joined by a comma. The precompressed copies are left out, as
    these hosts compress by themselves."""
    types, default, special = server_rules()
    out = [
        "# The headers Cloudflare Pages and Netlify send with Temarik's files,",
        "# written from the rules of the nginx and Apache snippets: the types",
        "# the browsers need, a year for files named after their content,",
        "# which never change, and no-cache for the pages, sw.js and the",
        "# manifest, which keep their names from one version to the next.",
        "# Publish this folder itself, so that this file is at the root.",
    ]
    names = [n for n in site_files(site) if not n.endswith((".br", ".gz"))]
    # The folder is its page; Cloudflare Pages serves print.html at /print.
    paths = {"": "index.html", "print": "print.html"}
    paths.update({n: n for n in names})
    for path, name in sorted(paths.items(), key=lambda item: (item[1], item[0])):
        if name not in names:
            continue
        cache = next((value for pattern, value in special if pattern.search(name)), default)
        out.append(f"/{path}")
        kind = types.get(Path(name).suffix)
        if kind:
            out.append(f"  Content-Type: {kind}")
        out.append(f"  Cache-Control: {cache}")
    return ("\n".join(out) + "\n").encode()


def for_static_hosts(site):
    """What temarik/ carries besides the site, by name, as bytes."""
    return [("_headers", headers_file(site)), (".nojekyll", b"")]


def write_hosts(site, folder):
    for name, data in for_static_hosts(site):
        write_whole(Path(folder) / name, data)


# The zip ---------------------------------------------------------------

def guide_page(members):
    """The teachers' guide as HTML, made from its Markdown; every link of
    it to a file names a member of the zip."""
    page, links = make_guide.guide_page(SOURCE / "docs" / "teachers.ja.md")
    targets = {make_guide.link_target(link) for link in links} - {None}
    missing = sorted(targets - set(members))
    if missing:
        sys.exit(f"pack_web: the guide links to {', '.join(missing)}, which the zip does not hold")
    return page.encode("utf-8")


def beside_the_site(site):
    """What the zip holds beside temarik/, by name, as bytes: what a
    teacher opens first, then what opens from disk, then the rest."""
    folder = make_single_file.Site(site)
    rest = [
        ("temarik.html", make_single_file.drill_file(folder).encode("utf-8")),
        ("temarik-print.html", make_single_file.print_file(folder).encode("utf-8")),
        ("server/", None),
        ("server/apache.conf", (SOURCE / "docs/server/apache.conf").read_bytes()),
        ("server/nginx.conf", (SOURCE / "docs/server/nginx.conf").read_bytes()),
        ("LICENSE", (SOURCE / "LICENSE").read_bytes()),
    ]
    members = [name for name, _ in rest] + [f"temarik/{n}" for n in site_files(site)]
    members += [f"temarik/{n}" for n, _ in for_static_hosts(site)]
    return [("00-guide.html", guide_page(members))] + rest


def make_zip(site, version, out):
    del version  # in the name only
    date = max(epoch(), 315532800)  # zip cannot say anything before 1980
    date_time = time.gmtime(date)[:6]
    members = [("temarik/", None)]
    files = site_files(site)
    named_after_content = sum(1 for n in files if NAMED_AFTER_CONTENT.search(n))
    # The hosts' files name the new build's files, and go with its pages.
    members += [(f"temarik/{n}", (site / n).read_bytes()) for n in files[:named_after_content]]
    members += [(f"temarik/{n}", data) for n, data in for_static_hosts(site)]
    members += [(f"temarik/{n}", (site / n).read_bytes()) for n in files[named_after_content:]]
    members += beside_the_site(site)
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, data in members:
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, so that the modes below count
            if data is None:
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)
    write_whole(out, buffer.getvalue())


def write_beside(site, folder):
    """The pages of the zip beside temarik/, written into folder."""
    for name, data in beside_the_site(site):
        if name.endswith(".html"):
            write_whole(Path(folder) / name, data)


# The Debian package ----------------------------------------------------

def control_text(version, installed_kib):
    template = (HERE / "control").read_text()
    return template.replace("@VERSION@", version).replace("@INSTALLED_SIZE@", str(installed_kib))


def copyright_text(site):
    """The program's copyright file, with the print page's QR code library
    under the same licence as the program, and, for the face, the licence
    the site carries beside it, in Debian's machine-readable form."""
    program = (SOURCE / "packaging" / "copyright").read_text().rstrip("\n")
    licence = [line.rstrip() for line in (site / "temarik-gothic-LICENSE.txt").read_text().splitlines()]
    while licence and not licence[-1]:
        licence.pop()
    body = "\n".join(f" {line}" if line else " ." for line in licence)
    codes = (f"\n\nFiles: usr/share/{PACKAGE}/qrcodegen*\n"
             "Copyright: Project Nayuki (QR Code generator library 1.8.0)\n"
             " 2022 Kirill Maltsev (its npm package nayuki-qr-code-generator)\n"
             "License: Expat")
    face = (f"\n\nFiles: usr/share/{PACKAGE}/temarik-gothic*\n"
            "Copyright: 2003 Information-technology Promotion Agency, Japan (IPA)\n"
            "License: IPA\n\n"
            f"License: IPA\n{body}\n")
    return program + codes + face


def gzip_n(data):
    buffer = io.BytesIO()
    with gzip.GzipFile(fileobj=buffer, mode="wb", compresslevel=9, mtime=0, filename="") as f:
        f.write(data)
    return buffer.getvalue()


def tar_xz(entries, date):
    """entries: (path, bytes or None for a folder, mode), in order."""
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.GNU_FORMAT) as tar:
        for name, data, mode in entries:
            info = tarfile.TarInfo(name)
            info.mtime = date
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            info.mode = mode
            if data is None:
                info.type = tarfile.DIRTYPE
                tar.addfile(info)
            else:
                info.size = len(data)
                tar.addfile(info, io.BytesIO(data))
    return lzma.compress(raw.getvalue(), preset=9)


def ar(members, date):
    out = [b"!<arch>\n"]
    for name, data in members:
        header = f"{name:<16}{date:<12}{0:<6}{0:<6}{0o100644:<8o}{len(data):<10}`\n"
        out += [header.encode(), data, b"\n" if len(data) % 2 else b""]
    return b"".join(out)


def make_deb(site, version, out):
    date = epoch()
    files = [(f"usr/share/{PACKAGE}/{n}", (site / n).read_bytes()) for n in site_files(site)]
    guide = gzip_n((SOURCE / "docs" / "teachers.ja.md").read_bytes())
    docs = [
        (f"usr/share/doc/{PACKAGE}/changelog.gz", gzip_n((SOURCE / "packaging" / "changelog").read_bytes())),
        (f"usr/share/doc/{PACKAGE}/copyright", copyright_text(site).encode()),
        (f"usr/share/doc/{PACKAGE}/teachers.ja.md.gz", guide),
        (f"usr/share/lintian/overrides/{PACKAGE}", (HERE / "lintian-overrides").read_bytes()),
    ]
    conffiles = sorted(installed_snippets().items())
    # The configuration first, the documents, then the site with its page last.
    ordered = conffiles + docs + files
    folders = []
    for name, _ in ordered:
        parts = name.split("/")[:-1]
        for i in range(1, len(parts) + 1):
            folder = "/".join(parts[:i])
            if folder not in folders:
                folders.append(folder)
    entries = [("./", None, 0o755)]
    entries += [(f"./{f}/", None, 0o755) for f in sorted(folders)]
    entries += [(f"./{name}", data, 0o644) for name, data in ordered]
    data_tar = tar_xz(entries, date)

    installed_kib = sum((len(d) + 1023) // 1024 for _, d in ordered) + len(folders)
    md5sums = "".join(f"{hashlib.md5(d).hexdigest()}  {n}\n" for n, d in sorted(docs + files))
    control = [
        ("./", None, 0o755),
        ("./conffiles", "".join(f"/{n}\n" for n, _ in conffiles).encode(), 0o644),
        ("./control", control_text(version, installed_kib).encode(), 0o644),
        ("./md5sums", md5sums.encode(), 0o644),
    ]
    control += [(f"./{script}", (HERE / script).read_bytes(), 0o755) for script in ("postinst", "postrm", "prerm")]
    deb = ar([("debian-binary", b"2.0\n"), ("control.tar.xz", tar_xz(control, date)),
              ("data.tar.xz", data_tar)], date)
    write_whole(out, deb)


def write_whole(out, data):
    """Written aside and moved into place: no half-written file under the name."""
    out = Path(out)
    part = out.with_name(out.name + ".part")
    part.write_bytes(data)
    part.chmod(0o644)
    part.replace(out)


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("zip", "deb", "beside", "hosts"):
        sys.exit(__doc__.split("\n\n")[1])
    kind, site, version, out = sys.argv[1], Path(sys.argv[2]), sys.argv[3], sys.argv[4]
    if not (site / "index.html").is_file():
        sys.exit(f"pack_web: {site} holds no built site")
    if not re.fullmatch(r"[0-9][A-Za-z0-9.+~-]*", version):
        sys.exit(f"pack_web: {version!r} is not a Debian version")
    if kind == "beside":
        write_beside(site, out)
    elif kind == "hosts":
        write_hosts(site, out)
    else:
        (make_zip if kind == "zip" else make_deb)(site, version, out)


if __name__ == "__main__":
    main()
