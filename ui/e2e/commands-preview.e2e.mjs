// Commands a new user meets, on the built interface in Debian's chromium
// (browser preview services; a file dialog is answered through the page's
// file chooser): the command palette's first answer, what Enter on a
// disabled command says and Follow on my phone asking to sign in; an embroidery design picked in File › Open or File
// › Import a chart file opening on the photo screen; View › Instructions on
// a cross-stitch chart; and one chart per press of "Make my chart".
// Screenshots in build/screenshots/commands-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { chromiumForTests } from "./boot-support.mjs";

const UI = resolve(import.meta.dirname, "..");
const chrome = chromiumForTests();

/** Writes the flower design as a DST file in a new folder; answers its path. */
function flowerDst() {
  const file = join(mkdtempSync(join(tmpdir(), "vq-commands-")), "Flower.dst");
  const made = spawnSync("npx", ["tsx", "e2e/embroidery-fixtures.ts", file], { cwd: UI, encoding: "utf8" });
  if (made.status !== 0) throw new Error(`embroidery fixture failed: ${made.stderr}`);
  return file;
}

async function openPage() {
  const page = await chrome.browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(chrome.url + "/");
  await page.getByRole("heading", { name: "What are you making?" }).waitFor();
  mkdirSync(SCREENSHOTS, { recursive: true });
  return { page, errors };
}

async function newCrossStitchChart(page) {
  await page.getByRole("button", { name: /^Cross stitch/ }).click();
  await page.getByRole("button", { name: "Create" }).click();
  await page.getByRole("tab", { name: /^Chart 1/ }).waitFor();
}

/** Chooses a menu bar item, answering the file dialog it opens with `file` when given. */
async function fromMenu(page, menu, item, file) {
  await page.getByRole("menubar").getByRole("menuitem", { name: menu, exact: true }).click();
  // Toggles are menu item checkboxes.
  const entry = page.getByRole("menu", { name: menu }).locator("[role^=menuitem]").filter({ hasText: item });
  if (!file) return entry.click();
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), entry.click()]);
  await chooser.setFiles(file);
}

test("the palette answers “save” with Save, and Enter on a disabled command says why it cannot run", async () => {
  const { page, errors } = await openPage();
  await newCrossStitchChart(page);
  await page.keyboard.press("Control+k");
  const palette = page.getByRole("dialog", { name: "Command palette" });
  const search = palette.getByRole("combobox");
  await search.fill("save");
  const active = palette.locator('[role=option][aria-selected="true"]');
  await active.filter({ hasText: /^Save/ }).waitFor();
  assert.equal(await active.getAttribute("id"), "cp-file.save");
  assert.equal(await active.getAttribute("aria-disabled"), null);
  await page.screenshot({ path: join(SCREENSHOTS, "commands-palette-save.png") });

  // No tab has been closed: reopening one is listed, disabled, and Enter says why.
  await search.fill("reopen closed tab");
  await active.filter({ hasText: /^Reopen closed tab/ }).waitFor();
  assert.equal(await active.getAttribute("aria-disabled"), "true");
  await search.press("Enter");
  await page.getByRole("status").filter({ hasText: "No closed tab to reopen." }).waitFor();
  assert.equal(await palette.isVisible(), true, "the palette stays open");

  // Following on a phone is: signed out, its dialog asks to sign in.
  await search.fill("follow on my phone");
  await active.filter({ hasText: /^Follow on my phone/ }).waitFor();
  assert.equal(await active.getAttribute("aria-disabled"), null);
  await search.press("Enter");
  const dialog = page.getByRole("dialog", { name: "Follow on my phone" });
  await dialog.getByText("Sharing patterns from this computer needs you to sign in.").waitFor();
  await page.screenshot({ path: join(SCREENSHOTS, "commands-follow-phone-signed-out.png") });
  assert.deepEqual(errors, []);
  await page.close();
});

test("an embroidery design picked in File › Open or in File › Import a chart file opens on the photo screen", async () => {
  const design = flowerDst();
  const { page, errors } = await openPage();
  const heading = page.getByRole("heading", { name: "Make a chart from an embroidery design" });

  await fromMenu(page, "File", /^Open…/, design);
  await heading.waitFor();
  await page.getByRole("heading", { name: "This is a close copy, not an exact one" }).waitFor();
  await page.locator('.vq-photo[data-preview="ready"]').waitFor({ timeout: 30000 });
  await page.screenshot({ path: join(SCREENSHOTS, "commands-open-design.png") });

  await page.getByRole("button", { name: "Back" }).first().click();
  await heading.waitFor({ state: "detached" });
  await fromMenu(page, "File", /^Import a chart file…/, design);
  await heading.waitFor();
  assert.equal(await page.getByRole("dialog").count(), 0, "no import dialog refuses it");
  assert.deepEqual(errors, []);
  await page.close();
});

test("View › Instructions on a cross-stitch chart shows the panel saying how cross stitch is worked", async () => {
  const { page, errors } = await openPage();
  await newCrossStitchChart(page);
  await fromMenu(page, "View", /^Instructions/);
  await page.getByRole("heading", { name: "Written instructions" }).waitFor();
  await page.getByText("Cross stitch uses the chart and color key instead of written rows.").waitFor();
  await page.screenshot({ path: join(SCREENSHOTS, "commands-instructions-cross-stitch.png") });
  assert.deepEqual(errors, []);
  await page.close();
});

test("a quick double-click on “Make my chart” makes one chart", async () => {
  const design = flowerDst();
  const { page, errors } = await openPage();
  await fromMenu(page, "File", /^Open…/, design);
  await page.locator('.vq-photo[data-preview="ready"]').waitFor({ timeout: 30000 });
  await page.getByRole("button", { name: "Make my chart" }).dblclick();
  await page
    .getByRole("tab", { name: /^Flower/ })
    .first()
    .waitFor({ timeout: 30000 });
  await page.getByText("Your chart is ready.").waitFor();
  // Whatever a second request would do, it has settled once the editor shows its commands.
  await page.getByRole("menubar").getByRole("menuitem", { name: "Chart", exact: true }).waitFor();
  await page.waitForFunction(() => document.querySelectorAll(".vq-photo").length === 0);
  assert.equal(await page.getByRole("tab", { name: /^Flower/ }).count(), 1);
  assert.deepEqual(errors, []);
  await page.close();
});
