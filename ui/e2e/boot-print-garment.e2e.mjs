// A garment piece in the print dialog of the real program, on the men's
// varsity jacket drafted in M (garment-jacket-fixtures.ts): the Back's
// dialog opens in its saved layout with the notice, is titled with the
// tab's name, and with Both chosen previews the measurement sheet in its
// notes; its saved PDF passes qpdf, embeds only font subsets and carries
// "Finished garment measurements (in)" and the pattern maker's line on its
// pages. The Cuff (a band worked sideways, drawn as worn) prints its
// construction labels on its chart page. The jacket saved with one more
// no-stitch cell on the Back than its draft leaves only Graph, with the
// reason, and Graph's PDF still saves. The women's jacket's
// left front with bust short rows previews its pages and its companion's
// in one pager and saves them as one file numbered "Page i of N" through;
// its buyer copies carry both documents' pages with the buyer's line, and
// Graph prints each chart's making lines with the abbreviations and the
// bust schedule once.
// Renders and screenshots: build/screenshots/print-garment-piece-*.png.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { SCREENSHOTS, x } from "./support/program.mjs";
import { accessibleForm } from "./support/accessible-form.mjs";
import {
  answerFileDialog,
  clickNode,
  fromViewMenu,
  painted,
  pause,
  run,
  screenshot,
  until,
  withChartWindow,
} from "./boot-support.mjs";
import { garmentFixtures, pieceShown } from "./support/garment-charts.mjs";
import { copiesFromPrintDialog, pdfsIn, saying } from "./boot-buyer-copies-flow.mjs";

const NOTICE = "Made with the pattern maker (beta): please check the pattern and make a gauge swatch.";
const SHEET = "Finished garment measurements (in)";

let jacket;
let womens;
let folder;

before(() => {
  jacket = garmentFixtures("vq-print-garment-", "Jacket");
  womens = garmentFixtures("vq-print-garment-womens-", "Womens jacket");
  folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-print-garment-out-")));
});

after(() => {
  for (const dir of [folder, jacket && dirname(jacket.file), womens && dirname(womens.file)])
    if (dir) rmSync(dir, { recursive: true, force: true });
});

/** The print dialog's helpers over the program's window. */
function printDialog(session, id) {
  const form = accessibleForm(session, "marrowlace");
  const shownNodes = () => form.nodes().filter((n) => n.box?.[2] > 0);
  const find = (role, name) => shownNodes().find((n) => role.test(n.role) && name.test(n.name ?? ""));
  /** The previewed page's number, count and description ("Page 2 of 9: Notes"). */
  const page = () => {
    const node = find(/.*/, /^Page \d+ of \d+:/);
    const [, at, total, description] = node ? /^Page (\d+) of (\d+): (.*)$/.exec(node.name) : [];
    return node ? { at: Number(at), total: Number(total), description } : null;
  };
  const open = async () => {
    clickNode(id, await form.menu(id, "alt+f", /^Print \/ Export/));
    assert.ok(await until(page, 60000), "the dialog previews its pages");
    await painted(id);
  };
  const close = async () => {
    const button = shownNodes()
      .filter((n) => /push button/.test(n.role) && n.name === "Close")
      .sort((a, b) => a.box[1] - b.box[1])[0];
    x("xdotool", ["mousemove", "--window", id, String(button.box[0] + 4), String(button.box[1] + 4), "click", "1"]);
    assert.ok(await until(() => !find(/push button/, /^Save PDF…$/), 10000), "the print dialog closed");
  };
  /** Chooses a package tile and waits for the preview to follow. */
  const choose = async (name, expect) => {
    await form.press(id, /radio button/, new RegExp(`^${name}`));
    assert.ok(await until(() => expect(page()), 60000), `the preview follows ${name}: ${JSON.stringify(page())}`);
    await painted(id);
  };
  /** Turns the preview to the first page whose description is like `pattern`; answers it. */
  const turnTo = async (pattern) => {
    while (page().at > 1) {
      await form.press(id, /push button/, /^Previous page$/);
      await pause(50);
    }
    for (;;) {
      if (pattern.test(page().description)) return page();
      assert.ok(page().at < page().total, `a page like ${pattern} is previewed`);
      const at = page().at;
      await form.press(id, /push button/, /^Next page$/);
      assert.ok(await until(() => page().at === at + 1, 10000), "the next page shows");
    }
  };
  const savePdf = async (target, shot) => {
    await until(() => find(/push button/, /^Save PDF…$/)?.disabled !== true, 30000);
    await form.press(id, /push button/, /^Save PDF…$/);
    await answerFileDialog("Save PDF", target, shot);
    assert.ok(await until(() => existsSync(target), 120000), `${target} was written`);
    await until(() => !find(/.*/, /^Saving…/), 60000);
  };
  return { form, find, page, open, close, choose, turnTo, savePdf };
}

