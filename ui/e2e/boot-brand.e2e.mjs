// The seller's brand in use in the real program: a business name and a logo
// (a PNG made by ImageMagick) chosen in Settings > Your brand through the
// system's file dialog; the print dialog's More options turns the watermark
// on; the saved PDF carries the brand header on every page; File > Save as
// picture (PNG)… writes the chart with the mark, and, with the watermark
// turned off again, without it: the two pictures differ only where the mark
// sits. An SVG without a size of its own, chosen next, is drawn by the web
// view at 512 × 512 into the PDF. Screenshots in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, realpathSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleForm } from "./support/accessible-form.mjs";
import {
  accessibleSession,
  answerFileDialog,
  chartWindow,
  chooseBrand,
  clickNode as click,
  keys,
  makeCharts,
  painted,
  run,
  screenshot,
  shownNode as shown,
  until,
} from "./boot-support.mjs";

const NAME = "Moss and Co";
let charts;

before(() => {
  charts = makeCharts("Owl:60x60");
});

/**
 * Where two pictures of the same size differ: the count of differing pixels
 * and their bounding box as shares of the width and height.
 */
function difference(a, b) {
  const script = `
import sys, json
from PIL import Image, ImageChops
a = Image.open(sys.argv[1]).convert("RGBA"); b = Image.open(sys.argv[2]).convert("RGBA")
assert a.size == b.size, (a.size, b.size)
diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 0 else 0)
box = diff.getbbox()
count = sum(1 for v in diff.getdata() if v)
w, h = a.size
print(json.dumps({"count": count, "box": [box[0] / w, box[1] / h, box[2] / w, box[3] / h] if box else None}))
`;
  return JSON.parse(execFileSync("/usr/bin/python3", ["-c", script, a, b], { encoding: "utf8" }));
}

