// The print dialog's More options in the real program, on a 150 × 150
// cross-stitch chart with two colourways whose stored settings print no
// overlap, normal margins, no symbol sheets, no page map and the active
// colourway alone: overlap 2, wide margins, black-and-white sheets, the page
// map and all colourways are set one by one, and each changes the count of
// previewed pages; Save PDF writes a file whose text (pdftotext) and
// rendered pages (pdftoppm) show the shaded overlap and its note, the wide
// margin, the symbol sheets after the colour pages, a page map on every chart
// page and both colourways' keys. Closed and opened again, the dialog shows
// the settings the chart now holds; one Undo takes them all back. Fit to page
// then prints the chart on a single sheet. The dialog
// and its More options are kept as screenshots at 960 and 1600 pixels wide.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleForm } from "./support/accessible-form.mjs";
import {
  accessibleSession,
  answerFileDialog,
  chartWindow,
  clickNode as click,
  keys,
  makeCharts,
  painted,
  pause,
  run,
  screenshot,
  until,
} from "./boot-support.mjs";

let charts;

before(() => {
  charts = makeCharts("Sampler:150x150:sampler");
});

const SWITCH = /switch|toggle button|check box/;

/** Pixels of a rendered page: how many are near one of `colours`, and how many are strongly coloured. */
function pagePixels(file, colours) {
  const script = `
import sys, json
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
colours = json.loads(sys.argv[2])
near = vivid = 0
left = img.width
for y in range(img.height):
    for x in range(img.width):
        r, g, b = img.getpixel((x, y))
        if any(abs(r - c[0]) <= 4 and abs(g - c[1]) <= 4 and abs(b - c[2]) <= 4 for c in colours):
            near += 1
        if max(r, g, b) - min(r, g, b) > 40:
            vivid += 1
        if min(r, g, b) < 200 and x < left:
            left = x
print(json.dumps({"near": near, "vivid": vivid, "left": left}))
`;
  return JSON.parse(
    execFileSync("/usr/bin/python3", ["-c", script, file, JSON.stringify(colours)], { encoding: "utf8" }),
  );
}

/** The page of `pdf` at 72 pixels an inch (one pixel a point), as a PNG file. */
function renderPage(pdf, page) {
  const stem = join(mkdtempSync(join(tmpdir(), "vq-print-options-page-")), "page");
  run("pdftoppm", ["-f", String(page), "-l", String(page), "-r", "72", "-png", "-singlefile", pdf, stem]);
  return `${stem}.png`;
}

