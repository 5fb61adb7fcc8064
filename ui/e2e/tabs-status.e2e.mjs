// The tab strip, a chart tab's notices and status bar, the track bar and the
// configuration banners in Debian's chromium: a page built from the strip's
// own gallery over a stand-in documents manager, driven by real keys and
// pointers with real layout.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "./support/browser.mjs";

const GALLERY = resolve(import.meta.dirname, "../shell/tabs/testing/gallery.tsx");
const SHOTS = resolve(import.meta.dirname, "../../build/screenshots");
let server;
let chrome;
let page;
const errors = [];

before(async () => {
  mkdirSync(SHOTS, { recursive: true });
  server = await serveScratchPage(`import ${JSON.stringify(GALLERY)};\n`);
  chrome = await startBrowser();
  page = await chrome.browser.newPage({ viewport: { width: 1280, height: 640 } });
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.url + "/");
  await page.waitForFunction(() => window.gallery !== undefined && document.querySelector("[role=tablist]") !== null);
});

after(async () => {
  await chrome?.close();
  await server?.close();
});

const shot = (name) => page.screenshot({ path: join(SHOTS, name) });
const focusedId = () => page.evaluate(() => document.activeElement?.id ?? "");
const calls = () => page.evaluate(() => [...window.gallery.calls]);
const tab = (name) => page.getByRole("tab", { name: new RegExp(`^${name}`) });

test("the strip in the regular layout: a failed save's dot and Retry, the notice naming its folder, the status bar", async () => {
  assert.equal(await tab("Rose").getAttribute("aria-selected"), "true");
  assert.equal(await tab("Rose").textContent(), "RoseNot saved");
  assert.ok(await page.locator(".vq-tab__dot--failed").isVisible());
  assert.equal(await page.locator("[data-save-state]").getAttribute("data-save-state"), "failed");
  assert.ok(await page.getByRole("button", { name: "Retry" }).isEnabled());
  const notice = page.getByRole("alert");
  assert.match(await notice.textContent(), /Marrowlace can't save “Rose” in \/home\/ann\/Charts\./);
  assert.equal(await notice.getByRole("button", { name: "Try again" }).count(), 0);
  const status = page.getByRole("contentinfo", { name: "Status" });
  for (const text of ["Row 17 · Column 41", "Pencil · on Sky", "1 hidden", "about 10 × 7 in", "Not saved", "150%"]) {
    assert.ok((await status.textContent()).includes(text), text);
  }
  assert.ok((await page.getByRole("region", { name: "Announcements" }).textContent()).includes("Sharing is paused"));
  await shot("tabs-status-regular.png");
  await page.getByRole("button", { name: "Fix" }).click();
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), "Save somewhere else…");
});

test("arrow keys move the focus round the tabs without activating; Enter activates", async () => {
  await tab("Booklet").focus();
  await page.keyboard.press("ArrowRight");
  assert.equal(await focusedId(), "tab-start");
  await page.keyboard.press("ArrowLeft");
  assert.equal(await focusedId(), "tab-booklet");
  await page.keyboard.press("Home");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  assert.equal(await focusedId(), "tab-tulip");
  assert.equal(await tab("Rose").getAttribute("aria-selected"), "true");
  await page.keyboard.press("Enter");
  assert.equal(await tab("Tulip").getAttribute("aria-selected"), "true");
  assert.equal(await page.getByRole("button", { name: "Load the other version" }).isDisabled(), true);
  assert.ok((await page.getByRole("alert").textContent()).includes("Track progress is on — leave it to edit"));
  await shot("tabs-status-conflict.png");
  await tab("Rose").click();
});

test("double-click renames a chart but not a read-only one; the same name or spaces change nothing", async () => {
  await tab("Sampler").dblclick();
  assert.equal(await page.getByRole("textbox", { name: "Rename" }).count(), 0);
  await tab("Rose").dblclick();
  const field = page.getByRole("textbox", { name: "Rename" });
  assert.equal(
    await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd].join()),
    "0,4",
  );
  await field.fill("   ");
  await field.press("Enter");
  await tab("Rose").dblclick();
  await page.getByRole("textbox", { name: "Rename" }).press("Enter");
  await tab("Rose").dblclick();
  await page.getByRole("textbox", { name: "Rename" }).fill("Rose garden");
  await page.getByRole("textbox", { name: "Rename" }).press("Enter");
  assert.deepEqual(
    (await calls()).filter((c) => c.startsWith("rename")),
    ['rename "rose" "Rose garden"'],
  );
  assert.equal(await tab("Rose garden").count(), 1);
});

test("the zoom menu checks the rounded step; Show all layers clears the chip; the context menu", async () => {
  await page.getByRole("button", { name: "Zoom presets" }).click();
  assert.deepEqual(await page.getByRole("menuitemcheckbox", { checked: true }).allTextContents(), ["150%"]);
  await shot("tabs-status-zoom-menu.png");
  await page.getByRole("menuitemcheckbox", { name: "200%", exact: true }).click();
  assert.equal(await page.getByRole("button", { name: "Zoom presets" }).textContent(), "200%");
  await page.getByRole("button", { name: "1 hidden" }).click();
  await page.getByRole("menuitem", { name: "Show all layers" }).click();
  await page.waitForFunction(() => !document.body.textContent.includes("1 hidden"));

  await tab("Rose").click({ button: "right" });
  const menu = page.getByRole("menu");
  assert.deepEqual(await menu.locator("[role^=menuitem]").allTextContents(), [
    "Rename…",
    "Close tab",
    "Close other tabs",
  ]);
  await shot("tabs-status-context-menu.png");
  await page.keyboard.press("Escape");
  assert.equal(await menu.count(), 0);
  assert.equal(await focusedId(), "tab-rose");
});

test("the track bar moves through the pages and says Done when all are marked", async () => {
  for (let i = 0; i < 3; i++) await page.getByRole("button", { name: /Next page|Done/ }).click();
  assert.equal(await page.getByRole("progressbar", { name: "Pages" }).getAttribute("aria-valuetext"), "3 of 3 · 100%");
  assert.equal(await page.getByRole("button", { name: "Done" }).count(), 1);
  await page.getByRole("button", { name: "Back" }).click();
  assert.equal(await page.getByRole("button", { name: "Next page" }).count(), 1);
});

test("the compact layout folds the strip; the switcher lists recent charts not open, five at most", async () => {
  await page.setViewportSize({ width: 520, height: 640 });
  await page.waitForSelector(".vq-tab-bar--compact");
  assert.equal(await page.getByRole("heading", { level: 1 }).textContent(), "Rose garden");
  await page.getByRole("button", { name: "Tabs" }).click();
  const entries = await page.getByRole("menu").locator("[role^=menuitem]").allTextContents();
  assert.deepEqual(entries.slice(-5), ["New tab", "Recent 2", "Recent 3", "Recent 4", "Recent 5"]);
  await shot("tabs-status-compact.png");
  await page.keyboard.press("Escape");
  const status = await page.getByRole("contentinfo", { name: "Status" }).textContent();
  assert.ok(status.includes("Row 17 · Col 41") && !status.includes("Pencil") && !status.includes("%"));
  await page.setViewportSize({ width: 1280, height: 640 });
});

test("no page errors", () => {
  assert.deepEqual(errors, []);
});
