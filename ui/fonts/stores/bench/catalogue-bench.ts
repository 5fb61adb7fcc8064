// The signed catalogue's check and read: a catalogue of 10,000 families
// signed with a key made for the run, filled to just under the 8 MiB limit,
// checked and read by `verifyCatalogue` (the signature through Node's
// Ed25519 here; the program's goes to libsodium natively, both hashing the
// same bytes with SHA-512), with the longest stretch the thread was held;
// beside the least any reader does with the same text: the same signature
// check, then the payload decoded and parsed, without our checks of its
// families.
import { createHash, generateKeyPairSync, sign, verify } from "node:crypto";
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

const yardstick: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const start = performance.now();
  const [header, payload, sig] = document.split(".");
  if (!(await nodeCheck(keys[kid], `${header}.${payload}`, sig))) throw new Error("the plain check failed");
  const parsed = JSON.parse(Buffer.from(payload, "base64url").toString("utf8")) as { families: unknown[] };
  yardstick.push(performance.now() - start);
  if (parsed.families.length !== FAMILIES) throw new Error("the plain read lost families");
}

const median = summary("catalogue check and read", "ms", ours);
summary("catalogue check and read, longest task", "ms", held);
const plain = summary("plain verify, decode and parse", "ms", yardstick);
vsYardstick("catalogue check and read", median, plain);
