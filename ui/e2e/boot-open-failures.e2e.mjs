// Files named at launch that cannot be opened land on the start tab, whose
// notice bar says why: a text file is no chart, a chart file cut short is
// damaged, one whose chart text claims 600 MB is too big to open. A chart named twice, once through "dir/../dir" (in the same
// launch, or by a later one that hands it over), has one tab.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { PATIENCE, startSession } from "./support/program.mjs";
import { askToClose, logLines, mainColours, makeCharts, pause, shotWhen, windowTitled } from "./boot-support.mjs";

// The linen theme's notice colours, sampled in the bar right of its text.
const WARNING_BG = "#F8E9CC";
const DANGER_BG = "#F7E1E3";
const IN_NOTICE_BAR = [1000, 100];
// One of the fixture chart's band colours.
const BAND = "#2060A0";

/**
 * Starts the program with `args` in a fresh session, waits for its window
 * titled `title`, lets `look` at it (with the session, for later launches)
 * and closes it; answers the run's log lines.
 */
async function run(t, args, title, look) {
  const session = await startSession();
  const program = session.launch(args);
  t.after(async () => {
    await program.stop();
    session.close();
  });
  const { id } = await windowTitled(title);
  await look(id, session);
  askToClose(id);
  // Bounded, so that a program that stays open fails here with its log, not at the file's timeout.
  const ended = await Promise.race([program.exited, pause(60_000 * PATIENCE).then(() => null)]);
  assert.deepEqual(
    ended,
    { code: 0, signal: null },
    `the program ends once its window is asked to close; its log ends:\n${logLines(session).slice(-20).join("\n")}`,
  );
  return logLines(session);
}

const parseFailures = (lines) => lines.filter((l) => l.includes(" chart.open.parseFailed "));

/** The chart file with its directory saying the chart text inside is 600 MB. */
function claimingHugeText(chart) {
  const bytes = readFileSync(chart);
  const name = Buffer.from("pattern.json");
  for (let at = 0; at + 46 + name.length <= bytes.length; at++) {
    const entry = bytes.readUInt32LE(at) === 0x02014b50 && bytes.readUInt16LE(at + 28) === name.length;
    if (entry && bytes.subarray(at + 46, at + 46 + name.length).equals(name)) bytes.writeUInt32LE(600_000_000, at + 24);
  }
  return bytes;
}

const cases = [
  {
    what: "a text file of garbage shows the not-a-chart notice",
    name: "x.txt",
    bytes: () => "Cast on 40 stitches, then knit every row.\n",
    shot: "boot-open-failures-not-a-chart",
    colour: WARNING_BG,
  },
  {
    what: "a chart file cut short shows the damaged-file notice",
    name: "x.marrowlace",
    bytes: (chart) => readFileSync(chart).subarray(0, 300),
    shot: "boot-open-failures-damaged",
    colour: DANGER_BG,
    code: "CORRUPT_ARCHIVE",
  },
  {
    what: "a chart file claiming 600 MB of chart text shows the too-big notice",
    name: "huge.marrowlace",
    bytes: claimingHugeText,
    shot: "boot-open-failures-too-big",
    colour: WARNING_BG,
    code: "TOO_LARGE",
  },
];

for (const { what, name, bytes, shot, colour, code } of cases) {
  test(`${what} on the start tab`, async (t) => {
    const { Autumn } = makeCharts("Autumn:60x40");
    const file = join(dirname(Autumn), name);
    writeFileSync(file, bytes(Autumn));
    const lines = await run(t, [file], /^New pattern — Marrowlace$/, async (id) => {
      const drawn = await shotWhen(id, shot, IN_NOTICE_BAR, (c) => c === colour);
      assert.equal(drawn.colour, colour, `no notice of that kind drawn (see ${drawn.file})`);
    });
    assert.equal(parseFailures(lines).length, 1);
    assert.match(parseFailures(lines)[0], /source="launch"$/);
    if (code) assert.match(parseFailures(lines)[0], new RegExp(`code="${code}"`));
    assert.equal(lines.filter((l) => l.includes(" chart.opened ")).length, 0);
  });
}

test("a chart named again through dir/../dir surfaces its tab rather than opening a second one", async (t) => {
  const { Autumn, Harbour } = makeCharts("Autumn:60x40", "Harbour:80x50");
  const folder = dirname(Autumn);
  const roundabout = `${folder}/../${basename(folder)}/Autumn.marrowlace`;
  const lines = await run(t, [Autumn, roundabout, Harbour], /^Harbour — Marrowlace$/, async (id, session) => {
    // A later launch hands the chart over by a roundabout path; its tab comes to the front.
    const later = session.launch([`${basename(folder)}/../${basename(folder)}/Autumn.marrowlace`], {
      cwd: dirname(folder),
    });
    assert.deepEqual(await later.exited, { code: 0, signal: null });
    await windowTitled(/^Autumn — Marrowlace$/);
    const drawn = await shotWhen(
      id,
      "boot-open-failures-same-chart-twice",
      [640, 400],
      () => true,
      (f) => mainColours(f).includes(BAND),
    );
    assert.ok(mainColours(drawn.file).includes(BAND), `the chart was not drawn (see ${drawn.file})`);
  });
  assert.deepEqual(
    lines.filter((l) => l.includes(" open.request ")).map((l) => l.slice(l.indexOf("count="))),
    ['count=2 source="launch"', 'count=1 source="second-instance"'],
  );
  assert.equal(lines.filter((l) => l.includes(" chart.opened ")).length, 2);
});
