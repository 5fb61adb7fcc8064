// Sums the suites' results into the closing line "N passed, N failed"
// (", N skipped" when any were skipped) and exits non-zero on any failure.
// A suite that left no readable results counts as one failure. With a
// phase-times file (tools/bootstrap.sh's "name<TAB>ms" lines), each phase's
// time is printed first and written to times.json beside the results.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [dir, phaseFile] = process.argv.slice(2);

if (phaseFile) {
  const phases = {};
  for (const line of readFileSync(phaseFile, "utf8").split("\n")) {
    const [name, ms] = line.split("\t");
    if (name && Number.isFinite(Number(ms))) phases[name] = (phases[name] ?? 0) + Number(ms) / 1000;
  }
  const width = Math.max(...Object.keys(phases).map((name) => name.length));
  for (const [name, seconds] of Object.entries(phases)) {
    console.log(`${name.padEnd(width)}  ${seconds.toFixed(1).padStart(7)} s`);
  }
  writeFileSync(join(dir, "times.json"), `${JSON.stringify({ seconds: phases }, null, 2)}\n`);
}
const suites = [];

function read(name, parse) {
  try {
    suites.push({ name, ...parse(readFileSync(join(dir, name), "utf8")) });
  } catch (error) {
    suites.push({ name, passed: 0, failed: 1, skipped: 0, note: `no results (${error.message})` });
  }
}

const junit = (xml) => {
  const attr = (key) => Number(new RegExp(`<testsuite[^>]*\\s${key}="(\\d+)"`).exec(xml)?.[1] ?? NaN);
  const [tests, failures, skipped] = [attr("tests"), attr("failures"), attr("skipped")];
  if (!Number.isFinite(tests)) throw new Error("unreadable junit");
  const disabled = Number.isFinite(skipped) ? skipped : 0;
  return { passed: tests - failures - disabled, failed: failures, skipped: disabled };
};
read("ctest.xml", junit);
read("checks.xml", junit);

read("vitest.json", (text) => {
  const r = JSON.parse(text);
  // A file that failed without a failed test still failed: it did not load,
  // or a hook around its tests failed and they were skipped.
  const brokenFiles = r.testResults.filter(
    (f) => f.status === "failed" && !f.assertionResults.some((a) => a.status === "failed"),
  ).length;
  return {
    passed: r.numPassedTests,
    failed: r.numFailedTests + brokenFiles,
    skipped: r.numPendingTests + r.numTodoTests,
  };
});

read("e2e.tap", (tap) => {
  const count = (key) => Number(new RegExp(`^# ${key} (\\d+)$`, "m").exec(tap)?.[1] ?? NaN);
  const [pass, fail, cancelled, skipped] = [count("pass"), count("fail"), count("cancelled"), count("skipped")];
  if (!Number.isFinite(pass)) throw new Error("unreadable TAP");
  return { passed: pass, failed: fail + cancelled, skipped };
});

// The fuzzer's short budget: each reader passes with every input read or
// refused cleanly, none crashing or hanging.
read("fuzz.json", (text) => {
  const readers = JSON.parse(text).readers;
  const bad = readers.filter((r) => r.crashes > 0 || r.hangs > 0 || r.inputs < r.asked).length;
  return { passed: readers.length - bad, failed: bad, skipped: 0 };
});

// The benchmarks' smoke run: each one started, at its smallest, and ended.
read("bench-smoke.json", (text) => {
  const benches = JSON.parse(text).benches;
  const bad = benches.filter((b) => b.status !== "passed").length;
  return { passed: benches.length - bad, failed: bad, skipped: 0 };
});

let passed = 0;
let failed = 0;
let skipped = 0;
for (const s of suites) {
  passed += s.passed;
  failed += s.failed;
  skipped += s.skipped;
  console.log(
    `${s.name}: ${s.passed} passed, ${s.failed} failed${s.skipped ? `, ${s.skipped} skipped` : ""}${s.note ? ` — ${s.note}` : ""}`,
  );
}
console.log(`${passed} passed, ${failed} failed${skipped ? `, ${skipped} skipped` : ""}`);
process.exit(failed > 0 ? 1 : 0);
