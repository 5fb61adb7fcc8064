// Garment pieces made in a way of their own, drafted (size M) and written as
// crochet garment patterns in the real program. The beanie (brim folded):
// the instruction panel lists the body's 25 rounds from a magic ring of 6
// stitches, the crown growing by six evenly spaced increases a round (round
// 2 six increases, round 3 a single crochet and an increase six times) out
// to the 72 stitches of the body; the brim's 98 rows start on a foundation
// of single crochets and join to the body's last round on every second row.
// The men's cardigan's front and neck band: its six rows picked up around
// the fronts and neck, the buttonholes on row 3. A women's varsity left
// front with bust short rows (cup C) and its bust companion chart, made by
// garment-bust-fixtures.ts: the front's row 24 works its lead and sends the
// reader to the passes; the companion's five rows are the passes, narrowing
// and widening, the last finishing the row. Screenshots (build/screenshots):
// the body's rounds, the brim's rows, the band's rows, the front and its
// passes beside their charts.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import {
  accessibleNodes,
  clickNode,
  fromViewMenu,
  keys,
  pause,
  screenshot,
  until,
  withChartWindow,
} from "./boot-support.mjs";
import { x } from "./support/program.mjs";
import { garmentFixtures, pieceShown } from "./support/garment-charts.mjs";

let beanie;
let cardigan;
let bustFolder;

before(() => {
  bustFolder = realpathSync(mkdtempSync(join(tmpdir(), "vq-garment-bust-")));
  const made = spawnSync("npx", ["tsx", "e2e/garment-bust-fixtures.ts", bustFolder], {
    cwd: resolve(import.meta.dirname, ".."),
    encoding: "utf8",
  });
  if (made.status !== 0) throw new Error(`bust fixtures failed: ${made.stderr}`);
  beanie = garmentFixtures("vq-garment-constructions-", "Beanie");
  cardigan = garmentFixtures("vq-garment-constructions-", "Cardigan");
});

const said = (node) => `${node.name ?? ""} ${node.text ?? ""}`;

/** The panel's written rows once it lists `count` whose first starts with `first`; else what the panel shows. */
async function writtenRows(session, count, first) {
  const rows = await until(() => {
    const nodes = accessibleNodes(session);
    const at = nodes.findIndex((n) => n.role === "list box" && n.name === "Rows");
    if (at < 0) return null;
    const items = nodes.slice(at + 1).filter((n) => n.depth === nodes[at].depth + 1 && n.role === "list item");
    return items.length === count && items[0].name?.startsWith(first) ? items.map((n) => n.name) : null;
  }, 20000);
  assert.ok(
    rows,
    `the panel lists ${count} rows from "${first}"; it shows ${JSON.stringify(
      accessibleNodes(session)
        .filter((n) => n.box?.[0] > 700)
        .map(said)
        .slice(0, 30),
    )}`,
  );
  return rows;
}

/**
 * Answers the panel's one question, when it asks, with the button whose name starts with `answer`: how a
 * chart of its own making is worked ("Bottom up"), or whether a band worked side to side is shown turned
 * ("Yes, turned"). Rows only count as "not asked" when their first starts with `first`: after a piece
 * change the panel may still list the last piece's rows for a moment.
 */
async function answer(session, id, answer, first) {
  const asked = await until(() => {
    const nodes = accessibleNodes(session);
    const at = nodes.findIndex((n) => n.role === "list box" && n.name === "Rows" && n.box?.[2] > 0);
    const firstRow = at < 0 ? undefined : nodes.slice(at + 1).find((n) => n.role === "list item");
    if (firstRow?.name?.startsWith(first)) return nodes[at];
    return nodes.find((n) => /button/.test(n.role) && n.name?.startsWith(answer) && n.box?.[2] > 0);
  }, 20000);
  assert.ok(
    asked,
    `the panel shows the rows or asks its question: ${JSON.stringify(
      accessibleNodes(session)
        .filter((n) => n.box?.[0] > 700)
        .map(said)
        .slice(0, 40),
    )}`,
  );
  if (asked.role === "list box") return;
  // The question's buttons may sit below the side panel's fold: wheel them into view first.
  for (let turn = 0; turn < 20; turn++) {
    const nodes = accessibleNodes(session);
    const panel = nodes.find((n) => n.name === "Side panel" && n.box?.[3] > 100);
    const button = nodes.find((n) => /button/.test(n.role) && n.name?.startsWith(answer) && n.box?.[2] > 0);
    if (!panel || !button || button.box[1] + button.box[3] <= panel.box[1] + panel.box[3]) {
      clickNode(id, button ?? asked);
      return;
    }
    const [left, top, width, height] = panel.box;
    x("xdotool", ["mousemove", "--window", id, String(left + width / 2), String(top + height / 2), "click", "5"]);
    await pause(250);
  }
  assert.fail(`the ${answer} button scrolls into the side panel`);
}

const INC = "2 sc in the next st";

