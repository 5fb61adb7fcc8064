// Written instructions of garment bands drawn as worn, in the real program:
// the band of 9 stitches and 96 rows and the folded band of 12 stitches and
// 40 rows that garment-piece-fixtures.ts writes, each with the instruction
// settings of a band worked side to side. Once its question about how the
// stitches of work side to side are shown is answered, the instruction
// panel lists one written row per chart column, in the garment wording,
// every one of them the band's full width, Row 1 worked into the
// foundation chain; the panel is read from the accessibility tree and shot
// beside the band (build/screenshots).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  clickNode,
  isButton,
  keys,
  screenshot,
  shown,
  until,
  withChartWindow,
} from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";

let folder;

before(() => {
  folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-garment-instructions-")));
  const made = spawnSync("npx", ["tsx", "e2e/garment-piece-fixtures.ts", folder], {
    cwd: resolve(import.meta.dirname, ".."),
    encoding: "utf8",
  });
  if (made.status !== 0) throw new Error(`garment piece fixtures failed: ${made.stderr}`);
});

const chartOf = (name) => join(folder, `${name}.marrowlace`);
const find = (session, check) => accessibleNodes(session).find(check);
const said = (node) => `${node.name ?? ""} ${node.text ?? ""}`;

/** Opens the View menu and chooses Instructions. */
async function openInstructions(session, id) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("alt+v");
  const item = await until(
    () => find(session, (n) => /menu item/.test(n.role) && n.name?.startsWith("Instructions") && n.box?.[2] > 0),
    10000,
  );
  assert.ok(item, "the View menu lists Instructions");
  clickNode(id, item);
}

/**
 * Answers the panel's one question about a chart worked side to side (show
 * its stitches turned?) with the recommended answer, when it asks.
 */
async function answerTurnedLook(session, id) {
  const asked = await until(
    () =>
      find(session, (n) => n.role === "list box" && n.name === "Rows") ??
      find(session, (n) => /button/.test(n.role) && n.name?.startsWith("Yes, turned") && n.box?.[2] > 0),
    20000,
  );
  assert.ok(asked, "the panel shows the rows or asks how the stitches are shown");
  if (asked.role !== "list box") clickNode(id, asked);
}

/** The panel's written rows once it lists `count` of them; else what the panel shows instead. */
async function writtenRows(session, count) {
  const rows = await until(() => {
    const nodes = accessibleNodes(session);
    const at = nodes.findIndex((n) => n.role === "list box" && n.name === "Rows");
    if (at < 0) return null;
    const items = nodes.slice(at + 1).filter((n) => n.depth === nodes[at].depth + 1 && n.role === "list item");
    return items.length === count ? items : null;
  }, 20000);
  const refusal = find(session, (n) => said(n).includes("We couldn’t write instructions for this chart"));
  assert.ok(
    rows,
    `the panel lists ${count} rows${refusal ? ", not the refusal it showed" : ""}; it shows ${JSON.stringify(
      accessibleNodes(session)
        .filter((n) => n.box?.[0] > 700)
        .map(said),
    )}`,
  );
  assert.equal(refusal, undefined, "the panel shows no refusal");
  return rows.map(said);
}

for (const [name, piece, columns, stitches] of [
  ["Band", "band", 96, 9],
  ["Folded", "folded band", 40, 12],
]) {
  test(`the ${piece} drawn as worn is written as ${columns} rows of ${stitches} stitches, one per column`, async () => {
    await withChartWindow(chartOf(name), name, async (session, id) => {
      // A piece saved on its own offers to combine its garment's pieces; "Not now" puts the offer away.
      const notNow = (n) => isButton(n) && n.name === "Not now" && n.box?.[2] > 0;
      clickNode(id, await shown(session, "the offer to combine the garment", notNow));
      assert.ok(await until(() => !accessibleNodes(session).some(notNow)), "Not now puts the offer away");
      await settledChartBox(id, `boot-garment-instructions-${name.toLowerCase()}-opened`, columns, stitches);
      await openInstructions(session, id);
      await answerTurnedLook(session, id);
      const rows = await writtenRows(session, columns);
      rows.forEach((row, i) => {
        const side = i % 2 === 0 ? "RS" : "WS";
        assert.match(row, new RegExp(`^Row ${i + 1} \\(${side}\\): `), row);
        assert.match(row, new RegExp(`\\(${stitches} sts\\)\\s*$`), `row ${i + 1} is ${stitches} stitches: ${row}`);
      });
      // The band's first row goes into the foundation chain; every later row turns on a chain.
      assert.match(rows[0], /^Row 1 \(RS\): Sc in 2nd ch from hook and in each ch across/);
      assert.ok(
        rows.slice(1).every((row) => /^Row \d+ \([RW]S\): Ch 1, sc in each st across/.test(row)),
        rows[1],
      );
      // The chart moved over to make room for the panel: let it settle before the shot.
      await settledChartBox(id, `boot-garment-instructions-${name.toLowerCase()}-panel`, columns, stitches);
      screenshot(id, `boot-garment-instructions-${name.toLowerCase()}`);
    });
  });
}
