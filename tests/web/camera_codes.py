"""The QR codes of a printed PDF read as a tablet's camera meets the paper:
each page made a picture at 150 dpi as printed, and as photocopies shrunk
to B5 (86 %) and to two pages a sheet (71 %), slightly blurred, turned a
few degrees and saved as JPEG, as a camera app keeps what it sees. ZXing
(close to how phone and tablet cameras read) reads every picture, zbar
the one as printed.

Usage: camera_codes.py SHEETS.pdf OUT_DIR
Prints, as JSON, for each picture's name, the texts each reader found on
each page, in page order; the pictures stay in OUT_DIR to be looked at."""
import json
import pathlib
import subprocess
import sys
import tempfile

import zxingcpp
from PIL import Image, ImageFilter

PRINTED_DPI = 300
CAMERA_DPI = 150
# What a copier and a camera do to the paper: the copy's scale, a blur of
# about 0.2 mm, a turn of a few degrees.
BLUR_MM = 0.2
COPIES = {
    "B5 copy": {"scale": 0.86, "turn": 4.0},
    "2-up copy": {"scale": 0.71, "turn": -3.0},
}


def pages(pdf, dpi, folder):
    prefix = pathlib.Path(folder) / f"page-{dpi}"
    subprocess.run(["pdftoppm", "-r", str(dpi), "-gray", "-png", pdf, str(prefix)], check=True)
    found = sorted(prefix.parent.glob(f"{prefix.name}-*.png"), key=lambda p: int(p.stem.rsplit("-", 1)[1]))
    return [Image.open(p).convert("L") for p in found]


def photographed_copy(page, scale, turn):
    """A page printed at PRINTED_DPI, copied at `scale`, then seen by a
    camera at CAMERA_DPI: blurred, turned on the table, on white."""
    width, height = page.size
    copy = page.resize((round(width * scale), round(height * scale)), Image.LANCZOS)
    copy = copy.filter(ImageFilter.GaussianBlur(BLUR_MM / 25.4 * PRINTED_DPI))
    copy = copy.rotate(turn, resample=Image.BICUBIC, expand=True, fillcolor=255)
    to_camera = CAMERA_DPI / PRINTED_DPI
    return copy.resize((round(copy.width * to_camera), round(copy.height * to_camera)), Image.LANCZOS)


def zxing_reads(picture):
    return [r.text for r in zxingcpp.read_barcodes(picture, formats=zxingcpp.BarcodeFormat.QRCode)]


def zbar_reads(file):
    done = subprocess.run(["zbarimg", "--raw", "-q", "-Sdisable", "-Sqrcode.enable", str(file)],
                          capture_output=True, text=True)
    # 4: no code found.
    if done.returncode not in (0, 4):
        raise RuntimeError(f"zbarimg {file}: {done.returncode} {done.stderr}")
    return [line for line in done.stdout.split("\n") if line]


def main(pdf, out):
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    read = {"150 dpi": {"zxing": [], "zbar": []}, **{name: {"zxing": []} for name in COPIES}}
    with tempfile.TemporaryDirectory() as scratch:
        for n, page in enumerate(pages(pdf, CAMERA_DPI, scratch), 1):
            file = out / f"page{n}-150dpi.png"
            page.save(file)
            read["150 dpi"]["zxing"].append(zxing_reads(page))
            read["150 dpi"]["zbar"].append(zbar_reads(file))
        for n, page in enumerate(pages(pdf, PRINTED_DPI, scratch), 1):
            for name, copy in COPIES.items():
                file = out / f"page{n}-{name.replace(' ', '-')}.jpg"
                photographed_copy(page, **copy).save(file, quality=60)
                read[name]["zxing"].append(zxing_reads(Image.open(file)))
    json.dump(read, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(*sys.argv[1:])