test("the beanie's crown is written in rounds from a magic ring, and its brim rib joined as it is worked", async () => {
  await withChartWindow(beanie.file, "Beanie", async (session, id) => {
    await pieceShown(session, "Hat body · 1 of 2");
    await fromViewMenu(session, id, "Instructions");
    const rounds = await writtenRows(session, 25, "Rnd 1: ");
    assert.equal(rounds[0], "Rnd 1: Make a magic ring, work 6 sc in the ring. (6 sts)");
    assert.equal(rounds[1], `Rnd 2: ${Array(6).fill(INC).join(", ")}. (12 sts)`);
    assert.equal(
      rounds[2],
      `Rnd 3: ${Array(6).fill(`sc in each of the next 1 sts, ${INC}`).join(", ").replace(/^sc/, "Sc")}. (18 sts)`,
    );
    assert.equal(rounds[24], "Rnd 25: Sc in each of the next 72 sts. (72 sts)");
    screenshot(id, "boot-garment-constructions-hat-body");

    await fromViewMenu(session, id, "Next piece");
    await pieceShown(session, "Brim · 2 of 2");
    await fromViewMenu(session, id, "Instructions");
    await answer(session, id, "Yes, turned", "Row 1 (RS): Leave a 12 in tail");
    const rib = await writtenRows(session, 98, "Row 1 (RS): Leave a 12 in tail");
    assert.equal(
      rib[0],
      "Row 1 (RS): Leave a 12 in tail and work 16 fsc, starting at the body edge and ending at the free edge, ch 1, turn at the free edge (the ch does not count). (16 sts)",
    );
    assert.match(
      rib[1],
      /^Row 2 \(WS\): .*sl st through both loops in each of the next [123] body sts, do not ch 1, turn \(join slip stitches do not count\)\. \(16 sts\)$/,
    );
    assert.ok(
      rib.every((row, i) => row.includes(i % 2 === 1 ? "body sts" : "turn")),
      "every second row joins to the body, the others turn",
    );
    screenshot(id, "boot-garment-constructions-hat-brim");
  });
});

test("the cardigan's front and neck band is written as its six rows picked up around the fronts", async () => {
  const at = cardigan.pieces.findIndex((piece) => piece.name === "Front and neck band");
  assert.ok(at >= 0, `the cardigan has its band: ${cardigan.pieces.map((piece) => piece.name)}`);
  await withChartWindow(cardigan.file, "Cardigan", async (session, id) => {
    await pieceShown(session, `${cardigan.pieces[0].name} · 1 of ${cardigan.pieces.length}`);
    for (let i = 1; i <= at; i++) await fromViewMenu(session, id, "Next piece");
    await pieceShown(session, `Front and neck band · ${at + 1} of ${cardigan.pieces.length}`);
    await fromViewMenu(session, id, "Instructions");
    const rows = await writtenRows(session, 6, "Row 1 (RS): With the right side facing, work 231 sc");
    assert.match(rows[2], /^Row 3 \(RS\): ch 1, turn\. sc in the first \d+ sts; ch 2, skip 2 sts, sc in the next/);
    assert.match(rows[5], /\(231 sts less 2 in all\)\. Fasten off\.$/);
    screenshot(id, "boot-garment-constructions-cardigan-band");
  });
});

test("a front's bust row sends the reader to its passes, and its companion chart writes the passes", async () => {
  await withChartWindow(join(bustFolder, "Bust front.marrowlace"), "Bust front", async (session, id) => {
    await fromViewMenu(session, id, "Instructions");
    await answer(session, id, "Bottom up", "Row 1 (RS): ");
    const rows = await writtenRows(session, 40, "Row 1 (RS): ");
    assert.equal(
      rows[23],
      "Row 24 (WS) - bust short rows: Ch 1, sc in each of the first 4 sts, then work the bust passes below before you go on across the row. (30 sts)",
    );
    // Row 24 selected, so the list and the chart show it.
    clickNode(
      id,
      accessibleNodes(session).find((n) => n.role === "list item" && n.name?.startsWith("Row 1 (RS)")),
    );
    keys(...Array(23).fill("Down"));
    const shownRow = await until(
      () =>
        accessibleNodes(session).find(
          (n) => n.name?.startsWith("Row 24 (WS) - bust") && n.box?.[3] > 0 && n.box[1] > 0,
        ),
      10000,
    );
    assert.ok(shownRow, "row 24 is shown in the list");
    screenshot(id, "boot-garment-constructions-bust-front");
  });
  await withChartWindow(join(bustFolder, "Bust passes.marrowlace"), "Bust passes", async (session, id) => {
    await fromViewMenu(session, id, "Instructions");
    await answer(session, id, "Bottom up", "Pass 1 (WS): ");
    const passes = await writtenRows(
      session,
      5,
      "Pass 1 (WS): After the first 4 sts of row 24, sc in the next 20 sts.",
    );
    assert.equal(
      passes[1],
      "Pass 2 (RS): Ch 1, sc in the first 16 sts. Turn, leaving the last 4 sts unworked. (16 sts)",
    );
    assert.match(
      passes[3],
      /^Pass 4 \(RS\): Ch 1, sc in each of the 12 sts of Pass 3, then in the next 4 sts of Pass 1/,
    );
    assert.match(passes[4], /Do not turn: sc in each remaining st to the end of row 24\. \(row 24: 30 sts\)$/);
    screenshot(id, "boot-garment-constructions-bust-passes");
  });
});
