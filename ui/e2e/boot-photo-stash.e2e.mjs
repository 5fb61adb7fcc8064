// Matching a photo's colours to the yarn the user has, in the real program.
// In the tests-only program with the yarn library's test table
// (build/marrowlace_e2e_yarn): a stash of five own yarns and three library
// shades, written to stash.json before the start; a garden photo on a
// graphghan of medium yarn; Match to real yarn, "Yarn I have" in the
// picker's top slot, the blocks of a stash too small for the picture (one
// medium shade, the others of other weights, colours it has nothing close
// to), "Use them anyway", then a yarn line that fills the gaps; the made
// chart's palette is named after the stash entries. In the product, whose
// library has no lines: with an empty stash the colours step offers no
// yarn matching; two own yarns added in My yarn are offered, and the chart
// made with "Yarn I have" is worked in them. Screenshots in
// build/screenshots/photo-stash-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PROGRAM as PRODUCT, WITH_YARN_TABLE, x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  clickNode as click,
  configFolder,
  keys,
  logLines,
  painted,
  place,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { answerOpenDialog, saveAs, savedWhen } from "./boot-photo-flow.mjs";
import { myYarnFlow } from "./boot-my-yarn-flow.mjs";

const YELLOW = "rgb(250,220,90)";
const BLUE = "rgb(30,40,110)";
const GREEN = "rgb(40,150,60)";
const RED = "rgb(200,40,40)";

/** Garden.png: white, a yellow block, a blue disc, a green and a red block. */
function garden(folder) {
  const file = join(folder, "Garden.png");
  x("convert", [
    "-size",
    "400x300",
    "xc:white",
    ...["-fill", YELLOW, "-draw", "rectangle 30,30 130,130"],
    ...["-fill", BLUE, "-draw", "circle 280,150 280,90"],
    ...["-fill", GREEN, "-draw", "rectangle 30,170 130,270"],
    ...["-fill", RED, "-draw", "rectangle 160,220 230,280"],
    file,
  ]);
  return file;
}

/** Lake.png: a yellow block on deep blue. */
function lake(folder) {
  const file = join(folder, "Lake.png");
  x("convert", ["-size", "400x300", `xc:${BLUE}`, "-fill", YELLOW, "-draw", "rectangle 60,60 200,200", file]);
  return file;
}

const own = (name, hex, weight) => ({
  id: `own:${name.toLowerCase()}`,
  kind: "own",
  name,
  brand: "Homespun",
  rgb: { r: parseInt(hex.slice(1, 3), 16), g: parseInt(hex.slice(3, 5), 16), b: parseInt(hex.slice(5, 7), 16) },
  weight,
  yardsPerSkein: 200,
  count: 3,
});

/** One medium own yarn; the other four own yarns and the three library shades are of other weights. */
const GARDEN_STASH = {
  version: 1,
  entries: [
    own("Snow", "#FFFFFF", 4),
    own("Butter", "#FADC5A", 6),
    own("Midnight", "#1E286E", 6),
    own("Poppy", "#C82828", 6),
    own("Plum", "#803080", 6),
    { kind: "library", lineId: "baby-bee-sweet-delight", code: "2", count: 1 },
    { kind: "library", lineId: "yarn-bee-eternal-bliss", code: "123", count: 1 },
    { kind: "library", lineId: "bernat-blanket", code: "10006", count: 1 },
  ],
};

/** The controls of program `app`'s windows, found in its accessibility tree. */
function controls(session, app) {
  const nodes = () => accessibleNodes(session, app);
  const texts = () =>
    nodes()
      .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
      .join("\n");
  async function node(role, name, ms = 30000) {
    const found = await until(() => nodes().find((n) => role.test(n.role) && name(n.name ?? "") && n.box?.[2] > 0), ms);
    assert.ok(found, `a ${role} named like ${name} is shown`);
    return found;
  }
  const press = async (id, role, name) => click(id, await node(role, name));
  const saying = async (text) => assert.ok(await until(() => texts().includes(text), 30000), `the screen says ${text}`);
  const notSaying = async (text) => assert.ok(await until(() => !texts().includes(text), 30000), `${text} is gone`);
  return { node, press, texts, saying, notSaying };
}

