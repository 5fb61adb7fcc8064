import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { run, runBinary, writeTemp } from "../../print/testing/tools";
import { encodeBuyerMarkPayload } from "../buyer-mark/index";
import { combineBuyerMarkFindings, readBuyerMark, type BuyerMarkFinding } from "./read-mark";
import { byteText, decodePdfString, scanPdf, makeInflater } from "./pdf-streams";
import { chartCopy, testMark } from "./testing";

const ascii = (text: string) => new Uint8Array([...text].map((c) => c.charCodeAt(0) & 0xff));
const token = encodeBuyerMarkPayload(testMark);
const other = { ...testMark, name: "Bo Other", copyId: "0a1b2c3d" };
const otherToken = encodeBuyerMarkPayload(other);
/** A small uncompressed PDF-looking file with the given streams (their text) and trailer text. */
const pdfWith = (streams: readonly string[], extra = "") =>
  ascii(
    `%PDF-1.7\n${streams.map((s, i) => `${i + 1} 0 obj\n<< /Length ${s.length} >>\nstream\n${s}\nendstream\nendobj\n`).join("")}${extra}\n%%EOF\n`,
  );
const expectedMark = {
  name: testMark.name,
  order: testMark.order,
  copyId: testMark.copyId,
  madeOn: testMark.madeOn,
  title: testMark.title,
};

describe("reading a copy's places", () => {
  it("finds all three places in a whole buyer copy, the mark from its metadata", { timeout: 120_000 }, async () => {
    const reading = await readBuyerMark(await chartCopy({ wholePattern: true }));
    expect(reading).toMatchObject({ status: "found", copyId: testMark.copyId, mark: expectedMark, placedCount: 3 });
    expect(reading.findings.map((f) => f.carrier)).toEqual(["metadata", "text", "grid"]);
    expect(reading.grid?.agreement).toBe(1);
  });

  it("gives no mark in a plain export", { timeout: 120_000 }, async () => {
    expect(await readBuyerMark(await chartCopy({ mark: null }))).toMatchObject({ status: "notFound", findings: [] });
  });

  it("reads a copy rebuilt by qpdf into object streams, and refuses it encrypted", { timeout: 120_000 }, async () => {
    const path = writeTemp("copy.pdf", await chartCopy());
    const rebuilt = writeTemp("rebuilt.pdf", new Uint8Array());
    run("qpdf", ["--object-streams=generate", path, rebuilt]);
    const reading = await readBuyerMark(new Uint8Array(runBinary("cat", [rebuilt])));
    expect(reading.findings.map((f) => f.carrier)).toEqual(["metadata", "text", "grid"]);
    expect(reading.status).toBe("found");
    const locked = writeTemp("locked.pdf", new Uint8Array());
    run("qpdf", ["--encrypt", "u", "o", "256", "--", path, locked]);
    expect((await readBuyerMark(new Uint8Array(runBinary("cat", [locked])))).status).toBe("encrypted");
  });

  it(
    "reads a copy redrawn by mutool clean and pdftocairo from the places that survive",
    { timeout: 120_000 },
    async () => {
      const path = writeTemp("copy.pdf", await chartCopy());
      const cleaned = writeTemp("cleaned.pdf", new Uint8Array());
      run("mutool", ["clean", "-d", path, cleaned]);
      const clean = await readBuyerMark(new Uint8Array(runBinary("cat", [cleaned])));
      expect(clean).toMatchObject({ status: "found", copyId: testMark.copyId });
      const cairo = writeTemp("cairo.pdf", new Uint8Array());
      run("pdftocairo", ["-pdf", path, cairo]);
      const redrawn = await readBuyerMark(new Uint8Array(runBinary("cat", [cairo])));
      // Cairo keeps no metadata and no invisible text; the grid's lines survive.
      expect(redrawn.findings.map((f) => f.carrier)).toEqual(["grid"]);
      expect(redrawn).toMatchObject({ status: "found", copyId: testMark.copyId, mark: null });
    },
  );

  it.each([
    ["fewer than 16 bytes", ascii("%PDF-1.7\n%%EOF"), "notPdf"],
    ["no header in the first 1,024 bytes", ascii(`${" ".repeat(1021)}%PDF-1.7 ${"x".repeat(40)}`), "notPdf"],
    ["not bytes", "%PDF-1.7 ...............", "notPdf"],
    [
      "an /Encrypt entry beside a mark",
      pdfWith([`BT (Marrowlace buyer mark: ${token}) Tj ET`], "trailer << /Encrypt 5 0 R >>"),
      "encrypted",
    ],
    ["an inline /Encrypt dictionary", pdfWith([], "trailer << /Encrypt << /V 4 >> >>"), "encrypted"],
    ["no stream and no page", ascii(`%PDF-1.7\n1 0 obj << /Type /Catalog >> endobj\n%%EOF`), "unreadable"],
    ["a page with nothing on it", ascii(`%PDF-1.7\n1 0 obj << /Type /Page >> endobj\n%%EOF`), "notFound"],
  ])("tells %s apart", async (_, bytes, status) => {
    expect((await readBuyerMark(bytes)).status).toBe(status);
  });

  it("finds hidden text whose prefix lost its spaces, counting the token given most often", async () => {
    const reading = await readBuyerMark(
      pdfWith([
        `(Marrowlacebuyermark:${otherToken})`,
        `(Marrowlace buyer\nmark:${token}) (Marrowlace buyer mark: ${token})`,
      ]),
    );
    expect(reading.findings).toEqual([
      { carrier: "text", mark: expectedMark, copyId: testMark.copyId, placed: ["metadata", "text", "grid"] },
    ]);
  });

  it("calls an Info entry of one buyer and hidden text of another conflicting", async () => {
    const info = `<< /MarrowlaceBuyerMark <FEFF${[...otherToken].map((c) => `00${c.charCodeAt(0).toString(16)}`).join("")}> >>`;
    const reading = await readBuyerMark(pdfWith([`(Marrowlace buyer mark: ${token})`], `trailer ${info}`));
    expect(reading.status).toBe("conflicting");
    expect(reading.findings.map((f) => [f.carrier, f.copyId])).toEqual([
      ["metadata", other.copyId],
      ["text", testMark.copyId],
    ]);
    expect(reading.copyId).toBe(other.copyId);
  });

  it("takes a stream's data by its length, or up to the next endstream, and leaves the data out of the text", () => {
    const data = "xx stream\nyyyy endstream";
    const text =
      `%PDF-1.7\n3 0 obj\n<< /Length ${data.length} >>\nstream\n${data}\nendstream\nendobj\n` +
      "4 0 obj\n<< /Length 9 0 R >>\nstream\nhello\r\nendstream\nendobj\n";
    const scanned = scanPdf(ascii(text));
    expect(scanned.streams.map((s) => [s.dict.trim(), byteText(s.data)])).toEqual([
      [`<< /Length ${data.length} >>`, data],
      ["<< /Length 9 0 R >>", "hello"],
    ]);
    expect(scanned.text).toBe(text.replace(data, "").replace("hello", ""));
  });

  it("keeps what a deflate stream cut short inflated before the cut, and stops at the limit", async () => {
    const lines = Array.from({ length: 4000 }, (_, i) => `${i} 0 m ${i} 50 l S`).join("\n");
    const text = `(Marrowlace buyer mark: ${token}) ${lines}`;
    const whole = new Uint8Array(
      await new Response(new Blob([ascii(text)]).stream().pipeThrough(new CompressionStream("deflate"))).arrayBuffer(),
    );
    const cut = await makeInflater()!(whole.subarray(0, Math.floor(whole.length / 2)));
    expect(cut && byteText(cut).startsWith(`(Marrowlace buyer mark: ${token})`)).toBe(true);
    const budget = { left: 1000 };
    expect((await makeInflater({ perStream: 10_000, budget })!(whole))?.length).toBe(1000);
    expect(budget.left).toBe(0);
  });

  it.each([
    ["<FEFF0041 00e9>", "Aé"],
    ["<41 4>", "A@"],
    ["(a\\(b\\)\\\\\\n\\101\\0611)", "a(b)\\\nA11"],
    ["(line\\\ncontinued \\q)", "linecontinued q"],
  ])("decodes the PDF string %s", (source, text) => {
    expect(decodePdfString(source)).toBe(text);
  });
});

