// The signed font catalogue in the real program (build/marrowlace_e2e_updates)
// against the stand-in maker service. The service's remote settings turn
// `moreFonts` on and its catalogue lists one family, Blocky, both signed in
// this test with a key made for the run that the program is given. A chart
// lettered in Blocky, which is not on this computer: its opened text offers
// "Get Blocky · {size}"; getting it fetches the files by digest, records the
// family and draws the words in it. Started again with a tampered catalogue
// served, the cached one stays in use and on disk. From Browse Fonts a second
// listed family, Stitchy (a pixel font), is found under the Blocky filter once
// its preview was measured, its detail page stitches every letter, and it is
// got: the opened words switch to it, and Undo puts Blocky back and removes
// the download. With the service stopped and no
// catalogue kept, Browse Fonts says it needs the internet. Controls are found in the
// accessibility tree; screenshots go to build/screenshots.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { spawnSync } from "node:child_process";
import { once } from "node:events";
import { ROOT, x } from "./support/program.mjs";
import { startService, withServiceOverrides } from "./support/maker-service.mjs";
import { PROGRAM, PROGRAM_NAME as NAME } from "./support/update-session.mjs";
import { configRoute, configSigner } from "./support/signed-config.mjs";
import { keys, isButton, openText, textLayers } from "./boot-text-flow.mjs";
import {
  accessibleNodes,
  accessibleSession,
  askToClose,
  chartWindow,
  localData,
  logLines,
  makeCharts,
  screenshot,
  shown as shownIn,
  clickNode as click,
  until,
} from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 60;
const ROWS = 40;
const FONT = readFileSync("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
const LICENCE = Buffer.from("SIL Open Font License 1.1\n");
// Stitchy is a pixel font: the built-in Jersey 10, unpacked to TrueType as the catalogue serves fonts.
const PIXEL = (() => {
  const out = join(tmpdir(), `stitchy-${process.pid}.ttf`);
  const unpack =
    "import sys; from fontTools.ttLib import TTFont; f = TTFont(sys.argv[1]); f.flavor = None; f.save(sys.argv[2])";
  x("/usr/bin/python3", [
    "-c",
    unpack,
    join(ROOT, "ui/node_modules/@fontsource/jersey-10/files/jersey-10-latin-400-normal.woff2"),
    out,
  ]);
  const bytes = readFileSync(out);
  rmSync(out);
  return bytes;
})();
const blobSha1 = (bytes) => createHash("sha1").update(`blob ${bytes.length}\0`).update(bytes).digest("hex");
const listed = (name, bytes) => ({ name, gitBlobSha1: blobSha1(bytes), bytes: bytes.length });

const signer = configSigner();
const SETTINGS = signer.sign(1, {
  lettering: {
    moreFonts: true,
    largeDownloadBytes: 3_145_728,
    readableRowsByCategory: { DISPLAY: 10, SANS_SERIF: 10, SERIF: 12, HANDWRITING: 18, MONOSPACE: 10, other: 12 },
    stitchScore: { DISPLAY: 30, SANS_SERIF: 20, SERIF: 5, HANDWRITING: -20, MONOSPACE: 0, other: 0, heavyAxis: 10 },
  },
});
const catalogue = (serial, name) =>
  signer.signAs("fonts+v1", {
    v: 1,
    serial,
    issuedAt: "2026-12-01T00:00:00Z",
    source: { repo: "google/fonts", commit: "0123456789abcdef0123456789abcdef01234567" },
    blocked: [],
    families: [
      {
        id: "blocky",
        name,
        designer: "A Test Designer",
        license: "OFL-1.1",
        categories: ["DISPLAY"],
        subsets: ["latin"],
        axes: [],
        styles: [{ style: "normal", weight: 400, file: "Blocky-Regular.ttf" }],
        files: [listed("Blocky-Regular.ttf", FONT), listed("OFL.txt", LICENCE)],
        licenseFile: "OFL.txt",
      },
      {
        id: "stitchy",
        name: "Stitchy",
        designer: "A Test Designer",
        license: "OFL-1.1",
        categories: ["DISPLAY"],
        subsets: ["latin"],
        axes: [],
        styles: [{ style: "normal", weight: 400, file: "Stitchy-Regular.ttf" }],
        files: [listed("Stitchy-Regular.ttf", PIXEL), listed("OFL.txt", LICENCE)],
        licenseFile: "OFL.txt",
      },
    ],
  });
const GOOD = catalogue(7, "Blocky");
// A newer catalogue's header and payload under the good one's signature.
const TAMPERED = `${catalogue(8, "Blocky Tampered").split(".").slice(0, 2).join(".")}.${GOOD.split(".")[2]}`;
const SIZE = `${Math.round((FONT.length + LICENCE.length) / 1024)} KB`;

const routes = (document) => ({
  ...configRoute(SETTINGS),
  "/api/v1/fonts/catalogue": { etag: `"${document.length}"`, body: JSON.stringify({ catalogue: document }) },
  [`/api/v1/fonts/files/${blobSha1(FONT)}`]: {
    headers: [["content-type", "font/ttf"]],
    bodyBase64: FONT.toString("base64"),
  },
  [`/api/v1/fonts/files/${blobSha1(PIXEL)}`]: {
    headers: [["content-type", "font/ttf"]],
    bodyBase64: PIXEL.toString("base64"),
  },
  [`/api/v1/fonts/files/${blobSha1(LICENCE)}`]: { headers: [["content-type", "text/plain"]], body: String(LICENCE) },
});

let service;
let session;
let file;

before(async () => {
  file = makeCharts(`Lettered:${COLS}x${ROWS}`).Lettered;
  const lettered = spawnSync("npx", ["tsx", "e2e/web-font-fixtures.ts", file, "blocky:Loom:4:4"], {
    cwd: join(ROOT, "ui"),
    encoding: "utf8",
  });
  if (lettered.status !== 0) throw new Error(`lettering the chart failed: ${lettered.stderr}`);
  service = await startService();
  await service.control("PUT", "/__routes", JSON.stringify(routes(GOOD)));
  session = await withServiceOverrides(service, accessibleSession, signer.publicKeys);
});

after(() => {
  session?.close();
  service?.child.stdin.end();
});

const shown = (what, match) => shownIn(session, what, match, NAME);
const says = (words) => (n) => n.name === words || n.text === words;
const cached = () => {
  const path = join(localData(session), "fonts/catalogue.jws");
  return existsSync(path) ? readFileSync(path, "utf8") : null;
};
const downloadedIndex = () => JSON.parse(readFileSync(join(localData(session), "fonts/downloaded.json"), "utf8"));

/** Starts the program on the chart; its window id and the chart's box. */
async function open(t, shot, chart = file, title = "Lettered") {
  const program = session.launch([chart], { program: PROGRAM });
  t.after(() => program.stop());
  const id = await chartWindow(program, title);
  return { program, id, box: await settledChartBox(id, shot, COLS, ROWS) };
}

async function closed(program, id) {
  askToClose(id);
  assert.deepEqual(await program.exited, { code: 0, signal: null });
}

test("with the signed settings kept, the catalogue's family is got with its size and drawn", async (t) => {
  // The first start keeps the signed settings; the catalogue serves from the next start on.
  const first = await open(t, "boot-font-catalogue-first");
  assert.ok(await until(() => existsSync(join(localData(session), "remote-config.jws"))), "the settings are kept");
  await closed(first.program, first.id);

  const { program, id, box } = await open(t, "boot-font-catalogue-opened");
  await openText(session, id, box, 5, 5, NAME);
  await shown("the missing font's note", says("Blocky isn’t on this computer."));
  const get = await shown("Get Blocky with its size", (n) => isButton(n) && n.name === `Get Blocky · ${SIZE}`);
  assert.equal(await until(cached), GOOD, "the checked catalogue is kept");
  screenshot(id, "boot-font-catalogue-get");
  click(id, get);
  await shown("the font field naming the got font", (n) => isButton(n) && n.name === "Blocky");
  const record = downloadedIndex().find((r) => r.familyId === "blocky");
  assert.deepEqual(record.files, { regular: "Blocky-Regular.ttf", licence: "OFL.txt" });
  assert.equal(record.origin, undefined);
  const asked = (await service.control("GET", "/__requests")).map((r) => r.url);
  assert.ok(asked.includes(`/api/v1/fonts/files/${blobSha1(FONT)}`), "the font was fetched by its digest");
  keys("ctrl+Return");
  keys("ctrl+s");
  const drawn = await until(() => textLayers(file).find((l) => l.words === "Loom" && l.cells !== "4".repeat(32)));
  assert.ok(drawn, "the words are drawn anew in the font");
  screenshot(id, "boot-font-catalogue-got");
  await closed(program, id);
});

test("a tampered catalogue is refused and the cached one stays", async (t) => {
  await service.control("PUT", "/__routes", JSON.stringify(routes(TAMPERED)));
  const { program, id, box } = await open(t, "boot-font-catalogue-tampered");
  await openText(session, id, box, 5, 5, NAME);
  // The refusal is logged once the tampered text was checked.
  assert.ok(
    await until(() =>
      logLines(session).some((l) => l.includes("fonts.catalogue.failed") && l.includes("bad_signature")),
    ),
    "the tampered catalogue is refused",
  );
  await shown("the font field naming the kept font", (n) => isButton(n) && n.name === "Blocky");
  screenshot(id, "boot-font-catalogue-tampered-refused");
  assert.equal(cached(), GOOD, "the cache keeps the good catalogue");
  // Closed, not stopped, so the next start does not find the chart open elsewhere.
  await closed(program, id);
});

test("Browse Fonts finds a pixel family under Blocky, stitches its letters, gets it into the opened words, and Undo removes it", async (t) => {
  const { program, id, box } = await open(t, "boot-font-catalogue-browse-opened");
  await openText(session, id, box, 5, 5, NAME);
  click(id, await shown("the font field", (n) => isButton(n) && n.name === "Blocky"));
  const row = await shown(
    "the Browse Fonts row with its count",
    (n) =>
      isButton(n) && n.name === "Browse Fonts" && n.description === "2 free fonts · ready here the moment you get one",
  );
  click(id, row);
  await shown("the font browser", (n) => n.role === "dialog" && n.name === "Browse Fonts");
  // Both cards show, so both previews are fetched and measured; only Stitchy measures as a pixel font.
  await shown("Stitchy's words stitched", (n) => n.role === "image" && n.name === "Loom");
  click(id, await shown("the Blocky filter", (n) => n.role === "toggle button" && n.name === "Blocky"));
  await shown("the filter's chip", (n) => isButton(n) && n.name === "Remove the filter Blocky");
  const onlyStitchy = await until(() => {
    const nodes = accessibleNodes(session, NAME);
    const card = (name) => nodes.some((n) => isButton(n) && n.name === `About ${name}`);
    return card("Stitchy") && !card("Blocky");
  }, 60000);
  assert.ok(onlyStitchy, "Blocky lists Stitchy, measured as a pixel font, and not Blocky, which is not one");
  screenshot(id, "boot-font-catalogue-browse");
  click(id, await shown("Stitchy's detail", (n) => isButton(n) && n.name === "About Stitchy"));
  await shown("the letters stitched at the size", (n) => n.role === "image" && /^A: (clear|merges)$/.test(n.name));
  screenshot(id, "boot-font-catalogue-detail");
  click(id, await shown("back to the results", (n) => isButton(n) && n.name === "Back to the results"));
  const get = await shown("Get Stitchy", (n) => isButton(n) && n.name === "Get · Stitchy");
  click(id, get);
  const confirmation =
    "Stitchy is ready. It is selected in the Text tool, and “Loom” on your chart has switched to it.";
  // The toast stays 8 s, less than a few reads of the window on a busy machine: its text and its
  // Undo (not the tool rail's at the window's left edge) are found in one read as soon as it shows.
  // The toast's text also holds its buttons' object characters after the message.
  const undo = await until(() => {
    const nodes = accessibleNodes(session, NAME);
    const said = nodes.some((n) => n.text?.startsWith(confirmation));
    const switched = nodes.some((n) => isButton(n) && n.name === "Stitchy" && n.box?.[2] > 0);
    return (
      said && switched && nodes.find((n) => isButton(n) && n.name === "Undo" && n.box?.[0] > 200 && n.box?.[2] > 0)
    );
  }, 30000);
  assert.ok(undo, "the font field names Stitchy, and the toast says it is ready, with its Undo");
  screenshot(id, "boot-font-catalogue-browse-got");
  assert.ok(
    downloadedIndex().some((r) => r.familyId === "stitchy"),
    "Stitchy is downloaded",
  );
  click(id, undo);
  await shown("the font field naming Blocky again", (n) => isButton(n) && n.name === "Blocky");
  assert.ok(await until(() => !downloadedIndex().some((r) => r.familyId === "stitchy")), "the download is removed");
  assert.ok(
    downloadedIndex().some((r) => r.familyId === "blocky"),
    "Blocky stays",
  );
  screenshot(id, "boot-font-catalogue-browse-undone");
  await closed(program, id);
});

test("with the service stopped and no catalogue kept, Browse Fonts says it needs the internet", async (t) => {
  service.child.stdin.end();
  await once(service.child, "exit");
  rmSync(join(localData(session), "fonts/catalogue.jws"));
  // A copy of its own: a test before that failed midway may have left the chart's lock behind.
  const copy = join(dirname(file), "Offline.marrowlace");
  copyFileSync(file, copy);
  const { program, id, box } = await open(t, "boot-font-catalogue-offline-opened", copy, "Offline");
  await openText(session, id, box, 5, 5, NAME);
  click(id, await shown("the font field", (n) => isButton(n) && n.name === "Blocky"));
  click(id, await shown("the Browse Fonts row", (n) => isButton(n) && n.name === "Browse Fonts"));
  const offline = "Browse Fonts needs the internet. Every font in your list still works offline.";
  await shown("the offline text", (n) => n.name === offline || n.text?.startsWith(offline));
  screenshot(id, "boot-font-catalogue-browse-offline");
  await closed(program, id);
});
