// The signed catalogue's check and read: a catalogue of 10,000 families
// signed with a key made for the run, filled to just under the 8 MiB limit,
// checked and read by `verifyCatalogue` (the signature through Node's
// Ed25519 here; the program's goes to libsodium natively, both hashing the
// same bytes with SHA-512), with the longest stretch the thread was held;
// beside `openssl pkeyutl -verify` checking the signature alone on the same
// signed bytes.
import { execFileSync } from "node:child_process";
import { createHash, generateKeyPairSync, sign, verify } from "node:crypto";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { summary, vsYardstick } from "../../../bench-support/summary";
import { watchThread } from "../../../bench-support/thread-probe";
import { nextMacrotask } from "../../../base/macrotask";
import { MAX_CATALOGUE_CHARS, verifyCatalogue } from "../catalogue-document";

const RUNS = Number(process.env.FONT_CATALOGUE_BENCH_RUNS ?? 7);
const FAMILIES = 10_000;

const { publicKey, privateKey } = generateKeyPairSync("ed25519");
const raw = Buffer.from(publicKey.export({ format: "jwk" }).x ?? "", "base64url");
const kid = createHash("sha256").update(raw).digest("base64url").slice(0, 12);
const keys = { [kid]: raw.toString("base64url") };

const hex = (n: number) => createHash("sha1").update(String(n)).digest("hex");
function family(i: number, designer: string) {
  const id = `family_${i}`;
  const weights = [400, 700];
  const files = weights.map((w) => ({ name: `Family${i}-${w}.ttf`, gitBlobSha1: hex(i * 10 + w), bytes: 40_000 + w }));
  return {
    id,
    name: `Family ${i}`,
    designer,
    license: "OFL-1.1",
    categories: ["SANS_SERIF"],
    subsets: ["latin", "latin-ext"],
    axes: [],
    styles: weights.map((weight, k) => ({ style: "normal", weight, file: files[k].name })),
    files: [...files, { name: "OFL.txt", gitBlobSha1: hex(-i), bytes: 4_400 }],
    licenseFile: "OFL.txt",
  };
}

const segment = (value: unknown) => Buffer.from(JSON.stringify(value)).toString("base64url");
function documentOf(designer: string): string {
  const payload = {
    v: 1,
    serial: 1,
    issuedAt: "2026-12-01T00:00:00Z",
    source: { repo: "google/fonts", commit: hex(0) },
    blocked: [],
    families: Array.from({ length: FAMILIES }, (_, i) => family(i, designer)),
  };
  const signed = `${segment({ alg: "EdDSA", kid, typ: "fonts+v1" })}.${segment(payload)}`;
  return `${signed}.${sign(null, Buffer.from(signed), privateKey).toString("base64url")}`;
}

// Designer texts as long as keep the document under the limit.
const bare = documentOf("").length;
if (bare > MAX_CATALOGUE_CHARS) throw new Error(`the bare catalogue takes ${bare} characters, over the limit`);
const room = Math.floor(((MAX_CATALOGUE_CHARS - bare - 1000) * 3) / 4 / FAMILIES);
const document = documentOf("D".repeat(Math.max(0, Math.min(300, room))));
const signedText = document.slice(0, document.lastIndexOf("."));
const signature = document.slice(document.lastIndexOf(".") + 1);
console.log(`catalogue: ${FAMILIES} families, ${(document.length / 1_048_576).toFixed(2)} MiB of text`);

const nodeCheck = async (key: string, message: string, sig: string) =>
  verify(
    null,
    Buffer.from(message),
    { key: { kty: "OKP", crv: "Ed25519", x: key }, format: "jwk" },
    Buffer.from(sig, "base64url"),
  );

const ours: number[] = [];
const held: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const stop = watchThread();
  const start = performance.now();
  const result = await verifyCatalogue(document, keys, nodeCheck);
  ours.push(performance.now() - start);
  // The probe's timer notes the gap once it gets its turn.
  await nextMacrotask();
  await nextMacrotask();
  held.push(stop());
  if (!result.ok || result.payload.families.length !== FAMILIES)
    throw new Error(`the catalogue failed: ${result.reason}`);
}

const work = mkdtempSync(join(tmpdir(), "catalogue-bench-"));
const yardstick: number[] = [];
try {
  writeFileSync(join(work, "key.pem"), publicKey.export({ type: "spki", format: "pem" }));
  writeFileSync(join(work, "signed"), signedText);
  writeFileSync(join(work, "sig"), Buffer.from(signature, "base64url"));
  const args = ["pkeyutl", "-verify", "-pubin", "-inkey", "key.pem", "-rawin", "-in", "signed", "-sigfile", "sig"];
  for (let run = 0; run < RUNS; run++) {
    const start = performance.now();
    execFileSync("openssl", args, { cwd: work, stdio: "pipe" });
    yardstick.push(performance.now() - start);
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}

const median = summary("catalogue check and read", "ms", ours);
summary("catalogue check and read, longest task", "ms", held);
const openssl = summary("openssl pkeyutl -verify", "ms", yardstick);
vsYardstick("catalogue check and read", median, openssl);
