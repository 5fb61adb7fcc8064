// Document locks between instances: separate node processes share one
// local-data folder, each running the interface's lock code over the
// desktop storage layer with a transport whose file operations are node:fs
// and create exclusively the way the native writer does (the file first,
// empty, then its content by a rename). The processes' clocks are real;
// a process may be told to read a later time to make a lease stale.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { tmpdir } from "node:os";

const UI = resolve(import.meta.dirname, "..");
const CHILD = join(UI, "app/persistence/testing/lock-process.ts");
const KEY = "/home/u/Charts/Rose \u{1F339}.marrowlace";

/** FNV-1a over UTF-16 code units, written here on its own as the check. */
function fnv1a(text) {
  let hash = 0x811c9dc5n;
  for (let i = 0; i < text.length; i++) hash = ((hash ^ BigInt(text.charCodeAt(i))) * 0x01000193n) % 2n ** 32n;
  return hash.toString(16).padStart(8, "0");
}
const LOCK = `locks/${fnv1a(KEY)}.json`;

let folder;
const running = new Set();

/** Starts one instance; `ask` sends a command and resolves with its answer. */
function instance(id) {
  const child = spawn(process.execPath, ["--import", "tsx", CHILD, folder, id], {
    cwd: UI,
    stdio: ["pipe", "pipe", "inherit"],
  });
  running.add(child);
  child.once("exit", () => running.delete(child));
  const answers = [];
  const waiting = [];
  createInterface({ input: child.stdout }).on("line", (line) => {
    const answer = JSON.parse(line);
    const next = waiting.shift();
    if (next) next(answer);
    else answers.push(answer);
  });
  return {
    id,
    child,
    ask(command) {
      child.stdin.write(`${JSON.stringify(command)}\n`);
      return new Promise((done) => (answers.length ? done(answers.shift()) : waiting.push(done)));
    },
    kill() {
      child.kill("SIGKILL");
      return new Promise((done) => child.once("exit", done));
    },
    end() {
      child.stdin.end();
      return new Promise((done) => child.once("exit", done));
    },
  };
}

const lockText = () => readFileSync(join(folder, LOCK), "utf8");
const lockRecord = () => JSON.parse(lockText());
const claims = () => readdirSync(join(folder, "locks")).filter((n) => n.includes(".claim-"));

before(() => {
  folder = mkdtempSync(join(tmpdir(), "vq-locks-"));
});

after(() => {
  for (const child of running) child.kill("SIGKILL");
  rmSync(folder, { recursive: true, force: true });
});

test("the lock file is named by FNV-1a of the key and holds the instance and its heartbeat", async () => {
  const a = instance("instance-a");
  assert.deepEqual(await a.ask({ op: "acquire", key: KEY }), { op: "acquire", answer: "acquired" });
  assert.match(lockText(), /^\{"instanceId":"instance-a","heartbeatAt":\d+\}$/);
  const b = instance("instance-b");
  assert.equal((await b.ask({ op: "acquire", key: KEY })).answer, "held");
  await b.end();
  await a.end();
  assert.deepEqual(readdirSync(join(folder, "locks")), []);
});

test("a lease whose instance was killed is held 29 seconds on and taken over 31 seconds on", async () => {
  const crashed = instance("crashed");
  await crashed.ask({ op: "acquire", key: KEY });
  await crashed.kill();
  const { heartbeatAt } = lockRecord();

  const early = instance("early");
  await early.ask({ op: "clock", at: heartbeatAt + 29_000 });
  assert.equal((await early.ask({ op: "acquire", key: KEY })).answer, "held");
  await early.end();
  assert.equal(lockRecord().instanceId, "crashed");

  const late = instance("late");
  await late.ask({ op: "clock", at: heartbeatAt + 31_000 });
  assert.equal((await late.ask({ op: "acquire", key: KEY })).answer, "acquired");
  assert.equal(lockRecord().instanceId, "late");
  assert.deepEqual(claims(), []);
  await late.end();
});

test("the instance whose lease was taken over learns it at its next verify", async () => {
  const a = instance("slow");
  await a.ask({ op: "acquire", key: KEY });
  const b = instance("taker");
  await b.ask({ op: "clock", at: lockRecord().heartbeatAt + 31_000 });
  assert.equal((await b.ask({ op: "acquire", key: KEY })).answer, "acquired");
  assert.equal((await a.ask({ op: "verify", key: KEY })).answer, "lost");
  assert.equal((await b.ask({ op: "verify", key: KEY })).answer, "ok");
  await a.end();
  assert.equal(lockRecord().instanceId, "taker");
  await b.end();
});

test("of two instances taking over the same stale lease at the same moment, exactly one wins", async () => {
  const rounds = 40;
  const a = instance("racer-a");
  const b = instance("racer-b");
  mkdirSync(join(folder, "locks"), { recursive: true });
  for (let round = 0; round < rounds; round++) {
    const key = `/charts/race-${round}.marrowlace`;
    const lock = join(folder, `locks/${fnv1a(key)}.json`);
    writeFileSync(lock, JSON.stringify({ instanceId: "gone", heartbeatAt: Date.now() - 60_000 }));
    const startAt = Date.now() + 150;
    const answers = await Promise.all([a, b].map((r) => r.ask({ op: "acquire", key, startAt })));
    const winners = [a, b].filter((_, i) => answers[i].answer === "acquired");
    assert.equal(winners.length, 1, `round ${round}: ${JSON.stringify(answers)}`);
    assert.equal(answers.filter((x) => x.answer === "held").length, 1);
    assert.equal(JSON.parse(readFileSync(lock, "utf8")).instanceId, winners[0].id);
  }
  assert.deepEqual(claims(), []);
  await a.end();
  await b.end();
});
