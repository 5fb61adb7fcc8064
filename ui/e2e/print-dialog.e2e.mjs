// The print dialog on the built interface in Debian's chromium (browser
// preview services: the saved PDF arrives as a download): a new cross-stitch
// chart, Ctrl+P, the preview of its pages, the finished look offered
// as the picture's look with what it draws, the Picture tab's preview of
// the finished piece (with the hoop chosen on the canvas) and of the chart, and Save PDF, whose file qpdf,
// pdffonts, pdftotext and pdfinfo accept; then a new crochet chart's More
// options, with its document language, laid out cleanly (the layout check)
// at 960 and 1600 pixels wide. Screenshots in build/screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { layoutFaults } from "./support/layout-check.mjs";
import { chromiumForTests, run } from "./boot-support.mjs";

const chrome = chromiumForTests();

test("Ctrl+P opens the print dialog with its preview; Save PDF writes a file the PDF tools accept", async () => {
  const page = await chrome.browser.newPage({ viewport: { width: 1400, height: 900 }, acceptDownloads: true });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(chrome.url + "/");
  await page.getByRole("button", { name: /^Cross stitch/ }).click();
  await page.getByRole("button", { name: "Create" }).click();
  // The new chart's tab: Ctrl+P opens the dialog of the active chart.
  await page.getByRole("tab", { name: /^Chart 1/ }).waitFor();

  await page.keyboard.press("Control+p");
  const dialog = page.getByRole("dialog", { name: /^Print \/ Export/ });
  await dialog.waitFor();
  const preview = dialog.getByRole("img", { name: /^Page 1 of \d+/ });
  await preview.waitFor();
  const total = Number(/^Page 1 of (\d+)/.exec(await preview.getAttribute("aria-label"))[1]);
  assert.ok(total >= 2, `cover and chart pages at least: ${total}`);
  // Cross stitch always prints its chart, and has no written rows (nor their language) to choose.
  await dialog.getByRole("button", { name: "More options & styling" }).click();
  const more = page.getByRole("dialog", { name: "More options" });
  assert.equal(await more.getByRole("switch", { name: "Chart pages", exact: true }).isDisabled(), true);
  assert.equal(await more.getByLabel("Written in", { exact: true }).count(), 0);
  await page.getByRole("button", { name: "Done" }).click();
  await more.waitFor({ state: "detached" });
  mkdirSync(SCREENSHOTS, { recursive: true });
  await page.screenshot({ path: join(SCREENSHOTS, "print-dialog.png") });

  await dialog.getByRole("button", { name: "Next page" }).click();
  await dialog.getByRole("img", { name: /^Page 2 of / }).waitFor();
  await page.screenshot({ path: join(SCREENSHOTS, "print-dialog-preview-page-2.png") });

  // The picture's Look offers the finished piece beside the chart, and says what it draws when chosen.
  const look = dialog.getByRole("radiogroup", { name: "Look" });
  await look.scrollIntoViewIfNeeded();
  assert.equal(await look.getByRole("radio", { name: "Chart" }).getAttribute("aria-checked"), "true");
  const finished = look.getByRole("radio", { name: "Finished look" });
  assert.notEqual(await finished.getAttribute("aria-disabled"), "true");
  await finished.click();
  await page.waitForFunction((radio) => radio?.getAttribute("aria-checked") === "true", await finished.elementHandle());
  // The finished look's redesign is on: the picture keeps the chart's edge, so no note says it is plain.
  assert.equal(await dialog.getByText("The piece as it looks when made, with plain edges, on white.").count(), 0);
  await dialog
    .locator(".vq-print-controls__picture")
    .screenshot({ path: join(SCREENSHOTS, "print-dialog-picture-look.png") });
  // The Picture tab previews what Save picture writes: the finished piece (stitches, many shades), then the chart.
  await dialog.getByRole("tab", { name: "Picture" }).click();
  const piece = dialog.getByRole("img", { name: "The finished piece as one picture" });
  await piece.waitFor();
  const shades = await piece.evaluate((canvas) => {
    const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return seen.size;
  });
  assert.ok(shades > 16, `the finished piece is drawn in many shades: ${shades}`);
  assert.equal(await dialog.getByRole("button", { name: "Next page" }).count(), 0, "no pager on the Picture tab");
  await dialog.getByRole("region", { name: "Preview" }).getByText("PNG", { exact: true }).waitFor();
  await page.screenshot({ path: join(SCREENSHOTS, "print-dialog-picture-preview.png") });
  await look.getByRole("radio", { name: "Chart" }).click();
  await dialog.getByRole("img", { name: "The chart as one picture" }).waitFor();
  await dialog.getByRole("tab", { name: "Pages" }).click();
  await dialog.getByRole("img", { name: /^Page 2 of / }).waitFor();

  const downloaded = page.waitForEvent("download");
  await dialog.getByRole("button", { name: "Save PDF…" }).click();
  const download = await downloaded;
  assert.match(download.suggestedFilename(), /\.pdf$/);
  const path = join(mkdtempSync(join(tmpdir(), "vq-print-dialog-")), download.suggestedFilename());
  await download.saveAs(path);
  await page.getByText(/^Saved .*\.pdf/).waitFor();

  run("qpdf", ["--check", path]);
  assert.match(run("pdfinfo", [path]), new RegExp(`Pages: +${total}\\n`));
  const fonts = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
  assert.ok(fonts.length >= 2 && fonts.every((line) => / yes yes /.test(line)), fonts.join("\n"));
  assert.ok(run("pdftotext", [path, "-"]).includes("Materials"), "the key's heading reads back as text");
  assert.deepEqual(errors, []);
});

