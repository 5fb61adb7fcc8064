// Line drawings in the real program. The tests-only program
// build/e2e-models/marrowlace has the outlining model's stand-in beside it
// (ai/): its edge map is the picture's colour gradient, so the pond photo's
// lines are the yellow block's sides and the blue disc's rim. The product
// program has no outlining model: choosing a line drawing goes back to full
// colour and says so; its yarn library has no lines, so the colours step
// offers no "Match to real yarn" (ui/e2e/photo-yarn.e2e.mjs matches to the
// library's test table in chromium).
// Screenshots in build/screenshots/photo-lines-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { PROGRAM as PRODUCT, WITH_STAND_INS } from "./support/program.mjs";
import { painted, screenshot, until } from "./boot-support.mjs";
import {
  colourDistance as distance,
  makePondAtPreviewSize,
  nodeNamed,
  onPondPhoto,
  press,
  windowTexts as texts,
} from "./boot-photo-flow.mjs";

const RUST = [166, 66, 40];
const CREAM = [241, 233, 214];
const UNAVAILABLE = "Line drawing isn't available on this computer right now. Your chart is in full color.";

/** The pond photo open on `programFile`'s photo screen, on the Colors step with Line drawing chosen. */
const drawingLines = (programFile, shot, steps) =>
  onPondPhoto(
    programFile,
    {
      prefix: "vq-boot-photo-lines-",
      shot,
      logWord: "ai",
      choose: async ({ session, id }) => {
        await press(session, id, "push button", (n) => n === "Next: Size");
        await press(session, id, "push button", (n) => n === "Next: Colors");
        await press(session, id, "radio button", (n) => n.startsWith("Line drawing"));
      },
    },
    steps,
  );

test("a two-colour line drawing of the pond's edges, in rust on cream, two cells thick", () =>
  drawingLines(WITH_STAND_INS, "photo-lines", async ({ session, id, folder }) => {
    await press(session, id, "radio button", (n) => n === "2");
    await press(session, id, "toggle button", (n) => n === "Rust");
    await press(session, id, "toggle button", (n) => n === "Cream");
    const line = await until(() => /2 colors · ([\d,]+) \S+ of line/.exec(texts(session)), 30000);
    assert.ok(line, "the read-out counts two colours and the line cells");
    await painted(id);
    screenshot(id, "photo-lines-options");
    // The advanced mode adds the detail and the clean-up switches.
    await press(session, id, "radio button", (n) => n === "Advanced");
    await nodeNamed(session, "slider", (n) => n === "Detail", 30000);
    assert.ok(await until(() => texts(session).includes("Close small gaps")), "the clean-up switches are shown");
    await painted(id);
    screenshot(id, "photo-lines-advanced");

    const { chart, cols, rows } = await makePondAtPreviewSize(session, id, folder, "photo-lines-chart");
    const settings = chart.extensions["marrowlace.import.settings"];
    assert.equal(settings.mode, "lines");
    assert.equal(settings.maxColors, 2);
    assert.deepEqual(settings.lines.color, { r: RUST[0], g: RUST[1], b: RUST[2] });
    assert.equal(settings.lines.thickness, 2);
    const palette = chart.palette.map((e) => [e.rgb.r, e.rgb.g, e.rgb.b]);
    assert.equal(palette.length, 2, `two colours: ${JSON.stringify(palette)}`);
    assert.ok(palette.some((c) => distance(c, RUST) === 0) && palette.some((c) => distance(c, CREAM) === 0));
    // The lines follow the edges: few of the cells, but more than the picture's border would give.
    const lineCells = Number(line[1].replaceAll(",", ""));
    assert.ok(lineCells > cols && lineCells < (cols * rows) / 3, `${lineCells} line cells of ${cols} × ${rows}`);
  }));

test("the product program, without an outlining model, goes back to full colour and says so; its yarn library has no lines, so Match to real yarn is not offered", () =>
  drawingLines(PRODUCT, "photo-lines-product", async ({ session, id }) => {
    assert.ok(await until(() => texts(session).includes(UNAVAILABLE), 30000), "the note says why");
    await nodeNamed(session, "slider", (n) => /colors/i.test(n), 30000);
    assert.ok(await until(() => texts(session).includes("Tidy up stray"), 30000), "the colours step is shown");
    assert.ok(!texts(session).includes("Match to real yarn"), "a graphghan's colours step offers no yarn matching");
    await painted(id);
    screenshot(id, "photo-lines-unavailable");
  }));
