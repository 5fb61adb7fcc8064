import { createHash } from "node:crypto";
import { describe, expect, it } from "vitest";
import { checkServiceKeys } from "../../base/signed";
import { kidOf, makeKey, nodeVerify, signCompact, type TestKey } from "../../base/signed/testing/keys";
import { sodiumVerify } from "../../base/signed/testing/sodium-verify";
import { FontsOfflineError } from "../../base/services/errors";
import type { FontAnswer } from "../../base/services/types";
import {
  CATALOGUE_FILE,
  CATALOGUE_FILES_PATH,
  CATALOGUE_PATH,
  CATALOGUE_REFRESH_MS,
  CatalogueStore,
  gitBlobSha1,
} from "./catalogue";
import { checkCataloguePayload, MAX_CATALOGUE_CHARS, verifyCatalogue } from "./catalogue-document";
import { DownloadedFontIndex } from "./downloaded-index";
import { memoryFontStorage } from "./testing/memory-storage";

const key = makeKey();
const stranger = makeKey();
const KEYS = { [key.kid]: key.publicKey };
const NOW = Date.parse("2026-12-01T12:00:00Z");

const bytesOf = (text: string) => new TextEncoder().encode(text);
const blobSha1 = (bytes: Uint8Array) => createHash("sha1").update(`blob ${bytes.length}\0`).update(bytes).digest("hex");

/** The bytes the service holds, by digest. */
const served = new Map<string, Uint8Array>();
function file(name: string, content = `bytes of ${name}`) {
  const bytes = bytesOf(content);
  served.set(blobSha1(bytes), bytes);
  return { name, gitBlobSha1: blobSha1(bytes), bytes: bytes.length };
}

/** A family with a regular and a bold file, the licence, and `extra` members replaced. */
function family(id: string, extra: Record<string, unknown> = {}) {
  return {
    id,
    name: `Family ${id}`,
    designer: "A Designer",
    license: "OFL-1.1",
    categories: ["DISPLAY"],
    subsets: ["latin"],
    axes: [],
    styles: [
      { style: "normal", weight: 400, file: `${id}-Regular.ttf` },
      { style: "normal", weight: 700, file: `${id}-Bold.ttf` },
    ],
    files: [file(`${id}-Regular.ttf`), file(`${id}-Bold.ttf`), file("OFL.txt", `licence of ${id}`)],
    licenseFile: "OFL.txt",
    ...extra,
  };
}

const payload = (serial: number, families: unknown[] = [family("blocky")], blocked: string[] = []) => ({
  v: 1,
  serial,
  issuedAt: "2026-11-30T08:00:00Z",
  source: { repo: "google/fonts", commit: "0123456789abcdef0123456789abcdef01234567" },
  blocked,
  families,
});

const sign = (body: unknown, signer: TestKey = key, header: Record<string, unknown> = {}) =>
  signCompact(signer, "fonts+v1", body, header);

const b64 = (bytes: Uint8Array) => Buffer.from(bytes).toString("base64url");
const fromB64 = (text: string) => new Uint8Array(Buffer.from(text, "base64url"));

describe("verifyCatalogue", () => {
  const good = sign(payload(1));
  const [head, body, sig] = good.split(".");
  const changedBody = b64(fromB64(body).map((b, i) => (i === 10 ? b ^ 1 : b)));
  // S + L: the same scalar modulo the group order, refused by the strict check.
  const order = Buffer.from("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010", "hex");
  const high = fromB64(sig);
  let carry = 0;
  for (let i = 0; i < 32; i++) {
    const sum = high[32 + i] + order[i] + carry;
    high[32 + i] = sum & 0xff;
    carry = sum >> 8;
  }
  // The identity point is a small-order key: with R the identity and S = 0 any message "verifies" leniently.
  const smallOrder = new Uint8Array(32);
  smallOrder[0] = 1;
  const smallKid = kidOf(b64(smallOrder));
  const smallHead = Buffer.from(JSON.stringify({ alg: "EdDSA", kid: smallKid, typ: "fonts+v1" })).toString("base64url");
  const forged = new Uint8Array(64);
  forged[0] = 1;

  it.each([
    ["a valid document", good, KEYS, null],
    ["four parts", `${good}.AAAA`, KEYS, "malformed"],
    ["another typ", sign(payload(1), key, { typ: "config+v1" }), KEYS, "malformed"],
    ["a 63-byte signature", `${head}.${body}.${b64(fromB64(sig).slice(0, 63))}`, KEYS, "malformed"],
    ["a text over the limit", "a".repeat(MAX_CATALOGUE_CHARS + 1), KEYS, "malformed"],
    ["a key that is not built in", sign(payload(1), stranger), KEYS, "unknown_kid"],
    ["one changed payload byte", `${head}.${changedBody}.${sig}`, KEYS, "bad_signature"],
    ["S + L", `${head}.${body}.${b64(high)}`, KEYS, "bad_signature"],
    ["a small-order key", `${smallHead}.${body}.${b64(forged)}`, { [smallKid]: b64(smallOrder) }, "bad_signature"],
    ["a payload breaking a rule", sign({ ...payload(1), serial: 0 }), KEYS, "malformed"],
  ])("%s", async (_, document, keys, reason) => {
    const result = await verifyCatalogue(document, keys, sodiumVerify);
    expect(result.reason).toBe(reason);
    expect(result.ok).toBe(reason === null);
  });

  it("trusts no key once a built-in key is bad", async () => {
    const checked = await checkServiceKeys({ ...KEYS, [stranger.kid]: key.publicKey });
    expect(checked.problem).toBe(`key ${stranger.kid} does not match its kid`);
    expect((await verifyCatalogue(good, checked.keys, nodeVerify)).reason).toBe("unknown_kid");
  });
});

