// The menu bar, its popups and a context menu in Debian's chromium: a page
// built from the menus' own test page (the application commands over a
// start tab and fifteen recent charts), driven by real keys and pointers.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "./support/browser.mjs";

const PAGE = resolve(import.meta.dirname, "../shell/menus/testing/page.tsx");
const SHOTS = resolve(import.meta.dirname, "../../build/screenshots");
const VIEW = { width: 1000, height: 700 };
let server;
let chrome;
let page;
const errors = [];

before(async () => {
  server = await serveScratchPage(`import ${JSON.stringify(PAGE)};\n`);
  chrome = await startBrowser();
  page = await chrome.browser.newPage({ viewport: VIEW });
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.url + "/");
  await page.waitForSelector("[role=menubar]");
  mkdirSync(SHOTS, { recursive: true });
});

after(async () => {
  await chrome?.close();
  await server?.close();
});

const focusedText = () => page.evaluate(() => document.activeElement?.textContent ?? "");
const menuLabels = () =>
  page.evaluate(() => [...document.querySelectorAll("[role=menu]")].map((m) => m.getAttribute("aria-label")));
const box = (selector) =>
  page.evaluate((s) => JSON.parse(JSON.stringify(document.querySelector(s).getBoundingClientRect())), selector);

test("Alt alone focuses File; arrows open and move between menus; Escape twice gives the focus back", async () => {
  await page.locator("#canvas").focus();
  await page.keyboard.press("Alt");
  assert.equal(await focusedText(), "File");
  await page.keyboard.press("ArrowDown");
  assert.deepEqual(await menuLabels(), ["File"]);
  assert.match(await focusedText(), /^New chart…/);
  const file = await box("[role=menu]");
  const button = await box("[data-menu-button=file]");
  // Taller than the room below its button, the File menu scrolls below it, inside the window.
  assert.equal(Math.round(file.left), Math.round(button.left));
  assert.equal(Math.round(file.top), Math.round(button.bottom + 4));
  assert.ok(file.bottom <= VIEW.height - 4, JSON.stringify(file));
  await page.screenshot({ path: join(SHOTS, "menus-file.png") });
  await page.keyboard.press("ArrowRight");
  assert.deepEqual(await menuLabels(), ["Edit"]);
  await page.keyboard.press("Escape");
  assert.equal(await focusedText(), "Edit");
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => document.activeElement?.id), "canvas");
});

test("Open recent lists 10 of the 15 recent charts after the pointer rests on it", async () => {
  await page.locator("#canvas").focus();
  await page.keyboard.press("Alt+f");
  const recent = page.getByRole("menuitem", { name: "Open recent" });
  await recent.hover();
  await page.waitForFunction(() => document.querySelectorAll("[role=menu]").length === 2);
  const items = await page.evaluate(() =>
    [...document.querySelectorAll("[role=menu]")[1].querySelectorAll("[role=menuitem]")].map((e) => e.textContent),
  );
  assert.equal(items.length, 10);
  assert.deepEqual([items[0], items[9]], ["Chart 1", "Chart 10"]);
  const entry = await page.evaluate(() =>
    JSON.parse(JSON.stringify(document.querySelector("[role=menu] [aria-haspopup=menu]").getBoundingClientRect())),
  );
  const sub = await page.evaluate(() =>
    JSON.parse(JSON.stringify(document.querySelectorAll("[role=menu]")[1].getBoundingClientRect())),
  );
  assert.equal(Math.round(sub.left), Math.round(entry.right));
  await page.screenshot({ path: join(SHOTS, "menus-open-recent.png") });
  await page.getByRole("menuitem", { name: "Chart 3" }).click();
  assert.deepEqual(await menuLabels(), []);
  assert.ok(
    (await page.evaluate(() => window.menusPage.events)).includes(
      'openPath ["/charts/Chart 3.marrowlace",{"source":"recent"}]',
    ),
  );
});

test("Edit > Copy from the menu bar copies a text field's selection", async () => {
  const name = page.locator("#name");
  await name.focus();
  await page.evaluate(() => document.getElementById("name").setSelectionRange(0, 5));
  await page.keyboard.press("Alt+e");
  assert.deepEqual(await menuLabels(), ["Edit"]);
  await page.keyboard.press("c");
  assert.deepEqual(await menuLabels(), []);
  assert.equal(await page.evaluate(() => document.activeElement?.id), "name");
  await page.locator("#paste").focus();
  await page.keyboard.press("Control+v");
  assert.equal(await page.locator("#paste").inputValue(), "Roses");
});

/** Each disabled entry of the open menus with its reason's text and whether that text lies visibly inside the entry. */
const disabledReasons = () =>
  page.evaluate(() =>
    [...document.querySelectorAll("[role=menu] [aria-disabled=true]")].map((entry) => {
      const reason = document.getElementById(entry.getAttribute("aria-describedby"));
      const inner = reason.getBoundingClientRect();
      const outer = entry.getBoundingClientRect();
      const style = getComputedStyle(reason);
      const shown =
        inner.height > 0 &&
        inner.top >= outer.top &&
        inner.bottom <= outer.bottom + 0.5 &&
        style.visibility === "visible" &&
        style.opacity !== "0";
      return [entry.querySelector(".vq-menu__label").textContent, reason.textContent, shown];
    }),
  );

test("disabled entries show their reason on screen, in the menu bar's menus and in context menus", async () => {
  await page.locator("#canvas").focus();
  await page.keyboard.press("Alt+c");
  assert.deepEqual(await menuLabels(), ["Chart"]);
  assert.deepEqual(await disabledReasons(), [
    ["Rename", "Open a chart first", true],
    ["Duplicate chart", "Open a chart first", true],
    ["Show in folder", "Open a chart first", true],
  ]);
  await page.screenshot({ path: join(SHOTS, "menus-disabled-reason.png") });
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await page.mouse.click(300, 300, { button: "right" });
  await page.waitForSelector("[role=menu]");
  assert.deepEqual(
    (await disabledReasons()).map(([label, , shown]) => [label, shown]),
    [
      ["Rename", true],
      ["Duplicate chart", true],
      ["Show in folder", true],
    ],
  );
  await page.screenshot({ path: join(SHOTS, "menus-context-disabled-reason.png") });
  await page.keyboard.press("Escape");
  assert.deepEqual(await menuLabels(), []);
});

test("a context menu near the bottom-right corner opens up and to the left of the pointer", async () => {
  const x = VIEW.width - 20;
  const y = VIEW.height - 20;
  await page.mouse.click(x, y, { button: "right" });
  await page.waitForSelector("[role=menu]");
  const menu = await box("[role=menu]");
  assert.ok(menu.right <= x + 0.5 && menu.bottom <= y + 0.5, JSON.stringify(menu));
  assert.deepEqual(
    await page.evaluate(() =>
      [...document.querySelectorAll("[role=menu] [role=menuitem]")].map((e) => [
        e.querySelector(".vq-menu__label").textContent,
        e.getAttribute("aria-disabled"),
      ]),
    ),
    [
      ["New chart…", null],
      ["Rename", "true"],
      ["Duplicate chart", "true"],
      ["Show in folder", "true"],
    ],
  );
  await page.screenshot({ path: join(SHOTS, "menus-context-corner.png") });
  await page.keyboard.press("Escape");
  assert.deepEqual(await menuLabels(), []);
  assert.equal(await page.evaluate(() => document.activeElement?.id), "canvas");
  assert.deepEqual(errors, []);
});