test("a brand chosen in Settings heads the printed pages and marks a saved picture while its watermark is on", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-brand-")));
  const logo = join(folder, "logo.png");
  // A red block on a transparent ground, twice as wide as high.
  run("convert", ["-size", "200x100", "xc:none", "-fill", "#b0302a", "-draw", "rectangle 8,8 191,91", logo]);
  const pdf = join(folder, "Owl pattern.pdf");
  const marked = join(folder, "Owl marked.png");
  const plain = join(folder, "Owl plain.png");
  const session = await accessibleSession();
  const form = accessibleForm(session, "marrowlace");
  let program;
  try {
    program = session.launch([charts.Owl]);
    const id = await chartWindow(program, "Owl", [1280, 860]);

    // File > Settings… > Your brand: the name, then the logo through the system's file dialog.
    await chooseBrand(form, id, NAME, logo, "boot-brand-logo-dialog");
    await painted(id);
    screenshot(id, "boot-brand-settings");
    await form.press(id, /push button/, /^Done$/);

    // Print / Export > More options: the brand goes on every page; the watermark is turned on.
    const openPrint = async () => {
      x("xdotool", ["windowfocus", "--sync", id]);
      const asked = program.lines.length;
      keys("ctrl+p");
      await program.waitFor(/\[print\] written rows (included|unavailable) \d+ ms/, asked);
      await form.node(/push button/, /^Save PDF…$/, 30000);
      await painted(id);
      screenshot(id, "boot-brand-print-dialog");
      await form.press(id, /push button/, /^More options & styling$/);
      await form.node(/heading|label|text|static/, /^More options$/, 10000);
    };
    // The dialog's own Close, at the top of the window (a toast may have a Close of its own).
    const closePrint = async () => {
      // The options' Done closes their panel and moves the dialog's buttons: the Close button is
      // taken from the dialog once that is over, or a click on where it was lands on the chart and paints a cell.
      assert.ok(
        await until(
          () => !form.nodes().some((n) => /push button/.test(n.role) && n.name === "Done" && n.box?.[2] > 0),
          10000,
        ),
        "the options panel closed",
      );
      await painted(id);
      const close = form
        .nodes()
        .filter((n) => /push button/.test(n.role) && n.name === "Close" && n.box?.[2] > 0)
        .sort((a, b) => a.box[1] - b.box[1])[0];
      assert.ok(close, "the print dialog can be closed");
      click(id, close);
      assert.ok(
        await until(() => !form.nodes().some((n) => n.name === "Save PDF…" && n.box?.[2] > 0), 10000),
        "the print dialog closed",
      );
    };
    // The brand's group follows the chart's options in More options: it is turned into view first.
    const watermarkSwitch = () =>
      form.reveal(id, /^More options$/, /switch|toggle button|check box/, /^Watermark on pictures I save$/);
    await openPrint();
    assert.ok(
      await form.reveal(id, /^More options$/, /radio button/, /^Cover and every page/),
      "the brand's placement is offered",
    );
    click(id, await watermarkSwitch());
    await form.node(/push button|toggle button/, /^Watermark settings$/, 10000);
    await painted(id);
    screenshot(id, "boot-brand-more-options");
    await form.press(id, /push button/, /^Done$/);

    // The preview's pages carry the header; Save PDF writes it on every page.
    assert.ok(
      await until(() => shown(session, (n) => /^Page 1 of \d+/.test(n.name ?? "")), 30000),
      "the dialog previews its first page again",
    );
    await painted(id);
    screenshot(id, "boot-brand-preview");
    await form.press(id, /push button/, /^Save PDF…$/);
    await answerFileDialog("Save PDF", pdf, "boot-brand-save-pdf");
    assert.ok(await until(() => existsSync(pdf), 30000), "the PDF is written");
    await until(
      () => shown(session, (n) => [n.name, n.text].some((w) => /^Saved Owl pattern\.pdf/.test(w ?? ""))),
      20000,
    );
    // Chart pages that fill the page carry no page furniture; every other page has the brand band.
    const pages = run("pdftotext", ["-layout", pdf, "-"])
      .split("\f")
      .filter((page) => page.trim() !== "");
    const branded = pages.flatMap((page, i) => (/Chart \d+ of \d+ · Rows/.test(page) ? [] : [i + 1]));
    assert.ok(branded.length >= 3 && branded.length < pages.length, `pages ${branded} of ${pages.length}`);
    branded.forEach((page) => assert.ok(pages[page - 1].includes(NAME), `page ${page} carries the business name`));
    const logoPages = run("pdfimages", ["-list", pdf])
      .split("\n")
      .flatMap((line) => /^\s*(\d+)\s+\d+\s+image\s+200\s+100\s/.exec(line)?.[1] ?? [])
      .map(Number);
    assert.deepEqual(logoPages, branded, "the logo is drawn once on each of those pages");
    await closePrint();

    // File > Save as picture (PNG)…: once with the watermark on, once with it off.
    const savePicture = async (path, shot) => {
      // The File menu opened from its title in the menu bar: the keyboard focus may still be on the closed dialog.
      const item = () =>
        form.nodes().find((n) => /menu item/.test(n.role) && /^Save as picture \(PNG\)/.test(n.name ?? ""));
      for (let tries = 0; tries < 5 && !item()?.box?.[2]; tries++) {
        await form.press(id, /menu item|menu/, /^File$/);
        await until(() => item()?.box?.[2] > 0, 3000);
      }
      assert.ok(item()?.box?.[2] > 0, `Save as picture is in the File menu: ${form.texts()}`);
      click(id, item());
      const name = path.slice(path.lastIndexOf("/") + 1).replace(/\./g, "\\.");
      await answerFileDialog("Save as picture \\(PNG\\)…", path, shot);
      assert.ok(await until(() => existsSync(path), 30000), `${path} is written`);
      assert.ok(
        await until(
          () => shown(session, (n) => [n.name, n.text].some((w) => new RegExp(`^Saved ${name}`).test(w ?? ""))),
          20000,
        ),
        "the toast says it was saved",
      );
    };
    await savePicture(marked, "boot-brand-save-marked");
    screenshot(id, "boot-brand-saved-marked");
    await openPrint();
    const on = await watermarkSwitch();
    click(id, on);
    await until(() => !form.nodes().some((n) => /^Watermark settings$/.test(n.name ?? "")), 10000);
    assert.ok(on, "the watermark switch is there to turn off");
    await form.press(id, /push button/, /^Done$/);
    await closePrint();
    await savePicture(plain, "boot-brand-save-plain");

    run("pngcheck", [marked]);
    const { count, box } = difference(marked, plain);
    // The mark is a fifth of the width, in the bottom-right corner: nothing else differs.
    assert.ok(count > 1000, `${count} pixels carry the mark`);
    assert.ok(box[0] > 0.7 && box[1] > 0.5 && box[2] <= 1 && box[3] <= 1, `the mark sits bottom right: ${box}`);

    // An SVG without a size of its own, drawn by the web view, becomes a logo of 512 × 512.
    const svg = join(folder, "mark.svg");
    writeFileSync(
      svg,
      '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><circle cx="5" cy="5" r="4" fill="#2a7a4a"/></svg>',
    );
    await form.press(id, /push button/, /^Settings…$/);
    await form.press(id, /tab/, /^Your brand$/);
    await form.press(id, /push button/, /^Change picture…$/);
    await answerFileDialog("Choose your logo", svg, "boot-brand-svg-dialog", true);
    assert.ok(
      await until(() => form.nodes().some((n) => /^mark\.svg · /.test(n.name || n.text || "")), 20000),
      "the SVG is the logo now",
    );
    await painted(id);
    screenshot(id, "boot-brand-settings-svg");
    await form.press(id, /push button/, /^Done$/);
    await openPrint();
    await form.press(id, /push button/, /^Done$/);
    const svgPdf = join(folder, "Owl svg.pdf");
    await form.press(id, /push button/, /^Save PDF…$/);
    await answerFileDialog("Save PDF", svgPdf, "boot-brand-save-svg-pdf");
    assert.ok(await until(() => existsSync(svgPdf), 30000), "the PDF with the SVG logo is written");
    const sides = run("pdfimages", ["-list", svgPdf])
      .split("\n")
      .flatMap((line) => /^\s*\d+\s+\d+\s+image\s+(\d+)\s+(\d+)\s/.exec(line)?.slice(1, 3).join("x") ?? []);
    assert.ok(sides.includes("512x512"), `the SVG logo is drawn at 512 × 512 among ${sides}`);
  } finally {
    await program?.stop();
    session.close();
  }
});