/** The PDF checked as a well-formed file of embedded font subsets; answers its pages' text. */
function checkedPdf(file) {
  run("qpdf", ["--check", file]);
  const fonts = run("pdffonts", [file]).split("\n").slice(2).filter(Boolean);
  assert.ok(fonts.length > 0, "the PDF has fonts");
  // Text fonts are embedded subsets; the chart symbols are a Type 3 font of the file's own drawings.
  for (const line of fonts)
    assert.match(
      line,
      /^([A-Z]{6}\+\S+\s.*|\[none\]\s+Type 3\s.*)\byes\s+(yes|no)\s+yes\b/,
      `an embedded font: ${line}`,
    );
  const count = Number(/Pages:\s+(\d+)/.exec(run("pdfinfo", [file]))[1]);
  const pages = run("pdftotext", ["-layout", file, "-"]).split("\f").slice(0, count);
  return { count, pages };
}

/** A page of the PDF rendered to the screenshots folder. */
function renderPage(file, page, name) {
  run("pdftoppm", [
    "-f",
    String(page),
    "-l",
    String(page),
    "-r",
    "80",
    "-png",
    "-singlefile",
    file,
    join(SCREENSHOTS, name),
  ]);
}

/** The piece `name` shown, through View > Next piece. */
async function stepTo(session, id, pieces, name) {
  const index = pieces.findIndex((p) => p.name === name);
  assert.ok(index >= 0, `the garment has a ${name}`);
  for (let i = 1; i <= index; i++) {
    await fromViewMenu(session, id, "Next piece");
    await pieceShown(session, `${pieces[i].name} · ${i + 1} of ${pieces.length}`);
  }
}

