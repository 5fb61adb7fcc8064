// Stepping through a garment's pieces in the real program. On the men's
// varsity jacket (garment-jacket-fixtures.ts) the View menu's Next piece and
// Previous piece, and the same commands from the command palette, move the
// shown piece ("Back · 1 of 10" in the status bar becomes "Left front · 2 of
// 10" and back). On a garment of one piece, and on one whose second piece is
// damaged, both are listed but disabled; on a plain chart the View menu and
// the palette do not list them. Starting the pattern maker and combining
// garment pieces are listed in the palette and can run.
// Screenshots (build/screenshots): the View menu in each case.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  fromViewMenu,
  keys,
  makeCharts,
  screenshot,
  shown,
  until,
  withChartWindow,
} from "./boot-support.mjs";
import { fromPalette } from "./boot-library-flow.mjs";
import { typeText } from "./boot-text-flow.mjs";
import { garmentFixtures, pieceShown } from "./support/garment-charts.mjs";

const STEPS = ["Next piece", "Previous piece"];
const isMenuItem = (n) => /^(check )?menu item$/.test(n.role);
const isOption = (n) => /option|list item/.test(n.role);

let jacket;
let folder;
let charts;

before(() => {
  jacket = garmentFixtures("vq-garment-steps-", "Jacket");
  folder = dirname(jacket.file);
  charts = makeCharts("Blanket:20x20");
});

/** Opens the View menu and answers its items once it lists Instructions, after a screenshot `shot`. */
async function viewMenu(session, id, shot) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("alt+v");
  const items = await until(() => {
    const nodes = accessibleNodes(session).filter((n) => isMenuItem(n) && n.box?.[2] > 0);
    return nodes.some((n) => n.name?.startsWith("Instructions")) ? nodes : null;
  }, 10000);
  assert.ok(items, "the View menu is open");
  screenshot(id, shot);
  keys("Escape");
  await until(() => !accessibleNodes(session).some((n) => isMenuItem(n) && n.box?.[2] > 0), 5000);
  return items;
}

/**
 * The palette's options once `words` are typed and `expect` accepts them,
 * after a screenshot `shot` when named; the palette is closed again after.
 */
async function paletteOptions(session, id, words, expect, shot) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("ctrl+k");
  await shown(session, "the command palette", (n) => /dialog/.test(n.role) && n.name === "Command palette");
  typeText(words);
  const options = await until(() => {
    const nodes = accessibleNodes(session).filter((n) => isOption(n) && n.box?.[2] > 0);
    return expect(nodes) ? nodes : null;
  }, 10000);
  if (shot) screenshot(id, shot);
  keys("Escape");
  return options;
}

/** The menu items or options named by the piece steps, with whether each is disabled. */
const steps = (nodes) =>
  Object.fromEntries(
    STEPS.flatMap((label) => {
      const node = nodes.find((n) => n.name?.startsWith(label));
      return node ? [[label, node.disabled === true]] : [];
    }),
  );

test("on the jacket, Next piece and Previous piece step the shown piece from the View menu and the palette", async () => {
  await withChartWindow(jacket.file, "Jacket", async (session, id) => {
    const [back, second] = jacket.pieces;
    await pieceShown(session, `${back.name} · 1 of 10`);
    await fromViewMenu(session, id, "Next piece");
    await pieceShown(session, `${second.name} · 2 of 10`);
    await fromViewMenu(session, id, "Previous piece");
    await pieceShown(session, `${back.name} · 1 of 10`);

    await fromPalette(session, id, "Next piece");
    await pieceShown(session, `${second.name} · 2 of 10`);
    await fromPalette(session, id, "Previous piece");
    await pieceShown(session, `${back.name} · 1 of 10`);

    const menu = await viewMenu(session, id, "boot-garment-steps-view-menu-jacket");
    assert.deepEqual(steps(menu), { "Next piece": false, "Previous piece": false });
  });
});

test("on a garment of one piece, and on one whose other piece is damaged, the piece steps are shown disabled", async () => {
  for (const [name, count] of [
    ["One piece", 1],
    ["Damaged", 2],
  ]) {
    await withChartWindow(join(folder, `${name}.marrowlace`), name, async (session, id) => {
      await pieceShown(session, `Front · 1 of ${count}`);
      const shot = `boot-garment-steps-view-menu-${name.toLowerCase().replace(/ /g, "-")}`;
      const menu = await viewMenu(session, id, shot);
      assert.deepEqual(steps(menu), { "Next piece": true, "Previous piece": true }, `${name}: in the View menu`);
      const options = await paletteOptions(session, id, "piece", (nodes) => Object.keys(steps(nodes)).length === 2);
      assert.deepEqual(steps(options ?? []), { "Next piece": true, "Previous piece": true }, `${name}: in the palette`);
    });
  }
});

test("on a plain chart the piece steps are not listed; the pattern maker and combining can run", async () => {
  await withChartWindow(charts.Blanket, "Blanket", async (session, id) => {
    const menu = await viewMenu(session, id, "boot-garment-steps-view-menu-chart");
    assert.deepEqual(steps(menu), {}, "the View menu lists no piece step");
    // Typing "piece" lists Combine garment pieces…; once it is there, no piece step is beside it.
    const options = await paletteOptions(session, id, "piece", (nodes) =>
      nodes.some((n) => n.name?.startsWith("Combine garment pieces")),
    );
    assert.ok(options, "the palette answers piece");
    assert.deepEqual(steps(options), {}, "the palette lists no piece step");

    for (const [words, label] of [
      ["pattern maker", "Pattern maker: make it to my measurements"],
      ["combine", "Combine garment pieces…"],
    ]) {
      const shot = `boot-garment-steps-palette-${words.replace(/ /g, "-")}`;
      const listed = (nodes) => nodes.find((n) => n.name?.startsWith(label));
      const option = listed((await paletteOptions(session, id, words, listed, shot)) ?? []);
      assert.ok(option, `the palette lists ${label}`);
      assert.notEqual(option.disabled, true, `${label} can run`);
    }
  });
});
