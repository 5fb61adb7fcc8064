"""The yardstick of the PDF benchmark: the same chart grid or letter grid
pages, or pages recorded as the print target's calls, drawn through cairo's
PDF surface. Reads the page description written by pdf-bench.ts or
garment-pdf-bench.ts; see main for how the benchmarks drive it."""
import base64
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


def symbol_paths(ctx, symbols):
    """Each symbol's path built once in the 100-unit box, placed later by the matrix."""
    paths = []
    for path in symbols:
        trace(ctx, path, 0, 0, 100)
        paths.append(ctx.copy_path())
        ctx.new_path()
    return paths


def write_chart(spec):
    out = io.BytesIO()
    surface = cairo.PDFSurface(out, spec["pageWidth"], spec["pageHeight"])
    ctx = cairo.Context(surface)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    cols, rows, cell = spec["cols"], spec["rows"], spec["cell"]
    left, top = spec["left"], spec["top"]
    palette, symbols = spec["palette"], spec["symbols"]
    markers = [marker(rgb) for rgb in palette]
    paths = symbol_paths(ctx, symbols)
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


def rgb(c):
    return (c["r"] / 255, c["g"] / 255, c["b"] / 255)


def number_step(cell, spacing):
    return next((s for s in (1, 5, 10, 20, 50, 100, 200, 500) if s * cell >= spacing), 1000)


