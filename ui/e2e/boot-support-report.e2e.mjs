// Problem reports in the real program (build/marrowlace_e2e_updates) against
// the stand-in maker service. The stand-in's support route itself: no token,
// at most 8 MiB, the answers a test can pick. With the built-in settings
// (sending off): Help > Report a problem…, the window picture switched on,
// its thumbnail shown and opened at full size over the form, Save to a
// file… through the system's save dialog writes the report's text and
// window.png (a picture of the window without the dialog). With a signed
// settings document switching sending on: the report goes to the service
// without a token and its reference shows;
// with the service unreachable, the report waits in the outbox and is sent
// when the program starts again with the service back. After a killed run,
// the recovery dialog's report link opens the crash form. The open chart
// saved with a report is written through the chart save path and reads back
// as the same chart.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  accessibleNodes,
  accessibleSession,
  clickNode,
  localData,
  makeCharts,
  pixel,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { BANDS, chartBox, drawStroke } from "./boot-chart-cells.mjs";
import { ROOT, x } from "./support/program.mjs";
import { startService, withServiceOverrides } from "./support/maker-service.mjs";
import { PROGRAM, PROGRAM_NAME as NAME } from "./support/update-session.mjs";
import { configRoute, configSigner } from "./support/signed-config.mjs";

const UI = join(ROOT, "ui");
const WORDS = "The palette went blank after pasting";

const signer = configSigner();
const reportsOn = signer.sign(3, {
  support: {
    reportRetentionDays: 30,
    appReports: {
      enabled: true,
      maxMessageChars: 5000,
      maxLogBytes: 65536,
      maxChartBytes: 4000000,
      maxScreenshotBytes: 1000000,
    },
  },
});

let service;
let session;
before(async () => {
  service = await startService();
  session = await withServiceOverrides(service, accessibleSession, signer.publicKeys);
});
after(() => {
  session?.close();
  service?.child.stdin.end();
});

/** A POST to the stand-in as any client would send it. */
function post(path, body, headers = {}) {
  return new Promise((done, fail) => {
    const url = new URL(service.url(path));
    const req = request(
      { host: url.hostname, port: url.port, path, method: "POST", ca: readFileSync(service.ca), headers },
      (res) => {
        let text = "";
        res.on("data", (d) => (text += d));
        res.on("end", () => done({ status: res.statusCode, body: text }));
      },
    );
    req.on("error", fail);
    req.end(body);
  });
}

const nodes = () => accessibleNodes(session, NAME);
const texts = () =>
  nodes()
    .filter((n) => n.box?.[2] > 0)
    .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
    .join("\n");

async function node(role, pattern, ms) {
  const found = await until(
    () => nodes().find((n) => role.test(n.role) && pattern.test(n.name ?? "") && n.box?.[2] > 0),
    ms,
  );
  assert.ok(found, `a ${role} named like ${pattern} is shown; the window shows: ${texts()}`);
  return found;
}

const press = async (id, role, pattern) => clickNode(id, await node(role, pattern));

async function launch(t) {
  const program = session.launch([], { program: PROGRAM });
  t.after(() => program.stop());
  const { id } = await windowTitled(/Marrowlace$/);
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  await settled(id);
  return id;
}

/** Help > Report a problem…, by the menu's access key until the item shows. */
async function openReport(id) {
  const item = () =>
    nodes().find((n) => /menu item/.test(n.role) && /^Report a problem/.test(n.name ?? "") && n.box?.[2] > 0);
  for (let tries = 0; tries < 5 && !item(); tries++) {
    x("xdotool", ["windowfocus", "--sync", id]);
    x("xdotool", ["key", "--delay", "120", "alt+h"]);
    await until(item, 3000);
  }
  await press(id, /menu item/, /^Report a problem/);
  await node(/^dialog$/, /^Send feedback$/);
}

/** Writes what happened and switches the window picture on; answers the thumbnail. */
async function describeWithPicture(id) {
  await press(id, /^(entry|text|multi line text)$/, /^What happened\?$/);
  x("xdotool", ["type", "--delay", "30", WORDS]);
  await until(() => texts().includes(WORDS));
  await press(id, /toggle button|switch|check box/, /^Include a picture of the window$/);
  const thumb = await node(/push button/, /^Open the picture at full size$/, 30000);
  await until(() => texts().includes("Picture of the window"));
  assert.match(texts(), /Picture of the window/, "the summary lists the picture");
  return thumb;
}