test("a jacket piece prints its measurement sheet and materials, and the cuff its labels", async () => {
  await withChartWindow(jacket.file, "Jacket", async (session, id) => {
    const { pieces } = jacket;
    await pieceShown(session, `Back · 1 of ${pieces.length}`);
    const dialog = printDialog(session, id);

    // The Back: the saved layout, then Both with its making essentials.
    await dialog.open();
    assert.ok(dialog.form.texts().includes("Print / Export · Jacket"), "the dialog is titled with the tab's name");
    assert.ok(dialog.form.texts().includes("This piece opens in the page layout it was saved with."), "the notice");
    screenshot(id, "print-garment-piece-back-saved-layout");
    const before = dialog.page().total;
    await dialog.choose("Both", (p) => p && !dialog.form.texts().includes("opens in the page layout it was saved"));
    const notes = await dialog.turnTo(/Notes/);
    await painted(id);
    screenshot(id, "print-garment-piece-back-notes-preview");
    const backPdf = join(folder, "Back.pdf");
    await dialog.savePdf(backPdf, "print-garment-piece-back-save-dialog");
    const back = checkedPdf(backPdf);
    assert.equal(back.count, notes.total, `the file has the previewed pages (saved layout ${before})`);
    const sheetPage = back.pages.findIndex((text) => text.includes(SHEET));
    assert.ok(sheetPage >= 0, "the notes carry the measurement sheet");
    const flat = (text) => text.replace(/\s+/g, " ");
    assert.ok(
      back.pages.some((text) => flat(text).includes(NOTICE)),
      "the pattern maker's line is printed",
    );
    const backChart = back.pages.findIndex((text) => /Start here — hem/.test(text));
    assert.ok(backChart >= 0, "the back's chart page carries its start label");
    renderPage(backPdf, sheetPage + 1, "print-garment-piece-back-notes");
    renderPage(backPdf, backChart + 1, "print-garment-piece-back-chart");
    await dialog.close();

    // The Cuff: a sideways band drawn as worn, its chart labelled on its edges.
    await stepTo(session, id, pieces, "Cuff");
    await dialog.open();
    await dialog.choose("Both", (p) => p && !dialog.form.texts().includes("opens in the page layout it was saved"));
    const cuffChart = await dialog.turnTo(/Chart/);
    await painted(id);
    screenshot(id, "print-garment-piece-cuff-chart-preview");
    const cuffPdf = join(folder, "Cuff.pdf");
    await dialog.savePdf(cuffPdf, "print-garment-piece-cuff-save-dialog");
    const cuff = checkedPdf(cuffPdf);
    const labelled = cuff.pages.findIndex((text) =>
      ["Start here", "End", "Attach edge", "Free edge"].every((label) => text.includes(label)),
    );
    assert.ok(labelled >= 0, `the cuff's chart page carries its labels (previewed at ${cuffChart.at})`);
    assert.ok(
      cuff.pages.some((text) => text.includes(SHEET)),
      "the cuff's notes carry the sheet",
    );
    renderPage(cuffPdf, labelled + 1, "print-garment-piece-cuff-chart");
    await dialog.close();
  });
});

test("a back with one more no-stitch cell than its draft offers only Graph, and says why", async () => {
  const file = jacket.file.replace(/Jacket\.marrowlace$/, "Jacket edited.marrowlace");
  await withChartWindow(file, "Jacket edited", async (session, id) => {
    await pieceShown(session, `Back · 1 of ${jacket.pieces.length}`);
    const dialog = printDialog(session, id);
    await dialog.open();
    const reason = "The saved pieces no longer match a verified draft.";
    assert.ok(await until(() => dialog.form.texts().includes(reason), 30000), "the dialog says why");
    for (const name of ["Written", "Both"]) {
      const tile = dialog.find(/radio button/, new RegExp(`^${name}`));
      assert.equal(tile?.disabled, true, `${name} is disabled: ${JSON.stringify(tile)}`);
    }
    screenshot(id, "print-garment-piece-back-edited");
    await dialog.choose("Graph", (p) => p !== null);
    const graphPdf = join(folder, "Back graph.pdf");
    await dialog.savePdf(graphPdf, "print-garment-piece-back-graph-save-dialog");
    const graph = checkedPdf(graphPdf);
    assert.ok(!graph.pages.some((text) => text.includes(SHEET)), "no measurement sheet without a verified draft");
    await dialog.close();
  });
});

