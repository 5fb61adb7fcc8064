// The shared controls, the dialog frame, toasts and key dispatch in Debian's
// chromium: a page built from the controls' own gallery, driven by real
// keys and pointers with real layout.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "./support/browser.mjs";

const GALLERY = resolve(import.meta.dirname, "../shell/components/testing/gallery.tsx");
const SHOTS = resolve(import.meta.dirname, "../../build/screenshots");
let server;
let chrome;
let page;
const errors = [];

before(async () => {
  server = await serveScratchPage(`import ${JSON.stringify(GALLERY)};\n`);
  chrome = await startBrowser();
  page = await chrome.browser.newPage({ viewport: { width: 1100, height: 760 } });
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.url + "/");
  await page.waitForFunction(() => window.gallery !== undefined && document.querySelector(".vq-slider") !== null);
});

after(async () => {
  await chrome?.close();
  await server?.close();
});

const focusedText = () => page.evaluate(() => document.activeElement?.textContent ?? "");
const attr = (selector, name) =>
  page.evaluate(([s, n]) => document.querySelector(s)?.getAttribute(n), [selector, name]);

test("segmented control, switch and slider answer the keyboard; the slider follows the pointer", async () => {
  await page.getByRole("radio", { name: "Knit" }).focus();
  await page.keyboard.press("ArrowLeft");
  assert.equal(await focusedText(), "Cross stitch");
  assert.equal(await page.getByRole("radio", { name: "Cross stitch" }).getAttribute("aria-checked"), "true");
  await page.keyboard.press("ArrowRight");
  assert.equal(await focusedText(), "Knit");

  const grid = page.getByRole("switch", { name: "Show grid lines" });
  await grid.focus();
  await page.keyboard.press("Space");
  assert.equal(await grid.getAttribute("aria-checked"), "false");

  const handle = page.getByRole("slider", { name: "Cell size" });
  await handle.focus();
  await page.keyboard.press("Shift+ArrowRight");
  assert.equal(await handle.getAttribute("aria-valuenow"), "50");
  await page.keyboard.press("End");
  assert.equal(await handle.getAttribute("aria-valuenow"), "100");
  const box = await page.locator(".vq-slider__track").boundingBox();
  await page.mouse.move(box.x + box.width * 0.25, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.75, box.y + box.height / 2, { steps: 4 });
  await page.mouse.up();
  assert.equal(await handle.getAttribute("aria-valuenow"), "75");
  const field = page.getByRole("textbox", { name: "Cell size" });
  assert.equal(await field.inputValue(), "75");
  await field.fill("7.5");
  await field.press("Enter");
  assert.equal(await field.inputValue(), "75");
});

test("a scroll region fades only the edges with more content beyond them", async () => {
  const marks = () => Promise.all([attr("#colours", "data-more-above"), attr("#colours", "data-more-below")]);
  const settle = () =>
    page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await settle();
  assert.deepEqual(await marks(), [null, ""]);
  await page.evaluate(() => (document.getElementById("colours").scrollTop = 200));
  await page.waitForFunction(() => document.getElementById("colours").hasAttribute("data-more-above"));
  assert.deepEqual(await marks(), ["", ""]);
  await page.evaluate(() => (document.getElementById("colours").scrollTop = 1e6));
  await page.waitForFunction(() => !document.getElementById("colours").hasAttribute("data-more-below"));
  assert.deepEqual(await marks(), ["", null]);
});

test("a dialog traps Tab, closes on Escape and gives the focus back", async () => {
  const opener = page.locator("#open-dialog");
  await opener.focus();
  await page.keyboard.press("Enter");
  const dialog = page.getByRole("dialog", { name: "Chart size" });
  await dialog.waitFor();
  const seen = [];
  for (let i = 0; i < 4; i++) {
    await page.keyboard.press("Tab");
    seen.push(
      await page.evaluate(() => {
        const el = document.activeElement;
        return el.getAttribute("aria-label") ?? (el.tagName === "INPUT" ? el.value : el.textContent);
      }),
    );
  }
  assert.deepEqual(seen, ["Close", "Owl", "Done", "Close"]);
  await page.keyboard.press("Shift+Tab");
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Done");
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: join(SHOTS, "components-dialog.png") });
  await page.keyboard.press("Escape");
  assert.equal(await dialog.count(), 0);
  assert.equal(await page.evaluate(() => document.activeElement.id), "open-dialog");
});

