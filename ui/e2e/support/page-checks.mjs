// The report of a TypeScript page of the tests-only program
// (tests/e2e-pages/support/report.ts): waits for the page to finish, then
// gives its checks by name and `value(name)`, which asserts that the check
// answered and returns what it answered.
import assert from "node:assert/strict";

export async function pageChecks(program, page, timeoutMs = 60000) {
  const done = await program.waitFor(new RegExp(`e2e ${page} (done|failed) `), 0, timeoutMs);
  assert.match(done, /done \d+/, program.lines.join("\n"));
  const checks = {};
  const pattern = new RegExp(`e2e ${page} (\\w+) (\\{.*\\})$`);
  for (const line of program.lines) {
    const found = pattern.exec(line);
    if (found) checks[found[1]] = JSON.parse(found[2]);
  }
  const value = (name) => {
    const check = checks[name];
    assert.ok(check, `no check ${name}:\n${program.lines.join("\n")}`);
    assert.equal(check.ok, true, `${name}: ${JSON.stringify(check.error)}`);
    return check.value;
  };
  return { checks, value };
}
