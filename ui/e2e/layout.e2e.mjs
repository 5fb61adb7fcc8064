// The layout check (support/layout-check.mjs) on every screen a new user
// meets, on the built interface in Debian's chromium (browser preview
// services), at 1280 × 800 and at 960 × 640: the start screen, the new chart
// page, the photo screen's three steps, the editor of a 15-colour photo
// chart, the print dialog, the settings dialog's four pages and a tab strip
// of eight tabs with a PDF tab. No control covered or cut, no panel under
// its minimum, no text cut without an ellipsis. One screenshot per screen
// and size: build/screenshots/layout-<screen>-<width>.png. Then the dark
// theme with text and controls at 200 % at 960 × 700, where the check is
// strict (no control off the window, no text below 4.5:1): the new chart
// page of a crochet chart, its editor, the print dialog and the settings
// dialog's four pages (layout-dark200-<screen>-960.png).
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { layoutFaults } from "./support/layout-check.mjs";
import { chromiumForTests } from "./boot-support.mjs";

const chrome = chromiumForTests();
const folder = mkdtempSync(join(tmpdir(), "vq-layout-"));

/** A photograph-like picture: soft colour clouds, so the photo screen finds many colours. */
function photograph() {
  const file = join(folder, "coffee.jpg");
  execFileSync("convert", ["-size", "480x360", "-seed", "7", "plasma:tomato-steelblue", "-blur", "0x2", file]);
  return file;
}

/** A one-page PDF named like the photo chart, so the chart and its PDF share a name. */
function pdf() {
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
    "<< /Length 34 >>\nstream\n0.8 0.3 0.2 rg 72 600 200 100 re f\nendstream",
  ];
  let text = "%PDF-1.4\n";
  const offsets = objects.map((body, index) => {
    const offset = text.length;
    text += `${index + 1} 0 obj\n${body}\nendobj\n`;
    return offset;
  });
  const xref = text.length;
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  text += offsets.map((offset) => `${String(offset).padStart(10, "0")} 00000 n \n`).join("");
  text += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  const file = join(folder, "coffee 1.pdf");
  writeFileSync(file, text);
  return file;
}

const PHOTO = photograph();
const PDF = pdf();

/**
 * Checks the screen as it stands and keeps its screenshot; adds its faults,
 * each named by screen and size. A passing toast is closed first: it floats
 * over whatever screen is below it for a few seconds by design.
 */
async function look(page, screen, width, faults, strict = false) {
  for (const close of await page.locator(".vq-toast").getByRole("button", { name: "Close" }).all()) await close.click();
  await page.locator(".vq-toast").waitFor({ state: "detached" });
  await page.mouse.move(0, 0);
  mkdirSync(SCREENSHOTS, { recursive: true });
  await page.screenshot({ path: join(SCREENSHOTS, `layout-${screen}-${width}.png`) });
  for (const fault of await page.evaluate(layoutFaults, { strict })) faults.push(`${screen} at ${width}: ${fault}`);
}

/** The settings dialog's four pages in turn, each looked at once it shows. */
async function eachSettingsPage(settings, lookAt) {
  for (const [section, screen] of [
    ["Appearance", "settings-appearance"],
    ["Editing", "settings-editing"],
    ["Your brand", "settings-brand"],
    ["Files", "settings-files"],
  ]) {
    await settings.getByRole("tab", { name: section }).click();
    await settings.getByRole("tabpanel", { name: section }).waitFor();
    await lookAt(screen);
  }
}

async function choose(page, open, file) {
  const chooser = page.waitForEvent("filechooser");
  await open();
  await (await chooser).setFiles(file);
}