/**
 * Answers the save dialogs the report opens one after another, all titled
 * "Save to a file…", each with its path: a dialog is answered once, and the
 * next is looked for only after it has gone.
 */
async function answerSaveDialogs(paths, shots) {
  const dialogs = () =>
    spawnSync("xdotool", ["search", "--onlyvisible", "--name", "^Save to a file…$"], { encoding: "utf8" })
      .stdout.trim()
      .split("\n")
      .filter(Boolean);
  const key = (name) => x("xdotool", ["key", "--delay", "120", name]);
  const answered = new Set();
  for (const [i, path] of paths.entries()) {
    const dialog = await until(() => dialogs().find((id) => !answered.has(id)), 20000);
    assert.ok(dialog, `save dialog ${i + 1} opened`);
    answered.add(dialog);
    x("xdotool", ["windowfocus", "--sync", dialog]);
    key("ctrl+a");
    x("xdotool", ["type", "--delay", "30", path]);
    await settled(dialog, 5000, 250);
    screenshot(dialog, shots[i]);
    key("Return");
    await until(() => !dialogs().includes(dialog), 10000);
    assert.ok(!dialogs().includes(dialog), `save dialog ${i + 1} closed`);
  }
}

/** Width and height of a PNG, from its header. */
const pngSize = (bytes) => ({ width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) });

test("the stand-in's support route refuses a token and bodies over 8 MiB, and answers as told", async () => {
  const report = JSON.stringify({ kind: "problem", type: "bug", description: "It broke." });
  const json = { "content-type": "application/json" };
  assert.equal((await post("/api/v1/support/reports", report, { ...json, authorization: "Bearer x" })).status, 400);
  const big = await post("/api/v1/support/reports", "x".repeat(8 * 1024 * 1024 + 1), json);
  assert.equal(big.status, 413);
  assert.throws(() => JSON.parse(big.body), "a 413 without JSON");
  const answers = [
    ["ok", 200, /"ticket":"MRL-\d+"/],
    ["reports_off", 503, /"code":"reports_off"/],
    ["too_large", 400, /"code":"too_large"/],
    ["bad_email", 400, /"field":"email"/],
    ["429", 429, /rate_limited/],
    ["503", 503, /unavailable/],
  ];
  for (const [answer, status, body] of answers) {
    await service.control("PUT", "/__support", JSON.stringify({ answer }));
    const got = await post("/api/v1/support/reports", report, json);
    assert.equal(got.status, status, answer);
    assert.match(got.body, body, answer);
  }
  await service.control("PUT", "/__support", JSON.stringify({ answer: "ok" }));
});

