// Web fonts in the real program (build/marrowlace_e2e_updates) against the
// stand-in maker service, which serves the web-font list with two families
// and the files of one. A chart lettered in Loomwork Serif, which is not on
// this computer: its opened text says so and offers "Get Loomwork Serif";
// getting it downloads it and draws the words anew, as the saved chart
// shows; Italic fetches the italic. Started again with the service
// stopped, the font list shows the family under "Downloaded", and getting
// the other family fails with its text. Controls are found in the
// accessibility tree; screenshots go to build/screenshots.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { once } from "node:events";
import { join } from "node:path";
import { ROOT } from "./support/program.mjs";
import { startService, withServiceOverrides } from "./support/maker-service.mjs";
import { PROGRAM, PROGRAM_NAME as NAME } from "./support/update-session.mjs";
import { keys, isButton, openText, textLayers, typeText } from "./boot-text-flow.mjs";
import {
  accessibleNodes,
  accessibleSession,
  askToClose,
  chartWindow,
  clickNode as click,
  localData,
  makeCharts,
  screenshot,
  shown as shownIn,
  until,
} from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";
import { spawnSync } from "node:child_process";

const COLS = 60;
const ROWS = 40;
const DEJAVU = "/usr/share/fonts/truetype/dejavu";
const FAMILY = "/api/v1/fonts/google/loomwork-serif";

const entry = (id, family, styles) => ({
  id,
  family,
  subsets: ["latin"],
  weights: [400],
  styles,
  license: "OFL-1.1",
  category: "serif",
});
const font = (file) => ({
  headers: [["content-type", "font/ttf"]],
  bodyBase64: readFileSync(join(DEJAVU, file)).toString("base64"),
});
const ROUTES = {
  "/api/v1/fonts/google": {
    body: JSON.stringify({
      families: [
        entry("loomwork-serif", "Loomwork Serif", ["normal", "italic"]),
        entry("stitchbook-sans", "Stitchbook Sans", ["normal"]),
      ],
    }),
  },
  [`${FAMILY}/latin-400-normal.ttf`]: font("DejaVuSerif.ttf"),
  [`${FAMILY}/latin-400-italic.ttf`]: font("DejaVuSerif-Italic.ttf"),
  [`${FAMILY}/LICENSE`]: { headers: [["content-type", "text/plain"]], body: "SIL Open Font License 1.1\n" },
};

let service;
let session;
let file;

before(async () => {
  file = makeCharts(`Lettered:${COLS}x${ROWS}`).Lettered;
  const lettered = spawnSync(
    "npx",
    ["tsx", "e2e/web-font-fixtures.ts", file, "loomworkserif:Loom:4:4", "stitchbooksans:Wool:4:20"],
    { cwd: join(ROOT, "ui"), encoding: "utf8" },
  );
  if (lettered.status !== 0) throw new Error(`lettering the chart failed: ${lettered.stderr}`);
  service = await startService();
  await service.control("PUT", "/__routes", JSON.stringify(ROUTES));
  session = await withServiceOverrides(service, accessibleSession);
});

after(() => {
  session?.close();
  service?.child.stdin.end();
});

const shown = (what, match) => shownIn(session, what, match, NAME);
const says = (words) => (n) => n.name === words || n.text === words;

/** Starts the program on the chart; its window id and the chart's box. */
async function open(t, shot) {
  const program = session.launch([file], { program: PROGRAM });
  t.after(() => program.stop());
  const id = await chartWindow(program, "Lettered");
  return { program, id, box: await settledChartBox(id, shot, COLS, ROWS) };
}

/** The saved text layer of the words once `test` accepts it. */
async function savedLayer(words, test) {
  keys("ctrl+s");
  return until(() => textLayers(file).find((l) => l.words === words && test(l)), 20000);
}

/** The records of the downloaded families. */
const downloadedIndex = () => JSON.parse(readFileSync(join(localData(session), "fonts/downloaded.json"), "utf8"));

test("Get downloads a web font that is not here and the words are drawn in it; italic is fetched on", async (t) => {
  const { program, id, box } = await open(t, "boot-web-fonts-opened");
  await openText(session, id, box, 5, 5, NAME);
  await shown("the missing font's note", says("Loomwork Serif isn’t on this computer."));
  const get = await shown("Get Loomwork Serif", (n) => isButton(n) && n.name === "Get Loomwork Serif");
  screenshot(id, "boot-web-fonts-missing");
  click(id, get);
  await shown("the font field naming the got font", (n) => isButton(n) && n.name === "Loomwork Serif");
  keys("ctrl+Return");
  // The block the fixture stamped is drawn anew in the font's letters.
  const drawn = await savedLayer("Loom", (l) => l.cells !== "4".repeat(32));
  assert.ok(drawn, `the saved words are drawn anew: ${JSON.stringify(textLayers(file))}`);
  assert.match(drawn.cells, /4/, "the font drew stitches");
  assert.match(drawn.cells, /0/, "between letters");
  screenshot(id, "boot-web-fonts-got");

  // Italic on: the family's italic file is fetched and recorded, and the words are drawn in it.
  await openText(session, id, box, 5, 5, NAME);
  click(id, await shown("the Style tab", (n) => /tab/.test(n.role) && n.name === "Style"));
  click(id, await shown("the Italic switch", (n) => /toggle|check/.test(n.role) && n.name === "Italic"));
  const record = await until(() => downloadedIndex().find((r) => r.familyId === "loomworkserif" && r.files.italic));
  assert.ok(record, `the italic is recorded: ${JSON.stringify(downloadedIndex())}`);
  const requests = await service.control("GET", "/__requests");
  assert.ok(
    requests.some((r) => r.url === `${FAMILY}/latin-400-italic.ttf`),
    "the italic was fetched",
  );
  click(id, await shown("the Words tab", (n) => /tab/.test(n.role) && n.name === "Words"));
  await shown("the font field in italic", (n) => isButton(n) && n.name === "Loomwork Serif · Italic");
  screenshot(id, "boot-web-fonts-italic");
  keys("ctrl+Return");
  assert.ok(await savedLayer("Loom", (l) => l.cells !== drawn.cells), "the italic words are saved");
  // Closed, so that the next start may change the chart.
  askToClose(id);
  assert.deepEqual(await program.exited, { code: 0, signal: null });
});

test("started again without the service, the font is listed as downloaded and another one can't be got", async (t) => {
  service.child.stdin.end();
  await once(service.child, "exit");
  const { id, box } = await open(t, "boot-web-fonts-reopened");
  await openText(session, id, box, 5, 5, NAME);
  const field = await shown("the font field", (n) => isButton(n) && n.name?.startsWith("Loomwork Serif"));
  click(id, field);
  click(id, await shown("the font filter", (n) => n.name === "Filter by name (optional)"));
  typeText("loomwork");
  await shown("the Downloaded group", (n) => n.name === "Downloaded");
  await shown("Loomwork Serif in the list", (n) => /item|option/.test(n.role) && n.name?.startsWith("Loomwork Serif"));
  screenshot(id, "boot-web-fonts-downloaded");
  // The font field closes the list again.
  click(id, field);
  await until(() => !accessibleNodes(session, NAME).some((n) => n.name === "Downloaded"));

  await openText(session, id, box, 5, 21, NAME);
  click(id, await shown("Get Stitchbook Sans", (n) => isButton(n) && n.name === "Get Stitchbook Sans"));
  await shown("the failure text", says("Couldn’t get Stitchbook Sans. Check your internet and try again."));
  screenshot(id, "boot-web-fonts-failed");
});
