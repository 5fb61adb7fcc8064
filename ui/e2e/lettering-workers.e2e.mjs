// The objects and measuring workers in Debian's chromium: a page built here
// from lettering's own modules, so both workers are bundled and loaded the
// way the interface loads them, and their answers are compared with the
// same work done on the page's thread.
import { test } from "node:test";
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { scratchPageChecks } from "./support/browser.mjs";

const LETTERING = resolve(import.meta.dirname, "../lettering/index.ts");
const FONTS = resolve(import.meta.dirname, "../fonts/index.ts");
const FONT_PARSER = resolve(import.meta.dirname, "../fonts/parser.ts");

const PAGE_SCRIPT = `
import { createFontMeasurer, createObjectRasterizer, defaultTextSpec, measureOutlineFont } from ${JSON.stringify(LETTERING)};
import { builtinFontAssets } from ${JSON.stringify(FONTS)};
import { openOutlineFont } from ${JSON.stringify(FONT_PARSER)};

const hex = (cells) => Array.from(cells, (v) => v.toString(16).padStart(4, "0")).join("");
const CHART = { cols: 600, rows: 400, anchor: { col: 3, row: 5 }, selection: null };
const CASES = [
  [defaultTextSpec({ text: "STITCH BY STITCH 2026".repeat(5), key: 7, sizeRows: 15 }), CHART],
  [defaultTextSpec({ text: "Brick rows\\nand more", key: 2, accentKey: 3, outlineKey: 4, sizeRows: 40, align: "center" }), { ...CHART, offset: "rows" }],
  [defaultTextSpec({ text: "TURNED ~ WORDS", alphabetId: "vq.tiny-sans", key: 9, boxKey: 5, sizeRows: 50, angle: 30 }), CHART],
];

window.runChecks = async () => {
  const client = createObjectRasterizer();
  const stamps = [];
  for (const [spec, ctx] of CASES) {
    const draft = await new Promise((done) => client.request(spec, ctx, done));
    const here = client.now(spec, ctx);
    stamps.push({
      identical: hex(draft.stamp.cells) === hex(here.stamp.cells),
      size: [draft.stamp.cols, draft.stamp.rows, draft.col, draft.row],
      sameSize: [here.stamp.cols, here.stamp.rows, here.col, here.row],
      missing: draft.missing,
      warning: draft.warning?.key ?? null,
    });
  }
  // only the newest of three quick requests is answered
  const answered = [];
  for (const n of [30, 31, 32]) client.request(defaultTextSpec({ text: "W".repeat(n), key: 1, sizeRows: 30 }), CHART, (d) => answered.push(d.spec.text.length));
  while (answered.length === 0) await new Promise((r) => setTimeout(r, 10));
  await new Promise((r) => client.request(defaultTextSpec({ text: "W".repeat(40), key: 1, sizeRows: 30 }), CHART, r));
  client.dispose();

  const bytes = new Uint8Array(await (await fetch(builtinFontAssets("google:tiny5").regular)).arrayBuffer());
  const measure = createFontMeasurer();
  const inWorker = await measure(bytes);
  const onThread = measureOutlineFont(openOutlineFont(bytes, { id: "measure" }));
  const refused = await measure(Uint8Array.of(0, 1, 0, 0, 9)).then(() => "measured", (e) => e.message);
  return { stamps, answered, inWorker, onThread, refused };
};
`;

const page = scratchPageChecks(PAGE_SCRIPT);

test("the objects worker draws the same stamps as the page's thread and answers only the newest request; the measuring worker measures a font as the thread does", async () => {
  const { result, errors, workers } = await page.runChecks();
  assert.deepEqual(errors, []);
  assert.ok(
    workers.some((url) => /objects\.worker/.test(url)),
    `an objects worker ran: ${workers.join(", ")}`,
  );
  assert.ok(
    workers.some((url) => /measure\.worker/.test(url)),
    `a measuring worker ran: ${workers.join(", ")}`,
  );
  for (const stamp of result.stamps) {
    assert.equal(stamp.identical, true);
    assert.deepEqual(stamp.size, stamp.sameSize);
    assert.ok(stamp.size[0] > 0 && stamp.size[1] > 0);
  }
  assert.deepEqual(result.stamps[2].missing, ["~"]);
  assert.deepEqual(result.answered, [32]);
  assert.deepEqual(result.inWorker, result.onThread);
  assert.deepEqual(result.inWorker, { minRows: 5, pixel: true });
  assert.notEqual(result.refused, "measured");
});
