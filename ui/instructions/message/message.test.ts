import { describe, expect, it } from "vitest";
import { MessageFormatError } from "../errors";
import { createMessageFormatter } from "./format";
import { parseMessage } from "./parse";

const en = createMessageFormatter("en-US");

describe("message formatting", () => {
  it.each([
    ["{n, plural, one {# tile} other {# tiles}}", { n: 1 }, "1 tile"],
    ["{n, plural, one {# tile} other {# tiles}}", { n: 2.5 }, "2.5 tiles"],
    ["{n, plural, =0 {none} one {# tile} other {# tiles}}", { n: 0 }, "none"],
    ["'{'{label}'}'x{n}", { label: "A", n: 5 }, "{A}x5"],
    ["It''s {n} o'clock", { n: 3 }, "It's 3 o'clock"],
    ["{n, plural, other {'#' is #}}", { n: 4 }, "# is 4"],
    ["#{key} stays", { key: 7 }, "#7 stays"],
    ["{n, selectordinal, one {#st} two {#nd} few {#rd} other {#th}}", { n: 112 }, "112th"],
    ["{n, selectordinal, one {#st} two {#nd} few {#rd} other {#th}}", { n: 23 }, "23rd"],
    ["{t, select, dc {standard} other {other}} {n, number}", { t: "hdc", n: 1 / 3 }, "other 0.333333"],
    ["{n, plural, one {{s, select, yes {# yes} other {# no}}} other {many}}", { n: 1, s: "no" }, "1 no"],
    ["{ name }", { name: "spaced" }, "spaced"],
  ])("%s with %j gives %s", (message, args, expected) => {
    expect(en.format(message, args)).toBe(expected);
  });

  it("prints numbers without grouping and with at most six fraction digits, in the locale's form", () => {
    expect(en.number(12345.1234567)).toBe("12345.123457");
    expect(createMessageFormatter("de-DE").number(2.5)).toBe("2,5");
    expect(createMessageFormatter("de-DE").number(12345)).toBe("12345");
  });

  it("names what is missing or not a number", () => {
    expect(() => en.format("{a} and {b}", { a: 1 })).toThrow('Missing argument "b" for: {a} and {b}');
    expect(() => en.format("{n, plural, other {#}}", { n: "many" })).toThrow(
      'Argument "n" is not a number for: {n, plural, other {#}}',
    );
  });
});

describe("message parser errors", () => {
  it.each([
    ["a } b", 'Unmatched "}" at 2'],
    ["x {} y", "Empty argument at 2"],
    ["{n x}", 'Expected "," or "}" after {n'],
    ["{n", 'Expected "," or "}" after {n'],
    ["{n, number, integer}", "Unsupported number style in {n, number…}"],
    ["{n, date}", 'Unsupported argument type "date"'],
    ["{n, plural one {x}}", 'Expected "," after {n, plural'],
    ["{n, plural, {x}}", "Expected a case name in {n, plural}"],
    ["{n, plural, other {x}", "Expected a case name in {n, plural}"],
    ["{n, plural, offset:1 other {x}}", '"offset:" is not supported'],
    ["{n, plural, one x}", 'Expected "{" after case "one"'],
    ["{n, plural, one {x", 'Unclosed case "one"'],
    ["{n, select, a {x} a {y} other {z}}", 'Duplicate case "a"'],
    ["{n, select, a {x}}", '{n, select} has no "other" case'],
    ["{n,}", 'Unexpected "}" at 3'],
  ])("%s", (message, problem) => {
    expect(() => parseMessage(message)).toThrow(new MessageFormatError(`${problem} in: ${message}`));
  });
});
