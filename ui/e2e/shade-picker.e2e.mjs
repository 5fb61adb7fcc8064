// The yarn shade picker in Debian's chromium, reached from the colour panel:
// on the built interface (browser preview services), whose yarn library has
// no lines yet, and on the editor's own page bundled with the library's test
// table, where it lists shades. Screenshots in build/screenshots.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { chromiumForTests } from "./boot-support.mjs";
import { serveScratchPage, yarnFixtureTable } from "./support/browser.mjs";
import { SCREENSHOTS } from "./support/program.mjs";

const PAGE = resolve(import.meta.dirname, "../editor/testing/shade-picker-page.tsx");

/** The palette strip's swatch of a colour (or its first swatch). */
const swatchOf = (page, color = "") =>
  page
    .getByRole("toolbar", { name: "Colors" })
    .getByRole("button", { name: new RegExp(`^${color}.*, color`) })
    .first();

/** Opens the colour's panel from its swatch (a click selects it, a second opens it) and its shade picker. */
async function openShadePicker(swatch) {
  await swatch.click();
  await swatch.click();
  await swatch.page().getByRole("button", { name: "Match to a yarn…" }).click();
}

const preview = chromiumForTests();

test("on the built interface the picker says the library has no lines yet and offers no correction to names it lacks", async () => {
  const page = await preview.browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(preview.url + "/");
  await page.getByRole("button", { name: /^Blank grid/ }).click();
  await page.getByRole("radio", { name: /^Graphghan/ }).click();
  await page.getByRole("button", { name: "Create" }).click();
  await page.getByRole("tab", { name: /^Chart 1/ }).waitFor();
  const swatch = swatchOf(page);
  const color = (await swatch.getAttribute("aria-label")).split(",")[0];
  await openShadePicker(swatch);

  await page.getByRole("heading", { name: `Match ${color} to a yarn` }).waitFor();
  await page
    .getByRole("note")
    .getByText(/^The yarn library in this build has no yarn lines yet/)
    .waitFor();
  // With no names listed there is nothing to correct: no attribution and no "Report a correction".
  assert.equal(await page.getByRole("button", { name: "Report a correction" }).count(), 0);
  mkdirSync(SCREENSHOTS, { recursive: true });
  await page.screenshot({ path: join(SCREENSHOTS, "shade-picker-built.png") });
  assert.deepEqual(errors, []);
});

// The editor's page is served beside the built interface and opened in the same chromium.
let server;
before(async () => {
  server = await serveScratchPage(`import ${JSON.stringify(PAGE)};\n`, { plugins: [yarnFixtureTable] });
});
after(() => server?.close());

test("with the test table the picker lists a line's shades with their notes, weights, count and source", async () => {
  const page = await preview.browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.url + "/index.html");
  await openShadePicker(swatchOf(page, "Rose"));

  await page.getByRole("heading", { name: "Choose a shade for Rose" }).waitFor();
  const line = page.getByRole("combobox", { name: "Line" });
  assert.equal(await line.locator("option:checked").innerText(), "Baby Bee Sweet Delight · Light (3)");
  await page.getByRole("heading", { name: "All 3 shades" }).waitFor();
  const rows = page.locator(".vqe-shade-list").last().getByRole("listitem");
  assert.deepEqual(await rows.allInnerTexts().then((texts) => texts.map((t) => t.replace(/\s+/g, " "))), [
    "Soft Licorice 13 In your chart",
    "Test Cream 2 This color",
    "Test Ombre 40 multicolor",
  ]);
  await page.getByText("From Baby Bee").waitFor();
  mkdirSync(SCREENSHOTS, { recursive: true });
  await page.screenshot({ path: join(SCREENSHOTS, "shade-picker-fixture.png") });

  await page.getByRole("button", { name: "Report a correction" }).click();
  await page.waitForFunction(() => window.shadePickerTest.opened().length === 1);
  assert.deepEqual(await page.evaluate(() => window.shadePickerTest.opened()), ["https://example.test/contact"]);
  assert.deepEqual(errors, []);
});