test("More options change the previewed pages, Save PDF prints them, the chart keeps them and one Undo takes them back", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-print-options-")));
  const target = join(folder, "Sampler settings.pdf");
  const session = await accessibleSession();
  const form = accessibleForm(session, "marrowlace");
  let program;
  try {
    program = session.launch([charts.Sampler]);
    const id = await chartWindow(program, "Sampler", [1280, 860]);

    const shownNodes = () => form.nodes().filter((n) => n.box?.[2] > 0);
    const find = (role, name) => shownNodes().find((n) => role.test(n.role) && name.test(n.name ?? ""));
    /** The count in the Pages choice of More options ("All (N)"), which follows the previewed document. */
    const allPages = () => {
      const all = find(/radio button/, /^All \(\d+\)$/);
      return all ? Number(/\d+/.exec(all.name)[0]) : null;
    };
    const previewPages = () => {
      const page = find(/.*/, /^Page \d+ of \d+:/);
      return page ? Number(/^Page \d+ of (\d+)/.exec(page.name)[1]) : null;
    };
    /** The control turned into More options' view. */
    const reveal = (role, name) => form.reveal(id, /^More options$/, role, name);
    const press = async (role, name) => click(id, await reveal(role, name));

    const openPrint = async () => {
      x("xdotool", ["windowfocus", "--sync", id]);
      const asked = program.lines.length;
      keys("ctrl+p");
      await program.waitFor(/\[print\] written rows (included|unavailable) \d+ ms/, asked);
      assert.ok(await until(() => previewPages(), 60000), "the dialog previews its pages");
      await painted(id);
    };
    const openMore = async () => {
      await form.press(id, /push button/, /^More options & styling$/);
      await form.node(/dialog/, /^More options$/, 10000);
      assert.ok(await until(() => allPages(), 30000), "More options shows the page count");
      await painted(id);
    };
    const closeMore = async () => {
      await form.press(id, /push button/, /^Done$/);
      assert.ok(await until(() => !find(/dialog/, /^More options$/), 10000), "More options closed");
      await painted(id);
    };
    const closePrint = async () => {
      const close = shownNodes()
        .filter((n) => /push button/.test(n.role) && n.name === "Close")
        .sort((a, b) => a.box[1] - b.box[1])[0];
      click(id, close);
      assert.ok(await until(() => !find(/push button/, /^Save PDF…$/), 10000), "the print dialog closed");
      await painted(id);
    };
    /** The stored settings as More options shows them. */
    const shownSettings = async () => {
      await press(/push button/, /^More$/);
      await reveal(SWITCH, /^Page map on chart pages$/);
      const overlap = find(/spin button/, /^Overlap$/);
      return {
        overlap: overlap?.value,
        overlapText: overlap?.text?.trim(),
        margins: marginShown(),
        bwSheet: find(SWITCH, /^Add black-and-white symbol sheets$/)?.checked === true,
        pageMap: find(SWITCH, /^Page map on chart pages$/)?.checked === true,
        allColorways: find(/radio button/, /^All colorways$/)?.checked === true,
      };
    };
    const marginShown = () =>
      shownNodes()
        .find((n) => /combo box/.test(n.role) && n.name === "Margins")
        ?.text?.trim() ??
      ["Narrow", "Normal", "Wide"].find((name) =>
        form.nodes().some((n) => /menu item|option/.test(n.role) && n.name === name && (n.checked || n.selected)),
      );

    await openPrint();
    screenshot(id, "boot-print-options-dialog");
    await openMore();
    screenshot(id, "boot-print-options-more");
    const original = await shownSettings();
    assert.deepEqual(
      original,
      {
        overlap: 0,
        overlapText: "None",
        margins: "Normal",
        bwSheet: false,
        pageMap: false,
        allColorways: false,
      },
      "the chart's stored settings open",
    );
    const opened = allPages();

    // Each setting changes the previewed document's page count.
    const counts = [opened];
    const step = async (what, act, done) => {
      const before = allPages();
      await act();
      assert.ok(await until(done, 20000), `${what} is set`);
      const after = await until(() => {
        const now = allPages();
        return now !== null && now !== before ? now : null;
      }, 30000);
      assert.ok(after, `${what} changes the page count from ${before}`);
      await pause(800);
      counts.push(allPages());
    };
    await step(
      "overlap 2",
      async () => {
        await press(/push button/, /^Increase Overlap$/);
        await until(() => find(/spin button/, /^Overlap$/)?.value === 1, 5000);
        await press(/push button/, /^Increase Overlap$/);
      },
      () => find(/spin button/, /^Overlap$/)?.value === 2,
    );
    await step(
      "wide margins",
      async () => {
        await press(/combo box/, /^Margins$/);
        await pause(700);
        keys("End", "Return");
      },
      () => marginShown() === "Wide",
    );
    await step(
      "black-and-white sheets",
      () => press(SWITCH, /^Add black-and-white symbol sheets$/),
      () => find(SWITCH, /^Add black-and-white symbol sheets$/)?.checked === true,
    );
    await step(
      "the page map",
      () => press(SWITCH, /^Page map on chart pages$/),
      () => find(SWITCH, /^Page map on chart pages$/)?.checked === true,
    );
    await step(
      "all colourways",
      () => press(/radio button/, /^All colorways$/),
      () => find(/radio button/, /^All colorways$/)?.checked === true,
    );
    screenshot(id, "boot-print-options-set");
    await closeMore();
    const total = counts.at(-1);
    assert.ok(await until(() => previewPages() === total, 20000), `the preview shows ${total} pages: ${counts}`);
    screenshot(id, "boot-print-options-preview");

    await form.press(id, /push button/, /^Save PDF…$/);
    await answerFileDialog("Save PDF", target, "boot-print-options-save-dialog");
    assert.ok(
      await until(
        () =>
          existsSync(target) && shownNodes().some((n) => /^Saved Sampler settings\.pdf/.test(n.name || n.text || "")),
        60000,
      ),
      "the PDF is written and the toast says so",
    );
    run("qpdf", ["--check", target]);
    assert.match(run("pdfinfo", [target]), new RegExp(`Pages: +${total}\\n`));
    const pages = run("pdftotext", ["-layout", target, "-"]).split("\f").slice(0, total);
    const colourSheets = pages.flatMap((text, i) => (/Color \+ symbols · sheet \d+ of \d+/.test(text) ? [i + 1] : []));
    const symbolSheets = pages.flatMap((text, i) => (/Black and white · sheet \d+ of \d+/.test(text) ? [i + 1] : []));
    assert.ok(colourSheets.length > 0 && symbolSheets.length * 2 === colourSheets.length, "a symbol sheet per tile");
    assert.ok(Math.min(...symbolSheets) > Math.max(...colourSheets), "the symbol sheets follow the colour pages");
    assert.ok(pages.some((text) => text.includes("Shaded rows and columns repeat from the previous page.")));
    for (const colourway of ["Spring", "Winter"])
      assert.ok(
        pages.some((text) => text.includes(`Materials — ${colourway}`)),
        `the ${colourway} colourway has its key`,
      );
    assert.ok(
      pages.some((text) => text.includes("Frost 1")),
      "the Winter key names its own colours",
    );
    // Every chart page carries the page map's picture of the whole chart.
    const pictured = new Set(
      run("pdfimages", ["-list", target])
        .split("\n")
        .flatMap((line) => /^\s*(\d+)\s+\d+\s+image\s/.exec(line)?.[1] ?? [])
        .map(Number),
    );
    assert.ok(
      [...colourSheets, ...symbolSheets].every((page) => pictured.has(page)),
      "every chart page has a page map",
    );
    // Rendered: the wide margin (54 points) on the first key page; the overlap's shade on the second sheet
    // and not on the first; colour on the colour sheets, none on the symbol sheets.
    const keyPage = pages.findIndex((text) => text.includes("Materials — Spring")) + 1;
    const { left } = pagePixels(renderPage(target, keyPage), []);
    assert.ok(left >= 53 && left <= 58, `the key page's ink starts at the wide margin: ${left}`);
    const bands = [
      [32, 96, 160],
      [230, 180, 40],
      [40, 140, 80],
      [200, 60, 60],
    ];
    const shaded = bands.map((rgb) => rgb.map((c) => Math.round(c * 0.78 + 90 * 0.22)));
    const first = pagePixels(renderPage(target, colourSheets[0]), shaded);
    const second = pagePixels(renderPage(target, colourSheets[1]), shaded);
    assert.ok(second.near > 200 && first.near < second.near / 10, `shaded cells: ${first.near} and ${second.near}`);
    const bw = pagePixels(renderPage(target, symbolSheets[0]), []);
    assert.ok(first.vivid > 10000 && bw.vivid < 50, `colour ${first.vivid}, symbols only ${bw.vivid}`);

    // The chart keeps the settings: they come back when the dialog opens again.
    await closePrint();
    await openPrint();
    await openMore();
    assert.deepEqual(
      await shownSettings(),
      {
        overlap: 2,
        overlapText: "2 rows and columns",
        margins: "Wide",
        bwSheet: true,
        pageMap: true,
        allColorways: true,
      },
      "the settings came back from the chart",
    );
    assert.equal(allPages(), total);
    await closeMore();
    await closePrint();

    // One Undo takes them all back.
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+z");
    await painted(id);
    await openPrint();
    await openMore();
    assert.deepEqual(await shownSettings(), original, "Undo took the print settings back in one step");
    assert.equal(allPages(), opened);

    // Fit to page: the whole chart on one sheet, whatever the chart's size.
    await press(/combo box/, /^Chart size$/);
    await pause(700);
    keys("End", "Up", "Return");
    assert.ok(
      await until(() => form.texts().includes("The whole chart on a single page"), 10000),
      "the size is Fit to page, and its note says what it does",
    );
    const fitted = await until(() => {
      const now = allPages();
      return now !== null && now < opened ? now : null;
    }, 30000);
    assert.ok(fitted, `Fit to page prints fewer pages than ${opened}`);
    await pause(800);
    screenshot(id, "boot-print-options-fit-page");
    await closeMore();
    const fitTarget = join(folder, "Sampler fit.pdf");
    await form.press(id, /push button/, /^Save PDF…$/);
    await answerFileDialog("Save PDF", fitTarget, "boot-print-options-fit-save-dialog");
    assert.ok(
      await until(
        () => existsSync(fitTarget) && shownNodes().some((n) => /^Saved Sampler fit\.pdf/.test(n.name || n.text || "")),
        60000,
      ),
      "the fitted PDF is written",
    );
    const fitSheets = run("pdftotext", [fitTarget, "-"]).match(/sheet \d+ of \d+/g) ?? [];
    assert.deepEqual([...new Set(fitSheets)], ["sheet 1 of 1"], "the chart prints on a single sheet");
    await closePrint();
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+z");
    await painted(id);
    await openPrint();

    // The dialog and its More options, narrow and wide.
    for (const [width, height] of [
      [960, 640],
      [1600, 900],
    ]) {
      x("xdotool", ["windowmove", "--sync", id, "0", "0"]);
      x("xdotool", ["windowsize", "--sync", id, String(width), String(height)]);
      await painted(id);
      screenshot(id, `boot-print-options-${width}`);
      await openMore();
      screenshot(id, `boot-print-options-more-${width}`);
      await press(/push button/, /^More$/);
      await reveal(SWITCH, /^Color key on every chart page$/);
      await painted(id);
      screenshot(id, `boot-print-options-more-${width}-end`);
      await closeMore();
    }
  } finally {
    await program?.stop();
    session.close();
  }
});