describe("checkCataloguePayload", () => {
  const regular = family("blocky").files[0];
  it.each([
    ["duplicate family ids", payload(1, [family("blocky"), family("blocky")])],
    ["a blocked family is still listed", payload(1, [family("blocky")], ["blocky"])],
    ["duplicate file names", payload(1, [family("blocky", { files: [regular, regular, file("OFL.txt")] })])],
    ["license file missing from files", payload(1, [family("blocky", { licenseFile: "LICENSE.txt" })])],
    [
      "style points at a file that is not listed",
      payload(1, [family("blocky", { styles: [{ style: "normal", weight: 400, file: "Other.ttf" }] })]),
    ],
    [
      "a style must point at a font file",
      payload(1, [family("blocky", { styles: [{ style: "normal", weight: 400, file: "OFL.txt" }] })]),
    ],
    ["a family breaks the rules", payload(1, [family("blocky", { name: "<b>Blocky</b>" })])],
    ["a family breaks the rules", payload(1, [family("blocky", { files: [file("../x.ttf"), file("OFL.txt")] })])],
  ])("refuses %s", (problem, body) => {
    expect(checkCataloguePayload(body)).toEqual({ problem });
  });
});

describe("gitBlobSha1", () => {
  it("is git's digest of a blob", async () => {
    // `printf 'hello\n' | git hash-object --stdin`
    expect(await gitBlobSha1(bytesOf("hello\n"))).toBe("ce013625030ba8dba906f756967f9e9ca394464a");
  });
});

const reply = (status: number, body: Uint8Array | string = "", etag: string | null = null): FontAnswer => ({
  status,
  etag,
  retryAfter: null,
  body: typeof body === "string" ? bytesOf(body) : body,
});
const catalogueReply = (document: string, etag = `"${document.length}"`) =>
  reply(200, JSON.stringify({ catalogue: document }), etag);

/** The font service: the catalogue route answers `next()`, files come from `served` unless `files` holds one. */
function setup(options: { cached?: string; keys?: Record<string, string> } = {}) {
  const storage = memoryFontStorage();
  if (options.cached) void storage.writeText("local", CATALOGUE_FILE, options.cached);
  const asked: { path: string; ifNoneMatch: string | null }[] = [];
  let catalogue: () => FontAnswer | Error = () => reply(404);
  const files = new Map<string, FontAnswer>();
  const errors: unknown[] = [];
  let now = NOW;
  const index = new DownloadedFontIndex(storage);
  const store = new CatalogueStore({
    fonts: {
      available: true,
      async get(path, ifNoneMatch) {
        asked.push({ path, ifNoneMatch: ifNoneMatch ?? null });
        if (path === CATALOGUE_PATH) {
          const answer = catalogue();
          if (answer instanceof Error) throw answer;
          return answer;
        }
        const digest = path.slice(CATALOGUE_FILES_PATH.length);
        const bytes = served.get(digest);
        return files.get(digest) ?? (bytes ? reply(200, bytes) : reply(404));
      },
    },
    storage,
    index,
    enabled: () => true,
    keys: options.keys ?? KEYS,
    verify: nodeVerify,
    onError: (error) => errors.push(error),
    now: () => now,
  });
  return {
    store,
    storage,
    index,
    asked,
    errors,
    files,
    answer: (next: () => FontAnswer | Error) => (catalogue = next),
    later: (ms: number) => (now += ms),
    cache: () => storage.readText("local", CATALOGUE_FILE),
    fetchedCatalogue: () => asked.filter((a) => a.path === CATALOGUE_PATH).length,
  };
}

