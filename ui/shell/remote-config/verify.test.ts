import fc from "fast-check";
import { describe, expect, it, vi } from "vitest";
import { buyerCopiesConfig, DEFAULT_BUYER_COPIES_CONFIG } from "../../seller";
import { checkServiceKeys, decodeBase64Url } from "../../base/signed";
import { BUILT_IN_CONFIG, reportBudget } from "./payload";
import { makeKey, nodeVerify, payloadOf, signDocument } from "./testing/signed";
import { selectRemoteConfig, verifyRemoteConfig } from "./verify";
import { compareAppVersions } from "./versions";

const key = makeKey();
const other = makeKey();
const keys = { [key.kid]: key.publicKey };
const check = (document: unknown, table: Record<string, string> = keys) =>
  verifyRemoteConfig(document, table, nodeVerify);
const reasonOf = async (document: unknown, table?: Record<string, string>) => (await check(document, table)).reason;
const good = signDocument(key, payloadOf(9));
const message = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  severity: "info",
  title: "Title",
  body: "Body",
  ...extra,
});

describe("verifyRemoteConfig", () => {
  it("accepts a signed document and fills in the missing groups", async () => {
    const result = await check(good);
    expect(result).toMatchObject({ ok: true, reason: null, kid: key.kid });
    expect(result.payload?.serial).toBe(9);
    expect(result.payload?.flags.share.testerLinkDays).toEqual({ default: 60, max: 180 });
    expect(buyerCopiesConfig(result.payload!.flags.buyerCopies)).toEqual(DEFAULT_BUYER_COPIES_CONFIG);
  });

  it.each([
    ["v 2", signDocument(key, { ...payloadOf(1), v: 2 }), "malformed"],
    ["another typ", signDocument(key, payloadOf(1), { typ: "config+v2" }), "malformed"],
    ["another alg", signDocument(key, payloadOf(1), { alg: "ES256" }), "malformed"],
    ["a kid of 17 characters", signDocument(key, payloadOf(1), { kid: "A".repeat(17) }), "malformed"],
    ["a key id not in the table", signDocument(other, payloadOf(1)), "unknown_kid"],
    ["an inherited member as key id", signDocument(key, payloadOf(1), { kid: "constructor" }), "unknown_kid"],
    ['a trailing "="', `${good}=`, "malformed"],
    ["two segments", good.split(".").slice(0, 2).join("."), "malformed"],
    ["an empty segment", good.replace(/\.[^.]+$/, "."), "malformed"],
    ["not a string", 42, "malformed"],
    ["an empty text", "", "malformed"],
    [
      "a payload signed by another key under this kid",
      signDocument(other, payloadOf(1), { kid: key.kid }),
      "bad_signature",
    ],
    ["issuedAt without Z", signDocument(key, { ...payloadOf(1), issuedAt: "2026-10-01T12:00:00" }), "malformed"],
    ["issuedAt on 30 February", signDocument(key, { ...payloadOf(1), issuedAt: "2026-02-30T12:00:00Z" }), "malformed"],
    [
      "a missing required member",
      signDocument(key, { ...payloadOf(1), flags: { flags: {}, messages: [] } }),
      "malformed",
    ],
    ["201 switches", signDocument(key, payloadOf(1, { flags: switches(201) })), "malformed"],
    ["a switch id in capitals", signDocument(key, payloadOf(1, { flags: { Pattern: true } })), "malformed"],
    ["duplicate message ids", signDocument(key, payloadOf(1, { messages: [message("a"), message("a")] })), "malformed"],
    [
      "a message ending before it starts",
      signDocument(
        key,
        payloadOf(1, {
          messages: [message("a", { showFrom: "2026-10-02T00:00:00Z", showUntil: "2026-10-01T00:00:00Z" })],
        }),
      ),
      "malformed",
    ],
    [
      "a message link to another host",
      signDocument(key, payloadOf(1, { messages: [message("a", { link: { label: "Go", path: "//evil.example" } })] })),
      "malformed",
    ],
    [
      "a blank maintenance text while active",
      signDocument(key, payloadOf(1, { maintenance: { active: true, message: "  " } })),
      "malformed",
    ],
    ["a minimum version that is not semantic", signDocument(key, payloadOf(1, { minimumVersion: "1.2" })), "malformed"],
    [
      "tester link days above their maximum",
      signDocument(
        key,
        payloadOf(1, { share: { ...BUILT_IN_CONFIG.flags.share, testerLinkDays: { default: 200, max: 180 } } }),
      ),
      "malformed",
    ],
    [
      "a report budget over 8 MiB",
      signDocument(
        key,
        payloadOf(1, {
          support: {
            reportRetentionDays: 90,
            appReports: {
              enabled: true,
              maxMessageChars: 5_000,
              maxLogBytes: 65_536,
              maxChartBytes: 5_000_000,
              maxScreenshotBytes: 2_000_000,
            },
          },
        }),
      ),
      "malformed",
    ],
    ["a group key out of bounds", signDocument(key, payloadOf(1, { outline: { maxWidth: 101 } })), "malformed"],
    [
      "a group missing a key without default",
      signDocument(key, payloadOf(1, { colorCheck: { minDeltaE: 5 } })),
      "malformed",
    ],
    [
      "a correction address on another host",
      signDocument(
        key,
        payloadOf(1, { yarnLibrary: { hiddenLineIds: [], correctionUrl: "https://evil.example/contact" } }),
      ),
      "malformed",
    ],
  ])("refuses %s", async (_case, document, reason) => {
    expect(await reasonOf(document)).toBe(reason);
  });

  it("refuses a document of 131,073 characters before any decoding", async () => {
    const verify = vi.fn(nodeVerify);
    const long = `${good}${"A".repeat(131_073 - good.length)}`;
    expect(long.length).toBe(131_073);
    expect((await verifyRemoteConfig(long, keys, verify)).reason).toBe("malformed");
    expect(verify).not.toHaveBeenCalled();
  });

  it("checks the signature before it reads the payload", async () => {
    const [head, , sig] = good.split(".");
    const notJson = Buffer.from("{not json").toString("base64url");
    expect(await reasonOf(`${head}.${notJson}.${sig}`)).toBe("bad_signature");
  });

  it("answers unknown_kid for every document with an empty key table", async () => {
    expect(await reasonOf(good, {})).toBe("unknown_kid");
  });

  it("counts a verifier error and a key of the wrong length as a failed signature", async () => {
    const throwing = () => Promise.reject(new Error("boom"));
    expect((await verifyRemoteConfig(good, keys, throwing)).reason).toBe("bad_signature");
    expect(await reasonOf(good, { [key.kid]: key.publicKey.slice(0, 40) })).toBe("bad_signature");
  });

  it("turns voice commands and the redesigned finished look off where a document leaves their groups out", async () => {
    const payload = (await check(good)).payload!;
    expect([payload.flags.voiceCommands.enabled, payload.flags.finishedLook.redesign]).toEqual([false, false]);
    expect([BUILT_IN_CONFIG.flags.voiceCommands.enabled, BUILT_IN_CONFIG.flags.finishedLook.redesign]).toEqual([
      true,
      true,
    ]);
  });

  it("keeps the report budget of the defaults at 6,834,608", () => {
    expect(reportBudget(BUILT_IN_CONFIG.flags.support.appReports)).toBe(6_834_608);
    expect(BUILT_IN_CONFIG.flags.support.appReports.enabled).toBe(false);
  });

  it("never verifies a randomly changed signed document", async () => {
    await fc.assert(
      fc.asyncProperty(fc.nat(good.length - 1), fc.string({ minLength: 1, maxLength: 3 }), async (at, text) => {
        const changed = good.slice(0, at) + text + good.slice(at + 1);
        fc.pre(changed !== good);
        expect((await check(changed)).ok).toBe(false);
      }),
      { numRuns: 300 },
    );
  });
});