describe("combining places", () => {
  const f = (carrier: BuyerMarkFinding["carrier"], copyId: string, name?: string): BuyerMarkFinding => ({
    carrier,
    copyId,
    mark: name ? { ...expectedMark, copyId, name } : null,
    ...(name ? { placed: ["text", "grid"] as const } : {}),
  });
  it.each([
    ["nothing", [], { status: "notFound", copyId: null, mark: null, placedCount: 3 }],
    ["the grid alone", [f("grid", "aaaaaaaa")], { status: "found", copyId: "aaaaaaaa", mark: null, placedCount: 3 }],
    ["two places agreeing", [f("text", "aaaaaaaa", "Ann"), f("grid", "aaaaaaaa")], { status: "found", placedCount: 2 }],
    [
      "two of three naming one copy",
      [f("metadata", "bbbbbbbb", "Bo"), f("text", "aaaaaaaa", "Ann"), f("grid", "aaaaaaaa")],
      { status: "conflicting", copyId: "aaaaaaaa", mark: { name: "Ann" } },
    ],
    [
      "one copy under two names",
      [f("metadata", "aaaaaaaa", "Bo"), f("text", "aaaaaaaa", "Ann")],
      { status: "conflicting", copyId: "aaaaaaaa", mark: { name: "Bo" } },
    ],
  ])("%s", (_, findings, expected) => {
    expect(combineBuyerMarkFindings(findings)).toMatchObject(expected);
  });
});

describe("hostile files", () => {
  it("never throws and never names another copy from a mutated copy", { timeout: 120_000 }, async () => {
    const copy = await chartCopy({ cols: 30, rows: 30 });
    await fc.assert(
      fc.asyncProperty(
        fc.array(fc.tuple(fc.nat(copy.length - 1), fc.integer({ min: 0, max: 255 })), { maxLength: 40 }),
        fc.nat(copy.length),
        async (changes, cut) => {
          const bytes = copy.slice(0, Math.max(cut, 16));
          for (const [at, value] of changes) if (at < bytes.length) bytes[at] = value;
          const reading = await readBuyerMark(bytes);
          expect([null, testMark.copyId]).toContain(reading.copyId);
        },
      ),
      { numRuns: 60 },
    );
  });
});
