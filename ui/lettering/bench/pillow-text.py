"""The yardstick of the lettering benchmark: FreeType (through Pillow) drawing
the same words at a pixel height. Reads a list of jobs as JSON on standard
input: {name, font, px, text, angle, runs, repeat}; each run draws the text
`repeat` times (all lines, rotated by `angle` degrees when not 0) into an
8-bit picture. Answers, per job, the run times in ms and the pixels at
least half covered in the last picture.

With --serve, reads one list of jobs a line and answers each line at once
with one line {ms, ink}: the time of drawing every job of the list once,
and the ink of the last picture, so that a benchmark can time its own runs
and these turn about."""
import json
import sys
import time

from PIL import Image, ImageDraw, ImageFont


def draw(font, text):
    left, top, right, bottom = font.getbbox(text) if "\n" not in text else ImageDraw.Draw(
        Image.new("L", (1, 1))).multiline_textbbox((0, 0), text, font=font)
    picture = Image.new("L", (max(1, right - left), max(1, bottom - top)))
    ImageDraw.Draw(picture).multiline_text((-left, -top), text, font=font, fill=255)
    return picture


fonts = {}


def font_of(job):
    key = (job["font"], job["px"])
    if key not in fonts:
        fonts[key] = ImageFont.truetype(job["font"], job["px"])
    return fonts[key]


def run(job):
    """Draws the job's texts `repeat` times; answers the last picture."""
    font = font_of(job)
    picture = None
    for _ in range(job.get("repeat", 1)):
        for text in job["texts"]:
            picture = draw(font, text)
            if job.get("angle"):
                picture = picture.rotate(-job["angle"], expand=True)
    return picture


def ink(picture):
    return sum(picture.histogram()[128:])


if sys.argv[1:] == ["--serve"]:
    for line in sys.stdin:
        jobs = json.loads(line)
        for job in jobs:
            font_of(job)
        start = time.perf_counter()
        pictures = [run(job) for job in jobs]
        ms = (time.perf_counter() - start) * 1000
        print(json.dumps({"ms": ms, "ink": ink(pictures[-1])}), flush=True)
else:
    results = []
    for job in json.load(sys.stdin):
        font_of(job)
        times = []
        picture = None
        for _ in range(job["runs"]):
            start = time.perf_counter()
            picture = run(job)
            times.append((time.perf_counter() - start) * 1000)
        results.append({"name": job["name"], "times": times, "ink": ink(picture)})
    json.dump(results, sys.stdout)