function switches(count: number) {
  return Object.fromEntries(Array.from({ length: count }, (_, i) => [`s${i}`, true]));
}

describe("selectRemoteConfig", () => {
  const cached = signDocument(key, payloadOf(9));
  const select = (fetched: string | null, cache: string | null = cached) =>
    selectRemoteConfig({ cached: cache, fetched, keys, verify: nodeVerify });

  it.each([
    ["serial 7 against a cache of 9", signDocument(key, payloadOf(7)), "cached", "stale", false],
    ["serial 9 against 9", signDocument(key, payloadOf(9)), "fetched", null, true],
    ["serial 10", signDocument(key, payloadOf(10)), "fetched", null, true],
    ["a document of v 2", signDocument(key, { ...payloadOf(10), v: 2 }), "cached", "malformed", false],
    ["nothing", null, "cached", null, false],
  ])("with %s fetched", async (_case, fetched, source, rejected, caches) => {
    const chosen = await select(fetched);
    expect(chosen).toMatchObject({ source, rejectedFetched: rejected, cacheDocument: caches ? fetched : null });
  });

  it("lets any valid fetched document past a cache that fails its check", async () => {
    const oldKey = makeKey();
    const chosen = await select(signDocument(key, payloadOf(1)), signDocument(oldKey, payloadOf(50)));
    expect(chosen.source).toBe("fetched");
  });

  it("falls back to the built-in settings", async () => {
    const chosen = await select(signDocument(other, payloadOf(1)), "junk");
    expect(chosen).toMatchObject({ source: "defaults", config: BUILT_IN_CONFIG, rejectedFetched: "unknown_kid" });
  });
});

describe("compareAppVersions", () => {
  it.each([
    ["1.0.2", "1.0.10", -1],
    ["1.0.2-beta.2", "1.0.2", -1],
    ["1.0.2-beta.10", "1.0.2-beta.9", 1],
    ["1.0.2-alpha", "1.0.2-1", 1],
    ["1.0.2+build.5", " 1.0.2 ", 0],
    ["1.0", "1.0.0", 0],
    ["1.0.0-rc.1", "1.0.0-rc.1.1", -1],
    ["1.0.0-99999999999999999999", "1.0.0-99999999999999999998", 1],
  ])("%s against %s is %i", (a, b, order) => {
    expect(compareAppVersions(a, b)).toBe(order);
  });
});

describe("strict base64url and the key table", () => {
  it.each([
    ["QQ", [65]],
    ["QR", null],
    ["QQ==", null],
    ["Q", null],
    ["Q+8", null],
    ["", []],
  ])("%s decodes to %j", (text, bytes) => {
    const out = decodeBase64Url(text);
    expect(out === null ? null : [...out]).toEqual(bytes);
  });

  it("keeps a good table and empties one with a bad entry", async () => {
    expect(await checkServiceKeys(keys)).toEqual({ keys, problem: null });
    expect(await checkServiceKeys({ ...keys, [other.kid]: key.publicKey })).toEqual({
      keys: {},
      problem: `key ${other.kid} does not match its kid`,
    });
    expect(await checkServiceKeys({ abc: "AAAA" })).toEqual({
      keys: {},
      problem: "key abc is not a 32-byte base64url key",
    });
  });
});
