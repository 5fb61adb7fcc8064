import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { run } from "../../print/testing/tools";
import {
  buyerMarkXmp,
  copyIdBits,
  copyIdFromBits,
  decodeBuyerMarkPayload,
  encodeBuyerMarkPayload,
  gridBitFor,
  gridNudge,
  makeCopyId,
  type BuyerMark,
} from "./index";

const abc = { patternKey: "abc", name: "abc", order: "abc", madeOn: "abc" };
const mark: BuyerMark = {
  name: 'Łucja "Ł" Nowak 🧶',
  order: "#A-1042",
  copyId: "f773d32b",
  madeOn: "2026-03-01",
  title: "Harvest <Rings>",
  placement: "bottom",
};
const b64url = (text: string) =>
  btoa(String.fromCharCode(...new TextEncoder().encode(text)))
    .replace(/\+/g, "-")
    .replace(/\//g, "_")
    .replace(/=+$/, "");
const bytesToken = (bytes: number[]) =>
  btoa(String.fromCharCode(...bytes))
    .replace(/\+/g, "-")
    .replace(/\//g, "_")
    .replace(/=+$/, "");

describe("copy ids", () => {
  it("hashes the key fields to f773d32b and a later attempt to another id", () => {
    expect(makeCopyId(abc)).toBe("f773d32b");
    expect(makeCopyId(abc, 1)).not.toBe("f773d32b");
    expect(makeCopyId(abc, 1)).toMatch(/^[0-9a-f]{8}$/);
  });

  it("hashes a character outside the BMP as its two surrogate code units, not its UTF-8 bytes", () => {
    // U+1F9F6 is D83E DDF6; the same two units as separate lone surrogates hash alike.
    const paired = makeCopyId({ ...abc, name: "\u{1F9F6}" });
    expect(makeCopyId({ ...abc, name: "\uD83E\uDDF6" })).toBe(paired);
    const utf8 = [...new TextEncoder().encode("\u{1F9F6}")].map((b) => String.fromCharCode(b)).join("");
    expect(makeCopyId({ ...abc, name: utf8 })).not.toBe(paired);
  });

  it("reads the id back from its 41 bits, and nothing from any single flipped bit or from 40 bits", () => {
    const bits = copyIdBits("f773d32b");
    expect(copyIdFromBits(bits)).toBe("f773d32b");
    expect(copyIdFromBits(bits.map((b) => (b ? "yes" : "")))).toBe("f773d32b");
    for (let i = 0; i < 41; i++) expect(copyIdFromBits(bits.map((b, j) => (j === i ? 1 - b : b)))).toBeUndefined();
    expect(copyIdFromBits(bits.slice(0, 40))).toBeUndefined();
  });

  it.each([
    ["v", 0, 0],
    ["v", 41, 0],
    ["v", 45, 4],
    ["h", 0, 20],
    ["h", 21, 0],
    ["v", -1, 40],
    ["h", -25, 36],
  ] as const)("line %s %i carries grid bit %i", (axis, index, bit) => {
    expect(gridBitFor(axis, index)).toBe(bit);
  });

  it("moves a line 3 % of its cell, at most 0.2 points and never for a negative cell", () => {
    expect([gridNudge(10), gridNudge(6.67), gridNudge(5), gridNudge(-3)]).toEqual([0.2, 0.2, 0.15, 0]);
  });
});

describe("the payload read back", () => {
  it("gives back the words of the plan, with padding or without", () => {
    const token = encodeBuyerMarkPayload(mark);
    const back = { name: mark.name, order: mark.order, copyId: mark.copyId, madeOn: mark.madeOn, title: mark.title };
    expect(decodeBuyerMarkPayload(token)).toEqual({ ...back, carriers: ["metadata", "text", "grid"] });
    expect(decodeBuyerMarkPayload(` ${token}== `)).toEqual({ ...back, carriers: ["metadata", "text", "grid"] });
    expect(decodeBuyerMarkPayload(encodeBuyerMarkPayload(mark, ["text"]))?.carriers).toEqual(["text"]);
  });

  const json = (o: object) => b64url(JSON.stringify(o));
  const ok = { v: 1, n: "Ann", id: "f773d32b" };
  it.each([
    ["a length of 1 modulo 4", `${json(ok)}AAAAA`.slice(0, 4 * 5 + 1)],
    ["a character outside base64url", `${json(ok).slice(0, -1)}+`],
    ["invalid UTF-8", bytesToken([0x7b, 0xc3, 0x28, 0x7d])],
    ["version 2", json({ ...ok, v: 2 })],
    ["an upper-case copy id", json({ ...ok, id: "F773D32B" })],
    ["no name", json({ v: 1, id: "f773d32b" })],
    ["a JSON array", b64url("[1]")],
    ["nothing", ""],
    ["more than 65,536 bytes", json({ ...ok, t: "x".repeat(70_000) })],
  ])("refuses %s", (_, token) => {
    expect(decodeBuyerMarkPayload(token)).toBeUndefined();
  });

  it("takes all three channels when c is no list, and drops unknown channel names", () => {
    expect(decodeBuyerMarkPayload(json({ ...ok, c: "grid" }))).toMatchObject({
      order: "",
      title: "",
      madeOn: "",
      carriers: ["metadata", "text", "grid"],
    });
    expect(decodeBuyerMarkPayload(json({ ...ok, c: ["grid", "ink", 3, "text"] }))?.carriers).toEqual(["grid", "text"]);
  });

  it("never throws, and decodes every token it was given back to its plan", () => {
    fc.assert(
      fc.property(fc.string({ unit: "binary" }), (token) => {
        decodeBuyerMarkPayload(token);
      }),
    );
    fc.assert(
      fc.property(fc.uint8Array({ maxLength: 300 }), (bytes) => {
        decodeBuyerMarkPayload(bytesToken([...bytes]));
      }),
    );
    fc.assert(
      fc.property(fc.string({ unit: "grapheme", minLength: 1 }), fc.string(), fc.string(), (name, order, title) => {
        const back = decodeBuyerMarkPayload(encodeBuyerMarkPayload({ ...mark, name, order, title }));
        expect(back).toMatchObject({ name, order, title });
      }),
    );
  });
});

describe("the XMP packet", () => {
  const parse = (xml: string) => run("xmllint", ["--noout", "-"], xml);
  it("parses as XML, escaping the words and keeping the token exact", () => {
    const amp = { ...mark, name: "Ann & Bo" };
    const token = encodeBuyerMarkPayload(amp);
    const xmp = buyerMarkXmp(amp, token, "example.org");
    expect(() => parse(xmp)).not.toThrow();
    const lines = xmp.split("\n");
    expect(lines).toHaveLength(14);
    expect(lines[0]).toBe('<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>');
    expect(lines[3]).toContain('xmlns:vqb="https://example.org/ns/buyer-mark/1.0/"');
    expect(lines[4]).toBe(
      '<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Harvest &lt;Rings&gt;</rdf:li></rdf:Alt></dc:title>',
    );
    expect(lines[5]).toBe("<vqb:licensedTo>Ann &amp; Bo</vqb:licensedTo>");
    expect(lines[9]).toBe(`<vqb:mark>${token}</vqb:mark>`);
    expect(decodeBuyerMarkPayload(token)?.name).toBe("Ann & Bo");
    expect(xmp.endsWith('<?xpacket end="w"?>')).toBe(true);
  });

  it("leaves the title line out without a title", () => {
    const xmp = buyerMarkXmp({ ...mark, title: "" }, "abc");
    expect(() => parse(xmp)).not.toThrow();
    expect(xmp.split("\n")).toHaveLength(13);
    expect(xmp).not.toContain("dc:title");
  });
});
