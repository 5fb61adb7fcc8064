import { describe, expect, it, vi } from "vitest";
import { loadTestPrintFonts } from "../testing/print-font-files";
import {
  latin1,
  objectBodies,
  refOf,
  samplePages,
  startXref,
  streamData,
  testSymbolPath,
  writeChecked,
} from "../testing/pdf-file";
import { run } from "../testing/tools";
import { PdfWriteError } from "../core/errors";
import { defaultDeflater } from "./deflate";
import { writePdf, type PdfPage, type WritePdfOptions } from "./write-pdf";

const fonts = loadTestPrintFonts();
const created = new Date(Date.UTC(2025, 4, 17, 9, 30, 0));
const write = (pages: readonly PdfPage[], options: Partial<WritePdfOptions> = {}) =>
  writePdf(pages, fonts, {
    symbolPath: testSymbolPath,
    deflate: defaultDeflater,
    info: { creationDate: created },
    ...options,
  });

/** FNV-1a written out here on its own, to check the file identifier independently. */
function fnv(units: ArrayLike<number>, h = 0x811c9dc5): number {
  for (let i = 0; i < units.length; i++) h = Number((BigInt((h ^ units[i]) >>> 0) * 16777619n) % 4294967296n);
  return h;
}
const units = (text: string) => Array.from(text, (c) => c.charCodeAt(0));

describe("writePdf file layout", () => {
  it("writes the header, 20-byte cross-reference entries, the trailer and a content-derived /ID", async () => {
    const bytes = await write(samplePages(), { info: { title: "Sample", creationDate: created } });
    writeChecked("layout.pdf", bytes);
    const text = latin1(bytes);
    expect([...bytes.subarray(0, 15)]).toEqual([...Buffer.from("%PDF-1.7\n"), 0x25, 0xe2, 0xe3, 0xcf, 0xd3, 0x0a]);

    const xref = startXref(text);
    const [, count] = /^xref\n0 (\d+)\n/.exec(text.slice(xref))!.map(Number);
    const table = text.slice(xref + `xref\n0 ${count}\n`.length, text.indexOf("trailer\n", xref));
    expect(table.length).toBe(20 * count);
    expect(table.slice(0, 20)).toBe("0000000000 65535 f \n");
    for (let n = 1; n < count; n++) {
      const entry = table.slice(20 * n, 20 * n + 20);
      expect(entry).toMatch(/^\d{10} 00000 n \n$/);
      expect(text.startsWith(`${n} 0 obj\n`, Number(entry.slice(0, 10)))).toBe(true);
    }

    const bodies = [...objectBodies(bytes).values()];
    let h = 0x811c9dc5;
    for (const body of bodies) h = fnv(Buffer.from(body, "latin1"), h);
    const hex = (v: number) => v.toString(16).padStart(8, "0");
    const id = hex(h) + hex(fnv(units(String(count - 1)), h)) + hex(fnv(units("a"), h)) + hex(fnv(units("b"), h));
    expect(text.slice(text.indexOf("trailer\n"))).toBe(
      `trailer\n<< /Size ${count} /Root 1 0 R /Info 2 0 R /ID [<${id}> <${id}>] >>\nstartxref\n${xref}\n%%EOF\n`,
    );
  });

  it("gives the same bytes for the same pages and creation date, and differs only in date and /ID otherwise", async () => {
    const first = await write(samplePages());
    const again = await write(samplePages());
    expect(Buffer.compare(first, again)).toBe(0);
    const later = await write(samplePages(), { info: { creationDate: new Date(Date.UTC(2026, 0, 1)) } });
    writeChecked("later.pdf", later);
    const strip = (b: Uint8Array) =>
      latin1(b)
        .replace(/\(D:\d{14}Z\)/, "")
        .replace(/\/ID \[<\w+> <\w+>\]/, "");
    expect(strip(later)).toBe(strip(first));
    expect(latin1(later)).not.toBe(latin1(first));
  });

  it("keeps streams of 64 bytes or less uncompressed even with a deflater", async () => {
    const rects = (...corners: Array<[number, number]>): PdfPage => ({
      width: 100,
      height: 100,
      draw: (t) => corners.forEach(([x, y]) => t.fillRect(x, y, 10, 10, { r: 0, g: 0, b: 0 })),
    });
    const pages = [rects([0, 0], [0.25, 0], [0.5, 0.5]), rects([0, 0], [0.5, 0.5], [0.5, 0.5])];
    const contentsOf = (bytes: Uint8Array) => {
      const bodies = objectBodies(bytes);
      return [...bodies.values()]
        .filter((b) => b.startsWith("<< /Type /Page "))
        .map((b) => bodies.get(refOf(b, "Contents"))!);
    };
    expect(contentsOf(await write(pages, { deflate: null })).map((b) => streamData(b).length)).toEqual([64, 65]);
    const bytes = await write(pages);
    writeChecked("small-streams.pdf", bytes);
    const [small, large] = contentsOf(bytes);
    expect(small).toMatch(/^<< {2}\/Length 64 >>\nstream\n/);
    expect(large).toMatch(/^<< {2}\/Filter \/FlateDecode \/Length \d+ >>\nstream\n/);
  });

  it("writes a valid file without compression, with the text still readable", async () => {
    const bytes = await write(samplePages(), { deflate: null });
    const path = writeChecked("uncompressed.pdf", bytes);
    expect(latin1(bytes)).not.toContain("/FlateDecode");
    expect(run("pdftotext", [path, "-"])).toContain("Chart of the month: Größe 40 (é)");
  });
});

