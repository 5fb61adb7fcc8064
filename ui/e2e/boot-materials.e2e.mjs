// Materials and cost in the real program. On a 60 × 80 graphghan of four
// colours at its worsted gauge (build/marrowlace): the panel opens from the
// command palette with the typical estimate; "My swatch" shows the swatch
// form with its lead, 12 yd for 400 blocks and Enter change every amount,
// and Ctrl+Z brings the typical ones back; the Basics tab's "Yarn needed"
// row opens the panel; "Use yarn from…" is disabled, the product's yarn
// library having no lines. A cross-stitch chart with backstitch lines shows
// its thread, a key only a line uses on a grey "?" row. In the tests-only
// program with the yarn library's test table (build/marrowlace_e2e_yarn),
// "Use yarn from…" focuses the line chooser and "Match all colors" matches
// the four colours to the two shades of one line, merging two; the stash's
// two skeins of one shade read "have 2" and "buy 1". Controls are found in
// the accessibility tree; screenshots in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import { WITH_YARN_TABLE } from "./support/program.mjs";
import {
  accessibleSession,
  chartWindow,
  clickNode as click,
  configFolder,
  keys,
  makeCharts,
  place,
  screenshot,
} from "./boot-support.mjs";
import { myYarnFlow } from "./boot-my-yarn-flow.mjs";

const YARN_APP = "marrowlace_e2e_yarn";

let charts;

before(() => {
  charts = makeCharts("Blanket:60x80", "Sampler:40x30:backstitch");
});

/** Ctrl+K, the words, then the command: Enter when it can run. */
async function fromPalette({ node }, id, words, label) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("ctrl+k");
  await node("the command palette", /dialog/, "Command palette");
  x("xdotool", ["type", "--delay", "60", words]);
  return node(`${label} in the palette`, /option|list item/, new RegExp(`^${label}`));
}

/** A colour's row of the panel, once its text matches. */
const row = ({ node }, name, text) => node(`${name}'s row`, /list item/, new RegExp(`^[A-Z?]*${name}.*${text}`));

test("the panel's typical estimate, a swatch and its undo, the Yarn needed row, and thread with backstitch", async () => {
  const session = await accessibleSession();
  const flow = myYarnFlow(session);
  const { node, button, typeInto } = flow;
  let program;
  try {
    program = session.launch([charts.Blanket]);
    let id = await chartWindow(program, "Blanket", [1280, 860]);
    await fromPalette(flow, id, "materials", "Materials and cost…");
    keys("Return");
    await node("the panel", /heading/, "Materials and cost");
    await node("the typical figure", /.*/, /Typical for worsted graphghan: about 0\.06 yd a block, plus 10% for tails/);
    // 1,184 blocks × 0.0584 yd × 1.1
    await row(flow, "Band 1", "about 76 yd");
    await button("Measure my swatch");
    screenshot(id, "boot-materials-typical");

    click(id, await node("My swatch", /radio/, "My swatch"));
    await node("the swatch lead", /.*/, "Tell us about a small swatch and every color gets a yarn amount.");
    await typeInto(id, /entry/, "Yarn used", "12");
    await typeInto(id, /entry/, "Number of blocks", "400");
    keys("Return");
    // 1,184 blocks × 0.03 yd × 1.1
    await row(flow, "Band 1", "about 39 yd");
    await node("the swatch figure", /.*/, "About 0.03 yd a block, plus 10% for tails.");
    screenshot(id, "boot-materials-swatch");

    click(id, await node("the panel's heading", /heading/, "Materials and cost"));
    // Undone, the chart has no swatch again: My swatch asks for one, and Typical gives the typical amounts back.
    keys("ctrl+z");
    await node("the swatch lead again", /.*/, "Tell us about a small swatch and every color gets a yarn amount.");
    await node("Band 1 without an amount", /list item/, "Band 1");
    click(id, await node("Typical", /radio/, "Typical"));
    await row(flow, "Band 1", "about 76 yd");

    click(id, await button("‹ Back"));
    click(id, await node("the chart settings", /button/, /^Chart settings:/));
    const needed = await node(
      "the Yarn needed row",
      /button/,
      /^Yarn needed: about 308 yd, estimate\. Open Materials and cost$/,
    );
    screenshot(id, "boot-materials-yarn-needed");
    click(id, needed);
    await node("the panel from the row", /heading/, "Materials and cost");

    const reason = await fromPalette(flow, id, "use yarn", "Use yarn from…");
    assert.match(reason.name + (reason.text ?? ""), /no yarn lines/, "the product says why it cannot match");
    screenshot(id, "boot-materials-no-lines");
    keys("Escape");
    await program.stop();

    program = session.launch([charts.Sampler]);
    id = await chartWindow(program, "Sampler", [1280, 860]);
    await fromPalette(flow, id, "materials", "Materials and cost…");
    keys("Return");
    await node("the thread's scope", /.*/, /^The estimate covers full crosses, fractional stitches and backstitch/);
    await node(
      "the floss figure",
      /.*/,
      /Estimate for 14-count fabric, with each color’s strand count, plus 10% for tails\./,
    );
    await row(flow, "Band 4", "about \\d+ yd");
    await row(flow, "\\?Unknown color", "less than 1 yd|about \\d+ yd");
    screenshot(id, "boot-materials-cross-stitch");
  } finally {
    await program?.stop();
    session.close();
  }
});

test("with the test table, Use yarn from… matches every colour to one line, and the stash says what to buy", async () => {
  const session = await accessibleSession();
  const flow = myYarnFlow(session, YARN_APP);
  const { node, button } = flow;
  let program;
  try {
    place(
      configFolder(session),
      "stash.json",
      JSON.stringify({ version: 1, entries: [{ kind: "library", lineId: "drops-alaska", code: "1", count: 2 }] }),
    );
    program = session.launch([charts.Blanket], { program: WITH_YARN_TABLE });
    const id = await chartWindow(program, "Blanket", [1280, 860]);
    await fromPalette(flow, id, "use yarn", "Use yarn from…");
    keys("Return");
    // The chooser has the focus: two steps down from the first line is DROPS Alaska.
    await node("the line chooser", /combo box/, /^Use yarn from Baby Bee Sweet Delight · light$/);
    keys("Down", "Down");
    await node("DROPS Alaska chosen", /combo box/, /^Use yarn from DROPS Alaska · worsted$/);
    click(id, await button("Match all colors"));
    await node(
      "what the match did",
      /.*/,
      /^Matched 4 colors to DROPS Alaska\. 2 colors became the same shade as others, so they were merged\. Colors are approximate\./,
    );
    // The colours keep their own names. Off White (#1): 2,410 blocks × 0.0584 yd × 1.1 = 155 yd, 3 skeins of
    // 77 yd; Black (B5200): 2,390 blocks, 2 skeins.
    await node("the Off White row", /list item/, /^Band \d #1\s*3 skeins · have 2 · buy 1$/);
    await node("the Black row", /list item/, /^Band \d B5200\s*2 skeins · to buy$/);
    screenshot(id, "boot-materials-matched");
  } finally {
    await program?.stop();
    session.close();
  }
});
