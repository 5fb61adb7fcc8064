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
// the accessibility tree; screenshots in build/screenshots. On a chart whose
// yarn comes in skeins, with one skein of Band 1 in the stash: Euro (EUR)
// chosen in place of US dollars, prices typed (one with a comma) give each row's cost, "Yarn for
// this project" and "You'll spend"; two hours at a rate add "Yarn and your
// time", and Ctrl+Z takes an hour off; started again in the dark theme the
// prices, the money and the rate are back from prices.json and the hours
// from the saved chart, and another chart has the same prices; with a folder in the place of prices.json a new
// price cannot be saved and the panel says so.
import { test, before } from "node:test";
import { mkdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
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
  until,
} from "./boot-support.mjs";
import { savedWhen } from "./boot-photo-flow.mjs";
import { myYarnFlow } from "./boot-my-yarn-flow.mjs";

const YARN_APP = "marrowlace_e2e_yarn";

let charts;

before(() => {
  charts = makeCharts("Blanket:60x80", "Sampler:40x30:backstitch", "Throw:60x80:skeins", "Rug:40x30:skeins");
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

/** Turns the mouse wheel over the side panel: down to its foot, or (`up`) back to its head. */
const scrollPanel = (id, up = false) =>
  x("xdotool", ["mousemove", "--window", id, "1130", "500", "click", "--repeat", "15", up ? "4" : "5"]);

/** A node once the panel has stopped scrolling: its box the same on two readings in a row. */
async function steady({ node }, what, role, name) {
  let last = await node(what, role, name);
  for (;;) {
    await new Promise((settle) => setTimeout(settle, 250));
    const now = await node(what, role, name);
    if (JSON.stringify(now.box) === JSON.stringify(last.box)) return now;
    last = now;
  }
}

/** Types into a field of the panel once it stands still. */
async function typeIntoSteady(flow, id, name, text) {
  click(id, await steady(flow, `the field ${name}`, /entry/, name));
  x("xdotool", ["type", "--delay", "40", text]);
}

/** prices.json as the program last wrote it, or null before it has. */
function pricesFile(session) {
  try {
    return JSON.parse(readFileSync(join(configFolder(session), "prices.json"), "utf8"));
  } catch {
    return null;
  }
}

test("prices, the money shown and the maker's time, kept across a restart, and a price that cannot be saved", async () => {
  const session = await accessibleSession();
  const flow = myYarnFlow(session);
  const { node } = flow;
  const config = configFolder(session);
  let program;
  let id;
  try {
    const own = { kind: "own", id: "own:band1", name: "Band 1", rgb: { r: 1, g: 2, b: 3 }, count: 1 };
    place(config, "stash.json", JSON.stringify({ version: 1, entries: [own] }));
    place(config, "prices.json", JSON.stringify({ version: 1, currency: "USD", rate: null, prices: {} }));
    program = session.launch([charts.Throw]);
    id = await chartWindow(program, "Throw", [1280, 860]);
    await fromPalette(flow, id, "materials", "Materials and cost…");
    keys("Return");
    await node("the panel", /heading/, "Materials and cost");
    // Chosen by typing its name into the chooser that Change puts the focus on.
    scrollPanel(id);
    click(id, await steady(flow, "Change", /button/, "Change"));
    await node("the money chooser", /combo box/, /^Money shown in US Dollar \(USD\)/);
    // A space would open the chooser's list: the name's first word is enough.
    x("xdotool", ["type", "--delay", "60", "Euro"]);
    await node("the euro in the chooser", /combo box/, /^Money shown in Euro \(EUR\)/);
    keys("Tab");
    await node("the euro chosen", /.*/, /Money shown in Euro \(EUR\)\./);
    scrollPanel(id, true);

    // Band 1: 1,184 blocks, 76 yd, 2 skeins of 50 yd; one skein is in the stash.
    await typeIntoSteady(flow, id, "Price of one skein of Band 1", "4,5");
    keys("Return");
    await row(flow, "Band 1", "(€9\\.00|9 EUR)");
    for (const band of ["Band 2", "Band 3", "Band 4"]) {
      await typeIntoSteady(flow, id, `Price of one skein of ${band}`, "3");
      keys("Return");
      await row(flow, band, "(€6\\.00|6 EUR)");
    }
    await node("the yarn's cost", /.*/, /^Yarn for this project/);
    await node("what to spend", /.*/, /^You'll spend/);
    await node("the rest", /.*/, "The rest is yarn you have.");
    await until(() => pricesFile(session)?.currency === "EUR" && Object.keys(pricesFile(session).prices).length === 4);
    scrollPanel(id);
    screenshot(id, "boot-materials-cost");

    click(id, await steady(flow, "Add your time", /button/, "Add your time"));
    click(id, await steady(flow, "One hour more", /button/, "One hour more"));
    click(id, await steady(flow, "One hour more", /button/, "One hour more"));
    await node("two hours", /entry/, /^2$/);
    scrollPanel(id);
    await typeIntoSteady(flow, id, "Your hourly rate", "20");
    keys("Return");
    await node("the yarn and the time", /.*/, /^Yarn and your time/);
    screenshot(id, "boot-materials-time");
    keys("Tab");
    keys("ctrl+z");
    await node("one hour after Ctrl+Z", /entry/, /^1$/);
    keys("ctrl+s");
    await savedWhen(charts.Throw, (p) => p.extensions?.["marrowlace.cost"]?.hours === 1);
    await until(() => pricesFile(session)?.rate?.amount === 20);
    await program.stop();

    place(config, "settings.json", JSON.stringify({ appearance: { follow: "dark" } }));
    program = session.launch([charts.Throw]);
    id = await chartWindow(program, "Throw", [1280, 860]);
    await fromPalette(flow, id, "materials", "Materials and cost…");
    keys("Return");
    await row(flow, "Band 1", "(€9\\.00|9 EUR)");
    scrollPanel(id);
    await node("the euro again", /.*/, /Money shown in Euro \(EUR\)\./);
    await node("the hours again", /entry/, /^1$/);
    await node("the rate again", /entry/, /^20\.00$/);
    await node("the yarn and the time again", /.*/, /^Yarn and your time/);
    screenshot(id, "boot-materials-money-dark");
    await program.stop();

    // Another chart with yarn of the same names: the same prices.
    program = session.launch([charts.Rug]);
    id = await chartWindow(program, "Rug", [1280, 860]);
    await fromPalette(flow, id, "materials", "Materials and cost…");
    keys("Return");
    await node("Band 1's price on the other chart", /entry/, /^4\.50$/);

    // A folder in the file's place: the next write cannot put the file there (even for root, as the tests run).
    rmSync(join(config, "prices.json"));
    mkdirSync(join(config, "prices.json"));
    scrollPanel(id, true);
    await typeIntoSteady(flow, id, "Price of one skein of Band 2", "5");
    keys("Return");
    scrollPanel(id);
    await node("the save failure", /.*/, /^Your prices could not be saved/);
    screenshot(id, "boot-materials-save-failed");
  } catch (error) {
    if (id) screenshot(id, "boot-materials-money-failed");
    throw error;
  } finally {
    await program?.stop();
    session.close();
  }
});