test("the Picture tab's finished piece keeps the hoop chosen on the canvas", async () => {
  const page = await chrome.browser.newPage({ viewport: { width: 1400, height: 900 } });
  await page.goto(chrome.url + "/");
  await page.getByRole("button", { name: /^Cross stitch/ }).click();
  await page.getByRole("button", { name: "Create" }).click();
  await page.getByRole("tab", { name: /^Chart 1/ }).waitFor();
  await page.getByRole("radio", { name: "Finished look" }).click();
  const hoop = page.getByRole("radiogroup", { name: "Edges" }).getByRole("radio", { name: "Hoop" });
  await hoop.click();
  await page.waitForFunction((radio) => radio?.getAttribute("aria-checked") === "true", await hoop.elementHandle());

  await page.keyboard.press("Control+p");
  const dialog = page.getByRole("dialog", { name: /^Print \/ Export/ });
  await dialog.getByRole("radiogroup", { name: "Look" }).getByRole("radio", { name: "Finished look" }).click();
  await dialog.getByRole("tab", { name: "Picture" }).click();
  const piece = dialog.getByRole("img", { name: "The finished piece as one picture" });
  await piece.waitFor();
  // A square chart on plain fabric is a square picture; the hoop's screw block stands above the ring.
  const [width, height] = await piece.evaluate((canvas) => [canvas.width, canvas.height]);
  assert.ok(height > width * 1.01, `the hoop's picture is taller than wide: ${width} × ${height}`);
  await page.screenshot({ path: join(SCREENSHOTS, "print-dialog-picture-hoop.png") });
  await page.close();
});

test("More options lays out its groups cleanly at 960 and 1600 pixels, with the document's language among them", async () => {
  for (const [width, height] of [
    [960, 640],
    [1600, 900],
  ]) {
    const page = await chrome.browser.newPage({ viewport: { width, height } });
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(chrome.url + "/");
    await page.getByRole("button", { name: /^Crochet/ }).click();
    await page.getByRole("button", { name: "Create" }).click();
    await page.getByRole("tab", { name: /^Chart 1/ }).waitFor();
    await page.keyboard.press("Control+p");
    const dialog = page.getByRole("dialog", { name: /^Print \/ Export/ });
    await dialog.getByRole("img", { name: /^Page 1 of \d+/ }).waitFor();
    const faults = await page.evaluate(layoutFaults);
    await page.screenshot({ path: join(SCREENSHOTS, `print-dialog-${width}.png`) });

    await dialog.getByRole("button", { name: "More options & styling" }).click();
    const more = page.getByRole("dialog", { name: "More options" });
    // The pages print in English; the other six languages are listed without their print texts, so they cannot be chosen.
    const writtenIn = more.getByLabel("Written in", { exact: true });
    assert.equal(await writtenIn.inputValue(), "en");
    const languages = await writtenIn
      .locator("option")
      .evaluateAll((options) => options.map((o) => [o.value, o.disabled]));
    assert.deepEqual(languages, [
      ["en", false],
      ["es", true],
      ["de", true],
      ["fr", true],
      ["nl", true],
      ["pt", true],
      ["it", true],
    ]);
    await more.getByText(/^Pages print in English in this build/).waitFor();
    for (const group of ["Chart", "Page layout & sizes", "Include"])
      await more.getByRole("group", { name: group }).waitFor();
    faults.push(...(await page.evaluate(layoutFaults)));
    await page.screenshot({ path: join(SCREENSHOTS, `print-dialog-more-${width}.png`) });
    await more.getByRole("button", { name: "More", exact: true }).click();
    await more.getByRole("switch", { name: "Color key on every chart page" }).scrollIntoViewIfNeeded();
    faults.push(...(await page.evaluate(layoutFaults)));
    await page.screenshot({ path: join(SCREENSHOTS, `print-dialog-more-${width}-end.png`) });
    await page.close();
    assert.deepEqual(faults, [], `at ${width} × ${height}`);
    assert.deepEqual(errors, []);
  }
});