test("with sending off, the report and the window's picture are saved through the system's dialog", async (t) => {
  await service.control("PUT", "/__routes", "{}");
  const id = await launch(t);

  await openReport(id);
  assert.match(texts(), /can’t send this by itself right now/, "the dialog offers saving and copying");
  assert.ok(!nodes().some((n) => /push button/.test(n.role) && /^Send to/.test(n.name ?? "")), "no Send button");
  const thumb = await describeWithPicture(id);
  await settled(id);
  const withDialog = screenshot(id, "support-report-form");
  const dialogBox = nodes().find((n) => n.role === "dialog" && n.name === "Send feedback").box;

  // The full-size picture opens over the form; closed, it leaves the form as it was.
  clickNode(id, thumb);
  await node(/^dialog$/, /^The picture of the window$/);
  await settled(id);
  screenshot(id, "support-report-viewer");
  await press(id, /push button/, /^Done$/);
  await until(() => !/The picture of the window/.test(texts()));
  await node(/^dialog$/, /^Send feedback$/);
  assert.ok(texts().includes(WORDS), "the words written are still in the form");
  assert.match(texts(), /Picture of the window/, "the picture is still attached");
  await settled(id);

  await press(id, /push button/, /^Save to a file…$/);
  const folder = mkdtempSync(join(tmpdir(), "vq-report-"));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const textFile = join(folder, "report.txt");
  const pictureFile = join(folder, "window.png");
  await answerSaveDialogs([textFile, pictureFile], ["support-report-save-text", "support-report-save-picture"]);
  await until(() => texts().includes("Saved. Email it to"), 20000);
  assert.match(texts(), /Attach|Saved\. Email it to support@/);
  await settled(id);
  screenshot(id, "support-report-saved");

  assert.ok(existsSync(textFile), "the report's text was written");
  const text = readFileSync(textFile, "utf8");
  assert.match(text, /^Marrowlace problem report\n/);
  assert.ok(text.includes(`What happened:\n${WORDS}\n`), text);
  assert.match(text, /^System: linux \S+ \S+$/m, "the system's release and architecture are named");
  assert.match(text, /^Screenshot of this window: window\.png \(PNG, \d+ x \d+, \d+ KB\)$/m);

  // The picture is of the window without the dialog: where the dialog sat it
  // shows what the window shows once the dialog has gone.
  await press(id, /push button/, /^Done$/);
  await until(() => !nodes().some((n) => n.role === "dialog" && n.box?.[2] > 0));
  await settled(id);
  const bare = screenshot(id, "support-report-after");
  const png = readFileSync(pictureFile);
  assert.equal(png.subarray(1, 4).toString(), "PNG");
  const { width } = pngSize(png);
  const windowWidth = Number(x("xdotool", ["getwindowgeometry", "--shell", id]).match(/WIDTH=(\d+)/)[1]);
  const scale = width / windowWidth;
  const close = (a, b) =>
    [1, 3, 5].every((i) => Math.abs(parseInt(a.slice(i, i + 2), 16) - parseInt(b.slice(i, i + 2), 16)) <= 24);
  // Points on a grid over the dialog, kept where the dialog visibly covers the window; the picture shows the bare
  // window at them.
  const [left, top, w, h] = dialogBox;
  const grid = Array.from({ length: 9 * 9 }, (_, k) => [
    left + (w * (1 + (k % 9))) / 10,
    top + (h * (1 + Math.floor(k / 9))) / 10,
  ]);
  const covered = grid.filter(([cx, cy]) => !close(pixel(bare, cx, cy), pixel(withDialog, cx, cy)));
  assert.ok(covered.length >= 10, `the dialog covers the window: ${covered.length} of ${grid.length} points differ`);
  // (a scaled picture may blur a letter's edge, so a few points may miss)
  const unlike = covered.filter(([cx, cy]) => !close(pixel(pictureFile, cx * scale, cy * scale), pixel(bare, cx, cy)));
  assert.ok(
    unlike.length <= covered.length / 10,
    `the picture shows the window without the dialog where the dialog sat: ${unlike.length} of ${covered.length} points differ`,
  );
});

/** Removes what runs left for the next start to offer again. */
const clearRecovery = (data) => {
  for (const folder of ["recovery", "locks"]) rmSync(join(data, folder), { recursive: true, force: true });
};

