"""The yardstick of the lettering benchmark: FreeType (through Pillow) drawing
the same words at a pixel height. Reads a list of jobs as JSON on standard
input: {name, font, px, text, angle, runs, repeat}; each run draws the text
`repeat` times (all lines, rotated by `angle` degrees when not 0) into an
8-bit picture. Answers, per job, the run times in ms and the pixels at
least half covered in the last picture."""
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


results = []
for job in json.load(sys.stdin):
    font = ImageFont.truetype(job["font"], job["px"])
    times = []
    picture = None
    for _ in range(job["runs"]):
        start = time.perf_counter()
        for _ in range(job.get("repeat", 1)):
            for text in job["texts"]:
                picture = draw(font, text)
                if job.get("angle"):
                    picture = picture.rotate(-job["angle"], expand=True)
        times.append((time.perf_counter() - start) * 1000)
    ink = sum(picture.histogram()[128:])
    results.append({"name": job["name"], "times": times, "ink": ink})
json.dump(results, sys.stdout)