describe("CatalogueStore", () => {
  it("refuses a stale catalogue and keeps the newer cache", async () => {
    const cached = sign(payload(42, [family("newer")]));
    const t = setup({ cached });
    t.answer(() => catalogueReply(sign(payload(41, [family("older")]))));
    await t.store.open();
    expect(t.store.getState()).toMatchObject({ status: "ready", families: [{ id: "newer" }] });
    expect(await t.cache()).toBe(cached);
    expect(String(t.errors[0])).toContain("stale");
  });

  it("takes a newer catalogue, keeps it and asks again with its tag", async () => {
    const t = setup({ cached: sign(payload(41, [family("older")])) });
    const newer = sign(payload(42, [family("newer")]));
    t.answer(() => catalogueReply(newer, '"v42"'));
    await t.store.open();
    expect(t.store.getState().families.map((f) => f.id)).toEqual(["newer"]);
    expect(await t.cache()).toBe(newer);
    t.answer(() => reply(304));
    await t.store.refresh();
    expect(t.asked.at(-1)).toEqual({ path: CATALOGUE_PATH, ifNoneMatch: '"v42"' });
    expect(t.store.getState().status).toBe("ready");
  });

  it.each([
    ["a 304 with a valid cache", true, () => reply(304), "ready"],
    ["a 304 without a cache", false, () => reply(304), "unavailable"],
    ["offline with a valid cache", true, () => new FontsOfflineError("no network"), "ready"],
    ["offline without a cache", false, () => new FontsOfflineError("no network"), "offline"],
    ["another shape of body", false, () => reply(200, JSON.stringify({ list: [] })), "unavailable"],
    ["a server error", false, () => reply(500), "unavailable"],
  ])("%s gives %s", async (_, withCache, next, status) => {
    const t = setup(withCache ? { cached: sign(payload(3)) } : {});
    t.answer(next);
    await t.store.open();
    expect(t.store.getState().status).toBe(status);
  });

  it("never shows nor keeps a tampered catalogue", async () => {
    const cached = sign(payload(5));
    const t = setup({ cached });
    const [head, , sig] = sign(payload(6, [family("evil")])).split(".");
    const tampered = `${head}.${Buffer.from(JSON.stringify(payload(7, [family("evil")]))).toString("base64url")}.${sig}`;
    t.answer(() => catalogueReply(tampered));
    await t.store.open();
    expect(t.store.getState()).toMatchObject({ status: "ready", families: [{ id: "blocky" }] });
    expect(await t.cache()).toBe(cached);
  });

  it("with a bad built-in key shows no catalogue", async () => {
    const { keys } = await checkServiceKeys({ [key.kid]: "AAAA" });
    const t = setup({ keys });
    t.answer(() => catalogueReply(sign(payload(1))));
    await t.store.open();
    expect(t.store.getState()).toMatchObject({ status: "unavailable", families: [] });
    expect(await t.cache()).toBeNull();
  });

  it("fetches once for two opens within a day, again after one", async () => {
    const t = setup();
    t.answer(() => catalogueReply(sign(payload(1))));
    await t.store.open();
    t.later(CATALOGUE_REFRESH_MS - 1);
    await t.store.open();
    expect(t.fetchedCatalogue()).toBe(1);
    t.later(1);
    await t.store.open();
    expect(t.fetchedCatalogue()).toBe(2);
  });

  async function ready(families: unknown[]) {
    const t = setup();
    t.answer(() => catalogueReply(sign(payload(1, families))));
    await t.store.open();
    return t;
  }

  it("downloads regular, bold and licence, each by its digest, with bold only a font file", async () => {
    const t = await ready([family("blocky"), family("plain")]);
    const blocky = t.store.family("blocky")!;
    expect(t.store.sizeOf("blocky", true)).toBe(blocky.files.reduce((s, f) => s + f.bytes, 0));
    const bold = await t.store.download("blocky", { bold: true });
    expect(bold.files).toEqual({ regular: "blocky-Regular.ttf", bold: "blocky-Bold.ttf", licence: "OFL.txt" });
    expect(bold).toMatchObject({ name: "Family blocky", designer: "A Designer", categories: ["DISPLAY"] });
    // Without bold the licence is never taken for the bold file, and the family opens again.
    const plain = await t.store.download("plain");
    expect(plain.files).toEqual({ regular: "plain-Regular.ttf", licence: "OFL.txt" });
    const read = await t.store.readDownloaded("plain");
    expect(read).toMatchObject({ bold: null, licenceText: "licence of plain" });
    expect(new TextDecoder().decode(read!.regular)).toBe("bytes of plain-Regular.ttf");
    expect(t.asked.filter((a) => a.path.startsWith(CATALOGUE_FILES_PATH))).toHaveLength(5);
  });

  it("takes only the regular file of a family whose weight axis reaches 700", async () => {
    const t = await ready([family("varied", { axes: [{ tag: "wght", min: 100, max: 700 }] })]);
    const record = await t.store.download("varied", { bold: true });
    expect(record.files).toEqual({ regular: "varied-Regular.ttf", licence: "OFL.txt" });
  });

  it("takes the italic files when italic is asked and the family has them; the licence is readable before a download", async () => {
    const italic = (id: string) =>
      family(id, {
        styles: [
          { style: "normal", weight: 400, file: `${id}-Regular.ttf` },
          { style: "normal", weight: 700, file: `${id}-Bold.ttf` },
          { style: "italic", weight: 400, file: `${id}-Italic.ttf` },
          { style: "italic", weight: 700, file: `${id}-BoldItalic.ttf` },
        ],
        files: [
          file(`${id}-Regular.ttf`),
          file(`${id}-Bold.ttf`),
          file(`${id}-Italic.ttf`),
          file(`${id}-BoldItalic.ttf`),
          file("OFL.txt", `licence of ${id}`),
        ],
      });
    const t = await ready([italic("slanted"), family("upright")]);
    expect(t.store.entry("slanted")?.styles).toEqual(["normal", "italic"]);
    expect(t.store.entry("upright")?.styles).toEqual(["normal"]);
    expect(await t.store.licenceText("slanted")).toBe("licence of slanted");
    const first = await t.store.download("slanted", { italic: true });
    expect(first.files).toEqual({ regular: "slanted-Regular.ttf", italic: "slanted-Italic.ttf", licence: "OFL.txt" });
    const both = await t.store.download("slanted", { bold: true, italic: true });
    expect(both.files).toEqual({
      regular: "slanted-Regular.ttf",
      bold: "slanted-Bold.ttf",
      italic: "slanted-Italic.ttf",
      boldItalic: "slanted-BoldItalic.ttf",
      licence: "OFL.txt",
    });
    expect((await t.store.download("upright", { italic: true })).files).toEqual({
      regular: "upright-Regular.ttf",
      licence: "OFL.txt",
    });
  });

  it("refuses a file of the listed size with another digest, and keeps no record", async () => {
    const t = await ready([family("blocky")]);
    const listed = t.store.family("blocky")!.files[0];
    t.files.set(listed.gitBlobSha1, reply(200, new Uint8Array(listed.bytes)));
    await expect(t.store.download("blocky")).rejects.toThrow(
      "font file blocky-Regular.ttf does not match the signed list",
    );
    await expect(t.store.preview("blocky", false)).rejects.toThrow("does not match the signed list");
    expect(await t.store.downloaded()).toEqual([]);
    t.files.set(listed.gitBlobSha1, reply(503));
    await expect(t.store.download("blocky")).rejects.toThrow("font file blocky-Regular.ttf: HTTP 503");
    await expect(t.store.download("gone")).rejects.toThrow("font family gone is not in the list");
  });

  it("hides a downloaded family once the catalogue blocks it", async () => {
    const t = await ready([family("blocky"), family("plain")]);
    await t.store.download("blocky");
    expect((await t.store.downloaded()).map((r) => r.familyId)).toEqual(["blocky"]);
    t.answer(() => catalogueReply(sign(payload(2, [family("plain")], ["blocky"]))));
    await t.store.refresh();
    expect(t.store.family("blocky")).toBeNull();
    expect(await t.store.downloaded()).toEqual([]);
    expect(t.store.cachedDownloaded()).toEqual([]);
    expect(await t.store.readDownloaded("blocky")).toBeNull();
    // Still on disk.
    expect(await t.storage.readBytes("local", "fonts/blocky/blocky-Regular.ttf")).not.toBeNull();
  });

  it("removes a download's files and record", async () => {
    const t = await ready([family("blocky")]);
    await t.store.download("blocky", { bold: true });
    expect((await t.store.preview("blocky", true)).size).toBe(0);
    await t.store.remove("blocky");
    expect(await t.index.list()).toEqual([]);
    expect(await t.storage.readBytes("local", "fonts/blocky/blocky-Bold.ttf")).toBeNull();
    expect((await t.store.preview("blocky", true)).size).toBe(t.store.sizeOf("blocky", true));
  });
});