def write_letters(spec):
    out = io.BytesIO()
    surface = cairo.PDFSurface(out, spec["pageWidth"], spec["pageHeight"])
    ctx = cairo.Context(surface)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    cols, rows, cell = spec["cols"], spec["rows"], spec["cell"]
    left, top, z = spec["left"], spec["top"], spec["numberSize"]
    grid_w, grid_h = cols * cell, rows * cell
    colors = {name: rgb(c) for name, c in spec["colors"].items()}
    widths = spec["widths"]
    keys = [(k["label"], k["symbol"], rgb(k["ink"])) for k in spec["keys"]]
    paths = symbol_paths(ctx, spec["symbols"])
    sans = cairo.ToyFontFace("Schibsted Grotesk")
    mono = cairo.ToyFontFace("IBM Plex Mono")
    mono_bold = cairo.ToyFontFace("IBM Plex Mono", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    side = cell * 0.78
    inset = (cell - side) / 2
    scale = side / 100

    def number(text, x, y, align):
        width = ctx.text_extents(text).x_advance
        ctx.move_to(x - width / 2 if align == "center" else x - width if align == "right" else x, y)
        ctx.show_text(text)

    def line(x1, y1, x2, y2):
        ctx.move_to(x1, y1)
        ctx.line_to(x2, y2)
        ctx.stroke()

    pages = spec["pages"]
    for index, cells in enumerate(pages):
        ctx.set_source_rgb(*colors["title"])
        ctx.set_font_face(sans)
        ctx.set_font_size(12)
        ctx.move_to(left, top - 30)
        ctx.show_text(f"Letter chart page {index + 1} of {len(pages)}")

        ctx.set_font_face(mono_bold)
        for r in range(rows):
            y = top + r * cell
            for c in range(cols):
                k = cells[r * cols + c]
                if k == 0:
                    continue
                label, symbol, ink = keys[k]
                x = left + c * cell
                ctx.set_source_rgb(*ink)
                if symbol >= 0:
                    ctx.set_matrix(cairo.Matrix(scale, 0, 0, scale, x + inset, y + inset))
                    ctx.append_path(paths[symbol])
                    ctx.identity_matrix()
                    ctx.fill()
                    continue
                size = max(1, min(cell * 0.62, cell * 0.9 / (0.6 * max(1, len(label)))))
                ctx.set_font_size(size)
                width = ctx.text_extents(label).x_advance
                ctx.move_to(x + (cell - width) / 2, y + cell / 2 + size * 0.36)
                ctx.show_text(label)

        ctx.set_source_rgb(*colors["minor"])
        ctx.set_line_width(widths["minor"])
        for k in range(1, cols):
            if k % 10:
                line(left + k * cell, top, left + k * cell, top + grid_h)
        for k in range(1, rows):
            if k % 10:
                line(left, top + k * cell, left + grid_w, top + k * cell)
        ctx.set_source_rgb(*colors["major"])
        ctx.set_line_width(widths["major"])
        for k in range(10, cols, 10):
            line(left + k * cell, top, left + k * cell, top + grid_h)
        for k in range(10, rows, 10):
            line(left, top + k * cell, left + grid_w, top + k * cell)
        ctx.set_line_width(widths["border"])
        ctx.rectangle(left, top, grid_w, grid_h)
        ctx.stroke()

        ctx.set_source_rgb(*colors["numbers"])
        ctx.set_font_face(mono)
        ctx.set_font_size(z)
        row_step = number_step(cell, 1.6 * z)
        col_step = number_step(cell, ctx.text_extents(str(cols)).x_advance + 3)
        for r in range(rows):
            n = rows - r
            if n % row_step and not (n == 1 and row_step <= 5):
                continue
            y = top + (r + 0.5) * cell + 0.35 * z
            number(str(n), left - 3, y, "right")
            number(str(n), left + grid_w + 3, y, "left")
        for c in range(cols):
            n = c + 1
            if n % col_step and not (n == 1 and col_step <= 5):
                continue
            x = left + (c + 0.5) * cell
            number(str(n), x, top - 3, "center")
            number(str(n), x, top + grid_h + z + 2, "center")
        ctx.show_page()
    surface.finish()
    return out.getvalue()


FACES = {
    "sans": ("Schibsted Grotesk", cairo.FONT_WEIGHT_NORMAL),
    "sansBold": ("Schibsted Grotesk", cairo.FONT_WEIGHT_BOLD),
    "mono": ("IBM Plex Mono", cairo.FONT_WEIGHT_NORMAL),
    "monoBold": ("IBM Plex Mono", cairo.FONT_WEIGHT_BOLD),
}


def rgb_surface(cols, rows, data):
    """Cells of 3 bytes each as a cairo picture (blue, green, red, unused per pixel)."""
    image = cairo.ImageSurface(cairo.FORMAT_RGB24, cols, rows)
    stride = image.get_stride()
    out = bytearray(stride * rows)
    for r in range(rows):
        line = bytearray(4 * cols)
        row = data[3 * cols * r:3 * cols * (r + 1)]
        line[0::4], line[1::4], line[2::4] = row[2::3], row[1::3], row[0::3]
        out[r * stride:r * stride + 4 * cols] = line
    image.get_data()[:] = out
    image.mark_dirty()
    return image


def rgba_surface(width, height, data):
    """An RGBA picture as cairo's premultiplied ARGB."""
    image = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    stride = image.get_stride()
    out = bytearray(stride * height)
    opaque = data[3::4].count(255) == width * height
    for r in range(height):
        row = bytearray(data[4 * width * r:4 * width * (r + 1)])
        if not opaque:
            for p in range(0, len(row), 4):
                a = row[p + 3]
                for k in range(3):
                    row[p + k] = (row[p + k] * a + 127) // 255
        line = bytearray(4 * width)
        line[0::4], line[1::4], line[2::4], line[3::4] = row[2::4], row[1::4], row[0::4], row[3::4]
        out[r * stride:r * stride + 4 * width] = line
    image.get_data()[:] = out
    image.mark_dirty()
    return image


def picture(ctx, image, x, y, w, h, cols, rows, alpha=1, nearest=True):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(w / cols, h / rows)
    ctx.set_source_surface(image, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_NEAREST if nearest else cairo.FILTER_GOOD)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def write_ops(spec):
    """Pages recorded as the print target's calls, played through cairo."""
    out = io.BytesIO()
    pages = spec["pages"]
    surface = cairo.PDFSurface(out, pages[0]["width"], pages[0]["height"])
    ctx = cairo.Context(surface)
    faces = {k: cairo.ToyFontFace(name, cairo.FONT_SLANT_NORMAL, weight) for k, (name, weight) in FACES.items()}
    indices = sorted(int(k) for k in spec["symbols"])
    paths = dict(zip(indices, symbol_paths(ctx, [spec["symbols"][str(i)] for i in indices])))
    blobs = spec["blobs"]
    for page in pages:
        surface.set_size(page["width"], page["height"])
        for op in page["ops"]:
            name, args = op[0], op[1:]
            if name == "fillRect":
                x, y, w, h, c, a = (args + [1])[:6]
                ctx.set_source_rgba(*rgb(c), 1 if a is None else a)
                ctx.rectangle(x, y, w, h)
                ctx.fill()
            elif name == "strokeRect":
                x, y, w, h, c, width = args
                ctx.set_source_rgb(*rgb(c))
                ctx.set_line_width(width)
                ctx.set_dash([])
                ctx.rectangle(x, y, w, h)
                ctx.stroke()
            elif name == "line":
                x1, y1, x2, y2, c, width, dash = (args + [None])[:7]
                ctx.set_source_rgb(*rgb(c))
                ctx.set_line_width(width)
                ctx.set_dash(dash or [])
                ctx.move_to(x1, y1)
                ctx.line_to(x2, y2)
                ctx.stroke()
            elif name == "polygon":
                points, c, a = (args + [1])[:3]
                ctx.set_source_rgba(*rgb(c), 1 if a is None else a)
                ctx.move_to(points[0], points[1])
                for i in range(2, len(points), 2):
                    ctx.line_to(points[i], points[i + 1])
                ctx.close_path()
                ctx.fill()
            elif name == "text":
                text, x, y, font, size, c = args
                ctx.set_source_rgb(*rgb(c))
                ctx.set_font_face(faces[font])
                ctx.set_font_size(size)
                ctx.move_to(x, y)
                ctx.show_text(text)
            elif name == "symbol":
                index, x, y, size, c = args
                if index in paths:
                    ctx.set_source_rgb(*rgb(c))
                    ctx.set_matrix(cairo.Matrix(size / 100, 0, 0, size / 100, x, y))
                    ctx.append_path(paths[index])
                    ctx.identity_matrix()
                    ctx.fill()
            elif name == "cellsImage":
                x, y, w, h, cols, rows, blob = args
                picture(ctx, rgb_surface(cols, rows, blobs[blob]), x, y, w, h, cols, rows)
            elif name == "image":
                x, y, w, h, pw, ph, blob, a = (args + [1])[:8]
                picture(ctx, rgba_surface(pw, ph, blobs[blob]), x, y, w, h, pw, ph, 1 if a is None else a, False)
        ctx.show_page()
    surface.finish()
    return out.getvalue()


def main():
    """Arguments: the kind of pages (chart or letters), the page description
    and where to save the file. Writes the file once (which also warms up),
    says so, then writes the pages again for each line read and answers each
    with the seconds it took and the file size."""
    write = {"chart": write_chart, "letters": write_letters, "ops": write_ops}[sys.argv[1]]
    with open(sys.argv[2]) as f:
        spec = json.load(f)
    if "blobs" in spec:
        spec["blobs"] = [base64.b64decode(b) for b in spec["blobs"]]
    with open(sys.argv[3], "wb") as f:
        f.write(write(spec))
    print(json.dumps({"ready": True}), flush=True)
    for _ in sys.stdin:
        start = time.perf_counter()
        data = write(spec)
        seconds = time.perf_counter() - start
        print(json.dumps({"seconds": seconds, "bytes": len(data)}), flush=True)


main()
