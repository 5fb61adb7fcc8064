// Document locks between real program instances: each launch runs in its
// own session bus (so single-instance hand-over does not join them) but all
// share one local-data folder. The tests-only program's locks page
// (tests/e2e-pages/locks.ts) takes the steps this test writes into that
// folder and reports each answer.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");
const IDENTIFIER = "com.orlendale.marrowlace";
const KEY = "/home/u/Charts/Rose \u{1F339}.marrowlace";

/** FNV-1a over UTF-16 code units, written here on its own as the check. */
function fnv1a(text) {
  let hash = 0x811c9dc5n;
  for (let i = 0; i < text.length; i++) hash = ((hash ^ BigInt(text.charCodeAt(i))) * 0x01000193n) % 2n ** 32n;
  return hash.toString(16).padStart(8, "0");
}
const lockPath = (key) => join(data, "locks", `${fnv1a(key)}.json`);

let shared;
let data;
const sessions = [];

before(async () => {
  shared = await startSession();
  sessions.push(shared);
  data = join(shared.home, ".local/share", IDENTIFIER);
  mkdirSync(join(data, "locks"), { recursive: true });
});

after(async () => {
  for (const s of sessions) await s.program?.stop();
  for (const s of sessions) s.close();
});

/** Writes the plan, then starts an instance over the shared folder; resolves when it has reported. */
async function instance(steps) {
  writeFileSync(join(data, "e2e-locks-plan.json"), JSON.stringify(steps));
  return launch();
}

async function launch() {
  const session = await startSession();
  sessions.push(session);
  session.env.XDG_DATA_HOME = shared.env.XDG_DATA_HOME;
  const program = session.launch(["marrowlace:e2e-locks"], { program: PROGRAM });
  session.program = program;
  return {
    program,
    /** The reported values of the steps, in order. */
    async answers() {
      const done = await program.waitFor(/e2e locks (done|failed) /, 0, 90000);
      assert.match(done, /done \d+/, program.lines.join("\n"));
      const checks = program.lines.map((l) => /e2e locks (step\d+|instance) (\{.*\})$/.exec(l)).filter(Boolean);
      for (const [, name, line] of checks) assert.equal(JSON.parse(line).ok, true, `${name}: ${line}`);
      return checks.map(([, , line]) => JSON.parse(line).value);
    },
  };
}

test("a lease is held while its instance runs and free at once when it was killed", async () => {
  const first = await instance([{ op: "acquire", key: KEY }]);
  const [firstId, taken] = await first.answers();
  assert.equal(taken.answer, "acquired");
  const text = readFileSync(lockPath(KEY), "utf8");
  assert.match(
    text,
    /^\{"instanceId":"[0-9a-f-]{36}","heartbeatAt":\d+,"owner":\{"pid":\d+,"start":\d+,"boot":"[0-9a-f-]{36}"\}\}$/,
  );
  assert.equal(JSON.parse(text).instanceId, firstId);
  assert.equal(JSON.parse(text).owner.pid, first.program.child.pid);

  const second = await instance([{ op: "acquire", key: KEY }]);
  assert.equal((await second.answers())[1].answer, "held");
  await second.program.stop();

  first.program.child.kill("SIGKILL");
  await first.program.exited;
  const third = await instance([
    { op: "acquire", key: KEY },
    { op: "verify", key: KEY },
  ]);
  const [thirdId, late, verified] = await third.answers();
  assert.equal(late.answer, "acquired");
  assert.equal(verified, "ok");
  assert.equal(JSON.parse(readFileSync(lockPath(KEY), "utf8")).instanceId, thirdId);
  await third.program.stop();
});

test("a lease whose process cannot be checked (another computer) is held 29 s on and taken over at 31 s", async () => {
  const owner = { pid: 1, start: 1, boot: "another-computer" };
  writeFileSync(lockPath(KEY), JSON.stringify({ instanceId: "elsewhere", heartbeatAt: Date.now(), owner }));
  const run = await instance([
    { op: "clock", key: KEY, lockAge: 29_000 },
    { op: "acquire", key: KEY },
    { op: "clock", key: KEY, lockAge: 31_000 },
    { op: "acquire", key: KEY },
  ]);
  const [runId, , early, , late] = await run.answers();
  assert.equal(early.answer, "held");
  assert.equal(late.answer, "acquired");
  assert.equal(JSON.parse(readFileSync(lockPath(KEY), "utf8")).instanceId, runId);
  await run.program.stop();
});

test("two instances taking over the same stale lease at the same moment: exactly one wins", async () => {
  const rounds = 12;
  const keys = Array.from({ length: rounds }, (_, i) => `/charts/race-${i}.marrowlace`);
  for (const key of keys)
    writeFileSync(lockPath(key), JSON.stringify({ instanceId: "gone", heartbeatAt: Date.now() - 60_000 }));
  const startAt = Date.now() + 20_000;
  writeFileSync(
    join(data, "e2e-locks-plan.json"),
    JSON.stringify(keys.map((key, i) => ({ op: "acquire", key, startAt: startAt + i * 500 }))),
  );
  const racers = [await launch(), await launch()];
  const [a, b] = await Promise.all(racers.map((r) => r.answers()));
  const together = [];
  for (let i = 0; i < rounds; i++) {
    const answers = [a[i + 1], b[i + 1]];
    // On a busy machine an instance may reach a round late; that round is no
    // race, but it must still have one winner.
    if (answers.every((x) => x.late === 0)) together.push(i);
    assert.deepEqual(
      answers.map((x) => x.answer).sort(),
      ["acquired", "held"],
      `round ${i}: ${JSON.stringify(answers)}`,
    );
    const winner = answers[0].answer === "acquired" ? a[0] : b[0];
    assert.equal(JSON.parse(readFileSync(lockPath(keys[i]), "utf8")).instanceId, winner);
  }
  assert.ok(together.length > 0, `no round started together: ${JSON.stringify([a, b])}`);
  assert.deepEqual(
    readdirSync(join(data, "locks")).filter((n) => n.includes(".claim-")),
    [],
  );
});
