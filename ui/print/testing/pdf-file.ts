import type { PdfPage } from "../pdf/write-pdf";
import { qpdfCheck, writeTemp } from "./tools";
import type { PathCommand } from "../core/target";

/** Writes the file to the temporary folder and has qpdf check it; every test file goes through here. */
export function writeChecked(name: string, bytes: Uint8Array): string {
  const path = writeTemp(name, bytes);
  qpdfCheck(path);
  return path;
}

export function latin1(bytes: Uint8Array): string {
  return Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength).toString("latin1");
}

/** The xref offset of the file, read from the trailer. */
export function startXref(text: string): number {
  return Number(/startxref\n(\d+)\n%%EOF\n$/.exec(text)![1]);
}

/** Each object's body by number, found through the cross-reference table (the file read as latin1). */
export function objectBodies(bytes: Uint8Array): Map<number, string> {
  const text = latin1(bytes);
  const xref = startXref(text);
  const count = Number(/^xref\n0 (\d+)\n/.exec(text.slice(xref))![1]);
  const entries = text
    .slice(xref)
    .split("\n")
    .slice(3, 3 + count - 1);
  const bodies = new Map<number, string>();
  entries.forEach((entry, i) => {
    const offset = Number(entry.slice(0, 10));
    const head = `${i + 1} 0 obj\n`;
    const start = offset + head.length;
    bodies.set(i + 1, text.slice(start, text.indexOf("\nendobj\n", start)));
  });
  return bodies;
}

/** The number of the object a dictionary entry refers to ("/Key N 0 R"). */
export function refOf(body: string, key: string): number {
  const match = new RegExp(`/${key} (\\d+) 0 R`).exec(body);
  if (!match) throw new Error(`no /${key} reference in ${body.slice(0, 200)}`);
  return Number(match[1]);
}

/** The data of an uncompressed stream object's body. */
export function streamData(body: string): string {
  return body.slice(body.indexOf("\nstream\n") + 8, body.lastIndexOf("\nendstream"));
}

/**
 * Test symbol outlines in the 100-unit box: a square ring whose hole shows
 * the even-odd fill, and for odd indices a triangle.
 */
export function testSymbolPath(index: number): PathCommand[] {
  if (index % 2 === 1)
    return [{ c: "M", x: 50, y: 0 }, { c: "L", x: 100, y: 100 }, { c: "L", x: 0, y: 100 }, { c: "Z" }];
  const square = (a: number, b: number): PathCommand[] => [
    { c: "M", x: a, y: a },
    { c: "L", x: b, y: a },
    { c: "L", x: b, y: b },
    { c: "C", x1: b, y1: b, x2: a, y2: b, x: a, y: b },
    { c: "Z" },
  ];
  return [...square(0, 100), ...square(25, 75)];
}

const ink = { r: 28, g: 25, b: 22 };

/** A checkerboard RGBA picture with a gradient in its alpha. */
export function testPicture(size: number): Uint8Array {
  const rgba = new Uint8Array(size * size * 4);
  for (let p = 0; p < size * size; p++) {
    const dark = ((p % size) + Math.floor(p / size)) % 2 === 0;
    rgba.set([dark ? 200 : 20, 90, dark ? 30 : 220, Math.round((255 * (p % size)) / (size - 1))], 4 * p);
  }
  return rgba;
}

/** Pages that use every operation of the PDF target: text in all four fonts, symbols, pictures, alpha and lines. */
export function samplePages(): PdfPage[] {
  const cells = Uint8Array.from({ length: 8 * 6 * 3 }, (_, i) => (i * 37) % 256);
  const picture = testPicture(16);
  return [
    {
      width: 612,
      height: 792,
      draw(t) {
        t.text("Chart of the month: Größe 40 (é)", 36, 60, "sansBold", 18, ink);
        t.text("Designed with care", 36, 84, "sans", 11, ink);
        t.text("Row 12: K3, P2 — 100%", 36, 104, "mono", 10, { r: 180, g: 0, b: 0 });
        t.text("Total 1 234", 36, 120, "monoBold", 10, ink);
        t.cellsImage(36, 140, 160, 120, 8, 6, cells);
        for (let i = 0; i <= 8; i++) t.line(36 + 20 * i, 140, 36 + 20 * i, 260, ink, i % 4 === 0 ? 1 : 0.4);
        for (let s = 0; s < 6; s++) t.symbol(s, 40 + 20 * s, 144, 12, ink);
        t.symbol(300, 40, 164, 12, { r: 255, g: 255, b: 255 });
        t.image(220, 140, 120, 120, 16, 16, picture);
        t.image(360, 140, 120, 120, 16, 16, picture, 0.5);
        t.fillRect(36, 280, 200, 20, { r: 240, g: 200, b: 40 }, 0.25);
        t.polygon([300, 280, 340, 280, 320, 310], { r: 10, g: 120, b: 60 });
        t.strokeRect(36, 320, 200, 60, ink, 0.5);
        t.line(36, 400, 236, 400, ink, 0.5, [3, 2]);
        t.hiddenText?.("buyer: Ann (1)", 36, 780, 4);
      },
    },
    {
      width: 792,
      height: 612,
      draw(t) {
        t.text("Page two reuses fonts, symbols and the picture", 36, 60, "sans", 12, ink);
        t.symbol(1, 36, 80, 20, ink);
        t.image(36, 120, 60, 60, 16, 16, picture);
      },
    },
  ];
}
