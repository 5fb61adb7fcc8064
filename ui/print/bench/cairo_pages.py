"""The yardstick of the PDF benchmark: the same chart grid pages drawn
through cairo's PDF surface. Reads the page description written by
pdf-bench.ts and prints, as JSON, the seconds of each run and the file size."""
import io
import json
import sys
import time

import cairo


def marker(rgb):
    light = 0.299 * rgb["r"] + 0.587 * rgb["g"] + 0.114 * rgb["b"] > 140
    return (0, 0, 0) if light else (1, 1, 1)


def trace(ctx, path, x0, y0, size):
    s = size / 100
    for p in path:
        c = p["c"]
        if c == "M":
            ctx.move_to(x0 + p["x"] * s, y0 + p["y"] * s)
        elif c == "L":
            ctx.line_to(x0 + p["x"] * s, y0 + p["y"] * s)
        elif c == "C":
            ctx.curve_to(x0 + p["x1"] * s, y0 + p["y1"] * s, x0 + p["x2"] * s, y0 + p["y2"] * s,
                         x0 + p["x"] * s, y0 + p["y"] * s)
        else:
            ctx.close_path()


def write(spec):
    out = io.BytesIO()
    surface = cairo.PDFSurface(out, spec["pageWidth"], spec["pageHeight"])
    ctx = cairo.Context(surface)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    cols, rows, cell = spec["cols"], spec["rows"], spec["cell"]
    left, top = spec["left"], spec["top"]
    palette, symbols = spec["palette"], spec["symbols"]
    markers = [marker(rgb) for rgb in palette]
    # Each symbol's path is built once in the 100-unit box and placed by the matrix.
    paths = []
    for path in symbols:
        trace(ctx, path, 0, 0, 100)
        paths.append(ctx.copy_path())
        ctx.new_path()
    sans = cairo.ToyFontFace("Schibsted Grotesk")
    mono = cairo.ToyFontFace("IBM Plex Mono")
    size = cell * 0.75
    inset = (cell - size) / 2
    pages = spec["pages"]
    for index, keys in enumerate(pages):
        ctx.set_source_rgb(0, 0, 0)
        ctx.set_font_face(sans)
        ctx.set_font_size(12)
        ctx.move_to(left, top - 16)
        ctx.show_text(f"Chart page {index + 1} of {len(pages)}")

        image = cairo.ImageSurface(cairo.FORMAT_RGB24, cols, rows)
        stride = image.get_stride()
        data = bytearray(stride * rows)
        for i, k in enumerate(keys):
            r, c = divmod(i, cols)
            at = r * stride + 4 * c
            rgb = palette[k]
            data[at:at + 4] = bytes((rgb["b"], rgb["g"], rgb["r"], 255))
        image.get_data()[:] = data
        image.mark_dirty()
        ctx.save()
        ctx.translate(left, top)
        ctx.scale(cell, cell)
        ctx.set_source_surface(image, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_NEAREST)
        ctx.paint()
        ctx.restore()

        scale = size / 100
        for i, k in enumerate(keys):
            r, c = divmod(i, cols)
            ctx.set_source_rgb(*markers[k])
            ctx.set_matrix(cairo.Matrix(scale, 0, 0, scale, left + c * cell + inset, top + r * cell + inset))
            ctx.append_path(paths[k])
            ctx.identity_matrix()
            ctx.fill()

        ctx.set_source_rgb(60 / 255, 60 / 255, 60 / 255)
        for c in range(cols + 1):
            ctx.set_line_width(1 if c % 10 == 0 else 0.3)
            ctx.move_to(left + c * cell, top)
            ctx.line_to(left + c * cell, top + rows * cell)
            ctx.stroke()
        for r in range(rows + 1):
            ctx.set_line_width(1 if r % 10 == 0 else 0.3)
            ctx.move_to(left, top + r * cell)
            ctx.line_to(left + cols * cell, top + r * cell)
            ctx.stroke()

        ctx.set_source_rgb(0, 0, 0)
        ctx.set_font_face(mono)
        ctx.set_font_size(4)
        for c in range(cols):
            ctx.move_to(left + c * cell + 1, top - 2)
            ctx.show_text(str(c + 1))
        ctx.set_font_size(5)
        for r in range(rows):
            ctx.move_to(left - 14, top + (r + 1) * cell - 2)
            ctx.show_text(str(rows - r))
        ctx.show_page()
    surface.finish()
    return out.getvalue()


def main():
    with open(sys.argv[1]) as f:
        spec = json.load(f)
    runs = int(sys.argv[2])
    output = sys.argv[3] if len(sys.argv) > 3 else None
    write(spec)  # warm-up, as the other side gets
    seconds = []
    size = 0
    for _ in range(runs):
        start = time.perf_counter()
        data = write(spec)
        seconds.append(time.perf_counter() - start)
        size = len(data)
    if output:
        with open(output, "wb") as f:
            f.write(data)
    print(json.dumps({"seconds": seconds, "bytes": size}))


main()