describe("writePdf document objects", () => {
  it("writes catalog, information, page tree and one shared resource dictionary", async () => {
    const bytes = await write(samplePages(), {
      deflate: null,
      metadataXml: "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>",
      info: {
        title: "Tulips",
        author: "Ann",
        subject: "",
        producer: "Marrowlace",
        creationDate: created,
        lang: "nl_BE",
        custom: { PatternId: "T-1", "Shop-Name": "x", Empty: "", Title: "duplicate" },
      },
    });
    writeChecked("objects.pdf", bytes);
    const bodies = objectBodies(bytes);
    const metadata = bodies.size;
    expect(bodies.get(1)).toBe(
      `<< /Type /Catalog /Pages 3 0 R /Lang (nlBE) /ViewerPreferences << /DisplayDocTitle true >> /Metadata ${metadata} 0 R >>`,
    );
    expect(bodies.get(2)).toBe(
      "<< /Title <FEFF00540075006C006900700073> /Author <FEFF0041006E006E> /Producer <FEFF004D006100720072006F0077006C006100630065>" +
        " /CreationDate (D:20250517093000Z) /PatternId <FEFF0054002D0031> >>",
    );
    expect(bodies.get(metadata)).toBe(
      "<< /Type /Metadata /Subtype /XML /Length 37 >>\nstream\n<x:xmpmeta xmlns:x='adobe:ns:meta/'/>\nendstream",
    );
    const pages = [...bodies].filter(([, b]) => b.startsWith("<< /Type /Page ")).map(([n]) => n);
    expect(bodies.get(3)).toBe(`<< /Type /Pages /Kids [${pages.map((n) => `${n} 0 R`).join(" ")}] /Count 2 >>`);
    expect(bodies.get(pages[1])).toMatch(
      /^<< \/Type \/Page \/Parent 3 0 R \/MediaBox \[0 0 792 612\] \/Resources 4 0 R \/Contents \d+ 0 R >>$/,
    );
    // Resources are numbered at first use: the cell picture before the symbols, a picture's soft mask after it.
    expect(bodies.get(4)).toBe(
      "<< /ProcSet [/PDF /Text /ImageC] /Font << /sansBold 5 0 R /sans 6 0 R /mono 7 0 R /monoBold 8 0 R /SY0 10 0 R /SY1 11 0 R" +
        " /VQH << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >>" +
        " /XObject << /Im1 9 0 R /Im2 12 0 R >>" +
        " /ExtGState << /GA1 << /Type /ExtGState /ca 0.5 /CA 0.5 >> /GA2 << /Type /ExtGState /ca 0.25 /CA 0.25 >> >> >>",
    );
    expect(bodies.get(12)).toMatch(/ \/Interpolate true \/SMask 13 0 R \/Length 768 >>/);
  });

  it("keeps an empty /XObject dictionary in a file without pictures", async () => {
    const bytes = await write([
      { width: 200, height: 200, draw: (t) => t.text("x", 10, 10, "sans", 9, { r: 0, g: 0, b: 0 }) },
    ]);
    writeChecked("no-pictures.pdf", bytes);
    expect(objectBodies(bytes).get(4)).toContain("/XObject <<  >> /ExtGState <<  >>");
  });

  it("reports each page after it is written and passes the callers' and the deflater's errors through", async () => {
    const onPage = vi.fn();
    await write(samplePages(), { onPage });
    expect(onPage.mock.calls).toEqual([
      [0, 2],
      [1, 2],
    ]);
    const failing = new Error("page painter failed");
    await expect(
      write([
        {
          width: 10,
          height: 10,
          draw: () => {
            throw failing;
          },
        },
      ]),
    ).rejects.toBe(failing);
    const deflaterFault = new Error("deflate failed");
    await expect(write(samplePages(), { deflate: () => Promise.reject(deflaterFault) })).rejects.toBe(deflaterFault);
  });
});

