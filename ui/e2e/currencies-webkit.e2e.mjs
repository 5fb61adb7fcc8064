// The money of the program's own web view: the tests-only program's page
// (tests/e2e-pages/currencies.ts) answers the currency codes WebKitGTK's
// number formatter supports and each one's minor-unit digits, held here
// against Debian's ISO 4217 list (iso-codes). The codes the web view lacks
// are written in ui/yarn/README.md; this test fails when that list no
// longer holds.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pageChecks } from "./support/page-checks.mjs";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");
const ISO_4217 = "/usr/share/iso-codes/json/iso_4217.json";

let session;
let program;
let value;

before(async () => {
  session = await startSession();
  program = session.launch(["marrowlace:e2e-currencies"], { program: PROGRAM });
  ({ value } = await pageChecks(program, "currencies"));
});

after(async () => {
  await program?.stop();
  session?.close();
});

/** The codes the README says the web view lacks, from its line "ISO 4217 codes the web view's formatter lacks: …". */
function lackedInReadme() {
  const readme = readFileSync(join(ROOT, "ui", "yarn", "README.md"), "utf8");
  const line = /ISO 4217 codes the web view's formatter lacks: ([^\n]*)/.exec(readme);
  assert.ok(line, "ui/yarn/README.md names the codes the web view lacks");
  return [...line[1].matchAll(/\b[A-Z]{3}\b/g)].map((m) => m[0]).sort();
}

test("the web view's formatter knows every ISO 4217 code but those the README names", () => {
  const iso = JSON.parse(readFileSync(ISO_4217, "utf8"))["4217"].map((entry) => entry.alpha_3);
  const supported = value("supported");
  const beyond = supported.filter((code) => !iso.includes(code));
  console.log(
    `# ${supported.length} codes, ${beyond.length} of them outside ISO 4217 (${beyond.slice(0, 8).join(", ")}, …)`,
  );
  assert.deepEqual(iso.filter((code) => !supported.includes(code)).sort(), lackedInReadme());
});

test("every currency has a whole number of minor-unit digits, 0 for the yen and 3 for the dinars", () => {
  const digits = value("digits");
  for (const [code, count] of Object.entries(digits))
    assert.ok(Number.isInteger(count) && count >= 0 && count <= 4, code);
  assert.deepEqual(
    Object.fromEntries(["JPY", "KRW", "USD", "EUR", "GBP", "BHD", "KWD", "OMR", "TND"].map((c) => [c, digits[c]])),
    { JPY: 0, KRW: 0, USD: 2, EUR: 2, GBP: 2, BHD: 3, KWD: 3, OMR: 3, TND: 3 },
  );
});

test("a language's default currency is its region's one in use, never a withdrawn one the formatter still lists", () => {
  assert.deepEqual(value("defaults"), {
    "en-US": "USD",
    "de-DE": "EUR",
    "fr-CH": "CHF",
    "ja-JP": "JPY",
    "es-PA": null,
  });
});