/**
 * Starts `program` (1200 × 900; `stash` written to stash.json before), opens
 * the picture `picture(folder)` makes with Use photo, goes on to the
 * colours step and runs `steps({session, ui, folder, id})` there. A failure
 * leaves the screenshot `${shot}-failed` and prints the photo's and the
 * stash's log lines.
 */
async function onColorsStep({ app, program, picture, stash, shot }, steps) {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-photo-stash-")));
  const session = await accessibleSession();
  const ui = controls(session, app);
  let started;
  let id;
  try {
    if (stash) place(configFolder(session), "stash.json", JSON.stringify(stash));
    started = session.launch([], { program });
    await started.waitFor(/\[shell\] start screen drawn/);
    const home = (await windowTitled(/^New pattern — Marrowlace$/)).id;
    x("xdotool", ["windowsize", "--sync", home, "1200", "900"]);
    x("xdotool", ["windowfocus", "--sync", home]);
    await ui.node(/heading/, (n) => n === "What are you making?");
    id = await photoColors(session, home, picture(folder), ui);
    await steps({ session, ui, folder, id });
  } catch (error) {
    if (id) screenshot(id, `${shot}-failed`);
    console.log(
      logLines(session)
        .filter((l) => l.includes("photo") || l.includes("stash"))
        .join("\n"),
    );
    throw error;
  } finally {
    await started?.stop();
    session.close();
  }
}

async function photoColors(session, home, file, ui) {
  await ui.press(home, /push button/, (n) => n === "Use photo");
  await answerOpenDialog(file);
  const id = (await windowTitled(/Start from a photo — Marrowlace$/)).id;
  assert.ok(await until(() => logLines(session).some((l) => l.includes("photo.opened")), 30000), "the photo opened");
  await settled(id);
  await ui.press(id, /push button/, (n) => n === "Next: Size");
  await ui.press(id, /push button/, (n) => n === "Next: Colors");
  await ui.node(/slider/, (n) => n === "How many colors?");
  return id;
}

/** Make my chart; answers the saved chart's palette. */
async function makeChart(session, id, ui, { title, folder, shot }) {
  await ui.press(id, /push button/, (n) => n === "Make my chart");
  const made = (await windowTitled(new RegExp(`^${title}( \\d+)? — Marrowlace$`), 30000)).id;
  assert.ok(await until(() => logLines(session).some((l) => l.includes("photo.chart")), 30000), "the chart is made");
  await settled(made);
  await painted(made);
  screenshot(made, shot);
  const path = join(folder, `${title}.marrowlace`);
  await saveAs(made, path);
  return (await savedWhen(path, (p) => p.extensions?.["marrowlace.import.settings"] !== undefined)).palette;
}

