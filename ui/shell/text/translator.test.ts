import { describe, expect, it, vi } from "vitest";
import { createTranslator } from "./translator";

const PLURAL = "{count, plural, one {# cell} other {# cells}}";
const PLURAL_ZERO = "{count, plural, =0 {no cells} one {# cell} other {# cells}}";

const t = createTranslator({
  plain: "Hello {name}",
  padded: "Hi { name }!",
  two: "{a} and {b}",
  plural: PLURAL,
  pluralZero: PLURAL_ZERO,
  select: "{kind, select, hole {a hole} other {a shape}}",
  selectNoOther: "[{kind, select, hole {a hole}}]",
  nested:
    "{n, plural, one {{kind, select, row {# row} other {# item}}} other {{kind, select, row {# rows} other {# items}}}}",
  hash: "Row #{row}",
  typedNumber: "[{size, number}]",
  app: "Open {appName} files (*.{fileExt})",
  keys: "{mod}+S, {alt}+F",
  unclosed: "{a",
  unclosedLater: "Drew {cells} in {color",
  stray: "a } b",
  emptyBraces: "x{}y",
  badOptions: "{n, plural, one {one} {orphan} other {many}}",
  unknownType: "{n, duration, whatever}",
  constructorKey: "{constructor}",
  ampersand: "&File && more",
});

describe("placeholders", () => {
  it.each([
    ["plain", { name: "Ana" }, "Hello Ana"],
    ["padded", { name: "Ana" }, "Hi Ana!"],
    ["two", { a: 1, b: "x" }, "1 and x"],
    ["plain", {}, "Hello {name}"],
    ["padded", {}, "Hi {name}!"],
    ["two", { b: "x" }, "{a} and x"],
    ["plain", { name: 1234 }, "Hello 1,234"],
    ["plain", { name: 0.12345 }, "Hello 0.123"],
    ["plain", { name: 2.5 }, "Hello 2.5"],
    ["plain", { name: -1234567.8919 }, "Hello -1,234,567.892"],
    ["plain", { name: "1234" }, "Hello 1234"],
    ["typedNumber", { size: 1234 }, "[1,234]"],
    ["typedNumber", {}, "[]"],
    ["unknownType", { n: 7 }, "7"],
    ["constructorKey", {}, "{constructor}"],
    ["ampersand", {}, "&File && more"],
  ])("%s with %j gives %j", (key, values, expected) => {
    expect(t(key, values)).toBe(expected);
  });
});

describe("plural and select", () => {
  it.each([
    ["plural", { count: 1 }, "1 cell"],
    ["plural", { count: 0 }, "0 cells"],
    ["plural", { count: 2 }, "2 cells"],
    ["plural", { count: 1.5 }, "1.5 cells"],
    ["plural", { count: 1234 }, "1,234 cells"],
    ["plural", { count: "1" }, "1 cell"],
    ["plural", { count: "lots" }, "lots cells"],
    ["plural", {}, " cells"],
    ["pluralZero", { count: 0 }, "no cells"],
    ["pluralZero", { count: 1 }, "1 cell"],
    ["select", { kind: "hole" }, "a hole"],
    ["select", { kind: "ring" }, "a shape"],
    ["select", {}, "a shape"],
    ["selectNoOther", { kind: "ring" }, "[]"],
    ["nested", { n: 1, kind: "row" }, "1 row"],
    ["nested", { n: 3000, kind: "other" }, "3,000 items"],
    ["badOptions", { n: 1 }, "one"],
    ["badOptions", { n: 5 }, ""],
  ])("%s with %j gives %j", (key, values, expected) => {
    expect(t(key, values)).toBe(expected);
  });

  it("reads typed placeholders from the caller's values only, never the built-in ones", () => {
    const tt = createTranslator({ m: "{appName, select, Marrowlace {built-in} other {caller}}" });
    expect(tt("m")).toBe("caller");
  });

  it("keeps # as text outside a plural branch", () => {
    expect(t("hash", { row: 4 })).toBe("Row #4");
  });

  it("keeps each message's own branches after more option lists than are kept read", () => {
    const table = Object.fromEntries(
      Array.from({ length: 1500 }, (_, i) => [`m${i}`, `{n, plural, one {${i} one} other {${i} many}}`]),
    );
    const tt = createTranslator(table);
    for (let i = 0; i < 1500; i++) expect(tt(`m${i}`, { n: i % 2 })).toBe(i % 2 ? `${i} one` : `${i} many`);
    expect([tt("m0", { n: 1 }), tt("m1499", { n: 1 }), tt("m700", { n: 2 })]).toEqual([
      "0 one",
      "1499 one",
      "700 many",
    ]);
  });
});

describe("malformed braces are copied through", () => {
  it.each([
    ["unclosed", {}, "{a"],
    ["unclosed", { a: "x" }, "{a"],
    ["unclosedLater", { cells: 3 }, "Drew 3 in {color"],
    ["stray", {}, "a } b"],
    ["emptyBraces", {}, "x{}y"],
  ])("%s with %j gives %j", (key, values, expected) => {
    expect(t(key, values)).toBe(expected);
  });
});

describe("built-in values", () => {
  it("gives the application's name and chart extension unless the caller passes them", () => {
    expect(t("app")).toBe("Open Marrowlace files (*.marrowlace)");
    expect(t("app", { appName: "Other", fileExt: "x" })).toBe("Open Other files (*.x)");
  });

  it("labels the modifier keys from the platform, else Ctrl and Alt", () => {
    expect(t("keys")).toBe("Ctrl+S, Alt+F");
    const mac = createTranslator({ keys: "{mod}+S, {alt}+F" }, { platformKeys: { mod: "⌘", alt: "⌥" } });
    expect(mac("keys")).toBe("⌘+S, ⌥+F");
  });
});

describe("missing keys", () => {
  it("answers the key itself and reports it each time", () => {
    const onMissing = vi.fn();
    const tt = createTranslator({ "a.b": "x" }, { onMissing });
    expect(tt("a.missing")).toBe("a.missing");
    expect(tt("toString")).toBe("toString");
    expect(tt("A.B")).toBe("A.B");
    expect(onMissing.mock.calls).toEqual([["a.missing"], ["toString"], ["A.B"]]);
    expect(tt("a.b")).toBe("x");
    expect(onMissing).toHaveBeenCalledTimes(3);
  });
});