test("a front with bust short rows pages and saves its companion's documents with its own, numbered as one file", async () => {
  await withChartWindow(womens.file, "Womens jacket", async (session, id) => {
    const { pieces } = womens;
    await pieceShown(session, `${pieces[0].name} · 1 of ${pieces.length}`);
    const front = pieces.findIndex(
      (p, i) => pieces[i + 1]?.name.startsWith(p.name) && /bust/i.test(pieces[i + 1].name),
    );
    assert.ok(front >= 0, `the jacket has a front followed by its bust chart: ${pieces.map((p) => p.name)}`);
    await stepTo(session, id, pieces, pieces[front].name);
    const dialog = printDialog(session, id);
    await dialog.open();
    await dialog.choose("Both", (p) => p && !dialog.form.texts().includes("opens in the page layout it was saved"));
    const bust = await dialog.turnTo(/bust short rows · /);
    await painted(id);
    screenshot(id, "print-garment-piece-bust-preview");
    const pdf = join(folder, "Front.pdf");
    await dialog.savePdf(pdf, "print-garment-piece-bust-save-dialog");
    const { count, pages } = checkedPdf(pdf);
    assert.equal(count, bust.total, "one file of every previewed page");
    pages.forEach((text, i) =>
      assert.match(text.replace(/\s+/g, " "), new RegExp(`Page ${i + 1} of ${count}\\b`), `page ${i + 1} is numbered`),
    );
    // The companion's pages are headed with its name.
    const companion = pages.findIndex((text) => /bust short rows/.test(text.trim().split("\n")[0]));
    assert.ok(companion > 0, "the companion's pages follow the piece's");
    renderPage(pdf, companion + 1, "print-garment-piece-bust-chart");

    // Its buyer copies hold both documents' pages, each with the buyer's line.
    const copies = join(folder, "copies");
    mkdirSync(copies);
    await dialog.turnTo(/./);
    const buyers = ["Wren Reader, 41", "Ann Lind, 42"];
    await copiesFromPrintDialog(session, id, buyers, copies, "print-garment-piece-bust-copies");
    assert.ok(
      await until(() => pdfsIn(copies).length === 2 && saying(session, /^Made 2 copies in /), 180000),
      "the copies are written and the toast says so",
    );
    await painted(id);
    screenshot(id, "print-garment-piece-bust-copies-made");
    // A copy's hidden mark is invisible text in a standard font, so only its structure and text are checked.
    const copyFile = join(
      copies,
      pdfsIn(copies).find((name) => name.includes("Wren Reader")),
    );
    run("qpdf", ["--check", copyFile]);
    const copy = { pages: run("pdftotext", ["-layout", copyFile, "-"]).split("\f").slice(0, -1) };
    assert.match(copy.pages.join(" "), /Marrowlace buyer mark: [A-Za-z0-9_-]{16,}/, "the copy carries the hidden mark");
    assert.equal(copy.pages.length, count, "the copy has every page of both documents");
    assert.ok(
      copy.pages.some((text) => /bust short rows/.test(text.trim().split("\n")[0])),
      "the copy carries the companion's pages",
    );
    copy.pages.forEach((text, i) =>
      assert.match(text.replace(/\s+/g, " "), /Licensed to Wren Reader · Order 41/, `copy page ${i + 1} is marked`),
    );

    // Graph: without written rows each chart's making lines print beside it, the abbreviations and
    // the bust schedule once over the file.
    await dialog.open();
    screenshot(id, "print-garment-piece-bust-reopened");
    await dialog.choose("Graph", (p) => p !== null);
    screenshot(id, "print-garment-piece-bust-graph");
    const graphPdf = join(folder, "Front graph.pdf");
    await dialog.savePdf(graphPdf, "print-garment-piece-bust-graph-save-dialog");
    const graph = checkedPdf(graphPdf);
    const text = graph.pages.map((page) => page.replace(/\s+/g, " ")).join(" ");
    const shaping = /Row \d+: (Increase|Decrease) \d+ sts? at the (start|end)/;
    assert.match(text, shaping, "the rows' shaping is printed");
    for (const once of ["Abbreviations:", "Pass 1 (RS):"])
      assert.equal(text.split(once).length, 2, `${once} is printed once`);
    const linesPage = graph.pages.findIndex((page) => shaping.test(page.replace(/\s+/g, " ")));
    renderPage(graphPdf, linesPage + 1, "print-garment-piece-bust-graph-lines");
    while (dialog.page().at < linesPage + 1) {
      const at = dialog.page().at;
      await dialog.form.press(id, /push button/, /^Next page$/);
      assert.ok(await until(() => dialog.page().at === at + 1, 10000), "the next page shows");
    }
    await painted(id);
    screenshot(id, "print-garment-piece-bust-graph-lines-preview");
    await dialog.close();
  });
});