test("a stash too small for the photo, its other weights brought in and its gaps filled from a line", () =>
  onColorsStep(
    { app: "marrowlace_e2e_yarn", program: WITH_YARN_TABLE, picture: garden, stash: GARDEN_STASH, shot: "photo-stash" },
    async ({ session, ui, folder, id }) => {
      // Turned on with no line chosen and "Yarn I have" off, the picker opens with "Your yarn" on top.
      await ui.press(id, /toggle button|switch/, (n) => n === "Match to real yarn");
      await ui.node(/heading/, (n) => n === "Choose yarn");
      const mine = await ui.node(/check box/, (n) => n.startsWith("Yarn I have"));
      assert.ok(!mine.checked, "Yarn I have starts unticked");
      await ui.saying("1 worsted shade");
      await ui.node(/push button/, (n) => n === "Manage my yarn");
      click(id, mine);
      assert.ok(await until(async () => (await ui.node(/check box/, (n) => n.startsWith("Yarn I have"))).checked));
      await painted(id);
      screenshot(id, "photo-stash-picker-top");
      await ui.press(id, /push button/, (n) => n === "Done");

      // One medium shade and seven of other weights: the blocks say so.
      await ui.saying("You have 1 worsted shade. Add more in My yarn, or pick a yarn line.");
      await ui.saying("7 shades you have are of other weights, so they were left out.");
      await ui.saying("Your yarn has nothing close to");
      await ui.node(/push button/, (n) => n.startsWith("Only yarn I have"));
      await painted(id);
      screenshot(id, "photo-stash-blocks");

      // Any weight: the butter, midnight and poppy yarns match; the green block still has nothing close.
      await ui.press(id, /push button/, (n) => n === "Use them anyway");
      await ui.notSaying("left out");
      await ui.notSaying("Add more in My yarn");
      await ui.saying("Your yarn has nothing close to 1 color.");
      await painted(id);
      screenshot(id, "photo-stash-any-weight");

      // A line fills the gap, marked to buy.
      await ui.press(id, /push button/, (n) => n === "Fill the gaps from a yarn line…");
      await ui.press(id, /option|list item/, (n) => n.startsWith("Bernat Blanket"));
      await ui.press(id, /push button/, (n) => n === "Done");
      await ui.saying("Your yarn is used first. Anything it can't match comes from Bernat Blanket, marked to buy.");
      await ui.notSaying("nothing close");
      await painted(id);
      screenshot(id, "photo-stash-filled");

      const palette = await makeChart(session, id, ui, { title: "Garden", folder, shot: "photo-stash-chart" });
      const names = palette.map((e) => e.name);
      for (const name of ["Snow", "Butter", "Midnight", "Poppy"])
        assert.ok(names.includes(name), `${name} in ${names}`);
      const snow = palette.find((e) => e.name === "Snow");
      assert.deepEqual(snow.yarn, { colorName: "Snow", brand: "Homespun", weight: "4", yardsPerSkein: 200 });
      assert.ok(
        palette.some((e) => e.yarn?.lineId === "bernat-blanket"),
        `the green block's shade comes from the line: ${JSON.stringify(palette.map((e) => e.yarn))}`,
      );
    },
  ));

test("the product: no yarn matching without yarn; two own yarns added in My yarn become the chart's colours", () =>
  onColorsStep(
    { app: "marrowlace", program: PRODUCT, picture: lake, shot: "photo-stash-product" },
    async ({ session, ui, folder, id }) => {
      const flow = myYarnFlow(session);
      await ui.saying("Tidy up stray");
      assert.ok(!ui.texts().includes("Match to real yarn"), "no yarn matching without a line or yarn of one's own");
      await painted(id);
      screenshot(id, "photo-stash-product-none");

      // My yarn, from the command palette: two own yarns with their colours.
      await flow.openMyYarn(id);
      for (const [name, hex] of [
        ["Sunny", "FADC5A"],
        ["Deep lake", "1E286E"],
      ]) {
        click(id, await flow.button("A yarn that isn't in the list"));
        await flow.node("the own-item form", /heading/, "A yarn that isn't in the list");
        await flow.typeInto(id, /entry/, "Name", name);
        click(id, await flow.node("the hex field", /entry/, "Hex"));
        keys("ctrl+a");
        x("xdotool", ["type", "--delay", "40", hex]);
        click(id, await flow.button("Add to my yarn"));
        await flow.button(`More for ${name}`);
      }
      click(id, await flow.button("Done"));
      await flow.gone(/dialog/, "My yarn");

      await ui.press(id, /toggle button|switch/, (n) => n === "Match to real yarn");
      const mine = await ui.node(/check box/, (n) => n.startsWith("Yarn I have"));
      click(id, mine);
      await ui.press(id, /push button/, (n) => n === "Done");
      await ui.node(/push button/, (n) => n.startsWith("Only yarn I have"));
      await ui.saying("You have 2 worsted shades, so that's the most you can pick.");
      await painted(id);
      screenshot(id, "photo-stash-product-own");

      const palette = await makeChart(session, id, ui, { title: "Lake", folder, shot: "photo-stash-product-chart" });
      assert.deepEqual(palette.map((e) => e.name).sort(), ["Deep lake", "Sunny"]);
      assert.deepEqual(
        palette.map((e) => [e.rgb.r, e.rgb.g, e.rgb.b]).sort(),
        [
          [30, 40, 110],
          [250, 220, 90],
        ].sort(),
      );
    },
  ));
