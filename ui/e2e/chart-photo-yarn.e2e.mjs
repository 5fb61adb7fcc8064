// A yarn picked for a key colour of a brought-in PDF chart, in Debian's
// chromium: the interface bundled with the yarn library's test table
// (support/photo-yarn-page.tsx), since the product's table has no lines yet
// and so offers no yarn (the real program's side is checked in
// boot-chart-photo.e2e.mjs). Our two-page print of a 40 × 70 chart is joined,
// the first key colour's yarn is searched and picked, and the made chart's
// first palette entry carries it. Screenshots in
// build/screenshots/chart-photo-yarn-*.png.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { yarnTablePage } from "./support/browser.mjs";
import { layoutFaults } from "./support/layout-check.mjs";

const UI = resolve(import.meta.dirname, "..");
const folder = mkdtempSync(join(tmpdir(), "vq-chart-photo-yarn-"));
const LICORICE = "Soft Licorice 13 · Baby Bee Sweet Delight";

const { open, shot } = yarnTablePage("chart-photo-yarn");
before(() => {
  execFileSync("npx", ["tsx", join(UI, "e2e/pdf-facility-fixtures.ts"), folder], { cwd: UI, stdio: "inherit" });
});
after(() => rmSync(folder, { recursive: true, force: true }));

test("a shade searched and picked for a key colour becomes the made chart's palette yarn", async () => {
  const page = await open();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.getByRole("heading", { name: "What are you making?" }).waitFor();
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Bring in a PDF chart" }).click();
  await (await chooser).setFiles(join(folder, "pattern.pdf"));
  await page.getByRole("button", { name: /^Page 1/ }).click();
  await page.getByRole("button", { name: /^Page 2/ }).click();
  await page.getByRole("button", { name: "Join and go on" }).click();
  await page.getByText("We read 6 colors, names and symbols from the page.").waitFor({ timeout: 120000 });
  await page.getByText("0 of 6 have a yarn. You can finish this later.").waitFor();

  await page.getByRole("button", { name: "Pick yarn" }).first().click();
  const picker = page.getByRole("dialog", { name: "A yarn for Color 1" });
  const search = picker.getByRole("searchbox", { name: "Search shades by name or number" });
  assert.equal(await search.evaluate((el) => el === document.activeElement), true, "the search field has the focus");
  await search.fill(" licorice ");
  await picker.getByRole("button", { name: LICORICE }).waitFor();
  assert.equal(await picker.getByRole("listitem").count(), 1);
  await shot(page, "picker");
  assert.deepEqual(await page.evaluate(layoutFaults), []);

  await picker.getByRole("button", { name: LICORICE }).click();
  await picker.waitFor({ state: "detached" });
  await page.getByRole("button", { name: LICORICE }).waitFor();
  await page.getByText("1 of 6 have a yarn. You can finish this later.").waitFor();
  await shot(page, "key");

  await page.getByRole("button", { name: "Next: Check" }).click();
  await page.getByRole("button", { name: "Open my chart" }).click();
  const made = await page.waitForFunction(() => window.photoYarnTest.chart());
  const { palette } = await made.jsonValue();
  assert.equal(palette.length, 6);
  assert.deepEqual(palette[0], {
    name: "Color 1",
    yarn: { brand: "", colorName: LICORICE, colorCode: "13", lineId: "baby-bee-sweet-delight" },
  });
  assert.ok(
    palette.slice(1).every((entry) => entry.yarn === null),
    JSON.stringify(palette),
  );
  await page.getByRole("tab", { name: /^pattern/ }).waitFor();
  await shot(page, "chart");
  assert.deepEqual(errors, []);
});