describe("writePdf with a deflater that takes its time or fails", () => {
  const ink = { r: 28, g: 25, b: 22 };
  const manyPages: PdfPage[] = Array.from({ length: 12 }, (_, i) => ({
    width: 300,
    height: 200,
    draw: (t) => {
      for (let k = 0; k <= i; k++)
        t.text(`Page ${i + 1}, line ${k + 1}`, 20, 20 + 12 * k, k % 2 ? "mono" : "sans", 9, ink);
      t.symbol(i, 200, 40, 20, ink);
    },
  }));

  it("gives the same bytes with a deflater that answers after a while as with a quick one", async () => {
    let calls = 0;
    // Each call waits less than the one before: later streams would finish first if compressed side by side.
    const outOfOrder = async (data: Uint8Array) => {
      const wait = 24 - (calls++ % 12) * 2;
      await new Promise((resolve) => setTimeout(resolve, wait));
      return defaultDeflater(data);
    };
    const inOrder = await write(manyPages);
    const shuffled = await write(manyPages, { deflate: outOfOrder });
    expect(Buffer.compare(shuffled, inOrder)).toBe(0);
  });

  it.each([
    ["the first page", 0],
    ["a page in the middle", 5],
    ["the last page", 11],
  ])("passes through the deflater's failure on %s alone", async (_, failing) => {
    const fault = new Error("deflate failed");
    let calls = 0;
    const deflate = (data: Uint8Array) => (calls++ === failing ? Promise.reject(fault) : defaultDeflater(data));
    await expect(write(manyPages, { deflate })).rejects.toBe(fault);
  });
});

describe("writePdf refuses files no reader could open", () => {
  const sized = (width: number, height: number): PdfPage => ({ width, height, draw: () => undefined });
  it.each<[string, readonly PdfPage[], Date, string]>([
    ["no pages", [], created, "noPages"],
    ["a page of width 0", [sized(0, 100)], created, "pageSize"],
    ["a page of negative height", [sized(100, -1)], created, "pageSize"],
    ["a page whose width is NaN", [sized(Number.NaN, 100)], created, "pageSize"],
    ["a page of infinite height", [sized(100, Number.POSITIVE_INFINITY)], created, "pageSize"],
    ["a second page past the size limit", [sized(100, 100), sized(14400.5, 100)], created, "pageSize"],
    ["a page of 1e22 points", [sized(1e22, 1e22)], created, "pageSize"],
    ["an invalid creation date", [sized(100, 100)], new Date(Number.NaN), "creationDate"],
    ["a creation date past year 9999", [sized(100, 100)], new Date(Date.UTC(10000, 0, 1)), "creationDate"],
  ])("%s", async (_, pages, creationDate, code) => {
    const draw = vi.fn();
    const error = await write(
      pages.map((p) => ({ ...p, draw })),
      { info: { creationDate } },
    ).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(PdfWriteError);
    expect(error).toMatchObject({ code });
    expect(draw).not.toHaveBeenCalled();
  });

  it("writes pages at the size limit on each side", async () => {
    const bytes = await write([sized(14400, 14400), sized(0.5, 0.5)]);
    writeChecked("size-limits.pdf", bytes);
    expect(latin1(bytes)).toContain("/MediaBox [0 0 14400 14400]");
  });
});
