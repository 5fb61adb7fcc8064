// The real program's start: charts named on the command line open in tabs,
// a start without files shows the start screen, a recent restart list
// reopens its charts and an old one is deleted and ignored. Closing a
// window without unsaved work ends the program.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { startSession } from "./support/program.mjs";
import {
  askToClose,
  localData,
  logLines,
  mainColours,
  makeCharts,
  place,
  settled,
  shotWhen,
  windowTitled,
} from "./boot-support.mjs";

const LINEN_PANEL = "#F2ECE1";
// The fixtures' four band colours.
const CHART_COLOURS = ["#2060A0", "#E6B428", "#288C50", "#C83C3C"];
let charts;

before(() => {
  charts = makeCharts("Autumn:60x40", "Harbour:80x50");
});

/** One program run: `prepare` before the start, `look` while it runs; ends by closing the window. Answers the new log lines. */
async function runIn(session, { args = [], prepare = () => {}, look = async () => {} }) {
  const before = logLines(session).length;
  prepare(session);
  const program = session.launch(args);
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  await look(session, program);
  askToClose((await windowTitled(/Marrowlace/)).id);
  assert.deepEqual(await program.exited, { code: 0, signal: null });
  return logLines(session).slice(before);
}

/** A run in a fresh home. */
async function run(options) {
  const session = await startSession();
  try {
    return await runIn(session, options);
  } finally {
    session.close();
  }
}

const requests = (lines) => lines.filter((l) => l.includes(" open.request "));

test("two charts named at launch open in tabs, without a start tab, from one logged request", async () => {
  const lines = await run({
    args: [charts.Autumn, charts.Harbour],
    look: async (_session, program) => {
      const { id, title } = await windowTitled(/^Harbour — Marrowlace$/);
      assert.equal(title, "Harbour — Marrowlace");
      await program.waitFor(/\[shell\] chart painted/);
      // The second chart is active and drawn; no start screen behind it.
      const { file } = await shotWhen(
        id,
        "boot-launch-two-charts",
        [640, 400],
        () => true,
        (f) => CHART_COLOURS.every((c) => mainColours(f).includes(c)),
      );
      assert.deepEqual(
        CHART_COLOURS.filter((c) => mainColours(file).includes(c)),
        CHART_COLOURS,
      );
    },
  });
  assert.equal(requests(lines).length, 1);
  assert.match(requests(lines)[0], / INFO open\.request count=2 source="launch"$/);
  assert.equal(lines.filter((l) => l.includes(" chart.opened ")).length, 2);
});

test("a start without files or restart list shows the start screen", async () => {
  const lines = await run({
    look: async (_session, program) => {
      const { id } = await windowTitled(/Marrowlace/);
      await program.waitFor(/\[shell\] start screen drawn/);
      // The craft cards' pictures come in after the first frame.
      await settled(id);
      const { colour } = await shotWhen(id, "boot-start-screen", [8, 400], (c) => c === LINEN_PANEL);
      assert.equal(colour, LINEN_PANEL);
    },
  });
  assert.deepEqual(requests(lines), []);
  assert.ok(lines.some((l) => / INFO app\.start version="[^"]+" os="linux" runtime="desktop"$/.test(l)));
});

const restartList = (age) => (session) =>
  place(
    localData(session),
    "reopen-after-restart.json",
    JSON.stringify({ at: Date.now() - age, paths: [charts.Autumn, charts.Harbour] }),
  );

test("a restart list reopens its charts while it is recent, and is deleted either way", async (t) => {
  // The charts were open in the run before: the program keeps their access
  // from one run to the next, as it does before a relaunch.
  const session = await startSession();
  t.after(() => session.close());
  const list = join(localData(session), "reopen-after-restart.json");
  await runIn(session, { args: [charts.Autumn, charts.Harbour], look: () => windowTitled(/^Harbour — Marrowlace$/) });

  const recent = await runIn(session, {
    prepare: restartList(240_000),
    look: async () => {
      await windowTitled(/^Harbour — Marrowlace$/);
      assert.equal(existsSync(list), false);
    },
  });
  assert.equal(requests(recent).length, 1);
  assert.match(requests(recent)[0], / INFO open\.request count=2 source="restart"$/);
  assert.equal(recent.filter((l) => / chart\.opened .*source="restart"/.test(l)).length, 2);

  const old = await runIn(session, {
    prepare: restartList(300_001),
    look: async (_session, program) => {
      const { id } = await windowTitled(/Marrowlace/);
      await program.waitFor(/\[shell\] start screen drawn/);
      // The craft cards' pictures come in after the first frame.
      await settled(id);
      const { colour } = await shotWhen(id, "boot-restart-list-expired", [8, 400], (c) => c === LINEN_PANEL);
      assert.equal(colour, LINEN_PANEL);
      assert.equal(existsSync(list), false);
    },
  });
  assert.deepEqual(requests(old), []);
});