test("shortcuts run commands; an advanced one in simple mode explains itself in a toast; the sheet opens with Ctrl+/", async () => {
  await page.locator("#tab-1").focus();
  await page.keyboard.press("Control+s");
  await page.keyboard.press("g");
  assert.deepEqual(await page.evaluate(() => window.gallery.events), ["save"]);
  const toast = page.locator(".vq-toast");
  await toast.waitFor();
  assert.equal(await toast.locator(".vq-toast__message").textContent(), "“Grid lines” is in Advanced mode.");
  await page.screenshot({ path: join(SHOTS, "components-toast.png") });
  const toastBottom = (await toast.boundingBox()).y + (await toast.boundingBox()).height;
  const statusTop = (await page.locator(".vq-status").boundingBox()).y;
  assert.ok(toastBottom <= statusTop, `the toast (bottom ${toastBottom}) sits above the status bar (top ${statusTop})`);
  await page.getByRole("button", { name: "Turn on Advanced" }).click();
  assert.equal(await page.evaluate(() => window.gallery.mode()), "advanced");
  await page.locator("#tab-1").focus();
  await page.keyboard.press("g");
  assert.deepEqual(await page.evaluate(() => window.gallery.events), ["save", "grid"]);

  await page.keyboard.press("Control+/");
  const sheet = page.getByRole("dialog", { name: "Keyboard shortcuts" });
  await sheet.waitFor();
  assert.deepEqual(await sheet.locator("h3").allTextContents(), ["File", "View", "Commands"]);
  // A disabled command stays listed, marked, with its reason on screen beside its shortcut.
  const disabledRow = sheet.locator(".vq-shortcuts__row[data-disabled]");
  assert.deepEqual(await disabledRow.locator("dt").allTextContents(), ["Duplicate chartOpen a chart first"]);
  assert.ok(await disabledRow.getByText("Open a chart first").isVisible());
  await page.keyboard.press("Control+s");
  assert.deepEqual(
    await page.evaluate(() => window.gallery.events),
    ["save", "grid"],
    "no command runs while a dialog is open",
  );
  await page.screenshot({ path: join(SHOTS, "components-shortcuts.png") });
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => document.activeElement.id), "tab-1");
});

test("an icon button shows its label, hint and shortcut in the window's one tooltip", async () => {
  const find = page.getByRole("button", { name: "Find" });
  assert.equal(await find.getAttribute("aria-keyshortcuts"), "Control+F");
  await find.hover();
  const tip = page.getByRole("tooltip");
  await tip.waitFor();
  assert.equal(await tip.textContent(), "FindCtrl+FFind a colour");
  const [button, box] = [await find.boundingBox(), await tip.boundingBox()];
  assert.ok(Math.abs(box.y - (button.y + button.height + 6)) < 1, "6 pixels below the button");
  await page.mouse.move(5, 400);
  await tip.waitFor({ state: "detached" });
});

test("column fitting takes as many columns as the height asks, and tightens only when allowed", async () => {
  const fit = (children, childWidth, maxTightness) =>
    page.evaluate(
      ([n, width, tight]) => {
        const grandparent = document.body.appendChild(document.createElement("div"));
        grandparent.style.cssText = "position:absolute;left:0;top:0;width:300px;height:200px;visibility:hidden";
        const el = grandparent.appendChild(document.createElement("div")).appendChild(document.createElement("div"));
        el.style.cssText = "width:300px;height:200px;overflow:auto;column-count:var(--fit-cols);column-gap:0";
        for (let i = 0; i < n; i++)
          el.appendChild(document.createElement("div")).style.cssText = `height:40px;width:${width}px`;
        window.gallery.fitColumns(el, 3, tight);
        const result = { cols: el.dataset.cols, tight: el.dataset.tight ?? null, overflowX: el.style.overflowX };
        grandparent.remove();
        return result;
      },
      [children, childWidth, maxTightness],
    );
  assert.deepEqual(await fit(4, 80, 0), { cols: "1", tight: null, overflowX: "auto" });
  assert.deepEqual(await fit(8, 80, 0), { cols: "2", tight: null, overflowX: "auto" });
  assert.deepEqual(await fit(12, 160, 0), { cols: "3", tight: null, overflowX: "auto" });
  assert.deepEqual(await fit(12, 160, 2), { cols: "3", tight: "2", overflowX: "auto" });
});

test("F6 and Shift+F6 walk the rendered regions", async () => {
  await page.locator("#tab-1").focus();
  await page.keyboard.press("F6");
  assert.equal(await page.evaluate(() => document.activeElement.closest("[data-region]").dataset.region), "workspace");
  await page.keyboard.press("F6");
  assert.equal(await page.evaluate(() => document.activeElement.dataset.region), "status");
  await page.keyboard.press("F6");
  assert.equal(await page.evaluate(() => document.activeElement.id), "tab-1");
  await page.keyboard.press("Shift+F6");
  assert.equal(await page.evaluate(() => document.activeElement.dataset.region), "status");
  assert.deepEqual(errors, []);
});