// These run with the built-in settings, before a test switches sending on
// (the program keeps the settings it was last given).
test("after a killed run, the recovery dialog's report link opens the crash form", async (t) => {
  await service.control("PUT", "/__routes", "{}");
  const data = localData(session);
  const recovery = join(data, "recovery");
  const locks = join(data, "locks");
  const [cols, rows] = [30, 20];
  const chart = makeCharts(`Rose:${cols}x${rows}`).Rose;

  // A stroke the run does not save, kept only in its recovery snapshot; then the run is killed.
  const first = session.launch([chart], { program: PROGRAM });
  t.after(() => first.stop());
  await first.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  const { id: firstId } = await windowTitled(/^Rose — Marrowlace$/);
  await first.waitFor(/\[shell\] chart painted/);
  const box = await until(() => {
    const found = chartBox(screenshot(firstId, "support-report-recovery-chart"), cols, rows);
    return found.cell > 8 && found.cellHeight > 8 ? found : null;
  });
  assert.ok(box, "the chart is drawn");
  x("xdotool", ["windowfocus", "--sync", firstId]);
  x("xdotool", ["key", "4"]);
  drawStroke(
    firstId,
    box,
    Array.from({ length: 10 }, (_, i) => [2 + i, 2, BANDS[3]]),
  );
  const sessions = () =>
    existsSync(recovery) ? readdirSync(recovery).filter((n) => n.startsWith("session-") && n.endsWith(".json")) : [];
  const snapshotted = (name) =>
    JSON.parse(readFileSync(join(recovery, name), "utf8")).docs.some(
      (d) => d.snapshot && existsSync(join(recovery, d.snapshot)),
    );
  const written = await until(() => sessions().find(snapshotted));
  assert.ok(written, "the run wrote a snapshot of its unsaved work");
  first.child.kill("SIGKILL");
  await first.exited;
  // Dated back, the killed run's session and locks count as stopped at the next start.
  const ageHeartbeat = (file) => {
    const record = JSON.parse(readFileSync(file, "utf8"));
    writeFileSync(file, JSON.stringify({ ...record, heartbeatAt: record.heartbeatAt - 40_000 }));
  };
  ageHeartbeat(join(recovery, written));
  for (const lock of readdirSync(locks)) ageHeartbeat(join(locks, lock));

  const id = await launch(t);
  t.after(() => clearRecovery(data)); // once the program has stopped
  await node(/^dialog$/, /^Marrowlace closed unexpectedly$/, 30000);
  await settled(id);
  screenshot(id, "support-report-recovery-offered");
  await press(id, /push button/, /^Send a crash report$/);
  await node(/^dialog$/, /^Send a crash report$/);
  await until(() => !/Restore all/.test(texts()));
  assert.doesNotMatch(texts(), /Restore all/, "the recovery dialog has gone");
  await node(/check box|toggle button|switch/, /^Include the error$/);
  await node(/^(entry|text|multi line text)$/, /^What were you doing\? \(optional\)$/);
  await node(/push button/, /^Save…$/);
  const shown = texts();
  assert.match(shown, /Marrowlace closed unexpectedly after \d\d:\d\d, when it last saved your work\./);
  assert.match(shown, /Nothing leaves your computer unless you save or copy it\./, "sending is off: save and copy");
  assert.ok(!/Include a picture of the window/.test(shown), "a crash report carries no window picture");
  await settled(id);
  screenshot(id, "support-report-recovery-crash-form");
});

/** The cells of a chart archive, read by the document core. */
function cellsOf(file) {
  const read = spawnSync("npx", ["tsx", "e2e/boot-recovery-fixtures.ts", file], { cwd: UI, encoding: "utf8" });
  if (read.status !== 0) throw new Error(`reading ${file} failed: ${read.stderr}`);
  return JSON.parse(read.stdout);
}

test("the open chart saved with a report is written as a chart file that reads back the same", async (t) => {
  await service.control("PUT", "/__routes", "{}");
  const chart = makeCharts("Tulip:24x16").Tulip;
  const program = session.launch([chart], { program: PROGRAM });
  t.after(() => program.stop());
  t.after(() => clearRecovery(localData(session))); // once the program has stopped
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  const { id } = await windowTitled(/^Tulip — Marrowlace$/);
  await program.waitFor(/\[shell\] chart painted/);
  await settled(id);

  await openReport(id);
  await press(id, /^(entry|text|multi line text)$/, /^What happened\?$/);
  x("xdotool", ["type", "--delay", "30", WORDS]);
  await until(() => texts().includes(WORDS));
  await press(id, /toggle button|switch|check box/, /^Save the open chart with the report$/);
  await until(() => /Tulip\.marrowlace · [\d.]+ KB/.test(texts()), 20000);
  assert.match(texts(), /Tulip\.marrowlace · [\d.]+ KB/, "the summary names the chart and its size");
  await settled(id);
  screenshot(id, "support-report-chart");

  await press(id, /push button/, /^Save to a file…$/);
  const folder = mkdtempSync(join(tmpdir(), "vq-report-"));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const textFile = join(folder, "report.txt");
  const chartFile = join(folder, "Tulip.marrowlace");
  await answerSaveDialogs([textFile, chartFile], ["support-report-chart-save-text", "support-report-chart-save-chart"]);
  await until(() => texts().includes("Attach “Tulip.marrowlace” to your email too."), 20000);
  assert.match(texts(), /Attach “Tulip\.marrowlace” to your email too\./);
  await settled(id);
  screenshot(id, "support-report-chart-saved");

  assert.match(readFileSync(textFile, "utf8"), /Tulip\.marrowlace/, "the text names the chart");
  assert.deepEqual(cellsOf(chartFile), cellsOf(chart), "the saved chart holds the open chart's cells");
});

