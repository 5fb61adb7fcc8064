// Matching a photo chart to real yarn, in Debian's chromium: the interface
// bundled with the yarn library's test table (support/photo-yarn-page.tsx),
// since the product's table has no lines yet and so never offers it (the
// real program's side is checked in boot-photo-lines.e2e.mjs). A picture of
// four blocks on a graphghan of medium yarn: Match to real yarn opens the
// picker, two lines are chosen by keys, a shade number is searched, and
// Make my chart gives a palette of those lines' shades with the catalogue
// recorded. Screenshots in build/screenshots/photo-yarn-*.png.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { yarnTablePage } from "./support/browser.mjs";
import { layoutFaults } from "./support/layout-check.mjs";

const folder = mkdtempSync(join(tmpdir(), "vq-photo-yarn-"));

/** Four grainy blocks, like a photograph, near the test table's black, off white, licorice and cream. */
function blocks() {
  const file = join(folder, "Blocks.png");
  const block = (colour) => ["-size", "120x240", `xc:${colour}`];
  execFileSync("convert", [
    ...block("#141414"),
    ...block("#EAE6DA"),
    ...block("#303030"),
    ...block("#F6EFD8"),
    "+append",
    "-seed",
    "5",
    "-attenuate",
    "0.6",
    "+noise",
    "Gaussian",
    file,
  ]);
  return file;
}

const { open, shot } = yarnTablePage("photo-yarn");
after(() => rmSync(folder, { recursive: true, force: true }));

test("two yarn lines chosen by keys snap the photo's colours to their shades, recorded in the made chart", async () => {
  const page = await open();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.getByRole("heading", { name: "What are you making?" }).waitFor();
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Use photo" }).click();
  await (await chooser).setFiles(blocks());
  await page.locator('.vq-photo[data-preview="ready"]').waitFor();
  await page.getByRole("button", { name: "Next: Size" }).click();
  await page.getByRole("button", { name: "Next: Colors" }).click();
  const count = page.getByRole("textbox", { name: "How many colors?" });
  await count.fill("12");
  await count.press("Enter");

  // Turned on with no line chosen, the picker opens beside the controls with its search field focused.
  await page.getByRole("switch", { name: "Match to real yarn" }).click();
  const picker = page.getByRole("dialog", { name: "Choose yarn" });
  const search = picker.getByRole("combobox", { name: "Search yarn, or a shade name or number" });
  await search.waitFor();
  assert.equal(await search.evaluate((el) => el === document.activeElement), true);
  const [panel, box] = [await page.locator(".vq-photo__panel").boundingBox(), await picker.boundingBox()];
  assert.equal(Math.round(box.x - (panel.x + panel.width)), 24, "the picker stands 24 px right of the controls");
  assert.ok(box.width >= 280 && box.width <= 460, `the picker is ${box.width} px wide`);
  await picker.getByRole("group", { name: "Medium (4) · your project's weight" }).waitFor();

  // Down from no row is the first line (DROPS Alaska); Up from it wraps round to the last (Baby Bee Sweet Delight).
  await search.press("ArrowDown");
  await search.press("Space");
  await search.press("ArrowUp");
  await search.press("Space");
  const chosen = picker.locator('[role=option][aria-selected="true"]');
  await page.waitForFunction(() => document.querySelectorAll('[role=option][aria-selected="true"]').length === 2);
  assert.deepEqual(await chosen.evaluateAll((rows) => rows.map((r) => r.textContent.replace(/✓$/, ""))), [
    "DROPS Alaska2 shades",
    "Baby Bee Sweet DelightLight (3)3 shades",
  ]);

  await shot(page, "picker-lines");

  // A shade number, written with "#", finds its shade in a chosen line.
  await search.fill("#13");
  const shade = picker.getByRole("group", { name: "Shades" }).getByRole("option", { name: /^Soft Licorice/ });
  await shade.waitFor();
  assert.equal(await shade.getAttribute("aria-selected"), "true");
  await shot(page, "picker");
  const faults = await page.evaluate(layoutFaults);
  assert.deepEqual(faults, []);

  // Enter closes the picker; the chosen lines stand on the step, with the lighter line's weight noted.
  await search.press("Enter");
  await picker.waitFor({ state: "detached" });
  await page.getByRole("button", { name: "Remove DROPS Alaska" }).waitFor();
  assert.equal(
    await page.evaluate(() => document.activeElement?.title),
    "DROPS Alaska · 2 shades",
    "focus is back on the yarn field",
  );
  await page.getByRole("button", { name: "Remove Baby Bee Sweet Delight" }).waitFor();
  await page.getByRole("button", { name: "Size it for Light (3)" }).waitFor();
  await page
    .getByText("Baby Bee Sweet Delight is Light (3). Your chart's size is worked out for worsted (4).")
    .waitFor();
  await page.getByText(/^Some colors matched the same shades, so your chart has \d colors instead of 12\.$/).waitFor();
  await page.getByText(/^Yarn colors on screen are approximate/).waitFor();
  await page.locator('.vq-photo[data-preview="ready"]').waitFor();
  await shot(page, "colors");

  await page.getByRole("button", { name: "Make my chart" }).click();
  const made = await page.waitForFunction(() => window.photoYarnTest.chart());
  const { palette, settings } = await made.jsonValue();
  assert.equal(settings.catalogId, "yarn:drops-alaska+baby-bee-sweet-delight");
  assert.deepEqual(settings.yarnLineIds, ["drops-alaska", "baby-bee-sweet-delight"]);
  const shades = {
    "drops-alaska": { 1: "Test Off White", B5200: "Test Black" },
    "baby-bee-sweet-delight": { 13: "Soft Licorice", 2: "Test Cream" },
  };
  assert.ok(palette.length >= 2, JSON.stringify(palette));
  for (const { name, yarn } of palette) {
    assert.ok(yarn, `${name} carries its yarn`);
    assert.equal(shades[yarn.lineId]?.[yarn.colorCode], yarn.colorName, JSON.stringify(yarn));
    assert.equal(name, yarn.colorName);
    assert.ok(["Alaska", "Sweet Delight"].includes(yarn.line));
  }
  await page.getByRole("tab", { name: /^Blocks/ }).waitFor();
  await shot(page, "chart");
  assert.deepEqual(errors, []);
});