for (const [width, height] of [
  [1280, 800],
  [960, 640],
]) {
  test(`every screen a new user meets is laid out cleanly at ${width} × ${height}`, async () => {
    const page = await chrome.browser.newPage({ viewport: { width, height } });
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    const faults = [];
    await page.goto(chrome.url + "/");
    await page.getByRole("heading", { name: "What are you making?" }).waitFor();
    await look(page, "start", width, faults);

    await page.getByRole("button", { name: /^Cross stitch/ }).click();
    await page.getByRole("button", { name: "Create" }).waitFor();
    await look(page, "new-chart", width, faults);
    await page.getByRole("button", { name: "Home" }).click();

    // The photo screen, step by step, from a photograph.
    await choose(page, () => page.getByRole("button", { name: "Use photo" }).click(), PHOTO);
    await page.getByRole("heading", { name: "Make a chart from a photo" }).waitFor();
    await page.getByRole("img", { name: /^\d+ × \d+$/ }).waitFor();
    await page.locator('.vq-photo[data-preview="ready"]').waitFor();
    await page.getByRole("switch", { name: "Remove the background" }).scrollIntoViewIfNeeded();
    await look(page, "photo-picture", width, faults);
    await page.getByRole("button", { name: "Next: Size" }).click();
    await look(page, "photo-size", width, faults);
    await page.getByRole("button", { name: "Next: Colors" }).click();
    const count = page.getByRole("textbox", { name: "How many colors?" });
    await count.fill("15");
    await count.press("Enter");
    await page.getByRole("slider", { name: "How many colors?" }).and(page.locator('[aria-valuenow="15"]')).waitFor();
    await page.locator('.vq-photo[data-preview="ready"]').waitFor();
    // The switch answers a click on its middle, wherever the panel scrolls.
    const tidy = page.getByRole("switch", { name: /^Tidy up stray/ });
    await tidy.scrollIntoViewIfNeeded();
    const middle = await tidy.boundingBox();
    await page.mouse.click(middle.x + middle.width / 2, middle.y + middle.height / 2);
    await page.waitForFunction(() => document.querySelector('[role=switch][aria-checked="false"]'));
    assert.equal(await tidy.getAttribute("aria-checked"), "false", "a click on the switch's middle turns it off");
    await page.mouse.click(middle.x + middle.width / 2, middle.y + middle.height / 2);
    assert.equal(await tidy.getAttribute("aria-checked"), "true");
    await page.getByRole("button", { name: "More options" }).click();
    await tidy.scrollIntoViewIfNeeded();
    await page.locator('.vq-photo[data-preview="ready"]').waitFor();
    await look(page, "photo-colors", width, faults);

    // The editor of the 15-colour chart.
    await page.getByRole("button", { name: "Make my chart" }).click();
    await page.getByRole("tab", { name: /^coffee/ }).waitFor();
    await page.locator(".vqe-canvas").waitFor();
    await page.getByRole("button", { name: /^Track progress/ }).waitFor();
    await page.getByText(/^15 colors · /).waitFor();
    await look(page, "editor", width, faults);

    await page.keyboard.press("Control+p");
    const print = page.getByRole("dialog", { name: /^Print \/ Export/ });
    await print.getByRole("img", { name: /^Page 1 of \d+/ }).waitFor();
    await look(page, "print", width, faults);
    await page.keyboard.press("Escape");
    await print.waitFor({ state: "detached" });

    await page
      .getByRole("button", { name: /^Settings/ })
      .first()
      .click();
    const settings = page.getByRole("dialog", { name: "Settings" });
    await eachSettingsPage(settings, (screen) => look(page, screen, width, faults));
    await settings.getByRole("button", { name: "Done" }).click();
    await settings.waitFor({ state: "detached" });

    // Eight tabs: the photo chart, six new charts and the chart's PDF.
    for (let made = 2; made <= 7; made += 1) {
      await page.getByRole("button", { name: "New tab" }).click();
      await page.getByRole("button", { name: /^Cross stitch/ }).click();
      await page.getByRole("button", { name: "Create" }).click();
      await page.getByRole("tab", { name: new RegExp(`^Chart ${made - 1}`) }).waitFor();
    }
    await page.getByRole("menuitem", { name: "File" }).click();
    await choose(page, () => page.getByRole("menuitem", { name: /^Open a pattern PDF/ }).click(), PDF);
    await page.getByRole("img", { name: /^Page 1 of 1 of / }).waitFor();
    assert.equal(await page.getByRole("tab").count(), 8);
    await look(page, "tabs", width, faults);
    // The PDF tab tells itself from the chart of the same name, to the eye and to the ear.
    const pdfTab = page.getByRole("tab", { name: "coffee 1 — PDF", exact: true });
    const pdfKind = await pdfTab
      .count()
      .then((found) => (found ? pdfTab.getByText("PDF", { exact: true }).isVisible() : false));

    await page.close();
    assert.deepEqual(faults, []);
    assert.equal(pdfKind, true, "the PDF tab is named and marked as a PDF");
    assert.deepEqual(errors, []);
  });
}

test("the dark theme with text and controls at 200 % is laid out cleanly and readably at 960 × 700", async () => {
  const page = await chrome.browser.newPage({ viewport: { width: 960, height: 700 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  const faults = [];
  const strictLook = (screen) => look(page, `dark200-${screen}`, 960, faults, true);
  await page.goto(chrome.url + "/");
  await page.getByRole("heading", { name: "What are you making?" }).waitFor();

  // Dark, then 200 %: each choice is written the moment it is made.
  await page.keyboard.press("Control+Comma");
  const settings = page.getByRole("dialog", { name: "Settings" });
  await settings.getByRole("radio", { name: "Dark" }).click();
  await page.locator("html[data-theme=charcoal], html[data-theme=midnight]").waitFor({ state: "attached" });
  await settings.getByRole("radio", { name: "200%" }).click();
  await page.waitForFunction(() => document.documentElement.style.getPropertyValue("--ui-scale") === "2");
  await eachSettingsPage(settings, strictLook);
  await page.keyboard.press("Escape");
  await settings.waitFor({ state: "detached" });

  await page.getByRole("button", { name: /^Crochet/ }).click();
  await page.getByRole("button", { name: "Create" }).waitFor();
  await strictLook("new-chart");
  await page.getByRole("button", { name: "Create" }).click();
  await page.locator(".vqe-canvas").waitFor();
  await strictLook("editor");

  await page.keyboard.press("Control+p");
  const print = page.getByRole("dialog", { name: /^Print \/ Export/ });
  await print.getByRole("img", { name: /^Page 1 of \d+/ }).waitFor();
  await strictLook("print");
  await page.keyboard.press("Escape");
  await print.waitFor({ state: "detached" });

  await page.close();
  assert.deepEqual(faults, []);
  assert.deepEqual(errors, []);
});