test("with sending switched on, the report goes to the service without a token and its reference shows", async (t) => {
  await service.control("PUT", "/__routes", JSON.stringify(configRoute(reportsOn)));
  await service.control("PUT", "/__support", JSON.stringify({ answer: "ok" }));
  const id = await launch(t);
  await openReport(id);
  await node(/push button/, /^Send to Marrowlace$/, 30000);
  await describeWithPicture(id);
  await settled(id);
  screenshot(id, "support-report-online");

  await service.control("DELETE", "/__requests");
  await press(id, /push button/, /^Send to Marrowlace$/);
  await until(() => /Your reference is MRL-\d+\./.test(texts()), 20000);
  assert.match(texts(), /Your reference is MRL-\d+\./);
  await settled(id);
  screenshot(id, "support-report-sent");

  const sent = (await service.control("GET", "/__requests")).filter((r) => r.url === "/api/v1/support/reports");
  assert.equal(sent.length, 1, "one request, no retries");
  assert.equal(sent[0].headers.authorization, undefined, "no token goes with a report");
  const body = JSON.parse(sent[0].body);
  assert.equal(body.description, WORDS);
  assert.equal(body.os, "linux");
  assert.equal(body.screenshot.fileName, "window.png");
  assert.equal(Buffer.from(body.screenshot.base64, "base64").subarray(1, 4).toString(), "PNG");
});

test("unreachable, the report waits in the outbox and goes once the program starts again with the service back", async (t) => {
  const config = configRoute(reportsOn);
  const outbox = join(localData(session), "support-outbox");
  await service.control("PUT", "/__support", JSON.stringify({ answer: "ok" }));
  // The connection drops before an answer: the service cannot be reached.
  await service.control(
    "PUT",
    "/__routes",
    JSON.stringify({ ...config, "/api/v1/support/reports": { status: 200, body: "{}", cutAfter: 0 } }),
  );
  await t.test("queued while the service cannot be reached", async (t) => {
    const id = await launch(t);
    await openReport(id);
    await node(/push button/, /^Send to Marrowlace$/, 30000);
    await press(id, /^(entry|text|multi line text)$/, /^What happened\?$/);
    x("xdotool", ["type", "--delay", "30", WORDS]);
    await until(() => texts().includes(WORDS));
    await press(id, /push button/, /^Send to Marrowlace$/);
    await node(/push button/, /^Send when online$/, 30000);
    assert.match(texts(), /You’re offline\./, "the offline banner shows");
    await settled(id);
    screenshot(id, "support-report-offline");
    await press(id, /push button/, /^Send when online$/);
    await until(() => texts().includes("The report will be sent when you’re back online."));
    assert.match(texts(), /The report will be sent when you’re back online\./, "the toast says it waits");
    await until(() => existsSync(outbox) && readdirSync(outbox).length === 1);
    assert.equal(readdirSync(outbox).length, 1, "one report waits on disk");
  });
  await t.test("sent at the next start", async (t) => {
    await service.control("PUT", "/__routes", JSON.stringify(config));
    const id = await launch(t);
    // The flush runs once the program has started, which a loaded machine
    // slows. The toast shows for a few seconds only, and one read of the
    // window's texts can take as long there: the read that saw it is kept.
    const SENT = /Your waiting report was sent\. Your reference is MRL-\d+\./;
    let sent = "";
    await until(() => {
      const now = texts();
      if (SENT.test(now) && !sent) {
        sent = now;
        screenshot(id, "support-report-outbox-sent");
      }
      return sent !== "";
    }, 120000);
    assert.match(sent, SENT);
    const accepted = await service.control("GET", "/__support");
    assert.equal(accepted.length, 1);
    assert.equal(accepted[0].report.description, WORDS);
    await until(() => readdirSync(outbox).length === 0);
    assert.deepEqual(readdirSync(outbox), [], "the outbox is empty");
  });
});
